/*
 * Builds a new script from the outline held by the parent window. OnInitDialog copies an empty
 * script to a working file, writes its protocol, activity and step rows and fills the lists. The
 * two spin positions name the current activity and step: a spin click first saves the controls to
 * the database, then the edit's change notice loads the newly chosen rows. OnOK saves the step on
 * show, copies the screens into the outline, closes the file and moves it. These calls share the
 * open m_script, and m_initialised silences the edit handlers until the rows exist.
 */
#include "dialogs/CPreScript.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/FileInfoReaders.h"
#include "db/ChannelSetRecords.h"
#include "db/ScriptRecords.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "mfc/CFileFind.h"
#include "win32/FileApi.h"
#include "win32/UserCursor.h"

namespace {

constexpr int kTextVersionMismatch = 1422;
constexpr int kTextNoDescription = 513;
constexpr int kTextNoScreen = 669;
constexpr int kTextActivity = 294;
constexpr int kTextStep = 296;
constexpr const TCHAR* kWorkingFile = _T("Protocols.dat");
// The name the version warning gives, as the installation's users know it.
constexpr const TCHAR* kScriptTemplateName = _T("Protocol.emp");

// Indexed by kind minus one, so the order is that of the kinds: activity kind 2 takes text 529.
constexpr int kActivityKindTexts[] = {528, 529, 530, 531, 532};
constexpr int kStepKindTexts[] = {533, 534, 2438, 2439};

// The grid's columns: title text and width in twips.
constexpr struct {
  int title;
  int twips;
} kGridColumns[] = {{2030, 2000}, {2032, 2395}, {2031, 1900}, {2033, 2390}};

// The statistics list's value of an array item: its index above, the
// algorithm below; a plain channel's is 0.
constexpr DWORD ArrayItemValue(int index, int algorithm) { return DWORD(index) * 65536u + DWORD(algorithm); }

// Builds the template in memory and registers it under the id that the constructor hands to
// CDialog, so it has to run before the dialog window is created.
void RegisterPreScriptTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  // UDS_SETBUDDYINT makes a spin write its position into its edit. That write raises the EN_CHANGE
  // on which the loading of activities and steps depends.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
  // Without LBS_NOTIFY the voice list would send no LBN_SELCHANGE, and OnSelchangeVoicePromptList
  // would not run.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY;
  win32::DialogTemplate dialog;
  dialog.cx = 430;
  dialog.cy = 322;
  // The order matters: UDS_AUTOBUDDY takes the preceding window as buddy, so each spin has to
  // follow its edit directly. It is the tab order as well.
  dialog.items = {
      DialogItemTemplate{CPreScript::kDescriptionLabelId, u"Static", u"", kLabel, 0, 7, 7, 200, 8},
      DialogItemTemplate{CPreScript::kDescriptionId, u"Edit", u"", kEdit, 0, 7, 17, 200, 13},
      DialogItemTemplate{CPreScript::kCategoryLabelId, u"Static", u"", kLabel, 0, 223, 7, 200, 8},
      DialogItemTemplate{CPreScript::kCategoryId, u"Edit", u"", kEdit, 0, 223, 17, 200, 13},
      DialogItemTemplate{CPreScript::kGridId, charts::kFlexGridClass, u"", WS_VISIBLE | WS_BORDER, 0, 7, 36, 416, 100},
      DialogItemTemplate{CPreScript::kActivityLabelId, u"Static", u"", kLabel, 0, 7, 142, 64, 8},
      DialogItemTemplate{CPreScript::kActivityEditId, u"Edit", u"", kEdit | ES_READONLY, 0, 7, 152, 40, 13},
      DialogItemTemplate{CPreScript::kActivitySpinId, UPDOWN_CLASS, u"", kSpin, 0, 47, 152, 10, 13},
      DialogItemTemplate{CPreScript::kStepLabelId, u"Static", u"", kLabel, 0, 79, 142, 64, 8},
      DialogItemTemplate{CPreScript::kStepEditId, u"Edit", u"", kEdit | ES_READONLY, 0, 79, 152, 40, 13},
      DialogItemTemplate{CPreScript::kStepSpinId, UPDOWN_CLASS, u"", kSpin, 0, 119, 152, 10, 13},
      DialogItemTemplate{CPreScript::kContinueRepeatId, u"Button", u"", kCheckBox, 0, 151, 154, 272, 10},
      DialogItemTemplate{CPreScript::kScreenLabelId, u"Static", u"", kLabel, 0, 7, 172, 130, 8},
      DialogItemTemplate{CPreScript::kScreenListId, u"ListBox", u"", kList, 0, 7, 182, 130, 82},
      DialogItemTemplate{CPreScript::kVoiceLabelId, u"Static", u"", kLabel, 0, 145, 172, 130, 8},
      DialogItemTemplate{CPreScript::kVoiceListId, u"ListBox", u"", kList, 0, 145, 182, 130, 82},
      DialogItemTemplate{CPreScript::kStatisticsLabelId, u"Static", u"", kLabel, 0, 283, 172, 140, 8},
      DialogItemTemplate{CPreScript::kStatisticsListId, u"SysListView32", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 283, 182, 140, 82},
      DialogItemTemplate{CPreScript::kArrayItemsId, u"Button", u"", kCheckBox & ~WS_VISIBLE, 0, 283, 266, 140, 10},
      DialogItemTemplate{CPreScript::kTextPromptLabelId, u"Static", u"", kLabel, 0, 7, 268, 200, 8},
      DialogItemTemplate{CPreScript::kTextPromptId, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 7,
                         278, 270, 36},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 313, 300, 52, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 371, 300, 52, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CPreScript::IDD), std::move(dialog));
}

