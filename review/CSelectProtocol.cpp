/*
 * Lets the user pick a script of the Scripts folder and makes it and its channel set the current
 * ones. Filling runs in one direction: the suite combo fills the category combo, which fills the
 * script list, all from one cached reading of the folder. Selecting a row loads the working
 * protocol copy at once and, if there is a preview, lists the script's screens. When Stored()
 * holds, the preview is dropped and only scripts that fit the reference script are listed. OnOK
 * checks the script's components on a worker thread behind a wait box, then confirms the channel
 * set change and remembers the script.
 */
#include "review/CSelectProtocol.h"

#include <system_error>

#include "datafiles/ContentComponentChecks.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ContentMissing.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticsCleanup.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ProgramObjects.h"
#include "db/ClientRecords.h"
#include "db/ScriptRecords.h"
#include "dialogs/CShowPhysicalChannels.h"
#include "dialogs/CWarningDlg.h"
#include "mfc/CDataExchange.h"
#include "mfc/CScrollBar.h"
#include "review/CEditProtocol.h"
#include "datafiles/BusyCursor.h"
#include "review/FilterCombo.h"
#include "scripts/CScriptCompatibility.h"
#include "datafiles/GlobalOptions.h"
#include "com/Activation.h"
#include "win32/DialogTemplate.h"
#include "win32/FileFind.h"

namespace {

constexpr DWORD kSelectProtocolHelpContext = 18;
constexpr int kTextChooseScript = 195;
constexpr int kTextNoScript = 51001;
constexpr int kTextSwitchOnEncoders = 582;
constexpr int kTextChooseReviewScript = 2245;

// Captions are empty because SetTexts loads them. The category combo and the edit button start
// disabled until there is a category or a selected script. The script list allows a single
// selection, which SelectedRow relies on.
void RegisterSelectProtocolTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT;
  win32::DialogTemplate dialog;
  dialog.cx = 440;
  dialog.cy = 420;
  dialog.items = {
      DialogItemTemplate{CSelectProtocol::kHeaderId, u"Static", u"", kLabel | SS_CENTER, 0, 7, 6, 426, 18},
      DialogItemTemplate{CSelectProtocol::kSuiteLabelId, u"Static", u"", kLabel, 0, 7, 28, 100, 10},
      DialogItemTemplate{CSelectProtocol::kSuiteId, u"ComboBox", u"", kCombo, 0, 108, 26, 136, 120},
      DialogItemTemplate{CSelectProtocol::kCategoryLabelId, u"Static", u"", kLabel, 0, 250, 28, 70, 10},
      DialogItemTemplate{CSelectProtocol::kCategoryId, u"ComboBox", u"", kCombo | CBS_SORT | WS_DISABLED, 0, 323, 26,
                         110, 120},
      DialogItemTemplate{CSelectProtocol::kScriptListId, WC_LISTVIEW, u"", kList | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0,
                         7, 44, 426, 140},
      DialogItemTemplate{CSelectProtocol::kScreenLabelId, u"Static", u"", kLabel, 0, 7, 190, 150, 10},
      DialogItemTemplate{CSelectProtocol::kPictureListId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                         333, 190, 100, 10},
      DialogItemTemplate{CSelectProtocol::kScreenListId, WC_LISTVIEW, u"", kList, 0, 7, 202, 426, 190},
      DialogItemTemplate{CSelectProtocol::kPhysicalConfigurationId, u"Button", u"", kButton, 0, 7, 398, 100, 16},
      DialogItemTemplate{CSelectProtocol::kEditId, u"Button", u"", kButton | WS_DISABLED, 0, 111, 398, 100, 16},
      DialogItemTemplate{CSelectProtocol::kBackId, u"Button", u"", kButton, 0, 245, 398, 58, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 309, 398, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 375, 398, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectProtocol::IDD), std::move(dialog));
}

// Each pair is a title text and a column width. Without file names the second column shrinks to 0
// and the first takes over its space, 301 + 302 = 603, so the total width stays the same.
CScreenPreviewList::Options PreviewOptions() {
  const bool names = GlobalOptions.ShowFileNames != 0;
  CScreenPreviewList::Options options;
  options.columns = {{1025, names ? 301 : 603}, {186, names ? 302 : 0}, {756, 235}, {2046, 133}};
  options.categoryColumn = true;
  return options;
}

// Ends in a backslash, so file names and patterns are appended directly.
CString ScriptsFolder() { return g_strDataRoot + _T("\\Scripts\\"); }

void WarnCannotOpen(HWND owner, const CString& name) {
  ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
}

void WarnChooseScript(HWND owner) { ShowWarningMessageId(owner, kTextChooseScript); }

}  // namespace

