/*
 * Registers the dialog's template, fills the controls from the working copy m_work and keeps the
 * two in step while the user clicks. Colours and the guides' sources change in m_work at once,
 * while the numbers stay in their edits until OK. OK lets the Read methods fill a second copy, and
 * only a copy that passes them all is written to m_values. Number edits are reached by control id
 * through Value and SetValue, which depend on OnInitDialog having subclassed them first.
 */
#include "designer/settings/CLinegraphSettings.h"

#include <array>
#include <utility>

#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/CGuideLineSettings.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/DampingPeriod.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

using L = CLinegraphSettings;
using LV = LinegraphValues;

// Bounds the scale ends, the offsets and the guide values. The limit itself is accepted, as the
// checks compare with > and <.
constexpr double kLinegraphLimit = 100000.0;
// The Y2 offset put into its edit when the user cannot set one: with equal scales ticked, or
// without a Y2 axis.
constexpr double kPlainOffset = 50.0;
constexpr const char16_t* kPlainGuideValue = u"0.00";

// Per axis (X, Y1, Y2): custom check, colour button, swatch.
constexpr int kAxisCustoms[3] = {L::kXCustom, L::kY1Custom, L::kY2Custom};
// Indexed by the same axis number as customAxisColor and axisColor, so the order has to agree with
// LV::kX, LV::kY1 and LV::kY2. Scales, offsets and damping count differently: there 0 is Y1 and 1
// is Y2.
constexpr int kAxisButtons[3] = {L::kXColorButton, L::kY1ColorButton, L::kY2ColorButton};
constexpr int kAxisSwatches[3] = {L::kXSwatch, L::kY1Swatch, L::kY2Swatch};
constexpr const char16_t* kAxisNames[3] = {u"X", u"Y1", u"Y2"};
// Value and SetValue know only these ids: for another id Value gives 0.0 and SetValue does
// nothing. A new number edit needs an entry here and a larger m_edits. The four plain numbers are
// kGuideValues in guide order.
constexpr std::array<int, 12> kNumericEdits = {L::kY1Min, L::kY1Max, L::kY2Min, L::kY2Max, L::kY1Offset, L::kY2Offset,
                                 1048, 1051, 1053, 1066, L::kY1Damping, L::kY2Damping};

void RegisterLinegraphTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 500;
  dialog.cy = 335;
  const TemplateItems add{dialog};
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  // Left column: scales, axis colours, offsets.
  add(L::kInstrumentId, u"Static", kLabel, 7, 7, 160, 8);
  add(L::kHideUserEvents, u"Button", kCheckBox, 7, 19, 230, 10);
  add(L::kAxisGroup, u"Button", kGroupBox, 7, 33, 236, 178);
  add(L::kY1MinLabel, u"Static", kLabel, 14, 47, 50, 8);
  add(L::kY1Min, u"Edit", kEdit, 66, 45, 50, 13);
  add(L::kY1MaxLabel, u"Static", kLabel, 124, 47, 50, 8);
  add(L::kY1Max, u"Edit", kEdit, 178, 45, 50, 13);
  add(L::kY2MinLabel, u"Static", kLabel, 14, 65, 50, 8);
  add(L::kY2Min, u"Edit", kEdit, 66, 63, 50, 13);
  add(L::kY2MaxLabel, u"Static", kLabel, 124, 65, 50, 8);
  add(L::kY2Max, u"Edit", kEdit, 178, 63, 50, 13);
  add(L::kY1Bipolar, u"Button", kCheckBox, 14, 81, 100, 10);
  add(L::kY2Bipolar, u"Button", kCheckBox, 124, 81, 100, 10);
  for (int axis = 0; axis < 3; ++axis) {
    // Rows are 18 units apart: X at 97, Y1 at 115, Y2 at 133.
    const int top = 97 + axis * 18;
    add(kAxisCustoms[axis], u"Button", kCheckBox, 14, top + 2, 120, 10);
    add(kAxisButtons[axis], u"Button", kButton, 140, top, 60, 14);
    add(kAxisSwatches[axis], u"Static", kSwatch, 206, top, 20, 14);
  }
  add(L::kGuideScaleGroup, u"Button", kGroupBox, 14, 151, 222, 54);
  add(L::kEqualScales, u"Button", kCheckBox, 21, 163, 200, 10);
  add(L::kY1OffsetLabel, u"Static", kLabel, 21, 179, 60, 8);
  add(L::kY1Offset, u"Edit", kEdit, 84, 177, 40, 13);
  add(L::kY2OffsetLabel, u"Static", kLabel, 130, 179, 50, 8);
  add(L::kY2Offset, u"Edit", kEdit, 184, 177, 40, 13);
  // Right column: guide lines, grid, damping.
  add(L::kGuidesGroup, u"Button", kGroupBox, 250, 7, 243, 160);
  for (int axis = 0; axis < 2; ++axis) {
    const int groupTop = 19 + axis * 74;
    add(axis == 0 ? L::kY1Group : L::kY2Group, u"Button", kGroupBox, 256, groupTop, 231, 70);
    for (int n = 0; n < 2; ++n) {
      // Guides are numbered through both axes: axis 1 with n 1 is guide 3, in the group starting
      // at 93, so its row starts at 93 + 12 + 28 = 133.
      const int g = axis * 2 + n;
      const int top = groupTop + 12 + n * 28;
      add(L::kGuideChecks[g], u"Button", kCheckBox, 262, top, 60, 10);
      add(L::kGuideValueLabels[g], u"Static", kLabel, 326, top + 1, 30, 8);
      add(L::kGuideValues[g], u"Edit", kEdit, 358, top - 1, 50, 13);
      add(L::kGuideCustoms[g], u"Button", kCheckBox, 262, top + 14, 140, 10);
      add(L::kGuideButtons[g], u"Button", kButton, 404, top + 12, 78, 14);
    }
  }
  add(L::kGridGroup, u"Button", kGroupBox, 250, 172, 243, 30);
  add(L::kGrid, u"Button", kCheckBox, 256, 185, 60, 10);
  add(L::kGridButton, u"Button", kButton, 320, 183, 70, 14);
  add(L::kGridSwatch, u"Static", kSwatch, 396, 183, 20, 14);
  add(L::kDamperGroup, u"Button", kGroupBox, 250, 207, 243, 46);
  add(L::kY1DampingLabel, u"Static", kLabel, 256, 221, 140, 8);
  add(L::kY1Damping, u"Edit", kEdit, 400, 219, 50, 13);
  // This label and its edit lack WS_VISIBLE: they stay hidden until ShowY2Values shows them, so
  // HideY2Values has no need to hide them.
  add(L::kY2DampingLabel, u"Static", SS_LEFT, 256, 237, 140, 8);
  add(L::kY2Damping, u"Edit", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 400, 235, 50, 13);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 382, 314, 54, 14);
  add(IDCANCEL, u"Button", kButton, 439, 314, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(L::IDD), std::move(dialog));
}

// Takes the place of a null canvas, so m_canvas can be used without a test. Being static, the one
// object outlives the dialogs that point to it.
SettingsCanvas& NoLinegraphCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

// The program text must hold one string placeholder to match `axis`; FormatNumberText likewise
// needs one for an int.
CString FormatAxisText(int text, const char16_t* axis) {
  CString caption;
  caption.Format(PanelsmithText(text).GetString(), axis);
  return caption;
}

CString FormatNumberText(int text, int number) {
  CString caption;
  caption.Format(PanelsmithText(text).GetString(), number);
  return caption;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLinegraphSettings, CDialog)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &CLinegraphSettings::OnHelpRequest)
END_MESSAGE_MAP()

CLinegraphSettings::CLinegraphSettings(CWnd* owner, LinegraphValues& values, SettingsCanvas* canvas)
    : CDialog(IDD, owner), m_values(values), m_work(values), m_canvas(canvas ? canvas : &NoLinegraphCanvas()) {
  // The comma expression runs the registration once, when the first of these dialogs is
  // constructed, and so before its DoModal needs the template.
  static const bool registered = (RegisterLinegraphTemplate(), true);
  (void)registered;
}

