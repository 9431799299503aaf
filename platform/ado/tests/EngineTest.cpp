// The Jet behaviours that must survive the change of engine, checked
// through the connection and recordset of the stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "NumericLocale.h"
#include "TempDir.h"
#include "ado/Catalog.h"
#include "ado/Database.h"
#include "ado/Recordset.h"
#include "com/ComUtil.h"
#include "com/SafeArray.h"
#include "win32/OpenDatabases.h"

namespace ado {
namespace {

// Runs Jet-flavoured SQL against a real database file and checks what the engine stores, returns
// and refuses. SetUp gives each test a new file in its own temporary folder and an open
// connection, db_, which the helpers share: Query opens a recordset on it, Count takes the rows of
// one, ErrorOf turns a thrown _com_error into its code. Where a recordset could hide what was
// stored, a Statement on db_->Handle() reads SQLite's own tables instead. Tests build their tables
// first, so the statements within one depend on their order.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("fixture.mdb");
    // The file has to exist before Open, which refuses a missing one instead of creating it.
    CreateDatabase(path_);
    db_ = std::make_shared<Connection>();
    // The string mixes the forms Open must parse: a value in single quotes, a path in double
    // quotes, and a key of several words with blanks around its equals sign.
    db_->Open(u"Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"" + path_ + u"\";OLE DB Services = -2;");
  }

  // The default lock lets callers go on to AddNew, PutValue and Update; those that only read pass
  // adLockReadOnly. A statement that fails throws _com_error out of here, which ends the test.
  RecordsetPtr Query(std::u16string_view sql, LockTypeEnum lock = adLockOptimistic) {
    auto rs = std::make_shared<Recordset>();
    rs->Open(sql, db_, adOpenStatic, lock, adCmdText);
    return rs;
  }

  // Counts the rows of the recordset, so callers pass a plain SELECT; a SELECT count(*) would give
  // 1 whatever it counted.
  long Count(std::u16string_view sql) { return Query(sql, adLockReadOnly)->RecordCount(); }

  // S_OK means that the statement ran and its effects stay in the database, which some tests rely
  // on for a later check. An exception of another type is not caught and fails the test.
  HRESULT ErrorOf(std::u16string_view sql) {
    try {
      db_->Execute(sql);
    } catch (const _com_error& e) {
      return e.Error();
    }
    return S_OK;
  }

  // Declared before db_: members are destroyed in reverse order, so the fixture lets go of its
  // connection before the folder object ends.
  TempDir dir_;
  std::u16string path_;
  ConnectionPtr db_;
};

TEST_F(Engine, OpenRefusesMissingFilesAndFilesThatAreNoDatabase) {
  Connection c;
  EXPECT_THROW(c.Open(dir_.File("missing.mdb")), _com_error);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "missing.mdb"));  // never created
  // SQLite itself takes a file of no bytes for an empty database, so that refusal has to come from
  // Open. The second text is there so that length alone does not give the file away.
  for (const char* content : {"", "This is a text file, not a database, but it is long enough to fill a header........................................"}) {
    // The stream is a temporary, so the content is flushed and the file closed before Open looks
    // at it; the second round truncates what the first wrote.
    std::ofstream(dir_.path() / "text.mdb") << content;
    EXPECT_THROW(c.Open(dir_.File("text.mdb")), _com_error) << content;
  }
  // One Connection went through all the failed attempts, and none of them may leave it half open.
  EXPECT_EQ(c.State(), adStateClosed);
}

TEST_F(Engine, OpenFileIsRegisteredUntilClosed) {
  // The register is asked by the host's own form of the path, hence the conversion of path_.
  const std::string native = win32::NativePath(path_);
  EXPECT_TRUE(win32::IsOpenDatabase(native));
  db_->Close();
  EXPECT_FALSE(win32::IsOpenDatabase(native));
}

// Jet stores true as -1 while SQLite's TRUE is 1, so a literal passed through unchanged would
// match no stored row.
TEST_F(Engine, BooleanLiteralsFindRowsStoredAsMinusOne) {
  db_->Execute(u"CREATE TABLE ODStatistics (StatisticID int identity, Review BIT, CONSTRAINT PrimaryKey PRIMARY KEY (StatisticID))");
  db_->Execute(u"INSERT INTO ODStatistics (Review) VALUES (TRUE)");
  db_->Execute(u"INSERT INTO ODStatistics (Review) VALUES (False)");
  auto rs = Query(u"SELECT * FROM ODStatistics");
  rs->AddNew();
  rs->PutValue(rs->FieldIndex(u"Review"), Cell(int64_t{1}));  // any non-zero is true
  rs->Update();
  // Two rows are true, the one inserted as TRUE and the one put as 1; the third was inserted as
  // False.
  EXPECT_EQ(Count(u"SELECT * FROM ODStatistics WHERE Review = TRUE ORDER BY StatisticID ASC"), 2);
  EXPECT_EQ(Count(u"SELECT * FROM ODStatistics WHERE Review = FALSE"), 1);
  // The last row is the one put as 1: it must read back as -1, the form in which true is stored.
  rs->MoveLast();
  EXPECT_EQ(rs->Value(1), Cell(int64_t{-1}));
}

