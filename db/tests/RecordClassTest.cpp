// The record-class framework: a class with one binder of each kind.
#include "Fixture.h"

namespace {

// DoFieldExchange is the single list of bindings for both directions: the load flag, handed to
// each binder, tells whether the row goes into the members or the members into the row. A member
// without a binder here is neither read nor stored.
class CRecItems : public CADORecordset {
 public:
  CRecItems(CADODatabase* db, bool skipKeyOnStore) : CADORecordset(db), skipKeyOnStore(skipKeyOnStore) {}
  CString GetTableName() override { return _T("[Items]"); }
  virtual CString GetDefaultCriteria() { return CString(); }
  void DoFieldExchange(bool& load) override {
    // Only the key follows skipKeyOnStore. Big goes through the same binder with a fixed false, so
    // it is stored in either case.
    BindInt(&load, _T("[ItemID]"), &ItemID, skipKeyOnStore);
    BindString(&load, _T("[Name]"), &Name);
    BindShort(&load, _T("[Small]"), &Small);
    BindInt(&load, _T("[Big]"), &Big, false);
    BindByte(&load, _T("[Tiny]"), &Tiny);
    BindBool(&load, _T("[Flag]"), &Flag);
    // The binder names run across the C++ types: BindReal takes a double and BindDouble a float.
    BindReal(&load, _T("[Ratio]"), &Ratio);
    BindDouble(&load, _T("[Gain]"), &Gain);
    BindDateTime(&load, _T("[Stamp]"), &Stamp);
  }

  bool skipKeyOnStore;
  int ItemID = 0;
  CString Name;
  short Small = 0;
  int Big = 0;
  BYTE Tiny = 0;
  BOOL Flag = 0;
  double Ratio = 0;
  float Gain = 0;
  COleDateTime Stamp;
};

using RecordClass = DbFixture;

TEST_F(RecordClass, LoadsEveryMemberOnMoves) {
  CRecItems rec(&db_, true);
  rec.OpenTable(2, false);
  EXPECT_EQ(rec.ItemID, 1);
  EXPECT_EQ(rec.Name, CString(_T("alpha")));
  EXPECT_EQ(rec.Big, 70000);
  EXPECT_EQ(rec.Tiny, 200);
  EXPECT_EQ(rec.Flag, 1);  // stored -1
  EXPECT_EQ(rec.Ratio, 2.0);
  EXPECT_EQ(rec.Gain, 0.5f);
  EXPECT_EQ(rec.Stamp.GetYear(), 2021);
  rec.MoveNext();
  EXPECT_EQ(rec.Flag, 0);
  EXPECT_EQ(rec.Stamp.GetStatus(), COleDateTime::null);
  // m_dt counts days from 30 December 1899, so 44259.2 is early on 4 March 2021, the first row's
  // date.
  EXPECT_NEAR(rec.Stamp.m_dt, 44259.2, 0.1);  // the old value stays under the null status
}

TEST_F(RecordClass, StoreRulesSkipKeyBooleansAndSinglePrecision) {
  struct Case {
    bool skipKey;
    BOOL flag;
    int expectedId;
    // The fixture has five rows, so the skipped key gives 6 and then 7, while the third case keeps
    // the member's 40. Of the flags 1, -1 and 2, only 1 is stored as true.
    const TCHAR* flagFilter;
  } cases[] = {{true, 1, 6, _T("Flag = TRUE")}, {true, -1, 7, _T("Flag = FALSE")}, {false, 2, 40, _T("Flag = FALSE")}};
  for (const Case& c : cases) {
    CRecItems rec(&db_, c.skipKey);
    rec.OpenTable(2, false);
    rec.AddNew();
    EXPECT_EQ(rec.Name, CString());  // AddNew loaded the empty row
    rec.ItemID = 40;
    rec.Name = _T("new");
    rec.Flag = c.flag;
    rec.Gain = 0.1f;
    // 40000 is beyond a short and becomes 40000 - 65536 = -25536. The negative number must come
    // back unchanged.
    rec.Small = static_cast<short>(40000);
    rec.Update();
    // The move loads the members from the table again, so ItemID shows the stored number and no
    // longer the 40 set above.
    rec.MoveLast();
    EXPECT_EQ(rec.ItemID, c.expectedId);
    CString criteria;
    criteria.Format(_T("ItemID = %d AND %s"), c.expectedId, c.flagFilter);
    EXPECT_TRUE(rec.Find(criteria)) << criteria;
    double stored = 0;
    rec.GetFieldDouble(_T("Gain"), stored);
    // 0.1f widened to double is about 0.1000000015, not 0.1, so the column must hold the float's
    // exact value.
    EXPECT_EQ(stored, static_cast<double>(0.1f));
    EXPECT_EQ(rec.Small, static_cast<short>(40000));
    rec.Close();
  }
}

TEST_F(RecordClass, CopySharesTheRecordset) {
  CRecItems rec(&db_, true);
  rec.OpenTable(2, true);
  rec.MoveNext();
  {
    CRecItems copy(rec);
    EXPECT_EQ(copy.Name, CString(_T("beta")));
    copy.MoveNext();
    EXPECT_EQ(copy.Name, CString(_T("gamma")));
  }
  // Destroying a copy leaves the shared recordset open, whereas an explicit Close, as below, ends
  // it for both.
  EXPECT_TRUE(rec.IsOpen());
  EXPECT_EQ(rec.Name, CString(_T("beta")));  // members are its own
  rec.MoveNext();
  EXPECT_EQ(rec.Name, CString(_T("delta")));  // the cursor was shared
  CRecItems copy(rec);
  copy.Close();
  EXPECT_FALSE(rec.IsOpen());
}

TEST_F(RecordClass, MissingColumnFailsTheLoad) {
  db_.Execute(_T("ALTER TABLE Items DROP COLUMN Gain"));
  CRecItems rec(&db_, true);
  // OpenTable loads the first row, so the missing column already fails here and not at a later
  // move.
  EXPECT_NE(ThrownCode([&] { rec.OpenTable(2, true); }), 0);
  EXPECT_GE(rec.GetLastErrorString().Find(_T("Table: [Items]")), 0);
}

}  // namespace
