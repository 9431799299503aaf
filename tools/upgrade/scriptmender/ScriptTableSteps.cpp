// The twelve table steps of ScriptMender, in the order the per-file upgrade
// runs them. Rows whose columns were just added are set by one statement
// per table, which leaves every other column of the row as it was.
#include <algorithm>
#include <array>

#include "../frame/UpgradeColumn.h"
#include "CScriptMenderDlg.h"
#include "db/CADORecordset.h"
#include "mfc/COleDateTime.h"

namespace {

// What an added [Protocol] column gets in the script's row.
enum class ProtocolFill { Date, EmptyText, False, ExportType, ExportHeader };

// Ties a column to the way the script's row is filled, because some values depend on another field
// and cannot be written as one fixed literal.
struct ProtocolColumn {
  TADOFieldInfo column;
  ProtocolFill fill;
};

// The list is built on the first call and then shared. Its length of 12 is repeated in the array
// of added flags in UpgradeProtocolColumns, so both have to change together.
const std::array<ProtocolColumn, 12>& ProtocolColumns() {
  static const std::array<ProtocolColumn, 12> columns = {{
      {UpgradeColumn(_T("DateModified"), _T("DATETIME")), ProtocolFill::Date},
      {UpgradeColumn(_T("Category"), _T("VARCHAR(50)")), ProtocolFill::EmptyText},
      {UpgradeColumn(_T("ExcelFileName"), _T("VARCHAR(255)")), ProtocolFill::EmptyText},
      {UpgradeColumn(_T("ExportFileName"), _T("VARCHAR(255)")), ProtocolFill::EmptyText},
      {UpgradeColumn(_T("AutoExcelLaunch"), _T("YESNO"), _T("False")), ProtocolFill::False},
      {UpgradeColumn(_T("ExportType"), _T("SMALLINT"), _T("2")), ProtocolFill::ExportType},
      {UpgradeColumn(_T("ExportHeader"), _T("SMALLINT"), _T("-1")), ProtocolFill::ExportHeader},
      {UpgradeColumn(_T("MainBitmap"), _T("VARCHAR(255)")), ProtocolFill::EmptyText},
      {UpgradeColumn(_T("KeepRatio"), _T("YESNO"), _T("False")), ProtocolFill::False},
      {UpgradeColumn(_T("SuiteName"), _T("VARCHAR(50)")), ProtocolFill::EmptyText},
      {UpgradeColumn(_T("VovuVererAutoLaunch"), _T("YESNO"), _T("False")), ProtocolFill::False},
      {UpgradeColumn(_T("VovuVererExportFileName"), _T("VARCHAR(255)")), ProtocolFill::EmptyText},
  }};
  return columns;
}

// Each entry pairs the column to add with the literal given to rows already in the table. Here
// both are the same, so old and new steps start alike.
const UpgradeRowColumn kStepColumns[] = {
    {UpgradeColumn(_T("StepType"), _T("SMALLINT"), _T("0")), _T("0")},
    {UpgradeColumn(_T("CheckBloodPressure"), _T("YESNO"), _T("False")), _T("False")},
    {UpgradeColumn(_T("EarlyEndingStep"), _T("YESNO"), _T("False")), _T("False")},
    {UpgradeColumn(_T("BooleanChannel"), _T("SMALLINT"), _T("0")), _T("0")},
    {UpgradeColumn(_T("StepEndEventType"), _T("SMALLINT"), _T("0")), _T("0")},
};

// Activities there during the upgrade show Continue/Repeat; new ones take
// the column's default.
const UpgradeRowColumn kActivityColumns[] = {
    {UpgradeColumn(_T("ActivityType"), _T("SMALLINT"), _T("0")), _T("0")},
    {UpgradeColumn(_T("ShowContinueRepeat"), _T("YESNO"), _T("False")), _T("True")},
};

const UpgradeRowColumn kTrendsColumns[] = {
    {UpgradeColumn(_T("InterStepStatistic"), _T("YESNO"), _T("False")), _T("False")},
    {UpgradeColumn(_T("AlgorithmID"), _T("SMALLINT"), _T("0")), _T("0")},
    {UpgradeColumn(_T("ItemIndex"), _T("SMALLINT"), _T("0")), _T("0")},
};

const UpgradeRowColumn kStatisticColumns[] = {
    {UpgradeColumn(_T("AlgorithmID"), _T("SMALLINT"), _T("0")), _T("0")},
    {UpgradeColumn(_T("ItemIndex"), _T("SMALLINT"), _T("0")), _T("0")},
};

// StatisticNumber is absent because the table is created with it as its key. A final true makes
// the column refuse nulls.
const TADOFieldInfo kInterStepStatisticsColumns[] = {
    UpgradeColumn(_T("StatisticDescription"), _T("VARCHAR(40)"), _T(""), true),
    UpgradeColumn(_T("ActivityNumber"), _T("SMALLINT"), _T("0"), true),
    UpgradeColumn(_T("StartStepNumber"), _T("SMALLINT"), _T("0"), true),
    UpgradeColumn(_T("LastIncludedStepNumber"), _T("SMALLINT"), _T("0"), true),
    UpgradeColumn(_T("ChannelNumber"), _T("SMALLINT"), _T("0"), true),
    UpgradeColumn(_T("ChannelDescription"), _T("VARCHAR(40)"), _T(""), true),
    UpgradeColumn(_T("BaseStatisticID"), _T("SMALLINT"), _T("0"), true),
    UpgradeColumn(_T("FromPreviousCycle"), _T("YESNO"), _T("False")),
    UpgradeColumn(_T("ThresholdValue"), _T("SINGLE"), _T("0")),
    UpgradeColumn(_T("AlgorithmID"), _T("TINYINT"), _T("0"), true),
    UpgradeColumn(_T("AlgorithmDescription"), _T("VARCHAR(40)"), _T(""), true),
    UpgradeColumn(_T("OutputType"), _T("TINYINT"), _T("0")),
    UpgradeColumn(_T("TrendColor"), _T("INTEGER"), _T("0")),
};

// The second name serves as the name of the constraint to drop. Some tables appear twice, once for
// each name a constraint may have.
const TableColumn kDroppedKeys[] = {
    {_T("Activity"), _T("ActivityID")},         {_T("InterStepStatistics"), _T("VChannelNumber")},
    {_T("InterStepStatistics"), _T("StatisticNumber")}, {_T("Prompt"), _T("ScreenID")},
    {_T("Prompt"), _T("PromptID")},             {_T("Protocol"), _T("ProtocolID")},
    {_T("Statistic"), _T("StatisticID")},       {_T("Step"), _T("StepID")},
    {_T("TrendPoints"), _T("TrendGraphID")},    {_T("TrendPoints"), _T("PointID")},
    {_T("TrendReports"), _T("ReportID")},       {_T("Trends"), _T("TrendID")},
};

// One entry for each table, as a table can have only one primary key. Here the second name is the
// column the key is built on.
const TableColumn kAddedKeys[] = {
    {_T("Activity"), _T("ActivityID")},   {_T("InterStepStatistics"), _T("StatisticNumber")},
    {_T("Prompt"), _T("PromptID")},       {_T("Protocol"), _T("ProtocolID")},
    {_T("Statistic"), _T("StatisticID")}, {_T("Step"), _T("StepID")},
    {_T("TrendPoints"), _T("PointID")},   {_T("TrendReports"), _T("ReportID")},
    {_T("Trends"), _T("TrendID")},
};

}  // namespace

