/*
 * Edits values of one instrument through a dialog whose template is built in code, using the same
 * two number fields either for damping periods or for a z-score threshold range. The instrument's
 * type decides in OnInitDialog which labels and fields show, and OnOK tests the type again to
 * choose the matching check. Accepted numbers go straight into the instrument, while a refused one
 * keeps the dialog open. The decimals are the exception: they stay in the Precision member.
 */
#include "instruments/CDampingSettings.h"

#include "datafiles/LanguageTexts.h"
#include "instruments/CInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/MessageMap.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

// These are compared with GetInstrumentType, so they have to equal the type numbers the
// instruments return.
constexpr int kNumericType = 2;
constexpr int kMultiLineType = 6;
constexpr int kZScoreType = 40;

// A multi-line graph with inputs on its second axis damps both axes.
bool DampsTwoAxes(CInstrument& instrument) {
  if (instrument.GetInstrumentType() != kMultiLineType) return false;
  // An instrument of this type that is not a CLinegraphInstrument gives null here and counts as
  // having one axis.
  const auto* graph = dynamic_cast<const CLinegraphInstrument*>(&instrument);
  return graph && graph->HasY2();
}
constexpr int kHighestPrecision = 5;

void RegisterDampingSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 110;
  // The texts are empty because OnInitDialog fills them in the user's language. The spin control
  // has to come right after the precision edit: UDS_AUTOBUDDY takes the preceding control as its
  // buddy.
  dialog.items = {
      DialogItemTemplate{CDampingSettings::kInstrumentLabelId, u"Static", u"", kLabel, 0, 7, 7, 186, 10},
      DialogItemTemplate{CDampingSettings::kGroupLabelId, u"Static", u"", kLabel, 0, 7, 20, 186, 10},
      DialogItemTemplate{CDampingSettings::kPrecisionLabelId, u"Static", u"", kLabel, 0, 7, 36, 100, 10},
      DialogItemTemplate{CDampingSettings::kPrecisionId, u"Edit", u"", kEdit | ES_READONLY, 0, 110, 34, 40, 13},
      DialogItemTemplate{CDampingSettings::kSpinId, UPDOWN_CLASS, u"",
                         WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0, 150, 34, 10,
                         13},
      DialogItemTemplate{CDampingSettings::kPeriod1LabelId, u"Static", u"", kLabel, 0, 7, 56, 100, 10},
      DialogItemTemplate{CDampingSettings::kPeriod1Id, u"Edit", u"", kEdit, 0, 110, 54, 50, 13},
      DialogItemTemplate{CDampingSettings::kPeriod2LabelId, u"Static", u"", kLabel, 0, 7, 74, 100, 10},
      DialogItemTemplate{CDampingSettings::kPeriod2Id, u"Edit", u"", kEdit, 0, 110, 72, 50, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 80, 90, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 140, 90, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CDampingSettings::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDampingSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CDampingSettings::OnHelpRequest)
END_MESSAGE_MAP()

CDampingSettings::CDampingSettings(CInstrument* instrument)
    : CDialog(IDD, instrument), m_instrument(instrument) {
  // The local static registers the template once per process, at the first construction, which is
  // before a dialog window can be created from IDD.
  static const bool registered = (RegisterDampingSettingsTemplate(), true);
  (void)registered;
}

void CDampingSettings::DoDataExchange(CDataExchange* pDX) {
  // Ties the members to their controls. The base OnInitDialog triggers this, so it must run before
  // the spin and the number fields are used.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSpinId, m_spin);
  DDX_Control(pDX, kPeriod1Id, m_period1);
  DDX_Control(pDX, kPeriod2Id, m_period2);
}

BOOL CDampingSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kInstrumentLabelId, m_instrument->IdText());
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  // A z-score table has no damping here, so the period setup below is skipped.
  if (m_instrument->GetInstrumentType() == kZScoreType) {
    InitZScoreRange();
    return TRUE;
  }
  if (m_instrument->GetInstrumentType() == kNumericType) {
    SetWindowText(LoadLangString(1440));
    m_spin.SetRange(0, kHighestPrecision);
    m_spin.SetPos(Precision);
    SetDlgItemText(kPrecisionLabelId, LoadLangString(1439));
    SetDlgItemText(kGroupLabelId, LoadLangString(1084));
  } else {
    SetWindowText(LoadLangString(1084));
    ShowDlgItems(*this, {kSpinId, kGroupLabelId, kPrecisionId, kPrecisionLabelId}, false);
  }
  // With one axis the second field is hidden, and ApplyPeriod later reads a hidden field as 0.
  const bool twoAxes = DampsTwoAxes(*m_instrument);
  ShowDlgItems(*this, {kPeriod2Id, kPeriod2LabelId}, twoAxes);
  const CString period = LoadLangString(1081);
  SetDlgItemText(kPeriod1LabelId, twoAxes ? period + u": Y1" : period);
  // Damping that is off shows as 0 even if a period is still stored, so pressing OK without a
  // change leaves it off.
  m_period1.SetValue(m_instrument->m_dampingOn[0] ? m_instrument->m_dampingPeriod[0] : 0.0);
  if (twoAxes) {
    SetDlgItemText(kPeriod2LabelId, period + u": Y2");
    m_period2.SetValue(m_instrument->m_dampingOn[1] ? m_instrument->m_dampingPeriod[1] : 0.0);
  }
  return TRUE;
}

