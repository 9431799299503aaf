/*
 * Runs one dialog for two kinds of plot: Poincare() decides which controls are shown, how the
 * fields are read and what they mean. Clicks and OK write straight into m_values, with no working
 * copy in between, so fields accepted before a refusal keep their new values. Two fields have a
 * double role. `period` is a positive number for a Lissajous plot, but -1 or 0 for a Poincare plot
 * with or without its latest point marked; `shadowCount` then holds that point's size.
 */
#include "designer/settings/CLissajousSettings.h"

#include <cmath>
#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "mfc/CBrush.h"
#include "mfc/CDC.h"
#include "win32/DialogTemplate.h"

namespace {

using LS = CLissajousSettings;

constexpr int kScaleLimitText = 610;
constexpr int kMinimumAboveText = 244;
constexpr int kNoPeriodText = 611;
constexpr int kPeriodRangeText = 1258;
constexpr int kShadowsRangeText = 612;
constexpr int kLissajousDampingRangeText = 1082;
// Upper end of both spins, for the line width and for the size of the latest point.
constexpr int kLargestSize = 20;

void RegisterLissajousSettingsTemplate() {
  using namespace item_style;
  // UDS_AUTOBUDDY ties a spin to the control just before it, so each spin has to be added directly
  // after its edit. UDS_SETBUDDYINT then writes the spin's position into that edit.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  win32::DialogTemplate dialog;
  dialog.cx = 270;
  dialog.cy = 230;
  const TemplateItems add{dialog};
  add(LS::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  add(LS::kScaleMaxLabel, u"Static", kLabel, 7, 22, 80, 8);
  add(LS::kScaleMax, u"Edit", kEdit, 90, 20, 60, 13);
  add(LS::kScaleMinLabel, u"Static", kLabel, 7, 38, 80, 8);
  add(LS::kScaleMin, u"Edit", kEdit, 90, 36, 60, 13);
  add(LS::kWidthLabel, u"Static", kLabel, 7, 54, 80, 8);
  add(LS::kWidth, u"Edit", kEdit | ES_NUMBER, 90, 52, 30, 13);
  add(LS::kWidthSpin, UPDOWN_CLASS, kSpin, 120, 52, 10, 13);
  add(LS::kShadowGroup, u"Button", kGroupBox, 7, 70, 256, 62);
  add(LS::kShadowColor, u"Button", kButton, 14, 82, 80, 14);
  add(LS::kShadowSwatch, u"Static", kSwatch, 98, 82, 20, 14);
  add(LS::kShadowsLabel, u"Static", kLabel, 14, 100, 80, 8);
  add(LS::kShadows, u"Edit", kEdit, 98, 98, 30, 13);
  add(LS::kPeriodLabel, u"Static", kLabel, 134, 100, 70, 8);
  add(LS::kPeriod, u"Edit", kEdit, 206, 98, 40, 13);
  add(LS::kLatestPoint, u"Button", kCheckBox, 134, 84, 120, 10);
  add(LS::kLatestSizeLabel, u"Static", kLabel, 14, 116, 80, 8);
  add(LS::kLatestSize, u"Edit", kEdit | ES_NUMBER, 98, 114, 30, 13);
  add(LS::kLatestSizeSpin, UPDOWN_CLASS, kSpin, 128, 114, 10, 13);
  add(LS::kDamperGroup, u"Button", kGroupBox, 7, 136, 256, 30);
  add(LS::kDampingLabel, u"Static", kLabel, 14, 150, 80, 8);
  add(LS::kDamping, u"Edit", kEdit, 98, 148, 40, 13);
  add(LS::kGridGroup, u"Button", kGroupBox, 7, 170, 256, 30);
  add(LS::kGrid, u"Button", kCheckBox, 14, 184, 60, 10);
  add(LS::kGridColor, u"Button", kButton, 80, 181, 70, 14);
  add(LS::kGridSwatch, u"Static", kSwatch, 154, 181, 20, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 152, 209, 54, 14);
  add(IDCANCEL, u"Button", kButton, 209, 209, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(LS::IDD), std::move(dialog));
}

// %G drops trailing zeros and keeps six significant digits: 50.0 shows as 50, 0.1234567 as
// 0.123457.
void ShowNumber(CWnd& dialog, int id, double value) {
  CString text;
  text.Format(u"%G", value);
  dialog.SetDlgItemText(id, text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLissajousSettings, CDialog)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &CLissajousSettings::OnHelpRequest)
END_MESSAGE_MAP()

CLissajousSettings::CLissajousSettings(CInstrument* owner, LissajousValues& values)
    : CDialog(IDD, owner->GetDialogOwner()), m_owner(owner), m_values(values) {
  // Registers the template once, at the first construction. `owner` must not be null: it is
  // already used for the base class.
  static const bool registered = (RegisterLissajousSettingsTemplate(), true);
  (void)registered;
}

// The dialog's face colour, so that a swatch without a colour blends into the background. It is
// fetched at the first call and kept.
COLORREF CLissajousSettings::NoColor() {
  static const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  return face;
}

BOOL CLissajousSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_scaleMax.SubclassDlgItem(kScaleMax, this);
  m_scaleMin.SubclassDlgItem(kScaleMin, this);
  m_period.SubclassDlgItem(kPeriod, this);
  m_shadows.SubclassDlgItem(kShadows, this);
  m_damping.SubclassDlgItem(kDamping, this);
  m_widthSpin.SubclassDlgItem(kWidthSpin, this);
  m_latestSizeSpin.SubclassDlgItem(kLatestSizeSpin, this);
  SetWindowText(PanelsmithText(607));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_owner->m_controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kScaleMaxLabel, 606}, {kGridGroup, 205}, {kGrid, 193}, {kGridColor, 194},
                             {IDOK, 1002}, {IDCANCEL, 1003}});
  if (Poincare())
    SetUpPoincare();
  else
    SetUpLissajous();
  ShowNumber(*this, kScaleMax, m_values.scaleMax);
  // The range goes first, because a position is held to the range in force when it is set.
  m_widthSpin.SetRange32(1, kLargestSize);
  m_widthSpin.SetPos32(m_values.lineWidth);
  CheckDlgButton(kGrid, m_values.grid ? BST_CHECKED : BST_UNCHECKED);
  if (!m_values.grid) {
    m_values.gridColor = NoColor();
    EnableDlgItems(*this, {kGridColor}, false);
  }
  return TRUE;
}

// The template holds the controls of both kinds, so each set-up hides what belongs to the other.
void CLissajousSettings::SetUpPoincare() {
  SetPanelsmithTexts(*this, {{kScaleMinLabel, 158}, {kWidthLabel, 1420}, {kLatestPoint, 6078},
                             {kLatestSizeLabel, 6076}, {kShadowGroup, 6075}, {kShadowColor, 6077}});
  ShowDlgItems(*this, {kScaleMinLabel, kScaleMin, kLatestPoint, kLatestSize, kLatestSizeSpin, kLatestSizeLabel}, true);
  ShowDlgItems(*this, {kPeriod, kPeriodLabel, kShadows, kShadowsLabel, kDamperGroup, kDampingLabel, kDamping}, false);
  // A positive period belongs to a Lissajous plot and would mean nothing here; it becomes 0,
  // latest point not marked.
  if (m_values.period > 0) m_values.period = 0;
  m_latestSizeSpin.SetRange32(1, kLargestSize);
  // The size is held to 1 to 20: a stored count of 0 shows as 1, one of 40 as 20.
  m_latestSizeSpin.SetPos32(m_values.shadowCount);
  ShowNumber(*this, kScaleMin, m_values.scaleMin);
  CheckDlgButton(kLatestPoint, m_values.period < 0 ? BST_CHECKED : BST_UNCHECKED);
  // Setting the check sends no click, so the handler is called directly to enable the controls. It
  // must follow the check, which it reads.
  OnLatestPointClicked();
}

void CLissajousSettings::SetUpLissajous() {
  SetPanelsmithTexts(*this, {{kWidthLabel, 1131}, {kShadowGroup, 360}, {kShadowColor, 524}, {kShadowsLabel, 609},
                             {kPeriodLabel, 267}, {kDampingLabel, 1081}, {kDamperGroup, 1084}});
  ShowDlgItems(*this, {kScaleMinLabel, kScaleMin, kLatestPoint, kLatestSize, kLatestSizeSpin, kLatestSizeLabel}, false);
  ShowNumber(*this, kShadows, m_values.shadowCount);
  if (m_values.shadowCount == 0) m_values.shadowColor = NoColor();
  // The -1 of a Poincare plot is no usable period, so the field starts at 1 instead.
  if (m_values.period < 0) m_values.period = 1;
  ShowNumber(*this, kPeriod, m_values.period);
  ShowNumber(*this, kDamping, m_values.dampingOn ? m_values.dampingPeriod : 0.0);
}

