/*
 * Runs the dialog that edits a protocol's working copy, Protocol.dat, through three linked lists:
 * activities, the steps of the selected activity and the phases of a selected sequence step.
 * Opening it recalculates the durations, fills gaps from the script file and only then shows the
 * rows. Selecting a row stores its numbers in members, reloads the lists below it and decides
 * which buttons are enabled. The step and phase recordsets serve both the gap filling and the
 * lists, so they are closed before each reuse. Both OK and the Close command end in OnOK, which
 * writes the info row only when m_bSaved is set.
 */
#include "review/CEditProtocol.h"

#include <algorithm>

#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ProtocolDurations.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "mfc/CDataExchange.h"
#include "mfc/CScrollBar.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace {

constexpr DWORD kEditProtocolHelpContext = 40;
// Indexed by the step's kind, so the order must follow the values stored in StepType.
// OnStepChanged caps the index at 2: a stored kind of 5 would show text 304.
constexpr int kStepKindTexts[] = {279, 324, 304};  // instrument, sequence, instruction

// Frames and labels need ids of their own because the template creates them with empty text and
// SetDialogTexts fills them by id.
enum : int {
  kScriptFrameId = 4264,
  kScriptLabelId = 4266,
  kChannelSetLabelId = 4268,
  kTotalLabelId = 4150,
  kActivityFrameId = 4262,
  kStepFrameId = 4263,
  kPhaseFrameId = 4265,
};

// Builds the dialog in code instead of reading it from a resource script. It must have run before
// the window is created, which the constructor sees to. The order of the items is also the tab
// order.
void RegisterEditProtocolTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kFrame = WS_VISIBLE | BS_GROUPBOX;
  // LVS_SINGLESEL lets SelectedRow treat the first selected row as the only one. LVS_SHOWSELALWAYS
  // keeps the selection visible while the focus is on a button or another list, so the user still
  // sees which activity and step the lower lists belong to.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  // Dialog units, not pixels. The frames start at 7 and are 446 wide, so they end at 453 and leave
  // the same margin of 7 on the right of the 460.
  dialog.cx = 460;
  dialog.cy = 402;
  dialog.items = {
      DialogItemTemplate{kScriptFrameId, u"Button", u"", kFrame, 0, 7, 4, 446, 52},
      DialogItemTemplate{kScriptLabelId, u"Static", u"", kLabel, 0, 14, 16, 110, 10},
      DialogItemTemplate{CEditProtocol::kScriptDescriptionId, u"Static", u"", kLabel, 0, 128, 16, 318, 10},
      DialogItemTemplate{kChannelSetLabelId, u"Static", u"", kLabel, 0, 14, 28, 110, 10},
      DialogItemTemplate{CEditProtocol::kChannelSetDescriptionId, u"Static", u"", kLabel, 0, 128, 28, 318, 10},
      DialogItemTemplate{kTotalLabelId, u"Static", u"", kLabel, 0, 14, 40, 110, 10},
      DialogItemTemplate{CEditProtocol::kTotalId, u"Static", u"", kLabel, 0, 128, 40, 120, 10},
      DialogItemTemplate{kActivityFrameId, u"Button", u"", kFrame, 0, 7, 60, 446, 90},
      DialogItemTemplate{CEditProtocol::kActivityListId, WC_LISTVIEW, u"", kList, 0, 14, 72, 350, 72},
      DialogItemTemplate{CEditProtocol::kCyclesId, u"Button", u"", kButton, 0, 370, 72, 76, 14},
      DialogItemTemplate{kStepFrameId, u"Button", u"", kFrame, 0, 7, 154, 446, 122},
      DialogItemTemplate{CEditProtocol::kStepListId, WC_LISTVIEW, u"", kList, 0, 14, 166, 350, 104},
      DialogItemTemplate{CEditProtocol::kStepKindId, u"Static", u"", kLabel, 0, 370, 166, 76, 10},
      DialogItemTemplate{CEditProtocol::kStepDurationId, u"Button", u"", kButton, 0, 370, 178, 76, 14},
      DialogItemTemplate{CEditProtocol::kSameStepDurationId, u"Button", u"", kButton, 0, 370, 196, 76, 14},
      DialogItemTemplate{CEditProtocol::kStepScreenId, u"Button", u"", kButton, 0, 370, 214, 76, 14},
      DialogItemTemplate{CEditProtocol::kSameStepScreenId, u"Button", u"", kButton, 0, 370, 232, 76, 14},
      DialogItemTemplate{CEditProtocol::kThresholdsId, u"Button", u"", kButton, 0, 370, 250, 76, 14},
      DialogItemTemplate{kPhaseFrameId, u"Button", u"", kFrame, 0, 7, 280, 446, 96},
      DialogItemTemplate{CEditProtocol::kPhaseListId, WC_LISTVIEW, u"", kList, 0, 14, 292, 350, 78},
      DialogItemTemplate{CEditProtocol::kPhaseDurationId, u"Button", u"", kButton, 0, 370, 292, 76, 14},
      DialogItemTemplate{CEditProtocol::kSamePhaseDurationId, u"Button", u"", kButton, 0, 370, 310, 76, 14},
      DialogItemTemplate{CEditProtocol::kPhaseScreenId, u"Button", u"", kButton, 0, 370, 328, 76, 14},
      DialogItemTemplate{CEditProtocol::kSamePhaseScreenId, u"Button", u"", kButton, 0, 370, 346, 76, 14},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 388, 382, 65, 16},
  };
  using Item = win32::MenuResourceItem;
  // The English captions are placeholders that SetDialogTexts replaces. It finds the popup by
  // position and the two entries by command, so a popup added in front of this one would need a
  // change there too.
  win32::RegisterMenuResource(MAKEINTRESOURCE(CEditProtocol::kMenuId),
                              {Item(u"File", 0, MF_POPUP,
                                    {Item(u"Save As...", CEditProtocol::kSaveAsCommand),
                                     Item(u"Close", CEditProtocol::kCloseCommand)})});
  dialog.menu = CEditProtocol::kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CEditProtocol::IDD), std::move(dialog));
}

