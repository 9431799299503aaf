/*
 * Exercises CADORecordset on the fixture's Items table: opening, moving, finding, editing,
 * deleting and locking. Each test opens its own recordset on db_, moves the cursor and compares
 * names and counts with the fixture's five rows, alpha to epsilon, so a change to those rows
 * changes the expected values here. Failures are checked through ThrownCode, where 0 stands for no
 * exception. Edits are confirmed through a second recordset, which queries the table afresh.
 */
#include "Fixture.h"

namespace {

using Recordset = DbFixture;

CString NameAt(CADORecordset& rs) {
  CString name;
  rs.GetFieldText(_T("Name"), name);
  return name;
}

TEST_F(Recordset, SourceOpensAsSqlOnlyWhenSelectIsFollowedByABlank) {
  struct Case {
    int mode;
    const TCHAR* source;
    bool opens;
  } cases[] = {
      {1, _T("  select * FROM Items WHERE Small = 2"), true},
      {2, _T("SELECT * FROM Items WHERE Small = 2"), true},
      {2, _T("select\t* FROM Items"), false},  // taken as a table name
      {2, _T("[Items]"), true},
      {0, _T("Items"), true},
      {1, _T("select\t* FROM Items"), true},    // unknown: run as a statement
      {0, _T(""), false},
  };
  for (const Case& c : cases) {
    CADORecordset rs(&db_);
    // When Open throws, the inner expectation is never reached, so a refused source shows only as
    // a nonzero code.
    const long code = ThrownCode([&] { EXPECT_TRUE(rs.Open(c.mode, c.source, true)); });
    EXPECT_EQ(code == 0, c.opens) << CString(c.source);
    // The stored query loses its leading blanks: the first case comes back starting at "select".
    if (code == 0) EXPECT_EQ(rs.GetQuery(), CString(c.source).TrimLeft());
    if (code != 0) EXPECT_GE(rs.GetLastErrorString().Find(_T("CADORecordset Error!\nCode = ")), 0);
  }
}

TEST_F(Recordset, StaticCursorNavigatesBothWaysWithBookmarks) {
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Items ORDER BY Small DESC, Name"), true);
  EXPECT_EQ(rs.GetRecordCount(), 5);
  EXPECT_EQ(NameAt(rs), CString(_T("epsilon")));
  rs.MoveLast();
  EXPECT_EQ(NameAt(rs), CString(_T("alpha")));
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  // From the end, the first step back lands on the last row, alpha, and the second on delta.
  rs.MovePrevious();
  rs.MovePrevious();
  EXPECT_EQ(NameAt(rs), CString(_T("delta")));

  // Find searches from the first row, wherever the cursor stands.
  EXPECT_TRUE(rs.Find(_T("Small = 2")));
  // Beta and delta both have Small = 2; the sort by Name within equal Small puts beta first.
  EXPECT_EQ(NameAt(rs), CString(_T("beta")));
  EXPECT_EQ(rs.GetRecordCount(), 5);  // the filter is gone again
  const _variant_t found = rs.GetFindBookmark();
  rs.MoveFirst();
  EXPECT_TRUE(rs.SetBookmark(found));
  EXPECT_EQ(NameAt(rs), CString(_T("beta")));
  EXPECT_FALSE(rs.SetBookmark(_variant_t()));

  // A filter set before goes with a find.
  ASSERT_TRUE(rs.SetFilter(_T("Small = 3")));
  EXPECT_TRUE(rs.Find(_T("Small = 2")));
  EXPECT_EQ(NameAt(rs), CString(_T("beta")));
  EXPECT_EQ(rs.GetRecordCount(), 5);

  EXPECT_FALSE(rs.Find(_T("Small = 99")));
  // A search without a match also leaves the criteria empty.
  EXPECT_EQ(rs.GetFindCriteria(), CString());
  EXPECT_FALSE(rs.Find(_T("Small === ")));  // rejected text, no exception
  EXPECT_FALSE(rs.SetFilter(_T("Nothing = 1")));
  EXPECT_TRUE(rs.Find(_T("Name = 'GAMMA' AND Small = 3")));
  EXPECT_EQ(rs.Close(), 0);
  // Closing a recordset that is already closed succeeds too.
  EXPECT_EQ(rs.Close(), 0);
}

TEST_F(Recordset, EmptyResultKeepsBothEndsTrue) {
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Items WHERE Small > 100"), false);
  EXPECT_EQ(rs.GetRecordCount(), 0);
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_TRUE(rs.IsBOF());
  CString text = _T("untouched");
  EXPECT_NE(ThrownCode([&] { rs.GetFieldTextAt(0, text); }), 0);
  // A failed read must leave the caller's variable as it was.
  EXPECT_EQ(text, CString(_T("untouched")));
}

TEST_F(Recordset, AddNewUpdateAndMoveLastReadTheNewIdentity) {
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Items WHERE Small = 2 ORDER BY Name"), false);
  EXPECT_EQ(rs.GetRecordCount(), 2);
  rs.AddNew();
  rs.SetFieldText(_T("Name"), _T("zeta"));
  rs.SetFieldInt(_T("Small"), 9);
  rs.Update();
  // The new row joins the open recordset at its end although its Small of 9 fails the WHERE, so
  // the count goes from 2 to 3. Its id is 6, after the five existing rows.
  rs.MoveLast();
  long id = 0;
  rs.GetFieldLong(_T("ItemID"), id);
  EXPECT_EQ(id, 6);
  EXPECT_EQ(rs.GetRecordCount(), 3);

  // An edit through the WHERE query reaches the table.
  rs.MoveFirst();
  rs.Edit();
  rs.SetFieldText(_T("Notes"), _T("changed"));
  rs.Update();
  CADORecordset check(&db_);
  // The capitals are deliberate: text comparison ignores case, so 'CHANGED' finds "changed".
  check.Open(1, _T("SELECT * FROM Items WHERE Notes = 'CHANGED'"), true);
  EXPECT_EQ(check.GetRecordCount(), 1);
  EXPECT_EQ(NameAt(check), CString(_T("beta")));

  // Texts longer than the column are refused.
  rs.AddNew();
  // The exception comes from setting the field, before any Update.
  EXPECT_EQ(ThrownCode([&] { rs.SetFieldText(_T("Name"), _T("much too long")); }), Code(0x80040E57));
}

TEST_F(Recordset, DeletingInReverseOrderEmptiesTheTable) {
  CADORecordset rs(&db_);
  rs.Open(2, _T("Items"), false);
  rs.MoveLast();
  while (!rs.IsBOF()) {
    rs.Delete();
    CString name;
    EXPECT_NE(ThrownCode([&] { rs.GetFieldText(_T("Name"), name); }), 0);  // the deleted row stays current
    // Delete doesn't move the cursor, so without this step the loop would stay on the deleted row.
    // Stepping back from the first row sets BOF and ends it.
    rs.MovePrevious();
  }
  EXPECT_EQ(rs.GetRecordCount(), 0);
  CADORecordset check(&db_);
  check.Open(1, _T("SELECT * FROM Items"), true);
  EXPECT_EQ(check.GetRecordCount(), 0);
}

TEST_F(Recordset, DeleteThenMoveNextContinuesWithTheFollowingRow) {
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Items ORDER BY ItemID"), false);
  // Moves to beta, the row deleted next, so that a neighbour remains on either side.
  rs.MoveNext();
  rs.Delete();
  rs.MoveNext();
  EXPECT_EQ(NameAt(rs), CString(_T("gamma")));
  rs.MovePrevious();
  EXPECT_EQ(NameAt(rs), CString(_T("alpha")));  // the deleted row is passed over
  EXPECT_EQ(rs.GetRecordCount(), 4);
}

TEST_F(Recordset, ViewsAndUnionsAreReadOnly) {
  db_.Execute(_T("CREATE VIEW Names AS SELECT Name FROM Items"));
  // The third query reads the table directly but selects only Name, without ItemID, and AddNew is
  // refused there as well.
  for (const TCHAR* sql : {_T("SELECT * FROM Names"), _T("SELECT Name FROM Items UNION SELECT Notes FROM Items"),
                           _T("SELECT Name FROM Items")}) {
    CADORecordset rs(&db_);
    rs.Open(1, sql, false);
    EXPECT_NE(ThrownCode([&] { rs.AddNew(); }), 0) << CString(sql);
  }
}

TEST_F(Recordset, NoReadLockStaysWhileOpen) {
  CADORecordset rs(&db_);
  rs.Open(1, _T("SELECT * FROM Items"), true);
  // A second connection to the same file, so its write would meet a lock held by the open
  // recordset.
  CADODatabase writer;
  ASSERT_TRUE(writer.Open(path_));
  writer.Execute(_T("UPDATE Items SET Small = 7"));  // would wait out the busy time-out under a lock
  int small = 0;
  rs.GetFieldInt(_T("Small"), small);
  EXPECT_EQ(small, 1);  // the static copy
}

}  // namespace
