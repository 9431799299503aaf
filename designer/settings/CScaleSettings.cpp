/*
 * One dialog edits the scales of several kinds of display, and Mode decides which controls show,
 * which texts they carry, which checks run and which members are stored. OnInitDialog attaches the
 * controls and then calls ApplyTexts, ShowByMode, ShowValues and LayOutGraphType, in an order the
 * later steps rely on. While it is open, OnCommand passes clicks to the graph type layout and the
 * grid handlers, and PaintSwatch keeps the swatch's brush current. OnOK collects the entries in a
 * Typed, runs the checks for the mode, and lets Take copy them into the dialog's members only if
 * they are accepted.
 */
#include "designer/settings/CScaleSettings.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/RadioGroup.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace scale_settings {

using S = design::CScaleSettings;

// Numbers of the language texts that the checks show. Those given to Formatted take a double as
// their argument; the others are shown as they are.
constexpr int kRangeAboveZeroText = 445;
constexpr int kMagnitudeText = 470;
constexpr int kMaximumAboveMinimumText = 244;
constexpr int kNegativePointsText = 404;
constexpr int kNegativeAmplitudeText = 403;
constexpr int kWholePointsText = 446;
constexpr int kMostPointsText = 449;
constexpr int kLowestFrequencyText = 492;
constexpr int kHighestFrequencyText = 469;
constexpr int kVisibleWithinText = 527;
constexpr int kBinMultipleText = 1064;
constexpr int kSpectrogramText = 1157;
constexpr int kNegativeMinimumText = 518;
constexpr DWORD kPeriodicHelpContext = 112;
constexpr DWORD kScalesHelpContext = 101;
// Upper end of the line width spin, whose lower end is 1.
constexpr int kWidestLine = 20;
// A bin boundary typed as text may miss the exact multiple by rounding.
constexpr double kBinTolerance = 1e-9;

// Text numbers for one mode: the window caption, the label of the first value and the labels of
// the main range.
struct FormTexts {
  int caption, first, minimum, maximum;
};
// ApplyTexts picks a row by the value of Mode, so the rows must stay in the order of the modes.
constexpr FormTexts kFormTexts[] = {{394, 365, 255, 256}, {620, 363, 179, 180}, {361, 363, 181, 182},
                                    {362, 367, 364, 365}};

void RegisterScaleSettingsTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 322;
  dialog.cy = 250;
  TemplateItems add{dialog};
  // UDS_AUTOBUDDY pairs the spin with the control just before it in the template, and
  // UDS_SETBUDDYINT writes the position into that control.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  add(S::kInstrumentLabelId, u"Static", kLabel, 7, 7, 286, 10);
  add(S::kFirstLabelId, u"Static", kLabel, 7, 24, 170, 20);
  add(S::kFirstValueId, u"Edit", kEdit, 183, 24, 60, 13);
  add(S::kMinimumLabelId, u"Static", kLabel, 7, 48, 170, 10);
  add(S::kMinimumId, u"Edit", kEdit, 183, 46, 60, 13);
  add(S::kMaximumLabelId, u"Static", kLabel, 7, 66, 170, 10);
  add(S::kMaximumId, u"Edit", kEdit, 183, 64, 60, 13);
  add(S::kSecondMinimumLabelId, u"Static", kLabel, 7, 84, 170, 10);
  add(S::kSecondMinimumId, u"Edit", kEdit, 183, 82, 60, 13);
  add(S::kSecondMaximumLabelId, u"Static", kLabel, 7, 102, 170, 10);
  add(S::kSecondMaximumId, u"Edit", kEdit, 183, 100, 60, 13);
  add(S::kBipolarY1Id, u"Button", kCheckBox, 248, 48, 70, 10);
  add(S::kBipolarY2Id, u"Button", kCheckBox, 248, 84, 70, 10);
  add(S::kTimeWindowLabelId, u"Static", kLabel, 7, 120, 100, 10);
  // The time window list and the options group share the same area. ShowByMode never shows both,
  // since the list needs k3D and the group kPeriodic or kTrend.
  add(S::kTimeWindowId, u"ComboBox", kList, 183, 118, 60, 60);
  add(S::kOptionsGroupId, u"Button", kGroupBox, 7, 118, 286, 80);
  add(S::kTypesGroupId, u"Button", kGroupBox, 14, 128, 140, 50);
  add(S::kBarsId, u"Button", kFirstRadio, 20, 138, 130, 10);
  add(S::kSecondTypeId, u"Button", kRadio, 20, 150, 130, 10);
  add(S::kLinesId, u"Button", kRadio, 20, 162, 130, 10);
  add(S::kOutlinesId, u"Button", kCheckBox, 160, 130, 130, 10);
  add(S::k3DId, u"Button", kCheckBox, 160, 142, 130, 20);
  add(S::kLineWidthLabelId, u"Static", kLabel, 160, 166, 60, 10);
  add(S::kLineWidthId, u"Edit", kEdit, 222, 164, 30, 13);
  // Must directly follow the line width edit, or the automatic pairing would take another control
  // as its buddy.
  add(S::kLineWidthSpinId, UPDOWN_CLASS, kSpin, 252, 164, 10, 13);
  add(S::kGridGroupId, u"Button", kGroupBox, 7, 200, 286, 26);
  add(S::kGridId, u"Button", kCheckBox, 14, 211, 60, 10);
  add(S::kGridColorId, u"Button", kButton, 80, 209, 70, 14);
  add(S::kGridSwatchId, u"Static", WS_VISIBLE | SS_LEFT | WS_BORDER, 156, 209, 20, 14);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 202, 230, 55, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, 260, 230, 55, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

