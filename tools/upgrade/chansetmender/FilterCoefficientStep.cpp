// The filter-coefficient count of the algorithm settings, kept by older
// sets in a column of another type, becomes the 16-bit column the settings
// are read with.
#include "../frame/UpgradeColumn.h"
#include "CChansetMenderDlg.h"
#include "db/CADORecordset.h"

namespace {

constexpr int kSmallInt = 2;

}  // namespace

// The column changes its type in place, so every row keeps its count,
// however many rows the table has.
void CChansetMenderDlg::UpgradeFilterCoefficientColumn() {
  bool present = false;
  int type = kSmallInt;
  const bool described = Guarded([&] {
    present = m_database.FieldExists(_T("AlgorithmSettings"), _T("NumberOfFilterCoefficients"));
    if (!present) return;
    CADORecordset settings(&m_database);
    settings.Open(CADORecordset::openTable, _T("[AlgorithmSettings]"), true);
    TADOFieldInfo info;
    if (settings.GetFieldInfo(_T("NumberOfFilterCoefficients"), &info)) type = info.m_nType;
    settings.Close();
  });
  if (!described) {
    FailWith(_T("Cannot open AlgorithmSettings TableDef in database %s\n"), m_strDisplayName);
    return;
  }
  if (!present) {
    AddColumnIfMissing(_T("AlgorithmSettings"), UpgradeColumn(_T("NumberOfFilterCoefficients"), _T("SMALLINT"), _T("0")));
    return;
  }
  if (type == kSmallInt) return;
  if (!Guarded([&] {
        m_database.Execute(
            _T("ALTER TABLE [AlgorithmSettings] ALTER COLUMN [NumberOfFilterCoefficients] SMALLINT DEFAULT 0"));
      }))
    FailWith(_T("Cannot modify AlgorithmSettings recordset in database %s\n"), m_strDisplayName);
}