CString ColumnHeader(int textNumber) { return _T(" ") + LoadLangString(textNumber); }

CString WorkingCopyPath() { return g_strDataRoot + _T("\\Protocol.dat"); }

// Joins the name as it comes. A caller has to pass it through contentcopy::IsPlainName first, as
// CompleteFromScript does, or a name with a path in it could lead out of the Scripts folder.
CString ScriptPath(const CString& name) { return g_strDataRoot + _T("\\Scripts\\") + name; }

}  // namespace

// LVN_ITEMCHANGED carries the selection from one list down to the next. NM_SETFOCUS is handled as
// well because the lists share one set of buttons: returning to a row that is still selected
// changes no item, yet the buttons must switch back to that list's own.
BEGIN_MESSAGE_MAP(CEditProtocol, CReviewListDialog)
  ON_BN_CLICKED(CEditProtocol::kCyclesId, &CEditProtocol::OnCycles)
  ON_BN_CLICKED(CEditProtocol::kStepDurationId, &CEditProtocol::OnStepDuration)
  ON_BN_CLICKED(CEditProtocol::kPhaseDurationId, &CEditProtocol::OnPhaseDuration)
  ON_BN_CLICKED(CEditProtocol::kStepScreenId, &CEditProtocol::OnChangeStepScreen)
  ON_BN_CLICKED(CEditProtocol::kPhaseScreenId, &CEditProtocol::OnChangePhaseScreen)
  ON_BN_CLICKED(CEditProtocol::kThresholdsId, &CEditProtocol::OnStepConditionThresholds)
  ON_BN_CLICKED(CEditProtocol::kSameStepDurationId, &CEditProtocol::OnSameStepDuration)
  ON_BN_CLICKED(CEditProtocol::kSameStepScreenId, &CEditProtocol::OnSameStepScreen)
  ON_BN_CLICKED(CEditProtocol::kSamePhaseDurationId, &CEditProtocol::OnSamePhaseDuration)
  ON_BN_CLICKED(CEditProtocol::kSamePhaseScreenId, &CEditProtocol::OnSamePhaseScreen)
  ON_COMMAND(CEditProtocol::kSaveAsCommand, &CEditProtocol::OnSaveAs)
  ON_COMMAND(CEditProtocol::kCloseCommand, &CEditProtocol::OnCloseCommand)
  ON_WM_VSCROLL()
  ON_NOTIFY(LVN_ITEMCHANGED, CEditProtocol::kActivityListId, &CEditProtocol::OnActivityChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CEditProtocol::kStepListId, &CEditProtocol::OnStepChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CEditProtocol::kPhaseListId, &CEditProtocol::OnPhaseChanged)
  ON_NOTIFY(NM_SETFOCUS, CEditProtocol::kActivityListId, &CEditProtocol::OnActivityListFocus)
  ON_NOTIFY(NM_SETFOCUS, CEditProtocol::kStepListId, &CEditProtocol::OnStepListFocus)
  ON_NOTIFY(NM_SETFOCUS, CEditProtocol::kPhaseListId, &CEditProtocol::OnPhaseListFocus)
