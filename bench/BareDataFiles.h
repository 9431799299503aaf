// What the bare sides of the benchmarks that write data files share: SQL
// run on a file, the trailer a content file ends with read and appended,
// the compaction the programs make, and an old file made again from a
// template, each done with bare SQLite and the standard library.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BareSqlite.h"

namespace bare {

// Runs the statements one after the other, each as given (a statement may
// open its own transaction, or be one that cannot run inside one).
inline void WithDatabase(const std::filesystem::path& path, const std::vector<std::string>& statements) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  try {
    for (const std::string& sql : statements) BareExec(db, sql);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

// The statements as one transaction, so their rows reach the disk once.
inline void InOneTransaction(const std::filesystem::path& path, const std::vector<std::string>& statements) {
  std::vector<std::string> all{"BEGIN"};
  all.insert(all.end(), statements.begin(), statements.end());
  all.push_back("COMMIT");
  WithDatabase(path, all);
}

// The version word of the trailer block of `size` bytes at the file's end,
// read as a mender reads it to tell whether the file is current.
inline uint32_t ReadTrailerVersion(const std::filesystem::path& path, size_t size) {
  std::vector<char> block(size);
  std::ifstream in(path, std::ios::binary);
  in.seekg(-static_cast<std::streamoff>(size), std::ios::end);
  in.read(block.data(), static_cast<std::streamsize>(size));
  uint32_t version = 0;
  std::memcpy(&version, block.data() + 8, sizeof version);
  return version;
}

// A trailer block of `size` bytes (its tag, size and version first, the
// rest zero) appended to the file, as a mender stamps a file it upgraded.
inline void AppendTrailer(const std::filesystem::path& path, uint32_t tag, size_t size, uint32_t version) {
  std::string block(size, '\0');
  const uint32_t header[3] = {tag, static_cast<uint32_t>(size), version};
  std::memcpy(block.data(), header, sizeof header);
  std::ofstream(path, std::ios::binary | std::ios::app) << block;
}

// The file compacted as a mender compacts it: VACUUM INTO the temporary file
// of its kind, which then takes the file's place.
inline void CompactThrough(const std::filesystem::path& path, const std::filesystem::path& temporary) {
  std::filesystem::remove(temporary);
  WithDatabase(path, {"VACUUM INTO '" + temporary.string() + "'"});
  std::filesystem::rename(temporary, path);
}

// A table the bare side fills from an old file: its name and the columns
// both files have (quoted, comma-separated).
struct CopiedTable {
  std::string name;
  std::string columns;
};

// The tables of the template, each with the columns an old file shares with
// it, found from both files' definitions as an upgrade finds them.
inline std::vector<CopiedTable> SharedTables(const std::filesystem::path& old, const std::filesystem::path& wanted) {
  std::vector<CopiedTable> tables;
  sqlite3* db = nullptr;
  sqlite3_open_v2(old.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  BareExec(db, "ATTACH '" + wanted.string() + "' AS wanted");
  sqlite3_stmt *shared = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT t.name, group_concat('\"' || w.name || '\"', ', ') FROM wanted.sqlite_master t "
                     "JOIN pragma_table_info(t.name, 'wanted') w JOIN pragma_table_info(t.name, 'main') m "
                     "ON m.name = w.name WHERE t.type = 'table' AND t.name NOT LIKE 'sqlite%' "
                     "GROUP BY t.name",
                     -1, &shared, nullptr);
  while (sqlite3_step(shared) == SQLITE_ROW)
    tables.push_back({reinterpret_cast<const char* >(sqlite3_column_text(shared, 0)),
                      reinterpret_cast<const char* >(sqlite3_column_text(shared, 1))});
  sqlite3_finalize(shared);
  sqlite3_close(db);
  return tables;
}

// The upgraded file reached by the fewest steps SQLite has: the template
// copied to `copy`, the old file's rows moved into it in one transaction,
// the copy compacted over the file through `temporary`.
inline void RebuildFromTemplate(const std::filesystem::path& file, const std::filesystem::path& wanted,
                                const std::filesystem::path& copy, const std::filesystem::path& temporary,
                                const std::vector<CopiedTable>& tables) {
  std::filesystem::copy_file(wanted, copy, std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> statements{"ATTACH '" + file.string() + "' AS old", "BEGIN"};
  for (const CopiedTable& table : tables)
    statements.push_back("INSERT INTO [" + table.name + "] (" + table.columns + ") SELECT " + table.columns +
                         " FROM old.[" + table.name + "]");
  statements.insert(statements.end(), {"COMMIT", "DETACH old"});
  WithDatabase(copy, statements);
  std::filesystem::remove(temporary);
  WithDatabase(copy, {"VACUUM INTO '" + temporary.string() + "'"});
  std::filesystem::rename(temporary, file);
  std::filesystem::remove(copy);
}

}  // namespace bare
