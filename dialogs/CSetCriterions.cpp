/*
 * Edits the limits and criteria of the current channel set's physical channels for one session.
 * Load builds one row per channel in m_rows from three databases: the channel set, the unit's
 * sensor table and the session's settings. The list entries carry pointers to these rows, so
 * sorting moves entries but not rows, and m_rows must keep its size once FillEntries has run. Save
 * and the restore commands change the rows in memory only; OK writes them to the session's file.
 * m_bCriterionColumns says whether the list has its last two columns, and m_bModified whether
 * Cancel must ask.
 */
#include "dialogs/CSetCriterions.h"

#include <algorithm>

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "db/UnitRecords.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "win32/Locale.h"

namespace {

constexpr int kTextSelectItem = 2349;
constexpr int kTextFillAll = 2351;
constexpr int kTextDiscardChanges = 2352;
constexpr int kTextCheckCriterion = 2348;
constexpr int kCriterionWidth = 85;
// The input's column is wide enough to show its title whole; the
// description gives it the room.
constexpr std::pair<int, int> kColumns[] = {{761, 120}, {1025, 146}, {762, 100}, {2345, 85},
                                            {2346, 85}, {1410, 85},  {1411, 85}};
// Without criterion columns the others widen.
constexpr int kNarrowWidths[] = {200, 140, 140, 140};

// Texts sort as the user's alphabet orders them, case aside.
int CompareInUserLocale(const CString& first, const CString& second) {
  // CompareString returns 1, 2 or 3, and taking off CSTR_EQUAL, which is 2, turns that into the
  // -1, 0 or 1 a sort callback needs. Digits compare as text, so label "10A" comes before "2A".
  return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, first.GetString(), -1,
                       second.GetString(), -1) -
         CSTR_EQUAL;
}

// Two decimals are for display only: 45.35924 shows as "45.36", while the row keeps the full
// figure.
CString Figure(float value) {
  CString text;
  text.Format(_T("%.2f"), double(value));
  return text;
}


void RegisterSetCriterionsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using C = CSetCriterions;
  win32::DialogTemplate dialog;
  dialog.cx = 420;
  dialog.cy = 262;
  dialog.items = {
      ReportListItem(C::kListId, 7, 7, 406, 130),
      DialogItemTemplate{C::kGroupId, u"Button", u"", kGroupBox, 0, 7, 142, 406, 90},
      DialogItemTemplate{C::kLowLabelId, u"Static", u"", kLabel, 0, 15, 156, 80, 10},
      DialogItemTemplate{C::kLowId, u"Edit", u"", kEdit, 0, 100, 154, 60, 13},
      DialogItemTemplate{C::kHighLabelId, u"Static", u"", kLabel, 0, 15, 174, 80, 10},
      DialogItemTemplate{C::kHighId, u"Edit", u"", kEdit, 0, 100, 172, 60, 13},
      DialogItemTemplate{C::kMinimumLabelId, u"Static", u"", kLabel, 0, 175, 156, 80, 10},
      DialogItemTemplate{C::kMinimumId, u"Edit", u"", kEdit, 0, 260, 154, 60, 13},
      DialogItemTemplate{C::kMaximumLabelId, u"Static", u"", kLabel, 0, 175, 174, 80, 10},
      DialogItemTemplate{C::kMaximumId, u"Edit", u"", kEdit, 0, 260, 172, 60, 13},
      DialogItemTemplate{C::kCheckCriterionId, u"Button", u"", kCheckBox, 0, 175, 192, 230, 10},
      DialogItemTemplate{C::kIdenticalId, u"Button", u"", kCheckBox, 0, 15, 210, 230, 10},
      DialogItemTemplate{C::kSaveId, u"Button", u"", kButton, 0, 340, 208, 65, 15},
      DialogItemTemplate{C::kRestoreId, u"Button", u"", kButton, 0, 7, 240, 120, 15},
      DialogItemTemplate{C::kRestoreAllId, u"Button", u"", kButton, 0, 132, 240, 140, 15},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 299, 240, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 359, 240, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSetCriterions::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSetCriterions, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CSetCriterions::kListId, &CSetCriterions::OnItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, CSetCriterions::kListId, &CSetCriterions::OnColumnClick)
  ON_BN_CLICKED(CSetCriterions::kSaveId, &CSetCriterions::OnSave)
  ON_BN_CLICKED(CSetCriterions::kRestoreId, &CSetCriterions::OnRestore)
  ON_BN_CLICKED(CSetCriterions::kRestoreAllId, &CSetCriterions::OnRestoreAll)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSetCriterions::CSetCriterions(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterSetCriterionsTemplate(), true);
  (void)registered;
}