// The program runs with the user's numeric locale, whose point may be a
// comma; a query's date and time and a filter's number keep their point.
TEST_F(Engine, AQuerysNumbersKeepTheirPointUnderADecimalCommaLocale) {
  NumericLocale locale("es_ES.UTF-8");
  db_->Execute(u"CREATE TABLE Marks (MarkID int identity, Stamp DATETIME, Gain DOUBLE, CONSTRAINT PrimaryKey PRIMARY KEY (MarkID))");
  db_->Execute(u"INSERT INTO Marks (Stamp, Gain) VALUES (#1/5/2020 12:00:00 PM#, 0.25)");
  db_->Execute(u"INSERT INTO Marks (Stamp, Gain) VALUES (#1/5/2020#, 0.75)");
  auto rs = Query(u"SELECT Stamp FROM Marks ORDER BY MarkID");
  // The month comes first: #1/5/2020# is 5 January, day 43835 of the OLE date count, and noon adds
  // 0.5. Read day first it would be 1 May, day 43952.
  EXPECT_EQ(rs->Value(0), Cell(43835.5));
  // 6 AM is 43835.25, between the two rows at 43835.5 and 43835.0. A literal that lost its
  // fraction would change what is found.
  EXPECT_EQ(Count(u"SELECT * FROM Marks WHERE Stamp > #1/5/2020 6:00:00 AM#"), 1);
  rs = Query(u"SELECT * FROM Marks");
  // A number parse that followed the locale would stop at the point and read 0.5 as 0; both gains,
  // 0.25 and 0.75, would then pass and the count would be 2.
  rs->PutFilter(u"Gain > 0.5");
  EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(Engine, BinaryColumnsTravelAsByteArrays) {
  db_->Execute(u"CREATE TABLE Pictures (ID int identity, Data LONGBINARY, CONSTRAINT PrimaryKey PRIMARY KEY (ID))");
  // Zeros at both ends and bytes above 0x7F show up any step that handles the value as text: it
  // would cut it short or convert it.
  const uint8_t bytes[] = {0, 1, 0xFE, 0xFF, 0};
  VARIANT in;
  VariantInit(&in);
  in.vt = VT_ARRAY | VT_UI1;
  in.parray = SafeArrayCreateVector(VT_UI1, 0, sizeof bytes);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(in.parray, &data), S_OK);
  std::memcpy(data, bytes, sizeof bytes);
  // Each SafeArrayAccessData is paired with an unaccess, because an array still locked cannot be
  // destroyed by the VariantClear that follows.
  SafeArrayUnaccessData(in.parray);

  auto rs = Query(u"SELECT * FROM Pictures");
  rs->AddNew();
  rs->PutVariant(1, in);
  rs->Update();
  VariantClear(&in);

  // A second recordset reads the row again, so the bytes compared are the stored ones and not
  // values still held by rs.
  auto back = Query(u"SELECT * FROM Pictures", adLockReadOnly);
  VARIANT out = back->GetVariant(1);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_UI1);
  // Starts at -1 so that a failed SafeArrayGetUBound cannot pass the next check, which expects 4
  // for five bytes counted from 0. That check also keeps memcmp inside the array.
  LONG upper = -1;
  SafeArrayGetUBound(out.parray, 1, &upper);
  ASSERT_EQ(upper, static_cast<LONG>(sizeof bytes) - 1);
  ASSERT_EQ(SafeArrayAccessData(out.parray, &data), S_OK);
  EXPECT_EQ(std::memcmp(data, bytes, sizeof bytes), 0);
  SafeArrayUnaccessData(out.parray);
  VariantClear(&out);
}

