/*
 * Offers the channel-set files that fit a reference layout of encoders and sensors, and keeps the
 * name of the one the user picks. In mode 0 the dialog loads the reference itself when it opens;
 * in other modes it compares with the values its members already hold. The category box is filled
 * before the list, because the list is filtered by the box's selection, and both scans apply the
 * same compatibility test. Alternatively the box can offer categories of screens, which follow the
 * selected row and filter nothing. While it works, the dialog sets two program-wide flags that its
 * destructor clears.
 */
#include "review/CSelectChannelSet.h"

#include <algorithm>

#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/UnitRecords.h"
#include "dialogs/CSetConfiguration.h"
#include "mfc/CDataExchange.h"
#include "datafiles/BusyCursor.h"
#include "review/FilterCombo.h"
#include "review/SortOrder.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "win32/FileFind.h"

namespace {

constexpr DWORD kSelectChannelSetHelpContext = 70;
constexpr int kTextEncoder = 287;
constexpr int kTextNoChannelSetFits = 310;
constexpr int kTextDownloadAgain = 509;
constexpr int kTextUnknownSensor = 543;
constexpr int kTextEncoderCount = 759;
constexpr int kTextNoReference = 963;
constexpr int kTextChooseOrCancel = 2010;
constexpr int kWearableProtocol = 7;

void RegisterSelectChannelSetTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 380;
  dialog.cy = 250;
  // The category box sorts itself, so an entry's position says nothing about when it was added.
  // The list allows a single selected row, which is why asking for the first selected row is
  // enough elsewhere.
  dialog.items = {
      DialogItemTemplate{CSelectChannelSet::kHeaderId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 6, 366, 18},
      DialogItemTemplate{CSelectChannelSet::kCategoryLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 28, 140, 10},
      DialogItemTemplate{CSelectChannelSet::kCategoryId, u"ComboBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 150, 26, 223, 120},
      DialogItemTemplate{CSelectChannelSet::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 7, 44,
                         366, 176},
      DialogItemTemplate{CSelectChannelSet::kPhysicalConfigurationId, u"Button", u"", kButton, 0, 7, 228, 150, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 251, 228, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 315, 228, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectChannelSet::IDD), std::move(dialog));
}

// Each channel-set file of the data root's "Channels" folder, by name.
template <class Visit>
void VisitChannelSets(Visit visit) {
  const CString folder = g_strDataRoot + _T("\\Channels\\");
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(folder + _T("*.chs"), &entry);
  // A missing folder and a folder without a matching file both end here, and the visitor is then
  // not called.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // The visitor gets the bare file name and the full path. Its result is not looked at, so
    // returning early skips one file but does not end the scan.
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) visit(CString(entry.cFileName), folder + entry.cFileName);
  } while (FindNextFile(search, &entry));
  FindClose(search);
}

// Whether the box holds the text in this letter case (its own search
// ignores case).
bool HoldsExactly(CComboBox& combo, const CString& text) {
  // By this comparison "Sleep" and "sleep" are two different categories.
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString entry;
    combo.GetLBText(i, entry);
    if (entry == text) return true;
  }
  return false;
}

// Without a backslash ReverseFind gives -1, so Mid starts at 0 and returns the whole text.
CString FileNameOf(const CString& path) { return path.Mid(path.ReverseFind(_T('\\')) + 1); }

}  // namespace

BEGIN_MESSAGE_MAP(CSelectChannelSet, CReviewListDialog)
  ON_CBN_SELCHANGE(CSelectChannelSet::kCategoryId, &CSelectChannelSet::OnCategoryChange)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectChannelSet::kListId, &CSelectChannelSet::OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, CSelectChannelSet::kListId, &CSelectChannelSet::OnDoubleClick)
  ON_BN_CLICKED(CSelectChannelSet::kPhysicalConfigurationId, &CSelectChannelSet::OnPhysicalConfiguration)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectChannelSet::kListId, &CSelectChannelSet::OnSelectionChange)
END_MESSAGE_MAP()

CSelectChannelSet::CSelectChannelSet(int mode, CWnd* parent, int keepNotice)
    : CReviewListDialog(IDD, parent, kSelectChannelSetHelpContext), m_nMode(uint8_t(mode)), m_nKeepNotice(keepNotice) {
  static const bool registered = (RegisterSelectChannelSetTemplate(), true);
  (void)registered;
  // -1 marks an input without a sensor. SensorsFit and ExplainNoFit skip such inputs, so a type
  // that is never filled in rules out no set.
  std::fill(std::begin(m_nReferenceSensorTypes), std::end(m_nReferenceSensorTypes), -1);
}