BOOL CLinegraphSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  static_assert(kNumericEdits.size() == std::tuple_size_v<decltype(m_edits)>);
  // Must come before the first SetValue, which looks an edit up by its control id and can find it
  // only once it is attached.
  for (size_t i = 0; i < m_edits.size(); ++i) m_edits[i].SubclassDlgItem(kNumericEdits[i], this);
  ApplyTexts();
  const LV& v = m_work;
  CheckDlgButton(kHideUserEvents, v.hideNonSystemEvents ? BST_CHECKED : BST_UNCHECKED);
  // `v` refers to m_work itself, which this call also changes: an axis without a custom colour
  // gets its contrast colour here.
  SetAxisColorState(v.customAxisColor[LV::kX], LV::kX);
  SetAxisColorState(v.customAxisColor[LV::kY1], LV::kY1);
  if (v.hasY2) ShowY2Values();
  else HideY2Values();
  // Damping that is off shows as 0, which ReadDamping turns back into off. A stored period of 2.5
  // with its flag off thus shows as 0 and is saved as 0.
  SetValue(kY1Damping, v.dampingOn[0] ? v.dampingPeriod[0] : 0.0);
  SetValue(kY1Min, v.yMin[0]);
  SetValue(kY1Max, v.yMax[0]);
  CheckDlgButton(kY1Bipolar, v.twoPolarity[0] ? BST_CHECKED : BST_UNCHECKED);
  ShowGuide(0);
  ShowGuide(1);
  CheckDlgButton(kGrid, v.grid ? BST_CHECKED : BST_UNCHECKED);
  if (!v.grid) {
    m_work.gridColor = 0;
    EnableDlgItems(*this, {kGridButton}, false);
  }
  return TRUE;
}

void CLinegraphSettings::ApplyTexts() {
  SetWindowText(PanelsmithText(595));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_work.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kHideUserEvents, 6161}, {kAxisGroup, 2004}, {kGuideScaleGroup, 456},
                             {kEqualScales, 457}, {kY1OffsetLabel, 458}, {kY2OffsetLabel, 459}, {kGridGroup, 205},
                             {kGrid, 193}, {kGridButton, 194}, {kGuidesGroup, 480}, {kDamperGroup, 1084},
                             {IDOK, 1002}, {IDCANCEL, 1003}});
  SetDlgItemText(kY1MinLabel, FormatNumberText(181, 1));
  SetDlgItemText(kY1MaxLabel, FormatNumberText(182, 1));
  SetDlgItemText(kY2MinLabel, FormatNumberText(181, 2));
  SetDlgItemText(kY2MaxLabel, FormatNumberText(182, 2));
  SetDlgItemText(kY1Bipolar, PanelsmithText(1398) + u"Y1");
  SetDlgItemText(kY2Bipolar, PanelsmithText(1398) + u"Y2");
  for (int axis = 0; axis < 3; ++axis) {
    SetDlgItemText(kAxisCustoms[axis], FormatAxisText(2000, kAxisNames[axis]));
    SetDlgItemText(kAxisButtons[axis], FormatAxisText(2001, kAxisNames[axis]));
  }
  SetDlgItemText(kY1Group, FormatNumberText(196, 1));
  SetDlgItemText(kY2Group, FormatNumberText(196, 2));
  for (int g = 0; g < LV::kGuides; ++g) {
    // Guide 2 gives axis 2, number 1; guide 3 gives axis 2, number 2. The texts take the axis
    // first, then the number.
    const long long axis = g / 2 + 1, number = g % 2 + 1;
    SetDlgItemText(kGuideValueLabels[g], PanelsmithText(185));
    SetDlgItemText(kGuideChecks[g], PanelsmithText(507) + (number == 1 ? u" 1" : u" 2"));
    SetDlgItemText(kGuideCustoms[g], FormatMessageText(PanelsmithText(2005), {axis, number}));
    SetDlgItemText(kGuideButtons[g], FormatMessageText(PanelsmithText(2006), {axis, number}));
  }
  SetDlgItemText(kY1DampingLabel, PanelsmithText(1081) + u": Y1");
  SetDlgItemText(kY2DampingLabel, PanelsmithText(1081) + u": Y2");
}