// For client 12 and session 34 the path ends in \Clients\12\Sess0034\Settings.dat. It is put
// together anew on each call, so both globals must stay the same from Load to WriteRows for the
// figures to return to the file they came from.
CString CSetCriterions::SettingsPath() {
  CString path;
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Settings.dat"), g_strDataRoot.GetString(), g_nCurrentClientID,
              g_nCurrentSessionID);
  return path;
}

void CSetCriterions::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kIdenticalId, m_identical);
  DDX_Control(pDX, kCheckCriterionId, m_checkCriterion);
  DDX_Control(pDX, kLowId, m_low);
  DDX_Control(pDX, kHighId, m_high);
  DDX_Control(pDX, kMinimumId, m_minimum);
  DDX_Control(pDX, kMaximumId, m_maximum);
}

BOOL CSetCriterions::OnInitDialog() {
  // The base call attaches the control members, so it must come before the first use of m_list.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2343));
  SetDialogTexts(*this, {{kGroupId, 2355}, {kLowLabelId, 2345}, {kHighLabelId, 2346}, {kMinimumLabelId, 2353},
                         {kMaximumLabelId, 2354}, {kCheckCriterionId, kTextCheckCriterion}, {kIdenticalId, 2347},
                         {kSaveId, 1012}, {kRestoreId, 2344}, {kRestoreAllId, 2350}, {IDOK, kTextOk},
                         {IDCANCEL, kTextCancel}});
  // Nothing is selected yet: the criterion controls stay hidden and the limits disabled until
  // ShowSelection.
  ShowCriterionControls(false);
  EnableDlgItems(*this, {kLowId, kHighId, kIdenticalId}, false);
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // All seven columns are made first, because only Load finds out whether a criterion exists;
  // SetUpColumns then takes the last two away if none does.
  for (int i = 0; i < 7; ++i) m_list.InsertColumn(i, LoadLangString(kColumns[i].first), LVCFMT_LEFT, kColumns[i].second);
  SubclassListForRepaint(m_list, *this);
  if (!Load()) {
    // Ending the dialog during its initialisation closes it before it is shown. The result 0 is
    // neither IDOK nor IDCANCEL.
    EndDialog(0);
    return TRUE;
  }
  SetUpColumns();
  FillEntries();
  // No column has the number -1, so SortBy takes the label column for a new one and sorts
  // ascending.
  m_nSortColumn = -1;
  SortBy(kLabelColumn);
  return TRUE;
}

void CSetCriterions::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_list); }

