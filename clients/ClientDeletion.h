// Removing one client for good: its folder under the clients folder (the
// per-client "ClSn.dat" and every session folder) and its rows.
#pragma once

#include "mfc/CString.h"

class CRecClients;
class CRecSessions;
struct HWND__;
using HWND = HWND__*;

// Removes clientsFolder\<id> with everything in it, then, when both record
// sets are given, the client's Clients row (unless keepClientRow) and its
// Sessions rows. A folder that exists but cannot be removed keeps every row
// (the client shows again at the next fill); true then too. False only when
// the Sessions query failed (reported as an outdated "csdb.qzr" when asked).
// The Sessions record set may come open or closed and is left closed.
bool DeleteClientAndSessions(const CString& clientsFolder, const CString& clientId, CRecClients* clients,
                             CRecSessions* sessions, bool keepClientRow, bool report, HWND owner = nullptr);
// Deletes the folder's files and folders at any depth and the folder
// itself: true when it is gone or was never there.
bool RemoveFolderTree(const CString& folder);