// Runs at start only, when the graph has a Y2 axis. OnEqualScales comes last because it reads the
// check set here and may replace the Y2 offset just shown: a stored 30 with equal scales ticked
// ends as 50.
void CLinegraphSettings::ShowY2Values() {
  const LV& v = m_work;
  SetAxisColorState(v.customAxisColor[LV::kY2], LV::kY2);
  SetValue(kY2Min, v.yMin[1]);
  SetValue(kY2Max, v.yMax[1]);
  CheckDlgButton(kY2Bipolar, v.twoPolarity[1] ? BST_CHECKED : BST_UNCHECKED);
  ShowGuide(2);
  ShowGuide(3);
  ShowDlgItems(*this, {kY2Damping, kY2DampingLabel}, true);
  SetValue(kY2Damping, v.dampingOn[1] ? v.dampingPeriod[1] : 0.0);
  CheckDlgButton(kEqualScales, v.equalScales ? BST_CHECKED : BST_UNCHECKED);
  SetValue(kY1Offset, v.offset[0]);
  SetValue(kY2Offset, v.offset[1]);
  OnEqualScales();
}

// Hiding and disabling are not enough, as OnOK still reads some of these controls. The unticked
// guide checks make ReadGuides store guides 2 and 3 as off with value 0, and the offset of 50
// passes the range check in ReadOffsets.
void CLinegraphSettings::HideY2Values() {
  SetDlgItemText(kY2Min, u"");
  SetDlgItemText(kY2Max, u"");
  EnableDlgItems(*this, {kY2Min, kY2Max, kY2Bipolar, kGuideChecks[2], kGuideChecks[3], kGuideCustoms[2],
                         kGuideCustoms[3], kY2Custom, kGuideValues[2], kGuideValues[3]},
                 false);
  for (int id : {int(kY2Bipolar), kGuideChecks[2], kGuideChecks[3], kGuideCustoms[2], kGuideCustoms[3], int(kY2Custom)})
    CheckDlgButton(id, BST_UNCHECKED);
  ShowDlgItems(*this, {kGuideButtons[2], kGuideButtons[3], kY2ColorButton}, false);
  SetDlgItemText(kGuideValues[2], u"");
  SetDlgItemText(kGuideValues[3], u"");
  SetAxisColorState(false, LV::kY2);
  CheckDlgButton(kEqualScales, BST_UNCHECKED);
  ShowDlgItems(*this, {kEqualScales}, false);
  SetValue(kY1Offset, m_work.offset[0]);
  SetValue(kY2Offset, kPlainOffset);
  ShowDlgItems(*this, {kY2Offset, kY2OffsetLabel}, false);
}

// Shows a stored guide at start; later clicks go through OnGuideCheck and SetCustomGuideState. The
// value edit is enabled by the guide being on but visible by its source being local, so it can be
// enabled and hidden at once.
void CLinegraphSettings::ShowGuide(int g) {
  const GuideLineValues& guide = m_work.guides[g];
  CheckDlgButton(kGuideChecks[g], guide.on ? BST_CHECKED : BST_UNCHECKED);
  if (guide.on) {
    SetValue(kGuideValues[g], guide.value);
  } else {
    SetDlgItemText(kGuideValues[g], u"");
  }
  EnableDlgItems(*this, {kGuideValues[g], kGuideCustoms[g]}, guide.on);
  CheckDlgButton(kGuideCustoms[g], guide.custom ? BST_CHECKED : BST_UNCHECKED);
  ShowDlgItems(*this, {kGuideButtons[g]}, guide.custom);
  ShowDlgItems(*this, {kGuideValues[g], kGuideValueLabels[g]}, guide.type == GuideLineValues::kLocal);
}