// A cell or title of the grid: a blank, then the value.
CString Cell(const CString& value) { return _T(" ") + value; }
CString Cell(int value) {
  CString text;
  text.Format(_T("%d"), value);
  return Cell(text);
}

// Loading and saving both use this text, so they address the same rows; activity 2, step 3 gives
// "ActivityNumber = 2 AND StepNumber = 3".
CString StepCriteria(int activity, int step) {
  CString criteria;
  criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d"), activity, step);
  return criteria;
}

// Gives an empty text when nothing is selected, because GetCurSel is then negative.
CString SelectedText(const CListBox& list) {
  CString text;
  if (list.GetCurSel() >= 0) list.GetText(list.GetCurSel(), text);
  return text;
}

// Selects the first item equal to the text in any letter case; nothing
// for an empty text.
void SelectIgnoringCase(CListBox& list, const CString& text) {
  // Clearing first means that a stored name no longer in the list leaves nothing selected, instead
  // of the previous step's choice.
  list.SetCurSel(-1);
  if (text.IsEmpty()) return;
  for (int item = 0; item < list.GetCount(); ++item) {
    CString shown;
    list.GetText(item, shown);
    if (shown.CompareNoCase(text) != 0) continue;
    list.SetCurSel(item);
    return;
  }
}

}  // namespace

// UDN_DELTAPOS arrives before a spin moves and EN_CHANGE after it has written the new number. The
// first therefore saves the old step and the second loads the new one.
BEGIN_MESSAGE_MAP(CPreScript, CDialog)
  ON_EN_CHANGE(CPreScript::kActivityEditId, &CPreScript::OnChangeActivityNumber)
  ON_EN_CHANGE(CPreScript::kStepEditId, &CPreScript::OnChangeStepNumber)
  ON_NOTIFY(UDN_DELTAPOS, CPreScript::kActivitySpinId, &CPreScript::OnDeltaposActivitySpin)
  ON_NOTIFY(UDN_DELTAPOS, CPreScript::kStepSpinId, &CPreScript::OnDeltaposStepSpin)
  ON_LBN_SELCHANGE(CPreScript::kVoiceListId, &CPreScript::OnSelchangeVoicePromptList)
  ON_BN_CLICKED(CPreScript::kArrayItemsId, &CPreScript::OnIncludeArrayItems)
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HELP, &CPreScript::OnHelpRequest)
END_MESSAGE_MAP()

CPreScript::CPreScript(CWnd* parent, int sourceKind) : CDialog(IDD, parent), m_sourceKind(sourceKind) {
  // A local static is initialised once, so the classes and the template are registered at the
  // first construction only, however many dialogs follow.
  static const bool registered = (charts::RegisterChartClasses(), RegisterPreScriptTemplate(), true);
  (void)registered;
  // Both openers hold the outline the same way; the source kind says which
  // opener it is.
  if (auto* holder = dynamic_cast<CDownloadOutlineHolder*>(parent)) m_outline = &holder->GetDownloadOutline();
}

// A kind outside 1 to 5 gives an empty name, which CreateScriptRows then stores as the
// description.
CString CPreScript::GetActivityKindName(int kind) {
  return kind >= 1 && kind <= 5 ? LoadLangString(kActivityKindTexts[kind - 1]) : CString();
}