// The pending flag that ApplySelection raises is cleared here at the latest, so it does not
// outlast the dialog object.
CSelectChannelSet::~CSelectChannelSet() {
  g_nFillingFileList = 0;
  g_bSessionStartPending = false;
}

void CSelectChannelSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kCategoryId, m_combo);
}

void CSelectChannelSet::SetTexts() {
  SetWindowText(LoadLangString(750));
  SetDlgItemText(kHeaderId, LoadLangString(m_nMode == 1 ? 749 : 779));
  SetDlgItemText(kCategoryLabelId, LoadLangString(2308));
  SetDlgItemText(kPhysicalConfigurationId, LoadLangString(757));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

BOOL CSelectChannelSet::OnInitDialog() {
  CDialog::OnInitDialog();
  // Mode 0 cannot compare anything without its reference, so each failure closes the dialog at
  // once. The return is needed as well, since EndDialog does not stop this method from going on to
  // the scans.
  if (m_nMode == 0) {
    if (!LoadChannelSetSensorLayout(m_hWnd, m_nReferenceSensorTypes, m_nReferenceStatusWords,
                                    m_nReferenceEncoderCount)) {
      ShowWarningMessageId(m_hWnd, kTextNoReference);
      EndDialog(IDCANCEL);
      return TRUE;
    }
    if (!CollectAlgorithm64Channels(Program().m_strCurrentChannelSetFile, m_algorithm64, m_hWnd)) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
  }
  SetTexts();
  PrepareList(m_list);
  const bool names = GlobalOptions.ShowFileNames != 0;
  // With file names switched off the second column gets width 0 but still exists. The selection,
  // the sorting and the search for the current set all read the file name from it, so it must not
  // be left out.
  m_list.InsertColumn(0, LoadLangString(1025), LVCFMT_LEFT, names ? 270 : 540);
  m_list.InsertColumn(1, LoadLangString(186), LVCFMT_LEFT, names ? 270 : 0);
  const CBusyCursor busy;
  g_nFillingFileList = 1;
  FillCategoryCombo();
  // The box has to be filled by now, because its selection decides which sets are listed. The
  // result is false when no set at all fits, and ExplainNoFit has then told the user why.
  if (!FillChannelSetList()) EndDialog(IDCANCEL);
  return TRUE;
}

// The sensor and status comparisons cover at most four encoders, whatever count the reference
// gives: a count of 6 compares 4, and a negative one compares none.
int CSelectChannelSet::EncodersCompared() const { return std::clamp(int(m_nReferenceEncoderCount), 0, 4); }

bool CSelectChannelSet::SensorFits(int reference, int sensor) const {
  if (sensor == reference || reference == kUnknownSensor) return true;
  // Mode 1 accepts a different sensor just where the reference itself is the unknown saved type.
  // The other modes also accept types that count as interchangeable.
  if (m_nMode == 1) return reference == kUnknownSavedSensor;
  return SensorTypesInterchangeable(reference, sensor);
}

bool CSelectChannelSet::Algorithm64SettingsMatch(CADODatabase& file, const CString& path) {
  CRecVirtChanSett settings(&file);
  try {
    settings.OpenTable(CADORecordset::openTable, true);
    // Every file must give its settings; only a review compares the
    // generator settings of the session's reference.
    return m_nMode != 0 || m_algorithm64.nCount == 0 || HoldsAlgorithm64Channels(settings, m_algorithm64);
  } catch (CADOException* e) {
    // The try block covers the comparison as well as the opening, so a database error raised while
    // the settings are read is also reported as an outdated file.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, path);
    return false;
  }
}

bool CSelectChannelSet::SensorsFit(CRecPhysChan& channels, int16_t const statusWords[4]) {
  // A missing row fits: the set simply does not use that input.
  auto sensorOf = [&](int channel, int& sensor) {
    // When the channel has no row, sensor is left as it was and the caller has to go by the return
    // value.
    CString criteria;
    criteria.Format(_T("PChannelNumber = %d"), channel);
    if (!channels.Find(criteria)) return false;
    sensor = channels.SensorType;
    return true;
  };
  const int wearableWord = m_nReferenceStatusWords[0];
  // In this case a single input decides: a first status word of 1 picks channel 1, any other word
  // below 3 picks channel 2. The types must be equal, without the exceptions of SensorFits, and
  // neither the status words nor the other inputs are compared.
  if (m_nMode == 1 && g_nCurrentEncoderProtocol == kWearableProtocol && wearableWord < 3) {
    const int channel = wearableWord == 1 ? 1 : 2;
    int sensor = 0;
    return !sensorOf(channel, sensor) || sensor == m_nReferenceSensorTypes[channel - 1];
  }
  for (int encoder = 0; encoder < EncodersCompared(); ++encoder) {
    // The status words are compared exactly and before the sensors, so one differing word rejects
    // the set whatever its sensors are.
    if (statusWords[encoder] != m_nReferenceStatusWords[encoder]) return false;
    for (int input = 0; input < 10; ++input) {
      const int reference = m_nReferenceSensorTypes[10 * encoder + input];
      int sensor = 0;
      // Array positions count from 0 and channel numbers from 1, with ten inputs to an encoder:
      // encoder 1, input 2 is position 12 and channel 13.
      if (reference == -1 || !sensorOf(10 * encoder + input + 1, sensor)) continue;
      if (!SensorFits(reference, sensor)) return false;
    }
  }
  return true;
}

bool CSelectChannelSet::IsChannelSetCompatible(TChannelSetFileInfo info, const CString& path, bool showMessage) {
  // The encoder count and the protocol come from info, which the caller has already read, so most
  // of the work of opening the database is spared for sets that differ there.
  if (info.NumberOfEncoders != m_nReferenceEncoderCount) return false;
  if (info.ProtocolID != g_nCurrentEncoderProtocol) return false;
  CADODatabase file;
  if (!OpenDataFile(file, path)) {
    // The category scan passes false and the list scan true, so a file that does not open is named
    // once and not in both scans.
    if (showMessage) ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + FileNameOf(path), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!Algorithm64SettingsMatch(file, path)) return false;
  CRecPhysChan channels(&file);
  if (!CADORecordset::OpenTableChecked(&channels, true)) return false;
  return SensorsFit(channels, info.EncoderPhysChanStatus);
}

// Call this before the dialog opens, since OnInitDialog already fills the box according to the
// flag.
void CSelectChannelSet::ListScreenCategories(int conversionMode) {
  m_bScreenCategories = true;
  m_nConversionMode = conversionMode;
}

void CSelectChannelSet::FillCategoryCombo() {
  if (m_bScreenCategories) return FillScreenCategoryCombo();
  m_combo.ResetContent();
  CFilterComboFill fill(m_combo, m_strCategory, kTextAllCategories, kTextNoCategory);
  VisitChannelSets([&](const CString&, const CString& path) {
    TChannelSetFileInfo info;
    if (!ReadChannelSetFileInfo(info, path, false) || !IsChannelSetCompatible(info, path, false)) return;
    // Categories come from sets that passed the test, so a category found solely in unsuitable
    // sets is not added by this scan.
    fill.Add(info.Category);
  });
  CString selected;
  // Takes the category that the box ends up selecting, so that m_strCategory and the box agree.
  // Without a selection the text is cleared.
  if (fill.Finish(selected)) m_strCategory = selected;
  else m_strCategory.Empty();
}

bool CSelectChannelSet::ScreenCategorySource(CString& folder, CString& pattern) {
  if (m_nConversionMode == 1 && m_nMode != 2) {
    folder = g_strDataRoot + _T("\\ScreenTemplates");
    pattern = _T("\\*.stl");
    return true;
  }
  // The screens lie in a folder named after the selected set, without its four-character
  // extension. With no row selected there is no such folder; the result is false and the box stays
  // empty.
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return false;
  const CString set = m_list.GetItemText(row, 1);
  folder = g_strDataRoot + _T("\\Screens\\") + set.Left(std::max(0, set.GetLength() - 4));
  pattern = _T("\\*.scr");
  return true;
}

// Outdated screens are reported as a scan reports them, and the dialog's
// own scan goes on as it was.
void CSelectChannelSet::FillScreenCategoryCombo() {
  const int scanning = g_nFillingFileList;
  g_nFillingFileList = 1;
  m_combo.ResetContent();
  // A category chosen among the screens of the previously selected set need not exist for the new
  // one, so the choice is dropped.
  m_strCategory.Empty();
  CString folder, pattern;
  if (ScreenCategorySource(folder, pattern)) AddScreenCategories(folder, pattern);
  g_nFillingFileList = scanning;
}

// The scan runs in the folder it reads, like the program's other file
// lists, and leaves the program in its own folder, where the next file
// dialog starts.
void CSelectChannelSet::AddScreenCategories(const CString& folder, const CString& pattern) {
  ::SetCurrentDirectory(folder);
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(folder + pattern, &entry);
  // A failed search does not return early, because the last line must restore the current folder
  // in that case too.
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      TScreenFileInfo info;
      // A screen that cannot be read or has no category adds nothing to the box.
      if (!ReadScreenFileInfo(info, folder + _T("\\") + entry.cFileName, true) || info.Category.IsEmpty()) continue;
      if (!HoldsExactly(m_combo, info.Category)) m_combo.AddString(info.Category);
    } while (FindNextFile(search, &entry));
    FindClose(search);
  }
  ::SetCurrentDirectory(g_strAppFolder);
}

