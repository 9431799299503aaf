/*
 * Lets the user edit one SEAValues in a dialog: the axis ranges with their bipolar flags, the grid
 * and the shadow. The constructor registers a template built in code, OnInitDialog fills the
 * controls from m_values, and OnCommand keeps the two colours and their buttons in step with the
 * check box and the radios. OnCtlColor paints the swatches from those colours, so switching the
 * grid or the shadow ends with Invalidate. OnOK reads the controls into a copy, passes each shown
 * axis through RefusalOf, and writes the copy back through the m_values reference only when
 * nothing is refused.
 */
#include "designer/settings/CSEASettings.h"

#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/RadioGroup.h"
#include "dialogs/DialogItems.h"
#include "gdi/Gdi.h"
#include "win32/DialogTemplate.h"

namespace {

using SeaDialog = CSEASettings;

// Bounds an axis at both ends: RefusalOf takes no maximum above 100000 and no minimum below
// -100000.
constexpr double kSeaScaleLimit = 100000.0;

// Positions and sizes are dialog units, not pixels. The order of the add calls is also the tab
// order, so a new control belongs next to its neighbours on the screen.
void RegisterSEASettingsTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 200;
  const TemplateItems add{dialog};
  // A plain bordered static has no colour of its own; Windows asks OnCtlColor for its background
  // brush whenever it paints.
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  add(SeaDialog::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  add(SeaDialog::kScaleGroup, u"Button", kGroupBox, 7, 20, 246, 70);
  add(SeaDialog::kYMinLabel, u"Static", kLabel, 14, 34, 50, 8);
  add(SeaDialog::kYMin, u"Edit", kEdit, 66, 32, 55, 13);
  add(SeaDialog::kYMaxLabel, u"Static", kLabel, 130, 34, 50, 8);
  add(SeaDialog::kYMax, u"Edit", kEdit, 184, 32, 55, 13);
  add(SeaDialog::kY2MinLabel, u"Static", kLabel, 14, 52, 50, 8);
  add(SeaDialog::kY2Min, u"Edit", kEdit, 66, 50, 55, 13);
  add(SeaDialog::kY2MaxLabel, u"Static", kLabel, 130, 52, 50, 8);
  add(SeaDialog::kY2Max, u"Edit", kEdit, 184, 50, 55, 13);
  add(SeaDialog::kBipolar, u"Button", kCheckBox, 14, 72, 100, 10);
  add(SeaDialog::kBipolar2, u"Button", kCheckBox, 130, 72, 100, 10);
  add(SeaDialog::kGridGroup, u"Button", kGroupBox, 7, 94, 246, 30);
  add(SeaDialog::kGrid, u"Button", kCheckBox, 14, 106, 60, 10);
  add(SeaDialog::kGridButton, u"Button", kButton, 80, 104, 70, 14);
  add(SeaDialog::kGridSwatch, u"Static", kSwatch, 156, 104, 20, 14);
  add(SeaDialog::kShadowGroup, u"Button", kGroupBox, 7, 128, 246, 46);
  add(SeaDialog::kNoShadow, u"Button", kFirstRadio, 14, 140, 70, 10);
  add(SeaDialog::kLastLine, u"Button", kRadio, 90, 140, 70, 10);
  add(SeaDialog::kAllLines, u"Button", kRadio, 166, 140, 70, 10);
  add(SeaDialog::kShadowButton, u"Button", kButton, 14, 156, 70, 14);
  add(SeaDialog::kShadowSwatch, u"Static", kSwatch, 90, 156, 20, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 142, 180, 54, 14);
  add(IDCANCEL, u"Button", kButton, 199, 180, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(SeaDialog::IDD), std::move(dialog));
}

COLORREF SeaButtonFace() { return static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)); }

// Puts the axis number into a text pattern: text 181 with axis 2 gives the label of the Y2
// minimum.
CString AxisText(int text, int axis) {
  CString line;
  line.Format(PanelsmithText(text), axis);
  return line;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSEASettings, CDialog)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &CSEASettings::OnHelpRequest)
END_MESSAGE_MAP()