// Step kinds run from 1 to 4, and kind 3 takes text 2438; other values give an empty name.
CString CPreScript::GetStepKindName(int kind) {
  return kind >= 1 && kind <= 4 ? LoadLangString(kStepKindTexts[kind - 1]) : CString();
}

// Runs once from CDialog::OnInitDialog, which attaches the controls, and again at each UpdateData.
// After the attaching only the description, category and text prompt move between members and
// window.
void CPreScript::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kContinueRepeatId, m_continueRepeat);
  DDX_Control(pDX, kStepSpinId, m_stepSpin);
  DDX_Control(pDX, kActivitySpinId, m_activitySpin);
  DDX_Control(pDX, kStatisticsListId, m_statisticsList);
  DDX_Control(pDX, kVoiceListId, m_voiceList);
  DDX_Control(pDX, kScreenListId, m_screenList);
  DDX_Text(pDX, kDescriptionId, m_description);
  // A text over the limit makes UpdateData(TRUE) return FALSE, at which OnOK stops. The check has
  // to follow the exchange of the same field, since a failure puts the focus back there.
  DDV_MaxChars(pDX, m_description, kMaxTextLength);
  DDX_Control(pDX, kGridId, m_grid);
  DDX_Text(pDX, kTextPromptId, m_textPrompt);
  DDX_Text(pDX, kCategoryId, m_category);
  DDV_MaxChars(pDX, m_category, kMaxTextLength);
  DDX_Control(pDX, kArrayItemsId, m_arrayItems);
}

CString CPreScript::ScriptPath() const { return g_strDataRoot + _T("\\") + kWorkingFile; }

void CPreScript::WarnDatabase() {
  CString text;
  text.Format(LoadLangString(kTextVersionMismatch).GetString(), kScriptTemplateName);
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
}

// Used where the initialisation fails. The result 0 differs from both IDOK and IDCANCEL, so the
// caller can tell a failed start from the user's choice.
void CPreScript::EndInitialisation(INT_PTR result) {
  ::SetCursor(m_previousCursor);
  EndDialog(int(result));
}

BOOL CPreScript::OnInitDialog() {
  // Attaches the control members, so it has to come before the calls below that use them.
  CDialog::OnInitDialog();
  m_previousCursor = ::SetCursor(::LoadCursor(::GetModuleHandle(nullptr), MAKEINTRESOURCE(3049)));
  SetControlTexts();
  SetUpGrid();
  SetUpStatisticsList();
  // The outline is null when the parent is not a CDownloadOutlineHolder. Testing it here lets the
  // later methods use the pointer without a check.
  if (!m_outline || !PrepareWorkingFile()) {
    EndInitialisation(0);
    return TRUE;
  }
  // FillStatisticsChannelList reads this check box to choose its filter, so the state is set
  // before the lists are filled.
  m_arrayItems.SetCheck(BST_UNCHECKED);
  // The rows come first; creating them also sets the spins. The change notices this raises return
  // at once, because m_initialised is still false.
  if (!CreateScriptRows() || !FillScreenList() || !FillVoicePromptList() || !FillStatisticsChannelList()) {
    m_script.Close();
    EndInitialisation(0);
    return TRUE;
  }
  ::SetCursor(m_previousCursor);
  m_initialised = true;
  // The earlier notices were ignored, so the first activity and its first step are loaded by hand,
  // after the flag is set.
  OnChangeActivityNumber();
  return TRUE;
}

void CPreScript::SetControlTexts() {
  SetWindowText(LoadLangString(790));
  SetDialogTexts(*this, {{kDescriptionLabelId, 2028}, {kCategoryLabelId, 756}, {kContinueRepeatId, 872},
                         {kActivityLabelId, 2030}, {kStepLabelId, 2031}, {kScreenLabelId, 695}, {kVoiceLabelId, 789},
                         {kStatisticsLabelId, 359}, {kTextPromptLabelId, 788}, {kArrayItemsId, 2478}, {IDOK, 1002},
                         {IDCANCEL, 1003}});
  // The columns have to exist before their titles and widths can be set. Row 0 is the title row.
  m_grid.SetCols(4);
  for (int col = 0; col < 4; ++col) {
    m_grid.SetTextMatrix(0, col, Cell(LoadLangString(kGridColumns[col].title)));
    m_grid.SetColWidth(col, kGridColumns[col].twips);
  }
}

