// Database files read straight from their bytes, as the file lists do with
// every data file a folder holds: whatever the bytes, no crash and no read
// past them; and on a file SQLite itself reads, every table the reader
// answers holds what SQLite answers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SqliteFileComparison.h"
#include "db/SqliteFileReader.h"

namespace {

// Names the seeds use, for files SQLite does not read.
const std::vector<std::u16string> kSeedColumns = {u"c0", u"c1", u"c2", u"c3", u"id"};

void ReadWithoutSqlite(const std::vector<char>& bytes) {
  SqliteFileReader reader;
  if (!reader.Open(bytes)) return;
  for (const char16_t* table : {u"t0", u"t1", u"Activity"}) {
    std::vector<SqliteFileReader::Row> rows;
    (void)reader.DeclaredTypes(table, kSeedColumns);
    if (reader.ReadRows(table, kSeedColumns, rows))
      for (const SqliteFileReader::Row& row : rows)
        if (row.size() != kSeedColumns.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<char> bytes(data, data + size);
  ReadWithoutSqlite(bytes);
  const auto tables = testsupport::SqliteTablesOf(bytes);
  if (!tables) return 0;
  SqliteFileReader reader;
  if (!reader.Open(bytes)) return 0;
  size_t answered = 0, refused = 0;
  for (const testsupport::SqliteTable& table : *tables)
    (void)reader.DeclaredTypes(win32::FromUtf8(table.name), table.columns);
  const std::string disagreement = testsupport::Disagreement(reader, *tables, answered, refused);
  if (!disagreement.empty()) {
    std::fprintf(stderr, "the reader disagrees with SQLite: %s\n", disagreement.c_str());
    std::abort();
  }
  return 0;
}
