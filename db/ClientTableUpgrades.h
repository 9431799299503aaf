// The columns that newer versions added to the Clients and Sessions tables
// of a client database, and the adding of them; the browser's upgrade of a
// whole database before it is read is in datafiles/ClientLayoutUpgrade.h.
// A database failure passes to the caller as a thrown CADOException*.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "win32/WinTypes.h"

class CADODatabase;
class CRecSessions;
struct TADOFieldInfo;

// Adds the column unless the table has one of that name (case ignored):
// true exactly when it was added now. A column given no default text gets
// the empty text (text columns) or NULL as its default. Used by the client
// browser and the upgrade utilities alike.
bool AddColumnIfMissing(CADODatabase& database, const TCHAR* table, const TADOFieldInfo& column);
// The same for several columns of one table, flags in the order given: the
// missing ones are added by one statement, all or none.
std::vector<bool> AddColumnsIfMissing(CADODatabase& database, const TCHAR* table,
                                      std::span<const TADOFieldInfo> columns);
// The Clients column ArchivePath and the six newer Sessions columns, in the
// order they are added, for the steps that add them one by one and report
// each failure themselves.
const TADOFieldInfo& ArchivePathColumn();
const std::array<TADOFieldInfo, 6>& SessionsUpgradeColumns();
// Writes the starting value of every Sessions column added now (flags in
// the order of SessionsUpgradeColumns) into each existing row; a database
// failure passes to the caller. The second form fills a table already
// open for writing, and closes it.
void SetAddedSessionsColumns(CADODatabase& database, const std::array<bool, 6>& added);
void SetAddedSessionsColumns(CRecSessions& sessions, const std::array<bool, 6>& added);
