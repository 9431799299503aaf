// The tables a settings copy may lack, the columns older copies lack in
// ODStatistics, SessionSettings and ChannelBands, the sensors' criteria of a
// new PhysChCriterions table, and the copy's keys.
#include "../frame/UpgradeTables.h"
#include "CSessionMenderDlg.h"
#include "db/CADORecordset.h"

namespace {

constexpr int kScreenSlots = 5;

const TADOFieldInfo kSessionSettingsColumns[] = {
    UpgradeColumn(_T("ODScreenNumber"), _T("TINYINT"), _T("0")),
    UpgradeColumn(_T("ODChannelSetFileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ODScreen1FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ODScreen2FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ODScreen3FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ODScreen4FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ODScreen5FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("RRScreenNumber"), _T("TINYINT"), _T("0")),
    UpgradeColumn(_T("RRChannelSetFileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("RRScreen1FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("RRScreen2FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("RRScreen3FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("RRScreen4FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("RRScreen5FileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ScriptFileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ReviewScriptFileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ExcelFileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("ExportFileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("AutoExcelLaunch"), _T("YESNO"), _T("False")),
    UpgradeColumn(_T("AutoRejection"), _T("YESNO"), _T("False")),
};

const TADOFieldInfo kPhysChCriterionsColumns[] = {
    UpgradeColumn(_T("SensorID"), _T("SMALLINT"), _T("0")),      UpgradeColumn(_T("LowLimit"), _T("SINGLE"), _T("0")),
    UpgradeColumn(_T("HighLimit"), _T("SINGLE"), _T("0")),       UpgradeColumn(_T("CriterionMin"), _T("SINGLE"), _T("0")),
    UpgradeColumn(_T("CriterionMax"), _T("SINGLE"), _T("0")),    UpgradeColumn(_T("AlgorithmID"), _T("SMALLINT"), _T("0")),
    UpgradeColumn(_T("CheckCriterion"), _T("YESNO"), _T("False")),
};

const TADOFieldInfo kScreenSeedsColumns[] = {
    UpgradeColumn(_T("ScreenFileName"), _T("VARCHAR(255)")),
    UpgradeColumn(_T("Seed"), _T("INTEGER"), _T("0")),
    UpgradeColumn(_T("ActivityNumber"), _T("SMALLINT"), _T("0")),
};

const TADOFieldInfo kVCSeedsColumns[] = {
    UpgradeColumn(_T("ActivityNumber"), _T("SMALLINT"), _T("0")),
    UpgradeColumn(_T("VChannelNumber"), _T("SMALLINT"), _T("0")),
    UpgradeColumn(_T("Seed"), _T("INTEGER"), _T("0")),
};

const TADOFieldInfo kSensorLocationsColumns[] = {UpgradeColumn(_T("Location"), _T("VARCHAR(50)"))};

// The sensor's values a criterion row copies.
const TCHAR* const kCriterionValues[] = {_T("LowLimit"),     _T("HighLimit"),   _T("CriterionMin"),
                                         _T("CriterionMax"), _T("AlgorithmID")};

}  // namespace

bool CSessionMenderDlg::CreateListedTable(LPCTSTR table, LPCTSTR key, int keyType, long keySize, LPCTSTR keyDefault,
                                          bool identity, std::span<const TADOFieldInfo> columns) {
  if (m_database.TableExists(table)) return false;
  const UpgradeTable listed{table, key, keyType, keySize, keyDefault, identity, {columns.begin(), columns.end()}};
  CreateTableWhole(table, [&] { MakeUpgradeTable(m_database, listed); });
  return true;
}

bool CSessionMenderDlg::CreateGeneralConstantsTable() {
  if (m_database.TableExists(_T("GeneralConstants"))) return false;
  CreateTableWhole(_T("GeneralConstants"), [&] { MakeUpgradeTable(m_database, GeneralConstantsTable()); });
  return true;
}

bool CSessionMenderDlg::CreateSessionSettingsTable() {
  return CreateListedTable(_T("SessionSettings"), _T("SettingID"), 3, 6, _T(""), true, kSessionSettingsColumns);
}

bool CSessionMenderDlg::CreateChannelBandsTable() {
  if (m_database.TableExists(_T("ChannelBands"))) return false;
  CreateTableWhole(_T("ChannelBands"), [&] { MakeUpgradeTable(m_database, ChannelBandsTable()); });
  return true;
}

bool CSessionMenderDlg::CreatePhysChCriterionsTable() {
  if (!CreateListedTable(_T("PhysChCriterions"), _T("PChannelNumber"), 2, 2, _T("0"), false, kPhysChCriterionsColumns))
    return false;
  FillSensorCriteria();
  return true;
}

bool CSessionMenderDlg::CreateScreenSeedsTable() {
  return CreateListedTable(_T("ScreenSeeds"), _T("ScreenSeedID"), 3, 6, _T(""), true, kScreenSeedsColumns);
}

bool CSessionMenderDlg::CreateVCSeedsTable() {
  return CreateListedTable(_T("VCSeeds"), _T("VCSeedID"), 3, 6, _T(""), true, kVCSeedsColumns);
}

bool CSessionMenderDlg::CreateSensorLocationsTable() {
  return CreateListedTable(_T("SensorLocations"), _T("PChannelNumber"), 2, 2, _T("0"), false, kSensorLocationsColumns);
}

void CSessionMenderDlg::UpgradeODStatisticsColumns() {
  const UpgradeRowColumn columns[] = {
      {UpgradeColumn(_T("TrendColor"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("Review"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("AlgorithmID"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("ItemIndex"), _T("SMALLINT"), _T("0")), _T("0")},
  };
  AddColumnsAndSetRows(_T("ODStatistics"), columns, _T("Cannot open ODStatistics recordset in database %s\n"));
}

void CSessionMenderDlg::WidenODStatisticsDescription() {
  const TableColumn description[] = {{_T("ODStatistics"), _T("ChannelDescription")}};
  WidenTextColumns(description, 80);
}

void CSessionMenderDlg::UpgradeSessionSettingsRow() {
  for (int k = 1; k <= kScreenSlots; ++k) {
    CString column;
    column.Format(_T("SeedScreen%d"), k);
    bool dropped = true;
    const bool asked = Guarded([&] {
      if (m_database.FieldExists(_T("SessionSettings"), column)) dropped = m_database.DropColumn(_T("SessionSettings"), column);
    });
    if (!asked || !dropped) {
      CString line;
      line.Format(_T("Cannot delete field %s from SessionSettings recordset in database %s\n"), column.GetString(),
                  m_strDisplayName.GetString());
      Fail(line);
      return;
    }
  }
  AddColumnIfMissing(_T("SessionSettings"), UpgradeColumn(_T("SettingID"), _T("INTEGER"), _T("1"), true));
  AddColumnIfMissing(_T("SessionSettings"), UpgradeColumn(_T("AutoRejection"), _T("YESNO"), _T("False")));
  const bool addedExport =
      AddColumnIfMissing(_T("SessionSettings"), UpgradeColumn(_T("VovuVererExportFileName"), _T("VARCHAR(255)")));
  const std::optional<SessionRow> session = FindSessionRow();
  const bool done = Guarded([&] {
    CADORecordset row(&m_database);
    row.Open(CADORecordset::openTable, _T("[SessionSettings]"), false);
    if (row.IsEOF()) {
      row.AddNew();
      row.SetFieldBool(_T("AutoRejection"), false);
    }
    if (oldRejectionRows_) row.SetFieldBool(_T("AutoRejection"), firstEnabled_);
    if (addedExport) row.SetFieldText(_T("VovuVererExportFileName"), CString());
    if (session) {
      CString channelSet, script;
      row.GetFieldText(_T("ODChannelSetFileName"), channelSet);
      row.GetFieldText(_T("ScriptFileName"), script);
      if (session->openSession && channelSet.IsEmpty()) {
        row.SetFieldText(_T("ODChannelSetFileName"), session->fileName);
        // Readers take the first ODScreenNumber slots: the names go there
        // in their order, without the gaps the session row may have.
        int count = 0;
        for (const CString& screen : session->screens) {
          if (screen.IsEmpty()) continue;
          CString column;
          column.Format(_T("ODScreen%dFileName"), ++count);
          row.SetFieldText(column, screen);
        }
        row.SetFieldInt(_T("ODScreenNumber"), count);
      } else if (!session->openSession && script.IsEmpty()) {
        row.SetFieldText(_T("ScriptFileName"), session->fileName);
      }
    }
    row.Update();
    row.Close();
  });
  if (!done) FailWith(_T("Cannot open SessionSettings recordset in database %s\n"), m_strDisplayName);
}

// Each physical channel of the session's channel set gets its sensor's
// criteria; a sensor the unit database does not know gives zeros.
void CSessionMenderDlg::FillSensorCriteria() {
  if (!channelSetOpen_) return;
  CADORecordset channels(&m_channelSet);
  if (!Guarded([&] {
        channels.Open(CADORecordset::openQuery, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), true);
      })) {
    FailWith(_T("Cannot open PhysicalChannels recordset in database %s\n"), channelSetName_);
    return;
  }
  // The sensors are there before any criterion row is begun: without them
  // the table stays empty for a later run to fill.
  CADORecordset sensors(&m_unitDatabase);
  if (!Guarded([&] { sensors.Open(CADORecordset::openTable, _T("[Sensor]"), true); })) {
    Fail(_T("Cannot open Sensor recordset in database QZRUnit.dat\n"));
    return;
  }
  CADORecordset criteria(&m_database);
  if (!Guarded([&] { criteria.Open(CADORecordset::openTable, _T("[PhysChCriterions]"), false); })) {
    FailWith(_T("Cannot open PhysChCriterions recordset in database %s\n"), m_strDisplayName);
    return;
  }
  Guarded([&] {
    for (; !channels.IsEOF(); channels.MoveNext()) {
      int channel = 0, sensor = 0;
      channels.GetFieldInt(_T("PChannelNumber"), channel);
      channels.GetFieldInt(_T("SensorType"), sensor);
      CString find;
      find.Format(_T("PChannelNumber = %d AND SensorID = %d"), channel, sensor);
      if (!criteria.Find(find)) {
        criteria.AddNew();
        criteria.SetFieldInt(_T("PChannelNumber"), channel);
        criteria.SetFieldInt(_T("SensorID"), sensor);
      }
      find.Format(_T("SensorID = %d"), sensor);
      const bool known = sensors.Find(find);
      for (const TCHAR* column : kCriterionValues) {
        double value = 0;
        if (known) sensors.GetFieldDouble(column, value);
        criteria.SetFieldDouble(column, value);
      }
      bool check = false;
      if (known) sensors.GetFieldBool(_T("CheckCriterion"), check);
      criteria.SetFieldBool(_T("CheckCriterion"), check);
      criteria.Update();
    }
  });
}

// Constraints of older layouts that stood where the primary keys go; one
// that is not there is no failure.
void CSessionMenderDlg::DropOldKeyConstraints() {
  static const LPCTSTR kConstraints[][2] = {
      {_T("ChannelBands"), _T("ChannelBandID")},  {_T("GeneralConstants"), _T("ConstantNumber")},
      {_T("ODStatistics"), _T("StatisticID")},    {_T("PhysChCriterions"), _T("PChannelNumber")},
      {_T("Rejection"), _T("RejectionID")},       {_T("SessionSettings"), _T("StatisticID")},
      {_T("SessionSettings"), _T("SettingID")},   {_T("VCSettings"), _T("VChannelNumber")},
  };
  CString statement;
  for (const auto& constraint : kConstraints) {
    statement.Format(_T("ALTER TABLE [%s] DROP CONSTRAINT [%s]"), constraint[0], constraint[1]);
    ExecuteQuietly(statement);
  }
}

// A table that has its key already keeps it.
void CSessionMenderDlg::AddPrimaryKeys() {
  static const LPCTSTR kKeys[][2] = {
      {_T("ChannelBands"), _T("ChannelBandID")}, {_T("GeneralConstants"), _T("ConstantNumber")},
      {_T("ODStatistics"), _T("StatisticID")},   {_T("PhysChCriterions"), _T("PChannelNumber")},
      {_T("Rejection"), _T("RejectionID")},      {_T("SessionSettings"), _T("SettingID")},
      {_T("VCSettings"), _T("VChannelNumber")},
  };
  CString statement;
  for (const auto& key : kKeys) {
    statement.Format(_T("ALTER TABLE [%s] ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([%s])"), key[0], key[1]);
    ExecuteQuietly(statement);
  }
}