CSEASettings::CSEASettings(CWnd* owner, SEAValues& values) : CDialog(IDD, owner), m_values(values) {
  // The function-local static registers the template once, at the first construction, and later
  // dialogs reuse it. This has to happen before a window is created from IDD.
  static const bool registered = (RegisterSEASettingsTemplate(), true);
  (void)registered;
}

void CSEASettings::ApplyTexts() {
  SetWindowText(PanelsmithText(523));
  CString id;
  // GetString passes a plain character pointer, which is what %s expects from a variable argument
  // list.
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_values.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kScaleGroup, 178}, {kGridGroup, 205}, {kGrid, 193}, {kGridButton, 194},
                             {kShadowGroup, 360}, {kNoShadow, 1224}, {kLastLine, 352}, {kAllLines, 353},
                             {kShadowButton, 524}, {IDOK, 1002}, {IDCANCEL, 1003}});
  // With a Y2 axis the labels carry the numbers 1 and 2. Without one the unnumbered texts serve
  // and the Y2 controls are hidden; OnOK then leaves them unread.
  if (m_values.y2Shown) {
    SetDlgItemText(kYMinLabel, AxisText(181, 1));
    SetDlgItemText(kYMaxLabel, AxisText(182, 1));
    SetDlgItemText(kY2MinLabel, AxisText(181, 2));
    SetDlgItemText(kY2MaxLabel, AxisText(182, 2));
    SetDlgItemText(kBipolar, PanelsmithText(1398) + u"Y1");
    SetDlgItemText(kBipolar2, PanelsmithText(1398) + u"Y2");
  } else {
    SetPanelsmithTexts(*this, {{kYMinLabel, 179}, {kYMaxLabel, 180}, {kBipolar, 1398}});
    ShowDlgItems(*this, {kY2MinLabel, kY2MaxLabel, kY2Min, kY2Max, kBipolar2}, false);
  }
  if (!m_values.shadowShown)
    ShowDlgItems(*this, {kShadowGroup, kShadowButton, kShadowSwatch, kNoShadow, kLastLine, kAllLines}, false);
}

BOOL CSEASettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The edits are attached to their controls before SetValue writes to them, the Y2 pair too
  // although it may be hidden.
  m_yMin.SubclassDlgItem(kYMin, this);
  m_yMax.SubclassDlgItem(kYMax, this);
  m_y2Min.SubclassDlgItem(kY2Min, this);
  m_y2Max.SubclassDlgItem(kY2Max, this);
  ApplyTexts();
  const SEAValues& v = m_values;
  m_yMin.SetValue(v.yMin);
  m_yMax.SetValue(v.yMax);
  if (v.y2Shown) {
    m_y2Min.SetValue(v.y2Min);
    m_y2Max.SetValue(v.y2Max);
    CheckDlgButton(kBipolar2, v.twoPolarity2);
  }
  CheckDlgButton(kGrid, v.grid);
  // While the grid is off its swatch takes the face colour and so blends into the dialog.
  m_gridColor = v.grid ? v.gridColor : SeaButtonFace();
  GetDlgItem(kGridButton)->EnableWindow(v.grid);
  CheckDlgButton(kBipolar, v.twoPolarity);
  m_shadowColor = v.shadowMode == SEAValues::kNoShadow ? SeaButtonFace() : v.shadowColor;
  GetDlgItem(kShadowButton)->EnableWindow(v.shadowMode != SEAValues::kNoShadow);
  // shadowMode indexes this list: 1 checks kLastLine, 2 checks kAllLines. A value outside 0 to 2,
  // such as 5, checks kNoShadow instead of reading past the array.
  const int radios[] = {kNoShadow, kLastLine, kAllLines};
  CheckRadioOf(*this, {kNoShadow, kLastLine, kAllLines},
               radios[v.shadowMode >= 0 && v.shadowMode <= 2 ? v.shadowMode : 0]);
  Invalidate();
  return TRUE;
}

// The bare names are control ids of the radios, the SEAValues names the stored modes; the two must
// not be mixed.
int CSEASettings::ShadowMode() const {
  if (IsDlgButtonChecked(kAllLines) == BST_CHECKED) return SEAValues::kAllLines;
  if (IsDlgButtonChecked(kLastLine) == BST_CHECKED) return SEAValues::kLastLine;
  return SEAValues::kNoShadow;
}

