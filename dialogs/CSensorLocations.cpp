/*
 * Shows the listed sensor inputs of the current channel set and lets the user give each a location
 * from one of two combo boxes. The rows come from the channel set and their locations from the
 * working settings, joined by the channel number that each row carries in its item data. A
 * selected row enables the box that suits its sensor type, and a choice there is written into the
 * row's location column. That column is the only store until OnOK, when StoreLocations writes the
 * filled rows to the working settings.
 */
#include "dialogs/CSensorLocations.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"

namespace {

// The EEG and EMG inputs; each \t of the statement is a tab.
constexpr const TCHAR* kListedChannelsQuery =
    _T("SELECT * FROM PhysicalChannels WHERE SensorType < 4 OR \t\t\t SensorType = 12 OR SensorType = 15 OR ")
    _T("SensorType = 19 OR \t\t\t SensorType = 1000 ORDER BY PChannelNumber");
// These texts are both the box entries and what is stored, so a changed spelling would no longer
// match locations saved earlier.
constexpr const TCHAR* kEegPositions[] = {_T("Fp1"), _T("Fp2"), _T("F3"), _T("F4"), _T("C3"), _T("C4"), _T("P3"),
                                          _T("P4"),  _T("O1"),  _T("O2"), _T("F7"), _T("F8"), _T("T3"), _T("T4"),
                                          _T("T5"),  _T("T6"),  _T("FZ"), _T("CZ"), _T("PZ")};
// Longer muscle names are cut to this length in the box, and so also in the list and the stored
// record.
constexpr int kMuscleTextLength = 50;

// EMG sensors take a muscle; the others an EEG position.
bool TakesMuscle(int sensorType) { return sensorType < 3 || sensorType == 19 || sensorType == 1000; }



void RegisterSensorLocationsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 320;
  dialog.cy = 230;
  // For a drop-down box the template height includes the opened list, hence 120 units for boxes
  // that look one line high.
  const DWORD dropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  dialog.items = {
      DialogItemTemplate{CSensorLocations::kListTitleId, u"Static", u"", kLabel, 0, 7, 7, 306, 10},
      ReportListItem(CSensorLocations::kListId, 7, 19, 306, 130, CSensorLocations::kListSelection),
      DialogItemTemplate{CSensorLocations::kEegTitleId, u"Static", u"", kLabel, 0, 7, 156, 150, 10},
      DialogItemTemplate{CSensorLocations::kEegBoxId, u"ComboBox", u"", dropList, 0, 7, 168, 150, 120},
      DialogItemTemplate{CSensorLocations::kEmgTitleId, u"Static", u"", kLabel, 0, 163, 156, 150, 10},
      DialogItemTemplate{CSensorLocations::kEmgBoxId, u"ComboBox", u"", dropList, 0, 163, 168, 150, 120},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 199, 208, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 259, 208, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSensorLocations::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSensorLocations, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CSensorLocations::kListId, &CSensorLocations::OnItemChanged)
  ON_CBN_SELCHANGE(CSensorLocations::kEegBoxId, &CSensorLocations::OnEegChosen)
  ON_CBN_SELCHANGE(CSensorLocations::kEmgBoxId, &CSensorLocations::OnEmgChosen)
  ON_MESSAGE(WM_HELP, &CSensorLocations::OnHelpRequest)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSensorLocations::CSensorLocations(CWnd* parent) : CDialog(IDD, parent) {
  // Registered at the first construction only; the template has to be known before DoModal.
  static const bool registered = (RegisterSensorLocationsTemplate(), true);
  (void)registered;
}

void CSensorLocations::AddColumns(CListCtrl& list) {
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  // Pairs of header text number and width, in the order of the Column values, because the rows are
  // filled by those indices.
  const std::pair<int, int> columns[] = {{349, 58}, {1025, 150}, {348, 95}, {2215, 163}};
  for (int i = 0; i < 4; ++i) list.InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
}

// Leaves the location column empty; ShowStoredLocations fills it afterwards where a record exists.
int CSensorLocations::AddChannelRow(CListCtrl& list, CRecPhysChan& channel) {
  CString input;
  input.Format(_T("%d %s"), int(channel.EncoderNumber), channel.EncoderChannel.GetString());
  const int row = list.InsertItem(list.GetItemCount(), input);
  list.SetItemText(row, kDescriptionColumn, channel.Description);
  list.SetItemText(row, kSensorColumn, GetSensorTypeName(channel.SensorType));
  // Packs the sensor type into the high word and the channel number into the low word: type 19 on
  // channel 5 gives 0x00130005. The casts to 16 bits keep a negative number from spilling into the
  // other half. OnItemChanged reads the type back with HIWORD, the store and load steps read the
  // channel with LOWORD.
  list.SetItemData(row, (DWORD_PTR(uint16_t(channel.SensorType)) << 16) | uint16_t(channel.PChannelNumber));
  return row;
}

bool CSensorLocations::HasListedChannels() {
  // An enable rule runs each time the menu opens: it reads the set quietly,
  // with no file check's messages and no upgrade.
  CADODatabase channelSet;
  // A set that cannot be opened or queried counts as having no inputs.
  if (!channelSet.Open(DialogChannelSetPath())) return false;
  CRecPhysChan channels(&channelSet);
  if (!OpenRecordQuery(channels, kListedChannelsQuery, true)) return false;
  bool listed = false;
  // Returning false ends the walk, so it stops at the first input that is not replaced by a
  // constant.
  ForEachRow(channels, [&] {
    listed = !IsReplacedInput(channels.PChannelNumber);
    return !listed;
  });
  return listed;
}

void CSensorLocations::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kEegBoxId, m_eegBox);
  DDX_Control(pDX, kEmgBoxId, m_emgBox);
}

