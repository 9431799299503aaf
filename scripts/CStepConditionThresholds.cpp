/*
 * Shows the conditions of one script step in a modal dialog and lets the user change up to three
 * thresholds. The template is built in code and registered by the constructor; OnInitDialog then
 * fills the texts, taking channel names from the current channel set's database. Values travel
 * through the public m_fThreshold members: ShowConditions copies them into the edits, and OnOK
 * copies the edits back and checks their range. The step row itself is only read, so storing the
 * new values is left to the caller.
 */
#include "scripts/CStepConditionThresholds.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/CDataExchange.h"
#include "scripts/ScriptTables.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kStepConditionThresholdsHelpContext = 40;
constexpr int kTextThresholdsTitle = 443;
constexpr int kTextIf = 850;
constexpr int kTextThenJumpTo = 859;
constexpr int kTextEndOfScript = 858;
constexpr int kTextNextStep = 877;
constexpr int kTextActivity = 294;
constexpr int kTextChannelMissing = 631;
constexpr int kTextEnterValueBetween = 840;

// The text numbers do not follow the operators' order, hence a table. An operator without a word
// gives 0, which TextOrEmpty turns into an empty label.
int OperatorText(int op) {
  switch (op) {
    case 1: return 852;
    case 2: return 853;
    case 3: return 2013;
    case 4: return 2014;
    case 5: return 851;
    default: return 0;
  }
}

// Comparisons 0 to 3 have consecutive texts: 2 gives 854 + 2 = 856. A value outside that range
// gives 0, for no text.
int ComparisonText(int comparison) { return comparison >= 0 && comparison <= 3 ? 854 + comparison : 0; }

// 0 stands for "no text" here and is never passed on to LoadLangString.
CString TextOrEmpty(int number) { return number ? LoadLangString(number) : CString(); }

void RegisterStepConditionThresholdsTemplate() {
  using win32::DialogItemTemplate;
  using C = CStepConditionThresholds;
  // Positions are in dialog units. Texts are 10 high and edits 12, so each edit starts 2 above its
  // row's texts (22 against 24) and both end at 34.
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 130;
  auto text = [](int id, short x, short y, short cx, DWORD style = SS_LEFT) {
    return DialogItemTemplate{id, u"Static", u"", static_cast<DWORD>(WS_VISIBLE | style), 0, x, y, cx, 10};
  };
  auto edit = [](int id, short y) {
    return DialogItemTemplate{id, u"Edit", u"", static_cast<DWORD>(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL), 0, 230, y, 60, 12};
  };
  // The order of the items is also the tab order: the three edits from top to bottom, then OK and
  // Cancel. The texts start empty, so a row that is not filled in stays blank.
  dialog.items = {
      text(C::kIfId, 7, 7, 286, SS_CENTER),
      text(C::kOperator1Id, 7, 24, 40), text(C::kChannel1Id, 50, 24, 100), text(C::kComparison1Id, 153, 24, 74),
      edit(C::kThreshold1Id, 22),
      text(C::kOperator2Id, 7, 42, 40), text(C::kChannel2Id, 50, 42, 100), text(C::kComparison2Id, 153, 42, 74),
      edit(C::kThreshold2Id, 40),
      text(C::kOperator3Id, 7, 60, 40), text(C::kChannel3Id, 50, 60, 100), text(C::kComparison3Id, 153, 60, 74),
      edit(C::kThreshold3Id, 58),
      text(C::kSentenceId, 7, 82, 286, SS_CENTER),
      DialogItemTemplate{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 176, 106, 56, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 237, 106, 56, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CStepConditionThresholds::IDD), std::move(dialog));
}

// The channel's description: physical channels up to 100, virtual above.
bool FindChannelName(int channel, CADORecordset& physical, CADORecordset& virtuals, CString& name) {
  CString filter;
  // Channel 100 is still looked up as physical and 101 as virtual. When nothing is found, name
  // keeps the value it had.
  if (channel <= 100) {
    filter.Format(_T("PChannelNumber = %d"), channel);
    if (!physical.Find(filter)) return false;
    // Find leaves the recordset on the matching row, whose field is read here. The cast relies on
    // the caller passing a CRecPhysChan as physical and a CRecVirtChan as virtuals; swapped
    // arguments would still compile.
    name = static_cast<CRecPhysChan&>(physical).Description;
    return true;
  }
  filter.Format(_T("VChannelNumber = %d"), channel);
  if (!virtuals.Find(filter)) return false;
  name = static_cast<CRecVirtChan&>(virtuals).Description;
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CStepConditionThresholds, CDialog)
  ON_MESSAGE(WM_HELP, &CStepConditionThresholds::OnHelpRequest)
END_MESSAGE_MAP()

CStepConditionThresholds::CStepConditionThresholds(CRecStep* step, CWnd* parent) : CDialog(IDD, parent), m_pStep(step) {
  // The static's initializer runs once per process, at the first construction, so the template is
  // registered before any DoModal needs it and is not registered again.
  static const bool registered = (RegisterStepConditionThresholdsTemplate(), true);
  (void)registered;
}

void CStepConditionThresholds::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kThreshold1Id, m_edit1);
  DDX_Control(pDX, kThreshold2Id, m_edit2);
  DDX_Control(pDX, kThreshold3Id, m_edit3);
}

