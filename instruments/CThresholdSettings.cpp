/*
 * Runs a modal dialog that edits an instrument's threshold and damping directly in the instrument
 * it was opened for. OnInitDialog loads the instrument's values, OnDual and OnType rearrange the
 * controls as the user clicks, and OnOK checks the entries and writes them back. TypeChoice, the
 * index of the chosen radio button, decides what the two edits mean: the first holds a threshold
 * or a period, the second a lag or a second threshold. The handlers therefore read the radio
 * buttons first, and keep the former choice in m_previousChoice to tell when an edit's meaning has
 * changed.
 */
#include "instruments/CThresholdSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogParts.h"
#include "instruments/CInstrument.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kBarGraphType = 5;
constexpr int kGrowingShapeType = 15;
constexpr int kScaleType = 17;
constexpr int kLineGraphType = 4;
constexpr int kTemplatedLineType = 34;
// Position of kReferenceId in kTypeRadios. It counts choices, so it has nothing to do with
// kBarGraphType, which is also 5.
constexpr int kReferenceChoice = 5;
// Both damping limits are themselves accepted. Zero lies outside them but is accepted separately,
// as damping switched off.
constexpr double kShortestDamping = 0.1;
constexpr double kLongestDamping = 300.0;

// The captions are empty because OnInitDialog fills them in the current language. The none and
// reference buttons start hidden; OnInitDialog shows the reference one for a bar graph connected
// to a reference, and it stays disabled.
void RegisterThresholdSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 200;
  dialog.items = {
      DialogItemTemplate{CThresholdSettings::kInstrumentLabelId, u"Static", u"", kLabel, 0, 7, 6, 240, 10},
      DialogItemTemplate{CThresholdSettings::kThresholdGroupId, u"Button", u"", kGroupBox, 0, 7, 18, 246, 118},
      DialogItemTemplate{CThresholdSettings::kTypeGroupId, u"Button", u"", kGroupBox, 0, 13, 28, 110, 102},
      DialogItemTemplate{CThresholdSettings::kNoneId, u"Button", u"", kFirstRadio & ~WS_VISIBLE, 0, 20, 40, 95, 10},
      DialogItemTemplate{CThresholdSettings::kManualId, u"Button", u"", kRadio, 0, 20, 52, 95, 10},
      DialogItemTemplate{CThresholdSettings::kLaggedId, u"Button", u"", kRadio, 0, 20, 66, 95, 10},
      DialogItemTemplate{CThresholdSettings::kDynamicUpId, u"Button", u"", kRadio, 0, 20, 80, 95, 10},
      DialogItemTemplate{CThresholdSettings::kDynamicDownId, u"Button", u"", kRadio, 0, 20, 94, 95, 10},
      DialogItemTemplate{CThresholdSettings::kReferenceId, u"Button", u"", kRadio & ~WS_VISIBLE | WS_DISABLED, 0, 20,
                         108, 95, 10},
      DialogItemTemplate{CThresholdSettings::kDualId, u"Button", u"", kCheckBox, 0, 130, 30, 118, 10},
      DialogItemTemplate{CThresholdSettings::kFirstLabelId, u"Static", u"", kLabel, 0, 130, 48, 118, 10},
      DialogItemTemplate{CThresholdSettings::kFirstValueId, u"Edit", u"", kEdit, 0, 130, 60, 60, 13},
      DialogItemTemplate{CThresholdSettings::kSecondLabelId, u"Static", u"", kLabel, 0, 130, 80, 118, 10},
      DialogItemTemplate{CThresholdSettings::kSecondValueId, u"Edit", u"", kEdit, 0, 130, 92, 60, 13},
      DialogItemTemplate{CThresholdSettings::kDampingGroupId, u"Button", u"", kGroupBox, 0, 7, 140, 246, 34},
      DialogItemTemplate{CThresholdSettings::kDampingLabelId, u"Static", u"", kLabel, 0, 13, 156, 110, 10},
      DialogItemTemplate{CThresholdSettings::kDampingId, u"Edit", u"", kEdit, 0, 130, 154, 60, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 138, 180, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 198, 180, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CThresholdSettings::IDD), std::move(dialog));
}

// The position in this array is the value of TypeChoice and is what goes into m_thresholdType: 0
// none, 1 manual, 2 lagged, 3 dynamic up, 4 dynamic down, 5 reference. Reordering it would change
// the meaning of stored values and of comparisons such as TypeChoice > 2.
constexpr int kTypeRadios[] = {CThresholdSettings::kNoneId,        CThresholdSettings::kManualId,
                               CThresholdSettings::kLaggedId,      CThresholdSettings::kDynamicUpId,
                               CThresholdSettings::kDynamicDownId, CThresholdSettings::kReferenceId};

}  // namespace