COLORREF FaceColor() { return static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)); }

bool IsWhole(double value) { return value == std::floor(value); }

// Compares the quotient with its nearest whole number. With a step of 0.1, the value 0.3 divides
// to slightly less than 3 and still counts as a multiple.
bool IsBinMultiple(double value, double resolution) {
  const double bins = value / resolution;
  return std::fabs(bins - std::round(bins)) < kBinTolerance;
}

// Cuts down to the bin below: 3.3 with a step of 0.5 is 6.6 bins, so 6 bins or 3.0. Values within
// the tolerance are rounded instead, since floor would drop a quotient just under 3 to 2 and lose
// a whole bin.
double CutToBin(double value, double resolution) {
  return IsBinMultiple(value, resolution) ? std::round(value / resolution) * resolution
                                          : std::floor(value / resolution) * resolution;
}

CString Formatted(int text, double value) {
  CString message;
  message.Format(PanelsmithText(text).GetString(), value);
  return message;
}

}  // namespace scale_settings

namespace design {

using namespace scale_settings;

BEGIN_MESSAGE_MAP(CScaleSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CScaleSettings::OnHelpRequest)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CScaleSettings::CScaleSettings(CWnd* owner) : CDialog(IDD, owner) {
  // Registers the template once, at the first construction, before a window can be created from
  // IDD.
  static const bool registered = (RegisterScaleSettingsTemplate(), true);
  (void)registered;
}

// The window is the index in the time window list, whose entries read 1, 2 and 64. The resolution
// is one divided by that number, so the longest window has the finest step but the lowest limit,
// 0.5. Other indexes are treated like the last entry.
void CScaleSettings::WindowFrequencies(int window, double& limit, double& resolution) {
  switch (window) {
    case 0: limit = 512.0; resolution = 1.0; break;
    case 1: limit = 512.0; resolution = 0.5; break;
    default: limit = 0.5; resolution = 1.0 / 64.0; break;
  }
}

// In this state the user chooses the time window, and OnOK derives the frequency limit and
// resolution from it; otherwise both come from the members the opener set.
bool CScaleSettings::InTemplateMode() const { return Mode == k3D && ConversionMode == 1 && !TemplateApplied; }

BOOL CScaleSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The control objects need their windows before the calls below fill them.
  m_first.SubclassDlgItem(kFirstValueId, this);
  m_minimum.SubclassDlgItem(kMinimumId, this);
  m_maximum.SubclassDlgItem(kMaximumId, this);
  m_secondMinimum.SubclassDlgItem(kSecondMinimumId, this);
  m_secondMaximum.SubclassDlgItem(kSecondMaximumId, this);
  m_timeWindow.SubclassDlgItem(kTimeWindowId, this);
  m_lineWidth.SubclassDlgItem(kLineWidthSpinId, this);
  ApplyTexts();
  ShowByMode();
  ShowValues();
  // Comes last because it reads the radio that ShowValues has just checked, and may override the
  // minimum and the check boxes set there.
  LayOutGraphType(true);
  return TRUE;
}

