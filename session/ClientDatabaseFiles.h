// The files of the data root that the launcher keeps in order: the client
// database "csdb.qzr" with its backup "Clients\BackupMain.qzr", and the
// user's sensor calibration file.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CADODatabase;

// Opens the client database on the connection: made from the program
// folder's "Main.emp" on a first start, restored from the backup when it is
// missing or no longer a database. A damaged file is first set aside under
// a dated name, never overwritten; a database that merely will not open
// (locked by another program, or refused by the data-file check) is left
// alone. False after the message that explains why (texts 634, 201).
bool OpenClientDatabase(CADODatabase& database, HWND owner);

// The name a damaged client database is set aside under, for a moment:
// "csdb.qzr" becomes "csdb-damaged-20261217-031522.qzr".
CString DamagedDatabaseName(const CString& path, const SYSTEMTIME& when);

// Copies a sound "csdb.qzr" (one that passes the database's integrity check)
// to "Clients\BackupMain.qzr" through a temporary file, so that the one good
// backup is never replaced by a damaged or half-written copy. Nothing is
// done when the "Clients" folder is missing. A refused or failed copy shows
// text 634 with the system error number (1392 for a damaged file).
void BackUpClientDatabase(HWND owner);

// The data root's "qzrsenscal_user_calibrations.xml" exists: an older
// "qzrsenscal.xml" is moved there, else the program folder's template is
// copied; false after text 634 when the template cannot be copied.
bool EnsureCalibrationFile(HWND owner);