BEGIN_MESSAGE_MAP(CThresholdSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CThresholdSettings::OnHelpRequest)
  ON_BN_CLICKED(kDualId, &CThresholdSettings::OnDual)
  ON_BN_CLICKED(kManualId, &CThresholdSettings::OnType)
  ON_BN_CLICKED(kLaggedId, &CThresholdSettings::OnType)
  ON_BN_CLICKED(kDynamicUpId, &CThresholdSettings::OnType)
  ON_BN_CLICKED(kDynamicDownId, &CThresholdSettings::OnType)
END_MESSAGE_MAP()

CThresholdSettings::CThresholdSettings(CInstrument* instrument) : CDialog(IDD, instrument), m_instrument(instrument) {
  // Registers the template once for the program. The base constructor just notes the id, so it is
  // enough that the template exists before the dialog window is created.
  static const bool registered = (RegisterThresholdSettingsTemplate(), true);
  (void)registered;
}

// Attaches the control members and exchanges no values. It runs from CDialog::OnInitDialog, so the
// members can be used only after that call.
void CThresholdSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDualId, m_dual);
  DDX_Control(pDX, kFirstValueId, m_first);
  DDX_Control(pDX, kSecondValueId, m_second);
  DDX_Control(pDX, kDampingId, m_damping);
}

// Only the bar graph, the growing shape and the scale choose how their
// threshold moves; the graphs keep a manual one.
bool CThresholdSettings::UsesThresholdTypes() const {
  return m_instrumentType != kLineGraphType && m_instrumentType != kTemplatedLineType;
}

// Decides whether the type is read from the instrument and written back. It isn't the same test as
// UsesThresholdTypes: a type in neither list, such as 7, passes that one and fails this one, so
// its choice starts as manual.
bool CThresholdSettings::HasScale() const {
  return m_instrumentType == kBarGraphType || m_instrumentType == kGrowingShapeType || m_instrumentType == kScaleType;
}

// When no button is checked, TypeChoice keeps its former value.
void CThresholdSettings::ReadTypeChoice() {
  for (int choice = 0; choice < static_cast<int>(std::size(kTypeRadios)); ++choice)
    if (IsDlgButtonChecked(kTypeRadios[choice]) == BST_CHECKED) TypeChoice = choice;
}

// CheckDlgButton changes one button without clearing its group, so the others are unchecked
// explicitly.
void CThresholdSettings::ShowTypeChoice() {
  for (int choice = 0; choice < static_cast<int>(std::size(kTypeRadios)); ++choice)
    CheckDlgButton(kTypeRadios[choice], choice == TypeChoice ? BST_CHECKED : BST_UNCHECKED);
}

// A null value empties the edit, which differs from showing 0: a disabled second edit is left
// blank to show that it isn't used.
void CThresholdSettings::SetEdit(CNumEdit& edit, bool enabled, const double* value) {
  edit.EnableWindow(enabled ? TRUE : FALSE);
  if (value)
    edit.SetValue(*value);
  else
    edit.SetWindowText(u"");
}

// Gives an enabled but empty edit a 0 to start from. A disabled one stays blank.
void CThresholdSettings::FillEmptyEdits() {
  for (CNumEdit* edit : {&m_first, &m_second})
    if (edit->IsWindowEnabled() && edit->GetWindowTextLength() == 0) edit->SetWindowText(u"0");
}