void CScaleSettings::ApplyTexts() {
  // Modes beyond kLineTemplate use its row, which keeps the index within the table.
  const FormTexts& texts = kFormTexts[Mode <= kLineTemplate ? Mode : kLineTemplate];
  SetWindowText(PanelsmithText(texts.caption));
  SetDlgItemText(kFirstLabelId, PanelsmithText(texts.first));
  // The trend texts are patterns that take the axis number; for the other modes they are plain
  // labels.
  if (Mode == kTrend) {
    auto axisText = [](int text, int axis) {
      CString label;
      label.Format(PanelsmithText(text).GetString(), axis);
      return label;
    };
    SetDlgItemText(kMinimumLabelId, axisText(texts.minimum, 1));
    SetDlgItemText(kMaximumLabelId, axisText(texts.maximum, 1));
    SetDlgItemText(kSecondMinimumLabelId, axisText(texts.minimum, 2));
    SetDlgItemText(kSecondMaximumLabelId, axisText(texts.maximum, 2));
    // The axis name is added only when there is a second axis to tell it from.
    SetDlgItemText(kBipolarY1Id, PanelsmithText(1398) + (HasY2 ? u"Y1" : u""));
    SetDlgItemText(kBipolarY2Id, PanelsmithText(1398) + u"Y2");
    SetPanelsmithTexts(*this, {{kBarsId, 646}, {kSecondTypeId, 647}, {kLinesId, 641}, {kOptionsGroupId, 638},
                               {kTypesGroupId, 642}});
  } else {
    SetDlgItemText(kMinimumLabelId, PanelsmithText(texts.minimum));
    SetDlgItemText(kMaximumLabelId, PanelsmithText(texts.maximum));
    // The second pair of edits has two uses: the Y2 range of a trend, and the visible part of the
    // frequency range in k3D, labelled here.
    SetPanelsmithTexts(*this, {{kSecondMinimumLabelId, 561}, {kSecondMaximumLabelId, 562}, {kBarsId, 643},
                               {kSecondTypeId, 644}, {kLinesId, 645}, {kOptionsGroupId, 640},
                               {kTypesGroupId, 642}, {kTimeWindowLabelId, 637}});
  }
  SetPanelsmithTexts(*this, {{kOutlinesId, 491}, {k3DId, 576}, {kGridGroupId, 205}, {kGridId, 193},
                             {kGridColorId, 194}, {kLineWidthLabelId, 1131}, {IDOK, 1002}, {IDCANCEL, 1003}});
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), OwnerId);
  SetDlgItemText(kInstrumentLabelId, id);
}