TEST_F(Engine, IdentityColumnNumbersRowsAndKeepsItsSeed) {
  db_->Execute(u"CREATE TABLE Clients (ClientID int identity, CONSTRAINT PrimaryKey PRIMARY KEY (ClientID))");
  // The statement ends right after DEFAULT, with no value given, and must still be accepted.
  db_->Execute(u"ALTER TABLE [Clients] ADD COLUMN [Name] VARCHAR(20) DEFAULT ");
  Catalog catalog(db_);
  EXPECT_EQ(catalog.IdentitySeed(u"Clients", u"ClientID"), 1);
  // The names differ in case from the CREATE TABLE: the catalog has to find table and column
  // regardless of it.
  EXPECT_TRUE(catalog.SetIdentitySeed(u"clients", u"clientid", 100));
  auto rs = Query(u"SELECT * FROM Clients");
  for (const char16_t* name : {u"a", u"b"}) {
    rs->AddNew();
    rs->PutValue(1, Cell(std::u16string(name)));
    rs->Update();
  }
  rs->MoveLast();
  // The seed is the next number to be given: with 100 set, "a" gets 100 and "b" 101, which leaves
  // 102 as the seed read below.
  EXPECT_EQ(rs->Value(0), Cell(int64_t{101}));
  EXPECT_EQ(catalog.IdentitySeed(u"Clients", u"ClientID"), 102);
  // An unknown table gives no seed and an unknown column refuses a new one, both by their result
  // and without an exception.
  EXPECT_EQ(catalog.IdentitySeed(u"Nothing", u"ClientID"), std::nullopt);
  EXPECT_FALSE(catalog.SetIdentitySeed(u"Clients", u"Nothing", 5));
}

// Text written row by row through the kept statements reads back as it was
// written, whatever its characters (one, two and three UTF-8 bytes, a pair
// of surrogates, an embedded NUL), and a row written after a longer one
// keeps none of it.
TEST_F(Engine, WrittenTextReadsBackAsWritten) {
  db_->Execute(u"CREATE TABLE Notes (NoteID COUNTER PRIMARY KEY, Body VARCHAR(50))");
  // The order matters: the one-letter "m" comes last, after longer texts, so characters left over
  // from an earlier row would show. The text with the embedded NUL is built with its length, 3,
  // since a constructor that takes only a pointer would stop at the NUL.
  const std::u16string texts[] = {u"marker", u"Pe\u00f1a \u00e9t\u00e9", u"\u65e5\u672c\u8a9e", u"a\U0001F600b",
                                  std::u16string(u"n\0l", 3), u"m"};
  auto rs = Query(u"SELECT * FROM Notes");
  for (const std::u16string& text : texts) {
    rs->AddNew();
    rs->PutValue(1, Cell(text));
    rs->Update();
  }
  auto stored = Query(u"SELECT Body FROM Notes ORDER BY NoteID", adLockReadOnly);
  for (const std::u16string& text : texts) {
    ASSERT_FALSE(stored->IsEOF());
    EXPECT_EQ(stored->Value(0), Cell(text)) << text.size();
    stored->MoveNext();
  }
}

// Rows added one by one fill several of the recordset's value blocks: each
// keeps its own values through the additions after it, an edit, a filter and
// a sort, and the file holds the same.
TEST_F(Engine, ManyAddedRowsKeepTheirValues) {
  db_->Execute(u"CREATE TABLE Marks (ID COUNTER PRIMARY KEY, N LONG, Label VARCHAR(50))");
  constexpr int kRows = 600;  // past several blocks, which double from a few rows
  // The label expected in row i at the end. Row 0 is special: it is added as "first" and later
  // edited to labelOf(0), so the edit reaches the oldest row after all the others were added.
  auto labelOf = [](int i) {
    const std::string digits = std::to_string(i);
    return Cell(i == 0 ? std::u16string(u"first, edited") : u"a label long enough to live on the heap " +
                                                              std::u16string(digits.begin(), digits.end()));
  };
  auto rs = Query(u"SELECT * FROM Marks");
  const int id = rs->FieldIndex(u"ID"), n = rs->FieldIndex(u"N"), label = rs->FieldIndex(u"Label");
  for (int i = 0; i < kRows; ++i) {
    rs->AddNew();
    rs->PutValue(n, Cell(int64_t{i}));
    rs->PutValue(label, Cell(std::u16string(i == 0 ? u"first" : labelOf(i).Text())));
    rs->Update();
  }
  rs->MoveFirst();
  rs->PutValue(label, labelOf(0));
  rs->Update();
  // The same checks run on the recordset that did the writing and on a new one read from the file.
  // The new one is opened after the edit, and the column positions taken from rs hold for both
  // because both select every column.
  for (const RecordsetPtr& set : {rs, Query(u"SELECT * FROM Marks ORDER BY ID", adLockReadOnly)}) {
    set->MoveFirst();
    for (int i = 0; i < kRows; ++i, set->MoveNext()) {
      ASSERT_FALSE(set->IsEOF()) << i;
      // The counter starts at 1 and i at 0, so row i has the ID i + 1.
      ASSERT_EQ(set->Value(id), Cell(int64_t{i + 1})) << i;
      ASSERT_EQ(set->Value(n), Cell(int64_t{i})) << i;
      ASSERT_EQ(set->Value(label), labelOf(i)) << i;
    }
    EXPECT_TRUE(set->IsEOF());
  }
  rs->PutFilter(u"N >= 590");  // the last ten
  // Sorted downwards, the filtered rows run from 599 to 590. The values below are read without a
  // move, so PutSort has to leave the cursor on the first row of the new order.
  rs->PutSort(u"N DESC");
  EXPECT_EQ(rs->RecordCount(), 10);
  EXPECT_EQ(rs->Value(n), Cell(int64_t{kRows - 1}));
  EXPECT_EQ(rs->Value(label), labelOf(kRows - 1));
}