BOOL CThresholdSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // Must come before UsesThresholdTypes and HasScale, which both go by this member.
  m_instrumentType = m_instrument->GetInstrumentType();
  SetWindowText(LoadLangString(1440));
  SetDlgItemText(kInstrumentLabelId, m_instrument->IdText());
  const std::pair<int, int> texts[] = {
      {kThresholdGroupId, 2281}, {kTypeGroupId, 2271}, {kManualId, 2273}, {kLaggedId, 2274}, {kDynamicUpId, 2275},
      {kDynamicDownId, 2276},    {kReferenceId, 2515}, {kDualId, 1389},   {kFirstLabelId, 624},
      {kDampingGroupId, 1084},   {kDampingLabelId, 1081}, {IDOK, 1002}, {IDCANCEL, 1003}};
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
  const bool types = UsesThresholdTypes();
  if (!types) ShowDlgItems(*this, {kTypeGroupId, kManualId, kLaggedId, kDynamicUpId, kDynamicDownId}, false);
  SetDlgItemText(kSecondLabelId, LoadLangString(types ? 2277 : 2280));
  // Damping that is off shows as 0 even if the instrument still holds a period, matching OnOK,
  // where 0 switches it off.
  m_damping.SetValue(m_instrument->m_dampingOn[0] ? m_instrument->m_dampingPeriod[0] : 0.0);

  const bool dual = m_instrument->m_dualThreshold;
  // Without a scale the choice is manual, whatever type the instrument holds.
  TypeChoice = HasScale() ? m_instrument->m_thresholdType : 1;
  m_first.SetValue(m_instrument->m_threshold1);
  m_dual.SetCheck(dual ? BST_CHECKED : BST_UNCHECKED);
  // A bar graph's reference hides the values. Otherwise an automatic type comes before a second
  // threshold: from choice 2 on the second edit shows the lag, and from choice 3 on the first
  // shows the period in place of the threshold set above.
  if (m_instrumentType == kBarGraphType && TypeChoice == kReferenceChoice) {
    ShowDlgItems(*this, {kDualId, kFirstValueId, kSecondValueId, kFirstLabelId, kSecondLabelId}, false);
    EnableDlgItems(*this, {kManualId, kLaggedId, kDynamicUpId, kDynamicDownId}, false);
    ShowDlgItems(*this, {kReferenceId}, true);
  } else if (TypeChoice >= 2) {
    SetEdit(m_second, true, &m_instrument->m_lagValue);
    if (TypeChoice >= 3) m_first.SetValue(m_instrument->m_period);
  } else if (dual) {
    SetEdit(m_second, true, &m_instrument->m_threshold2);
  } else {
    SetEdit(m_second, false, nullptr);
  }
  SetDlgItemText(kFirstLabelId, LoadLangString(TypeChoice > 2 ? 2278 : 624));
  FillEmptyEdits();
  ShowTypeChoice();
  m_previousChoice = TypeChoice;
  // Brings labels and enabled states in line with the check box. A reference is left out, because
  // with the box checked OnDual would turn the choice into manual.
  if (TypeChoice != kReferenceChoice) OnDual();
  const auto& sides = m_instrument->m_feedback.sides;
  // With scale-independent feedback on either side and one fixed manual threshold, the type and
  // the second threshold are locked. The first value and the damping stay editable.
  if ((sides[0].scaleIndependent || sides[1].scaleIndependent) && m_instrument->m_thresholdType == 1 &&
      m_instrument->HasFixedThreshold() && !m_instrument->HasSecondThreshold())
    EnableDlgItems(*this, {kNoneId, kManualId, kLaggedId, kDynamicUpId, kDynamicDownId, kDualId, kSecondLabelId,
                           kSecondValueId},
                   false);
  return TRUE;
}

// Two thresholds exist only with a manual choice, so checking the box forces choice 1 and disables
// the type buttons. Unchecking it enables them again and blanks the second edit.
void CThresholdSettings::OnDual() {
  ReadTypeChoice();
  const bool types = UsesThresholdTypes();
  if (m_dual.GetCheck() == BST_CHECKED) {
    if (types) EnableDlgItems(*this, {kManualId, kLaggedId, kDynamicUpId, kDynamicDownId}, false);
    SetDlgItemText(kFirstLabelId, LoadLangString(2279));
    SetDlgItemText(kSecondLabelId, LoadLangString(2280));
    EnableDlgItems(*this, {kFirstValueId, kSecondValueId}, true);
    // Coming from no threshold, the two edits start at the ends of the first input's scale: a
    // scale from 0 to 100 gives 0 and 100.
    if (TypeChoice == 0 && HasScale()) {
      ScaleInfo scale;
      m_instrument->GetScaleInfo(scale);
      m_first.SetValue(scale.minimum[0]);
      m_second.SetValue(scale.maximum[0]);
    }
    // Both members change together, so that the next OnType compares with manual and not with a
    // choice that no longer holds.
    TypeChoice = m_previousChoice = 1;
    ShowTypeChoice();
    return;
  }
  // For the automatic types the second edit holds the lag, which the lines below would wipe out.
  if (TypeChoice >= 2) return;
  SetDlgItemText(kFirstLabelId, LoadLangString(624));
  if (types) {
    EnableDlgItems(*this, {kManualId, kLaggedId, kDynamicUpId, kDynamicDownId}, true);
    SetDlgItemText(kSecondLabelId, LoadLangString(2277));
  }
  SetEdit(m_second, false, nullptr);
}

void CThresholdSettings::OnType() {
  ReadTypeChoice();
  // Clicking the button that is already chosen must not clear what has been typed.
  if (TypeChoice == m_previousChoice) return;
  SetDlgItemText(kFirstLabelId, LoadLangString(TypeChoice > 2 ? 2278 : 624));
  // The first edit is a threshold up to choice 2 and a period above it, so its content is dropped
  // when that border is crossed. From 2 to 3 an entry of 50 becomes 0 through FillEmptyEdits; from
  // 3 to 4, or from 1 to 2, it stays.
  const bool wasDynamic = m_previousChoice > 2;
  if (TypeChoice == 1) {
    SetEdit(m_second, false, nullptr);
    m_first.EnableWindow(TRUE);
    if (wasDynamic) m_first.SetWindowText(u"");
  } else {
    EnableDlgItems(*this, {kFirstValueId, kSecondValueId}, true);
    const bool dynamic = TypeChoice > 2;
    if (dynamic != wasDynamic) m_first.SetWindowText(u"");
  }
  FillEmptyEdits();
  ShowTypeChoice();
  m_previousChoice = TypeChoice;
}