END_MESSAGE_MAP()

CEditProtocol::CEditProtocol() : CReviewListDialog(IDD, nullptr, kEditProtocolHelpContext) {
  // The static's initialiser runs on the first construction only, so later dialogs do not register
  // the template again. The comma expression is there to give the void call a value.
  static const bool registered = (RegisterEditProtocolTemplate(), true);
  (void)registered;
}

CEditProtocol::~CEditProtocol() = default;

// The first exchange, made inside CDialog::OnInitDialog, attaches the three list members to their
// windows; they cannot be used before it. Later exchanges only move the three texts. The script's
// description is not among them, as OnInitDialog sets it directly.
void CEditProtocol::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kStepKindId, m_strStepKind);
  DDX_Text(pDX, kTotalId, m_strTotal);
  DDX_Text(pDX, kChannelSetDescriptionId, m_strChannelSetDescription);
  DDX_Control(pDX, kActivityListId, m_activityList);
  DDX_Control(pDX, kStepListId, m_stepList);
  DDX_Control(pDX, kPhaseListId, m_phaseList);
}

void CEditProtocol::SetDialogTexts() {
  SetWindowText(LoadLangString(2002));
  const std::pair<int, int> texts[] = {
      {kScriptFrameId, 167},       {kScriptLabelId, 2028},      {kChannelSetLabelId, 2029},
      {kActivityFrameId, 294},     {kCyclesId, 295},            {kStepFrameId, 296},
      {kStepDurationId, 2020},     {kSameStepDurationId, 2054}, {kStepScreenId, 442},
      {kSameStepScreenId, 2056},   {kThresholdsId, 443},        {kPhaseFrameId, 6115},
      {kPhaseDurationId, 2021},    {kSamePhaseDurationId, 2055}, {kPhaseScreenId, 442},
      {kSamePhaseScreenId, 2057},  {IDOK, 1004}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
  SetDlgItemText(kTotalLabelId, LoadLangString(2019) + _T(":"));
  // A popup has no command id, so it is changed by position, and its own submenu handle is passed
  // back in to keep the entries attached to the new caption.
  const HMENU menu = ::GetMenu(m_hWnd);
  ::ModifyMenu(menu, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(::GetSubMenu(menu, 0)), LoadLangString(432));
  for (const auto& [command, number] : {std::pair{kSaveAsCommand, 716}, std::pair{kCloseCommand, 3000}})
    ::ModifyMenu(menu, command, MF_BYCOMMAND | MF_STRING, command, LoadLangString(number));
}

void CEditProtocol::SetUpLists() {
  // Without file names the name column gets width 0 and the description takes its 170 as well, 340
  // either way. The column stays in place, so the column indexes used when filling the lists hold
  // in both cases.
  const bool names = GlobalOptions.ShowFileNames != 0;
  const int descriptionWidth = names ? 170 : 340;
  const int nameWidth = names ? 170 : 0;
  // Pairs of text number and width. The order is a contract with the code that reads rows back:
  // column 0 is the row's number in each list, an activity has its cycles in column 2 and its
  // duration in column 3, and steps and phases have the duration in column 2.
  const std::pair<int, int> activities[] = {{297, 55}, {1025, 170}, {295, 47}, {168, 60}};
  const std::pair<int, int> steps[] = {{297, 55}, {1025, 169}, {168, 60}, {2176, descriptionWidth}, {2016, nameWidth}};
  const std::pair<int, int> phases[] = {{297, 55}, {303, 169}, {168, 60}, {2176, descriptionWidth}, {2016, nameWidth}};
  const auto setUp = [this](CListCtrl& list, const auto& columns) {
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    int column = 0;
    for (const auto& [text, width] : columns) list.InsertColumn(column++, ColumnHeader(text), LVCFMT_LEFT, width);
    SubclassList(list);
  };
  setUp(m_activityList, activities);
  setUp(m_stepList, steps);
  setUp(m_phaseList, phases);
}

// The order matters: the lists get their columns before rows are added, the working copy is opened
// before its total and script name are read, and the gaps are filled before any list shows them.
BOOL CEditProtocol::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogTexts();
  SetUpLists();
  if (!OpenWorkingCopy()) {
    // Ending the dialog from within its initialisation closes it before it is shown, and the
    // caller gets IDCANCEL.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_strTotal = FormatSecondsHMS(m_fTotal);
  m_strScriptFile = m_info.ProtocolFileName;
  GetChannelSetDescription(m_strChannelSetDescription, Program().m_strCurrentChannelSetFile, m_hWnd, true);
  CString description;
  if (contentcopy::IsPlainName(m_strScriptFile)) GetScriptDescription(description, m_strScriptFile, m_hWnd, true);
  SetDlgItemText(kScriptDescriptionId, description);
  // A script that cannot be opened only brings a message. The dialog goes on with the working copy
  // as it is, gaps included.
  CompleteFromScript();
  if (!FillActivityList()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Zero stands for no selection, and ApplyActivityButtons tests for it.
  m_nActivity = 0;
  m_nStep = 0;
  EnableButtons({});
  LoadControls();
  return TRUE;
}

bool CEditProtocol::OpenWorkingCopy() {
  if (!OpenDataFile(m_workingCopy, WorkingCopyPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + _T("Protocol.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  // The durations are brought up to date first: they rewrite the info row.
  RecalculateProtocolDurations(m_hWnd, kTextCannotOpen, m_fTotal, WorkingCopyPath());
  return CADORecordset::OpenTableChecked(&m_info, false);
}

void CEditProtocol::OnVScroll(UINT, UINT, CScrollBar* bar) {
  RepaintScrolledList(bar, {&m_stepList, &m_phaseList}, m_activityList);
}

// Copies screens and condition thresholds from the script into rows of the working copy that lack
// them. A screen name that is already there is never replaced, so changes made to the protocol
// outlive a reopening.
void CEditProtocol::CompleteFromScript() {
  CADODatabase script;
  // The name comes from the working copy: it must name a file of the folder.
  if (!contentcopy::IsPlainName(m_strScriptFile) || !OpenDataFile(script, ScriptPath(m_strScriptFile))) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + m_strScriptFile, MB_OK | MB_ICONWARNING);
    return;
  }
  CRecStep steps(&script);
  CRecPrompt prompts(&script);
  // Both tables are opened before any row is touched, so an outdated script leaves the working
  // copy unchanged.
  if (!steps.OpenTable(CADORecordset::openTable, true) || !prompts.OpenTable(CADORecordset::openTable, true)) {
    ReportOutdatedDataFile(m_hWnd, ScriptPath(m_strScriptFile));
    return;
  }
  CString criteria;
  if (!CADORecordset::OpenTableChecked(&m_steps, false)) return;
  for (; !m_steps.IsEOF(); m_steps.MoveNext()) {
    // Rows are matched by number, not by position: step 3 of activity 2 looks for "ActivityNumber
    // = 2 AND StepNumber = 3".
    criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d"), int(m_steps.ActivityNumber), int(m_steps.StepNumber));
    // A sequence step has no screen of its own; its phases carry them and are completed in the
    // second loop.
    const bool needsScreen = m_steps.StepType != kindSequence && m_steps.ScreenName.IsEmpty();
    // A step already marked conditional keeps its thresholds. An unmarked one takes the flag and
    // all three thresholds from the script together, so they always come from the same row. Steps
    // of kind 2, the instructions, are left out.
    const bool needsConditions = m_steps.StepType != 2 && !m_steps.ConditionalStep;
    // The search comes last in the test, so the script is searched only for rows with a gap. A
    // step the script does not have is left as it is.
    if ((!needsScreen && !needsConditions) || !steps.Find(criteria)) continue;
    m_steps.Edit();
    if (needsScreen) m_steps.ScreenName = steps.InstrumentScreen;
    if (needsConditions) {
      m_steps.ConditionalStep = steps.ConditionalStep;
      m_steps.Threshold1 = steps.Threshold1;
      m_steps.Threshold2 = steps.Threshold2;
      m_steps.Threshold3 = steps.Threshold3;
    }
    m_steps.Update();
  }
  // Closed here because FillStepList opens the same recordset again with a query for a single
  // activity.
  m_steps.Close();
  if (!CADORecordset::OpenTableChecked(&m_phases, false)) return;
  for (; !m_phases.IsEOF(); m_phases.MoveNext()) {
    if (!m_phases.ScreenName.IsEmpty()) continue;
    criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d AND PromptNumber = %d"), int(m_phases.ActivityNumber),
                    int(m_phases.StepNumber), int(m_phases.PromptNumber));
    if (!prompts.Find(criteria)) continue;
    m_phases.Edit();
    m_phases.ScreenName = prompts.InstrumentScreen;
    m_phases.Update();
  }
  m_phases.Close();
}

// Adds one row per activity in number order. The recordset stays open afterwards, until OnOK
// closes it.
bool CEditProtocol::FillActivityList() {
  if (!m_activities.Open(CADORecordset::openQuery, _T("SELECT * FROM ActivityCycles ORDER BY ActivityNumber ASC "),
                         false)) {
    ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
    return false;
  }
  int row = 0;
  for (; !m_activities.IsEOF(); m_activities.MoveNext(), ++row) {
    m_activityList.InsertItem(row, FormatNumber(m_activities.ActivityNumber));
    m_activityList.SetItemText(row, 1, m_activities.ActivityDescription);
    m_activityList.SetItemText(row, 2, FormatNumber(m_activities.NumberOfCycles));
    m_activityList.SetItemText(row, 3, DurationText(m_activities.ActivityDuration));
  }
  return true;
}

// Shows the steps of one activity. The old rows go first, so a failed query leaves an empty list
// rather than another activity's steps.
bool CEditProtocol::FillStepList(int activity) {
  ClearStepRows();
  if (m_steps.IsOpen()) m_steps.Close();
  const CString query = _T("SELECT * FROM StepDurations WHERE ActivityNumber = ") + FormatNumber(activity) +
                        _T(" ORDER BY StepNumber ASC ");
  if (!m_steps.Open(CADORecordset::openQuery, query, false)) {
    ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
    return false;
  }
  int row = 0;
  for (; !m_steps.IsEOF(); m_steps.MoveNext(), ++row) {
    m_stepList.InsertItem(row, FormatNumber(m_steps.StepNumber));
    m_stepList.SetItemText(row, 1, m_steps.StepDescription);
    m_stepList.SetItemText(row, 2, DurationText(m_steps.StepDuration));
    // Columns 3 and 4 stay empty for a sequence, whose screens are listed with its phases.
    if (m_steps.StepType != kindSequence) {
      m_stepList.SetItemText(row, 3, ScreenDescription(m_steps.ScreenName));
      m_stepList.SetItemText(row, 4, m_steps.ScreenName);
    }
    const WORD conditional = WORD(m_steps.ConditionalStep ? 1 : 0);
    // Packs the kind into the low word and the conditional flag into the high word, so that
    // selecting a row needs no database access. A conditional step of kind 2 is stored as
    // 0x00010002, and OnStepChanged takes it apart into 2 and 1.
    m_stepList.SetItemData(row, MAKELONG(WORD(m_steps.StepType), conditional));
  }
  return true;
}

// Shows the phases of one step, and is called only for sequences. The query needs both numbers,
// since a phase is identified by activity, step and its own number.
bool CEditProtocol::FillPhaseList(int activity, int step) {
  ClearPhaseRows();
  if (m_phases.IsOpen()) m_phases.Close();
  const CString query = _T("SELECT * FROM PromptDurations WHERE ActivityNumber = ") + FormatNumber(activity) +
                        _T(" AND StepNumber = ") + FormatNumber(step) + _T(" ORDER BY PromptNumber ASC ");
  if (!m_phases.Open(CADORecordset::openQuery, query, false)) {
    ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
    return false;
  }
  int row = 0;
  for (; !m_phases.IsEOF(); m_phases.MoveNext(), ++row) {
    m_phaseList.InsertItem(row, FormatNumber(m_phases.PromptNumber));
    m_phaseList.SetItemText(row, 1, m_phases.TextPrompt);
    m_phaseList.SetItemText(row, 2, DurationText(m_phases.PromptDuration));
    m_phaseList.SetItemText(row, 3, ScreenDescription(m_phases.ScreenName));
    m_phaseList.SetItemText(row, 4, m_phases.ScreenName);
  }
  return true;
}

// Gives an empty text for a name that is not a plain file name, which covers names that must not
// reach the file lookup; the row is still listed.
CString CEditProtocol::ScreenDescription(const CString& screen) {
  CString description;
  // The name comes from a database: it must name a file of the folder.
  if (contentcopy::IsPlainName(screen)) GetScreenDescription(description, screen, m_hWnd, true);
  return description;
}

void CEditProtocol::ClearStepRows() { m_stepList.DeleteAllItems(); }

void CEditProtocol::ClearPhaseRows() { m_phaseList.DeleteAllItems(); }

// Copies the members to the window, so a handler sets or empties m_strStepKind first and calls
// this afterwards.
void CEditProtocol::LoadControls() { UpdateData(FALSE); }

// Sets every button in kButtons, not just the ones passed: an id missing from the list is
// disabled. Callers therefore name the complete set each time, and pass 0 in place of a button
// that is to stay off. Each id in kButtons must exist in the template, because GetDlgItem's result
// is used directly.
void CEditProtocol::EnableButtons(std::initializer_list<int> enabled) {
  for (int id : kButtons) {
    const bool on = std::find(enabled.begin(), enabled.end(), id) != enabled.end();
    GetDlgItem(id)->EnableWindow(on ? TRUE : FALSE);
  }
}

void CEditProtocol::ApplyActivityButtons() {
  if (m_nActivity != 0)
    EnableButtons({kCyclesId});
  else
    EnableButtons({});
}

// Works from the kind and flag that OnStepChanged stored, so it must run after them. The buttons
// that apply one value to all steps need more than one row. An unconditional instrument step alone
// in its list gets just the duration and screen buttons; a sequence gets neither of these.
void CEditProtocol::ApplyStepButtons() {
  const bool instrument = m_nStepKind == kindInstrument;
  const bool several = m_stepList.GetItemCount() > 1;
  EnableButtons({instrument ? kStepDurationId : 0, instrument && several ? kSameStepDurationId : 0,
                 instrument && several ? kSameStepScreenId : 0, m_nStepKind != kindSequence ? kStepScreenId : 0,
                 m_nConditional ? kThresholdsId : 0});
}

void CEditProtocol::ApplyPhaseButtons() {
  const bool several = m_phaseList.GetItemCount() > 1;
  EnableButtons({kPhaseDurationId, kPhaseScreenId, several ? kSamePhaseDurationId : 0,
                 several ? kSamePhaseScreenId : 0});
}

// Gives -1 when no row is selected, which the callers test before reading any text.
int CEditProtocol::SelectedRow(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

// The number shown in column 0 is the database key; the row index is only a position and may
// differ from it.
int CEditProtocol::RowNumber(const CListCtrl& list, int row) { return _ttoi(list.GetItemText(row, 0)); }

double CEditProtocol::RowDuration(const CListCtrl& list, int row, int column) {
  return StringToDouble(list.GetItemText(row, column));
}

CString CEditProtocol::DurationText(double seconds) {
  CString text;
  text.Format(_T("%.3f"), seconds);
  return text;
}

// Moving the selection brings separate notifications for the row that loses it and the row that
// gains it. The first empties the lower lists and turns the buttons off, the second fills them for
// the new row.
void CEditProtocol::OnActivityChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  // Changes of a row's text or data raise the same notification and must not reload the lists.
  if (!(change.uChanged & LVIF_STATE)) return;
  if (change.uNewState & LVIS_SELECTED) {
    ClearStepRows();
    // An open recordset still holds the previous activity's rows, so it is closed along with
    // clearing the list.
    if (m_steps.IsOpen()) m_steps.Close();
    ClearPhaseRows();
    if (m_phases.IsOpen()) m_phases.Close();
    const int row = SelectedRow(m_activityList);
    if (row < 0) return;
    m_nActivity = RowNumber(m_activityList, row);
    m_nCycles = _ttoi(m_activityList.GetItemText(row, 2));
    m_fActivityDuration = float(RowDuration(m_activityList, row, 3));
    m_strStepKind.Empty();
    LoadControls();
    FillStepList(m_nActivity);
    // Comes after the lists are refilled, so the buttons end up as those of the activity list.
    ApplyActivityButtons();
  } else if (change.uNewState == 0 && change.uOldState != 0) {
    ClearStepRows();
    ClearPhaseRows();
    m_strStepKind.Empty();
    LoadControls();
    EnableButtons({});
  }
}

// Same scheme as for activities, one level down: only the phases depend on a step, so the step
// list itself is left alone.
void CEditProtocol::OnStepChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  if (!(change.uChanged & LVIF_STATE)) return;
  if (change.uNewState & LVIS_SELECTED) {
    ClearPhaseRows();
    if (m_phases.IsOpen()) m_phases.Close();
    const int row = SelectedRow(m_stepList);
    if (row < 0) return;
    m_nStep = RowNumber(m_stepList, row);
    m_fStepDuration = float(RowDuration(m_stepList, row, 2));
    // Undoes the packing made in FillStepList. Both values must be set before the kind's text is
    // looked up and ApplyStepButtons runs.
    const DWORD_PTR data = m_stepList.GetItemData(row);
    m_nStepKind = LOWORD(data);
    m_nConditional = HIWORD(data);
    m_strStepKind = LoadLangString(kStepKindTexts[std::min(m_nStepKind, 2)]);
    LoadControls();
    // Other kinds have no phases, and their phase list stays empty.
    if (m_nStepKind == kindSequence) FillPhaseList(m_nActivity, m_nStep);
    ApplyStepButtons();
  } else if (change.uNewState == 0 && change.uOldState != 0) {
    ClearPhaseRows();
    m_strStepKind.Empty();
    LoadControls();
    EnableButtons({});
  }
}

// Phases are the lowest level, so there is nothing to reload; only the number, the duration and
// the buttons follow the selection.
void CEditProtocol::OnPhaseChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(notify);
  if (!(change.uChanged & LVIF_STATE)) return;
  if (change.uNewState & LVIS_SELECTED) {
    const int row = SelectedRow(m_phaseList);
    if (row < 0) return;
    m_nPhase = RowNumber(m_phaseList, row);
    m_fPhaseDuration = float(RowDuration(m_phaseList, row, 2));
    ApplyPhaseButtons();
  } else if (change.uNewState == 0 && change.uOldState != 0) {
    EnableButtons({});
  }
}

