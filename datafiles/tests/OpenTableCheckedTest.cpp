// The guarded open of a record's table: a table that loads opens on its
// first row; one that does not becomes the outdated-file report and false.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"

namespace {

using namespace testenv;

class OpenTableCheckedTest : public ContentTest {
 protected:
  CADODatabase database_;
};

TEST_F(OpenTableCheckedTest, OpensOnTheFirstRowAndLeavesAnOpenRecordAlone) {
  const CString path = MakeDatabase("Screens.emp", FreshFolder("guarded") / "a.scr",
                                    {_T("INSERT INTO ControlInfo (ControlID, Name) VALUES (4, 'first')"),
                                     _T("INSERT INTO ControlInfo (ControlID, Name) VALUES (9, 'second')")});
  ASSERT_TRUE(database_.Open(path));
  MessageLog messages;
  CRecControlInfo record(&database_);
  EXPECT_TRUE(CADORecordset::OpenTableChecked(&record, false));
  EXPECT_EQ(record.ControlID, 4);
  record.MoveNext();
  EXPECT_TRUE(CADORecordset::OpenTableChecked(&record, false));
  EXPECT_EQ(record.ControlID, 9);  // neither moved nor reloaded
  EXPECT_TRUE(messages.texts.empty());
}

// A column that the class binds is missing: with rows, loading the first
// row fails and the file is reported; without rows there is nothing to load.
TEST_F(OpenTableCheckedTest, MissingColumnIsReportedOnlyWhenARowLoads) {
  struct Case {
    const TCHAR* row;
    bool opens;
  } cases[] = {{nullptr, true}, {_T("INSERT INTO Rejection (ChannelNumber) VALUES (3)"), false}};
  for (const Case& c : cases) {
    std::initializer_list<const TCHAR*> withRow = {_T("ALTER TABLE Rejection DROP COLUMN Bipolar"), c.row};
    std::initializer_list<const TCHAR*> withoutRow = {_T("ALTER TABLE Rejection DROP COLUMN Bipolar")};
    const CString path = MakeDatabase("Settings.emp", FreshFolder("guarded") / "Settings.dat",
                                      c.row ? withRow : withoutRow);
    CADODatabase database;
    ASSERT_TRUE(database.Open(path));
    MessageLog messages;
    CRecRejection record(&database);
    EXPECT_EQ(CADORecordset::OpenTableChecked(&record, true), c.opens);
    EXPECT_EQ(messages.texts.size(), c.opens ? 0u : 1u);
    if (!c.opens) {
      EXPECT_GE(messages.texts[0].Find(_T("Settings.dat")), 0) << messages.texts[0];
      EXPECT_FALSE(record.GetLastErrorString().IsEmpty());  // the recordset keeps the error
    }
  }
}

TEST_F(OpenTableCheckedTest, MissingTableIsReported) {
  const CString path = MakeDatabase("Screens.emp", FreshFolder("guarded") / "b.scr", {_T("DROP TABLE Pacer")});
  ASSERT_TRUE(database_.Open(path));
  MessageLog messages;
  CRecPacer record(&database_);
  EXPECT_FALSE(CADORecordset::OpenTableChecked(&record, true));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_GE(messages.texts[0].Find(_T("ScreenMender.exe")), 0) << messages.texts[0];
}

}  // namespace