// Both arguments are filled even when the result is false. For choices 1 and 2 the first value is
// a threshold from -100000 to 100000, ends included; for the rest it must lie from 0 to 100, so
// 100 passes and 100.1 is refused.
bool CThresholdSettings::CheckValues(double& first, double& second) {
  first = m_first.GetValue();
  second = m_second.GetValue();
  const bool dual = m_dual.GetCheck() == BST_CHECKED;
  if (TypeChoice == 1 || TypeChoice == 2) {
    if (std::abs(first) > kLargestThreshold) {
      RefuseEditValue(*this, m_first, LoadLangString(639), MB_ICONWARNING);
      return false;
    }
    // The second value counts as a threshold only while the box is checked; otherwise the edit is
    // blank or holds a lag.
    if (dual && std::abs(second) > kLargestThreshold) {
      RefuseEditValue(*this, m_second, LoadLangString(639), MB_ICONWARNING);
      return false;
    }
  } else if (first < 0.0 || first > kLongestLag) {
    CString low, high;
    low.Format(u"%.1f", 0.0);
    high.Format(u"%.1f", kLongestLag);
    RefuseEditValue(*this, m_first, FormatInserts(LoadLangString(600), {low, high}), MB_ICONWARNING);
    return false;
  }
  // From choice 2 on the second value is a lag. A lagged threshold thus passes two different
  // tests, the wide range for its first value and 0 to 100 for this one.
  if (TypeChoice > 1 && (second < 0.0 || second > kLongestLag)) {
    RefuseEditValue(*this, m_second, LoadLangString(640), MB_ICONWARNING);
    return false;
  }
  return true;
}

void CThresholdSettings::OnOK() {
  ReadTypeChoice();
  const bool dual = m_dual.GetCheck() == BST_CHECKED;
  CInstrument& instrument = *m_instrument;
  // A threshold connected to a reference keeps its values: its edits are
  // not shown.
  if (TypeChoice != kReferenceChoice) {
    double first = 0.0, second = 0.0;
    // A refused value leaves the dialog open and the instrument's threshold fields as they were.
    if (!CheckValues(first, second)) return;
    if (HasScale()) {
      instrument.m_thresholdType = TypeChoice;
      // Lag and period are cleared first, so nothing from the former type outlives a change.
      // Choice 3 with entries 10 and 2 ends with period 10 and lag 2, and leaves m_threshold1
      // alone.
      instrument.m_lagValue = 0.0;
      instrument.m_period = 0.0;
      instrument.m_dualThreshold = dual;
      if (TypeChoice == 1) {
        instrument.m_threshold1 = first;
        if (dual) instrument.m_threshold2 = second;
      } else if (TypeChoice == 2) {
        instrument.m_threshold1 = first;
        instrument.m_lagValue = second;
      } else {
        instrument.m_lagValue = TypeChoice == 0 ? 0.0 : second;
        instrument.m_period = first;
      }
    } else {
      // Without a scale m_thresholdType isn't touched. Here, as above, m_threshold2 keeps its old
      // value when the box is unchecked, and m_dualThreshold tells whether it applies.
      instrument.m_threshold1 = first;
      instrument.m_dualThreshold = dual;
      if (dual) instrument.m_threshold2 = second;
    }
  }
  const double period = m_damping.GetValue();
  // An entry of 0 passes and switches damping off, 0.05 is refused, and 0.1 and 300 are just
  // accepted.
  if (period != 0.0 && (period < kShortestDamping || period > kLongestDamping)) {
    CString low, high;
    low.Format(u"%.1f", kShortestDamping);
    high.Format(u"%.1f", kLongestDamping);
    RefuseEditValue(*this, m_damping, FormatInserts(LoadLangString(1082), {low, high}), MB_ICONINFORMATION);
    return;
  }
  instrument.SetDampingEnabled(1, period != 0.0);
  instrument.SetDampingPeriod(1, period);
  // Accepting the dialog also switches off damping number 2 and sets its period to 0, whatever
  // they were before.
  instrument.SetDampingEnabled(2, false);
  instrument.SetDampingPeriod(2, 0.0);
  EndDialog(IDOK);
}

LRESULT CThresholdSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 131); }