void CScaleSettings::ShowByMode() {
  const bool graph = Mode == kPeriodic || Mode == kTrend;
  // The template's scales belong to no instrument.
  ShowDlgItems(*this, {kInstrumentLabelId}, Mode != kLineTemplate);
  ShowDlgItems(*this, {kSecondMinimumLabelId, kSecondMinimumId, kSecondMaximumLabelId, kSecondMaximumId},
               Mode == k3D || (Mode == kTrend && HasY2));
  ShowDlgItems(*this, {kTimeWindowLabelId, kTimeWindowId}, InTemplateMode());
  ShowDlgItems(*this, {kOptionsGroupId, kTypesGroupId, kBarsId, kSecondTypeId, kLinesId, kOutlinesId, k3DId,
                       kGridGroupId, kGridId, kGridColorId, kGridSwatchId},
               graph);
  // Runs after the general call above, which would otherwise show this radio again for a single Y1
  // channel.
  if (Mode == kTrend) ShowDlgItems(*this, {kSecondTypeId}, Y1Channels > 1);
  ShowDlgItems(*this, {kLineWidthLabelId, kLineWidthId, kLineWidthSpinId}, Mode == kPeriodic);
  ShowDlgItems(*this, {kBipolarY1Id}, Mode == kTrend);
  ShowDlgItems(*this, {kBipolarY2Id}, Mode == kTrend && HasY2);
  if (InTemplateMode()) {
    for (const char16_t* seconds : {u"1 ", u"2 ", u"64 "}) m_timeWindow.AddString(seconds + PanelsmithText(1134));
    // The entries are added in the order WindowFrequencies expects. A TimeWindow above 2 has no
    // entry and leaves the list without a selection.
    m_timeWindow.SetCurSel(TimeWindow <= 2 ? TimeWindow : -1);
  }
  // The range has to be set before ShowValues sets the position, because an up-down control holds
  // its position within its range.
  m_lineWidth.SetRange32(1, kWidestLine);
}

void CScaleSettings::ShowValues() {
  m_first.SetValue(FirstValue);
  m_minimum.SetValue(Minimum);
  m_maximum.SetValue(Maximum);
  if (Mode == k3D || (Mode == kTrend && HasY2)) {
    m_secondMinimum.SetValue(SecondMinimum);
    m_secondMaximum.SetValue(SecondMaximum);
  }
  if (Mode == kTrend) {
    CheckDlgButton(kBipolarY1Id, BipolarY1);
    CheckDlgButton(kBipolarY2Id, BipolarY2);
  }
  // The remaining controls are hidden in the other modes.
  if (Mode != kPeriodic && Mode != kTrend) return;
  m_lineWidth.SetPos32(LineWidth);
  // The three radios stand for the graph types 1, kTimeLine and, for any other value, bars;
  // CheckedGraphType maps them back.
  CheckRadioOf(*this, {kBarsId, kSecondTypeId, kLinesId},
               GraphType == 1 ? kSecondTypeId : GraphType == kTimeLine ? kLinesId : kBarsId);
  CheckDlgButton(kGridId, Grid);
  // Here m_gridColor is 0 while the grid is off, and only the swatch gets the face colour.
  m_gridColor = Grid ? GridColor : 0;
  PaintSwatch(Grid ? m_gridColor : FaceColor());
  EnableDlgItems(*this, {kGridColorId}, Grid);
  CheckDlgButton(kOutlinesId, ShowOutlines);
  CheckDlgButton(k3DId, ShowAs3D);
}

int CScaleSettings::CheckedGraphType() const {
  if (Checked(kSecondTypeId)) return 1;
  if (Checked(kLinesId)) return kTimeLine;
  return 0;
}

// Adapts the controls to the checked graph type. With initial set it runs even if the type equals
// the remembered one, so the first layout is always done.
void CScaleSettings::LayOutGraphType(bool initial) {
  if (Mode != kPeriodic && Mode != kTrend) return;
  const int type = CheckedGraphType();
  // A second click on the checked radio changes nothing, so the layout is not applied again.
  if (!initial && type == m_shownGraphType) return;
  m_shownGraphType = type;
  bool noBarOptions = false;
  if (Mode == kPeriodic) {
    // The line graph does not use the first value, so its field is hidden here and CheckPeriodic
    // skips it.
    ShowDlgItems(*this, {kFirstLabelId, kFirstValueId}, type != kTimeLine);
    noBarOptions = type > 0;
    ShowDlgItems(*this, {kLineWidthLabelId, kLineWidthId, kLineWidthSpinId}, type > 0);
  } else {
    // Stacked bars grow from 0.
    if (type == kStackingBars) m_minimum.SetValue(0.0);
    // With stacked bars the 0 just set cannot be edited. Going back to another type unlocks the
    // field, but the former minimum does not return.
    EnableDlgItems(*this, {kMinimumId}, type != kStackingBars);
    // In a trend the second axis alone is enough to rule out outlines and 3D, whatever the graph
    // type.
    noBarOptions = type == kTimeLine || HasY2;
  }
  // Clearing the boxes and not just disabling them matters: OnOK reads their state even when they
  // are disabled.
  if (noBarOptions) {
    CheckDlgButton(kOutlinesId, BST_UNCHECKED);
    CheckDlgButton(k3DId, BST_UNCHECKED);
  }
  EnableDlgItems(*this, {kOutlinesId, k3DId}, !noBarOptions);
}

