// The file reader against SQLite itself, on databases SQLite writes: random
// tables of the suite's column types holding values of every kind (texts in
// several scripts, blobs, rows that spill onto overflow pages, many rows),
// files with deleted rows and free pages, before and after VACUUM, with an
// altered definition, with a journal or a write-ahead log beside them. Every
// value the reader answers is what SQLite answers for the same table; a file
// it cannot read exactly it refuses, and plain files it reads.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SqliteFileComparison.h"
#include "TempDir.h"
#include "db/SqliteFileReader.h"
#include "win32/Path.h"

// Named, as this folder's tests are compiled together.
namespace generated_databases {

using testsupport::QuotedName;

// The declared types the database layer writes, and a column without one.
const char* const kTypes[] = {"SMALLINT", "INTEGER",  "TINYINT",  "SINGLE",        "DOUBLE",     "CURRENCY",
                              "DATETIME", "BIT",      "VARCHAR(50)", "CHAR(10)",   "LONGTEXT",   "VARBINARY(16)",
                              "LONGBINARY", "GUID",   "DECIMAL(18,4)", ""};

// Words of several scripts, for texts of mixed writing.
const char* const kWords[] = {"plain", "Zoë", "François", "Ærøskøbing", "Αθήνα", "Москва", "日本語", "한국어",
                              "العربية", "עברית", "हिन्दी", "🎉🧠", "tab\there", "quote'd", ""};

class Database {
 public:
  explicit Database(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      ADD_FAILURE() << sql << ": " << (message ? message : "");
    sqlite3_free(message);
  }
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// What a generated file holds beyond its tables.
struct Shape {
  const char* what;
  int pageSize = 4096;
  int rows = 20;
  bool longValues = false;  // texts and blobs longer than a page
  bool deleteRows = false;  // every third row deleted: free pages and cells
  bool vacuum = false;
  bool autoVacuum = false;
  // SQL run on each table after it is filled ("%t" is its quoted name,
  // "%n" its bare one).
  std::vector<std::string> alter;
  const char* journalMode = "DELETE";
  bool keepOpen = false;  // the writer still holds the file (its log not yet folded in)
  bool notUtf8 = false;   // a text of bytes that are not UTF-8
  // What the reader must do: read every table, refuse the file, or either.
  enum { Reads, Refuses, Either } reader = Reads;
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  // A table of random columns, the first sometimes the row's id.
  std::string CreateTable(const std::string& name, int& columns) {
    columns = Pick(1, 8);
    std::string sql = "CREATE TABLE " + QuotedName(name) + " (";
    for (int i = 0; i < columns; ++i) {
      const std::string type = i == 0 && Pick(0, 3) == 0 ? "INTEGER PRIMARY KEY" : kTypes[Pick(0, int(std::size(kTypes)) - 1)];
      sql += (i ? ", " : "") + QuotedName("c" + std::to_string(i)) + " " + type;
      if (Pick(0, 5) == 0) sql += " DEFAULT 0";
    }
    return sql + ")";
  }