// Serves both the start and a click on the check. Without a custom colour the axis gets one that
// contrasts with the background; ticking the check leaves the stored colour alone, so the user's
// choice starts from that one.
void CLinegraphSettings::SetAxisColorState(bool custom, int axis) {
  m_work.customAxisColor[axis] = custom;
  CheckDlgButton(kAxisCustoms[axis], custom ? BST_CHECKED : BST_UNCHECKED);
  ShowDlgItems(*this, {kAxisButtons[axis], kAxisSwatches[axis]}, custom);
  if (!custom) m_work.axisColor[axis] = ContrastColor(m_work.background);
  // OnCtlColor takes the swatch's colour from m_work when it is painted, so a changed colour shows
  // only after a repaint.
  if (CWnd* swatch = GetDlgItem(kAxisSwatches[axis])) swatch->Invalidate();
}

// Ticking sets only the flag and offers the button. EditGuideLine also calls this with true, to
// show or hide the value edit after the source has changed.
void CLinegraphSettings::SetCustomGuideState(bool custom, int g) {
  GuideLineValues& guide = m_work.guides[g];
  guide.custom = custom;
  ShowDlgItems(*this, {kGuideButtons[g]}, custom);
  ShowDlgItems(*this, {kGuideValues[g], kGuideValueLabels[g]}, guide.type == GuideLineValues::kLocal);
  if (custom) return;
  // A plain guide: a local line at 0 in its axis's colour, its threshold
  // choice kept.
  SetDlgItemText(kGuideValues[g], kPlainGuideValue);
  guide.type = GuideLineValues::kLocal;
  guide.parentId = 0;
  guide.parentName.Empty();
  guide.showInReview = false;
  guide.customColor = false;
  guide.color = LV::DefaultGuideColor(g);
  // Repeated because the call further up went by the old type: a guide that followed a parent had
  // its value hidden there and is local now.
  ShowDlgItems(*this, {kGuideValues[g], kGuideValueLabels[g]}, true);
}

// Leaves guide.on alone: ReadGuides takes it from the check at OK. Ticking always starts at 0.00,
// whatever value the guide had before.
void CLinegraphSettings::OnGuideCheck(int g) {
  if (Checked(kGuideChecks[g])) {
    SetDlgItemText(kGuideValues[g], kPlainGuideValue);
    EnableDlgItems(*this, {kGuideValues[g], kGuideCustoms[g]}, true);
    return;
  }
  SetDlgItemText(kGuideValues[g], u"");
  EnableDlgItems(*this, {kGuideValues[g], kGuideCustoms[g]}, false);
  // CheckDlgButton sends no click message, so the custom state has to be reset by a direct call as
  // well.
  CheckDlgButton(kGuideCustoms[g], BST_UNCHECKED);
  SetCustomGuideState(false, g);
}

void CLinegraphSettings::OnGrid() {
  // The colour goes back to 0 (black) on ticking and on unticking, so switching the grid off and
  // on loses a chosen colour.
  m_work.gridColor = 0;
  EnableDlgItems(*this, {kGridButton}, Checked(kGrid));
  if (CWnd* swatch = GetDlgItem(kGridSwatch)) swatch->Invalidate();
}

// The hidden Y2 offset is still read by ReadOffsets, so it is set to 50 before it disappears.
// Unticking shows that 50, not the offset typed earlier.
void CLinegraphSettings::OnEqualScales() {
  const bool equal = Checked(kEqualScales);
  if (equal) SetValue(kY2Offset, kPlainOffset);
  ShowDlgItems(*this, {kY2Offset, kY2OffsetLabel}, !equal);
  SetDlgItemText(kY1OffsetLabel, PanelsmithText(equal ? 454 : 458));
}

void CLinegraphSettings::PickAxisColor(int axis) {
  PickSettingsColor(*this, m_work.axisColor[axis], m_confirmColor);
}

