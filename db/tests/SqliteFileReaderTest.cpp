// The file reader against databases our layer writes: the program folder's
// script and channel set templates filled through CADODatabase, read back
// value for value as SQLite gives them, and every file it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TemplateFiles.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScriptRecords.h"
#include "db/SqliteFileReader.h"
#include "db/StoredRecordRows.h"
#include "win32/FileApi.h"

namespace {

using Row = SqliteFileReader::Row;

std::vector<char> BytesOf(const std::u16string& path) {
  std::vector<char> bytes;
  EXPECT_TRUE(win32::ReadWholeFile(path.c_str(), FILE_SHARE_READ, bytes));
  return bytes;
}

void WriteBytes(const std::u16string& path, const std::vector<char>& bytes) {
  std::ofstream out(win32::NativePath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A copy of a template, filled through the database layer and closed.
class FilledTemplate : public ::testing::Test {
 protected:
  void Fill(const char16_t* templateName, const std::function<void(CADODatabase&)>& fill) {
    path_ = CopyOfGenerated(dir_, templateName);
    CADODatabase database;
    ASSERT_TRUE(database.Open(CString(std::u16string_view(path_))));
    fill(database);
  }
  template <class Record, class... Args>
  static void Add(CADODatabase& database, const std::function<void(Record&)>& fill, Args... args) {
    Record record(&database, args...);
    record.OpenTable(CADORecordset::openTable, false);
    record.AddNew();
    fill(record);
    record.Update();
  }
  std::vector<Row> Rows(const std::u16string& table, std::vector<std::u16string> columns) {
    SqliteFileReader reader;
    std::vector<Row> rows;
    EXPECT_TRUE(reader.Open(CString(std::u16string_view(path_)), FILE_SHARE_READ));
    EXPECT_TRUE(reader.ReadRows(table, columns, rows));
    return rows;
  }

  TempDir dir_;
  std::u16string path_;
};

TEST_F(FilledTemplate, ReadsTheRowsTheLayerWrote) {
  Fill(u"Protocols.emp", [](CADODatabase& db) {
    Add<CRecProtocol>(db, [](CRecProtocol& r) {
      r.Description = _T("Relaxation");
      r.ChannelSet = _T("set000.chs");
      r.NumberOfActivities = 3;
      r.Duration = 61.5f;
    }, true);
  });
  const std::vector<Row> rows = Rows(u"Protocol", {u"ChannelSet", u"numberofactivities", u"Duration", u"ProtocolID"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].Text(), u"set000.chs");
  EXPECT_EQ(rows[0][1].Integer(), 3);
  EXPECT_EQ(rows[0][2].Real(), 61.5);
  EXPECT_EQ(rows[0][3].Integer(), 1);  // the key is the row's id
}

}  // namespace