BEGIN_MESSAGE_MAP(CSelectProtocol, CReviewListDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectProtocol::kScriptListId, &CSelectProtocol::OnScriptColumnClick)
  ON_BN_CLICKED(CSelectProtocol::kEditId, &CSelectProtocol::OnEditScriptSettings)
  ON_BN_CLICKED(CSelectProtocol::kPhysicalConfigurationId, &CSelectProtocol::OnPhysicalConfiguration)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectProtocol::kScriptListId, &CSelectProtocol::OnScriptItemChanged)
  ON_BN_CLICKED(CSelectProtocol::kBackId, &CSelectProtocol::OnBack)
  ON_BN_CLICKED(CSelectProtocol::kPictureListId, &CSelectProtocol::OnPictureView)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectProtocol::kScreenListId, &CSelectProtocol::OnScreenColumnClick)
  ON_CBN_SELCHANGE(CSelectProtocol::kSuiteId, &CSelectProtocol::OnSuiteChanged)
  ON_NOTIFY(NM_DBLCLK, CSelectProtocol::kScriptListId, &CSelectProtocol::OnScriptDoubleClick)
  ON_CBN_SELCHANGE(CSelectProtocol::kCategoryId, &CSelectProtocol::OnCategoryChanged)
  ON_WM_CLOSE()
  ON_MESSAGE(CSelectProtocol::kComponentCheckDone, &CSelectProtocol::OnComponentCheckDone)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSelectProtocol::CSelectProtocol(CWnd* parent, int mode, int favourite)
    : CReviewListDialog(IDD, parent, kSelectProtocolHelpContext),
      m_nStartMode(mode),
      m_nMode(mode),
      m_nFavourite(favourite),
      m_strChannelSet(Program().m_strCurrentChannelSetFile),
      m_preview(PreviewOptions()) {
  // Runs once per program run, at the first construction, so the template is known before DoModal
  // needs it.
  static const bool registered = (RegisterSelectProtocolTemplate(), true);
  (void)registered;
}

// A std::thread destroyed while joinable ends the program, so the worker is joined here if it
// still is. The pending flag raised by OnOK is lowered with the object, however the dialog ended.
CSelectProtocol::~CSelectProtocol() {
  if (m_checkThread.joinable()) m_checkThread.join();
  g_bSessionStartPending = false;
}

void CSelectProtocol::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kCategoryId, m_categories);
  DDX_Control(pDX, kSuiteId, m_suites);
  DDX_Control(pDX, kScreenListId, m_screenList);
  DDX_Control(pDX, kScriptListId, m_scripts);
}

