// Steps that channel sets and session settings copies share.
#include "CUpgradeDlg.h"
#include "db/CADORecordset.h"

namespace {

constexpr int kSmallInt = 2;
constexpr int kBandFilter = 82;
constexpr int kBandPower = 87;

}  // namespace

void CUpgradeDlg::WidenTextColumns(std::span<const TableColumn> columns, int width) {
  for (const auto& [table, column] : columns) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] ALTER COLUMN [%s] VARCHAR(%d)"), table, column, width);
    if (Guarded([&] { m_database.Execute(statement); })) continue;
    CString line;
    line.Format(_T("Cannot change %s field size in %s table in database %s\n"), column, table,
                m_strDisplayName.GetString());
    Fail(line);
  }
}

// The column changes its type in place, so every row keeps its count,
// however many rows the table has.
void CUpgradeDlg::UpgradeFilterCoefficientColumn(LPCTSTR settingsTable) {
  const CString table = settingsTable;
  bool present = false;
  int type = kSmallInt;
  const bool described = Guarded([&] {
    present = m_database.FieldExists(table, _T("NumberOfFilterCoefficients"));
    if (!present) return;
    CADORecordset settings(&m_database);
    settings.Open(CADORecordset::openTable, _T("[") + table + _T("]"), true);
    TADOFieldInfo info;
    if (settings.GetFieldInfo(_T("NumberOfFilterCoefficients"), &info)) type = info.m_nType;
    settings.Close();
  });
  CString line;
  if (!described) {
    line.Format(_T("Cannot open %s TableDef in database %s\n"), table.GetString(), m_strDisplayName.GetString());
    Fail(line);
    return;
  }
  if (!present) {
    AddColumnIfMissing(table, UpgradeColumn(_T("NumberOfFilterCoefficients"), _T("SMALLINT"), _T("0")));
    return;
  }
  if (type == kSmallInt) return;
  CString statement;
  statement.Format(_T("ALTER TABLE [%s] ALTER COLUMN [NumberOfFilterCoefficients] SMALLINT DEFAULT 0"),
                   table.GetString());
  if (!Guarded([&] { m_database.Execute(statement); })) {
    line.Format(_T("Cannot modify %s recordset in database %s\n"), table.GetString(), m_strDisplayName.GetString());
    Fail(line);
  }
}

bool CUpgradeDlg::CompleteChannelBandColumns() {
  const bool addedAlgorithm =
      AddColumnIfMissing(_T("ChannelBands"), UpgradeColumn(_T("AlgorithmID"), _T("TINYINT"), _T("0"), true));
  const bool addedSelection =
      AddColumnIfMissing(_T("ChannelBands"), UpgradeColumn(_T("OptionSelection"), _T("YESNO"), _T("False")));
  if (!addedAlgorithm && !addedSelection) return false;
  const bool done = Guarded([&] {
    CADORecordset bands(&m_database);
    bands.Open(CADORecordset::openQuery, _T("SELECT * FROM ChannelBands ORDER BY VChannelNumber ASC "), false);
    for (; !bands.IsEOF(); bands.MoveNext()) {
      double upper = 0;
      bands.GetFieldDouble(_T("BandHCF"), upper);
      if (addedAlgorithm) bands.SetFieldInt(_T("AlgorithmID"), upper > 0 ? kBandFilter : kBandPower);
      if (addedSelection) bands.SetFieldBool(_T("OptionSelection"), false);
      bands.Update();
    }
    bands.Close();
  });
  if (!done) FailWith(_T("Cannot open ChannelBands recordset in database %s\n"), m_strDisplayName);
  return true;
}

void CUpgradeDlg::RunStepsTogether(const std::function<void()>& steps) {
  const bool begun = Guarded([&] { m_database.BeginTrans(); });
  steps();
  if (begun && !Guarded([&] { m_database.CommitTrans(); })) {
    Guarded([&] { m_database.RollbackTrans(); });
    FailWith(_T("Cannot open database %s\n"), m_strDisplayName);
  }
}