void CPreScript::SetUpGrid() {
  m_grid.SetAppearance(1);
  m_grid.SetBorderStyle(1);
  m_grid.SetMergeCells(1);
  // Neighbouring rows with equal text in the first two columns are drawn as one cell, so an
  // activity's number and kind are not repeated beside each of its steps.
  m_grid.SetMergeCol(0, TRUE);
  m_grid.SetMergeCol(1, TRUE);
}

void CPreScript::SetUpStatisticsList() {
  m_statisticsList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
  // This column is more than display: ShowStatistics and SaveStepRows parse its "V n" label back
  // into a channel number.
  m_statisticsList.InsertColumn(0, LoadLangString(349), LVCFMT_LEFT, 60);
  m_statisticsList.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 167);
  SubclassListForRepaint(m_statisticsList, *this);
}

// A fresh working file from the installation's empty script, opened on
// the dialog's own connection.
bool CPreScript::PrepareWorkingFile() {
  // FALSE allows overwriting, so a working file left by a cancelled dialog is replaced and its
  // rows do not mix with the new ones.
  if (!::CopyFile(g_strAppFolder + _T("\\Protocols.emp"), ScriptPath(), FALSE)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotCreate), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!OpenDataFile(m_script, ScriptPath())) {
    WarnFileNotOpened(m_hWnd, kWorkingFile);
    return false;
  }
  return true;
}

// Writes one protocol row, then one row per activity and per step, and fills the grid alongside.
// Screens and prompts are left for SaveStepRows. A database error at any point gives one warning
// and false, on which the caller closes the file and ends the dialog.
bool CPreScript::CreateScriptRows() {
  CRecProtocol protocol(&m_script, true);
  CRecActivity activity(&m_script);
  CRecStep step(&m_script);
  try {
    protocol.OpenTable(CADORecordset::openTable, false);
    activity.OpenTable(CADORecordset::openTable, false);
    step.OpenTable(CADORecordset::openTable, false);
    protocol.AddNew();
    protocol.Duration = m_outline->TotalDuration;
    protocol.NumberOfActivities = short(m_outline->ActivityCount);
    // Ties the script to the current channel set, the same name by which FillScreenList picks the
    // screens.
    protocol.ChannelSet = Program().m_strCurrentChannelSetFile;
    protocol.TestActivity = FALSE;
    protocol.DateModified = COleDateTime::GetCurrentTime();
    protocol.Update();
    protocol.Close();
    for (int a = 0; a < m_outline->ActivityCount; ++a) {
      const TDownloadActivity& entry = m_outline->Activities[size_t(a)];
      activity.AddNew();
      activity.ActivityNumber = short(entry.ActivityNumber);
      activity.Description = GetActivityKindName(entry.ActivityKind);
      activity.Duration = entry.Duration;
      activity.NumberOfCycles = short(entry.NumberOfCycles);
      activity.CycleDuration = entry.CycleDuration;
      activity.NumberOfSteps = short(entry.NumberOfSteps);
      activity.Update();
    }
    activity.Close();
    // One row more than there are steps, for the titles: three steps need four rows, and step
    // index 0 goes into grid row 1.
    m_grid.SetRows(m_outline->StepCount + 1);
    for (int s = 0; s < m_outline->StepCount; ++s) {
      const TDownloadStep& entry = m_outline->Steps[size_t(s)];
      AddStepRow(s + 1, entry);
      step.AddNew();
      step.ActivityNumber = short(entry.ActivityNumber);
      step.StepNumber = short(entry.StepNumber);
      step.Duration = entry.Duration;
      step.Description = GetStepKindName(entry.StepKind);
      step.Update();
    }
    step.Close();
  } catch (CADOException* e) {
    e->Delete();
    WarnDatabase();
    return false;
  }
  // The range is set before the position because an up-down control keeps its position within its
  // range.
  m_activitySpin.SetRange32(1, m_outline->ActivityCount);
  m_activitySpin.SetPos32(1);
  m_stepSpin.SetRange32(1, m_outline->ActivityCount > 0 ? m_outline->Activities[0].NumberOfSteps : 0);
  m_stepSpin.SetPos32(1);
  m_grid.Refresh();
  return true;
}

