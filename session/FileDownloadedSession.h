// Filing a wearable session that the download dialog's user confirmed: the
// channel set chosen for it, the script of a script session rebuilt from
// its cycles, its folder with the recording, settings and script copies
// (packed into a cabinet when the user keeps sessions compressed), and its
// rows in the client database and the client's own sessions file. A session
// on a device is downloaded into the data root's "Temp" first.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"
#include "com/ComTypes.h"

class CSelectSessionToDownload;
struct RecorderSessionItem;
struct TDownloadOutline;

void FileDownloadedSession(CSelectSessionToDownload& dialog);

// The outline of a downloaded script session: one activity of the item's
// cycles, each a 1 s step, the second phase less a second, a 1 s step and
// the first phase less a second.
void BuildDownloadedOutline(const RecorderSessionItem& item, TDownloadOutline& outline);

// The session folder with its "Session.dat" converted from the session
// file through the channel set; false after a message, with no folder left.
bool ImportWearableSessionFile(const CString& channelSet, const CString& sessionFile, const CString& sessionFolder,
                               double duration, const RecorderSessionItem& item, HWND owner);

// The session's row in the client database (not favourite-based, not
// reported), copied into the client's own sessions file.
void AddDownloadedSessionRow(DATE recorded, const CString& fileName, float duration, bool fullSaving, bool openSession);