void CLinegraphSettings::EditGuideLine(int g) {
  GuideLineValues& guide = m_work.guides[g];
  CGuideLineSettings dialog(this, m_canvas);
  dialog.m_guideIndex = g;
  dialog.m_controlId = m_work.controlId;
  dialog.m_background = m_work.background;
  dialog.m_guide = guide;
  // Taken from the edit, because guide.value is not updated while the user types. A guide that
  // follows a parent starts with 0.
  dialog.m_localValue = guide.type == GuideLineValues::kLocal ? Value(kGuideValues[g]) : 0.0;
  dialog.m_confirmColor = m_confirmColor;
  if (dialog.DoModal() != IDOK) return;
  const GuideLineValues& chosen = dialog.m_guide;
  // Must be worked out before guide.type is overwritten. The fields are taken over one by one, so
  // `on`, `value` and `custom` remain this dialog's own business.
  const bool typeChanged = chosen.type != guide.type;
  guide.type = chosen.type;
  guide.parentId = chosen.parentId;
  guide.parentName = chosen.parentName;
  guide.showInReview = chosen.showInReview;
  guide.thresholdChoice = chosen.thresholdChoice;
  guide.customColor = chosen.customColor;
  guide.color = chosen.customColor ? chosen.color : LV::DefaultGuideColor(g);
  if (typeChanged) SetCustomGuideState(true, g);
  if (guide.type == GuideLineValues::kLocal) SetValue(kGuideValues[g], dialog.m_localValue);
}