void CSelectProtocol::SetTexts() {
  SetWindowText(LoadLangString(184));
  CString header = LoadLangString(kTextChooseScript);
  // Three headers are possible. Stored() with a favourite replaces the text by 2245, neither of
  // the two appends the encoder reminder 582, and the mixed cases show text 195 alone.
  if (Stored() && m_nFavourite) header = LoadLangString(kTextChooseReviewScript);
  else if (!Stored() && !m_nFavourite) header += _T(" ") + LoadLangString(kTextSwitchOnEncoders);
  SetDlgItemText(kHeaderId, header);
  const std::pair<int, int> texts[] = {{kSuiteLabelId, 160}, {kCategoryLabelId, 2160}, {kScreenLabelId, 965},
                                       {kPictureListId, 959}, {kPhysicalConfigurationId, 2616},
                                       {kEditId, 744},        {IDOK, 1002},
                                       {kBackId, 660},        {IDCANCEL, 1003}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
  // Going back and editing are offered only when neither Stored() nor a favourite applies.
  if (Stored() || m_nFavourite) {
    GetDlgItem(kBackId)->ShowWindow(SW_HIDE);
    GetDlgItem(kEditId)->ShowWindow(SW_HIDE);
  }
}

BOOL CSelectProtocol::OnInitDialog() {
  CDialog::OnInitDialog();
  // The reference must be ready before the combos are filled, because FillCategoryCombo tests the
  // scripts against it. If it cannot be prepared, the dialog ends before it is shown.
  if (Stored()) {
    m_compatibility = std::make_unique<CScriptCompatibility>(m_hWnd);
    if (!m_compatibility->Prepare()) {
      m_compatibility.reset();
      EndDialog(IDCANCEL);
      return TRUE;
    }
  }
  m_scripts.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // Falls back to the script remembered by the last OK. It has to come before
  // LoadCurrentScriptFilters, which takes suite and category from the current script.
  if (!m_nFavourite && Program().m_strCurrentScriptFile.IsEmpty()) ReadLastScript();
  InsertColumns();
  SubclassList(m_scripts);
  m_bPreview = !Stored();
  if (m_bPreview) {
    m_preview.Setup(this, m_screenList);
    SubclassList(m_screenList);
  } else {
    for (int id : {kScreenListId, kPictureListId, kScreenLabelId}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  {
    const CBusyCursor busy;
    // The current script's suite and category are read first so that the combos can preselect
    // them.
    LoadCurrentScriptFilters();
    if (!FillSuiteCombo()) {
      // A dialog that closed without a word would leave the user guessing
      // why no session starts: say where the scripts were looked for.
      ShowContentMissing(m_hWnd, LoadLangString(kTextNoScript), ScriptsFolder());
      EndDialog(IDCANCEL);
      return TRUE;
    }
  }
  // Reset only after the lists are filled. Until here m_nMode holds the start mode, by which
  // OnScriptItemChanged recognises the selection made during filling and, in modes 2 and 3, leaves
  // the working copy alone.
  m_nMode = 0;
  SetTexts();
  return TRUE;
}

void CSelectProtocol::OnVScroll(UINT, UINT, CScrollBar* bar) { RepaintScrolledList(bar, {&m_screenList}, m_scripts); }

void CSelectProtocol::ReadLastScript() {
  CRecSettings row(&Program().m_dbClients);
  // With no table or no row the current script stays empty, and the list then opens without a
  // preselected row.
  if (!CADORecordset::OpenTableChecked(&row, true) || row.IsEOF()) return;
  // The name comes from a database: it must name a file of the folder.
  if (contentcopy::IsPlainName(row.ScriptFileName)) Program().m_strCurrentScriptFile = row.ScriptFileName;
}

// The column order is fixed: AppendRow writes, FinishScriptList reads back and
// CompareScriptEntries sorts by these indexes. Column 1 exists even at width 0, because its text
// is how a selected row is traced to its file. Its hidden width goes to the description, 204 + 204
// = 408.
void CSelectProtocol::InsertColumns() {
  const bool names = GlobalOptions.ShowFileNames != 0;
  // Activities, channel-set description and protocol are wide enough for
  // their titles in every language the suite ships, which the narrower
  // columns cut.
  const std::pair<int, int> columns[] = {{1025, names ? 204 : 408}, {186, names ? 204 : 0}, {168, 75}, {194, 66},
                                         {2029, 212},                {666, 138},              {2046, 133}};
  for (int i = 0; i < 7; ++i) m_scripts.InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
}

// Leaves both filters empty when there is no current script, its name is not plain or its file
// cannot be read.
void CSelectProtocol::LoadCurrentScriptFilters() {
  m_strSuite.Empty();
  m_strCategory.Empty();
  const CString& current = Program().m_strCurrentScriptFile;
  if (current.IsEmpty() || !contentcopy::IsPlainName(current)) return;
  const CFillingFileList filling;
  TScriptFileInfo info;
  if (!ReadScriptFileInfo(info, ScriptsFolder() + current, false)) return;
  m_strSuite = FilterTextOf(info.SuiteName, kTextNoSuite);
  m_strCategory = FilterTextOf(info.Category, kTextNoCategory);
}

// False means that the folder holds no script file at all. Unreadable scripts are reported but
// still count, so a folder with nothing else returns true and shows an empty list.
bool CSelectProtocol::FillSuiteCombo() {
  m_suites.ResetContent();
  CFilterComboFill fill(m_suites, m_strSuite, kTextAllSuites, kTextNoSuite);
  {
    const CFillingFileList filling;
    const std::vector<ScriptFile>& scripts = ScriptFiles();
    if (scripts.empty()) return false;
    for (const ScriptFile& script : scripts) {
      if (!script.readable)
        WarnCannotOpen(m_hWnd, ScriptsFolder() + script.name);
      else
        fill.Add(script.info.SuiteName);
    }
  }
  CString selected;
  // The selected entry may differ from the wanted suite, and the category filter below must follow
  // what the combo really shows.
  if (fill.Finish(selected)) m_strSuite = selected;
  FillCategoryCombo();
  return true;
}

// Disables the combo and empties the list before anything else, so the early return for a suite
// without usable scripts leaves a consistent, empty view.
void CSelectProtocol::FillCategoryCombo() {
  const CFillingFileList filling;
  m_categories.ResetContent();
  m_categories.EnableWindow(FALSE);
  ClearScriptList();
  const DWORD_PTR suiteKind = ChosenFilter(m_suites, m_strSuite);
  const CString& current = Program().m_strCurrentScriptFile;
  CFilterComboFill fill(m_categories, m_strCategory, kTextAllCategories, kTextNoCategory);
  for (const ScriptFile& script : ScriptFiles()) {
    if (!script.readable || !PassesFilter(script.info.SuiteName, m_strSuite, suiteKind)) continue;
    // The current script is the reference the others are tested against.
    if (Stored() && script.name.CompareNoCase(current) != 0 && !CompatibilityOf(script).compatible) continue;
    fill.Add(script.info.Category);
  }
  CString selected;
  // Without an entry the combo stays disabled and no list is filled.
  if (!fill.AddedAny() || !fill.Finish(selected)) return;
  m_categories.EnableWindow(TRUE);
  // A preselected entry keeps the category as the current script gave it.
  if (selected.CompareNoCase(m_strCategory) != 0) m_strCategory = selected;
  FillScripts(m_strCategory);
}

void CSelectProtocol::FillScripts(const CString& category) {
  if (Stored())
    FillScriptListForStoredSession(category);
  else
    FillScriptList(category);
}

void CSelectProtocol::FillScriptList(const CString& category) {
  const CFillingFileList filling;
  ClearScriptList();
  const DWORD_PTR suiteKind = ChosenFilter(m_suites, m_strSuite);
  CString chosenCategory;
  const DWORD_PTR categoryKind = ChosenFilter(m_categories, chosenCategory);
  // With file names displayed, an unreadable script goes on to the filters, as its name can still
  // identify the row. Otherwise it is dropped after the warning.
  const bool keepUnreadable = GlobalOptions.ShowFileNames != 0;
  for (const ScriptFile& script : ScriptFiles()) {
    if (!script.readable) {
      WarnCannotOpen(m_hWnd, script.name);
      if (!keepUnreadable) continue;
    }
    const TScriptFileInfo& info = script.info;
    if (!PassesFilter(info.SuiteName, m_strSuite, suiteKind) || !PassesFilter(info.Category, category, categoryKind))
      continue;
    // Unless all channel sets are wanted, a script must name the set that was current when the
    // dialog was created. The comparison ignores case, as Windows file names do.
    if (!m_bAllChannelSets && info.ChannelSet.CompareNoCase(m_strChannelSet) != 0) continue;
    const ChannelSetSummary& set = SummaryOf(info.ChannelSet, true);
    AppendRow(script.name, info, set.description, set.protocol);
  }
  FinishScriptList();
}

void CSelectProtocol::FillScriptListForStoredSession(const CString& category) {
  const CFillingFileList filling;
  ClearScriptList();
  CString chosenCategory;
  const DWORD_PTR categoryKind = ChosenFilter(m_categories, chosenCategory);
  const CString& current = Program().m_strCurrentScriptFile;
  // One protocol name serves all rows, because scripts of another encoder protocol do not pass the
  // compatibility test.
  const CString protocol = GetEncoderProtocolName(m_compatibility->EncoderProtocol());
  for (const ScriptFile& script : ScriptFiles()) {
    if (!script.readable) {
      WarnCannotOpen(m_hWnd, script.name);
      continue;
    }
    if (!PassesFilter(script.info.Category, category, categoryKind)) continue;
    // The current script is not tested, being the reference itself. Its row is built from the
    // reference record instead of the script file's information.
    if (script.name.CompareNoCase(current) == 0) {
      // The current script is listed as the session knows it.
      const CRecProtocol& reference = m_compatibility->ReferenceProtocol();
      TScriptFileInfo shown;
      shown.Description = reference.Description;
      shown.Duration = reference.Duration;
      shown.NumberOfActivities = reference.NumberOfActivities;
      shown.DateModified = reference.DateModified;
      AppendRow(current, shown, SummaryOf(m_strChannelSet, true).description, protocol);
      continue;
    }
    const Verdict& verdict = CompatibilityOf(script);
    if (verdict.compatible) AppendRow(script.name, script.info, verdict.channelSetDescription, protocol);
  }
  FinishScriptList();
}

// Reads the folder once and hands out the cached member itself, so m_bScriptFilesRead must not be
// cleared while a caller is still looping over the result.
const std::vector<CSelectProtocol::ScriptFile>& CSelectProtocol::ScriptFiles() {
  if (m_bScriptFilesRead) return m_scriptFiles;
  // Set before the search, so an empty folder is not searched again on every call.
  m_bScriptFilesRead = true;
  m_scriptFiles.clear();
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(ScriptsFolder() + _T("*.prt"), &entry);
  if (search == INVALID_HANDLE_VALUE) return m_scriptFiles;
  do {
    // The pattern also matches folders, which are not scripts.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ScriptFile& script = m_scriptFiles.emplace_back();
    script.name = entry.cFileName;
    // Unreadable files stay in the cache with the mark, so that each caller can decide whether to
    // warn, skip or list them.
    script.readable = ReadScriptFileInfo(script.info, ScriptsFolder() + script.name, false);
  } while (FindNextFile(search, &entry));
  FindClose(search);
  return m_scriptFiles;
}

// Keeps one summary for each channel set name, since many scripts may share a set. Failures are
// cached too, with an empty description and the protocol name for 255, so a bad file is not opened
// again for each row.
const CSelectProtocol::ChannelSetSummary& CSelectProtocol::SummaryOf(const CString& channelSet, bool warn) {
  auto known = m_channelSets.find(channelSet);
  if (known == m_channelSets.end()) {
    ChannelSetSummary summary{CString(), GetEncoderProtocolName(255)};
    TChannelSetFileInfo info;
    // The name comes from the script file: it must name a file of the folder.
    if (!channelSet.IsEmpty() && contentcopy::IsPlainName(channelSet) &&
        ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + channelSet, false)) {
      summary = {info.Description, GetEncoderProtocolName(uint8_t(info.ProtocolID)), uint8_t(info.ProtocolID), true};
    }
    known = m_channelSets.emplace(channelSet, summary).first;
  }
  ChannelSetSummary& summary = known->second;
  // The warning has its own mark, apart from the reading. A silent call from CompatibilityOf may
  // be the first to find the set unreadable, and a later call with warn still reports it, once.
  if (warn && !summary.readable && !summary.warned && !channelSet.IsEmpty()) {
    summary.warned = true;
    WarnCannotOpen(m_hWnd, channelSet);
  }
  return summary;
}

// The candidate's encoder protocol comes from the information already read,
// so another kind of encoder is turned away without a file opened.
const CSelectProtocol::Verdict& CSelectProtocol::CompatibilityOf(const ScriptFile& script) {
  // Verdicts are kept by file name. m_compatibility must exist at this point, so callers check
  // Stored() first.
  const auto known = m_verdicts.find(script.name);
  if (known != m_verdicts.end()) return known->second;
  Verdict verdict;
  // The test writes the channel set description straight into the local verdict, which is then
  // stored as a whole.
  CString* description = &verdict.channelSetDescription;
  // A script that names no set is told as the full test tells it.
  verdict.compatible =
      script.info.ChannelSet.IsEmpty()
          ? m_compatibility->IsScriptCompatible(script.name, description)
          : m_compatibility->IsScriptCompatible(script.name, script.info.ChannelSet,
                                                SummaryOf(script.info.ChannelSet, false).protocolId, description);
  return m_verdicts.emplace(script.name, verdict).first->second;
}

// The texts written here are also the source of the sort keys, so a column's format must remain
// one that FinishScriptList can parse.
void CSelectProtocol::AppendRow(const CString& fileName, const TScriptFileInfo& info,
                                const CString& channelSetDescription, const CString& protocol) {
  const int row = m_scripts.GetItemCount();
  CString activities;
  activities.Format(_T("%d"), int(info.NumberOfActivities));
  m_scripts.InsertItem(row, info.Description);
  m_scripts.SetItemText(row, 1, fileName);
  m_scripts.SetItemText(row, 2, FormatSecondsHMS(info.Duration));
  m_scripts.SetItemText(row, 3, activities);
  m_scripts.SetItemText(row, 4, channelSetDescription);
  m_scripts.SetItemText(row, 5, protocol);
  m_scripts.SetItemText(row, 6, info.DateModified.Format(0, LOCALE_USER_DEFAULT));
}

// Builds one sort entry per row from the displayed texts, links rows and entries, sorts the list
// and selects the current script again.
void CSelectProtocol::FinishScriptList() {
  const int rows = m_scripts.GetItemCount();
  // The vector gets its final size before any address is taken, because growing it later would
  // move the entries away from the rows' pointers.
  m_entries.resize(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    ScriptEntry& entry = m_entries[size_t(row)];
    entry.description = m_scripts.GetItemText(row, 0);
    entry.fileName = m_scripts.GetItemText(row, 1);
    // Turns the displayed time back into a number, so that the column sorts by length and not as
    // text.
    ParseTimeHMS(m_scripts.GetItemText(row, 2), entry.duration);
    entry.activities = int16_t(_ttoi(m_scripts.GetItemText(row, 3)));
    entry.channelSetDescription = m_scripts.GetItemText(row, 4);
    entry.protocol = m_scripts.GetItemText(row, 5);
    // Uses the same flags and locale as AppendRow, otherwise the displayed date might not be read
    // back.
    entry.dateModified.ParseDateTime(m_scripts.GetItemText(row, 6), 0, LOCALE_USER_DEFAULT);
  }
  // The entries stay where they are from here on: the rows point at them.
  for (int row = 0; row < rows; ++row) m_scripts.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_entries[size_t(row)]));
  m_sort.Reset();
  SortScriptList(0);
  const CString current = Program().m_strCurrentScriptFile;
  if (current.IsEmpty()) return;
  for (int row = 0; row < rows; ++row) {
    if (m_scripts.GetItemText(row, 1) != current) continue;
    GetDlgItem(kEditId)->EnableWindow(TRUE);
    m_strSelectedScript = current;
    // Setting the state raises LVN_ITEMCHANGED immediately, so OnScriptItemChanged loads this
    // script and its preview before the call returns.
    m_scripts.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_scripts.EnsureVisible(row, FALSE);
    return;
  }
}