// Rebuilds the list from the files on disk, sorts it and selects the set in use. False means that
// no set could be offered even without a filter; an empty list under a chosen category still
// counts as success.
bool CSelectChannelSet::FillChannelSetList() {
  m_entries.clear();
  m_list.DeleteAllItems();
  const int selection = m_combo.GetCurSel();
  // Screen categories choose the screen's, they do not filter the sets.
  const DWORD_PTR kind = selection == CB_ERR || m_bScreenCategories ? filterAll : m_combo.GetItemData(selection);
  if (selection != CB_ERR) m_combo.GetLBText(selection, m_strCategory);
  const CString& current = Program().m_strCurrentChannelSetFile;
  int rows = 0;
  VisitChannelSets([&](const CString& name, const CString& path) {
    TChannelSetFileInfo info;
    if (!ReadChannelSetFileInfo(info, path, false)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // The filter comes before the compatibility test, so sets of other categories are not opened
    // for it. It applies to the set in use as well.
    if (!PassesFilter(info.Category, m_strCategory, kind)) return;
    CString description = info.Description;
    if (name.CompareNoCase(current) == 0) {
      // The set in use is offered whether or not it would pass.
      GetChannelSetDescription(description, name, m_hWnd, true);
    } else if (!IsChannelSetCompatible(info, path, true)) {
      return;
    }
    // rows is both the next free row and the count so far; it goes up once the second column is
    // written.
    m_list.InsertItem(rows, description);
    m_list.SetItemText(rows++, 1, name);
  });
  if (rows == 0 && kind == filterAll) {
    ExplainNoFit();
    return false;
  }
  // The item data of each row points into this vector, so it gets its full size before the first
  // address is taken. Growing it later could move the entries and leave the rows with dangling
  // pointers.
  m_entries.resize(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    m_entries[size_t(row)] = {m_list.GetItemText(row, 0), m_list.GetItemText(row, 1)};
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_entries[size_t(row)]));
  }
  // Sorting goes through the click state, so the state of earlier header clicks is reset before
  // the new rows are sorted by description.
  m_sort.Reset();
  SortByColumn(0);
  // The selection has to wait for the sorting, since the row numbers change there. Selecting the
  // row also sends a change notification, which fills the box when it offers screen categories.
  if (current.IsEmpty()) return true;
  for (int row = 0; row < rows; ++row) {
    if (m_list.GetItemText(row, 1) != current) continue;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
  }
  return true;
}

