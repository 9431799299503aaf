// The Settings step: the program settings an older client database lacks
// are added to its one-row Settings table with their starting values, an
// old Status column of another type becomes an integer keeping its value,
// and an installation run makes the row when there is none and stamps the
// unit preference into it.
#include <span>

#include "CSettingsMenderDlg.h"
#include "ado/AdoDefs.h"
#include "db/ClientRecords.h"
#include "db/ClientTableUpgrades.h"
#include "mfc/TCharHelpers.h"

namespace {

// The columns in the order they are added, each with the value the
// existing row gets; two of them differ from their defaults (VideoSound
// and ScreenAutoResizing).
std::span<const UpgradeRowColumn> SettingsColumns() {
  // The table is a function-local static, built on the first call and kept until the program ends,
  // so the span handed out stays valid. The last text of an entry is pasted unquoted into an
  // UPDATE statement and so has to be a complete SQL literal: a text column such as
  // ExportClientPath carries two single quotes there, while its column default is an empty string.
  static const UpgradeRowColumn columns[] = {
      {UpgradeColumn(_T("NotchFilters"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("NotchEEG"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("NotchEKG"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("NotchEMG"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("LastClientID"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("ShowAll"), _T("YESNO"), _T("True")), _T("True")},
      {UpgradeColumn(_T("PictureView"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("ExportClientPath"), _T("VARCHAR(255)"), _T("")), _T("''")},
      {UpgradeColumn(_T("ScriptFileName"), _T("VARCHAR(255)"), _T("")), _T("''")},
      {UpgradeColumn(_T("UserID"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("AlgoUnits"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("StimUnits"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("ShowFileNames"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("StartOption"), _T("TINYINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("ShowVerificationOnStart"), _T("YESNO"), _T("True")), _T("True")},
      {UpgradeColumn(_T("NumberOfEncoders"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("EncoderProtocolID"), _T("SMALLINT"), _T("-1")), _T("-1")},
      {UpgradeColumn(_T("ChannelSetEncoderID"), _T("SMALLINT"), _T("-1")), _T("-1")},
      {UpgradeColumn(_T("EncoderID1"), _T("SMALLINT"), _T("-1")), _T("-1")},
      {UpgradeColumn(_T("EncoderID2"), _T("SMALLINT"), _T("-1")), _T("-1")},
      {UpgradeColumn(_T("EncoderID3"), _T("SMALLINT"), _T("-1")), _T("-1")},
      {UpgradeColumn(_T("EncoderID4"), _T("SMALLINT"), _T("-1")), _T("-1")},
      {UpgradeColumn(_T("ExportHeader"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("VideoSound"), _T("YESNO"), _T("False")), _T("True")},
      {UpgradeColumn(_T("ReviewScriptFileName"), _T("VARCHAR(255)"), _T("")), _T("''")},
      {UpgradeColumn(_T("FavouriteFileName"), _T("VARCHAR(255)"), _T("")), _T("''")},
      {UpgradeColumn(_T("NotShowFileNamesPopup"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("FileTextFormat"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("Status"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("GraphScale"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("TrendScale"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("GraphOriginalSize"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("TrendOriginalSize"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("GraphSideBySide"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("TrendSideBySide"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("ONColor"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("OFFColor"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("MultiSettingMessage"), _T("YESNO"), _T("True")), _T("True")},
      {UpgradeColumn(_T("ODMultiSetting"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("UserEventStyle"), _T("SMALLINT"), _T("7")), _T("7")},
      {UpgradeColumn(_T("UserEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("ActivityEventStyle"), _T("SMALLINT"), _T("2")), _T("2")},
      {UpgradeColumn(_T("ActivityEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("StepEventStyle"), _T("SMALLINT"), _T("6")), _T("6")},
      {UpgradeColumn(_T("StepEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("PhaseEventStyle"), _T("SMALLINT"), _T("5")), _T("5")},
      {UpgradeColumn(_T("PhaseEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("PauseEventStyle"), _T("SMALLINT"), _T("3")), _T("3")},
      {UpgradeColumn(_T("PauseEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("ScreenChangeEventStyle"), _T("SMALLINT"), _T("4")), _T("4")},
      {UpgradeColumn(_T("ScreenChangeEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("TempONEventStyle"), _T("SMALLINT"), _T("7")), _T("7")},
      {UpgradeColumn(_T("TempONEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("TempOFFEventStyle"), _T("SMALLINT"), _T("3")), _T("3")},
      {UpgradeColumn(_T("TempOFFEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("AreaINEventStyle"), _T("SMALLINT"), _T("6")), _T("6")},
      {UpgradeColumn(_T("AreaINEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("AreaOUTEventStyle"), _T("SMALLINT"), _T("5")), _T("5")},
      {UpgradeColumn(_T("AreaOUTEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("NewSettingEventStyle"), _T("SMALLINT"), _T("4")), _T("4")},
      {UpgradeColumn(_T("NewSettingEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("AVSyncEventStyle"), _T("SMALLINT"), _T("2")), _T("2")},
      {UpgradeColumn(_T("AVSyncEventThickness"), _T("SMALLINT"), _T("1")), _T("1")},
      {UpgradeColumn(_T("MinTimeBetweenIdenticalEvents"), _T("SINGLE"), _T("0")), _T("0")},
      {UpgradeColumn(_T("MinTimeBetweenOppositeEvents"), _T("SINGLE"), _T("0")), _T("0")},
      {UpgradeColumn(_T("ShowPreDefinedLabelList"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("SwitchingWarning"), _T("YESNO"), _T("True")), _T("True")},
      {UpgradeColumn(_T("ProcessingInPause"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("IncludeArrayItems"), _T("YESNO"), _T("False")), _T("False")},
      {UpgradeColumn(_T("SEAScale"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("SEAOriginalSize"), _T("SMALLINT"), _T("0")), _T("0")},
      {UpgradeColumn(_T("AColor"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("BColor"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("A2Color"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("B2Color"), _T("INTEGER"), _T("0")), _T("0")},
      {UpgradeColumn(_T("ScreenAutoResizing"), _T("INTEGER"), _T("0")), _T("1")},
  };
  // The span takes its length from the array, so a new entry needs no count to be changed
  // elsewhere.
  return columns;
}

}  // namespace

// Adds the missing columns one by one while collecting a single SET list for them, then writes the
// list with one UPDATE. Since only added columns enter the list, a setting the database already
// had keeps its value. The conversion of an old Status column comes last and is reached only when
// the UPDATE succeeded or was not needed.
void CSettingsMenderDlg::AddSettingsColumns() {
  // Asked before a column is added, so a Settings table that cannot be examined ends the step with
  // nothing changed; RetypeDue has logged the reason by then. The answer 0 covers both an integer
  // Status and none at all, and in the second case the loop below adds the column as INTEGER.
  const int statusDue = RetypeDue(_T("Settings"), _T("Status"), ado::adInteger,
                                  _T("Cannot open Settings TableDef in database %s\n"));
  if (statusDue < 0) return;
  CString values;
  for (const UpgradeRowColumn& added : SettingsColumns()) {
    // A column not reported as added is left out of the SET list. On a database that has them all,
    // a normal run ends the loop with an empty list and skips the UPDATE.
    if (!AddColumnIfMissing(_T("Settings"), added.column)) continue;
    // The separator goes in front of every item but the first. If just UserID and ShowFileNames
    // were added, the list reads "[UserID] = 0, [ShowFileNames] = False".
    values += values.IsEmpty() ? _T("") : _T(", ");
    values += _T("[") + added.column.m_strName + _T("] = ") + added.rowValue;
  }
  // An installation run stamps its preference even when no column was added, so its list is never
  // empty and the write below always runs.
  if (m_nInstallMode != 0) {
    values += values.IsEmpty() ? _T("") : _T(", ");
    // Mode 1 gives False and 0, mode 2 gives True and 1. TemperatureScale is not among the columns
    // added above, so the table must already have it for the statement to work.
    values += m_nInstallMode == 1 ? _T("[TemperatureScale] = False, [AlgoUnits] = 0")
                                  : _T("[TemperatureScale] = True, [AlgoUnits] = 1");
  }
  // An installation run gives an empty table its row, holding what the
  // record class gives a new row; a normal run leaves it empty.
  const bool written = values.IsEmpty() || Guarded([&] {
    // The row has to exist before the UPDATE, which changes existing rows and makes none: on an
    // empty table it would succeed and store nothing.
    if (m_nInstallMode != 0) {
      CRecSettings settings(&m_database);
      settings.OpenTable(CADORecordset::openTable, false);
      // A table that already has its row gets no second one, so repeating an installation run does
      // not pile up rows.
      if (settings.IsEOF()) {
        settings.AddNew();
        settings.Update();
      }
      settings.Close();
    }
    // There is no WHERE clause, because the table is meant to hold one row; if it held several,
    // all would get the same values.
    m_database.Execute(_T("UPDATE [Settings] SET ") + values);
  });
  // The connection stays open for UpgradeMainDatabase, which goes on with the Clients and Sessions
  // steps; only the Status conversion is given up here.
  if (!written) {
    FailWith(_T("Cannot open Settings recordset in database %s\n"), m_strDisplayName);
    return;
  }
  // Only 1 gets this far as a positive answer. In that case Status was present before the loop,
  // which therefore left it alone with its old type and value.
  if (statusDue > 0) ConvertStatusColumn();
}

// The column is dropped and added again as an integer, and the row gets
// its old value back, in one transaction: a failure half-way leaves the
// old column with its value. A text that is no number counts as 0.
void CSettingsMenderDlg::ConvertStatusColumn() {
  // Both are filled by the read and used again inside the transaction, when the old column is gone
  // and its value can no longer be asked for.
  bool hasRow = false;
  int status = 0;
  const bool read = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openQuery, _T("SELECT [Status] FROM [Settings]"), true);
    hasRow = !rows.IsEOF();
    CString text;
    // _ttoi takes the leading number and ignores what follows: " 12 " gives 12, "12x" gives 12 and
    // "x" gives 0. If the field yields no text, status keeps its 0.
    if (hasRow && rows.GetFieldTextAt(0, text)) status = _ttoi(text.Trim().GetString());
    rows.Close();
  });
  // Nothing has been changed at this point, so returning leaves the old column in place. Going on
  // would replace an unread value by 0.
  if (!read) {
    FailWith(_T("Cannot open Settings recordset in database %s\n"), m_strDisplayName);
    return;
  }
  // A false answer or a failure caught by Guarded makes InOneTransaction roll back, which also
  // undoes the drop.
  const bool converted = InOneTransaction([&] {
    if (!m_database.DropColumn(_T("Settings"), _T("Status"))) return false;
    ::AddColumnIfMissing(m_database, _T("Settings"), UpgradeColumn(_T("Status"), _T("INTEGER"), _T("0")));
    // Without a row there is no value to put back, and the change of type alone is committed.
    if (!hasRow) return true;
    CString statement;
    statement.Format(_T("UPDATE [Settings] SET [Status] = %d"), status);
    // The result of the UPDATE decides the commit, so the column is not replaced for good unless
    // its value was written back.
    return m_database.Execute(statement);
  });
  // One message stands for a failure at any point of the transaction, from its start to the
  // commit, not just for the drop.
  if (!converted) FailWith(_T("Cannot delete Status field of the Settings recordset in database %s\n"), m_strDisplayName);
}