// Switching off forgets the chosen colour, so the grid comes back black.
void CScaleSettings::OnGrid() {
  const bool on = Checked(kGridId);
  if (!on) m_gridColor = 0;
  PaintSwatch(on ? m_gridColor : FaceColor());
  EnableDlgItems(*this, {kGridColorId}, on);
}

void CScaleSettings::OnGridColor() {
  // The grid may take any colour, the background's too.
  if (PickSettingsColor(*this, m_gridColor, nullptr)) PaintSwatch(m_gridColor);
}

// The old brush is freed before the new one is created in the same object. OnCtlColor hands this
// brush out at each repaint, so the swatch is invalidated to pick it up.
void CScaleSettings::PaintSwatch(COLORREF color) {
  m_swatch.DeleteObject();
  m_swatch.CreateSolidBrush(color);
  if (CWnd* swatch = GetDlgItem(kGridSwatchId)) swatch->Invalidate(TRUE);
}

HBRUSH CScaleSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // Before the first PaintSwatch, and in modes that never call it, there is no brush and the
  // default colours apply.
  if (window && window->GetDlgCtrlID() == kGridSwatchId && m_swatch.GetSafeHandle())
    return static_cast<HBRUSH>(m_swatch.GetSafeHandle());
  return CDialog::OnCtlColor(dc, window, kind);
}

BOOL CScaleSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      // All radios share one path, because LayOutGraphType finds out for itself which one is
      // checked.
      case kBarsId:
      case kSecondTypeId:
      case kLinesId:
        LayOutGraphType(false);
        return TRUE;
      case kGridId: OnGrid(); return TRUE;
      case kGridColorId: OnGridColor(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Only shows the message; the caller's return value decides whether the entry is refused.
// CheckFrequencies also uses it for notices about values it has adjusted and goes on with.
void CScaleSettings::Refuse(const CString& text, UINT icon) {
  ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | icon);
}

// Shared by all modes for the main range, and by CheckTrend for the Y2 range. Equal ends are
// refused, so an accepted range has a height above 0.
bool CScaleSettings::CheckScale(double minimum, double maximum) {
  if (maximum > kLargestMagnitude || minimum < -kLargestMagnitude) {
    Refuse(PanelsmithText(kMagnitudeText));
    return false;
  }
  if (maximum <= minimum) {
    Refuse(PanelsmithText(kMaximumAboveMinimumText));
    return false;
  }
  return true;
}

// The points of a tachogram are its time window's, so they are not asked.
bool CScaleSettings::CheckPeriodic(Typed& typed) {
  // The amplitude range is checked for each graph type, the first value only for the bar types.
  if (!CheckScale(typed.minimum, typed.maximum)) return false;
  if (typed.graphType == kTimeLine) return true;
  int refusal = 0;
  // At most one message is shown: -2.5 is refused for not being above 0, and its fraction is not
  // mentioned.
  if (typed.first <= 0) refusal = kRangeAboveZeroText;
  else if (typed.first > kLargestMagnitude) refusal = kMostPointsText;
  else if (!IsWhole(typed.first)) refusal = kWholePointsText;
  if (refusal) Refuse(PanelsmithText(refusal));
  return refusal == 0;
}