void CPreScript::AddStepRow(int gridRow, const TDownloadStep& step) {
  m_grid.SetTextMatrix(gridRow, 0, Cell(step.ActivityNumber));
  m_grid.SetTextMatrix(gridRow, 1, Cell(GetActivityKindName(step.ActivityKind)));
  m_grid.SetTextMatrix(gridRow, 2, Cell(step.StepNumber));
  m_grid.SetTextMatrix(gridRow, 3, Cell(GetStepKindName(step.StepKind)));
}

// The screens made for the current channel set, in its own folder.
bool CPreScript::FillScreenList() {
  const CString& channelSet = Program().m_strCurrentChannelSetFile;
  // Cuts four characters, a dot and a three-letter extension, off the set's file name to get the
  // folder name.
  const CString folder = g_strDataRoot + _T("\\Screens\\") + channelSet.Left(channelSet.GetLength() - 4);
  ::SetCurrentDirectory(folder);
  CFileFind finder;
  for (BOOL more = finder.FindFile(folder + _T("\\*.scr")); more;) {
    // FindNextFile has to run before the finder's names can be read, and it tells whether another
    // file follows. Fetching that first lets the continue below go on correctly.
    more = finder.FindNextFile();
    TScreenFileInfo info;
    // One unreadable screen is reported and skipped; the rest of the list is still filled.
    if (!ReadScreenFileInfo(info, finder.GetFilePath(), false)) {
      WarnFileNotOpened(m_hWnd, finder.GetFileName());
      continue;
    }
    // Lying in the folder is not enough: the set named inside the file has to equal the current
    // one, letter case included.
    if (info.ChannelSet == channelSet) m_screenList.AddString(finder.GetFileName());
  }
  ::SetCurrentDirectory(g_strAppFolder);
  return true;
}

// Takes every .wav file without looking inside. An empty or absent folder just leaves the list
// empty, since a step may go without a voice prompt, though not without a screen.
bool CPreScript::FillVoicePromptList() {
  const CString folder = g_strDataRoot + _T("\\Prompts");
  ::SetCurrentDirectory(folder);
  CFileFind finder;
  for (BOOL more = finder.FindFile(folder + _T("\\*.wav")); more;) {
    more = finder.FindNextFile();
    m_voiceList.AddString(finder.GetFileName());
  }
  ::SetCurrentDirectory(g_strAppFolder);
  return true;
}

// Runs at the start and again when the check box is clicked, rebuilding the list each time. False
// means that the channel set could not be opened or read; a set with nothing to list still counts
// as success.
bool CPreScript::FillStatisticsChannelList() {
  m_statisticsList.DeleteAllItems();
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, DialogChannelSetPath())) {
    WarnFileNotOpened(m_hWnd, setName);
    return false;
  }
  const bool withArrays = m_arrayItems.GetCheck() == BST_CHECKED;
  CRecVirtChan listed(&channelSet);
  // A recordset of its own, because AddStatisticsItems searches it while the outer loop stands on
  // a row of the listed channels.
  CRecVirtChan arrays(&channelSet);
  CRecAlgSettings settings(&channelSet);
  const CString filter = withArrays ? _T("(OutputType = 0 OR OutputType = 5)") : _T("OutputType = 0");
  try {
    listed.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtualChannels WHERE ") + filter +
                                              _T(" ORDER BY VChannelNumber ASC "), true);
    arrays.Open(CADORecordset::openQuery, _T("SELECT * FROM VirtualChannels WHERE OutputType = 5 ORDER BY VChannelNumber ASC "),
                true);
    settings.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  if (listed.GetRecordCount() == 0) return true;
  // Counted without regard to the check box, so the box is enabled exactly when the set has an
  // array channel, even while those are not listed.
  const bool anyArray = arrays.GetRecordCount() > 0;
  m_arrayItems.EnableWindow(anyArray);
  ForEachRow(listed, [&] {
    if (listed.OutputType == 0) {
      CString label;
      // Channel numbers are shown less 100: channel 105 becomes "V 5". The code that reads the
      // label back adds the 100 again.
      label.Format(_T("V %d"), listed.VChannelNumber - 100);
      const int item = m_statisticsList.InsertItem(m_statisticsList.GetItemCount(), label);
      m_statisticsList.SetItemText(item, 1, listed.Description);
      m_statisticsList.SetItemData(item, 0);
    } else if (listed.OutputType == 5 && anyArray) {
      AddStatisticsItems(listed, arrays, settings, channelSet);
    }
    return true;
  });
  return true;
}