bool CSetCriterions::Load() {
  const CString setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    WarnFileNotOpened(m_hWnd, setName);
    return false;
  }
  CRecPhysChan channels(&channelSet);
  if (!OpenRecordQuery(channels, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  m_nRowCount = int(channels.GetRecordCount());
  // A channel set without physical channels closes the dialog without a message.
  if (m_nRowCount == 0) return false;
  CADODatabase unit;
  if (!OpenUnitDatabase(m_hWnd, unit)) return false;
  CRecSensor sensors(&unit);
  if (!CADORecordset::OpenTableChecked(&sensors, true)) return false;
  CADODatabase settings;
  if (!OpenDataFile(settings, SettingsPath())) {
    WarnFileNotOpened(m_hWnd, _T("Settings.dat"));
    return false;
  }
  CRecPhysChCriterions stored(&settings);
  if (!CADORecordset::OpenTableChecked(&stored, true)) return false;
  // The vector gets its full size at once, and the loop only fills it in. The test against its
  // size stops the loop if the table yields more rows than were counted.
  m_rows.assign(size_t(m_nRowCount), CriteriaRow{});
  size_t next = 0;
  ForEachRow(channels, [&] {
    if (next >= m_rows.size()) return false;
    CriteriaRow& row = m_rows[next++];
    // Encoder 2 with channel "C" gives the label "2C".
    row.label.Format(_T("%d%s"), int(channels.EncoderNumber), channels.EncoderChannel.GetString());
    row.description = channels.Description;
    row.channel = channels.PChannelNumber;
    row.sensorId = channels.SensorType;
    LoadRow(row, sensors, stored);
    return true;
  });
  return true;
}

// The session's own criteria when it has them, else the sensor's defaults
// (which makes the dialog modified: OK would store them).
void CSetCriterions::LoadRow(CriteriaRow& row, CRecSensor& sensors, CRecPhysChCriterions& stored) {
  CString criteria;
  // Both numbers must match. Criteria stored for the same channel with a different sensor are
  // passed over, and the new sensor's defaults apply.
  criteria.Format(_T("PChannelNumber = %d AND SensorID = %d"), int(row.channel), int(row.sensorId));
  CString sensorCriteria;
  sensorCriteria.Format(_T("SensorID = %d"), int(row.sensorId));
  // A successful Find leaves the recordset on the sensor's record, which the lines below read. The
  // count is tested first so that an empty table is not searched.
  const bool known = sensors.GetRecordCount() > 0 && sensors.Find(sensorCriteria);
  if (stored.GetRecordCount() > 0 && stored.Find(criteria)) {
    row.sensorName = known ? sensors.SensorType : CString();
    row.low = stored.LowLimit;
    row.high = stored.HighLimit;
    // Only a record with an algorithm has a criterion. One such row is enough to give the whole
    // list the two criterion columns.
    if (stored.AlgorithmID > 0) {
      row.minimum = stored.CriterionMin;
      row.maximum = stored.CriterionMax;
      row.algorithmId = stored.AlgorithmID;
      row.checkCriterion = stored.CheckCriterion;
      row.algorithmName = GetAlgorithmName(row.algorithmId);
      m_bCriterionColumns = true;
    }
  } else if (known) {
    row.sensorName = sensors.SensorType;
    TakeSensorDefaults(row, sensors);
    // Cancel will therefore ask its question even if the user has changed nothing. A channel with
    // neither stored criteria nor a known sensor keeps the initial values of CriteriaRow.
    m_bModified = true;
  }
}

// The sensor's limits in the units the user prefers, and its criterion
// when it has an algorithm.
void CSetCriterions::TakeSensorDefaults(CriteriaRow& row, CRecSensor& sensor) {
  row.low = sensor.LowLimit;
  row.high = sensor.HighLimit;
  const int id = sensor.SensorID;
  // For these sensors the chosen unit can replace the record's limits with fixed figures. Sensor
  // 16 with g_nForceUnit at 0 gets 0 to 45.35924; with another force unit it keeps the limits from
  // its record. The criterion's bounds below are not adjusted to a unit.
  if ((id == 7 || id == 20) && g_nTemperatureUnit != 0) {
    row.low = 86.0f;
    row.high = 98.6f;
  } else if (id == 16 && g_nForceUnit == 0) {
    row.low = 0.0f;
    row.high = 45.35924f;
  } else if (id == 18 && g_nCurrentUnit == 0) {
    row.low = 0.0f;
    row.high = 0.1f;
  }
  if (sensor.AlgorithmID <= 0) return;
  row.minimum = sensor.CriterionMin;
  row.maximum = sensor.CriterionMax;
  row.algorithmId = sensor.AlgorithmID;
  row.checkCriterion = sensor.CheckCriterion;
  row.algorithmName = GetAlgorithmName(row.algorithmId);
  m_bCriterionColumns = true;
}

void CSetCriterions::SetUpColumns() {
  if (m_bCriterionColumns) {
    FitListColumnsToWidth(m_list, 7);
    return;
  }
  // The higher index goes first: deleting the minimum column would move the maximum one down by
  // one, and the second call would miss it.
  m_list.DeleteColumn(kMaximumColumn);
  m_list.DeleteColumn(kMinimumColumn);
  for (int i = 0; i < 4; ++i) m_list.SetColumnWidth(i + 1, kNarrowWidths[i]);
  FitListColumnsToWidth(m_list, 5);
}

void CSetCriterions::FillEntries() {
  m_list.DeleteAllItems();
  for (CriteriaRow& row : m_rows) {
    const int entry = m_list.InsertItem(m_list.GetItemCount(), row.label);
    // The entry keeps the address of its row. The loop variable must be a reference into m_rows,
    // as the address of a copy would be worthless after the loop.
    m_list.SetItemData(entry, reinterpret_cast<DWORD_PTR>(&row));
    m_list.SetItemText(entry, kDescriptionColumn, row.description);
    m_list.SetItemText(entry, kSensorColumn, row.sensorName);
    ShowRow(entry);
  }
}

void CSetCriterions::ShowRow(int entry) {
  const CriteriaRow& row = *RowOf(entry);
  m_list.SetItemText(entry, kLowColumn, Figure(row.low));
  m_list.SetItemText(entry, kHighColumn, Figure(row.high));
  // Without the criterion columns there is nowhere to put the last two figures.
  if (!m_bCriterionColumns) return;
  m_list.SetItemText(entry, kMinimumColumn, Figure(row.minimum));
  m_list.SetItemText(entry, kMaximumColumn, Figure(row.maximum));
}

// The list passes the item data of two entries, which are row addresses, and the dialog's address
// given to SortItems. The numbers are compared rather than subtracted, because a difference such
// as 0.3 would become 0 as an int and make unequal rows look equal.
int CALLBACK CSetCriterions::CompareRows(LPARAM first, LPARAM second, LPARAM dialog) {
  const auto& a = *reinterpret_cast<const CriteriaRow*>(first);
  const auto& b = *reinterpret_cast<const CriteriaRow*>(second);
  const auto& self = *reinterpret_cast<const CSetCriterions*>(dialog);
  const auto numbers = [](float x, float y) { return x < y ? -1 : (x > y ? 1 : 0); };
  int order = 0;
  switch (self.m_nSortColumn) {
    case kLabelColumn: order = CompareInUserLocale(a.label, b.label); break;
    case kDescriptionColumn: order = CompareInUserLocale(a.description, b.description); break;
    case kSensorColumn: order = CompareInUserLocale(a.sensorName, b.sensorName); break;
    case kLowColumn: order = numbers(a.low, b.low); break;
    case kHighColumn: order = numbers(a.high, b.high); break;
    case kMinimumColumn: order = numbers(a.minimum, b.minimum); break;
    default: order = numbers(a.maximum, b.maximum); break;
  }
  return self.m_bSortAscending ? order : -order;
}

// The column of the last sort reverses; another sorts ascending.
void CSetCriterions::SortBy(int column) {
  // The direction has to be settled before m_nSortColumn is overwritten, and both before
  // SortItems, since CompareRows reads them. Clicking column 3 twice sorts ascending and then
  // descending; column 4 after that starts ascending again.
  m_bSortAscending = column == m_nSortColumn ? !m_bSortAscending : true;
  m_nSortColumn = column;
  m_list.SortItems(&CSetCriterions::CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

void CSetCriterions::OnColumnClick(NMHDR* notice, LRESULT* result) {
  *result = 0;
  // The selection is dropped before the entries move, so Save and Restore find no entry until the
  // user picks one again.
  for (int entry = 0; entry < m_list.GetItemCount(); ++entry) m_list.SetItemState(entry, 0, LVIS_SELECTED);
  SortBy(reinterpret_cast<const NMLISTVIEW*>(notice)->iSubItem);
}

void CSetCriterions::ShowCriterionControls(bool show) {
  ShowDlgItems(*this, {kMinimumLabelId, kMaximumLabelId, kMinimumId, kMaximumId, kCheckCriterionId}, show);
}

// The first selected entry, or -1 when there is none; callers must test for that before asking for
// its row.
int CSetCriterions::SelectedEntry() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

// The row in question is counted too, so a result of 2 means that one other channel has the same
// sensor.
int CSetCriterions::RowsWithSensor(int sensorId) const {
  return int(std::count_if(m_rows.begin(), m_rows.end(), [&](const CriteriaRow& r) { return r.sensorId == sensorId; }));
}

void CSetCriterions::OnItemChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  // An index of -1 stands for a change to all entries at once, and there is no single row to show
  // for it.
  if (change->iItem < 0) return;
  if (change->uNewState & LVIS_SELECTED) {
    ShowSelection(*RowOf(change->iItem));
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    ClearSelection();
  }
}

void CSetCriterions::ShowSelection(const CriteriaRow& row) {
  EnableDlgItems(*this, {kLowId, kHighId}, true);
  m_low.SetValue(row.low);
  m_high.SetValue(row.high);
  const bool criterion = row.algorithmId > 0;
  ShowCriterionControls(criterion);
  if (criterion) {
    m_minimum.SetValue(row.minimum);
    m_maximum.SetValue(row.maximum);
    m_checkCriterion.SetCheck(row.checkCriterion ? BST_CHECKED : BST_UNCHECKED);
    CString text;
    // The language text serves as the format string and must hold exactly one string placeholder,
    // for the algorithm's name.
    text.Format(LoadLangString(kTextCheckCriterion).GetString(), row.algorithmName.GetString());
    m_checkCriterion.SetWindowText(text);
  }
  // Applying the figures to identical sensors makes sense only if another row has the same sensor.
  m_identical.EnableWindow(RowsWithSensor(row.sensorId) >= 2);
}

void CSetCriterions::ClearSelection() {
  ShowCriterionControls(false);
  m_low.SetWindowText(_T(""));
  m_high.SetWindowText(_T(""));
  EnableDlgItems(*this, {kLowId, kHighId}, false);
  m_identical.SetCheck(BST_UNCHECKED);
  m_identical.EnableWindow(FALSE);
}

// Takes the figures from the edit fields into the selected row, or into every row with its sensor
// when the box for identical sensors is ticked. The file is not touched until OK.
void CSetCriterions::OnSave() {
  const int entry = SelectedEntry();
  if (entry < 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSelectItem), MB_OK | MB_ICONWARNING);
    return;
  }
  const CriteriaRow& selected = *RowOf(entry);
  const bool criterion = selected.algorithmId > 0;
  const bool checked = m_checkCriterion.GetCheck() == BST_CHECKED;
  const auto empty = [](CEdit& edit) { return edit.GetWindowTextLength() == 0; };
  // Both limits are required. The criterion's bounds are required only when the row has a
  // criterion and its check is ticked.
  if (empty(m_low) || empty(m_high) || (criterion && checked && (empty(m_minimum) || empty(m_maximum)))) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextFillAll), MB_OK | MB_ICONWARNING);
    return;
  }
  const bool identical = m_identical.GetCheck() == BST_CHECKED;
  const int sensorId = selected.sensorId;
  const int16_t algorithm = selected.algorithmId;
  for (int other = 0; other < m_list.GetItemCount(); ++other) {
    CriteriaRow& row = *RowOf(other);
    // With the box ticked and three channels on sensor 7, all three rows are changed; otherwise
    // only the selected entry passes.
    if (identical ? row.sensorId != sensorId : other != entry) continue;
    row.low = float(m_low.GetValue());
    row.high = float(m_high.GetValue());
    if (criterion) {
      row.minimum = float(m_minimum.GetValue());
      row.maximum = float(m_maximum.GetValue());
      // The algorithm goes along with the bounds, so a row of the same sensor that had no
      // criterion gets one.
      row.algorithmId = algorithm;
      row.checkCriterion = checked ? TRUE : FALSE;
    }
    ShowRow(other);
  }
  m_bModified = true;
}