BOOL CLinegraphSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Only clicks are handled here. OK and Cancel are clicks too; they fall through to the base
  // class, which leads to OnOK for the former.
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (int g = 0; g < LV::kGuides; ++g) {
    if (id == kGuideChecks[g]) return OnGuideCheck(g), TRUE;
    if (id == kGuideCustoms[g]) return SetCustomGuideState(Checked(id), g), TRUE;
    if (id == kGuideButtons[g]) return EditGuideLine(g), TRUE;
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (id == kAxisCustoms[axis]) return SetAxisColorState(Checked(id), axis), TRUE;
    if (id == kAxisButtons[axis]) return PickAxisColor(axis), TRUE;
  }
  switch (id) {
    case kGrid: OnGrid(); return TRUE;
    case kGridButton: PickSettingsColor(*this, m_work.gridColor, nullptr); return TRUE;
    case kEqualScales: OnEqualScales(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

HBRUSH CLinegraphSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // No brush means the window is none of the swatches, and the base class colours it.
  if (const HBRUSH brush = SwatchBrush(m_swatch, window,
                                       {{kGridSwatch, m_work.gridColor},
                                        {kY1Swatch, m_work.axisColor[LV::kY1]},
                                        {kY2Swatch, m_work.axisColor[LV::kY2]},
                                        {kXSwatch, m_work.axisColor[LV::kX]}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

LRESULT CLinegraphSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}

double CLinegraphSettings::Value(int id) const {
  for (const CNumEdit& edit : m_edits)
    if (edit.GetDlgCtrlID() == id) return edit.GetValue();
  return 0.0;
}

void CLinegraphSettings::SetValue(int id, double value) {
  for (CNumEdit& edit : m_edits)
    if (edit.GetDlgCtrlID() == id) edit.SetValue(value);
}

void CLinegraphSettings::Refuse(const CString& text, UINT icon) {
  MessageBox(text, g_strAppTitle, MB_OK | icon);
}

// The first test looks only at the outer ends; the second covers the rest. A minimum of 200000
// with a maximum of 50 passes the first and fails the second. A range of -10 to 10 then needs the
// bipolar check, while a bipolar axis may well start at 0 or above.
bool CLinegraphSettings::ReadAxis(int axis, int minimumId, int maximumId, int bipolarId, LinegraphValues& out) {
  const double minimum = Value(minimumId);
  const double maximum = Value(maximumId);
  out.twoPolarity[axis] = Checked(bipolarId);
  if (maximum > kLinegraphLimit || minimum < -kLinegraphLimit) return Refuse(PanelsmithText(470), MB_ICONWARNING), false;
  if (maximum <= minimum) return Refuse(FormatNumberText(202, axis + 1), MB_ICONWARNING), false;
  if (minimum < 0.0 && !out.twoPolarity[axis]) return Refuse(PanelsmithText(518), MB_ICONWARNING), false;
  out.yMin[axis] = minimum;
  out.yMax[axis] = maximum;
  return true;
}

bool CLinegraphSettings::ReadScales(LinegraphValues& out) {
  out.hideNonSystemEvents = Checked(kHideUserEvents);
  if (!ReadAxis(0, kY1Min, kY1Max, kY1Bipolar, out)) return false;
  // The Y2 edits are blank when there is no Y2 axis, so they are not read.
  if (out.hasY2) return ReadAxis(1, kY2Min, kY2Max, kY2Bipolar, out);
  // Without Y2 traces the hidden axis keeps the plain scale.
  out.yMin[1] = 0.0;
  out.yMax[1] = 100.0;
  out.twoPolarity[1] = false;
  return true;
}

bool CLinegraphSettings::ReadOffsets(LinegraphValues& out) {
  out.equalScales = Checked(kEqualScales);
  // Both edits are read even when the Y2 one is hidden; it then holds kPlainOffset. 0 is allowed,
  // negative offsets are not.
  const double offsets[2] = {Value(kY1Offset), Value(kY2Offset)};
  for (double offset : offsets)
    if (offset > kLinegraphLimit || offset < 0.0) return Refuse(PanelsmithText(453), MB_ICONWARNING), false;
  out.offset[0] = offsets[0];
  out.offset[1] = offsets[1];
  out.grid = Checked(kGrid);
  out.gridColor = out.grid ? m_work.gridColor : 0;
  return true;
}

bool CLinegraphSettings::ReadGuides(LinegraphValues& out) {
  for (int g = 0; g < LV::kGuides; ++g) {
    GuideLineValues& guide = out.guides[g];
    guide.on = Checked(kGuideChecks[g]);
    // A guide that is off counts as 0, so text left in its edit cannot cause a refusal. One that
    // follows a parent still has its hidden edit read and checked.
    guide.value = guide.on ? Value(kGuideValues[g]) : 0.0;
    if (guide.value > kLinegraphLimit || guide.value < -kLinegraphLimit)
      return Refuse(PanelsmithText(483), MB_ICONWARNING), false;
  }
  return true;
}

bool CLinegraphSettings::ReadDamping(int input, int editId, LinegraphValues& out) {
  const double period = Value(editId);
  if (!design::AcceptDampingPeriod(*this, period)) return false;
  // A period of 0 is how the user switches damping off, so the flag is derived from the number and
  // both are stored together.
  out.dampingOn[input] = period != 0.0;
  out.dampingPeriod[input] = period;
  return true;
}

void CLinegraphSettings::OnOK() {
  // Everything is read into a copy first: a refusal leaves the values as
  // they were.
  LinegraphValues out = m_work;
  // The || chain stops at the first refusal, so later checks do not run; the dialog stays open
  // with the controls as typed.
  if (!ReadScales(out) || !ReadOffsets(out) || !ReadGuides(out) || !ReadDamping(0, kY1Damping, out) ||
      !ReadDamping(1, kY2Damping, out))
    return;
  // Colours the user did not choose are worked out again from the background, so no earlier choice
  // is saved for them.
  for (int axis = 0; axis < 3; ++axis)
    if (!out.customAxisColor[axis]) out.axisColor[axis] = ContrastColor(out.background);
  for (int g = 0; g < LV::kGuides; ++g) {
    GuideLineValues& guide = out.guides[g];
    // Both flags are needed: `custom` is the tick in this dialog, `customColor` the choice made in
    // the guide-line dialog.
    if (!(guide.custom && guide.customColor)) guide.color = LV::DefaultGuideColor(g);
  }
  // The only write to the caller's values; it has to stay after the last check.
  m_values = out;
  EndDialog(IDOK);
}
