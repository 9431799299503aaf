// Jet's data-definition statements over SQLite: CREATE TABLE with Jet's
// types and auto-numbers, CREATE INDEX with Jet's per-table index names,
// CREATE VIEW with Jet's qualified column names, DROP INDEX ... ON, and
// every ALTER TABLE form, rebuilding the table where SQLite cannot alter it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ado/Schema.h"

struct sqlite3;

namespace ado {

// Runs sql when it is one of the statements above and answers true; false
// (nothing run) for any other statement. Raises the Jet error of a failure.
bool ExecuteDdl(sqlite3* db, const Schema& schema, std::u16string_view sql);

// Creates a table from a definition (the ADOX way of CreateTable).
void CreateTable(sqlite3* db, const TableDef& table);
void CreateIndex(sqlite3* db, std::u16string_view table, std::u16string_view index,
                 const std::vector<std::u16string>& columns, bool unique, bool ignoreNulls);

// Index names are per table in Jet and per database in SQLite.
std::u16string EngineIndexName(std::u16string_view table, std::u16string_view index);

// Sets an entry of the engine's sequence table (an auto-number's last
// number), adding the entry when there is none.
void WriteSequence(sqlite3* db, std::u16string_view name, int64_t seq);

// Runs one statement that returns no rows; the number of rows it changed.
int64_t RunStatement(sqlite3* db, std::u16string_view sql);

}  // namespace ado