// The sensor's defaults with the unit database open; false (the row left
// as it was) after a database error.
bool CSetCriterions::RestoreRow(CADODatabase& unit, CriteriaRow& row) {
  CRecSensor sensor(&unit);
  CString sql;
  sql.Format(_T("SELECT * FROM Sensor WHERE SensorID = %d"), int(row.sensorId));
  if (!OpenRecordQuery(sensor, sql, true)) {
    ShowAppMessage(m_hWnd, FormatMessageText(LoadLangString(kTextOutdatedUnitFile), {CString(_T("QZRUnit.dat"))}),
                   MB_OK | MB_ICONWARNING);
    return false;
  }
  // If the sensor is not found exactly once, the limits become 0 and the row still counts as
  // restored. The criterion is left alone.
  if (sensor.GetRecordCount() != 1) {
    row.low = row.high = 0.0f;
    return true;
  }
  TakeSensorDefaults(row, sensor);
  return true;
}

void CSetCriterions::OnRestore() {
  const int entry = SelectedEntry();
  if (entry < 0) return;
  CADODatabase unit;
  if (!OpenUnitDatabase(m_hWnd, unit)) return;
  RestoreRow(unit, *RowOf(entry));
  // The entry must be refreshed before the sort, after which its index may belong to another row.
  ShowRow(entry);
  m_bModified = true;
  m_nSortColumn = -1;
  SortBy(kLabelColumn);
}

