/*
 * Narrows the channel sets by suite and category, then offers the screens of the one picked. The
 * fills form a chain, from suites to set categories to the set list to the screens, and a new
 * choice at one level starts the fills below it. The name of the current set is kept in the
 * program object, which this dialog clears, sets and compares as the selection moves. A row picked
 * by the user is applied from a short timer, while the row selected after a fill is applied
 * directly. OK collects the screens and their needs and, in mode 0, stores the choice before
 * closing.
 */
#include "review/CSelectScreens.h"

#include "RenderEngine/Driver.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ContentMissing.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CShowPhysicalChannels.h"
#include "mfc/CDataExchange.h"
#include "datafiles/BusyCursor.h"
#include "review/FilterCombo.h"
#include "review/SortOrder.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/Profile.h"

namespace {

using List = CScreenPreviewList;

constexpr int kTextNoChannelSet = 51000;
constexpr DWORD kSelectScreensHelpContext = 17;

// Builds the template in memory with empty texts, which SetTexts fills in later. The set list is
// limited to one selected row, since everything below it depends on a single set; the screen list
// is not, because several screens can be taken.
void RegisterSelectScreensTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  dialog.cx = 420;
  dialog.cy = 400;
  dialog.items = {
      DialogItemTemplate{CSelectScreens::kHeaderId, u"Static", u"", kLabel, 0, 7, 6, 406, 18},
      DialogItemTemplate{CSelectScreens::kSuiteLabelId, u"Static", u"", kLabel, 0, 7, 28, 130, 10},
      DialogItemTemplate{CSelectScreens::kSuiteId, u"ComboBox", u"", kCombo, 0, 140, 26, 200, 120},
      DialogItemTemplate{CSelectScreens::kSetCategoryLabelId, u"Static", u"", kLabel, 0, 7, 44, 130, 10},
      DialogItemTemplate{CSelectScreens::kSetCategoryId, u"ComboBox", u"", kCombo | CBS_SORT, 0, 140, 42, 200, 120},
      DialogItemTemplate{CSelectScreens::kSetListLabelId, u"Static", u"", kLabel, 0, 7, 60, 200, 10},
      DialogItemTemplate{CSelectScreens::kSetListId, WC_LISTVIEW, u"", kList | LVS_SINGLESEL, 0, 7, 72, 406, 90},
      DialogItemTemplate{CSelectScreens::kScreenCategoryLabelId, u"Static", u"", kLabel, 0, 7, 170, 260, 10},
      DialogItemTemplate{List::kCategoryComboId, u"ComboBox", u"", kCombo | CBS_SORT, 0, 270, 168, 143, 120},
      DialogItemTemplate{CSelectScreens::kScreenListLabelId, u"Static", u"", kLabel, 0, 7, 184, 100, 10},
      DialogItemTemplate{List::kPictureListId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 270, 184,
                         143, 10},
      DialogItemTemplate{List::kListId, WC_LISTVIEW, u"", kList, 0, 7, 196, 406, 176},
      DialogItemTemplate{List::kInformationId, u"Button", u"", kButton, 0, 7, 378, 90, 16},
      DialogItemTemplate{CSelectScreens::kPhysicalConfigurationId, u"Button", u"", kButton, 0, 101, 378, 100, 16},
      DialogItemTemplate{CSelectScreens::kBackId, u"Button", u"", kButton, 0, 227, 378, 58, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 291, 378, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 355, 378, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectScreens::IDD), std::move(dialog));
}

// When file names are hidden, their column keeps its place with width 0 and the first column takes
// its share: 166 + 166 becomes 332 + 0. The column numbers therefore stay the same with either
// setting.
CScreenPreviewList::Options ListOptions() {
  const bool names = GlobalOptions.ShowFileNames != 0;
  CScreenPreviewList::Options options;
  options.columns = {{1025, names ? 166 : 332}, {186, names ? 166 : 0}, {2046, 133}};
  options.fullPathInWarning = true;
  options.batchReportPerFill = true;
  return options;
}