// One item per element of an array channel. The names take the short
// Z-score form, the one the statistics clean-up expects of a stored
// [Statistic] row's description.
void CPreScript::AddStatisticsItems(CRecVirtChan& channel, CRecVirtChan& arrays, CRecAlgSettings& settings,
                                    CADODatabase& channelSet) {
  int algorithm = channel.AlgorithmID;
  // Algorithm 96 takes its element layout from the channel named in Input1. The search stops once
  // a nonzero algorithm is found; if none is, the value stays 0 and the channel adds no items.
  if (algorithm == 96) {
    algorithm = 0;
    ForEachRow(arrays, [&] {
      if (arrays.VChannelNumber == channel.Input1) algorithm = arrays.AlgorithmID;
      return algorithm == 0;
    });
  }
  int count = 0;
  // For algorithm 82 the number of elements is a setting of the channel, so it comes from the
  // settings row; without such a row the count stays 0. For the others it follows from the
  // algorithm alone.
  if (algorithm == 82) {
    ForEachRow(settings, [&] {
      if (settings.VChannelNumber != channel.VChannelNumber) return true;
      count = settings.AveragingFactor;
      return false;
    });
  } else {
    count = GetArrayItemCount(algorithm);
  }
  if (algorithm == 0) return;
  CString label;
  label.Format(_T("V %d"), channel.VChannelNumber - 100);
  // All elements of a channel carry the same label and differ in name and item data: three
  // elements of channel 105 give three "V 5" rows with indexes 0, 1 and 2.
  for (int index = 0; index < count; ++index) {
    const int item = m_statisticsList.InsertItem(m_statisticsList.GetItemCount(), label);
    m_statisticsList.SetItemText(item, 1,
                                 channel.Description + _T(", ") +
                                     GetArrayItemName(uint8_t(algorithm), index, true, channel.VChannelNumber,
                                                      Program().m_strCurrentChannelSetFile, &channelSet));
    // Index 3 of algorithm 82 is stored as 3 * 65536 + 82 = 196690. ShowStatistics reads the index
    // from the upper half, and SaveStepRows reads both halves.
    m_statisticsList.SetItemData(item, ArrayItemValue(index, algorithm));
  }
}

void CPreScript::OnChangeActivityNumber() {
  if (!m_initialised) return;
  const int activity = ActivityPosition();
  // The spin position serves both as a 1-based index into Activities and as the ActivityNumber in
  // the query, so the outline has to number its activities 1, 2, 3 in array order.
  if (activity <= 0 || activity > int(m_outline->Activities.size())) return;
  const int steps = m_outline->Activities[size_t(activity - 1)].NumberOfSteps;
  m_stepSpin.SetRange32(1, steps);
  m_stepSpin.SetPos32(1);
  // With a single step there is nowhere to move, so the spin is disabled.
  m_stepSpin.EnableWindow(steps >= 2);
  CRecActivity row(&m_script);
  CString criteria;
  criteria.Format(_T("ActivityNumber = %d"), activity);
  if (!OpenRecordQuery(row, _T("SELECT * FROM Activity WHERE ") + criteria, true)) {
    WarnDatabase();
    return;
  }
  // The count is tested first, so the field is not read from an empty result; a missing row shows
  // as unchecked.
  m_continueRepeat.SetCheck(row.GetRecordCount() > 0 && row.ShowContinueRepeat ? BST_CHECKED : BST_UNCHECKED);
  row.Close();
  // Called directly because the step number may be 1 both before and after the change of activity,
  // so the reload must not hang on a notice from the step edit.
  OnChangeStepNumber();
}

void CPreScript::OnChangeStepNumber() {
  if (!m_initialised) return;
  const CString criteria = StepCriteria(ActivityPosition(), StepPosition());
  CRecStep step(&m_script);
  CRecStatistic statistics(&m_script, true);
  // Both queries have to succeed before any control is touched, so a failure leaves the display as
  // it was.
  if (!OpenRecordQuery(step, _T("SELECT * FROM Step WHERE ") + criteria, true) ||
      !OpenRecordQuery(statistics, _T("SELECT * FROM Statistic WHERE ") + criteria, true)) {
    WarnDatabase();
    return;
  }
  // Without a step row the screen, voice and text prompt are cleared, so nothing of the previous
  // step stays on show.
  const bool found = step.GetRecordCount() > 0;
  SelectIgnoringCase(m_screenList, found ? step.InstrumentScreen : CString());
  SelectIgnoringCase(m_voiceList, found ? step.Voice : CString());
  m_textPrompt = found ? step.TextPrompt : CString();
  ShowStatistics(statistics);
  // This also rewrites the description and category edits from their members. What the user typed
  // there survives because SaveStepSettings reads the window before a spin moves.
  UpdateData(FALSE);
}