// A grid that is switched on starts with black (0), whatever colour it had before.
void CSEASettings::OnGrid() {
  const bool on = IsDlgButtonChecked(kGrid) == BST_CHECKED;
  m_gridColor = on ? 0 : SeaButtonFace();
  GetDlgItem(kGridButton)->EnableWindow(on);
  Invalidate();
}

// The face colour also marks "no colour chosen": a shadow switched on from that state starts with
// black, while changing between kLastLine and kAllLines keeps any other colour.
void CSEASettings::OnShadowMode() {
  const bool on = ShadowMode() != SEAValues::kNoShadow;
  if (!on)
    m_shadowColor = SeaButtonFace();
  else if (m_shadowColor == SeaButtonFace())
    m_shadowColor = 0;
  GetDlgItem(kShadowButton)->EnableWindow(on);
  Invalidate();
}

BOOL CSEASettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only clicks are handled here. Other notifications, and the clicks on OK and Cancel, go to the
  // base class.
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case kGrid: OnGrid(); return TRUE;
    case kGridButton: PickSettingsColor(*this, m_gridColor, m_confirmColor); return TRUE;
    case kShadowButton: PickSettingsColor(*this, m_shadowColor, m_confirmColor); return TRUE;
    case kNoShadow:
    case kLastLine:
    case kAllLines: OnShadowMode(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Tests size, then order, then sign, and the first failure decides the text. A range of 0 to 0
// gives 244; -5 to 5 gives 518 without the bipolar flag and passes with it.
int CSEASettings::RefusalOf(double minimum, double maximum, bool bipolar) {
  // One end each is enough: together with the order check below, both ends of an accepted range
  // lie within the limit.
  if (maximum > kSeaScaleLimit || minimum < -kSeaScaleLimit) return 470;
  if (maximum <= minimum) return 244;
  if (minimum < 0.0 && !bipolar) return 518;
  return 0;
}

void CSEASettings::Warn(int text) { MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | MB_ICONWARNING); }

void CSEASettings::OnOK() {
  // Working on a copy keeps a refused Y2 range from leaving a new Y1 range half stored. Members
  // without a control here, such as controlId, pass through unchanged, and so does the Y2 range
  // while it is hidden.
  SEAValues taken = m_values;
  taken.yMin = m_yMin.GetValue();
  taken.yMax = m_yMax.GetValue();
  taken.twoPolarity = IsDlgButtonChecked(kBipolar) == BST_CHECKED;
  // Returning before EndDialog keeps the dialog open with the user's entries in place.
  if (const int text = RefusalOf(taken.yMin, taken.yMax, taken.twoPolarity)) return Warn(text);
  if (taken.y2Shown) {
    taken.y2Min = m_y2Min.GetValue();
    taken.y2Max = m_y2Max.GetValue();
    taken.twoPolarity2 = IsDlgButtonChecked(kBipolar2) == BST_CHECKED;
    if (const int text = RefusalOf(taken.y2Min, taken.y2Max, taken.twoPolarity2)) return Warn(text);
  }
  taken.grid = IsDlgButtonChecked(kGrid) == BST_CHECKED;
  taken.gridColor = taken.grid ? m_gridColor : 0;
  // Hidden radios still hold the mode they were filled with, so they count only while the shadow
  // is offered.
  taken.shadowMode = taken.shadowShown ? ShadowMode() : SEAValues::kNoShadow;
  // Without a shadow its colour is the face colour, as in a new instrument.
  taken.shadowColor = taken.shadowMode == SEAValues::kNoShadow ? SeaButtonFace() : m_shadowColor;
  m_values = taken;
  EndDialog(IDOK);
}

// SwatchBrush yields no brush for windows other than the two swatches, and those get the default
// colours. The brush is kept in m_swatch because Windows goes on using it after this handler has
// returned.
HBRUSH CSEASettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (const HBRUSH brush = SwatchBrush(m_swatch, window, {{kGridSwatch, m_gridColor}, {kShadowSwatch, m_shadowColor}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

LRESULT CSEASettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