// Adds the missing columns first and then fills them in the first row alone. The row is saved
// once, after all its fields are set.
void CScriptMenderDlg::UpgradeProtocolColumns() {
  const auto& columns = ProtocolColumns();
  std::array<bool, 12> added{};
  bool any = false;
  for (size_t i = 0; i < columns.size(); ++i) {
    added[i] = AddColumnIfMissing(_T("Protocol"), columns[i].column);
    any = any || added[i];
  }
  const bool done = Guarded([&] {
    CADORecordset protocol(&m_database);
    protocol.Open(CADORecordset::openTable, _T("[Protocol]"), false);
    if (protocol.IsEOF()) return;
    // The date is checked on every run, so a script without one gets the current time even when no
    // column was added. A row with a date and no new columns is not written.
    const bool dateMissing = protocol.IsFieldNull(_T("DateModified"));
    if (!dateMissing && !any) return;
    if (dateMissing) protocol.SetFieldDate(_T("DateModified"), COleDateTime::GetCurrentTime());
    CString excelFile;
    // Read before the loop, so the two export settings do not depend on where ExcelFileName stands
    // in the list.
    protocol.GetFieldText(_T("ExcelFileName"), excelFile);
    for (size_t i = 0; i < columns.size(); ++i) {
      if (!added[i]) continue;
      const CString& name = columns[i].column.m_strName;
      switch (columns[i].fill) {
        // Nothing is left to do, as a date column added just now is empty and was filled above.
        case ProtocolFill::Date: break;
        case ProtocolFill::EmptyText: protocol.SetFieldText(name, CString()); break;
        case ProtocolFill::False: protocol.SetFieldBool(name, false); break;
        // A script that names an Excel file gets 0 for both ExportType and ExportHeader; without
        // one they become 2 and -1, the same as the column defaults.
        case ProtocolFill::ExportType: protocol.SetFieldInt(name, excelFile.IsEmpty() ? 2 : 0); break;
        case ProtocolFill::ExportHeader: protocol.SetFieldInt(name, excelFile.IsEmpty() ? -1 : 0); break;
      }
    }
    protocol.Update();
  });
  if (!done) FailWith(_T("Cannot open Protocol recordset in database %s\n"), m_strDisplayName);
}