// Rows written many to a statement are the rows AddNew, PutValue and
// Update write one by one: each value converted to its column (a real to a
// small integer, a word to a yes/no, a double to a single), a NULL left
// NULL, the columns not given at their defaults, the auto-number counted
// on (by its own increment too), over full runs of rows and a last short
// one; a value that cannot go into its column is refused.
TEST_F(Engine, RowsWrittenManyToAStatementAreTheRowsWrittenOneByOne) {
  struct Table {
    const char16_t* definition;
    const char16_t* name;
  };
  // The two tables differ only in their counter: T numbers its rows 1, 2, 3, while S starts at 100
  // and steps by 10, so its 150th row has the ID 1590.
  const Table tables[] = {{u"(ID COUNTER, N SHORT, Flag BIT, Ratio SINGLE, Label VARCHAR(12), Kind SHORT DEFAULT 7)", u"T"},
                          {u"(ID COUNTER(100, 10), N SHORT, Flag BIT, Ratio SINGLE, Label VARCHAR(12), Kind SHORT DEFAULT 7)", u"S"}};
  constexpr int kRows = 150;  // two full runs of rows and a short one
  // Values chosen to need conversion. Row 4 gives 4.5, "No", about 0.4 and "row 4"; row 3 gives
  // 3.5, "Yes", about 0.3 and NULL, as every third label is NULL. The halves make both ways of
  // writing round alike, and most of the tenths change when stored as a single.
  auto rowValues = [](int i) {
    const std::string digits = std::to_string(i);
    return std::vector<Cell>{Cell(i + 0.5), Cell(std::u16string(i % 2 ? u"Yes" : u"No")), Cell(i * 0.1),
                             i % 3 ? Cell(u"row " + std::u16string(digits.begin(), digits.end())) : Cell()};
  };
  for (const Table& table : tables) {
    const std::u16string one = std::u16string(table.name) + u"One", many = std::u16string(table.name) + u"Many";
    db_->Execute(u"CREATE TABLE " + one + u" " + table.definition);
    db_->Execute(u"CREATE TABLE " + many + u" " + table.definition);
    auto byOne = Query(u"SELECT * FROM " + one);
    // ID and Kind are left out on purpose, so that the counter and the default 7 have to come from
    // the engine in both ways of writing.
    const std::vector<int> columns{byOne->FieldIndex(u"N"), byOne->FieldIndex(u"Flag"), byOne->FieldIndex(u"Ratio"),
                                   byOne->FieldIndex(u"Label")};
    // The cells of all rows in one flat list, row after row in the order of columns: four to a
    // row, so row i starts at 4 * i and the whole holds 600.
    std::vector<Cell> all;
    for (int i = 0; i < kRows; ++i) {
      const std::vector<Cell> values = rowValues(i);
      byOne->AddNew();
      for (size_t c = 0; c < columns.size(); ++c) byOne->PutValue(columns[c], Cell(values[c]));
      byOne->Update();
      all.insert(all.end(), values.begin(), values.end());
    }
    auto byMany = Query(u"SELECT * FROM " + many);
    byMany->WriteNewRows(columns, all);
    auto written = Query(u"SELECT * FROM " + many + u" ORDER BY ID", adLockReadOnly);
    auto expected = Query(u"SELECT * FROM " + one + u" ORDER BY ID", adLockReadOnly);
    // Checked before the loop, which watches only expected for its end and moves both sets
    // together.
    ASSERT_EQ(written->RecordCount(), kRows) << char(table.name[0]);
    for (; !expected->IsEOF(); expected->MoveNext(), written->MoveNext())
      for (int c = 0; c < expected->FieldCount(); ++c)
        ASSERT_EQ(written->Value(c), expected->Value(c)) << "column " << c << " of " << char(table.name[0]);
    // The label has 20 characters for a column of 12, while the other three values fit. The
    // refused call must add no row, as the count below shows.
    std::vector<Cell> tooLong{Cell(int64_t{1}), Cell(int64_t{0}), Cell(1.0), Cell(std::u16string(u"far too long a label"))};
    EXPECT_THROW(byMany->WriteNewRows(columns, tooLong), _com_error);
    EXPECT_EQ(Count(u"SELECT * FROM " + many), kRows);
  }
}