BOOL CLissajousSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kShadowColor:
      PickSettingsColor(*this, m_values.shadowColor, nullptr);
      return TRUE;
    case kGridColor:
      // A colour other than the background is accepted at once. Only one equal to it, which would
      // make the grid invisible, is put to m_confirmColor, if that is set.
      PickSettingsColor(*this, m_values.gridColor, [this](COLORREF chosen) {
        return chosen != m_backgroundColor || !m_confirmColor || m_confirmColor(chosen);
      });
      return TRUE;
    case kGrid: OnGridClicked(); return TRUE;
    case kLatestPoint: OnLatestPointClicked(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

void CLissajousSettings::OnGridClicked() {
  const bool on = IsDlgButtonChecked(kGrid) == BST_CHECKED;
  // Ticking the grid starts from black; unticking gives the swatch the face colour, which OnOK
  // replaces with 0 before closing.
  m_values.gridColor = on ? RGB(0, 0, 0) : NoColor();
  EnableDlgItems(*this, {kGridColor}, on);
  Invalidate();
}

void CLissajousSettings::OnLatestPointClicked() {
  const bool on = IsDlgButtonChecked(kLatestPoint) == BST_CHECKED;
  m_values.period = on ? -1 : 0;
  EnableDlgItems(*this, {kLatestSizeSpin, kShadowColor}, on);
  if (on) {
    // Unticking blanks the edit but leaves shadowCount alone, so ticking again brings the stored
    // size back.
    m_latestSizeSpin.SetPos32(m_values.shadowCount);
  } else {
    m_values.shadowColor = NoColor();
    SetDlgItemText(kLatestSize, u"");
  }
  Invalidate();
}

HBRUSH CLissajousSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (const HBRUSH brush = SwatchBrush(m_swatch, window,
                                       {{kShadowSwatch, m_values.shadowColor}, {kGridSwatch, m_values.gridColor}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

bool CLissajousSettings::Refuse(const CString& text) {
  MessageBox(text, g_strAppTitle, MB_OK | MB_ICONWARNING);
  return false;
}

// The period, the shadows and the damping of a Lissajous plot; the
// damping follows an accepted period at once, as a user of this dialog
// knows it.
bool CLissajousSettings::CheckLissajousFields() {
  // Tested before the number is read, so that an empty field gets its own message rather than the
  // one about the range.
  if (m_period.GetWindowTextLength() == 0) return Refuse(PanelsmithText(kNoPeriodText));
  const double period = m_period.GetValue();
  if (period <= 0 || period > kLongestPeriod) {
    CString text;
    text.Format(PanelsmithText(kPeriodRangeText), kLongestPeriod);
    return Refuse(text);
  }
  m_values.period = period;
  const double shadows = m_shadows.GetValue();
  // Shadows must be a whole number: 2.5 has a floor of 2 and is refused, while 0 is allowed and
  // means none.
  if (m_shadows.GetWindowTextLength() == 0 || shadows < 0 || shadows > kMostShadows || std::floor(shadows) != shadows) {
    CString text;
    text.Format(PanelsmithText(kShadowsRangeText), kMostShadows);
    return Refuse(text);
  }
  // Shadows in the background's colour could not be seen, so the user is asked first. A no keeps
  // the dialog open, with the period above already stored.
  if (shadows > 0 && m_values.shadowColor == m_backgroundColor && m_confirmColor &&
      !m_confirmColor(m_values.shadowColor))
    return false;
  m_values.shadowCount = static_cast<int>(shadows);
  if (m_values.shadowCount == 0) m_values.shadowColor = NoColor();
  const double damping = m_damping.GetValue();
  // 0 switches damping off and must be handled before the range check. The stored dampingPeriod is
  // left as it was.
  if (damping == 0) {
    m_values.dampingOn = false;
    return true;
  }
  if (damping < kShortestDamping || damping > kLongestDamping) {
    CString shortest, longest;
    shortest.Format(u"%.1f", kShortestDamping);
    longest.Format(u"%.1f", kLongestDamping);
    MessageBox(FormatInserts(PanelsmithText(kLissajousDampingRangeText), {shortest, longest}), g_strAppTitle,
               MB_OK | MB_ICONINFORMATION);
    return false;
  }
  m_values.dampingOn = true;
  m_values.dampingPeriod = damping;
  return true;
}

void CLissajousSettings::OnOK() {
  const double maximum = m_scaleMax.GetValue();
  if (maximum < 0 || maximum > kLargestScale) {
    Refuse(PanelsmithText(kScaleLimitText));
    return;
  }
  m_values.scaleMax = maximum;
  if (Poincare()) {
    const double minimum = m_scaleMin.GetValue();
    // The maximum is at most kLargestScale, so the next test would refuse this minimum too;
    // testing it here gives the message about the limit instead.
    if (minimum >= kLargestScale) {
      Refuse(PanelsmithText(kScaleLimitText));
      return;
    }
    if (minimum >= maximum) {
      Refuse(PanelsmithText(kMinimumAboveText));
      return;
    }
    m_values.scaleMin = minimum;
    m_values.dampingOn = false;
    if (IsDlgButtonChecked(kLatestPoint) == BST_CHECKED) {
      m_values.period = -1;
      m_values.shadowCount = m_latestSizeSpin.GetPos32();
    } else {
      // Without a marked latest point the fields get fixed values, which also removes the face
      // colour that OnLatestPointClicked put into shadowColor.
      m_values.shadowCount = 1;
      m_values.period = 0;
      m_values.shadowColor = 0;
    }
  } else if (!CheckLissajousFields()) {
    return;
  }
  // The spin takes its position from its edit when asked, so a typed width counts as well as one
  // set with the arrows.
  m_values.lineWidth = m_widthSpin.GetPos32();
  m_values.grid = IsDlgButtonChecked(kGrid) == BST_CHECKED;
  if (!m_values.grid) m_values.gridColor = 0;
  EndDialog(IDOK);
}

LRESULT CLissajousSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