// Gives a script without a description its file name without the ending: "Relax.prt" has nine
// characters, so the first five, "Relax", are stored. At most 50 characters are used, and an
// existing description is kept.
void CScriptMenderDlg::FillProtocolDescription() {
  const bool done = Guarded([&] {
    CADORecordset protocol(&m_database);
    protocol.Open(CADORecordset::openTable, _T("[Protocol]"), false);
    if (protocol.IsEOF()) return;
    CString description;
    protocol.GetFieldText(_T("Description"), description);
    const int length = m_strCurrentFileName.GetLength() - 4;
    // A name that consists of nothing but its ending gives length 0, and the row is left unsaved.
    if (!description.IsEmpty() || length <= 0) return;
    protocol.SetFieldText(_T("Description"), m_strCurrentFileName.Left(std::min(length, 50)));
    protocol.Update();
  });
  if (!done) FailWith(_T("Cannot open Protocol recordset in database %s\n"), m_strDisplayName);
}

void CScriptMenderDlg::UpgradeStepColumns() {
  AddColumnsAndSetRows(_T("Step"), kStepColumns, _T("Cannot open Step recordset in database %s\n"));
}

// A failed drop of ShowStatistics is reported, but the new columns are added all the same, as they
// do not depend on it.
void CScriptMenderDlg::UpgradeActivityTable() {
  if (m_database.FieldExists(_T("Activity"), _T("ShowStatistics")) &&
      !Guarded([&] { m_database.DropColumn(_T("Activity"), _T("ShowStatistics")); }))
    FailWith(_T("Cannot delete ShowStatistics field from the Activity recordset in database %s\n"), m_strDisplayName);
  AddColumnsAndSetRows(_T("Activity"), kActivityColumns, _T("Cannot open Activity recordset in database %s\n"));
}

// Runs for every upgraded script without checking the present size, since setting the same size
// again changes no value.
void CScriptMenderDlg::WidenComponentsFileName() {
  if (!Guarded([&] { m_database.Execute(_T("ALTER TABLE [Components] ALTER COLUMN [FileName] VARCHAR(255)")); }))
    FailWith(_T("Cannot change FileName field size in Components table in database %s\n"), m_strDisplayName);
}

// Silent but for a failure, which leaves no half-made table behind.
void CScriptMenderDlg::CreateInterStepStatistics() {
  // An existing table is taken as it is; its columns are not compared with the list.
  if (m_database.TableExists(_T("InterStepStatistics"))) return;
  CreateTableWhole(_T("InterStepStatistics"), [&] {
    // The key is numbered by the database, so it needs neither a default nor a value in new rows.
    m_database.CreateTable(_T("InterStepStatistics"), _T("StatisticNumber"), 0, 0, nullptr, true);
    for (const TADOFieldInfo& column : kInterStepStatisticsColumns) m_database.AddColumn(_T("InterStepStatistics"), column);
  });
}

void CScriptMenderDlg::UpgradeTrendsColumns() {
  AddColumnsAndSetRows(_T("Trends"), kTrendsColumns, _T("Cannot open Trends recordset in database %s\n"));
}

// The same kind of text has different column names in the two tables, hence the pairs.
void CScriptMenderDlg::WidenChannelDescriptions() {
  const TableColumn descriptions[] = {{_T("Statistic"), _T("ChannelDescription")},
                                      {_T("Trends"), _T("VChannelDescription")}};
  WidenTextColumns(descriptions, 80);
}

void CScriptMenderDlg::UpgradeStatisticColumns() {
  AddColumnsAndSetRows(_T("Statistic"), kStatisticColumns, _T("Cannot open Statistic recordset in database %s\n"));
}

// The first of three steps that belong together: drop the keys, change the type columns, add the
// keys again. A statement such as ALTER TABLE [Step] DROP CONSTRAINT [StepID] fails where no
// constraint has that name, and the loop simply goes on.
void CScriptMenderDlg::DropScriptPrimaryKeys() {
  for (const TableColumn& key : kDroppedKeys) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] DROP CONSTRAINT [%s]"), key.table, key.column);
    ExecuteQuietly(statement);
  }
}

// Brings type columns that existed before the upgrade to the same type and default as those added
// by the earlier steps. For steps the statement is ALTER TABLE [Step] ALTER COLUMN [StepType]
// SMALLINT NULL DEFAULT 0.
void CScriptMenderDlg::AlterScriptTypeColumns() {
  for (const TableColumn& pair :
       {TableColumn{_T("Activity"), _T("ActivityType")}, TableColumn{_T("Step"), _T("StepType")}}) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] ALTER COLUMN [%s] %s NULL DEFAULT 0"), pair.table, pair.column,
                     _T("SMALLINT"));
    ExecuteQuietly(statement);
  }
}

// Has to follow the dropping step, because a table that still has a primary key refuses a second
// one. The new constraint is named PrimaryKey in every table, a name the dropping step does not
// look for, so a key made here is not removed by a later run.
void CScriptMenderDlg::AddScriptPrimaryKeys() {
  for (const TableColumn& key : kAddedKeys) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([%s])"), key.table, key.column);
    ExecuteQuietly(statement);
  }
}