// Restores the activity's button after another list had the focus. With no row selected the
// buttons stay as they are.
void CEditProtocol::OnActivityListFocus(NMHDR*, LRESULT* result) {
  *result = 0;
  const int row = SelectedRow(m_activityList);
  if (row < 0) return;
  m_nActivity = RowNumber(m_activityList, row);
  ApplyActivityButtons();
}

// The kind and the flag still describe the selected step, as they change only with the step
// selection, so nothing has to be read again.
void CEditProtocol::OnStepListFocus(NMHDR*, LRESULT* result) {
  *result = 0;
  if (SelectedRow(m_stepList) >= 0) ApplyStepButtons();
}

void CEditProtocol::OnPhaseListFocus(NMHDR*, LRESULT* result) {
  *result = 0;
  if (SelectedRow(m_phaseList) >= 0) ApplyPhaseButtons();
}

void CEditProtocol::OnOK() {
  // Without a save the info row is not written, and the caller learns of it through IDCANCEL.
  if (!m_bSaved) {
    EndDialog(IDCANCEL);
    return;
  }
  // The recalculated total and the current script's name go into the info row while its recordset
  // is still open.
  m_info.Edit();
  m_info.Duration = m_fTotal;
  m_info.ProtocolFileName = Program().m_strCurrentScriptFile;
  m_info.Update();
  // Recordsets are closed before the database they read from. The test is needed because the steps
  // and phases are open only if a selection has loaded them.
  for (CADORecordset* rows : std::initializer_list<CADORecordset*>{&m_steps, &m_phases, &m_activities, &m_info})
    if (rows->IsOpen()) rows->Close();
  m_workingCopy.Close();
  EndDialog(IDOK);
}

// The menu's Close follows the same path as the OK button, so the result again depends on
// m_bSaved.
void CEditProtocol::OnCloseCommand() { OnOK(); }