BOOL CSensorLocations::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2697));
  SetDialogTexts(*this, {{kListTitleId, 2698}, {kEegTitleId, 2714}, {kEmgTitleId, 2715}, {IDOK, kTextOk},
                         {IDCANCEL, kTextCancel}});
  AddColumns(m_list);
  // Goes together with OnVScroll, which repaints the list when a scroll message reaches the
  // dialog.
  SubclassListForRepaint(m_list, *this);
  FillBoxes();
  FillList();
  // No row is selected at the start, and TakeChoice ignores the boxes until one is.
  m_nSelectedRow = -1;
  return TRUE;
}

void CSensorLocations::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_list); }

// Each muscle name is a language text, numbered consecutively from kFirstMuscleText: 4200 to 4239
// for the 40 muscles.
void CSensorLocations::FillBoxes() {
  for (const TCHAR* position : kEegPositions) m_eegBox.AddString(position);
  for (int i = 0; i < kMuscles; ++i) m_emgBox.AddString(LoadLangString(kFirstMuscleText + i).Left(kMuscleTextLength));
}

void CSensorLocations::FillList() {
  m_list.DeleteAllItems();
  {
    // The inner block destroys the record set and the channel set database before
    // ShowStoredLocations opens the working settings.
    CADODatabase channelSet;
    if (!OpenDataFile(channelSet, DialogChannelSetPath())) {
      WarnFileNotOpened(m_hWnd, DialogChannelSetPath());
      return;
    }
    CRecPhysChan channels(&channelSet);
    if (!OpenRecordQuery(channels, kListedChannelsQuery, true)) {
      ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentChannelSetFile);
      return;
    }
    ForEachRow(channels, [&] {
      // Applies the same filter as HasListedChannels, so the two agree on whether there is
      // anything to list.
      if (!IsReplacedInput(channels.PChannelNumber)) AddChannelRow(m_list, channels);
      return true;
    });
  }
  // With no rows there is nothing to match, and the working settings are not opened.
  if (m_list.GetItemCount() > 0) ShowStoredLocations();
}