void CSetCriterions::OnRestoreAll() {
  CADODatabase unit;
  // The database is opened before anything is changed, so a failure here leaves the rows and the
  // list alone. All rows then share this one connection.
  if (!OpenUnitDatabase(m_hWnd, unit)) return;
  const bool hadColumns = m_bCriterionColumns;
  // The flag starts again from false, and TakeSensorDefaults sets it when it meets a sensor with
  // an algorithm. Comparing it with hadColumns tells whether the list needs other columns.
  m_bCriterionColumns = false;
  for (CriteriaRow& row : m_rows) RestoreRow(unit, row);
  m_bModified = true;
  if (hadColumns != m_bCriterionColumns) {
    // Only the entries go; m_rows stays in place, and FillEntries links new entries to the same
    // rows below.
    m_list.DeleteAllItems();
    if (m_bCriterionColumns) {
      for (int i = 1; i <= 4; ++i) m_list.SetColumnWidth(i, kColumns[i].second);
      // The minimum goes in first, so that the maximum can take the index after it.
      m_list.InsertColumn(kMinimumColumn, LoadLangString(1410), LVCFMT_LEFT, kCriterionWidth);
      m_list.InsertColumn(kMaximumColumn, LoadLangString(1411), LVCFMT_LEFT, kCriterionWidth);
    } else {
      m_list.DeleteColumn(kMaximumColumn);
      m_list.DeleteColumn(kMinimumColumn);
      for (int i = 0; i < 4; ++i) m_list.SetColumnWidth(i + 1, kNarrowWidths[i]);
    }
    // Neither branch sets the label column's width, so it is done here for both before the columns
    // are fitted.
    m_list.SetColumnWidth(kLabelColumn, kColumns[0].second);
    FitListColumnsToWidth(m_list, m_bCriterionColumns ? 7 : 5);
    FillEntries();
  } else {
    // The columns are unchanged, so new figures in the existing entries will do; each entry finds
    // its row whatever the sort order.
    for (int entry = 0; entry < m_list.GetItemCount(); ++entry) ShowRow(entry);
  }
  m_nSortColumn = -1;
  SortBy(kLabelColumn);
}

