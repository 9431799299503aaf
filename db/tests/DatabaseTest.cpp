/*
 * Checks the database class against real files: connecting, listing names, reporting errors,
 * transactions and schema changes. Tests on the fixture start from a newly made file whose Items
 * table has five rows and eleven columns, so the expected counts and the next identity value
 * follow from the fixture's statements. Failures show up in two ways, as a false or -1 answer or
 * as a thrown CADOException, which ThrownCode turns into its code. Several checks depend on the
 * order of calls, because table and field lists are cached.
 */
#include <fstream>
#include <thread>

#include "Fixture.h"
#include "com/Activation.h"
#include "mfc/Exceptions.h"
#include "win32/FileApi.h"

namespace {

using Database = DbFixture;

TEST(ConnectionString, CarriesTheServicesClauseUnlessAsked) {
  EXPECT_EQ(BuildJetConnectionString(_T("C:\\a b.mdb"), false),
            CString(_T("Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"C:\\a b.mdb\";OLE DB Services = -2;")));
  EXPECT_EQ(BuildJetConnectionString(_T("C:\\a b.mdb"), true),
            CString(_T("Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"C:\\a b.mdb\";")));
}

// COM stays initialized on a thread exactly while a database object lives
// there: a further CoInitialize answers S_FALSE inside, S_OK after.
TEST(DatabaseObject, KeepsComInitializedOnItsThreadWhileItLives) {
  HRESULT inside = E_FAIL;
  HRESULT after = E_FAIL;
  // A new thread starts without COM initialized by other tests, and the join makes both results
  // ready before they are compared.
  std::thread([&] {
    {
      CADODatabase first;
      CADODatabase second;
      inside = CoInitialize(nullptr);
      // S_FALSE also counts as a successful CoInitialize and must be balanced; otherwise the count
      // would stay above zero and the later call would answer S_FALSE too.
      CoUninitialize();
    }
    after = CoInitialize(nullptr);
    CoUninitialize();
  }).join();
  EXPECT_EQ(inside, S_FALSE);
  EXPECT_EQ(after, S_OK);
}

TEST_F(Database, OpenAnswersFalseForMissingAndNonDatabaseFiles) {
  std::ofstream(dir_.path() / "text.mdb") << std::string(500, 'x');
  struct Case {
    std::string file;
    bool opens;
  } cases[] = {{"missing.mdb", false}, {"text.mdb", false}, {"fixture.mdb", true}};
  for (const Case& c : cases) {
    CADODatabase other;
    const CString path(std::u16string_view(dir_.File(c.file)));
    EXPECT_EQ(other.Open(path), c.opens) << c.file;
    EXPECT_EQ(other.IsOpen(), c.opens) << c.file;
    // A file that exists but cannot be opened as a database still leaves its path behind, so a
    // file name does not prove that the database is open.
    EXPECT_EQ(other.GetFileName(), c.file == "missing.mdb" ? CString() : path) << c.file;
  }
  // The failed open must not have created the file.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "missing.mdb"));
}

TEST_F(Database, ReadOnlyFileIsMadeWritableAndCloseReleasesIt) {
  db_.Close();
  ASSERT_TRUE(SetFileAttributes(path_, FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(db_.Open(path_));
  EXPECT_EQ(GetFileAttributes(path_) & FILE_ATTRIBUTE_READONLY, 0u);
  // Deleting must fail here and succeed after Close, which shows that it is Close that lets go of
  // the file.
  EXPECT_FALSE(DeleteFile(path_));  // held open, as Jet holds its files
  db_.Close();
  EXPECT_FALSE(db_.IsOpen());
  EXPECT_TRUE(DeleteFile(path_));
}

TEST_F(Database, NameListsIgnoreCase) {
  EXPECT_EQ(db_.GetTableCount(), 0);  // read when the file was opened, before the fixture's table
  db_.GetTableNames();
  ASSERT_EQ(db_.GetTableCount(), 1);
  CString name;
  db_.GetTableNameAt(0, name);
  EXPECT_EQ(name, CString(_T("Items")));
  EXPECT_TRUE(db_.TableExists(_T("ITEMS")));
  EXPECT_FALSE(db_.TableExists(_T("Other")));
  EXPECT_TRUE(db_.FieldExists(_T("items"), _T("NAME")));
  // ItemID plus the ten added columns make eleven; positions start at 0 with ItemID, so Name is at
  // 1.
  EXPECT_EQ(db_.GetFieldCount(), 11);
  EXPECT_EQ(db_.GetFieldName(1), CString(_T("Name")));
  EXPECT_FALSE(db_.FieldExists(_T("Nothing"), _T("Name")));
  // Asking about an unknown table empties the field list instead of keeping that of Items.
  EXPECT_EQ(db_.GetFieldCount(), 0);
  try {
    // With one table, 1 is the first position out of range; FAIL is reached only if nothing is
    // thrown.
    db_.GetTableNameAt(1, name);
    FAIL();
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

TEST_F(Database, FailingStatementThrowsWithItsCodeAndText) {
  // A malformed statement, a missing table and an unknown column must each give a code of their
  // own.
  struct Case {
    const TCHAR* sql;
    long code;
    const TCHAR* codeText;
  } cases[] = {
      {_T("SELEC * FROM Items"), Code(0x80040E14), _T("Code = 80040e14")},
      {_T("DELETE FROM Missing"), Code(0x80040E37), _T("Code = 80040e37")},
      {_T("UPDATE Items SET Unknown = 1"), Code(0x80040E10), _T("Code = 80040e10")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThrownCode([&] { db_.Execute(c.sql); }), c.code) << CString(c.sql);
    const CString text = db_.GetLastErrorString();
    // The error text begins with the connection string in use, so the expected start is built from
    // the open database.
    const CString first = _T("Connection String = ") + db_.GetConnectionString() + _T("\nCADODataBase Error\n\t");
    EXPECT_EQ(text.Left(first.GetLength()), first);
    EXPECT_GE(text.Find(c.codeText), 0) << text;
    EXPECT_GE(text.Find(_T("\tSource = Microsoft JET Database Engine\n")), 0) << text;
    EXPECT_EQ(db_.GetLastError(), c.code);
  }
}

TEST_F(Database, TransactionsKeepOrUndoTheirWritesAsAWhole) {
  const auto count = [&] {
    CADORecordset rows(&db_);
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Items"), true));
    return rows.GetRecordCount();
  };
  const long before = count();
  EXPECT_EQ(db_.BeginTrans(), 1);
  db_.Execute(_T("INSERT INTO Items (Name) VALUES ('undone')"));
  // After the insert and this delete the table is empty, so getting the five rows back needs both
  // statements undone.
  db_.Execute(_T("DELETE FROM Items"));
  db_.RollbackTrans();
  EXPECT_EQ(count(), before);
  db_.BeginTrans();
  db_.Execute(_T("INSERT INTO Items (Name) VALUES ('kept')"));
  db_.CommitTrans();
  EXPECT_EQ(count(), before + 1);
  EXPECT_NE(ThrownCode([&] { db_.CommitTrans(); }), 0) << "no transaction is open";
}

TEST_F(Database, SchemaOperations) {
  EXPECT_TRUE(db_.FieldExists(_T("Items"), _T("Name")));
  EXPECT_TRUE(db_.AddColumn(_T("Items"), _T("Path"), 202, 255));
  EXPECT_FALSE(db_.AddColumn(_T("Items"), _T("Money"), 6, 8));  // currency is not mapped
  // The first FieldExists call loaded the list for Items, and AddColumn does not refresh it, so
  // the new column is not seen yet.
  EXPECT_FALSE(db_.FieldExists(_T("Items"), _T("Path")));  // still the cached list
  TADOFieldInfo info;
  info.m_strName = _T("Done");
  info.m_nType = 11;
  info.m_bRequired = TRUE;
  // The default is SQL literal text; the required column is added to a table that already has
  // rows.
  info.m_strDefaultValue = _T("False");
  EXPECT_TRUE(db_.AddColumn(_T("Items"), info));
  EXPECT_TRUE(db_.DropColumn(_T("Items"), _T("Notes")));
  EXPECT_TRUE(db_.FieldExists(_T("Items"), _T("Path")));  // re-read after the drop
  EXPECT_FALSE(db_.FieldExists(_T("Items"), _T("Notes")));

  EXPECT_TRUE(db_.CreateTable(_T("Keys"), _T("KeyName"), 202, 30, _T("'none'"), false));
  // This row would show up in the count below if the second CreateTable kept the old table.
  db_.Execute(_T("INSERT INTO Keys (KeyName) VALUES ('x')"));
  EXPECT_TRUE(db_.CreateTable(_T("Keys"), _T("KeyID"), 3, 4, _T(""), true));  // replaces the old table
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Keys"), true);
  EXPECT_EQ(rs.GetRecordCount(), 0);
  EXPECT_EQ(rs.GetFieldCount(), 1);
  rs.Close();

  TADOIndexColumn column{_T("Name"), 0, 202};
  TADOIndexInfo index;
  index.m_strName = _T("ByName");
  // The index description holds only a pointer to the column and a separate count, so the column
  // must outlive the calls that use it.
  index.m_pColumns = &column;
  index.m_nColumns = 1;
  index.m_bUnique = TRUE;
  EXPECT_TRUE(db_.CreateIndex(_T("Items"), index));
  // 'ALPHA' clashes with the stored 'alpha', so the unique index ignores case.
  EXPECT_NE(ThrownCode([&] { db_.Execute(_T("INSERT INTO Items (Name) VALUES ('ALPHA')")); }), 0);
  EXPECT_NE(ThrownCode([&] { db_.CreateIndex(_T("Missing"), index); }), 0);

  // The fixture's five rows took 1 to 5, and the refused insert above did not use up 6.
  EXPECT_EQ(db_.GetIdentitySeed(_T("Items"), _T("ItemID")), 6);
  EXPECT_TRUE(db_.SetIdentitySeed(_T("Items"), _T("ItemID"), 50));
  EXPECT_EQ(db_.GetIdentitySeed(_T("Items"), _T("ItemID")), 50);
  EXPECT_EQ(db_.GetIdentitySeed(_T("Missing"), _T("ItemID")), -1);
  EXPECT_FALSE(db_.SetIdentitySeed(_T("Missing"), _T("ItemID"), 3));
  EXPECT_TRUE(db_.DropTable(_T("Keys")));
  EXPECT_FALSE(db_.TableExists(_T("Keys")));
}

}  // namespace