// A negative end of the template's axis is let through: the editor's axis
// never starts below 0, so it only shows an empty plot.
bool CScaleSettings::CheckFirstValue(const Typed& typed) {
  const double first = typed.first;
  int refusal = 0;
  // An exact 0 is refused whatever the mode, while negative values are judged by mode below.
  if (first == 0) {
    refusal = kRangeAboveZeroText;
  } else if (first < 0) {
    if (Mode == kTrend) refusal = kNegativePointsText;
    else if (Mode == k3D) refusal = kNegativeAmplitudeText;
  } else if (Mode == kTrend && !IsWhole(first)) {
    refusal = kWholePointsText;
  } else if (first > kLargestMagnitude) {
    // A trend counts points and a k3D display has an amplitude here, so the same limit is reported
    // with different texts.
    refusal = Mode == kTrend ? kMostPointsText : kMagnitudeText;
  }
  if (refusal) Refuse(PanelsmithText(refusal));
  return refusal == 0;
}

// Works on the full range (minimum, maximum) and the visible one (secondMinimum, secondMaximum),
// both measured in steps of the resolution. Some problems end the check with false and keep the
// dialog open; a maximum above the limit and bounds off the bins are adjusted with a notice, and
// the check continues.
bool CScaleSettings::CheckFrequencies(Typed& typed) {
  const double step = typed.resolution;
  // A range below the first bin is lifted to it; the user sees it and
  // confirms again.
  if (typed.minimum < step) {
    // With a step of 1, a typed 0.4 turns into 1 in the edit, which the next OK reads.
    m_minimum.SetValue(step);
    Refuse(Formatted(kLowestFrequencyText, step));
    return false;
  }
  if (!CheckScale(typed.minimum, typed.maximum)) return false;
  // The visible range needs no size check of its own, since it must lie inside the full range
  // below.
  if (typed.secondMaximum <= typed.secondMinimum) {
    Refuse(PanelsmithText(kMaximumAboveMinimumText));
    return false;
  }
  // Lowered before the containment check, so that the visible range is compared with the maximum
  // that will be stored. With a limit of 512, 600 in both maximum fields becomes 512 in the first
  // and is then refused for the second.
  if (typed.maximum > typed.limit) {
    typed.maximum = typed.limit;
    m_maximum.SetValue(typed.maximum);
    Refuse(Formatted(kHighestFrequencyText, typed.limit));
  }
  if (typed.minimum > typed.secondMinimum || typed.maximum < typed.secondMaximum) {
    Refuse(PanelsmithText(kVisibleWithinText));
    return false;
  }
  // Pointers let the loops below change typed itself, so Take stores the cut values.
  double* bounds[] = {&typed.minimum, &typed.maximum, &typed.secondMinimum, &typed.secondMaximum};
  bool cut = false;
  for (double* bound : bounds) cut = cut || !IsBinMultiple(*bound, step);
  // One bound off the bins sends all four through CutToBin, which leaves those already on a bin
  // where they are. Cutting down never moves a smaller bound past a larger one, so the visible
  // range stays inside the full one.
  if (cut) {
    for (double* bound : bounds) *bound = CutToBin(*bound, step);
    m_minimum.SetValue(typed.minimum);
    m_maximum.SetValue(typed.maximum);
    m_secondMinimum.SetValue(typed.secondMinimum);
    m_secondMaximum.SetValue(typed.secondMaximum);
    Refuse(PanelsmithText(kBinMultipleText));
  }
  // Counts spectrogram rows from the bounds as cut above. With BinsPerHertz 2 and a large
  // BinCount, 10 to 11 Hz gives rows 20 and 23 and passes; 10 to 10.5 Hz gives 20 and 22, which is
  // too few.
  if (Spectrogram) {
    int high = static_cast<int>(BinsPerHertz * typed.secondMaximum);
    if (high < BinCount / 2) ++high;
    const int low = static_cast<int>(BinsPerHertz * typed.secondMinimum);
    if (high - low < 3) {
      Refuse(PanelsmithText(kSpectrogramText));
      return false;
    }
  }
  return true;
}

// OnOK calls this only after CheckScale has accepted the Y1 range, so Y1 needs just the sign check
// here, while Y2 gets both.
bool CScaleSettings::CheckTrend(Typed& typed) {
  if (typed.minimum < 0 && !typed.bipolarY1) {
    Refuse(PanelsmithText(kNegativeMinimumText));
    return false;
  }
  if (!HasY2) return true;
  if (!CheckScale(typed.secondMinimum, typed.secondMaximum)) return false;
  if (typed.secondMinimum < 0 && !typed.bipolarY2) {
    Refuse(PanelsmithText(kNegativeMinimumText));
    return false;
  }
  return true;
}