// Each channel-set file of the data root's "Channels" folder with its
// information; an unreadable one is named (text 189 with its path).
template <class Visit>
bool ForEachChannelSet(HWND owner, Visit visit) {
  const CString folder = g_strDataRoot + _T("\\Channels\\");
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(folder + _T("*.chs"), &entry);
  // False means that nothing matched the pattern, or that the folder could not be searched. A
  // folder whose matching files all turn out to be unreadable still gives true, with no visit
  // made.
  if (search == INVALID_HANDLE_VALUE) return false;
  g_nFillingFileList = 1;
  do {
    // In a do-while loop, continue goes on to the FindNextFile condition, so a skipped directory
    // or unreadable file still moves the search forward.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    TChannelSetFileInfo info;
    const CString path = folder + entry.cFileName;
    if (!ReadChannelSetFileInfo(info, path, false)) {
      ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
      continue;
    }
    visit(CString(entry.cFileName), info);
  } while (FindNextFile(search, &entry));
  FindClose(search);
  // The flag covers the whole search, including the visits and any message box. Nothing between
  // setting and clearing it may return early, or it would stay set and the search handle would
  // stay open.
  g_nFillingFileList = 0;
  return true;
}

}  // namespace

// The probe is called through this pointer, so another function of the same signature can take its
// place without a change to CheckOpenGL.
CSelectScreens::OpenGLProbe CSelectScreens::s_probeOpenGL = &qz::ProbeOpenGL;

BEGIN_MESSAGE_MAP(CSelectScreens, CReviewListDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectScreens::kSetListId, &CSelectScreens::OnChannelSetColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectScreens::kSetListId, &CSelectScreens::OnChannelSetItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, CScreenPreviewList::kListId, &CSelectScreens::OnScreenColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CScreenPreviewList::kListId, &CSelectScreens::OnScreenItemChanged)
  ON_WM_TIMER()
  ON_BN_CLICKED(CSelectScreens::kBackId, &CSelectScreens::OnBack)
  ON_CBN_SELCHANGE(CScreenPreviewList::kCategoryComboId, &CSelectScreens::OnScreenCategoryChange)
  ON_CBN_SELCHANGE(CSelectScreens::kSetCategoryId, &CSelectScreens::OnChannelSetCategoryChange)
  ON_CBN_SELCHANGE(CSelectScreens::kSuiteId, &CSelectScreens::OnSuiteChange)
  ON_BN_CLICKED(CScreenPreviewList::kPictureListId, &CSelectScreens::OnPictureList)
  ON_BN_CLICKED(CScreenPreviewList::kInformationId, &CSelectScreens::OnScreenInformation)
  ON_BN_CLICKED(CSelectScreens::kPhysicalConfigurationId, &CSelectScreens::OnPhysicalConfiguration)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSelectScreens::CSelectScreens(CWnd* parent, int mode)
    : CReviewListDialog(IDD, parent, kSelectScreensHelpContext), m_nMode(mode), m_screens(ListOptions()) {
  // The initialiser of a static local runs once per process, so further dialogs find the template
  // already registered. It has to be there before the dialog window is created from its number.
  static const bool registered = (RegisterSelectScreensTemplate(), true);
  (void)registered;
}

CSelectScreens::~CSelectScreens() {
  // OnOK raises this flag in mode 0 and leaves it raised on success. It thus lasts until the
  // dialog object is destroyed, not just until DoModal returns.
  g_bSessionStartPending = false;
}

void CSelectScreens::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSuiteId, m_suites);
  DDX_Control(pDX, kSetCategoryId, m_setCategories);
  DDX_Control(pDX, kSetListId, m_sets);
  DDX_Control(pDX, CScreenPreviewList::kCategoryComboId, m_screenCategories);
  DDX_Control(pDX, CScreenPreviewList::kListId, m_screenList);
}