// The upper threshold first, then the lower one.
void CDampingSettings::InitZScoreRange() {
  SetWindowText(LoadLangString(1440));
  ShowDlgItems(*this, {kSpinId, kGroupLabelId, kPrecisionId, kPrecisionLabelId}, false);
  ShowDlgItems(*this, {kPeriod2Id, kPeriod2LabelId}, true);
  SetDlgItemText(kPeriod1LabelId, LoadLangString(2219));
  SetDlgItemText(kPeriod2LabelId, LoadLangString(2218));
  m_period1.SetValue(m_instrument->m_threshold2);
  m_period2.SetValue(m_instrument->m_threshold1);
}

bool CDampingSettings::ApplyZScoreRange() {
  const double upper = m_period1.GetValue();
  const double lower = m_period2.GetValue();
  // Both limits are checked before either threshold is written, so a refusal leaves the old range
  // whole. For example 2.5 and -2.5 pass, while a lower value of 0 or -21 is refused.
  const bool upperFits = upper > 0.0 && upper <= kZScoreLimit;
  if (!upperFits || !(lower >= -kZScoreLimit && lower < 0.0)) {
    // When both values are wrong, the message goes to the upper one first.
    RefuseEditValue(*this, upperFits ? m_period2 : m_period1, LoadLangString(6182), MB_ICONWARNING);
    return false;
  }
  m_instrument->m_threshold1 = lower;
  m_instrument->m_threshold2 = upper;
  return true;
}

bool CDampingSettings::ApplyPeriod(CNumEdit& edit, int input) {
  const double period = edit.m_hWnd && edit.IsWindowVisible() ? edit.GetValue() : 0.0;
  // Zero means off and is handled ahead of the range check, which would refuse it. So 0 switches
  // damping off, 0.05 and 300.5 are refused, and 0.5 switches it on.
  if (period == 0.0) {
    m_instrument->SetDampingEnabled(input, false);
    m_instrument->SetDampingPeriod(input, 0.0);
    return true;
  }
  if (period < kShortestPeriod || period > kLongestPeriod) {
    CString low, high, text;
    low.Format(u"%.1f", kShortestPeriod);
    high.Format(u"%.1f", kLongestPeriod);
    text = FormatInserts(LoadLangString(1082), {low, high});
    RefuseEditValue(*this, edit, text, MB_ICONINFORMATION);
    return false;
  }
  m_instrument->SetDampingEnabled(input, true);
  m_instrument->SetDampingPeriod(input, period);
  return true;
}

void CDampingSettings::OnOK() {
  if (m_instrument->GetInstrumentType() == kZScoreType) {
    if (ApplyZScoreRange()) EndDialog(IDOK);
    return;
  }
  // For other types the spin is hidden and was never given a position, so Precision keeps its
  // value.
  if (m_instrument->GetInstrumentType() == kNumericType) Precision = static_cast<std::uint8_t>(m_spin.GetPos());
  // Inputs are numbered from 1 in these calls, while the arrays read in OnInitDialog start at 0.
  // The second field is not looked at until the first has passed.
  if (!ApplyPeriod(m_period1, 1) || !ApplyPeriod(m_period2, 2)) return;
  EndDialog(IDOK);
}

LRESULT CDampingSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }
