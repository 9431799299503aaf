// The set-level steps of ChansetMender: the SetInfo row and its newer
// columns, the EEG inputs of encoder 4, the description from the file
// name, the tables older sets lack, and the keys of the main tables.
#include "../frame/UpgradeColumn.h"
#include "../frame/UpgradeTables.h"
#include "CChansetMenderDlg.h"
#include "db/CADORecordset.h"
#include "mfc/COleDateTime.h"

namespace {

// The EEG encoder, whose inputs 1, 11, 21 and 31 older sets called by other
// names and sensor types.
constexpr BYTE kEegEncoder = 4;
// RelabelEegInputs spells this number out as 3 in its query, so the two have to change together.
constexpr int kEegSensorType = 3;

// A null, a failed read and a value that is no real date all count as no date, so the caller
// stamps a new one in each case.
bool HasValidDate(CADORecordset& row, LPCTSTR column) {
  COleDateTime date;
  return !row.IsFieldNull(column) && row.GetFieldDate(column, date) && date.GetStatus() == COleDateTime::valid;
}

}  // namespace

// The columns are added before the recordset opens, so that the row it reads has all four of them.
// Only the first row is filled, and a table without rows is left as it is.
void CChansetMenderDlg::UpgradeSetInfo() {
  const TADOFieldInfo columns[] = {
      UpgradeColumn(_T("DateModified"), _T("DATETIME")),
      UpgradeColumn(_T("Category"), _T("VARCHAR(50)")),
      UpgradeColumn(_T("SuiteName"), _T("VARCHAR(50)")),
      UpgradeColumn(_T("GenericEncoderID_1"), _T("SMALLINT"), _T("-1")),
  };
  bool added[4] = {};
  // The flags share the index of columns, 0 for DateModified up to 3 for GenericEncoderID_1, and
  // limit the fills below to columns this run has added; values of an older column stay.
  for (int i = 0; i < 4; ++i) added[i] = AddColumnIfMissing(_T("SetInfo"), columns[i]);
  bool updated = true;
  const bool written = Guarded([&] {
    CADORecordset set(&m_database);
    set.Open(CADORecordset::openTable, _T("[SetInfo]"), false);
    if (!set.IsEOF()) {
      if (added[0] || !HasValidDate(set, _T("DateModified")))
        set.SetFieldDate(_T("DateModified"), COleDateTime::GetCurrentTime());
      // Starting from 0 means that an encoder number that is not read never passes for encoder 4.
      BYTE encoder = 0;
      set.GetFieldByte(_T("EncoderID"), encoder);
      // Works on another table through a recordset of its own and reports its own failure; updated
      // speaks for the SetInfo row alone.
      if (encoder == kEegEncoder) RelabelEegInputs();
      if (added[1]) set.SetFieldText(_T("Category"), CString());
      if (added[2]) set.SetFieldText(_T("SuiteName"), CString());
      if (added[3]) set.SetFieldInt(_T("GenericEncoderID_1"), -1);
      // One Update writes whatever fields were set above.
      updated = set.Update();
    }
    set.Close();
  });
  // An exception leaves written false, a refused Update leaves updated false; both end in the same
  // message.
  if (!written || !updated) FailWith(_T("Cannot open ChannelSetInfo recordset in database %s\n"), m_strDisplayName);
}

// Each row found gets sensor type 3, which the query excludes, so a second run passes it over and
// keeps a description changed since.
void CChansetMenderDlg::RelabelEegInputs() {
  bool updated = true;
  const bool done = Guarded([&] {
    CADORecordset channels(&m_database);
    channels.Open(CADORecordset::openQuery,
                  _T("SELECT * FROM PhysicalChannels WHERE SensorType <> 3 AND ")
                  _T("(PChannelNumber = 1 OR PChannelNumber = 11 OR PChannelNumber = 21 OR PChannelNumber = 31)"),
                  false);
    for (; !channels.IsEOF(); channels.MoveNext()) {
      int number = 0;
      channels.GetFieldInt(_T("PChannelNumber"), number);
      CString description;
      // Integer division turns inputs 1, 11, 21 and 31 into 1A, 2A, 3A and 4A: 21 / 10 is 2, plus
      // 1 gives 3.
      description.Format(_T("ZOR-Ere/Vude %dA"), number / 10 + 1);
      channels.SetFieldInt(_T("SensorType"), kEegSensorType);
      channels.SetFieldText(_T("Description"), description);
      // Update stands before the && so that it still runs after an earlier row has failed; the
      // failure is remembered to the end.
      updated = channels.Update() && updated;
    }
    channels.Close();
  });
  if (!done || !updated) FailWith(_T("Cannot open PhysChan recordset in database %s\n"), m_strDisplayName);
}

// An empty description takes the file's name without ".chs", at most 50
// characters; a one-file run has no name and leaves it empty.
void CChansetMenderDlg::FillSetDescription() {
  bool updated = true;
  const bool done = Guarded([&] {
    CADORecordset set(&m_database);
    set.Open(CADORecordset::openTable, _T("[SetInfo]"), false);
    CString description;
    if (!set.IsEOF() && set.GetFieldText(_T("Description"), description) && description.IsEmpty()) {
      // Takes off the 4 characters of the extension: "Sleep.chs" has 9, which leaves 5 for
      // "Sleep". An empty name gives -4 and fails the test below.
      const int length = m_strCurrentFileName.GetLength() - 4;
      if (length > 0) {
        set.SetFieldText(_T("Description"), m_strCurrentFileName.Left(length < 50 ? length : 50));
        updated = set.Update();
      }
    }
    set.Close();
  });
  if (!done || !updated) FailWith(_T("Cannot open ChannelSetInfo recordset in database %s\n"), m_strDisplayName);
}

void CChansetMenderDlg::AddGeneralConstantsTable() {
  if (m_database.TableExists(_T("GeneralConstants"))) return;
  CreateTableWhole(_T("GeneralConstants"), [&] { MakeUpgradeTable(m_database, GeneralConstantsTable()); });
}

// True tells the caller that the table was missing and its creation was tried, not that the
// creation succeeded.
bool CChansetMenderDlg::AddArrayItemColorsTable() {
  if (m_database.TableExists(_T("ArrayItemColors"))) return false;
  CreateTableWhole(_T("ArrayItemColors"), [&] {
    m_database.CreateTable(_T("ArrayItemColors"), _T("ChanneItemID"), 3, 6, _T(""), true);
    m_database.AddColumn(_T("ArrayItemColors"), UpgradeColumn(_T("VChannelNumber"), _T("SMALLINT"), _T("0"), true));
    m_database.AddColumn(_T("ArrayItemColors"), UpgradeColumn(_T("ItemIndex"), _T("SMALLINT"), _T("0"), true));
    m_database.AddColumn(_T("ArrayItemColors"), UpgradeColumn(_T("TrendColor"), _T("INTEGER"), _T("0")));
  });
  return true;
}

// Indexes of older layouts that stood where the primary keys go; one that
// is not there is no failure.
void CChansetMenderDlg::DropOldIndexes() {
  // Pairs of table and constraint name. Some tables have two, since either name may occur.
  static const LPCTSTR kIndexes[][2] = {
      {_T("AlgorithmSettings"), _T("VChannelNumber")}, {_T("ChannelBands"), _T("ChannelBandID")},
      {_T("GeneralConstants"), _T("VChannelNumber")},  {_T("GeneralConstants"), _T("ConstantNumber")},
      {_T("PhysicalChannels"), _T("PChannelID")},      {_T("PhysicalChannels"), _T("PChannelNumber")},
      {_T("SetInfo"), _T("PSetID")},                   {_T("SetInfo"), _T("SetID")},
      {_T("VirtualChannels"), _T("PChannelNumber")},   {_T("VirtualChannels"), _T("VChannelNumber")},
  };
  CString statement;
  for (const auto& index : kIndexes) {
    statement.Format(_T("ALTER TABLE [%s] DROP CONSTRAINT [%s]"), index[0], index[1]);
    // Each constraint has a statement of its own, so a missing one does not hold up the rest.
    ExecuteQuietly(statement);
  }
}

// A table that has its key already keeps it.
void CChansetMenderDlg::AddPrimaryKeys() {
  static const LPCTSTR kKeys[][2] = {
      {_T("AlgorithmSettings"), _T("VChannelNumber")}, {_T("ChannelBands"), _T("ChannelBandID")},
      {_T("GeneralConstants"), _T("ConstantNumber")},  {_T("PhysicalChannels"), _T("PChannelNumber")},
      {_T("SetInfo"), _T("SetID")},                    {_T("VirtualChannels"), _T("VChannelNumber")},
  };
  CString statement;
  for (const auto& key : kKeys) {
    // For SetInfo this gives ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([SetID]). Rows with
    // duplicate or null keys make the statement fail, and the table then stays without a key.
    statement.Format(_T("ALTER TABLE [%s] ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([%s])"), key[0], key[1]);
    ExecuteQuietly(statement);
  }
}
