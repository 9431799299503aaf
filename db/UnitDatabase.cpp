/*
 * Writes the template to the path first, then opens that file; a failed open throws a
 * CADOException carrying the database's error.
 */
#include "db/UnitDatabase.h"

#include "db/DatabaseTemplates.h"
#include "db/UnitRecords.h"

void AddUnitRows(CADODatabase& database) {}

void WriteUnitDatabase(const std::u16string& path) {
  WriteDatabaseTemplate(UnitDatabaseTemplate(), path);
  CADODatabase database;
  if (!database.Open(path.c_str())) throw new CADOException(database.GetLastError(), database.GetLastErrorString());
  AddUnitRows(database);
}
