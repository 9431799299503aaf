// The folder of a new recording: data root + "\Clients\<client>\Sess%04d",
// numbered after the client's highest session folder.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

// Makes the session folder of number `number` of the client folder, or of
// the first number above it whose folder holds no earlier work: a folder
// that holds a recording, "Settings.dat" or a cabinet is never emptied, so
// a number that the client's records lost track of cannot cost a
// recording. A folder of the number without such work is a leftover and is
// made again empty. Answers the number taken, or 0 when the folder cannot
// be made.
int CreateFreeSessionFolder(const CString& clientFolder, int number, CString& folder);

// Makes the client's folder when missing and the folder of its next
// session; keeps the client row's last session number in step with the
// folders found. False after text 363 (no client row) or 719 (a folder
// cannot be made). Sets folder and number on success.
bool PrepareNewSessionFolder(HWND owner, int clientId, CString& folder, int& number);
