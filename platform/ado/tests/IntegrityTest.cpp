// What a database file is, by SQLite's own integrity check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "ado/Sqlite.h"

namespace {

// Checks how CheckDatabaseFile judges a file: Sound, Damaged or Locked. MakeDatabase writes a real
// SQLite file and closes it, and each test then harms or locks that file and asks again. The row
// count sets the file's size, which matters where a page is overwritten.
std::string MakeDatabase(const TempDir& folder, int rows) {
  const std::string path = (folder.path() / "file.db").string();
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql = "BEGIN; CREATE TABLE t (a TEXT);";
  for (int i = 0; i < rows; ++i) sql += "INSERT INTO t VALUES ('" + std::string(200, 'x') + "');";
  sql += "COMMIT;";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return path;
}

TEST(DatabaseIntegrity, SoundDamagedAndForeignFiles) {
  TempDir folder;
  const std::string path = MakeDatabase(folder, 200);
  EXPECT_EQ(ado::CheckDatabaseFile(path), ado::DatabaseFileState::Sound);
  {
    // One page of the table overwritten.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Skips three pages of 4096 bytes, so the header on the first stays whole and the damage shows
    // only when the table is read; 200 rows of 200 characters reach well past this point.
    file.seekp(3 * 4096);
    const std::string junk(4096, '\x7F');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  EXPECT_EQ(ado::CheckDatabaseFile(path), ado::DatabaseFileState::Damaged);
  std::ofstream(folder.path() / "text.db") << "just some text, not a database";
  EXPECT_EQ(ado::CheckDatabaseFile((folder.path() / "text.db").string()), ado::DatabaseFileState::Damaged);
  EXPECT_EQ(ado::CheckDatabaseFile((folder.path() / "missing.db").string()), ado::DatabaseFileState::Damaged);
}

TEST(DatabaseIntegrity, AWriterHoldingTheFileLeavesItUnjudged) {
  TempDir folder;
  const std::string path = MakeDatabase(folder, 3);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
  // An exclusive transaction keeps other connections from reading, so the check can tell nothing
  // about the content and must not call it damaged.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO t VALUES ('y');", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(ado::CheckDatabaseFile(path), ado::DatabaseFileState::Locked);
  sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  EXPECT_EQ(ado::CheckDatabaseFile(path), ado::DatabaseFileState::Sound);
}

}  // namespace