// The rows go first because their item data points into m_entries.
void CSelectProtocol::ClearScriptList() {
  m_scripts.DeleteAllItems();
  m_entries.clear();
}

void CSelectProtocol::ClearScreenPreview() {
  // Without a preview Setup was never called, so the preview object is left alone.
  if (!m_bPreview) return;
  m_preview.Clear(false);
  m_screenList.Invalidate(TRUE);
  m_screenList.UpdateWindow();
}

// Receives the two rows' item data, which are pointers into m_entries, and the packed column and
// direction. An unknown column gives 0 and so treats all rows as equal.
int CALLBACK CSelectProtocol::CompareScriptEntries(LPARAM first, LPARAM second, LPARAM sortData) {
  const auto& a = *reinterpret_cast<const ScriptEntry*>(first);
  const auto& b = *reinterpret_cast<const ScriptEntry*>(second);
  const SortOrder order = SortOrder::Unpack(sortData);
  // Compares instead of subtracting, which avoids overflow and works for both number types.
  const auto compareNumbers = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  int result = 0;
  switch (order.column) {
    case 0: result = CompareListTexts(a.description, b.description); break;
    case 1: result = CompareListTexts(a.fileName, b.fileName); break;
    case 2: result = compareNumbers(a.duration, b.duration); break;
    case 3: result = compareNumbers(a.activities, b.activities); break;
    case 4: result = CompareListTexts(a.channelSetDescription, b.channelSetDescription); break;
    case 5: result = CompareListTexts(a.protocol, b.protocol); break;
    case 6: result = CompareListDates(a.dateModified, b.dateModified); break;
    default: break;
  }
  // Descending order flips the sign; equal entries stay at 0 either way.
  return order.ascending ? result : -result;
}