void CSelectScreens::SetTexts() {
  SetWindowText(LoadLangString(196));
  // Only a session start (mode 0) gets the second text, joined to the first by a space.
  SetDlgItemText(kHeaderId, m_nMode == 0 ? LoadLangString(577) + _T(" ") + LoadLangString(582) : LoadLangString(577));
  const std::pair<int, int> texts[] = {{kSuiteLabelId, 160},
                                       {kSetCategoryLabelId, 2308},
                                       {kSetListLabelId, 187},
                                       {kScreenCategoryLabelId, 161},
                                       {kScreenListLabelId, 197},
                                       {CScreenPreviewList::kPictureListId, 959},
                                       {CScreenPreviewList::kInformationId, 2692},
                                       {kPhysicalConfigurationId, 2616},
                                       {kBackId, 660},
                                       {IDOK, 1002},
                                       {IDCANCEL, 1003}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
}

bool CSelectScreens::LoadSavedChoice() {
  {
    // The inner block ends the life of the Settings recordset before the favourite is read. An
    // empty table is no failure: the members simply keep the values they had.
    CRecSettings row(&Program().m_dbClients);
    if (!CADORecordset::OpenTableChecked(&row, true)) return false;
    if (!row.IsEOF()) {
      m_strChannelSet = row.ODChannelSetFileName;
      ReadODScreens(row, m_nScreenCount, m_strScreens);
    }
  }
  // Mode 1 reads the favourite into the same members after the Settings row, so the favourite's
  // values come last. In any other mode the first test is true and the favourite is not read at
  // all.
  return m_nMode != 1 || ReadFavouriteScreens(m_hWnd, true, m_strChannelSet, m_nScreenCount, m_strScreens);
}

// Derives the starting filters from the saved set and its screens. Each early return leaves the
// program's current set empty, as OnInitDialog has just made it, so FillChannelSetList then
// selects no row. The suite and set category already found are kept and still narrow the lists.
void CSelectScreens::LoadPreselection() {
  m_strSuite.Empty();
  m_strSetCategory.Empty();
  if (m_strChannelSet.IsEmpty()) return;
  TChannelSetFileInfo set;
  // The saved name comes from a database: it must name a file of the folder.
  if (!contentcopy::IsPlainName(m_strChannelSet) ||
      !ReadChannelSetFileInfo(set, g_strDataRoot + _T("\\Channels\\") + m_strChannelSet, false)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + m_strChannelSet, MB_OK | MB_ICONWARNING);
    return;
  }
  m_strSuite = FilterTextOf(set.SuiteName, kTextNoSuite);
  m_strSetCategory = FilterTextOf(set.Category, kTextNoCategory);
  if (m_strScreens[0].IsEmpty()) return;
  // The screens of a set lie in a folder named after the set file without its four-character
  // extension: "Alpha.chs" leads to "Screens\Alpha".
  const CString folder = g_strDataRoot + _T("\\Screens\\") + m_strChannelSet.Left(m_strChannelSet.GetLength() - 4);
  CString& category = m_screens.Category();
  // The count comes from stored data, so it is cut to five before it is used as an index.
  for (int i = 0; i < std::min(m_nScreenCount, 5); ++i) {
    const CString path = folder + _T("\\") + m_strScreens[size_t(i)];
    TScreenFileInfo screen;
    if (!contentcopy::IsPlainName(m_strScreens[size_t(i)]) || !ReadScreenFileInfo(screen, path, false)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
      return;
    }
    const CString screenCategory = FilterTextOf(screen.Category, kTextNoCategory);
    if (i == 0) {
      category = screenCategory;
    } else if (screenCategory.CompareNoCase(category) != 0) {
      // One filter has to show all the saved screens. With categories "Rest", "rest" and "Work",
      // the second matches because case is ignored, and the third switches the filter to all
      // categories. One difference settles it, so the remaining screens are not read.
      category = FilterEntryText(kTextAllCategories);
      break;
    }
  }
  // Set only after the set and the screens examined could be read; this name is what makes
  // FillChannelSetList select the saved row.
  Program().m_strCurrentChannelSetFile = m_strChannelSet;
}