// The dialog closes only after a successful write, so the user can try again or cancel.
void CSetCriterions::OnOK() {
  if (WriteRows()) EndDialog(IDOK);
}

// Every row, changed or not, in one transaction: a failure keeps the file
// as it was and the dialog open.
bool CSetCriterions::WriteRows() {
  CADODatabase settings;
  if (!OpenDataFile(settings, SettingsPath())) {
    WarnFileNotOpened(m_hWnd, _T("Settings.dat"));
    return false;
  }
  CRecPhysChCriterions stored(&settings);
  if (!CADORecordset::OpenTableChecked(&stored, false)) return false;
  try {
    settings.BeginTrans();
    for (int entry = 0; entry < m_list.GetItemCount(); ++entry) {
      const CriteriaRow& row = *RowOf(entry);
      CString criteria;
      criteria.Format(_T("PChannelNumber = %d AND SensorID = %d"), int(row.channel), int(row.sensorId));
      // The key is the same pair that LoadRow searches by, so the next opening finds what is
      // written here. The count is read again for each row, because the first AddNew fills a table
      // that was empty.
      if (stored.GetRecordCount() > 0 && stored.Find(criteria)) {
        stored.Edit();
      } else {
        stored.AddNew();
        stored.PChannelNumber = row.channel;
        stored.SensorID = row.sensorId;
      }
      stored.LowLimit = row.low;
      stored.HighLimit = row.high;
      // For a row without an algorithm the criterion fields are not set, so an existing record
      // keeps the ones it has.
      if (row.algorithmId > 0) {
        stored.CriterionMin = row.minimum;
        stored.CriterionMax = row.maximum;
        stored.AlgorithmID = row.algorithmId;
        stored.CheckCriterion = row.checkCriterion;
      }
      // A refused update is turned into an exception, so that it takes the same way through the
      // rollback as a database error.
      if (!stored.Update()) throw new CADOException(0, _T("update refused"));
    }
    settings.CommitTrans();
  } catch (CADOException* e) {
    // The exceptions are thrown as pointers, and the handler that catches one must free it with
    // Delete.
    e->Delete();
    // The rollback can fail as well, for instance when BeginTrans itself was what failed. Its
    // exception is swallowed here so that the message below still appears.
    try {
      settings.RollbackTrans();
    } catch (CADOException* again) {
      again->Delete();
    }
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  return true;
}

void CSetCriterions::OnCancel() {
  // The question comes only when a row has been changed; figures typed but not yet taken over by
  // OnSave do not count. No is the default button, so pressing Enter keeps the dialog open.
  if (m_bModified && ShowAppMessage(m_hWnd, LoadLangString(kTextDiscardChanges),
                                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  EndDialog(IDCANCEL);
}