void CSelectProtocol::SortScriptList(int column) {
  m_scripts.SortItems(&CSelectProtocol::CompareScriptEntries, m_sort.Click(column).Pack());
}

void CSelectProtocol::OnScriptColumnClick(NMHDR* notify, LRESULT* result) {
  SortScriptList(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

// Gives -1 when nothing is selected, which the handlers test for.
int CSelectProtocol::SelectedRow() const { return m_scripts.GetNextItem(-1, LVNI_SELECTED); }

void CSelectProtocol::OnScriptItemChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  // The list also notifies about changes of text or image; only state changes matter here.
  if (!(change.uChanged & LVIF_STATE)) return;
  if (!(change.uNewState & LVIS_SELECTED)) {
    // A row that loses all its states empties the preview, so old screens do not remain when
    // nothing is selected.
    if (change.uNewState == 0 && change.uOldState != 0) ClearScreenPreview();
    return;
  }
  const int row = SelectedRow();
  if (row < 0) return WarnChooseScript(m_hWnd);
  GetDlgItem(kEditId)->EnableWindow(TRUE);
  const CString name = m_scripts.GetItemText(row, 1);
  CString channelSet;
  if (!GetScriptChannelSet(channelSet, name, m_hWnd, true)) return;
  // During the start the preselection of modes 2 and 3 keeps the working copy.
  if (m_nMode == 0 || m_nMode == 1) {
    // The script becomes current on selection, not first at OK. The name is set before the calls
    // that rebuild the working copy, because they are given no script name.
    Program().m_strCurrentScriptFile = name;
    if (Stored()) {
      m_strSelectedScript = name;
      // With Stored() the working copy is loaded by session number and not built from the selected
      // script; a favourite choice leaves the copy as it is.
      if (!m_nFavourite && !LoadSessionProtocolCopy(m_hWnd, g_nCurrentSessionID)) return;
    } else if (!ResetWorkingProtocolFile(m_hWnd) || !FillWorkingProtocolFromScript(m_hWnd, true)) {
      // A script that could not be loaded must not stay selected, or OnOK would accept it.
      m_scripts.SetItemState(row, 0, LVIS_SELECTED);
      return;
    }
  }
  // Must follow the rebuild above, because the preview reads the screen names from the working
  // Protocol.dat.
  if (m_bPreview) FillScreenPreview(channelSet);
}

bool CSelectProtocol::FillScreenPreview(const CString& channelSet) {
  const CFillingFileList filling;
  CADODatabase workingCopy;
  if (!OpenDataFile(workingCopy, g_strDataRoot + _T("\\Protocol.dat"))) {
    WarnCannotOpen(m_hWnd, _T("\\Protocol.dat"));
    return false;
  }
  CADORecordset screens(&workingCopy);
  // UNION drops duplicates, so a screen used in several steps or prompts is listed once. Steps of
  // type 1 are left out.
  if (!screens.Open(CADORecordset::openQuery,
                    _T("SELECT ScreenName FROM StepDurations WHERE StepType <> 1 \t\t\t\t\t")
                    _T("UNION SELECT ScreenName FROM PromptDurations"),
                    true)) {
    ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
    return false;
  }
  std::vector<CString> names;
  for (; !screens.IsEOF(); screens.MoveNext()) {
    CString name;
    screens.GetFieldTextAt(0, name);
    names.push_back(name);
  }
  // The set's name becomes part of a path below, so it is checked first. Cutting the last four
  // characters removes the dot and a three-letter extension: "Alpha.xyz" leads to the folder
  // "Screens\Alpha".
  if (names.empty() || !contentcopy::IsPlainName(channelSet)) return false;
  m_preview.FillNamedScreens(g_strDataRoot + _T("\\Screens\\") + channelSet.Left(channelSet.GetLength() - 4), names);
  return true;
}

void CSelectProtocol::OnPictureView() { m_preview.OnPictureList(); }

void CSelectProtocol::OnScreenColumnClick(NMHDR* notify, LRESULT* result) {
  m_preview.Sort(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CSelectProtocol::OnSuiteChanged() {
  const int selection = m_suites.GetCurSel();
  if (selection == CB_ERR) return;
  CString text;
  m_suites.GetLBText(selection, text);
  // Choosing the entry that is already active does not refill anything.
  if (text == m_strSuite) return;
  const CBusyCursor busy;
  m_strSuite = text;
  FillCategoryCombo();
  ClearScreenPreview();
}

void CSelectProtocol::OnCategoryChanged() {
  const int selection = m_categories.GetCurSel();
  if (selection == CB_ERR) return;
  CString text;
  m_categories.GetLBText(selection, text);
  if (text == m_strCategory) return;
  m_strCategory = text;
  // Cleared before the refill, because FinishScriptList may select the current script again and
  // thereby fill the preview anew.
  ClearScreenPreview();
  const CBusyCursor busy;
  FillScripts(m_strCategory);
}

// Makes the selected script's channel set current and, without Stored(), also applies its device
// configuration. The component check is costly and runs only for OK, not for the edit or view
// buttons.
bool CSelectProtocol::PrepareSelectedScript(bool forOk) {
  const CString script = Stored() ? m_strSelectedScript : Program().m_strCurrentScriptFile;
  if (Stored() && script.IsEmpty()) {
    WarnChooseScript(m_hWnd);
    return false;
  }
  CString channelSet;
  if (!GetScriptChannelSet(channelSet, script, m_hWnd, false) || !contentcopy::IsPlainName(channelSet)) return false;
  // Set before the component check, so the worker already finds the new channel set as the current
  // one.
  Program().m_strCurrentChannelSetFile = channelSet;
  if (forOk && m_bPreview) {
    if (!RunComponentCheck()) return false;
    // The findings are copied only after RunComponentCheck has joined the worker, so both threads
    // do not use the global at once.
    const TSessionMediaNeeds& needs = g_SessionMediaNeeds;
    m_sessionNeeds = {needs.movieInstruments, needs.audioKind6,     needs.dvdInstrument,  needs.dvdZoomSource,
                      needs.epInstrument,     needs.epStimulusKind, needs.videoInstrument};
  }
  if (Stored()) return true;
  TChannelSetFileInfo info;
  // An unreadable channel set is reported but does not stop the preparation: the method still
  // returns true.
  if (ReadChannelSetFileInfo(info, g_strDataRoot + _T("\\Channels\\") + channelSet, false))
    TakeDeviceConfiguration(info);
  else
    WarnCannotOpen(m_hWnd, channelSet);
  return true;
}

// Shows a modal wait box while the worker runs, which keeps this thread handling messages. The
// result is read only after the join, so it is final.
bool CSelectProtocol::RunComponentCheck() {
  m_bCheckResult = false;
  try {
    // The std::thread constructor throws when the system cannot start a thread; the check then
    // counts as failed.
    m_checkThread = std::thread([this] { RunScriptComponentCheck(); });
  } catch (const std::system_error&) {
    ShowWarningMessageId(m_hWnd, kTextNoThread);
    return false;
  }
  CWarningDlg wait(kTextProcessingFiles, this);
  // A fast worker may post its message before DoModal starts. It waits in the queue and is handled
  // only inside the modal loop, when this pointer is already set.
  m_pWaitDialog = &wait;
  wait.DoModal();
  m_pWaitDialog = nullptr;
  // The wait ends with the worker's message, which has joined it.
  if (m_checkThread.joinable()) m_checkThread.join();
  return m_bCheckResult;
}

void CSelectProtocol::RunScriptComponentCheck() {
  // COM is initialised for each thread separately, so the worker needs its own pair of calls.
  CoInitialize(nullptr);
  // Its questions are boxes owned by the dialog, so they are asked on the
  // user-interface thread, which sits in the wait box meanwhile.
  m_bCheckResult = CheckScriptMediaComponents(m_hWnd);
  // COM is closed before the message goes out, which leaves nothing to do afterwards. The message
  // is posted and not sent, because the receiving handler joins this thread and each would
  // otherwise wait for the other.
  CoUninitialize();
  ::PostMessage(m_hWnd, kComponentCheckDone, 0, 1);
}

LRESULT CSelectProtocol::OnComponentCheckDone(WPARAM, LPARAM lParam) {
  // A message that arrives after the thread was already joined elsewhere is ignored, since joining
  // twice would throw.
  if (lParam != 1 || !m_checkThread.joinable()) return 0;
  // Posting was the worker's last act: it ends at once.
  m_checkThread.join();
  if (m_pWaitDialog != nullptr) m_pWaitDialog->Finish();
  return 0;
}

// Passes on the script the choice was made for. A false answer makes OnOK return with the dialog
// still open.
bool CSelectProtocol::ConfirmChannelSetChange() {
  return RemoveStatisticsOfMissingChannels(false, false, m_hWnd,
                                           Stored() ? m_strSelectedScript : Program().m_strCurrentScriptFile);
}

// Keeps a single value: the first row is overwritten if there is one, and a row is added only to
// an empty table. ReadLastScript reads the same row. If the table cannot be opened, the choice is
// simply not remembered.
void CSelectProtocol::StoreScriptInSettings() {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.IsEOF())
    row.AddNew();
  else
    row.Edit();
  row.ScriptFileName = Program().m_strCurrentScriptFile;
  row.Update();
}

// After this CompatibilityOf may not be called any more, so it is the last step before the dialog
// ends.
void CSelectProtocol::CloseReferenceScript() { m_compatibility.reset(); }

void CSelectProtocol::OnOK() {
  if (SelectedRow() < 0) return WarnChooseScript(m_hWnd);
  if (!m_nFavourite) g_bSessionStartPending = true;
  {
    const CBusyCursor busy;
    // The order matters: the statistics are examined only once the new channel set is current and
    // the components were accepted. Either refusal leaves the dialog open.
    if (!PrepareSelectedScript(true) || !ConfirmChannelSetChange()) return;
  }
  // Remembered only after every check has passed, so an abandoned choice does not become the next
  // preselection.
  if (!m_nFavourite && !Program().m_strCurrentScriptFile.IsEmpty()) StoreScriptInSettings();
  CloseReferenceScript();
  EndDialog(IDOK);
}

void CSelectProtocol::OnCancel() {
  CloseReferenceScript();
  EndDialog(IDCANCEL);
}

void CSelectProtocol::OnClose() { OnCancel(); }

// Ends with IDCANCEL like a real cancel; m_bBack is what lets the caller tell the two apart.
void CSelectProtocol::OnBack() {
  m_bBack = true;
  EndDialog(IDCANCEL);
}

void CSelectProtocol::OnScriptDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click confirms the choice only when Stored() holds; otherwise it has no effect beyond
  // selecting the row.
  if (Stored()) OnOK();
}

void CSelectProtocol::OnEditScriptSettings() {
  if (SelectedRow() < 0) return WarnChooseScript(m_hWnd);
  // Preparing first makes the script's channel set and device configuration current before the
  // editor opens.
  if (!PrepareSelectedScript(false)) return;
  CEditProtocol editor;
  editor.DoModal();
  // A save may have made a new script or changed the listed one.
  if (!editor.m_bSaved) return;
  // Both caches are dropped before the refill, so scripts and channel sets are read from disk
  // again. The verdicts can stay, because the edit button is hidden whenever they are used.
  m_bScriptFilesRead = false;
  m_channelSets.clear();
  FillScripts(m_strCategory);
}

// The chosen script's channel set becomes the current one, which the view
// shows.
void CSelectProtocol::OnPhysicalConfiguration() {
  if (SelectedRow() < 0) return WarnChooseScript(m_hWnd);
  if (!PrepareSelectedScript(false)) return;
  CShowPhysicalChannels view(this);
  view.DoModal();
}