void CScaleSettings::OnOK() {
  // Reads the hidden controls too; the checks and Take use only the fields that belong to the
  // mode.
  Typed typed;
  typed.first = m_first.GetValue();
  typed.minimum = m_minimum.GetValue();
  typed.maximum = m_maximum.GetValue();
  typed.secondMinimum = m_secondMinimum.GetValue();
  typed.secondMaximum = m_secondMaximum.GetValue();
  typed.graphType = CheckedGraphType();
  typed.outlines = Checked(kOutlinesId);
  typed.threeD = Checked(k3DId);
  typed.grid = Checked(kGridId);
  typed.bipolarY1 = Checked(kBipolarY1Id);
  typed.bipolarY2 = Checked(kBipolarY2Id);
  typed.lineWidth = m_lineWidth.GetPos32();
  typed.timeWindow = TimeWindow;
  typed.limit = FrequencyLimit;
  typed.resolution = Resolution;
  // Without a selection the former TimeWindow stays, and the limit and resolution are derived from
  // whichever window results.
  if (InTemplateMode()) {
    const int window = m_timeWindow.GetCurSel();
    if (window >= 0) typed.timeWindow = static_cast<uint8_t>(window);
    WindowFrequencies(typed.timeWindow, typed.limit, typed.resolution);
  }
  // CheckPeriodic judges the first value itself; the other modes go through CheckFirstValue before
  // their ranges are looked at.
  bool accepted = false;
  if (Mode == kPeriodic) {
    accepted = CheckPeriodic(typed);
  } else if (CheckFirstValue(typed)) {
    if (Mode == k3D) accepted = CheckFrequencies(typed);
    else accepted = CheckScale(typed.minimum, typed.maximum) && (Mode != kTrend || CheckTrend(typed));
  }
  if (!accepted) return;
  // Nothing has been stored up to here, so a refused entry leaves the members as they were.
  Take(typed);
  m_swatch.DeleteObject();
  EndDialog(IDOK);
}

// Stores only what the mode uses, so members of other modes keep the values the opener gave them.
void CScaleSettings::Take(const Typed& typed) {
  FirstValue = typed.first;
  Minimum = typed.minimum;
  Maximum = typed.maximum;
  if (Mode == k3D) {
    SecondMinimum = typed.secondMinimum;
    SecondMaximum = typed.secondMaximum;
    if (InTemplateMode()) TimeWindow = typed.timeWindow;
    // Outside the template state these write back the values OnOK took from the same members.
    FrequencyLimit = typed.limit;
    Resolution = typed.resolution;
  }
  if (Mode != kPeriodic && Mode != kTrend) return;
  GraphType = typed.graphType;
  ShowOutlines = typed.outlines;
  ShowAs3D = typed.threeD;
  Grid = typed.grid;
  // A grid that is off is stored with colour 0, not with the face colour its swatch shows.
  GridColor = typed.grid ? m_gridColor : 0;
  if (Mode == kPeriodic) LineWidth = typed.lineWidth;
  if (Mode != kTrend) return;
  BipolarY1 = typed.bipolarY1;
  // Without a Y2 axis its range and flag stay untouched, since their controls were hidden and not
  // checked.
  if (!HasY2) return;
  SecondMinimum = typed.secondMinimum;
  SecondMaximum = typed.secondMaximum;
  BipolarY2 = typed.bipolarY2;
}

// Frees the swatch's brush on this way out too, as OnOK does on the other.
void CScaleSettings::OnCancel() {
  m_swatch.DeleteObject();
  CDialog::OnCancel();
}

// The periodic mode has its own help topic; the other modes share one.
LRESULT CScaleSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, Mode == kPeriodic ? kPeriodicHelpContext : kScalesHelpContext);
}

}  // namespace design
