// The empty databases that every kind of data file starts from, made from
// the column lists of the record classes: which tables (and stored
// queries) each template holds, and writing a template file. The build
// runs tools/templates/MakeTemplates to put them beside the programs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "db/CRecordBase.h"

struct TemplateTable {
  const char16_t* name;
  std::span<const rec::Column> columns;
};

struct DatabaseTemplate {
  const char16_t* fileName;  // "Main.emp", ...
  std::vector<TemplateTable> tables;
  std::vector<const char16_t*> queries;  // CREATE VIEW statements
};

// Every template of the application folder.
const std::vector<DatabaseTemplate>& DatabaseTemplates();
// The unit database "QZRUnit.dat": its tables; its rows come from UnitRows.
const DatabaseTemplate& UnitDatabaseTemplate();

// The Jet SQL that creates a table of the template.
std::u16string CreateTableSql(const TemplateTable& table);

// Writes the database at path (a new file; an existing one is replaced)
// with the template's tables and queries. Raises CADOException* on a
// database failure.
void WriteDatabaseTemplate(const DatabaseTemplate& databaseTemplate, const std::u16string& path);