BOOL CStepConditionThresholds::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the three edit members to their controls.
  // ShowConditions writes to and hides those edits, so it has to come later.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextThresholdsTitle));
  SetDlgItemText(kIfId, LoadLangString(kTextIf));
  SetDlgItemText(kSentenceId, ClosingSentence());
  // Without the channel names the conditions cannot be shown, so the dialog closes as cancelled
  // and the caller leaves its thresholds alone.
  if (!ShowConditions()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetDlgItemText(IDOK, LoadLangString(kTextOk));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextCancel));
  return TRUE;
}

CString CStepConditionThresholds::ClosingSentence() const {
  // The jump to the end is tested first, so it wins over the screen type. For a jump to activity 3
  // the last return joins two language texts and " 3.".
  if (m_pStep->JumpToActivity == kJumpToEnd) return LoadLangString(kTextThenJumpTo) + LoadLangString(kTextEndOfScript);
  if (m_pStep->ScreenType == 2) return LoadLangString(kTextNextStep);
  CString number;
  number.Format(_T(" %d."), static_cast<int>(m_pStep->JumpToActivity));
  return LoadLangString(kTextThenJumpTo) + LoadLangString(kTextActivity) + number;
}

// Returns false when the dialog cannot be shown in full. Conditions fill from the front: the first
// one is always shown, and a zero operator on the second or third ends the list.
bool CStepConditionThresholds::ShowConditions() {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase database;
  if (!OpenDataFile(database, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + setName, MB_ICONWARNING);
    return false;
  }
  // Both recordsets work on the local database; declared after it, they are destroyed before it.
  CRecPhysChan physical(&database);
  CRecVirtChan virtuals(&database);
  if (!CADORecordset::OpenTableChecked(&physical, true) || !CADORecordset::OpenTableChecked(&virtuals, true)) {
    return false;
  }
  CRecStep& s = *m_pStep;
  if (!ShowCondition({kOperator1Id, kChannel1Id, kComparison1Id, &m_edit1}, s.BooleanOperator1, s.Condition1Channel,
                     s.Condition1, m_fThreshold1, physical, virtuals)) {
    return false;
  }
  // No second condition also means no third, whatever BooleanOperator3 holds. Only the edits need
  // hiding, since the row's texts are still empty.
  if (s.BooleanOperator2 == 0) {
    m_edit2.ShowWindow(SW_HIDE);
    m_edit3.ShowWindow(SW_HIDE);
    return true;
  }
  if (!ShowCondition({kOperator2Id, kChannel2Id, kComparison2Id, &m_edit2}, s.BooleanOperator2, s.Condition2Channel,
                     s.Condition2, m_fThreshold2, physical, virtuals)) {
    return false;
  }
  if (s.BooleanOperator3 == 0) {
    m_edit3.ShowWindow(SW_HIDE);
    return true;
  }
  return ShowCondition({kOperator3Id, kChannel3Id, kComparison3Id, &m_edit3}, s.BooleanOperator3, s.Condition3Channel,
                       s.Condition3, m_fThreshold3, physical, virtuals);
}

// Fills one row. The threshold is the caller's m_fThreshold value, not one read from the step row.
// A channel missing from the set is reported and fails the whole dialog.
bool CStepConditionThresholds::ShowCondition(const Row& row, int op, int channel, int comparison, float threshold,
                                             CADORecordset& physical, CADORecordset& virtuals) {
  SetDlgItemText(row.operatorId, TextOrEmpty(OperatorText(op)));
  SetDlgItemText(row.comparisonId, TextOrEmpty(ComparisonText(comparison)));
  CString name;
  if (!FindChannelName(channel, physical, virtuals, name)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextChannelMissing), MB_ICONWARNING);
    return false;
  }
  SetDlgItemText(row.channelId, name);
  row.edit->SetValue(threshold);
  return true;
}

void CStepConditionThresholds::OnOK() {
  // A hidden edit is empty and reads as 0.
  const float values[] = {static_cast<float>(m_edit1.GetValue()), static_cast<float>(m_edit2.GetValue()),
                          static_cast<float>(m_edit3.GetValue())};
  // The members take the new values before the range check, so they count only once the dialog has
  // ended with IDOK.
  m_fThreshold1 = values[0];
  m_fThreshold2 = values[1];
  m_fThreshold3 = values[2];
  for (float value : values) {
    // Both limits are allowed: 99999 passes and 100000 does not. The test is written for the
    // accepted range, so a NaN, which fails both comparisons, is refused too. The 0 of a hidden
    // edit passes.
    if (value >= -kLimit && value <= kLimit) continue;
    CString low, high;
    low.Format(_T("%.2f"), -kLimit);
    high.Format(_T("%.2f"), kLimit);
    ShowAppMessage(m_hWnd, FormatMessageText(LoadLangString(kTextEnterValueBetween), {low, high}), MB_ICONWARNING);
    // Returning without EndDialog keeps the dialog open for a correction; only the first value out
    // of range is reported.
    return;
  }
  EndDialog(IDOK);
}

LRESULT CStepConditionThresholds::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  // Only help asked for a window or control opens the topic; a request from a menu is ignored but
  // still counts as handled.
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kStepConditionThresholdsHelpContext);
  return TRUE;
}
