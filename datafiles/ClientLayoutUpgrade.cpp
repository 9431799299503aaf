/*
 * Adds missing columns to two tables and then fills them in the rows that already exist. A table
 * that gained no column is not opened at all, so running the upgrade again costs only the column
 * checks.
 */
#include "datafiles/ClientLayoutUpgrade.h"

#include <array>

#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ClientTableUpgrades.h"
#include "db/TADOFieldInfo.h"

bool UpgradeClientsTable(CADODatabase& database) {
  if (database.FieldExists(_T("Clients"), _T("ArchivePath"))) return true;
  if (!database.AddColumn(_T("Clients"), ArchivePathColumn())) return true;
  CRecClients clients(&database, false);
  if (!CADORecordset::OpenTableChecked(&clients, false)) return false;
  for (; !clients.IsEOF(); clients.MoveNext()) {
    clients.ArchivePath.Empty();
    clients.Update();
  }
  clients.Close();
  return true;
}

bool UpgradeSessionsTable(CADODatabase& database) {
  std::array<bool, 6> added{};
  bool any = false;
  for (size_t i = 0; i < added.size(); ++i) {
    // The call stands on its own line: placed behind "any ||" it would be skipped once one column
    // was added, and the later columns would stay missing.
    added[i] = AddColumnIfMissing(database, _T("Sessions"), SessionsUpgradeColumns()[i]);
    any = any || added[i];
  }
  if (!any) return true;
  CRecSessions sessions(&database);
  if (!CADORecordset::OpenTableChecked(&sessions, false)) return false;
  SetAddedSessionsColumns(sessions, added);
  return true;
}

bool UpgradeClientLayout(CADODatabase& database) {
  try {
    // A thrown failure here skips the sessions step; a false answer does not.
    UpgradeClientsTable(database);
    UpgradeSessionsTable(database);
    return true;
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
}