// An ALTER COLUMN to the column's present definition leaves the table where
// it is (its root page tells a rebuild); another definition rebuilds it, and
// a column that is not there is refused as before.
TEST_F(Engine, AlterColumnToItsOwnDefinitionCostsNoRebuild) {
  db_->Execute(u"CREATE TABLE Names (ID SMALLINT NOT NULL DEFAULT 0, Name VARCHAR(50))");
  // The row gives a rebuild something to copy; without it the count of written rows could not tell
  // one.
  db_->Execute(u"INSERT INTO Names (ID, Name) VALUES (1, 'one')");
  // A rebuild writes the rows again (the table may well get its old pages
  // back, so its root page tells nothing).
  const auto rowsWritten = [&] { return sqlite3_total_changes64(db_->Handle()); };
  const int64_t before = rowsWritten();
  db_->Execute(u"ALTER TABLE [Names] ALTER COLUMN [Name] VARCHAR(50)");
  db_->Execute(u"ALTER TABLE [Names] ALTER COLUMN [ID] SMALLINT NOT NULL DEFAULT 0");
  EXPECT_EQ(rowsWritten(), before);
  db_->Execute(u"ALTER TABLE [Names] ALTER COLUMN [Name] VARCHAR(40)");
  EXPECT_NE(rowsWritten(), before);
  EXPECT_EQ(Count(u"SELECT * FROM Names WHERE Name = 'one'"), 1);
  EXPECT_NE(ErrorOf(u"ALTER TABLE [Names] ALTER COLUMN [Gone] VARCHAR(50)"), S_OK);
}

// Columns added by one statement leave the table as adding them one by one
// does: definition text, row ids (gaps too), values, auto-number position;
// a name already there adds none of them.
TEST_F(Engine, ColumnsAddedTogetherMatchColumnsAddedOneByOne) {
  const char16_t* const columns[] = {u"[Flag] YESNO DEFAULT 0", u"[Label] VARCHAR(20) DEFAULT 'none'",
                                     u"[Level] SMALLINT NOT NULL DEFAULT 3", u"[Offset] SMALLINT DEFAULT -1"};
  // Each way of adding is tried on a table with a counter as its key and on a "Plain" one without
  // a key, whose row ids show in no column and are easily lost when rows are copied.
  for (const std::u16string table : {u"Apart", u"Together"}) {
    db_->Execute(u"CREATE TABLE " + table + u" (ID COUNTER PRIMARY KEY, Name VARCHAR(50))");
    db_->Execute(u"CREATE TABLE " + table + u"Plain (Code SMALLINT, Name VARCHAR(50))");
    for (const std::u16string name : {u"one", u"two", u"three"}) {
      db_->Execute(u"INSERT INTO " + table + u" (Name) VALUES ('" + name + u"')");
      db_->Execute(u"INSERT INTO " + table + u"Plain (Code, Name) VALUES (1, '" + name + u"')");
    }
    // Deleting the first row leaves the row ids 2 and 3; a copy that numbered its rows afresh
    // would turn them into 1 and 2.
    db_->Execute(u"DELETE FROM " + table + u" WHERE Name = 'one'");
    db_->Execute(u"DELETE FROM " + table + u"Plain WHERE Name = 'one'");
  }
  for (const std::u16string table : {u"Apart", u"ApartPlain"})
    for (const char16_t* column : columns) db_->Execute(u"ALTER TABLE " + table + u" ADD COLUMN " + column);
  for (const std::u16string table : {u"Together", u"TogetherPlain"})
    db_->Execute(u"ALTER TABLE " + table + u" ADD COLUMN " + columns[0] + u", " + columns[1] + u", " + columns[2] + u", " +
                 columns[3]);
  // Puts the whole result into one string, each cell followed by a bar, so that two tables compare
  // in a single check: a row may begin "2|2|two|". Whatever is neither text nor integer, NULL
  // among it, becomes "-".
  const auto stored = [&](const std::u16string& sql, const std::u16string& table) {
    std::u16string all;
    Statement st(db_->Handle(), sql + table);
    while (st.Step())
      for (int i = 0; i < st.ColumnCount(); ++i) {
        const Cell value = st.Column(i);
        const std::string number = value.IsInteger() ? std::to_string(value.Integer()) : "-";
        all += (value.IsText() ? value.Text() : std::u16string(number.begin(), number.end())) + u"|";
      }
    return all;
  };
  for (const std::u16string kind : {u"", u"Plain"}) {
    // The definitions contain the name of their table, which differs between the two; replace()
    // takes it out so that the rest must match to the letter.
    const std::u16string definition = u"SELECT replace(sql, tbl_name, '') FROM sqlite_master WHERE tbl_name = ";
    EXPECT_EQ(stored(definition, u"'Apart" + kind + u"'"), stored(definition, u"'Together" + kind + u"'"));
    // Here the second argument is the end of the table's name: "Plain" makes ApartPlain and
    // TogetherPlain, an empty one leaves Apart and Together. Selecting _ROWID_ by name is needed
    // because the star does not list it.
    EXPECT_EQ(stored(u"SELECT _ROWID_, * FROM Apart", kind), stored(u"SELECT _ROWID_, * FROM Together", kind));
  }
  const std::u16string seq = u"SELECT seq FROM sqlite_sequence WHERE name = ";
  EXPECT_EQ(stored(seq, u"'Apart'"), stored(seq, u"'Together'"));
  // Extra could be added but Name is already there. The statement must fail as a whole, so the
  // count below looks for an Extra added before the refusal.
  EXPECT_NE(ErrorOf(u"ALTER TABLE Together ADD COLUMN [Extra] SMALLINT, [Name] SMALLINT"), S_OK);
  EXPECT_EQ(Count(u"SELECT * FROM pragma_table_info('Together') WHERE name = 'Extra'"), 0);
}