  // Binds a random value of any kind: SQLite converts it by the column's
  // affinity as it stores it, which the reader has to follow.
  void BindValue(sqlite3_stmt* insert, int column, bool longValues, bool rowid) {
    if (rowid) {
      // NULL takes one past the largest id; the others leave gaps.
      lastRowid_ += Pick(0, 1) ? 1 + Pick(0, 1000) : 1;
      if (Pick(0, 1)) sqlite3_bind_int64(insert, column, lastRowid_);
      else sqlite3_bind_null(insert, column);
      return;
    }
    switch (Pick(0, 8)) {
      case 0: sqlite3_bind_null(insert, column); break;
      case 1: sqlite3_bind_int64(insert, column, Pick(-300, 300)); break;
      case 2: sqlite3_bind_int64(insert, column, int64_t(random_()) << 31 ^ int64_t(random_()) * (Pick(0, 1) ? 1 : -1)); break;
      case 3: sqlite3_bind_double(insert, column, double(Pick(-50, 50))); break;  // whole: stored as an integer
      case 4: sqlite3_bind_double(insert, column, std::uniform_real_distribution<double>(-1e12, 1e12)(random_)); break;
      case 5: case 6: {
        const std::string text = Text(longValues && Pick(0, 2) == 0 ? 3000 : 12);
        sqlite3_bind_text(insert, column, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case 7: {
        const std::string digits = std::to_string(Pick(-99, 99));  // a number as text
        sqlite3_bind_text(insert, column, digits.c_str(), -1, SQLITE_TRANSIENT);
        break;
      }
      default: {
        std::vector<uint8_t> bytes(size_t(longValues && Pick(0, 2) == 0 ? 5000 : Pick(0, 40)));
        for (uint8_t& b : bytes) b = uint8_t(random_());
        sqlite3_bind_blob(insert, column, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
      }
    }
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::string Text(int words) {
    std::string text;
    for (int i = Pick(0, words); i > 0; --i) text += std::string(kWords[Pick(0, int(std::size(kWords)) - 1)]) + " ";
    return text;
  }

  std::mt19937 random_;
  int64_t lastRowid_ = 0;
};

void Fill(Database& db, Generator& generate, const std::string& table, int columns, const Shape& shape) {
  std::string marks;
  for (int i = 0; i < columns; ++i) marks += i ? ", ?" : "?";
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.get(), ("INSERT INTO " + QuotedName(table) + " VALUES (" + marks + ")").c_str(), -1,
                               &insert, nullptr),
            SQLITE_OK);
  // Whether the first column is the row's id, as the table's definition says.
  const auto hasRowidColumn = [&] {
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db.get(), ("SELECT pk, type FROM pragma_table_info(" + QuotedName(table) + ")").c_str(), -1,
                       &info, nullptr);
    const bool rowid = sqlite3_step(info) == SQLITE_ROW && sqlite3_column_int(info, 0) == 1;
    sqlite3_finalize(info);
    return rowid;
  }();
  for (int r = 0; r < shape.rows; ++r) {
    for (int c = 0; c < columns; ++c) generate.BindValue(insert, c + 1, shape.longValues, c == 0 && hasRowidColumn);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db.get());
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
}

std::string Replaced(std::string sql, const std::string& table) {
  for (size_t at; (at = sql.find("%t")) != std::string::npos;) sql.replace(at, 2, QuotedName(table));
  for (size_t at; (at = sql.find("%n")) != std::string::npos;) sql.replace(at, 2, table);
  return sql;
}

// Writes a database of that shape; the writer stays open for a shape that
// keeps it so.
std::unique_ptr<Database> Generate(const std::string& path, const Shape& shape, uint32_t seed) {
  Generator generate(seed);
  auto db = std::make_unique<Database>(path);
  db->Execute("PRAGMA page_size = " + std::to_string(shape.pageSize));
  if (shape.autoVacuum) db->Execute("PRAGMA auto_vacuum = FULL");
  db->Execute(std::string("PRAGMA journal_mode = ") + shape.journalMode);
  const int tables = generate.Pick(1, 4);
  for (int t = 0; t < tables; ++t) {
    const std::string name = "t" + std::to_string(t);
    int columns = 0;
    db->Execute(generate.CreateTable(name, columns));
    db->Execute("BEGIN");
    Fill(*db, generate, name, columns, shape);
    db->Execute("COMMIT");
    if (shape.deleteRows) db->Execute("DELETE FROM " + QuotedName(name) + " WHERE rowid % 3 = 0");
    for (const std::string& sql : shape.alter) db->Execute(Replaced(sql, name));
  }
  if (shape.notUtf8) {
    db->Execute("CREATE TABLE u (a LONGTEXT, b SMALLINT)");
    db->Execute("INSERT INTO u VALUES (CAST(x'41C3' AS TEXT), 1)");
  }
  if (shape.vacuum) db->Execute("VACUUM");
  if (shape.keepOpen) return db;
  return nullptr;
}

const Shape kShapes[] = {
    {.what = "a few rows"},
    {.what = "many rows over interior pages", .pageSize = 512, .rows = 1500},
    {.what = "rows that spill onto overflow pages", .pageSize = 1024, .rows = 60, .longValues = true},
    {.what = "large pages", .pageSize = 65536, .rows = 300, .longValues = true},
    {.what = "deleted rows and free pages", .pageSize = 512, .rows = 400, .longValues = true, .deleteRows = true},
    {.what = "deleted rows, then VACUUM", .pageSize = 512, .rows = 400, .longValues = true, .deleteRows = true,
     .vacuum = true},
    {.what = "pointer-map pages", .pageSize = 1024, .rows = 300, .longValues = true, .deleteRows = true,
     .autoVacuum = true},
    {.what = "a renamed column", .alter = {"ALTER TABLE %t RENAME COLUMN \"c0\" TO \"renamed\""}},
    {.what = "a renamed table", .alter = {"ALTER TABLE %t RENAME TO x_%n", "ALTER TABLE x_%n RENAME TO %t"}},
    {.what = "a dropped column",
     .alter = {"ALTER TABLE %t ADD COLUMN \"gone\" SMALLINT", "ALTER TABLE %t DROP COLUMN \"gone\""}},
    {.what = "an added column", .alter = {"ALTER TABLE %t ADD COLUMN \"added\" SMALLINT DEFAULT 5"},
     .reader = Shape::Either},
    {.what = "a text that is not UTF-8", .notUtf8 = true, .reader = Shape::Either},
    {.what = "a journal kept beside it", .journalMode = "PERSIST", .reader = Shape::Refuses},
    {.what = "a write-ahead log beside it", .journalMode = "WAL", .keepOpen = true, .reader = Shape::Refuses},
};

TEST(SqliteFileReaderAgainstSqlite, AnswersWhatSqliteAnswersOrRefuses) {
  constexpr uint32_t kSeeds = 6;
  size_t answered = 0, refused = 0;
  for (const Shape& shape : kShapes) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
      SCOPED_TRACE(std::string(shape.what) + ", seed " + std::to_string(seed));
      TempDir dir;
      const std::string path = (dir.path() / "generated.db").string();
      const std::unique_ptr<Database> writer = Generate(path, shape, seed);
      Database sqlite(path);
      const auto tables = testsupport::SqliteTables(sqlite.get());
      ASSERT_TRUE(tables);
      SqliteFileReader reader;
      const bool opened = reader.Open(CString(win32::WindowsPath(path)), FILE_SHARE_READ | FILE_SHARE_WRITE);
      if (shape.reader == Shape::Refuses) {
        EXPECT_FALSE(opened);
        refused += tables->size();
        continue;
      }
      ASSERT_TRUE(opened || shape.reader == Shape::Either);
      if (!opened) continue;
      size_t read = 0, notRead = 0;
      EXPECT_EQ(testsupport::Disagreement(reader, *tables, read, notRead), "");
      if (shape.reader == Shape::Reads) EXPECT_EQ(notRead, 0u);
      answered += read;
      refused += notRead;
    }
  }
  std::printf("the reader answered %zu tables as SQLite does and refused %zu\n", answered, refused);
}

// Files made by hand where the reader once answered otherwise than SQLite:
// a type whose comment holds an affinity's word, and a stored NaN.
TEST(SqliteFileReaderAgainstSqlite, AnswersAsSqliteOnHandMadeFiles) {
  struct Case {
    const char* what;
    const char* create;
    // Changes the file's bytes after it is written.
    std::function<void(std::vector<char>&)> change;
  };
  const auto nanForOneAndAHalf = [](std::vector<char>& bytes) {
    const char oneAndAHalf[] = {0x3F, char(0xF8), 0, 0, 0, 0, 0, 0};
    const char nan[] = {0x7F, char(0xF8), 0, 0, 0, 0, 0, 1};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(oneAndAHalf), std::end(oneAndAHalf));
    ASSERT_NE(at, bytes.end());
    std::copy(std::begin(nan), std::end(nan), at);
  };
  const Case cases[] = {
      {"a comment in the type", "CREATE TABLE t (a X/*REAL*/Y, b INT/*TEXT*/, c VARCHAR -- INT\n(5), d \"TEXT\")",
       nullptr},
      {"a stored NaN", "CREATE TABLE t (a DOUBLE, b, c, d)", nanForOneAndAHalf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = (dir.path() / "made.db").string();
    {
      Database db(path);
      db.Execute(c.create);
      db.Execute("INSERT INTO t VALUES (4, 4, 4, 4), (1.5, '7', 2.5, x'00')");
    }
    std::vector<char> bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (c.change) c.change(bytes);
    const auto tables = testsupport::SqliteTablesOf(bytes);
    ASSERT_TRUE(tables);
    SqliteFileReader reader;
    ASSERT_TRUE(reader.Open(bytes));
    size_t read = 0, notRead = 0;
    EXPECT_EQ(testsupport::Disagreement(reader, *tables, read, notRead), "");
    EXPECT_EQ(read, 1u);
  }
}

}  // namespace generated_databases