// The order matters here. The base call attaches the controls, the saved choice supplies the
// filters, and the screens to preselect are handed over before FillSuiteCombo, whose chain of
// fills runs right down to the screen list.
BOOL CSelectScreens::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  if (!LoadSavedChoice()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  const bool names = GlobalOptions.ShowFileNames != 0;
  m_sets.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const std::pair<int, int> columns[] = {{1025, names ? 120 : 240}, {186, names ? 120 : 0}, {666, 92}, {2046, 133}};
  for (int i = 0; i < 4; ++i) m_sets.InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
  m_screens.Setup(this, m_screenCategories, m_screenList);
  SubclassList(m_sets);
  SubclassList(m_screenList);
  // A name left from earlier use must not select a row if the preselection gives up early.
  Program().m_strCurrentChannelSetFile.Empty();
  LoadPreselection();
  const CBusyCursor busy;
  if (m_nScreenCount > 0)
    m_screens.Preselect(std::vector<CString>(m_strScreens.begin(), m_strScreens.begin() + std::min(m_nScreenCount, 5)));
  if (!FillSuiteCombo()) {
    ShowContentMissing(m_hWnd, LoadLangString(kTextNoChannelSet), g_strDataRoot + _T("\\Channels"));
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Set after the first chain of fills. Until then FillChannelSetList looks for the saved set;
  // from now on it takes the first row, because the user has changed a filter.
  m_bInitialised = true;
  return TRUE;
}

// Offers the suites of all readable sets and then fills the levels below. False comes only from
// the folder search, and OnInitDialog answers it by closing the dialog.
bool CSelectScreens::FillSuiteCombo() {
  m_suites.ResetContent();
  CFilterComboFill fill(m_suites, m_strSuite, kTextAllSuites, kTextNoSuite);
  if (!ForEachChannelSet(m_hWnd, [&](const CString&, const TChannelSetFileInfo& info) { fill.Add(info.SuiteName); }))
    return false;
  CString selected;
  if (fill.Finish(selected)) m_strSuite = selected;
  FillChannelSetCategoryCombo();
  return true;
}

void CSelectScreens::FillChannelSetCategoryCombo() {
  m_setCategories.ResetContent();
  // Rows go before entries, because the item data of each row points into m_setEntries.
  m_sets.DeleteAllItems();
  m_setEntries.clear();
  const DWORD_PTR suiteKind = ChosenFilter(m_suites, m_strSuite);
  CFilterComboFill fill(m_setCategories, m_strSetCategory, kTextAllCategories, kTextNoCategory);
  ForEachChannelSet(m_hWnd, [&](const CString&, const TChannelSetFileInfo& info) {
    // Only sets that pass the suite filter contribute, so no category is offered that would be
    // empty for the chosen suite.
    if (PassesFilter(info.SuiteName, m_strSuite, suiteKind)) fill.Add(info.Category);
  });
  CString selected;
  if (!fill.Finish(selected)) return;
  m_strSetCategory = selected;
  FillChannelSetList();
}

void CSelectScreens::ClearScreens() {
  m_screens.Clear(true);
}

// Lists the sets that pass both filters, sorts them, selects one and brings up its screens. With
// no matching set it stops early, leaving the set list and the screens empty.
void CSelectScreens::FillChannelSetList() {
  m_sets.DeleteAllItems();
  m_setEntries.clear();
  ClearScreens();
  const DWORD_PTR suiteKind = ChosenFilter(m_suites, m_strSuite);
  const DWORD_PTR categoryKind = ChosenFilter(m_setCategories, m_strSetCategory);
  int rows = 0;
  ForEachChannelSet(m_hWnd, [&](const CString& name, const TChannelSetFileInfo& info) {
    if (!PassesFilter(info.SuiteName, m_strSuite, suiteKind) || !PassesFilter(info.Category, m_strSetCategory, categoryKind))
      return;
    m_sets.InsertItem(rows, info.Description);
    m_sets.SetItemText(rows, 1, name);
    m_sets.SetItemText(rows, 2, GetEncoderProtocolName(info.ProtocolID));
    m_sets.SetItemText(rows++, 3, info.DateModified.Format(0, LOCALE_USER_DEFAULT));
  });
  if (rows == 0) return;
  // Sized once, before any address is taken. Growing the vector after this point would move the
  // entries and leave the rows with dangling pointers.
  m_setEntries.resize(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    TChannelSetListEntry& entry = m_setEntries[size_t(row)];
    entry = {m_sets.GetItemText(row, 0), m_sets.GetItemText(row, 1), m_sets.GetItemText(row, 2), COleDateTime()};
    // The date is parsed back from the text shown, so sorting by date is no finer than the format
    // in the column.
    entry.dateModified.ParseDateTime(m_sets.GetItemText(row, 3), 0, LOCALE_USER_DEFAULT);
    m_sets.SetItemData(row, reinterpret_cast<DWORD_PTR>(&entry));
  }
  m_setSort.Reset();
  SortChannelSets(0);
  CString& current = Program().m_strCurrentChannelSetFile;
  // The row is looked up after sorting, since sorting moves rows. It is stored before SetItemState
  // below, whose notification arrives during that call and is recognised as the dialog's own by
  // this number.
  m_nCurrentRow = -1;
  if (m_bInitialised) {
    m_nCurrentRow = 0;
    current = m_sets.GetItemText(0, 1);
  } else {
    for (int row = 0; row < rows && m_nCurrentRow < 0; ++row)
      if (m_sets.GetItemText(row, 1) == current) m_nCurrentRow = row;
  }
  // A saved set that no listed file names exactly is not taken.
  if (current.IsEmpty() || m_nCurrentRow < 0) return;
  m_sets.SetItemState(m_nCurrentRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_sets.EnsureVisible(m_nCurrentRow, FALSE);
  // The current name already equals the selected row here, so ApplyChannelSet takes over the
  // device configuration without filling the screens a second time.
  m_screens.FillCategoryCombo();
  ApplyChannelSet();
}

// Makes the selected row the current set. False means only that no row is selected; a file that
// has vanished or cannot be read gives true but changes neither the device configuration nor the
// current name.
bool CSelectScreens::ApplyChannelSet() {
  const int row = m_sets.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return false;
  m_nCurrentRow = row;
  const CString name = m_sets.GetItemText(row, 1);
  const CString path = g_strDataRoot + _T("\\Channels\\") + name;
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return true;
  TChannelSetFileInfo info;
  if (!ReadChannelSetFileInfo(info, path, false)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
    return true;
  }
  TakeDeviceConfiguration(info);
  // Refills the screens only for a different set, so opening the physical configuration of the
  // current set keeps the screens the user has selected.
  if (name != Program().m_strCurrentChannelSetFile) {
    Program().m_strCurrentChannelSetFile = name;
    m_screens.FillCategoryCombo();
  }
  return true;
}

// The listed set becomes the current one, which the view shows.
void CSelectScreens::OnPhysicalConfiguration() {
  if (m_sets.GetSelectedCount() != 1) {
    ShowWarningMessageId(m_hWnd, kTextSelectChannelSet);
    return;
  }
  ApplyChannelSet();
  CShowPhysicalChannels view(this);
  view.DoModal();
}

// Receives the addresses that FillChannelSetList stored as item data, and the column and direction
// packed by SortChannelSets. Descending order is the negated result, so equal rows stay equal both
// ways.
int CALLBACK CSelectScreens::CompareChannelSetEntries(LPARAM first, LPARAM second, LPARAM sortData) {
  const auto& a = *reinterpret_cast<const TChannelSetListEntry*>(first);
  const auto& b = *reinterpret_cast<const TChannelSetListEntry*>(second);
  const SortOrder order = SortOrder::Unpack(sortData);
  int result = 0;
  switch (order.column) {
    case 0: result = CompareListTexts(a.description, b.description); break;
    case 1: result = CompareListTexts(a.fileName, b.fileName); break;
    case 2: result = CompareListTexts(a.protocol, b.protocol); break;
    case 3: result = CompareListDates(a.dateModified, b.dateModified); break;
    default: break;
  }
  return order.ascending ? result : -result;
}

void CSelectScreens::SortChannelSets(int column) {
  m_sets.SortItems(&CSelectScreens::CompareChannelSetEntries, m_setSort.Click(column).Pack());
}

void CSelectScreens::OnChannelSetColumnClick(NMHDR* notify, LRESULT* result) {
  SortChannelSets(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CSelectScreens::OnChannelSetItemChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  if (!(change.uChanged & LVIF_STATE)) return;
  // The dialog's own selection of the current row passes unnoticed.
  if (change.iItem == m_nCurrentRow && change.uNewState != 0) return;
  if ((change.uNewState & LVIS_SELECTED) && change.iItem != m_nCurrentRow) {
    // The old screens are cleared and the empty list is painted at once, so they are not shown
    // beside the new set while it loads.
    m_screenList.DeleteAllItems();
    m_screenList.Invalidate(TRUE);
    m_screenList.UpdateWindow();
    m_screenCategories.ResetContent();
    m_screenCategories.EnableWindow(FALSE);
    m_screens.StopPreselecting();
    // Loading waits until this notification has been handled. Setting the same timer again
    // replaces the pending one, so moving quickly through several rows loads only the row selected
    // when it fires.
    SetTimer(kApplyTimer, 1, nullptr);
  } else if (change.uNewState == 0 && change.uOldState != 0) {
    // A row has lost its selection. If another was picked, its own notification follows and starts
    // the timer; otherwise no set is current until one is selected. Emptying the name also makes
    // ApplyChannelSet refill the screens if the same row is picked again.
    m_screenList.DeleteAllItems();
    m_nCurrentRow = -1;
    Program().m_strCurrentChannelSetFile.Empty();
  }
}

void CSelectScreens::OnTimer(UINT_PTR id) {
  if (id != kApplyTimer) return;
  // A window timer repeats until it is killed. It is stopped first because ApplyChannelSet can
  // show a message box, whose message loop would deliver further ticks.
  KillTimer(kApplyTimer);
  const CBusyCursor busy;
  ApplyChannelSet();
}

void CSelectScreens::OnSuiteChange() {
  CString text;
  if (m_suites.GetCurSel() != CB_ERR) m_suites.GetLBText(m_suites.GetCurSel(), text);
  // Choosing the same suite again leaves the set and the selected screens alone.
  if (text == m_strSuite) return;
  m_strSuite = text;
  FillChannelSetCategoryCombo();
}

void CSelectScreens::OnChannelSetCategoryChange() {
  CString text;
  if (m_setCategories.GetCurSel() != CB_ERR) m_setCategories.GetLBText(m_setCategories.GetCurSel(), text);
  if (text == m_strSetCategory) return;
  m_strSetCategory = text;
  // The emptied list is painted before the refill, which opens every set file and can take a
  // while.
  m_sets.DeleteAllItems();
  m_sets.Invalidate(TRUE);
  m_sets.UpdateWindow();
  FillChannelSetList();
}

void CSelectScreens::OnScreenCategoryChange() {
  if (m_sets.GetNextItem(-1, LVNI_SELECTED) < 0) return;
  m_screens.OnCategoryChange();
}

void CSelectScreens::OnScreenColumnClick(NMHDR* notify, LRESULT* result) {
  m_screens.Sort(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CSelectScreens::OnScreenItemChanged(NMHDR* notify, LRESULT* result) {
  m_screens.OnItemChanged(*reinterpret_cast<NMLISTVIEW*>(notify));
  *result = 0;
}

void CSelectScreens::OnPictureList() { m_screens.OnPictureList(); }

void CSelectScreens::OnScreenInformation() { m_screens.OpenDocument(); }

void CSelectScreens::OnVScroll(UINT, UINT, CScrollBar* bar) { RepaintScrolledList(bar, {&m_screenList}, m_sets); }

void CSelectScreens::OnBack() {
  m_bBack = true;
  EndDialog(IDCANCEL);
}

// Probes first and decides afterwards, so the probe runs even when the hint is turned off. The
// popup appears if no context could be made or swap control is missing, with the version as 0 and
// 0 if the probe wrote none.
void CSelectScreens::CheckOpenGL(CWnd* owner) {
  int major = 0, minor = 0;
  bool swapControl = true;
  const bool probed = s_probeOpenGL(major, minor, swapControl, owner->m_hWnd);
  if (GlobalOptions.Show_OpenGL_Version_Message == 0 || (probed && swapControl)) return;
  CShowFileNamesPopup popup(owner, CShowFileNamesPopup::kindOldOpenGL);
  popup.m_nOpenGLMajor = major;
  popup.m_nOpenGLMinor = minor;
  popup.DoModal();
  const int show = popup.m_bDontShowAgain ? 0 : 1;
  // Writes only on a change: with the option at 1, an unticked box gives 1 and nothing is stored,
  // while a ticked box gives 0 and updates both the option and the ini file.
  if (show == GlobalOptions.Show_OpenGL_Version_Message) return;
  GlobalOptions.Show_OpenGL_Version_Message = show;
  WritePrivateProfileString(_T("GENERAL_OPTIONS"), _T("Show_OpenGL_Version_Message"), show ? _T("1") : _T("0"),
                            g_strDataRoot + _T("\\Focusline.ini"));
}

// Changes the existing row and does not create one, so an empty table gives false. The screens
// come from the members, which OnOK must fill beforehand.
bool CSelectScreens::StoreInSettingsRow() {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false) || row.IsEOF()) return false;
  row.Edit();
  row.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
  WriteODScreens(row, m_nScreenCount, m_strScreens);
  row.Update();
  return true;
}

void CSelectScreens::OnOK() {
  if (!m_screens.SelectionCountFits()) return;
  const int selected = int(m_screenList.GetSelectedCount());
  // Raised before the needs are gathered, so every later exit that keeps the dialog open has to
  // lower it again.
  if (m_nMode == 0) g_bSessionStartPending = true;
  const auto warnStimulus = [&] { ShowWarningMessageId(m_hWnd, kTextOneStimulus); };
  if (!m_screens.GatherNeeds(m_hWnd, m_needs, warnStimulus)) {
    g_bSessionStartPending = false;
    return;
  }
  TakeScreenNames(m_strScreens, m_screens.ChosenFileNames());
  m_nScreenCount = selected;
  m_strChannelSet = Program().m_strCurrentChannelSetFile;
  if (m_nMode == 0) {
    if (m_needs.video) CheckOpenGL(this);
    // If the choice cannot be stored, the dialog stays open with the selection intact and the user
    // can try again or cancel.
    if (!StoreInSettingsRow()) {
      g_bSessionStartPending = false;
      return;
    }
  }
  EndDialog(IDOK);
}