TEST_F(Engine, AlterColumnRebuildKeepsRowsIndexesSeedAndViews) {
  db_->Execute(u"CREATE TABLE Components (ID COUNTER PRIMARY KEY, FileName VARCHAR(20), Flag SMALLINT)");
  db_->Execute(u"CREATE INDEX FileName ON Components (FileName)");
  db_->Execute(u"CREATE VIEW Names AS SELECT FileName FROM Components");
  db_->Execute(u"INSERT INTO Components (FileName, Flag) VALUES ('one.scr', 1)");
  db_->Execute(u"INSERT INTO Components (FileName, Flag) VALUES ('two.scr', 0)");
  // Removes the row with the highest number, 2. The largest ID left is 1, so only a counter
  // position carried through both rebuilds gives 3 to the next row.
  db_->Execute(u"DELETE FROM Components WHERE Flag = 0");
  db_->Execute(u"ALTER TABLE [Components] ALTER COLUMN [FileName] VARCHAR(255)");
  db_->Execute(u"ALTER TABLE [Components] ALTER COLUMN [Flag] BIT NOT NULL DEFAULT False");
  EXPECT_EQ(Count(u"SELECT * FROM Names WHERE FileName = 'ONE.SCR'"), 1);
  auto rs = Query(u"SELECT * FROM Components");
  EXPECT_EQ(rs->Field(1).type, (ColumnType{adVarWChar, 255}));
  // The flag was stored as 1 in a SMALLINT; the change to BIT has to convert it to -1, or a search
  // for TRUE would miss the row.
  EXPECT_EQ(rs->Value(2), Cell(int64_t{-1}));
  rs->AddNew();
  // 200 characters fit only the widened column, so this write shows that the new size of 255 is in
  // force and not just reported.
  rs->PutValue(1, Cell(std::u16string(200, u'x')));
  rs->Update();
  EXPECT_EQ(rs->Value(0), Cell(int64_t{3}));  // the deleted row's number is not reused
  EXPECT_EQ(rs->Value(2), Cell(int64_t{0}));  // the new default
  // The engine stores the index under the table's name, a dollar sign and its own name. SQLite
  // drops a table's indexes with the table, so a rebuild has to create this one again.
  Statement st(db_->Handle(), u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'Components$FileName'");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Column(0), Cell(int64_t{1}));
}

TEST_F(Engine, DropColumnUsedByAViewAndConstraintChanges) {
  db_->Execute(u"CREATE TABLE Scale (ControlID LONG, Horizontal BIT, Old SMALLINT)");
  db_->Execute(u"CREATE VIEW ScaleView AS SELECT ControlID, Old FROM Scale");
  db_->Execute(u"INSERT INTO Scale (ControlID, Horizontal, Old) VALUES (7, TRUE, 3)");
  db_->Execute(u"ALTER TABLE [Scale] DROP COLUMN [Old]");
  // The key is added to a table that already holds a row with ControlID 7, so a second 7 must now
  // be refused and, once the key is dropped, accepted.
  db_->Execute(u"ALTER TABLE [Scale] ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([ControlID])");
  EXPECT_NE(ErrorOf(u"INSERT INTO Scale (ControlID) VALUES (7)"), S_OK);  // the key holds
  db_->Execute(u"ALTER TABLE [Scale] DROP CONSTRAINT [PrimaryKey]");
  EXPECT_EQ(ErrorOf(u"INSERT INTO Scale (ControlID) VALUES (7)"), S_OK);
  // The table now has two rows with ControlID 7. The second was inserted without Horizontal, so
  // only the first, which came through the rebuilds, is true.
  EXPECT_EQ(Count(u"SELECT * FROM Scale WHERE Horizontal = TRUE"), 1);
  EXPECT_TRUE(db_->ColumnNames(u"Scale") == (std::vector<std::u16string>{u"ControlID", u"Horizontal"}));
  EXPECT_NE(ErrorOf(u"DELETE FROM ScaleView"), S_OK);  // the view stays, and fails when used
}

TEST_F(Engine, StoredQueryKeepsQualifiedColumnNames) {
  db_->Execute(u"CREATE TABLE VirtualChannels (VChannelNumber SMALLINT, OutputType TINYINT, Input2 SMALLINT)");
  db_->Execute(u"CREATE TABLE AlgorithmSettings (VChannelNumber SMALLINT, SettingGroup TINYINT)");
  // Both tables have a VChannelNumber, so the view's two columns of that name keep their table in
  // front, while a name that occurs once, such as SettingGroup, stands alone.
  db_->Execute(u"CREATE VIEW VirtChanSett AS SELECT VirtualChannels.*, AlgorithmSettings.* FROM VirtualChannels "
               u"LEFT JOIN AlgorithmSettings ON VirtualChannels.VChannelNumber = AlgorithmSettings.VChannelNumber");
  // Inserted out of order, so that 101 comes first below only if the sort by the qualified name
  // took effect.
  for (int n : {103, 101, 102}) {
    const std::string v = std::to_string(n);
    db_->Execute(u"INSERT INTO VirtualChannels VALUES (" + std::u16string(v.begin(), v.end()) + u", 1, 0)");
  }
  db_->Execute(u"INSERT INTO AlgorithmSettings VALUES (102, 4)");
  auto rs = Query(u"SELECT * FROM VirtChanSett WHERE OutputType = 1 ORDER BY VirtualChannels.VChannelNumber ASC");
  EXPECT_EQ(rs->Field(0).name, u"VirtualChannels.VChannelNumber");
  EXPECT_EQ(rs->Field(3).name, u"AlgorithmSettings.VChannelNumber");
  EXPECT_EQ(rs->Field(4).name, u"SettingGroup");
  EXPECT_EQ(rs->Value(rs->FieldIndex(u"VirtualChannels.VChannelNumber")), Cell(int64_t{101}));
  EXPECT_EQ(rs->Field(0).type.type, adSmallInt);
  EXPECT_THROW(rs->AddNew(), _com_error);  // views are read-only
  // Only channel 102 has settings. For the others the join leaves SettingGroup NULL and the first
  // comparison is not true, but Input2 is 0 in each row, so all three are found.
  EXPECT_EQ(Count(u"SELECT * FROM VirtChanSett WHERE SettingGroup > 0 OR Input2 = 0"), 3);
}

// SQLite's own case folding covers ASCII only, so ó and Ó match only through the engine's
// comparison. Accents still count: the spelling without one finds nothing, while table and column
// names are found in any case.
TEST_F(Engine, TextComparisonIgnoresCaseBeyondAscii) {
  db_->Execute(u"CREATE TABLE Activity (Description VARCHAR(50))");
  db_->Execute(u"INSERT INTO Activity VALUES ('Relajación')");
  EXPECT_EQ(Count(u"SELECT * FROM Activity WHERE Description = 'RELAJACIÓN'"), 1);
  EXPECT_EQ(Count(u"SELECT * FROM Activity WHERE Description LIKE 'relaj%'"), 1);
  EXPECT_EQ(Count(u"SELECT * FROM ACTIVITY WHERE description = 'relajacion'"), 0);
  EXPECT_TRUE(db_->ColumnNames(u"ACTIVITY") == std::vector<std::u16string>{u"Description"});
}

// A statement and the code it must end with. The statement needs at least ten characters, as the
// test prints that many when it fails.
struct FailureCase {
  const char16_t* sql;
  HRESULT code;
};

// Built on the Engine fixture, so each case runs against a database of its own and no statement
// sees the effects of another.
class StatementFailure : public Engine, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StatementFailure, CarriesJetCode) {
  db_->Execute(u"CREATE TABLE t (a SMALLINT, b VARCHAR(3))");
  EXPECT_EQ(ErrorOf(GetParam().sql), GetParam().code) << std::string(GetParam().sql, GetParam().sql + 10);
}

