// What Jet 4.0 gives for statements run as SQL text (not through recordset
// writes), over a small fixture database. Each table of cases lists the
// statements, the query and the answer Jet documents for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "TempDir.h"
#include "ado/Database.h"
#include "ado/Recordset.h"
#include "com/ComUtil.h"
#include "win32/Utf.h"

namespace ado {
namespace {

// Runs SQL through a connection to a newly created database file and compares the first column of
// a follow-up query with literal values. JetStatements builds the file and its Flags table in
// SetUp, and the derived suites add rows or tables on top before their cases run. In the
// parameterized suites a StatementCase goes from the instantiation list through GetParam to Check,
// which executes the statements and then reads back through FirstColumn. The TEST_F tests use the
// same fixture directly where a case needs a second connection, another file or recordset writes.
// GoogleTest makes a new fixture object for each test, so rows and counters do not carry over
// between cases.
Cell Int(int64_t v) { return Cell(v); }
Cell Text(const char16_t* v) { return Cell(std::u16string(v)); }

// Statements run in order, then a query whose first column is compared,
// row by row, with the expected values (an error code instead when the
// last statement must fail).
struct StatementCase {
  // May be empty when the rows added by SetUp are enough; error must then stay S_OK, since Check
  // names the last statement when the codes differ.
  std::vector<const char16_t*> statements;
  const char16_t* query;
  // One Cell per row, in row order. {Cell()} means one row holding NULL, while {} means that the
  // query returns no rows.
  std::vector<Cell> expected;
  // The query is still run and compared after an expected failure, so such a case also states what
  // the refused statement must leave behind.
  HRESULT error = S_OK;
};

// Takes a parameter for the derived suites, yet also serves plain TEST_F tests; these must not
// call GetParam, which has no value there. Each group of cases derives its own class, so that its
// list is instantiated for that group alone.
class JetStatements : public ::testing::TestWithParam<StatementCase> {
 protected:
  void SetUp() override {
    const std::u16string path = dir_.File("fixture.mdb");
    CreateDatabase(path);
    db_ = std::make_shared<Connection>();
    db_->Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    // The cases rely on these names and sizes: ID is numbered by the engine, Name holds ten
    // characters, and columns left out of an INSERT are NULL in the rows the cases read. Changing
    // the number of columns also changes the 5 expected in the test that compares several files.
    db_->Execute(u"CREATE TABLE Flags (ID COUNTER, K LONG, Flag YESNO, Name VARCHAR(10), Score DOUBLE, "
                 u"CONSTRAINT PrimaryKey PRIMARY KEY (ID))");
  }

  // Later columns are ignored, so "SELECT 10 - 2 + 3, -2 + 1" is compared as 11 alone. The rows
  // keep the order of the query, which is why cases with several rows mostly carry an ORDER BY. An
  // empty result gives an empty vector.
  std::vector<Cell> FirstColumn(std::u16string_view sql) {
    Recordset rs;
    rs.Open(sql, db_, adOpenStatic, adLockReadOnly, adCmdText);
    std::vector<Cell> values;
    for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.Value(0));
    return values;
  }

  void Check(const StatementCase& c) {
    HRESULT error = S_OK;
    for (const char16_t* sql : c.statements) {
      // Only _com_error is turned into a code to compare; any other exception leaves Check and
      // fails the test through GoogleTest.
      try {
        db_->Execute(sql);
      } catch (const _com_error& e) {
        error = e.Error();
        // The statements after a failing one are not run, so the query sees the database as it
        // stood at the failure.
        break;
      }
    }
    // The message is built only when the codes differ. With an empty list the error stays S_OK, so
    // back() is not reached as long as the case expects S_OK.
    EXPECT_EQ(error, c.error) << win32::ToUtf8(c.statements.back());
    if (c.query) {
      EXPECT_EQ(FirstColumn(c.query), c.expected) << win32::ToUtf8(c.query);
    }
  }

