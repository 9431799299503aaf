// The file reader against databases our layer writes: the program folder's
// script and channel set templates filled through CADODatabase, read back
// value for value as SQLite gives them, and every file it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "TemplateFiles.h"
#include "com/SafeArray.h"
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

// A one-dimensional byte SAFEARRAY, as the layer takes binary values.
VARIANT ByteArray(const std::vector<uint8_t>& bytes) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_UI1;
  value.parray = SafeArrayCreateVector(VT_UI1, 0, ULONG(bytes.size()));
  void* data = nullptr;
  if (SafeArrayAccessData(value.parray, &data) == S_OK) {
    std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(value.parray);
  }
  return value;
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

// Every kind of value SQLite stores, in a table of the layer's own types:
// integers of each stored width, reals (also those a real column stores as
// integers), NULLs, texts short, long (spilling onto overflow pages) and
// beyond the basic plane, and byte strings.
TEST_F(FilledTemplate, ValuesOfEveryStoredKind) {
  const std::u16string longText(9000, u'x');
  std::vector<uint8_t> bytes(6000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  Fill(u"Protocols.emp", [&](CADODatabase& db) {
    ASSERT_TRUE(db.Execute(_T("CREATE TABLE [Kinds] ([KindID] COUNTER CONSTRAINT [PrimaryKey] PRIMARY KEY, ")
                           _T("[Wide] DECIMAL(28, 0), [Ratio] DOUBLE, [Notes] MEMO, [Raw] LONGBINARY)")));
    const char16_t* rows[] = {
        u"0, 0.1, 'short', NULL", u"1, 3, '\u00e4\u20ac\U0001F600', NULL", u"100, -2.5, NULL, NULL",
        u"-1000, NULL, NULL, NULL", u"100000, NULL, NULL, NULL", u"-100000000, NULL, NULL, NULL",
        u"1099511627776, NULL, NULL, NULL", u"-1152921504606846976, NULL, NULL, NULL"};
    for (const char16_t* values : rows)
      ASSERT_TRUE(db.Execute(CString(u"INSERT INTO [Kinds] ([Wide], [Ratio], [Notes], [Raw]) VALUES (") + values +
                             u")"));
    CADORecordset kinds(&db);
    ASSERT_TRUE(kinds.Open(CADORecordset::openTable, _T("[Kinds]"), false));
    kinds.AddNew();
    ASSERT_TRUE(kinds.SetFieldText(_T("Notes"), CString(std::u16string_view(longText))));
    VARIANT raw = ByteArray(bytes);
    ASSERT_TRUE(kinds.SetFieldVariant(_T("Raw"), raw));
    VariantClear(&raw);
    kinds.Update();
  });
  const std::vector<Row> rows = Rows(u"Kinds", {u"KindID", u"Wide", u"Ratio", u"Notes", u"Raw"});
  ASSERT_EQ(rows.size(), 9u);
  const int64_t wide[] = {0, 1, 100, -1000, 100000, -100000000, 1099511627776, -1152921504606846976};
  for (size_t i = 0; i < std::size(wide); ++i) {
    EXPECT_EQ(rows[i][0].Integer(), int64_t(i + 1));
    EXPECT_EQ(rows[i][1].Integer(), wide[i]) << "row " << i;
  }
  EXPECT_EQ(rows[0][2].Real(), 0.1);
  EXPECT_TRUE(rows[1][2].IsReal()) << "a real column's whole number is a real";
  EXPECT_EQ(rows[1][2].Real(), 3.0);
  EXPECT_EQ(rows[2][2].Real(), -2.5);
  EXPECT_TRUE(rows[3][2].IsNull());
  EXPECT_EQ(rows[0][3].Text(), u"short");
  EXPECT_EQ(rows[1][3].Text(), u"\u00e4\u20ac\U0001F600");
  EXPECT_TRUE(rows[2][3].IsNull());
  EXPECT_TRUE(rows[8][1].IsNull());
  EXPECT_EQ(rows[8][3].Text(), longText);
  EXPECT_TRUE(rows[0][4].IsNull());
  EXPECT_EQ(rows[8][4].Bytes(), bytes);
}

// Steps with long descriptions fill many leaf pages under an interior page.
CString Description(int step) {
  CString description;
  description.Format(_T("Step %d "), step);
  return description + CString(_T('.'), 200);
}

TEST_F(FilledTemplate, RowsAcrossManyPagesComeInTheOrderOfTheirIds) {
  constexpr int kSteps = 250;
  Fill(u"Protocols.emp", [](CADODatabase& db) {
    CRecStep step(&db);
    step.OpenTable(CADORecordset::openTable, false);
    for (int i = 0; i < kSteps; ++i) {
      step.AddNew();
      step.ActivityNumber = short(i / 100);
      step.StepNumber = short(i);
      step.Description = Description(i);
      step.Duration = float(i) / 4;
      step.Update();
    }
  });
  EXPECT_GT(BytesOf(path_).size(), 30u * 4096u);
  const std::vector<Row> rows = Rows(u"Step", {u"StepID", u"StepNumber", u"Description", u"Duration"});
  ASSERT_EQ(rows.size(), size_t(kSteps));
  for (int i = 0; i < kSteps; ++i) {
    const Row& row = rows[size_t(i)];
    EXPECT_EQ(row[0].Integer(), i + 1);
    EXPECT_EQ(row[1].Integer(), i);
    EXPECT_EQ(row[2].Text(), std::u16string(Description(i).GetString()));
    // A SINGLE column keeps whole numbers as integers.
    EXPECT_EQ(row[3].Number(), double(float(i) / 4));
  }
}

// Whatever the reader is not sure of, it refuses: the same file unchanged
// is read, then changed as the case says.
TEST_F(FilledTemplate, RefusesWhatItIsNotSureOf) {
  struct Case {
    const char* what;
    // None: the file stays as it is and the reader is told to refuse.
    std::function<void(const std::u16string& path, std::vector<char>& bytes)> change;
  };
  const auto besideFile = [](const char16_t* suffix) {
    return [suffix](const std::u16string& path, std::vector<char>&) { WriteBytes(path + suffix, {}); };
  };
  const Case cases[] = {
      {"a truncated file", [](const std::u16string&, std::vector<char>& bytes) { bytes.resize(bytes.size() / 2); }},
      {"a write-ahead log", [](const std::u16string&, std::vector<char>& bytes) { bytes[18] = bytes[19] = 2; }},
      {"a journal beside it", besideFile(u"-journal")},
      {"a log beside it", besideFile(u"-wal")},
      {"texts in UTF-16", [](const std::u16string&, std::vector<char>& bytes) { bytes[59] = 2; }},
      {"a page with more cells than room", [](const std::u16string&, std::vector<char>& bytes) {
         bytes[103] = bytes[104] = char(0xFF);
       }},
      {"rows shorter than their table",
       [](const std::u16string& path, std::vector<char>& bytes) {
         CADODatabase db;
         ASSERT_TRUE(db.Open(CString(std::u16string_view(path))));
         ASSERT_TRUE(db.Execute(_T("ALTER TABLE [Activity] ADD COLUMN [Extra] SMALLINT DEFAULT 5")));
         db.Close();
         bytes = BytesOf(path);
       }},
      {"the reader told to refuse", nullptr},
  };
  const std::vector<std::u16string> columns = {u"ActivityNumber"};
  for (const Case& c : cases) {
    Fill(u"Protocols.emp", [](CADODatabase& db) {
      Add<CRecActivity>(db, [](CRecActivity& r) { r.ActivityNumber = 4; });
    });
    ASSERT_EQ(Rows(u"Activity", columns).size(), 1u) << c.what;
    std::vector<char> bytes = BytesOf(path_);
    if (c.change) c.change(path_, bytes);
    WriteBytes(path_, bytes);
    std::optional<SqliteFileReader::Refusing> refusing;
    if (c.change == nullptr) refusing.emplace();
    SqliteFileReader reader;
    std::vector<Row> rows;
    EXPECT_FALSE(reader.Open(CString(std::u16string_view(path_)), FILE_SHARE_READ) &&
                 reader.ReadRows(u"Activity", columns, rows))
        << c.what;
    EXPECT_TRUE(rows.empty()) << c.what;
    for (const char16_t* suffix : {u"-journal", u"-wal"}) DeleteFile((path_ + suffix).c_str());
  }
}

// Definitions are kept by their text for the next file: a table defined
// otherwise in another file is read by its own definition, and the first
// file still by its.
TEST_F(FilledTemplate, ATableDefinedOtherwiseIsReadByItsOwnDefinition) {
  const auto read = [](std::vector<char> bytes, std::vector<std::u16string> columns) {
    SqliteFileReader reader;
    std::vector<Row> rows;
    if (!reader.Open(std::move(bytes)) || !reader.ReadRows(u"Activity", columns, rows)) return std::vector<int64_t>{};
    std::vector<int64_t> values;
    for (const Row& row : rows)
      for (const ado::Cell& cell : row) values.push_back(cell.Integer());
    return values;
  };
  Fill(u"Protocols.emp", [](CADODatabase& db) { Add<CRecActivity>(db, [](CRecActivity& r) { r.ActivityNumber = 4; }); });
  const std::vector<char> plain = BytesOf(path_);
  EXPECT_EQ(read(plain, {u"ActivityNumber"}), std::vector<int64_t>{4});
  Fill(u"Protocols.emp", [](CADODatabase& db) {
    ASSERT_TRUE(db.Execute(_T("ALTER TABLE [Activity] ADD COLUMN [Extra] SMALLINT")));
    ASSERT_TRUE(db.Execute(_T("INSERT INTO [Activity] ([ActivityNumber], [Extra]) VALUES (5, 9)")));
  });
  EXPECT_EQ(read(BytesOf(path_), {u"ActivityNumber", u"Extra"}), (std::vector<int64_t>{5, 9}));
  EXPECT_EQ(read(plain, {u"ActivityNumber"}), std::vector<int64_t>{4});
  EXPECT_TRUE(read(plain, {u"Extra"}).empty());
}

// A record class's members as it loads them: a whole-number SINGLE as a
// real; a NULL or a text where a number belongs is left to the layer.
TEST_F(FilledTemplate, RecordMembersOnlyWhenPlain) {
  const std::u16string members[] = {u"ActivityNumber", u"Duration", u"Description"};
  struct Case {
    const char* what;
    const TCHAR* values;  // ActivityNumber, Duration, Description
    bool read;
  };
  const Case cases[] = {
      {"plain values", _T("2, 60, 'Walk'"), true},
      {"a NULL number", _T("NULL, 60, 'Walk'"), false},
      {"a NULL text", _T("2, 60, NULL"), false},
      {"a text for a number", _T("'two', 60, 'Walk'"), false},
  };
  for (const Case& c : cases) {
    Fill(u"Protocols.emp", [&](CADODatabase& db) {
      ASSERT_TRUE(db.Execute(CString(_T("INSERT INTO [Activity] ([ActivityNumber], [Duration], [Description]) VALUES (")) +
                             c.values + _T(")")));
    });
    SqliteFileReader reader;
    ASSERT_TRUE(reader.Open(CString(std::u16string_view(path_)), FILE_SHARE_READ)) << c.what;
    std::vector<Row> rows;
    ASSERT_EQ(ReadStoredRecordRows<CRecActivity>(reader, members, rows), c.read) << c.what;
    if (!c.read) continue;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].Integer(), 2);
    EXPECT_TRUE(rows[0][1].IsReal());
    EXPECT_EQ(rows[0][1].Real(), 60.0);
    EXPECT_EQ(rows[0][2].Text(), u"Walk");
  }
}

}  // namespace