// Tells the user which encoders and sensors a set would have needed. The sensor names come from a
// table in the unit file; if that file or table cannot be opened, this explanation is not shown.
void CSelectChannelSet::ExplainNoFit() {
  const CString unitPath = g_strAppFolder + _T("\\QZRUnit.dat");
  CADODatabase unit;
  if (!OpenDataFile(unit, unitPath)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + _T("QZRUnit.dat"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CRecSensor sensors(&unit);
  if (!CADORecordset::OpenTableChecked(&sensors, true)) return;
  CString configuration;
  // A variable argument list takes plain values, so the text is passed as a character pointer and
  // the count as an int.
  configuration.Format(_T("%s: %d\n"), LoadLangString(kTextEncoderCount).GetString(), int(m_nReferenceEncoderCount));
  for (int encoder = 0; encoder < EncodersCompared(); ++encoder) {
    CString line;
    line.Format(_T("%s %d:\n"), LoadLangString(kTextEncoder).GetString(), encoder + 1);
    configuration += line;
    for (int input = 0; input < 10; ++input) {
      const int type = m_nReferenceSensorTypes[10 * encoder + input];
      if (type == -1) continue;
      // Inputs are named by encoder number and letter: encoder 0, input 2 is shown as 1C.
      line.Format(_T("%d%c "), encoder + 1, TCHAR('A' + input));
      CString name;
      if (type == kUnknownSensor || (m_nMode == 1 && type == kUnknownSavedSensor)) {
        name = LoadLangString(kTextUnknownSensor);
      } else {
        CString criteria;
        criteria.Format(_T("SensorID = %d"), type);
        // A type missing from the table leaves the name empty, and the line then shows just the
        // input.
        if (sensors.Find(criteria)) name = sensors.SensorType;
      }
      configuration += line + name + _T("\n");
    }
    configuration += _T("\n");
  }
  CString text;
  // The language text itself is the format, so each translation has to keep exactly one string
  // placeholder for the protocol name.
  text.Format(LoadLangString(kTextNoChannelSetFits).GetString(), GetEncoderProtocolName(g_nCurrentEncoderProtocol).GetString());
  text += configuration + _T("\n\n");
  if (m_nMode == 1) text += LoadLangString(kTextDownloadAgain);
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONEXCLAMATION);
}

// The list control calls this without a dialog object, so the column and direction arrive packed
// in sortData and the entries through the rows' item data. A column other than 0 or 1 makes all
// entries equal.
int CALLBACK CSelectChannelSet::CompareEntries(LPARAM first, LPARAM second, LPARAM sortData) {
  const auto& a = *reinterpret_cast<const TChannelSetListEntry*>(first);
  const auto& b = *reinterpret_cast<const TChannelSetListEntry*>(second);
  const SortOrder order = SortOrder::Unpack(sortData);
  int result = 0;
  if (order.column == 0) result = CompareListTexts(a.description, b.description);
  if (order.column == 1) result = CompareListTexts(a.fileName, b.fileName);
  return order.ascending ? result : -result;
}

void CSelectChannelSet::SortByColumn(int column) {
  // Click records the column in m_sort and returns the order to apply, so every call counts as a
  // header click.
  m_list.SortItems(&CSelectChannelSet::CompareEntries, m_sort.Click(column).Pack());
}

void CSelectChannelSet::OnColumnClick(NMHDR* notify, LRESULT* result) {
  SortByColumn(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CSelectChannelSet::OnCategoryChange() {
  const int selection = m_combo.GetCurSel();
  if (selection == CB_ERR) return;
  CString text;
  m_combo.GetLBText(selection, text);
  // Picking the same category again does not repeat the scan.
  if (text == m_strCategory) return;
  m_strCategory = text;
  if (m_bScreenCategories) return;
  // The old rows are removed and the empty list is painted at once, because the scan below keeps
  // the window from repainting and would leave them on view.
  m_list.DeleteAllItems();
  m_list.Invalidate(TRUE);
  m_list.UpdateWindow();
  const CBusyCursor busy;
  FillChannelSetList();
}

void CSelectChannelSet::OnSelectionChange(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  // The list also sends this notification when a row loses the selection or merely changes focus.
  // The box is refilled only when a row becomes selected, and only if it offers screen categories.
  if (!m_bScreenCategories || !(change.uChanged & LVIF_STATE) || !(change.uNewState & LVIS_SELECTED)) return;
  FillCategoryCombo();
}

bool CSelectChannelSet::ApplySelection() {
  // Emptied first, so that without a selected row the name stays empty, which is what OnOK tests.
  m_strSelectedFile.Empty();
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return false;
  g_nFillingFileList = 0;
  // The session start is announced just for dialogs created with a keepNotice of 0.
  if (m_nKeepNotice == 0) g_bSessionStartPending = true;
  m_strSelectedFile = m_list.GetItemText(row, 1);
  TChannelSetFileInfo info;
  if (!ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + m_strSelectedFile, false)) return false;
  TakeDeviceConfiguration(info);
  return true;
}

// The view shows the program's current set: the listed one stands in for
// it while the view is open.
void CSelectChannelSet::OnPhysicalConfiguration() {
  if (m_list.GetSelectedCount() != 1) {
    ShowWarningMessageId(m_hWnd, kTextSelectChannelSet);
    return;
  }
  CString& current = Program().m_strCurrentChannelSetFile;
  // This has to be a copy: current refers to the program's own string, which the next line
  // overwrites. DoModal returns when the view is closed, and the saved name goes back after that.
  const CString saved = current;
  current = m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
  CSetConfiguration view(0, this);
  view.DoModal();
  current = saved;
}

void CSelectChannelSet::OnOK() {
  ApplySelection();
  if (m_strSelectedFile.IsEmpty()) {
    ShowWarningMessageId(m_hWnd, kTextChooseOrCancel);
    return;
  }
  EndDialog(IDOK);
}

// Works exactly like OK, so a double-click beside the rows, with none selected, brings up the
// request to choose a set.
void CSelectChannelSet::OnDoubleClick(NMHDR*, LRESULT* result) {
  OnOK();
  *result = 0;
}

void CSelectChannelSet::OnCancel() {
  // After a cancel the caller finds no file name, even if an earlier attempt had stored one.
  m_strSelectedFile.Empty();
  EndDialog(IDCANCEL);
}