  // Declared before db_ and therefore destroyed after it: the fixture lets go of its connection
  // while the directory object still exists.
  TempDir dir_;
  ConnectionPtr db_;
};

TEST_F(JetStatements, SchemaChangedByAnotherConnectionIsSeenByTheNextOpen) {
  EXPECT_EQ(FirstColumn(u"SELECT COUNT(*) FROM Flags"), std::vector<Cell>{Int(0)});  // definitions now loaded
  Connection other;
  other.Open(db_->FilePath());
  // The table is dropped and made again under its old name, so that name alone cannot tell db_
  // that the definition it has loaded is out of date.
  other.Execute(u"DROP TABLE Flags");
  other.Execute(u"CREATE TABLE Flags (Code VARCHAR(3) NOT NULL, Extra LONG)");
  Recordset rs;
  rs.Open(u"SELECT * FROM Flags", db_, adOpenStatic, adLockOptimistic, adCmdText);
  // An assertion that ends the test, because the lines below use the fields by index. The old
  // definition would give five columns here.
  ASSERT_EQ(rs.FieldCount(), 2);
  EXPECT_TRUE(rs.Field(0).notNull);
  rs.AddNew();
  // The new limit of three characters must be enforced when the value is put, before Update. The
  // row being added survives the refusal: the next line puts a text that fits into the same row,
  // and Update stores it.
  EXPECT_THROW(rs.PutValue(0, Text(u"four")), _com_error);
  rs.PutValue(0, Text(u"abc"));
  rs.Update();
  // Reads through a new recordset, which shows that the row reached the table and that exactly one
  // was stored.
  EXPECT_EQ(FirstColumn(u"SELECT Code FROM Flags"), std::vector<Cell>{Text(u"abc")});
}

// What opening a source finds is shared between files only when their
// schemas are the same: a table of the same name in another file has its
// own columns, and a file of the same schema finds the same ones.
TEST_F(JetStatements, FilesShareWhatASourceFindsOnlyWithTheSameSchema) {
  // Makes a separate file holding a single table and returns its open connection. The file is
  // opened by its bare path here, while SetUp passes a full connection string; both forms are
  // accepted.
  auto open = [&](const char* name, const char16_t* create) {
    const std::u16string path = dir_.File(name);
    CreateDatabase(path);
    auto connection = std::make_shared<Connection>();
    connection->Open(path);
    connection->Execute(create);
    return connection;
  };
  const ConnectionPtr twin = open("twin.mdb", u"CREATE TABLE Flags (Code VARCHAR(3) NOT NULL, Extra LONG)");
  const ConnectionPtr same = open("same.mdb", u"CREATE TABLE Flags (Code VARCHAR(3) NOT NULL, Extra LONG)");
  // The order matters. db_ comes first, so its five columns are already found when twin opens the
  // same SQL text and must get its own two. Then same, whose schema equals that of twin, must get
  // those two as well.
  for (const ConnectionPtr& connection : {db_, twin, same}) {
    Recordset rs;
    rs.Open(u"SELECT * FROM Flags", connection, adOpenStatic, adLockOptimistic, adCmdText);
    EXPECT_EQ(rs.FieldCount(), connection == db_ ? 5 : 2);
    EXPECT_EQ(rs.Field(0).name, connection == db_ ? u"ID" : u"Code");
  }
}

// Names a case by its position from 0, as in Jet/YesNoStatements.StoreTrueAsMinusOne/0. Adding a
// case in the middle of a list renumbers those after it.
std::string CaseName(const ::testing::TestParamInfo<StatementCase>& info) { return std::to_string(info.index); }

// Yes/No: Jet stores any non-zero as -1, so TRUE finds it and SUM counts it.
class YesNoStatements : public JetStatements {};
TEST_P(YesNoStatements, StoreTrueAsMinusOne) { Check(GetParam()); }
// The values are chosen so that a number stored as given would show. Flags 3 and -1 must sum to
// -2, where the raw values would give 2. The values 2, TRUE and 7, the last one coming from an
// INSERT ... SELECT, must all match Flag = TRUE and count 3. In the last case 9 goes into both
// Flag and the added BIT column, and the sum is -2 rather than 18.
INSTANTIATE_TEST_SUITE_P(
    Jet, YesNoStatements,
    ::testing::Values(
        StatementCase{{u"INSERT INTO Flags (K, Flag) VALUES (1, 1)"}, u"SELECT Flag FROM Flags", {Int(-1)}},
        StatementCase{{u"INSERT INTO Flags (K, Flag) VALUES (1, 5)", u"INSERT INTO Flags (K, Flag) VALUES (2, 0)"},
                      u"SELECT Flag FROM Flags ORDER BY K",
                      {Int(-1), Int(0)}},
        StatementCase{{u"INSERT INTO Flags (K, Flag) VALUES (1, 0)", u"UPDATE Flags SET Flag = 5"},
                      u"SELECT Flag FROM Flags",
                      {Int(-1)}},
        StatementCase{{u"INSERT INTO Flags (K, Flag) VALUES (1, 2)", u"INSERT INTO Flags (K, Flag) VALUES (2, TRUE)",
                       u"INSERT INTO Flags (K, Flag) SELECT 3, 7"},
                      u"SELECT COUNT(*) FROM Flags WHERE Flag = TRUE",
                      {Int(3)}},
        StatementCase{{u"INSERT INTO Flags (K, Flag) VALUES (1, 3)", u"INSERT INTO Flags (K, Flag) VALUES (2, -1)"},
                      u"SELECT SUM(Flag) FROM Flags",
                      {Int(-2)}},
        // The rule survives a rebuild of the table and a column added later.
        StatementCase{{u"ALTER TABLE Flags ALTER COLUMN K SMALLINT", u"ALTER TABLE Flags ADD COLUMN Extra BIT",
                       u"INSERT INTO Flags (K, Flag, Extra) VALUES (1, 9, 9)"},
                      u"SELECT Flag + Extra FROM Flags",
                      {Int(-2)}}),
    CaseName);

// Text sizes: the table refuses a longer text whatever the statement.
class TextSizeStatements : public JetStatements {};
TEST_P(TextSizeStatements, RefuseTextsLongerThanTheColumn) { Check(GetParam()); }
// The limit of ten is tried from both sides, counted in UTF-16 units. Three emoji, one ñ and "ab"
// make 6 + 1 + 2 = 9 and fit; "01234567", one emoji and "x" make 8 + 2 + 1 = 11 and are refused,
// though they are ten code points. The UPDATE would build 5 + 11 = 16 characters, so it fails and
// "short" stays. The last two cases show that a column resized or added by ALTER TABLE has its own
// limit, 4 and 2.
INSTANTIATE_TEST_SUITE_P(
    Jet, TextSizeStatements,
    ::testing::Values(
        StatementCase{{u"INSERT INTO Flags (Name) VALUES ('0123456789')"}, u"SELECT Name FROM Flags",
                      {Text(u"0123456789")}},
        // Ten characters, twenty bytes in the file: the limit counts characters.
        StatementCase{{u"INSERT INTO Flags (Name) VALUES ('ÁÉÍÓÚáéíóú')"}, u"SELECT Name FROM Flags",
                      {Text(u"ÁÉÍÓÚáéíóú")}},
        StatementCase{{u"INSERT INTO Flags (Name) VALUES ('0123456789A')"}, u"SELECT Name FROM Flags", {},
                      kErrFieldTooSmall},
        // A character beyond the Basic Multilingual Plane counts two, as in UTF-16.
        StatementCase{{u"INSERT INTO Flags (Name) VALUES ('\U0001F600\U0001F600ñ\U0001F600ab')"}, u"SELECT Name FROM Flags",
                      {Text(u"\U0001F600\U0001F600ñ\U0001F600ab")}},
        StatementCase{{u"INSERT INTO Flags (Name) VALUES ('01234567\U0001F600x')"}, u"SELECT Name FROM Flags", {},
                      kErrFieldTooSmall},
        StatementCase{{u"INSERT INTO Flags (Name) VALUES ('\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600')"},
                      u"SELECT Name FROM Flags", {}, kErrFieldTooSmall},
        StatementCase{{u"INSERT INTO Flags (Name) VALUES ('short')", u"UPDATE Flags SET Name = Name & '-and-longer'"},
                      u"SELECT Name FROM Flags",
                      {Text(u"short")},
                      kErrFieldTooSmall},
        StatementCase{{u"ALTER TABLE Flags ALTER COLUMN Name VARCHAR(4)", u"INSERT INTO Flags (Name) VALUES ('abcde')"},
                      u"SELECT Name FROM Flags",
                      {},
                      kErrFieldTooSmall},
        StatementCase{{u"ALTER TABLE Flags ADD COLUMN Code TEXT(2)", u"INSERT INTO Flags (Code) VALUES ('abc')"},
                      u"SELECT Code FROM Flags",
                      {},
                      kErrFieldTooSmall}),
    CaseName);

// Operators: "&" and "+" as Jet evaluates them; True is -1 as a value.
class OperatorStatements : public JetStatements {
 protected:
  void SetUp() override {
    // Must come first: it creates the table and the connection that the inserts below use.
    JetStatements::SetUp();
    db_->Execute(u"INSERT INTO Flags (K, Name, Score) VALUES (7, 'x', 1.5)");
    // The second row leaves Name and Score NULL, so one query over both rows shows an operator
    // with a value and with NULL.
    db_->Execute(u"INSERT INTO Flags (K) VALUES (8)");
  }
};
TEST_P(OperatorStatements, GiveJetsValues) { Check(GetParam()); }
// "&" takes NULL as empty text, giving "8" for the second row, but two NULLs give NULL; "+" gives
// NULL if either side is NULL. Arithmetic binds tighter than "&": 1 + 2 & 3 * 2 is 3 & 6, the text
// "36". Bitwise, 7 AND 12 is 0111 with 1100, which is 4, and NOT 5 is -6. In SET K = K = 7 the
// first sign assigns and the second compares, so 7 becomes -1 and 8 becomes 0. Results are sorted
// by the updated K, which puts -1 first.
INSTANTIATE_TEST_SUITE_P(
    Jet, OperatorStatements,
    ::testing::Values(
        StatementCase{{}, u"SELECT Name & K FROM Flags ORDER BY K", {Text(u"x7"), Text(u"8")}},
        StatementCase{{}, u"SELECT Name & Score & 'kg' FROM Flags ORDER BY K", {Text(u"x1.5kg"), Text(u"kg")}},
        StatementCase{{}, u"SELECT Name & Score FROM Flags WHERE K = 8", {Cell()}},
        StatementCase{{}, u"SELECT 1 + 2 & 3 * 2", {Text(u"36")}},
        StatementCase{{}, u"SELECT Name + 'y' FROM Flags ORDER BY K", {Text(u"xy"), Cell()}},
        StatementCase{{}, u"SELECT '2' + K FROM Flags ORDER BY K", {Int(9), Int(10)}},
        StatementCase{{}, u"SELECT K + Score + 1 FROM Flags WHERE K = 7", {Cell(9.5)}},
        StatementCase{{}, u"SELECT 10 - 2 + 3, -2 + 1", {Int(11)}},
        StatementCase{{}, u"SELECT (K = 7) FROM Flags ORDER BY K", {Int(-1), Int(0)}},
        StatementCase{{}, u"SELECT Name & (K >= 8) FROM Flags ORDER BY K", {Text(u"x0"), Text(u"-1")}},
        StatementCase{{u"INSERT INTO Flags (K) VALUES (2 > 1)"}, u"SELECT K FROM Flags WHERE K < 0", {Int(-1)}},
        StatementCase{{}, u"SELECT K = 7 AND Name = 'x' FROM Flags ORDER BY K", {Int(-1), Int(0)}},
        StatementCase{{}, u"SELECT K = 7 OR K = 8 FROM Flags ORDER BY K", {Int(-1), Int(-1)}},
        StatementCase{{}, u"SELECT NOT K = 7 FROM Flags ORDER BY K", {Int(0), Int(-1)}},
        StatementCase{{}, u"SELECT K > 7 OR K = 7 AND NOT Score > 2 FROM Flags ORDER BY K", {Int(-1), Int(-1)}},
        StatementCase{{}, u"SELECT Seven FROM (SELECT K AS Key, K = 7 OR K = 9 AS Seven FROM Flags) ORDER BY Key",
                      {Int(-1), Int(0)}},
        StatementCase{{}, u"SELECT K FROM Flags WHERE K = 7 OR NOT K > 7 AND Name = 'x'", {Int(7)}},
        StatementCase{{u"INSERT INTO Flags (K) VALUES (1 = 1 AND 2 = 2)"}, u"SELECT K FROM Flags WHERE K < 0",
                      {Int(-1)}},
        // Comparisons written with words are truths too, NOT before them included.
        StatementCase{{}, u"SELECT Name LIKE 'x' FROM Flags ORDER BY K", {Int(-1), Cell()}},
        StatementCase{{}, u"SELECT K NOT LIKE '7' FROM Flags ORDER BY K", {Int(0), Int(-1)}},
        StatementCase{{}, u"SELECT K IN (7, 9) FROM Flags ORDER BY K", {Int(-1), Int(0)}},
        StatementCase{{}, u"SELECT NOT K IN (7, 9) FROM Flags ORDER BY K", {Int(0), Int(-1)}},
        StatementCase{{}, u"SELECT K BETWEEN 1 AND 7 FROM Flags ORDER BY K", {Int(-1), Int(0)}},
        StatementCase{{}, u"SELECT K NOT BETWEEN 1 AND 7 AND K > 0 FROM Flags ORDER BY K", {Int(0), Int(-1)}},
        StatementCase{{}, u"SELECT Name IS NULL, K FROM Flags ORDER BY K", {Int(0), Int(-1)}},
        StatementCase{{}, u"SELECT Score IS NOT NULL AND K = 7 FROM Flags ORDER BY K", {Int(-1), Int(0)}},
        StatementCase{{u"INSERT INTO Flags (K) VALUES (8 IN (7, 8))"}, u"SELECT K FROM Flags WHERE K < 0", {Int(-1)}},
        // On numbers AND, OR and NOT work bit by bit; NULL is settled only by 0 (AND) or -1 (OR).
        StatementCase{{}, u"SELECT 5 AND 3, 5 OR 3", {Int(1)}},
        StatementCase{{}, u"SELECT 5 OR 3", {Int(7)}},
        StatementCase{{}, u"SELECT NOT 5", {Int(-6)}},
        StatementCase{{}, u"SELECT K AND 12 FROM Flags ORDER BY K", {Int(4), Int(8)}},
        StatementCase{{}, u"SELECT NULL AND 0, NULL AND -1", {Int(0)}},
        StatementCase{{}, u"SELECT NULL AND -1", {Cell()}},
        StatementCase{{}, u"SELECT NULL OR -1", {Int(-1)}},
        StatementCase{{}, u"SELECT NULL OR 5", {Cell()}},
        StatementCase{{}, u"SELECT NOT NULL", {Cell()}},
        StatementCase{{}, u"SELECT 2.5 OR 1", {Int(3)}},
        StatementCase{{u"UPDATE Flags SET K = K + 1 WHERE K = 8"}, u"SELECT K FROM Flags ORDER BY K",
                      {Int(7), Int(9)}},
        StatementCase{{u"UPDATE Flags SET Name = Name + 1"}, u"SELECT Name FROM Flags ORDER BY K",
                      {Text(u"x"), Cell()}, kErrTypeMismatch},
        StatementCase{{u"UPDATE Flags SET K = (1 < 2) WHERE K = 8"}, u"SELECT K FROM Flags ORDER BY K",
                      {Int(-1), Int(7)}},
        StatementCase{{u"UPDATE Flags SET K = (2 < 1) WHERE K = 8"}, u"SELECT K FROM Flags ORDER BY K",
                      {Int(0), Int(7)}},
        StatementCase{{u"UPDATE Flags SET K = K = 7"}, u"SELECT K FROM Flags ORDER BY K", {Int(-1), Int(0)}},
        StatementCase{{u"UPDATE Flags SET Name = 'y', K = NOT K > 7 WHERE K = 7 OR Name IS NULL"},
                      u"SELECT K FROM Flags ORDER BY K", {Int(-1), Int(0)}},
        StatementCase{{u"UPDATE Flags SET K = K + 1 WHERE K = 8 AND Name IS NULL"}, u"SELECT K FROM Flags ORDER BY K",
                      {Int(7), Int(9)}},
        StatementCase{{u"INSERT INTO Flags (Name, K) VALUES ('n', (1 = 1))"}, u"SELECT K FROM Flags WHERE Name = 'n'",
                      {Int(-1)}}),
    CaseName);

// TOP: the rows tied with the last one come too; PERCENT rounds up.
class TopStatements : public JetStatements {
 protected:
  void SetUp() override {
    JetStatements::SetUp();
    // K runs from 1 to 8 in this order. Sorted, the scores are 10, 20, 20, 30, 40, 40, 40, 50, so
    // a cut after two rows falls inside a tie from either end. The expected lists depend on these
    // exact values.
    const int scores[] = {40, 10, 20, 50, 20, 40, 30, 40};
    for (int k = 0; k < 8; ++k)
      db_->Execute(u"INSERT INTO Flags (K, Score) VALUES (" + Number(k + 1) + u", " + Number(scores[k]) + u")");
  }
  // Widens character by character, which is right because to_string gives only ASCII digits and a
  // sign for an int.
  static std::u16string Number(int n) {
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
  }
};
TEST_P(TopStatements, KeepTiesAndCountPercent) { Check(GetParam()); }
// A tie is judged on the whole ORDER BY: TOP 2 by Score gives 10, 20, 20, but by Score, K it stops
// at two rows, since K tells the two 20s apart. Without ORDER BY there are no ties to add. 30
// PERCENT of 8 rows is 2.4, taken as 3. DISTINCT comes before the count: 40 PERCENT of the five
// different scores is 2. DISTINCTROW keeps both rows with score 10, K 2 and K 9.
INSTANTIATE_TEST_SUITE_P(
    Jet, TopStatements,
    ::testing::Values(
        StatementCase{{}, u"SELECT TOP 2 Score FROM Flags ORDER BY Score", {Cell(10.0), Cell(20.0), Cell(20.0)}},
        StatementCase{{}, u"SELECT TOP 2 K FROM Flags ORDER BY Score, K", {Int(2), Int(3)}},
        StatementCase{{}, u"SELECT TOP 2 Score FROM Flags ORDER BY Score DESC",
                      {Cell(50.0), Cell(40.0), Cell(40.0), Cell(40.0)}},
        StatementCase{{}, u"SELECT TOP 5 Score FROM Flags ORDER BY Score DESC",
                      {Cell(50.0), Cell(40.0), Cell(40.0), Cell(40.0), Cell(30.0)}},
        StatementCase{{}, u"SELECT TOP 1 K FROM Flags WHERE Score > 20 ORDER BY Score", {Int(7)}},
        StatementCase{{}, u"SELECT TOP 25 PERCENT K FROM Flags ORDER BY K", {Int(1), Int(2)}},
        StatementCase{{}, u"SELECT TOP 30 PERCENT Score FROM Flags ORDER BY Score", {Cell(10.0), Cell(20.0), Cell(20.0)}},
        StatementCase{{}, u"SELECT TOP 3 K FROM Flags", {Int(1), Int(2), Int(3)}},
        // With DISTINCT the ties are counted among the distinct rows.
        StatementCase{{}, u"SELECT DISTINCT TOP 2 Score FROM Flags ORDER BY Score DESC", {Cell(50.0), Cell(40.0)}},
        StatementCase{{}, u"SELECT DISTINCT TOP 3 Score FROM Flags ORDER BY Score", {Cell(10.0), Cell(20.0), Cell(30.0)}},
        StatementCase{{u"INSERT INTO Flags (K, Score) VALUES (9, 10)"},
                      u"SELECT DISTINCTROW TOP 1 Score, K > 4 FROM Flags ORDER BY Score",
                      {Cell(10.0), Cell(10.0)}},
        StatementCase{{}, u"SELECT DISTINCT TOP 40 PERCENT Score FROM Flags ORDER BY Score", {Cell(10.0), Cell(20.0)}},
        StatementCase{{}, u"SELECT TOP 50 PERCENT K FROM Flags WHERE K > 4", {Int(5), Int(6)}}),
    CaseName);

// Identity: COUNTER(seed, increment) numbers from the seed by the increment;
// @@IDENTITY is the last auto-number this connection inserted.
class IdentityStatements : public JetStatements {
 protected:
  void SetUp() override {
    JetStatements::SetUp();
    // A seed and step unlike those of Flags, whose first number is 1, let a case tell from the
    // value which table @@IDENTITY came from.
    db_->Execute(u"CREATE TABLE Steps (ID COUNTER(100, 10), K LONG, CONSTRAINT PrimaryKey PRIMARY KEY (ID))");
    // Has no counter, so an insert here must leave @@IDENTITY as it was.
    db_->Execute(u"CREATE TABLE Plain (K LONG)");
  }
};
TEST_P(IdentityStatements, NumberFromTheSeedByTheIncrement) { Check(GetParam()); }
// An explicit ID moves the counter only when it lies ahead of it: after 5 the next number is still
// the seed 100, while after 500 it is 510. Changing another column's type must not restart the
// count, so Steps goes on with 110 and the descending table with 7 after 10. With COUNTER(0, -1)
// the second row gets -1, so zero and negative numbers are ordinary values for @@IDENTITY.
INSTANTIATE_TEST_SUITE_P(
    Jet, IdentityStatements,
    ::testing::Values(
        StatementCase{{u"INSERT INTO Steps (K) VALUES (1)", u"INSERT INTO Steps (K) VALUES (2)"},
                      u"SELECT ID FROM Steps ORDER BY K",
                      {Int(100), Int(110)}},
        StatementCase{{u"INSERT INTO Steps (K) SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"},
                      u"SELECT ID FROM Steps ORDER BY K",
                      {Int(100), Int(110), Int(120)}},
        StatementCase{{u"INSERT INTO Steps (ID, K) VALUES (5, 1)", u"INSERT INTO Steps (K) VALUES (2)",
                       u"INSERT INTO Steps (ID, K) VALUES (500, 3)", u"INSERT INTO Steps (K) VALUES (4)"},
                      u"SELECT ID FROM Steps ORDER BY K",
                      {Int(5), Int(100), Int(500), Int(510)}},
        StatementCase{{u"INSERT INTO Steps (K) VALUES (1)", u"ALTER TABLE Steps ALTER COLUMN K SMALLINT",
                       u"INSERT INTO Steps (K) VALUES (2)"},
                      u"SELECT ID FROM Steps ORDER BY K",
                      {Int(100), Int(110)}},
        StatementCase{{u"CREATE TABLE Fives (N AUTOINCREMENT(1, 5), K LONG)", u"INSERT INTO Fives (K) VALUES (1)",
                       u"INSERT INTO Fives DEFAULT VALUES"},
                      u"SELECT N FROM Fives ORDER BY N",
                      {Int(1), Int(6)}},
        StatementCase{{u"CREATE TABLE Down (ID COUNTER(100, -5), K LONG)", u"INSERT INTO Down (K) VALUES (1)",
                       u"INSERT INTO Down (K) SELECT 2 UNION ALL SELECT 3", u"INSERT INTO Down DEFAULT VALUES"},
                      u"SELECT ID FROM Down ORDER BY ID DESC",
                      {Int(100), Int(95), Int(90), Int(85)}},
        StatementCase{{u"CREATE TABLE Down (ID AUTOINCREMENT(10, -3), K LONG)", u"INSERT INTO Down (K) VALUES (1)",
                       u"ALTER TABLE Down ALTER COLUMN K SMALLINT", u"INSERT INTO Down (K) VALUES (2)"},
                      u"SELECT ID FROM Down ORDER BY K",
                      {Int(10), Int(7)}},
        StatementCase{{u"CREATE TABLE Down (ID COUNTER(0, -1), K LONG)", u"INSERT INTO Down (K) VALUES (1)",
                       u"INSERT INTO Down (K) VALUES (2)"},
                      u"SELECT @@IDENTITY",
                      {Int(-1)}},
        StatementCase{{u"INSERT INTO Steps (K) VALUES (1)", u"INSERT INTO Flags (K) VALUES (1)"},
                      u"SELECT @@IDENTITY",
                      {Int(1)}},
        StatementCase{{u"INSERT INTO Flags (K) VALUES (1)", u"INSERT INTO Steps (K) VALUES (1)",
                       u"INSERT INTO Plain (K) VALUES (1)"},
                      u"SELECT @@IDENTITY",
                      {Int(100)}}),
    CaseName);

TEST_F(IdentityStatements, RecordsetRowsCountByTheIncrementToo) {
  Recordset rs;
  rs.Open(u"SELECT * FROM Steps", db_, adOpenStatic, adLockOptimistic, adCmdText);
  for (int k = 1; k <= 2; ++k) {
    rs.AddNew();
    // Field 1 is K; ID, field 0, is left for the engine to number.
    rs.PutValue(1, Int(k));
    rs.Update();
  }
  // After Update the recordset still stands on the added row and shows the number it was given,
  // without being opened again.
  EXPECT_EQ(rs.Value(0), Int(110));
  // Rows added through a recordset count for @@IDENTITY on its connection just as INSERT
  // statements do.
  EXPECT_EQ(FirstColumn(u"SELECT @@IDENTITY"), std::vector<Cell>{Int(110)});
  EXPECT_EQ(FirstColumn(u"SELECT ID FROM Steps"), (std::vector<Cell>{Int(100), Int(110)}));
}

// Jet never gives an auto-number twice: a table counting down does not give
// the numbers of its deleted lowest rows again, even to another connection
// or to a table made again under the same name.
TEST_F(IdentityStatements, CountingDownNeverGivesANumberTwice) {
  db_->Execute(u"CREATE TABLE Down (ID COUNTER(100, -5), K LONG)");
  db_->Execute(u"INSERT INTO Down (K) SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3");
  // Removes 95 and 90 and leaves 100. A count taken from the lowest remaining row would give 95
  // again.
  db_->Execute(u"DELETE FROM Down WHERE ID < 100");
  auto other = std::make_shared<Connection>();
  other->Open(db_->FilePath());
  // The next number must be 85, though this connection did not insert the deleted rows; the
  // recordset below then takes 80. Both ways of adding a row are tried from the second connection.
  other->Execute(u"INSERT INTO Down (K) VALUES (4)");
  Recordset rs;
  rs.Open(u"SELECT * FROM Down", other, adOpenStatic, adLockOptimistic, adCmdText);
  rs.AddNew();
  rs.PutValue(1, Int(5));
  rs.Update();
  EXPECT_EQ(FirstColumn(u"SELECT ID FROM Down ORDER BY K"), (std::vector<Cell>{Int(100), Int(85), Int(80)}));
  db_->Execute(u"DROP TABLE Down");
  // The new table starts from its own seed. The count of the dropped one is not carried over, so
  // the first ID is 10 and not 75.
  db_->Execute(u"CREATE TABLE Down (ID COUNTER(10, -1), K LONG)");
  db_->Execute(u"INSERT INTO Down (K) VALUES (1)");
  EXPECT_EQ(FirstColumn(u"SELECT ID FROM Down"), std::vector<Cell>{Int(10)});
}

// Text order: the user's locale (Spanish here), case ignored.
class TextOrderStatements : public JetStatements {
 protected:
  void SetUp() override {
    // Set before the base SetUp creates and opens the database, so the locale is in place for
    // everything the connection does. The final 1 replaces a value already present.
    setenv("AURELON_LOCALE", "es_ES.UTF-8", 1);
    JetStatements::SetUp();
    // Inserted out of order and with mixed case, so neither insertion order nor code order gives
    // the expected lists. The names are pasted between quotes in the SQL and must not contain an
    // apostrophe.
    for (const char16_t* name : {u"Ortega", u"Éboli", u"bravo", u"Álvarez", u"ñandú", u"nube"})
      db_->Execute(u"INSERT INTO Flags (Name) VALUES ('" + std::u16string(name) + u"')");
  }
  // The environment belongs to the whole process, so the variable must not remain for tests that
  // run later. GoogleTest calls this after a failed test body too.
  void TearDown() override { unsetenv("AURELON_LOCALE"); }
};
TEST_P(TextOrderStatements, FollowTheLocaleIgnoringCase) { Check(GetParam()); }
// Comparing code units would put Éboli after the unaccented names and ñandú last; here É sorts
// with e, and ñ is a letter of its own after n, so nube comes before ñandú. Comparisons in WHERE
// follow the same order: 'bravo' is less than 'C', and it is not greater than 'BRAVO' because the
// two are equal when case is ignored. Accents still count for equality: 'ÉBOLI' finds Éboli,
// 'eboli' finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Jet, TextOrderStatements,
    ::testing::Values(
        StatementCase{{}, u"SELECT Name FROM Flags ORDER BY Name",
                      {Text(u"Álvarez"), Text(u"bravo"), Text(u"Éboli"), Text(u"nube"), Text(u"ñandú"),
                       Text(u"Ortega")}},
        StatementCase{{}, u"SELECT Name FROM Flags ORDER BY Name DESC",
                      {Text(u"Ortega"), Text(u"ñandú"), Text(u"nube"), Text(u"Éboli"), Text(u"bravo"),
                       Text(u"Álvarez")}},
        StatementCase{{}, u"SELECT MIN(Name) FROM Flags", {Text(u"Álvarez")}},
        StatementCase{{}, u"SELECT MAX(Name) FROM Flags WHERE Name < 'o'", {Text(u"ñandú")}},
        StatementCase{{}, u"SELECT Name FROM Flags WHERE Name < 'C' ORDER BY Name", {Text(u"Álvarez"), Text(u"bravo")}},
        StatementCase{{}, u"SELECT Name FROM Flags WHERE Name > 'BRAVO' AND Name < 'O' ORDER BY Name",
                      {Text(u"Éboli"), Text(u"nube"), Text(u"ñandú")}},
        StatementCase{{}, u"SELECT Name FROM Flags WHERE Name = 'ÉBOLI'", {Text(u"Éboli")}},
        StatementCase{{}, u"SELECT Name FROM Flags WHERE Name = 'eboli'", {}}),
    CaseName);

}  // namespace
}  // namespace ado
