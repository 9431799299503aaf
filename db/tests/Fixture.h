// A small database for the tests of the database classes: a table of every
// column type the suite stores, with a few rows.
#pragma once

#include <gtest/gtest.h>

#include "TempDir.h"
#include "ado/Database.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"

class DbFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = CString(std::u16string_view(dir_.File("fixture.mdb")));
    ado::CreateDatabase(path_.GetString());
    ASSERT_TRUE(db_.Open(path_));
    Run(_T("CREATE TABLE Items (ItemID int identity, CONSTRAINT PrimaryKey PRIMARY KEY (ItemID))"));
    Run(_T("ALTER TABLE Items ADD COLUMN Name VARCHAR(10)"));
    Run(_T("ALTER TABLE Items ADD COLUMN Small SMALLINT"));
    Run(_T("ALTER TABLE Items ADD COLUMN Big INTEGER"));
    Run(_T("ALTER TABLE Items ADD COLUMN Tiny TINYINT"));
    Run(_T("ALTER TABLE Items ADD COLUMN Flag YESNO"));
    Run(_T("ALTER TABLE Items ADD COLUMN Ratio DOUBLE"));
    Run(_T("ALTER TABLE Items ADD COLUMN Gain SINGLE"));
    Run(_T("ALTER TABLE Items ADD COLUMN Stamp DATETIME"));
    Run(_T("ALTER TABLE Items ADD COLUMN Price CURRENCY"));
    Run(_T("ALTER TABLE Items ADD COLUMN Notes TEXT"));
    const TCHAR* rows[] = {
        _T("INSERT INTO Items (Name, Small, Big, Tiny, Flag, Ratio, Gain, Stamp, Price, Notes) VALUES ")
        _T("('alpha', 1, 70000, 200, TRUE, 2.0, 0.5, #2021-03-04 05:06:07#, 12.5, 'note')"),
        _T("INSERT INTO Items (Name, Small, Big, Flag, Ratio) VALUES ('beta', 2, -5, FALSE, 0.1)"),
        _T("INSERT INTO Items (Name, Small) VALUES ('gamma', 3)"),
        _T("INSERT INTO Items (Name, Small) VALUES ('delta', 2)"),
        _T("INSERT INTO Items (Name, Small) VALUES ('epsilon', 5)"),
    };
    for (const TCHAR* row : rows) Run(row);
  }

  void Run(const TCHAR* sql) { db_.Execute(sql); }

  TempDir dir_;
  CString path_;
  CADODatabase db_;
};

// An HRESULT as the long that CADOException carries.
constexpr long Code(uint32_t hresult) { return static_cast<int32_t>(hresult); }

// Runs f and gives the code of the CADOException it throws (0 for none).
template <class F>
long ThrownCode(F&& f) {
  try {
    f();
  } catch (CADOException* e) {
    const long code = e->GetError();
    e->Delete();
    return code;
  }
  return 0;
}