// The last case succeeds: it shows that table t is usable and that the other codes come from their
// statements, not from the setup.
INSTANTIATE_TEST_SUITE_P(Codes, StatementFailure,
                         ::testing::Values(FailureCase{u"SELEC * FROM t", kErrSyntax},
                                           FailureCase{u"DELETE FROM missing", kErrNoTable},
                                           FailureCase{u"UPDATE t SET nosuch = 1", kErrUnknownColumn},
                                           FailureCase{u"CREATE TABLE t (x SMALLINT)", kErrTableExists},
                                           FailureCase{u"ALTER TABLE t DROP COLUMN zz", kErrGeneric},
                                           FailureCase{u"INSERT INTO t (a) VALUES (1)", S_OK}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(Engine, CompactionDropsTheTrailerAndRefusesNonDatabases) {
  db_->Execute(u"CREATE TABLE t (a SMALLINT)");
  db_->Execute(u"INSERT INTO t VALUES (5)");
  db_->Close();
  // Appended after Close, once the engine has let go of the file. 2084 bytes are no whole page, so
  // a copy that carried them along would fail the size check below.
  std::ofstream(dir_.path() / "fixture.mdb", std::ios::app) << std::string(2084, 'T');
  // Starts as true so that the check for false proves that GetEngineType sets it.
  bool convert = true;
  EXPECT_EQ(GetEngineType(path_, convert), 5);
  EXPECT_FALSE(convert);
  EXPECT_EQ(CompactDatabase(path_, dir_.File("copy.mdb")), S_OK);
  const auto size = std::filesystem::file_size(dir_.path() / "copy.mdb");
  EXPECT_EQ(size % 4096, 0u);
  std::ofstream(dir_.path() / "text.mdb") << std::string(300, 'x');
  EXPECT_NE(CompactDatabase(dir_.File("text.mdb"), dir_.File("copy2.mdb")), S_OK);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "copy2.mdb"));
  EXPECT_EQ(GetEngineType(dir_.File("text.mdb"), convert), 0);
  // The length is given because the text begins with a NUL: 4 bytes, the 15 of "Standard Jet DB"
  // and a closing NUL make 20. This start of the file is enough for it to be told as Jet 4 and in
  // need of conversion.
  std::ofstream(dir_.path() / "jet.mdb") << std::string("\0\1\0\0Standard Jet DB\0", 20) << std::string(2000, '\0');
  EXPECT_EQ(GetEngineType(dir_.File("jet.mdb"), convert), 4);
  EXPECT_TRUE(convert);
}

}  // namespace
TEST_F(Engine, KeysAndIndexesShareTheirNamesAsJetKeepsThem) {
  db_->Execute(u"CREATE TABLE Prompt (PromptID COUNTER, ScreenID LONG, CONSTRAINT PrimaryKey PRIMARY KEY (PromptID))");
  // The index has the same name as its column, which must be allowed.
  ASSERT_EQ(ErrorOf(u"CREATE INDEX ScreenID ON Prompt (ScreenID)"), S_OK);
  // A table has one primary key.
  EXPECT_NE(ErrorOf(u"ALTER TABLE [Prompt] ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([PromptID])"), S_OK);
  EXPECT_NE(ErrorOf(u"ALTER TABLE [Prompt] ADD CONSTRAINT [Other] PRIMARY KEY ([ScreenID])"), S_OK);
  // DROP CONSTRAINT drops an index of that name, whatever its case.
  ASSERT_EQ(ErrorOf(u"ALTER TABLE [Prompt] DROP CONSTRAINT [screenid]"), S_OK);
  {
    // The block ends this SELECT before the next change of the schema, as an unfinished statement
    // could stand in its way. The name searched for is the stored one, with the table in front.
    Statement st(db_->Handle(), u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'Prompt$ScreenID'");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Column(0), Cell(int64_t{0}));
  }
  // The index is already gone, so a second drop under its exact name must be refused.
  EXPECT_NE(ErrorOf(u"ALTER TABLE [Prompt] DROP CONSTRAINT [ScreenID]"), S_OK);
}

// SQLite has no nested BEGIN, so a rebuild has to work inside the caller's open transaction and
// must not commit it; otherwise the ROLLBACK would fail or leave the column dropped.
TEST_F(Engine, RebuildInsideTheCallersTransactionGoesWithIt) {
  db_->Execute(u"CREATE TABLE Rej (ID COUNTER, Enabled BIT, CONSTRAINT PrimaryKey PRIMARY KEY (ID))");
  db_->Execute(u"INSERT INTO Rej (Enabled) VALUES (TRUE)");
  db_->Execute(u"BEGIN");
  db_->Execute(u"ALTER TABLE Rej DROP COLUMN Enabled");
  db_->Execute(u"ROLLBACK");
  // The column names must follow the rollback too: a list kept from after the drop would lack
  // Enabled.
  EXPECT_TRUE(db_->ColumnNames(u"Rej") == (std::vector<std::u16string>{u"ID", u"Enabled"}));
  db_->Execute(u"BEGIN");
  db_->Execute(u"ALTER TABLE Rej DROP COLUMN Enabled");
  db_->Execute(u"COMMIT");
  EXPECT_TRUE(db_->ColumnNames(u"Rej") == (std::vector<std::u16string>{u"ID"}));
  EXPECT_EQ(Count(u"SELECT * FROM Rej"), 1);
}

}  // namespace ado