void CSensorLocations::ShowStoredLocations() {
  CADODatabase workingCopy;
  if (!OpenDataFile(workingCopy, DialogWorkingCopyPath())) {
    WarnFileNotOpened(m_hWnd, DialogWorkingCopyPath());
    return;
  }
  CRecSensorLocations locations(&workingCopy);
  if (!OpenRecordTables({&locations}, true)) {
    ReportOutdatedDataFile(m_hWnd, _T("SettingsTemp.dat"));
    return;
  }
  // An empty table leaves the location column blank and spares the searches.
  if (locations.GetRecordCount() == 0) return;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    CString criteria;
    // The channel number is the key between a row and its record; a channel without a record keeps
    // its empty location.
    criteria.Format(_T("PChannelNumber = %d"), int(LOWORD(m_list.GetItemData(row))));
    if (locations.Find(criteria)) m_list.SetItemText(row, kLocationColumn, locations.Location);
  }
}

void CSensorLocations::OnItemChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  // Both boxes are switched off first, so at most the one that suits the selected row ends up
  // enabled.
  m_eegBox.EnableWindow(FALSE);
  m_emgBox.EnableWindow(FALSE);
  if (change->iItem >= 0 && (change->uNewState & LVIS_SELECTED)) {
    m_nSelectedRow = change->iItem;
    // Types below 3, 19 and 1000 lead to the muscle box, the other listed types 3, 12 and 15 to
    // the position box.
    CComboBox& box = TakesMuscle(HIWORD(m_list.GetItemData(m_nSelectedRow))) ? m_emgBox : m_eegBox;
    box.EnableWindow(TRUE);
    const CString location = m_list.GetItemText(m_nSelectedRow, kLocationColumn);
    if (location.IsEmpty()) {
      box.SetCurSel(-1);
    } else {
      // A location from elsewhere that neither box lists leaves the box as
      // it was.
      const int entry = box.FindString(-1, location);
      // SetCurSel sends no CBN_SELCHANGE, so showing a stored location does not run TakeChoice and
      // write it back.
      if (entry != CB_ERR) box.SetCurSel(entry);
    }
    return;
  }
  // Reached when a row loses its selection: both boxes are now disabled and are emptied too, so no
  // entry of the former row stays visible.
  m_nSelectedRow = -1;
  m_eegBox.SetCurSel(-1);
  m_emgBox.SetCurSel(-1);
}

void CSensorLocations::OnEegChosen() { TakeChoice(m_eegBox); }
void CSensorLocations::OnEmgChosen() { TakeChoice(m_emgBox); }

void CSensorLocations::TakeChoice(CComboBox& box) {
  // Without a selected row or a chosen entry there is nothing to copy.
  if (m_nSelectedRow < 0 || box.GetCurSel() < 0) return;
  CString text;
  box.GetLBText(box.GetCurSel(), text);
  // Changes only the list; the working settings stay as they are until OK, so Cancel drops the
  // choice.
  m_list.SetItemText(m_nSelectedRow, kLocationColumn, text);
}

void CSensorLocations::OnOK() {
  // An empty list closes at once without touching the working settings. Otherwise a failed store
  // keeps the dialog and its entries open.
  if (m_list.GetItemCount() == 0 || StoreLocations()) EndDialog(IDOK);
}

// Every row with a location, into its record or a new one; false (the
// dialog stays open) when the working copy cannot take them.
bool CSensorLocations::StoreLocations() {
  CADODatabase workingCopy;
  if (!OpenDataFile(workingCopy, DialogWorkingCopyPath())) {
    WarnFileNotOpened(m_hWnd, DialogWorkingCopyPath());
    return false;
  }
  CRecSensorLocations locations(&workingCopy);
  try {
    locations.OpenTable(CADORecordset::openTable, false);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      const CString location = m_list.GetItemText(row, kLocationColumn);
      // An empty location is passed over, so it neither creates a record nor clears an existing
      // one.
      if (location.IsEmpty()) continue;
      const int channel = LOWORD(m_list.GetItemData(row));
      CString criteria;
      criteria.Format(_T("PChannelNumber = %d"), channel);
      // An existing record is edited rather than added again, which avoids a second record for the
      // same channel. Only a new one needs its channel number set.
      if (locations.Find(criteria)) {
        locations.Edit();
      } else {
        locations.AddNew();
        locations.PChannelNumber = short(channel);
      }
      locations.Location = location;
      locations.Update();
    }
  } catch (CADOException* e) {
    // The exception is caught by pointer and must be released by its own Delete.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("SettingsTemp.dat"));
    return false;
  }
  return true;
}
