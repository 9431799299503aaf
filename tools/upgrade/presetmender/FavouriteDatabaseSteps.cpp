// The six database steps of PresetMender, in the order the per-file
// upgrade runs them.
#include "../frame/CRecOldRejection.h"
#include "../frame/UpgradeColumn.h"
#include "CPresetMenderDlg.h"
#include "db/CADORecordset.h"

namespace {

const TableColumn kOldConstraints[] = {
    {_T("ODStatistics"), _T("StatisticID")},
    {_T("PresetInfo"), _T("PreferenceID")},
    {_T("PresetInfo"), _T("PresetID")},
    {_T("Rejection"), _T("RejectionID")},
};

const TableColumn kPrimaryKeys[] = {
    {_T("ODStatistics"), _T("StatisticID")},
    {_T("PresetInfo"), _T("PresetID")},
    {_T("Rejection"), _T("RejectionID")},
};

const UpgradeRowColumn kODStatisticsColumns[] = {
    {UpgradeColumn(_T("AlgorithmID"), _T("SMALLINT"), _T("0")), _T("0")},
    {UpgradeColumn(_T("ItemIndex"), _T("SMALLINT"), _T("0")), _T("0")},
};

}  // namespace

void CPresetMenderDlg::WidenChannelDescription() {
  const TableColumn description[] = {{_T("ODStatistics"), _T("ChannelDescription")}};
  WidenTextColumns(description, 80);
}

// The old layout's Enabled column goes and Scope, of the same type, takes
// its place, in one transaction: a failure leaves the table as it was, to be
// converted by the next run. Only the first row is written: its old Enabled
// value moves to PresetInfo.AutoRejection and it gets Scope true.
void CPresetMenderDlg::ConvertRejectionTable() {
  bool oldLayout = false;
  if (!Guarded([&] { oldLayout = m_database.FieldExists(_T("Rejection"), _T("Enabled")); })) {
    FailWith(_T("Cannot open Rejection TableDef in database %s\n"), m_strDisplayName);
    return;
  }
  int firstRow = 0;
  if (oldLayout) {
    // Read through the old layout's record class: a table that lacks one of
    // its columns is no old layout to convert, and is left as it is.
    const bool read = Guarded([&] {
      CRecOldRejection rejection(&m_database);
      rejection.OpenTable(CADORecordset::openTable, true);
      if (!rejection.IsEOF()) {
        m_bConverted = true;
        m_bOldEnabled = rejection.Enabled == 1;
        firstRow = rejection.RejectionID;
      }
      rejection.Close();
    });
    if (!read) {
      FailWith(_T("Cannot open old version Rejection recordset in database %s\n"), m_strDisplayName);
      return;
    }
  }
  bool begun = false;
  bool bipolarAdded = false;
  CString failure = _T("Cannot open Rejection recordset in database %s\n");
  const bool converted = Guarded([&] {
    m_database.BeginTrans();
    begun = true;
    if (oldLayout) {
      TADOFieldInfo enabled;
      failure = _T("Cannot delete Enabled field of the Rejection recordset in database %s\n");
      CADORecordset columns(&m_database);
      columns.Open(CADORecordset::openQuery, _T("SELECT Enabled FROM Rejection WHERE 1 = 0"), true);
      columns.GetFieldInfoAt(0, &enabled);
      columns.Close();
      m_database.DropColumn(_T("Rejection"), _T("Enabled"));
      failure = _T("Cannot create Scope field in Rejection table in database %s\n");
      TADOFieldInfo scope = UpgradeColumn(_T("Scope"), _T("YESNO"), _T("False"));
      scope.m_nType = enabled.m_nType;
      scope.m_lSize = enabled.m_lSize;
      // A file that has Scope beside Enabled keeps its Scope: adding it
      // again would fail the file on every run.
      if (!m_database.FieldExists(_T("Rejection"), _T("Scope"))) m_database.AddColumn(_T("Rejection"), scope);
    }
    failure = _T("Cannot create Bipolar field in Rejection table in database %s\n");
    if (!m_database.FieldExists(_T("Rejection"), _T("Bipolar"))) {
      m_database.AddColumn(_T("Rejection"), UpgradeColumn(_T("Bipolar"), _T("YESNO"), _T("False")));
      bipolarAdded = true;
    }
    failure = _T("Cannot open Rejection recordset in database %s\n");
    if (bipolarAdded || m_bConverted) {
      CADORecordset rejection(&m_database);
      rejection.Open(CADORecordset::openTable, _T("[Rejection]"), false);
      CString firstRowCriteria;
      firstRowCriteria.Format(_T("RejectionID = %d"), firstRow);
      if (m_bConverted) rejection.Find(firstRowCriteria);
      if (!rejection.IsEOF()) {
        if (m_bConverted) rejection.SetFieldBool(_T("Scope"), true);
        if (bipolarAdded) {
          int channel = 0;
          rejection.GetFieldInt(_T("ChannelNumber"), channel);
          rejection.SetFieldBool(_T("Bipolar"), channel < 101);
        }
        rejection.Update();
      }
    }
    m_database.CommitTrans();
  });
  if (converted) return;
  if (begun) Guarded([&] { m_database.RollbackTrans(); });
  // The first row's Enabled value was read: it still goes into an
  // AutoRejection column added in this run, which the next run, finding it
  // there, would not set again.
  FailWith(failure, m_strDisplayName);
}

void CPresetMenderDlg::AddPresetInfoColumns() {
  const bool autoRejection =
      AddColumnIfMissing(_T("PresetInfo"), UpgradeColumn(_T("AutoRejection"), _T("YESNO"), _T("False")));
  const bool suiteName = AddColumnIfMissing(_T("PresetInfo"), UpgradeColumn(_T("SuiteName"), _T("VARCHAR(50)")));
  if (!autoRejection && !suiteName) return;
  const bool written = Guarded([&] {
    CADORecordset presetInfo(&m_database);
    presetInfo.Open(CADORecordset::openTable, _T("[PresetInfo]"), false);
    if (presetInfo.IsEOF()) return;
    if (autoRejection) presetInfo.SetFieldBool(_T("AutoRejection"), m_bConverted && m_bOldEnabled);
    if (suiteName) presetInfo.SetFieldText(_T("SuiteName"), CString());
    presetInfo.Update();
  });
  if (!written) FailWith(_T("Cannot open PresetInfo recordset in database %s\n"), m_strDisplayName);
}

void CPresetMenderDlg::AddODStatisticsColumns() {
  AddColumnsAndSetRows(_T("ODStatistics"), kODStatisticsColumns, _T("Cannot open ODStatistics recordset in database %s\n"));
}

void CPresetMenderDlg::DropOldConstraints() {
  for (const TableColumn& constraint : kOldConstraints) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] DROP CONSTRAINT [%s]"), constraint.table, constraint.column);
    ExecuteQuietly(statement);
  }
}

void CPresetMenderDlg::AddPrimaryKeys() {
  for (const TableColumn& key : kPrimaryKeys) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([%s])"), key.table, key.column);
    ExecuteQuietly(statement);
  }
}