// Selects the items the step keeps statistics of, each scrolled into view.
void CPreScript::ShowStatistics(CRecStatistic& statistics) {
  const bool none = statistics.GetRecordCount() == 0;
  for (int item = 0; item < m_statisticsList.GetItemCount(); ++item) {
    bool selected = false;
    if (!none) {
      // Skips "V " and adds the 100 back: "V 5" gives channel 105.
      const int channel = _ttoi(m_statisticsList.GetItemText(item, 0).Mid(2)) + 100;
      const int index = int(m_statisticsList.GetItemData(item) >> 16);
      CString match;
      match.Format(_T("VirtualChannelNumber = %d AND ItemIndex = %d"), channel, index);
      selected = statistics.Find(match);
    }
    // Set for unselected items too, since otherwise the previous step's selection would remain.
    m_statisticsList.SetItemState(item, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
    if (selected) m_statisticsList.EnsureVisible(item, FALSE);
  }
}

bool CPreScript::SaveStepSettings() {
  // Brings the typed text prompt into m_textPrompt, from which SaveStepRows stores it.
  UpdateData(TRUE);
  // A screen is mandatory: false here keeps the spins from moving and OK from closing the dialog.
  if (m_screenList.GetCurSel() < 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoScreen), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!SaveStepRows(ActivityPosition(), StepPosition())) {
    WarnDatabase();
    return false;
  }
  return true;
}

bool CPreScript::SaveStepRows(int activity, int stepNumber) {
  const CString criteria = StepCriteria(activity, stepNumber);
  CString activityCriteria;
  activityCriteria.Format(_T("ActivityNumber = %d"), activity);
  CRecStep step(&m_script);
  CRecStatistic statistics(&m_script, true);
  CRecActivity row(&m_script);
  try {
    step.Open(CADORecordset::openQuery, _T("SELECT * FROM Step WHERE ") + criteria, false);
    statistics.Open(CADORecordset::openQuery, _T("SELECT * FROM Statistic WHERE ") + criteria, false);
    row.Open(CADORecordset::openQuery, _T("SELECT * FROM Activity WHERE ") + activityCriteria, false);
    // The activity is updated only when exactly one row matches; the step below follows the same
    // rule.
    if (row.GetRecordCount() == 1) {
      row.ShowContinueRepeat = m_continueRepeat.GetCheck() == BST_CHECKED;
      row.Update();
    }
    if (step.GetRecordCount() == 1) {
      step.InstrumentScreen = SelectedText(m_screenList);
      if (m_voiceList.GetCurSel() >= 0) step.Voice = SelectedText(m_voiceList);
      step.TextPrompt = m_textPrompt;
      step.Update();
    }
    // The step's old statistics go before the selected ones are added, so saving the same step
    // twice does not double its rows.
    ForEachRowBackward(statistics, [&] { return statistics.Delete(); });
    // Starting from -1 finds the first selected item, each result is the start of the next search,
    // and -1 ends the loop.
    for (int item = -1; (item = m_statisticsList.GetNextItem(item, LVNI_SELECTED)) >= 0;) {
      const DWORD value = DWORD(m_statisticsList.GetItemData(item));
      statistics.AddNew();
      statistics.ActivityNumber = short(activity);
      statistics.StepNumber = short(stepNumber);
      statistics.VirtualChannelNumber = short(_ttoi(m_statisticsList.GetItemText(item, 0).Mid(2)) + 100);
      statistics.ChannelDescription = m_statisticsList.GetItemText(item, 1);
      // Splits the item value again: 196690 gives algorithm 82 here and index 3 below. A plain
      // channel's 0 gives 0 for both.
      statistics.AlgorithmID = short(value & 0xFFFF);
      statistics.ItemIndex = short(value >> 16);
      statistics.Update();
    }
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  return true;
}

void CPreScript::OnDeltaposActivitySpin(NMHDR* notice, LRESULT* result) {
  *result = 0;
  // The spin has not moved yet, so its position still names the step being left. If that step
  // cannot be saved, the zero delta and the nonzero result hold the spin where it is.
  if (SaveStepSettings()) return;
  reinterpret_cast<NMUPDOWN*>(notice)->iDelta = 0;
  *result = 1;
}

// Both spins leave the same pair of activity and step, so saving it is the same work.
void CPreScript::OnDeltaposStepSpin(NMHDR* notice, LRESULT* result) { OnDeltaposActivitySpin(notice, result); }

// Choosing the voice chosen last takes the choice away.
void CPreScript::OnSelchangeVoicePromptList() {
  const int selected = m_voiceList.GetCurSel();
  // Clicking item 2 selects it and remembers 2; a second click clears both, and a third selects it
  // again. SetCurSel sends no LBN_SELCHANGE, so the handler does not call itself.
  if (selected >= 0 && selected == m_lastVoiceSelection) {
    m_voiceList.SetCurSel(-1);
    m_lastVoiceSelection = -1;
    return;
  }
  m_lastVoiceSelection = selected;
}

void CPreScript::OnIncludeArrayItems() { FillStatisticsChannelList(); }

void CPreScript::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }

LRESULT CPreScript::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }

// Writes every step's screen into the outline and the description into the
// script; false, after its message, when a step still lacks a screen or the
// script cannot be read.
bool CPreScript::CompleteScript() {
  CRecProtocol protocol(&m_script, true);
  CRecStep steps(&m_script);
  try {
    protocol.OpenTable(CADORecordset::openTable, false);
    steps.Open(CADORecordset::openQuery, _T("SELECT * FROM Step ORDER BY ActivityNumber, StepNumber ASC"), true);
    size_t k = 0;
    ForEachRow(steps, [&] {
      // Rows and outline steps are paired by position, so the outline has to be sorted by activity
      // and then step, like the query. The bound guards against more rows than outline steps.
      if (k < m_outline->Steps.size()) m_outline->Steps[k].ScreenFileName = steps.InstrumentScreen;
      ++k;
      return true;
    });
    // There is no AddNew here: the values go into the protocol row that CreateScriptRows added.
    protocol.Description = m_description;
    protocol.Category = m_category;
    protocol.DateModified = COleDateTime::GetCurrentTime();
    protocol.Update();
    protocol.Close();
  } catch (CADOException* e) {
    e->Delete();
    WarnDatabase();
    return false;
  }
  if (m_outline->StepCount <= 0) return true;
  bool complete = true;
  // A second pass, stopped at the first step without a screen, so the user gets one message at a
  // time. The outline has already been updated by then, even if the result is false.
  ForEachRow(steps, [&] {
    if (!steps.InstrumentScreen.IsEmpty()) return true;
    CString where;
    where.Format(_T(" %d, %s%d - "), steps.ActivityNumber, LoadLangString(kTextStep).GetString(), steps.StepNumber);
    ShowAppMessage(m_hWnd, LoadLangString(kTextActivity) + where + LoadLangString(kTextNoScreen),
                   MB_OK | MB_ICONWARNING);
    complete = false;
    return false;
  });
  return complete;
}

// A working file that cannot take the chosen name is reported and stays
// where it is, open again, so that the user can choose another name or
// cancel; the current script is left alone.
bool CPreScript::MoveIntoScripts(const CString& fileName) {
  // The database has to be closed first, because an open file cannot be moved.
  m_script.Close();
  // MoveFile fails if the target exists, so a script already stored under that name is not
  // overwritten.
  if (::MoveFile(ScriptPath(), g_strDataRoot + _T("\\Scripts\\") + fileName)) return true;
  ShowAppMessage(m_hWnd, LoadLangString(kTextCannotCreate), MB_OK | MB_ICONWARNING);
  // Reopened because the dialog stays up and the spins and a further OK need the connection.
  m_script.Open(ScriptPath());
  return false;
}

void CPreScript::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_description.IsEmpty()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoDescription), MB_OK | MB_ICONWARNING);
    return;
  }
  // The step on show is saved first, since CompleteScript reads the screens from the database and
  // not from the controls.
  if (!SaveStepSettings() || !CompleteScript()) return;
  CString fileName;
  // Declining a name returns to the dialog with the script still open and nothing moved.
  if (!AskScriptFileName(fileName, m_description, m_hWnd)) return;
  if (!MoveIntoScripts(fileName)) return;
  // Set only after the move has succeeded, so the current script does not name a file that was not
  // created.
  Program().m_strCurrentScriptFile = fileName;
  EndDialog(IDOK);
}

void CPreScript::OnCancel() {
  // The working file itself stays in the data root; the next PrepareWorkingFile overwrites it.
  m_script.Close();
  EndDialog(IDCANCEL);
}
