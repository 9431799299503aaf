// The per-client session database "ClSn.dat" of each client folder: its
// Sessions rows kept in step with the client database, Clients rows copied
// between databases, and old per-client databases rebuilt in the current
// format.
#pragma once

#include "mfc/CString.h"

class CRecSessions;
class CRecClients;
struct HWND__;
using HWND = HWND__*;

// Without update: appends every source row to target (nothing without a
// target). With update: updates or adds the rows keyed by client and
// session in target or, without one, in the client's "ClSn.dat" (made from
// "ClSn.emp" when missing); a session number other than 0 stores that one
// session. Every stored row carries the given client id.
void CopySessionsToClientDb(CRecSessions* target, CRecSessions& source, int clientId, bool update, int sessionNumber);
// Appends the source's current Clients row to target; with newKey the
// target numbers the row itself. True when the row was stored.
bool CopyClientRecord(CRecClients& target, CRecClients& source, bool newKey);
// Every column of the source's current row into the target's members.
void CopySessionColumns(CRecSessions& target, const CRecSessions& source);
// Overwrites the target's current row with every column of the source's
// current row but the ClientID. True when the row was stored.
bool CopyClientFields(CRecClients& target, CRecClients& source);
// Rebuilds folder\fileName in the current format from "ClSn.emp" when it is
// an older database. The old file is replaced only when every table was
// copied whole; otherwise it stays as it was and the answer is false.
bool ConvertDatabaseToJet4(HWND owner, const CString& folder, const CString& fileName);
