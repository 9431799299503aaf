/*
 * Builds a modal settings dialog for one graph element and edits a SingleGraphValues through it.
 * The dialog template is made in code and registered once; OnInitDialog then names the controls,
 * shows the ones the owner type needs, fills the lists and loads the values. Commands pass through
 * OnCommand to small handlers that keep the controls consistent, while colours, the constant range
 * and the inhibit source wait in members. OnOK runs the checks, and WriteBack stores the result in
 * m_values after they have passed, so a refused OK changes none of the values. Several controls
 * change meaning with the owner or threshold type, so loading, checking and writing back must
 * agree on each of them.
 */
#include "designer/settings/CSingleGraphSettings.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/DampingPeriod.h"
#include "designer/settings/LineTemplateChoice.h"
#include "designer/settings/RadioGroup.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "gdi/Gdi.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/CInstrument.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

using S = CSingleGraphSettings;
using V = SingleGraphValues;

// Bounds the scale's ends and the manual and lagged thresholds, on both sides of zero: 100000
// passes, 100000.5 is refused.
constexpr double kScaleLimit = 100000.0;
// Largest delay of the two dynamic threshold types, which is typed into kValue; the smallest is 0.
constexpr double kDelayLimit = 100.0;
// Largest lag, typed into kSecond by the lagged and dynamic types; the smallest is 0.
constexpr double kLagLimit = 100.0;
// Handed to EM_LIMITTEXT, which limits what the user can type but does not shorten a name set by
// the program.
constexpr int kNameLength = 50;
// The reference channel's item data: the algorithm above, the channel below.
constexpr int kReferenceAlgorithmShift = 16;
// A source with a second threshold carries this beside its id.
constexpr DWORD_PTR kSecondThresholdSource = 0x20000;

// Lays out the controls of all owner types in one template, in dialog units; ShowByOwnerType later
// hides those the edited element does not use. The order of the add calls is the tab order, and
// the spin buttons depend on it too.
void RegisterSingleGraphTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 420;
  dialog.cy = 330;
  const TemplateItems add{dialog};
  constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  // UDS_AUTOBUDDY pairs a spin with the control created just before it, so each spin has to be
  // added directly after its edit. UDS_SETBUDDYINT then writes the position into that edit.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  // Left column: identity, scale, threshold.
  add(S::kInstrumentId, u"Static", kLabel, 7, 7, 130, 8);
  add(S::kConnectedLabel, u"Static", kLabel, 7, 18, 90, 8);
  add(S::kConnectedTo, u"Static", kLabel, 100, 18, 110, 8);
  add(S::kNameLabel, u"Static", kLabel, 7, 31, 90, 8);
  add(S::kName, u"Edit", kEdit, 100, 29, 110, 13);
  add(S::kShowName, u"Button", kCheckBox, 7, 45, 200, 10);
  add(S::kScaleGroup, u"Button", kGroupBox, 7, 58, 203, 62);
  add(S::kMinimumLabel, u"Static", kLabel, 14, 70, 40, 8);
  add(S::kMinimum, u"Edit", kEdit, 56, 68, 50, 13);
  add(S::kMaximumLabel, u"Static", kLabel, 110, 70, 40, 8);
  add(S::kMaximum, u"Edit", kEdit, 152, 68, 50, 13);
  add(S::kBipolar, u"Button", kCheckBox, 14, 85, 90, 10);
  add(S::kShowScale, u"Button", kCheckBox, 110, 85, 90, 10);
  add(S::kInvert, u"Button", kCheckBox, 14, 97, 90, 10);
  add(S::kConstantRange, u"Button", kButton, 110, 97, 92, 14);
  add(S::kThresholdGroup, u"Button", kGroupBox, 7, 123, 203, 96);
  add(S::kThresholdType, u"ComboBox", kCombo, 14, 134, 116, 80);
  add(S::kDual, u"Button", kCheckBox, 134, 136, 74, 10);
  add(S::kValueLabel, u"Static", kLabel, 14, 152, 100, 8);
  add(S::kValue, u"Edit", kEdit, 120, 150, 82, 13);
  add(S::kSecondLabel, u"Static", kLabel, 14, 168, 100, 8);
  add(S::kSecond, u"Edit", kEdit, 120, 166, 82, 13);
  add(S::kReferenceLabel, u"Static", kLabel, 14, 184, 100, 8);
  add(S::kReference, u"ComboBox", kCombo, 14, 195, 188, 80);
  add(S::kFeedbackButton, u"Button", kButton, 7, 224, 90, 14);
  add(S::kFeedbackSwatch, u"Static", kSwatch, 100, 224, 20, 14);
  add(S::kOutputGroup, u"Button", kGroupBox, 7, 242, 203, 36);
  add(S::kAbove, u"Button", kFirstRadio, 14, 254, 90, 10);
  add(S::kBelow, u"Button", kRadio, 110, 254, 90, 10);
  add(S::kInhibitLabel, u"Static", kLabel, 7, 284, 60, 8);
  add(S::kInhibit, u"ComboBox", kCombo, 70, 282, 140, 80);
  add(S::kDamperGroup, u"Button", kGroupBox, 7, 298, 203, 26);
  add(S::kDampingLabel, u"Static", kLabel, 14, 310, 100, 8);
  add(S::kDamping, u"Edit", kEdit, 120, 308, 82, 13);
  // Right column: colours, the type's own settings, the line template.
  add(S::kColorGroup, u"Button", kGroupBox, 217, 7, 196, 26);
  add(S::kColorNone, u"Button", kFirstRadio, 224, 18, 60, 10);
  add(S::kColorInhibit, u"Button", kRadio, 286, 18, 60, 10);
  add(S::kColorThreshold, u"Button", kRadio, 348, 18, 60, 10);
  add(S::kOrientationGroup, u"Button", kGroupBox, 217, 36, 196, 26);
  add(S::kFirstOrientation, u"Button", kFirstRadio, 224, 47, 90, 10);
  add(S::kSecondOrientation, u"Button", kRadio, 318, 47, 90, 10);
  add(S::kSignalGroup, u"Button", kGroupBox, 217, 65, 196, 26);
  add(S::kProportional, u"Button", kFirstRadio, 224, 76, 90, 10);
  add(S::kInverse, u"Button", kRadio, 318, 76, 90, 10);
  add(S::kGridGroup, u"Button", kGroupBox, 217, 94, 196, 30);
  add(S::kGrid, u"Button", kCheckBox, 224, 107, 50, 10);
  add(S::kGridButton, u"Button", kButton, 278, 105, 80, 14);
  add(S::kGridSwatch, u"Static", kSwatch, 362, 105, 20, 14);
  add(S::kBorderLabel, u"Static", kLabel, 217, 130, 80, 8);
  add(S::kBorderEdit, u"Edit", kEdit, 300, 128, 30, 13);
  add(S::kBorderSpin, UPDOWN_CLASS, kSpin, 330, 128, 10, 13);
  add(S::kLineLabel, u"Static", kLabel, 217, 146, 80, 8);
  add(S::kLineEdit, u"Edit", kEdit, 300, 144, 30, 13);
  add(S::kLineSpin, UPDOWN_CLASS, kSpin, 330, 144, 10, 13);
  add(S::kHighFrequency, u"Button", kCheckBox, 217, 160, 190, 10);
  add(S::kHideUserEvents, u"Button", kCheckBox, 217, 172, 190, 10);
  add(S::kTemplateGroup, u"Button", kGroupBox, 217, 185, 196, 120);
  add(S::kTemplate, u"Button", kCheckBox, 224, 196, 90, 10);
  add(S::kTemplateList, u"ComboBox", kCombo, 224, 208, 110, 80);
  add(S::kTemplateEditor, u"Button", kButton, 338, 207, 70, 14);
  add(S::kCycle, u"Button", kCheckBox, 224, 224, 84, 10);
  add(S::kTwoLines, u"Button", kCheckBox, 312, 224, 96, 10);
  add(S::kRelativityGroup, u"Button", kGroupBox, 224, 236, 182, 30);
  add(S::kRelativeToStart, u"Button", kCheckBox, 230, 246, 170, 8);
  add(S::kRelativeToScale, u"Button", kCheckBox, 230, 256, 170, 8);
  add(S::kWidthLabel, u"Static", kLabel, 224, 272, 120, 8);
  add(S::kWidthEdit, u"Edit", kEdit, 348, 270, 40, 13);
  add(S::kWidthSpin, UPDOWN_CLASS, kSpin, 388, 270, 10, 13);
  add(S::kTemplateColorButton, u"Button", kButton, 224, 287, 80, 14);
  add(S::kTemplateSwatch, u"Static", kSwatch, 308, 287, 20, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 302, 310, 54, 14);
  add(IDCANCEL, u"Button", kButton, 359, 310, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

// Doubles as the mark for "no colour" in the colour members: a swatch in this colour blends into
// the dialog. Handlers set it when a colour has no use, and turn it into black (0) when the colour
// is needed again.
COLORREF ButtonFace() { return static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)); }

// The template spin steps faster the longer it is held: a template's width
// in pixels, or the space between two template lines in scale units.
using SpinSteps = std::array<UDACCEL, 4>;
// Pairs of seconds held and step: 1 at first, 2 after two seconds, 5 after four, 10 after six.
constexpr SpinSteps kWidthSteps{{{0, 1}, {2, 2}, {4, 5}, {6, 10}}};
// The same times with larger steps, up to 100, because this range runs to 2000 instead of 20.
constexpr SpinSteps kSpacingSteps{{{0, 1}, {2, 10}, {4, 50}, {6, 100}}};
constexpr int kWidestTemplate = 20;
constexpr int kWidestSpacing = 2000;

// Takes the steps by value because SetAccel wants a pointer to non-const data, which the constexpr
// tables cannot give.
void SetSpinSteps(CSpinButtonCtrl& spin, SpinSteps steps) { spin.SetAccel(int(steps.size()), steps.data()); }

// Stands in when the opener passes no canvas, so that m_canvas can be called everywhere without a
// null check. The one object is created at first use and shared by later dialogs.
SettingsCanvas& RefusingCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

}  // namespace

// Commands have no entries here; they are dispatched by the OnCommand override, which also
// repaints the swatches.
BEGIN_MESSAGE_MAP(CSingleGraphSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CSingleGraphSettings::OnHelpRequest)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSingleGraphSettings::CSingleGraphSettings(CWnd* owner, SingleGraphValues& values, SettingsCanvas* canvas)
    : CDialog(IDD, owner), m_values(values), m_canvas(canvas ? canvas : &RefusingCanvas()) {
  // The static's initializer runs once, so the first dialog constructed registers the template and
  // later ones reuse it. The base class already holds the IDD by then, but the template is needed
  // only when the window is created.
  static const bool registered = (RegisterSingleGraphTemplate(), true);
  (void)registered;
}

// The order matters: controls are attached before they are used, ShowByOwnerType sets the spin
// ranges before positions are set, and the lists are filled before ShowValues selects in them.
BOOL CSingleGraphSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The fill methods work through these members and Value reads through the number edits, so all
  // are attached before anything else touches them.
  m_thresholdTypes.SubclassDlgItem(kThresholdType, this);
  m_references.SubclassDlgItem(kReference, this);
  m_sources.SubclassDlgItem(kInhibit, this);
  m_templates.SubclassDlgItem(kTemplateList, this);
  m_minimumEdit.SubclassDlgItem(kMinimum, this);
  m_maximumEdit.SubclassDlgItem(kMaximum, this);
  m_valueEdit.SubclassDlgItem(kValue, this);
  m_secondEdit.SubclassDlgItem(kSecond, this);
  m_dampingEdit.SubclassDlgItem(kDamping, this);
  m_borderSpin.SubclassDlgItem(kBorderSpin, this);
  m_lineSpin.SubclassDlgItem(kLineSpin, this);
  m_widthSpin.SubclassDlgItem(kWidthSpin, this);
  SendDlgItemMessage(kName, EM_LIMITTEXT, kNameLength, 0);
  ApplyTexts();
  ShowByOwnerType();
  FillThresholdTypes();
  m_canvas->FillSourceCombo(m_sources, m_values.controlId, true, true);
  // Index 0 stands for "no source" in OnInhibitChanged and WriteBack, so the list must have that
  // entry even when the canvas adds nothing.
  if (m_sources.GetCount() == 0) m_sources.AddString(PanelsmithText(1224));
  if (m_values.IsLineGraph()) FillTemplates();
  ShowValues();
  return TRUE;
}

// Sets the texts by number. The grid and orientation controls are shared: for a growing shape they
// are labelled for its border and its shape, for the others for the grid and the direction.
void CSingleGraphSettings::ApplyTexts() {
  SetWindowText(PanelsmithText(200));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_values.controlId);
  SetDlgItemText(kInstrumentId, id);
  SetDlgItemText(kConnectedTo, m_connectedTo);
  SetPanelsmithTexts(*this, {{IDOK, 1002}, {IDCANCEL, 1003}, {kConnectedLabel, 1395}, {kNameLabel, 1383},
                             {kShowName, 1402}, {kScaleGroup, 178}, {kMinimumLabel, 179}, {kMaximumLabel, 180},
                             {kConstantRange, 1433}, {kBipolar, 1398}, {kShowScale, 1392}, {kInvert, 671},
                             {kThresholdGroup, 471}, {kValueLabel, 598}, {kSecondLabel, 189}, {kDual, 1389},
                             {kReferenceLabel, 489}, {kFeedbackButton, 186}, {kOutputGroup, 191}, {kAbove, 1320},
                             {kBelow, 1321}, {kInhibitLabel, 1385}, {kColorGroup, 554}, {kColorNone, 1224},
                             {kColorInhibit, 535}, {kColorThreshold, 184}, {kDamperGroup, 1084},
                             {kDampingLabel, 1081}, {kLineLabel, 1131}, {kHighFrequency, 516},
                             {kHideUserEvents, 6161}, {kTemplateGroup, 243}, {kTemplate, 243}, {kCycle, 656},
                             {kTwoLines, 875}, {kTemplateEditor, 208}, {kRelativityGroup, 628},
                             {kRelativeToStart, 639}, {kRelativeToScale, 867}, {kWidthLabel, 6189},
                             {kTemplateColorButton, 636}, {kBorderLabel, 342}, {kSignalGroup, 1382},
                             {kProportional, 1312}, {kInverse, 1313}});
  // kGrid gets no text here because ShowByOwnerType shows that check box to line graphs alone.
  if (m_values.ownerType == V::kGrowingShape) {
    SetPanelsmithTexts(*this, {{kGridGroup, 340}, {kGridButton, 341}, {kOrientationGroup, 343},
                               {kFirstOrientation, 345}, {kSecondOrientation, 344}});
  } else {
    SetPanelsmithTexts(*this, {{kGridGroup, 205}, {kGrid, 193}, {kGridButton, 194}, {kOrientationGroup, 397},
                               {kFirstOrientation, 399}, {kSecondOrientation, 398}});
  }
  // A line graph offers no lagged or dynamic type, so its second value can only be the second
  // threshold.
  if (m_values.IsLineGraph()) SetDlgItemText(kSecondLabel, PanelsmithText(873));
}

// Visibility follows the owner type alone and is set once; what depends on the chosen threshold
// type is adjusted later by OnThresholdTypeChanged.
void CSingleGraphSettings::ShowByOwnerType() {
  const int type = m_values.ownerType;
  const bool line = m_values.IsLineGraph();
  const bool bar = type == V::kBargraph;
  const bool shape = type == V::kGrowingShape;
  ShowDlgItems(*this, {kConstantRange, kLineLabel, kLineEdit, kLineSpin, kTemplateGroup, kTemplate, kTemplateList,
                       kCycle, kTemplateEditor, kRelativityGroup, kRelativeToStart, kRelativeToScale, kWidthLabel,
                       kWidthEdit, kWidthSpin, kTemplateColorButton, kTemplateSwatch},
               line);
  // These belong to kLineGraph itself and not to everything IsLineGraph accepts, hence the test of
  // the exact type.
  ShowDlgItems(*this, {kHighFrequency, kHideUserEvents, kTwoLines}, type == V::kLineGraph);
  ShowDlgItems(*this, {kShowScale}, bar || shape);
  ShowDlgItems(*this, {kInvert}, bar);
  // The growing shape borrows the grid's button and swatch for its border colour; OnCtlColor and
  // HandleCommand make the same choice.
  ShowDlgItems(*this, {kGridGroup, kGridButton, kGridSwatch}, line || shape);
  ShowDlgItems(*this, {kGrid}, line);
  ShowDlgItems(*this, {kBorderLabel, kBorderEdit, kBorderSpin, kSignalGroup, kProportional, kInverse}, shape);
  ShowDlgItems(*this, {kOrientationGroup, kFirstOrientation, kSecondOrientation}, !line);
  // Hidden until OnThresholdTypeChanged finds the reference type selected.
  ShowDlgItems(*this, {kReferenceLabel, kReference}, false);
  m_borderSpin.SetRange32(0, 2);
  m_lineSpin.SetRange32(1, 20);
  // A spin pulls a position outside its range back to the nearest end, so the range has to be
  // there before ShowValues sets the width. For kLineGraph, OnTwoLines sets it again.
  m_widthSpin.SetRange32(1, type == V::kTemplatedLine ? 200 : 20);
  SetSpinSteps(m_widthSpin, kWidthSteps);
  // The constant range dialog is opened on the instrument, so without one its button stays
  // disabled.
  EnableDlgItems(*this, {kConstantRange}, line && m_instrument);
}

// Adds the types in ascending order from kNone to an unsorted list, so an item's index equals its
// type. ShowValues and OnDualThreshold rely on this when they pass a type to SetCurSel. Line
// graphs get none and manual, bargraphs everything up to reference, the others stop at the second
// dynamic type.
void CSingleGraphSettings::FillThresholdTypes() {
  const int last = m_values.IsLineGraph() ? V::kManual
                   : m_values.ownerType == V::kBargraph ? V::kReference
                                                        : V::kDynamicDown;
  // Indexed by the threshold type, so the entries must stay in the order of the types.
  static constexpr int kTypeTexts[] = {1224, 472, 473, 474, 475, 482};
  for (int type = V::kNone; type <= last; ++type) {
    const int index = m_thresholdTypes.AddString(PanelsmithText(kTypeTexts[type]));
    m_thresholdTypes.SetItemData(index, static_cast<DWORD_PTR>(type));
  }
  if (m_values.ownerType == V::kBargraph) FillReferenceChannels();
}

// The computations whose value may stand as a threshold; a filter only as a
// first-order low pass.
void CSingleGraphSettings::FillReferenceChannels() {
  // Here the list stays empty and disabled. The disabled state has a meaning later:
  // CheckThresholdValues then asks for no choice, and WriteBack leaves the stored reference
  // channel as it was.
  if (ConversionMode == 1 && !m_applyingTemplate) {
    m_references.EnableWindow(FALSE);
    return;
  }
  const CString path = m_canvas->ChannelSetPath();
  CADODatabase set;
  // Without an open channel set the list stays empty but enabled, so OK refuses the reference type
  // for lack of a selection.
  if (path.IsEmpty() || !set.Open(path)) return;
  try {
    CADORecordset channels(&set);
    if (!channels.Open(CADORecordset::openQuery,
                       u"SELECT * FROM VirtualChannels WHERE AlgorithmID IN (5, 11, 12, 14, 56, 65, 76, 101) "
                       u"ORDER BY VChannelNumber",
                       true))
      return;
    for (; !channels.IsEOF(); channels.MoveNext()) {
      int number = 0, algorithm = 0;
      CString description;
      channels.GetFieldInt(u"VChannelNumber", number);
      channels.GetFieldInt(u"AlgorithmID", algorithm);
      channels.GetFieldText(u"Description", description);
      // Filters need a look at their settings row, read through a second recordset on the same
      // database while the first one is still being walked. A filter without a row, or with
      // another type, option or order, is left out.
      if (algorithm == 65) {
        CString sql;
        sql.Format(u"SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d", number);
        CADORecordset settings(&set);
        if (!settings.Open(CADORecordset::openQuery, sql, true) || settings.IsEOF()) continue;
        int type = 0, option = 0, order = 0;
        settings.GetFieldInt(u"Type", type);
        settings.GetFieldInt(u"Option", option);
        settings.GetFieldInt(u"Order", order);
        if (type != 3 || option != 0 || order != 1) continue;
      }
      const int index = m_references.AddString(description);
      // Packs two numbers into one item: algorithm 65 and channel 7 give 0x410007. WriteBack takes
      // them apart again, the channel from the low 16 bits, so a channel number must stay below
      // 65536.
      m_references.SetItemData(index, static_cast<DWORD_PTR>((algorithm << kReferenceAlgorithmShift) | number));
    }
  } catch (CADOException* error) {
    // Items added before the error stay in the list. The exception is an allocated object and has
    // to be released with Delete.
    ReportOutdatedDataFile(m_hWnd, path);
    error->Delete();
  }
}

void CSingleGraphSettings::FillTemplates() { FillLineTemplateList(m_templates); }

// Loads m_values into the controls and the waiting members. Setting a check box or a selection
// from code sends no click or selection message, so the handlers are called here by hand to bring
// enabling, labels and colours into line.
void CSingleGraphSettings::ShowValues() {
  const V& v = m_values;
  SetValue(kMinimum, v.yMinimum);
  SetValue(kMaximum, v.yMaximum);
  SetDlgItemText(kName, v.name);
  CheckDlgButton(kBipolar, v.twoPolarity);
  CheckDlgButton(kShowName, v.showName);
  CheckDlgButton(kShowScale, v.showScale);
  CheckDlgButton(kInvert, v.invert);
  CheckDlgButton(kDual, v.dualThreshold);
  // Kept for CheckNameAndDependants, which asks the canvas only when a threshold that was on is
  // being taken away.
  m_thresholdOnAtOpening = v.thresholdOn;
  // A stored type counts only while the threshold is on: a manual type that is switched off opens
  // as none. The reference type is shown either way.
  const int type = v.thresholdOn || v.thresholdType == V::kReference ? v.thresholdType : V::kNone;
  SetDlgItemText(kValue, u"");
  SetDlgItemText(kSecond, u"");
  // The two edits serve several fields. kValue shows the delay for the dynamic types and the
  // threshold for manual and lagged; kSecond shows the second threshold when dual, otherwise the
  // lag, and stays empty for a single manual threshold. WriteBack must split them the same way.
  if (type >= V::kManual && type <= V::kDynamicDown) {
    SetValue(kValue, type >= V::kDynamicUp ? v.period : v.thresholdValue);
    if (v.dualThreshold)
      SetValue(kSecond, v.threshold2Value);
    else if (type > V::kManual)
      SetValue(kSecond, v.lagValue);
  }
  if (type == V::kReference) m_references.SelectString(-1, v.referenceDescription);
  m_feedbackColor = v.feedbackColor;
  m_gridColor = v.gridColor;
  m_borderColor = v.borderColor;
  m_templateColor = v.templateColor;
  CheckRadioButton(kAbove, kBelow, v.outputAbove ? kAbove : kBelow);
  m_inhibitName = v.inhibitName;
  // A stored source that is no longer in the list falls back to entry 0, and the name is emptied
  // with it so that the two agree.
  if (m_inhibitName.IsEmpty() || m_sources.SelectString(-1, m_inhibitName) < 0) {
    m_sources.SetCurSel(0);
    m_inhibitName.Empty();
  }
  // colorChange serves as an offset from the first radio button, so the three ids must be
  // consecutive and in the order of the values.
  CheckRadioButton(kColorNone, kColorThreshold, kColorNone + v.colorChange);
  // A damper that is off appears as 0, and WriteBack reads 0 as off again.
  if (v.dampingOn) SetValue(kDamping, v.dampingPeriod);
  else SetValue(kDamping, 0.0);
  // The same pair of radio buttons means the shape for a growing shape and horizontal or not for
  // the other types.
  CheckRadioOf(*this, {kFirstOrientation, kSecondOrientation},
               (v.ownerType == V::kGrowingShape ? v.shape == 1 : v.horizontal) ? kSecondOrientation
                                                                                    : kFirstOrientation);
  CheckRadioButton(kProportional, kInverse, v.direction == 1 ? kInverse : kProportional);
  m_borderSpin.SetPos32(v.borderWidth);
  // Reads the width from the edit that the spin has just filled. It has to follow the loading of
  // m_borderColor, which it replaces when the width is 0.
  if (v.ownerType == V::kGrowingShape) OnBorderWidthChanged();
  m_lineSpin.SetPos32(v.lineWidth);
  CheckDlgButton(kGrid, v.gridOn);
  CheckDlgButton(kHighFrequency, v.highFrequency);
  CheckDlgButton(kHideUserEvents, v.hideUserEvents);
  CheckDlgButton(kTemplate, v.templateOn);
  if (v.templateOn) m_templates.SelectString(-1, v.templateName);
  CheckDlgButton(kCycle, v.templateCycle);
  CheckDlgButton(kTwoLines, v.templateTwoLines);
  // Must come before the stored width is set: it widens the range to 2000 for two lines, and a
  // spacing of 500 would otherwise be cut to 20.
  if (v.ownerType == V::kLineGraph) OnTwoLines();
  CheckDlgButton(kRelativeToStart, v.templateRelativeToStart);
  CheckDlgButton(kRelativeToScale, v.templateRelativeToScale);
  m_widthSpin.SetPos32(v.templateWidth);
  // With the template off this puts the list, width, colour and options back to their defaults, so
  // it runs after they have been loaded.
  if (m_values.IsLineGraph()) OnTemplateCheck();
  // Comes after OnTemplateCheck, which enables kRelativeToStart; a repeated curve has to lock that
  // box again.
  if (Checked(kTemplate)) OnCycle();
  m_constantRange = v.IsLineGraph() && v.constantRange;
  m_constantSpan = v.constantSpan;
  m_constantOffset = v.constantOffset;
  if (v.IsLineGraph()) ShowConstantRange();
  m_thresholdTypes.SetCurSel(type);
  // Passes true to keep the two values loaded above. The colours, the inhibit source and the
  // colour radios must be in place, because this call adjusts them.
  OnThresholdTypeChanged(true);
  // Comes last because the manual type has just disabled the second edit, which a dual threshold
  // needs enabled.
  if (v.dualThreshold) OnDualThreshold();
}

// No selection counts as kNone. That also covers a stored type this owner's list does not offer:
// SetCurSel past the end clears the selection.
int CSingleGraphSettings::SelectedThresholdType() const {
  const int index = m_thresholdTypes.GetCurSel();
  return index < 0 ? V::kNone : static_cast<int>(m_thresholdTypes.GetItemData(index));
}

// Brings labels, visibility and enabling in line with the selected type. keepValues is true while
// the dialog opens; after a user's change it is false, and values that would mean something else
// under the new type are cleared.
void CSingleGraphSettings::OnThresholdTypeChanged(bool keepValues) {
  const int type = SelectedThresholdType();
  const bool line = m_values.IsLineGraph();
  // For the dynamic types kValue holds a delay instead of a threshold, so its label changes with
  // it.
  SetDlgItemText(kValueLabel, PanelsmithText(type > V::kLagged ? 476 : 598));
  ShowDlgItems(*this, {kDual}, type == V::kManual);
  if (type == V::kManual) {
    SetDlgItemText(kSecondLabel, PanelsmithText(873));
  } else {
    // A second threshold exists for the manual type alone, so the mark goes together with the
    // hidden check box.
    CheckDlgButton(kDual, BST_UNCHECKED);
    if (!line && type >= V::kLagged && type <= V::kDynamicDown) SetDlgItemText(kSecondLabel, PanelsmithText(189));
  }
  const bool valued = type != V::kNone && type != V::kReference;
  ShowDlgItems(*this, {kValueLabel, kSecondLabel, kValue, kSecond}, valued);
  EnableDlgItems(*this, {kValue}, valued);
  // The manual type shows the second edit but keeps it disabled until OnDualThreshold enables it.
  EnableDlgItems(*this, {kSecond}, valued && type != V::kManual);
  if (!keepValues) {
    if (!valued) {
      SetDlgItemText(kValue, u"");
      SetDlgItemText(kSecond, u"");
    }
    if (type == V::kManual) SetDlgItemText(kSecond, u"");
    // The delay of the dynamic types is no threshold value, and the other
    // way round.
    const bool wasDelay = m_previousType > V::kLagged;
    // Going from a dynamic type with a delay of 50 to lagged would turn 50 into a threshold; the
    // edit is cleared instead, and FillEmptyEnabledEdits then puts 0 there.
    if ((type == V::kManual || type == V::kLagged) && wasDelay) SetDlgItemText(kValue, u"");
    if (type > V::kLagged && type != V::kReference && m_previousType >= 0 && m_previousType < V::kDynamicUp)
      SetDlgItemText(kValue, u"");
  }
  ShowDlgItems(*this, {kReferenceLabel, kReference}, type == V::kReference);
  if (type == V::kNone) {
    EnableDlgItems(*this, {kAbove, kBelow}, false);
    // An id of 0 matches neither button, so both are left unchecked while there is no threshold.
    CheckRadioButton(kAbove, kBelow, 0);
    ResetFeedbackColorWithoutOutput();
  } else {
    EnableDlgItems(*this, {kAbove, kBelow, kFeedbackButton}, true);
    if (!Checked(kAbove) && !Checked(kBelow)) CheckRadioButton(kAbove, kBelow, kAbove);
    // The button is usable again, so the "no colour" mark is replaced by black.
    if (m_feedbackColor == ButtonFace()) m_feedbackColor = 0;
  }
  // Has to follow the enabling above, since it passes over disabled edits.
  FillEmptyEnabledEdits();
  UpdateColorRadios();
  // Set last: the clearing above compares the new type with the one before it.
  m_previousType = type;
}

// The feedback colour is used by a threshold or an inhibit source. Callers come here when there is
// no threshold, so the source alone decides whether the colour is kept.
void CSingleGraphSettings::ResetFeedbackColorWithoutOutput() {
  if (HasInhibitSource()) return;
  EnableDlgItems(*this, {kFeedbackButton}, false);
  m_feedbackColor = ButtonFace();
}

// Puts 0 into an empty value the user can edit; a disabled edit stays blank to show that it does
// not apply.
void CSingleGraphSettings::FillEmptyEnabledEdits() {
  for (int id : {kValue, kSecond}) {
    CString text;
    GetDlgItemText(id, text);
    if (text.IsEmpty() && GetDlgItem(id)->IsWindowEnabled()) SetDlgItemText(id, u"0");
  }
}

// A dual threshold is a manual one with two values, so checking the box selects the manual type
// and locks the list until the box is cleared. Called for a click and by ShowValues.
void CSingleGraphSettings::OnDualThreshold() {
  if (Checked(kDual)) {
    const int before = m_previousType;
    m_thresholdTypes.SetCurSel(V::kManual);
    m_thresholdTypes.EnableWindow(FALSE);
    SetDlgItemText(kValueLabel, PanelsmithText(872));
    SetDlgItemText(kSecondLabel, PanelsmithText(873));
    EnableDlgItems(*this, {kValue, kSecond}, true);
    if (before == V::kNone) {
      SetValue(kValue, Value(kMinimum));
      SetValue(kSecond, Value(kMaximum));
    }
    FillEmptyEnabledEdits();
    SetOutputLabels(true);
    if (!Checked(kAbove) && !Checked(kBelow)) CheckRadioButton(kAbove, kBelow, kAbove);
    if (m_feedbackColor == ButtonFace()) m_feedbackColor = 0;
    m_previousType = V::kManual;
  } else {
    // Back to a single manual threshold: the type can be chosen again, and the second value is
    // emptied because nothing uses it.
    m_thresholdTypes.EnableWindow(TRUE);
    SetDlgItemText(kValueLabel, PanelsmithText(598));
    SetDlgItemText(kSecond, u"");
    EnableDlgItems(*this, {kSecond}, false);
    SetOutputLabels(false);
  }
  UpdateColorRadios();
}

// The same two buttons choose the output in both cases; with two thresholds they need other words,
// while WriteBack stores them in the same field.
void CSingleGraphSettings::SetOutputLabels(bool dual) {
  SetDlgItemText(kAbove, PanelsmithText(dual ? 1148 : 1320));
  SetDlgItemText(kBelow, PanelsmithText(dual ? 1149 : 1321));
}

// Entry 0 means no source. Losing the source takes the feedback colour away only when no threshold
// is selected either.
void CSingleGraphSettings::OnInhibitChanged() {
  const int index = m_sources.GetCurSel();
  if (index > 0) {
    m_sources.GetLBText(index, m_inhibitName);
    EnableDlgItems(*this, {kFeedbackButton}, true);
    if (m_feedbackColor == ButtonFace()) m_feedbackColor = 0;
  } else {
    m_inhibitName.Empty();
    if (SelectedThresholdType() == V::kNone) ResetFeedbackColorWithoutOutput();
  }
  UpdateColorRadios();
}

// Keeps the colour change choice possible: an option whose threshold or source has gone falls back
// to none. Called after any change of the type, the source, the dual box or the high frequency
// box.
void CSingleGraphSettings::UpdateColorRadios() {
  const bool threshold = SelectedThresholdType() != V::kNone;
  const bool inhibit = HasInhibitSource();
  const bool highFrequency = m_values.ownerType == V::kLineGraph && Checked(kHighFrequency);
  if ((Checked(kColorThreshold) && !threshold) || (Checked(kColorInhibit) && !inhibit) || highFrequency)
    CheckRadioButton(kColorNone, kColorThreshold, kColorNone);
  EnableDlgItems(*this, {kColorThreshold}, threshold && !highFrequency);
  EnableDlgItems(*this, {kColorInhibit}, inhibit && !highFrequency);
  EnableDlgItems(*this, {kColorNone}, (threshold || inhibit) && !highFrequency);
  // High frequency drawing excludes both the colour change and the feedback colour, even if a
  // threshold or source is present.
  if (highFrequency) {
    m_feedbackColor = ButtonFace();
    EnableDlgItems(*this, {kFeedbackButton}, false);
  }
}

// Switching the template off resets its settings, so nothing stale is left behind disabled
// controls. Switching it on selects no template by itself; OnOK refuses until one is chosen.
void CSingleGraphSettings::OnTemplateCheck() {
  const bool on = Checked(kTemplate);
  EnableDlgItems(*this,
                 {kTemplateList, kTemplateColorButton, kRelativeToStart, kRelativeToScale, kCycle, kTemplateEditor}, on);
  if (on) {
    if (m_templateColor == ButtonFace()) m_templateColor = 0;
    return;
  }
  m_templateColor = ButtonFace();
  m_templates.SetCurSel(-1);
  m_widthSpin.SetPos32(1);
  for (int id : {kCycle, kTwoLines, kRelativeToStart, kRelativeToScale}) CheckDlgButton(id, BST_UNCHECKED);
}

// A repeated curve always starts with the screen.
void CSingleGraphSettings::OnCycle() {
  if (Checked(kCycle)) CheckDlgButton(kRelativeToStart, BST_CHECKED);
  // The box is locked while the curve repeats. Clearing the repetition unlocks it but leaves it
  // checked.
  EnableDlgItems(*this, {kRelativeToStart}, !Checked(kCycle));
}

// The nested dialog is preset from the members and read back after its OK. The result stays in the
// members until WriteBack, so cancelling the outer dialog drops it too.
void CSingleGraphSettings::OnConstantRange() {
  if (!m_instrument) return;
  CConstantRangeSettings dialog(m_instrument);
  dialog.ConstantRange = m_constantRange ? 1 : 0;
  dialog.Range = m_constantSpan;
  dialog.Offset = m_constantOffset;
  if (dialog.DoModal() != IDOK) return;
  m_constantRange = dialog.ConstantRange != 0;
  m_constantSpan = dialog.Range;
  m_constantOffset = dialog.Offset;
  ShowConstantRange();
}

// The hidden edit keeps its number: CheckScale still holds it to the upper limit, and WriteBack
// still stores it.
void CSingleGraphSettings::ShowConstantRange() {
  // A constant range sets the maximum from the minimum.
  ShowDlgItems(*this, {kMaximumLabel, kMaximum}, !m_constantRange);
}

// An empty or unreadable edit gives 0 and so counts as no border. Without a border the colour
// takes the "no colour" mark and its button is disabled.
void CSingleGraphSettings::OnBorderWidthChanged() {
  const bool border = GetDlgItemInt(kBorderEdit, nullptr, FALSE) > 0;
  EnableDlgItems(*this, {kGridButton}, border);
  if (!border) m_borderColor = ButtonFace();
}

void CSingleGraphSettings::OnTwoLines() {
  const bool two = Checked(kTwoLines);
  SetDlgItemText(kWidthLabel, PanelsmithText(two ? 6188 : 6189));
  // Read before the range changes, then limited to the new one: a spacing of 500 becomes a width
  // of 20 when the box is cleared, while a width of 5 stays 5 in both directions.
  const int position = m_widthSpin.GetPos32();
  m_widthSpin.SetRange32(1, two ? kWidestSpacing : kWidestTemplate);
  SetSpinSteps(m_widthSpin, two ? kSpacingSteps : kWidthSteps);
  m_widthSpin.SetPos32(std::min(position, two ? kWidestSpacing : kWidestTemplate));
}

bool CSingleGraphSettings::CheckTemplateRelativity(const CString& name) {
  return CheckLineTemplateRelativity(*this, name);
}

// Windows uses the returned brush after this method has ended, so it is kept in the member
// m_swatch and not in a local.
HBRUSH CSingleGraphSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  const COLORREF frame = m_values.ownerType == V::kGrowingShape ? m_borderColor : m_gridColor;
  if (const HBRUSH brush = SwatchBrush(
          m_swatch, window, {{kFeedbackSwatch, m_feedbackColor}, {kGridSwatch, frame}, {kTemplateSwatch, m_templateColor}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

LRESULT CSingleGraphSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}

// Wraps HandleCommand so that each of its many early returns still reaches the repaint.
BOOL CSingleGraphSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = HandleCommand(wParam, lParam);
  // A command may have given a colour another value, or none.
  RepaintSwatches(*this, {kFeedbackSwatch, kGridSwatch, kTemplateSwatch});
  return handled;
}

// Looks at the notification code first and then at the control. A selection change in a list and a
// change in the border edit end here; unlisted buttons go on to the base class.
BOOL CSingleGraphSettings::HandleCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_CHANGE && id == kBorderEdit) {
    if (m_values.ownerType == V::kGrowingShape) OnBorderWidthChanged();
    return TRUE;
  }
  if (code == CBN_SELCHANGE) {
    if (id == kThresholdType) OnThresholdTypeChanged(false);
    else if (id == kInhibit) OnInhibitChanged();
    else if (id == kTemplateList && Checked(kRelativeToScale)) {
      // Whether a template can be relative to the scale depends on the template, so the test runs
      // when either changes: here for a new template, below for the check box.
      CString name;
      if (m_templates.GetCurSel() >= 0) m_templates.GetLBText(m_templates.GetCurSel(), name);
      CheckTemplateRelativity(name);
    }
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kDual: OnDualThreshold(); return TRUE;
      case kFeedbackButton: PickSettingsColor(*this, m_feedbackColor, m_confirmColor); return TRUE;
      case kGridButton:
        // Both arms are members, so the expression names the member itself and the call works on
        // the colour this owner type shows.
        PickSettingsColor(*this, m_values.ownerType == V::kGrowingShape ? m_borderColor : m_gridColor,
                          m_confirmColor);
        return TRUE;
      case kTemplateColorButton: PickSettingsColor(*this, m_templateColor, m_confirmColor); return TRUE;
      case kTemplate: OnTemplateCheck(); return TRUE;
      case kTemplateEditor: EditLineTemplates(*this, m_templates); return TRUE;
      case kConstantRange: OnConstantRange(); return TRUE;
      case kTwoLines: OnTwoLines(); return TRUE;
      case kHighFrequency: UpdateColorRadios(); return TRUE;
      case kGrid:
        // A grid starts black; without one its colour is no colour.
        m_gridColor = Checked(kGrid) ? RGB(0, 0, 0) : ButtonFace();
        EnableDlgItems(*this, {kGridButton}, Checked(kGrid));
        return TRUE;
      case kCycle: OnCycle(); return TRUE;
      case kRelativeToScale:
        if (Checked(kRelativeToScale) && m_templates.GetCurSel() >= 0) {
          CString name;
          m_templates.GetLBText(m_templates.GetCurSel(), name);
          CheckTemplateRelativity(name);
        }
        return TRUE;
      default: break;
    }
  }
  // OK and Cancel arrive as button clicks without a case above, and CDialog turns them into OnOK
  // and OnCancel.
  return CDialog::OnCommand(wParam, lParam);
}

// Finds the number edit by its control id; an id outside these five gives 0. A new number field
// has to be added here as well as in OnInitDialog.
double CSingleGraphSettings::Value(int id) const {
  const CNumEdit* edits[] = {&m_minimumEdit, &m_maximumEdit, &m_valueEdit, &m_secondEdit, &m_dampingEdit};
  for (const CNumEdit* edit : edits)
    if (edit->GetDlgCtrlID() == id) return edit->GetValue();
  return 0.0;
}

// %G writes six significant digits and drops trailing zeros: 0.5 shows as 0.5, 100000 in full, and
// 1234.567 as 1234.57.
void CSingleGraphSettings::SetValue(int id, double value) {
  CString text;
  text.Format(u"%G", value);
  SetDlgItemText(id, text);
}

void CSingleGraphSettings::Refuse(int text, UINT icon) { MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | icon); }

// The limits are tested one-sided, the maximum above and the minimum below; the order test that
// follows covers the other sides.
bool CSingleGraphSettings::CheckScale() {
  const double minimum = Value(kMinimum);
  const double maximum = Value(kMaximum);
  if (maximum > kScaleLimit || minimum < -kScaleLimit) {
    Refuse(470, MB_ICONWARNING);
    return false;
  }
  // With a constant range the maximum is hidden and follows from the minimum, so the two are not
  // compared.
  if (maximum <= minimum && !m_constantRange) {
    Refuse(244, MB_ICONWARNING);
    return false;
  }
  // A minimum of -10 needs the bipolar box; a minimum of 0 does not.
  if (minimum < 0.0 && !Checked(kBipolar)) {
    Refuse(518, MB_ICONWARNING);
    return false;
  }
  return true;
}

// Reads the two edits by the selected type, as ShowValues filled them, and refuses at the first
// value out of range. The limits themselves are allowed.
bool CSingleGraphSettings::CheckThresholdValues() {
  const int type = SelectedThresholdType();
  auto within = [](double value, double low, double high) { return value >= low && value <= high; };
  if (type == V::kManual || type == V::kLagged) {
    if (!within(Value(kValue), -kScaleLimit, kScaleLimit) ||
        (Checked(kDual) && !within(Value(kSecond), -kScaleLimit, kScaleLimit))) {
      Refuse(483, MB_ICONWARNING);
      return false;
    }
  }
  if ((type == V::kDynamicUp || type == V::kDynamicDown) && !within(Value(kValue), 0.0, kDelayLimit)) {
    Refuse(484, MB_ICONWARNING);
    return false;
  }
  // A list that FillReferenceChannels disabled offers nothing to choose, so the missing selection
  // is accepted there.
  if (type == V::kReference && m_references.IsWindowEnabled() && m_references.GetCurSel() < 0) {
    Refuse(488, MB_ICONINFORMATION);
    return false;
  }
  // Covers the lagged and both dynamic types, where kSecond is the lag. For a manual type it is a
  // threshold and was checked above.
  if (type > V::kManual && type != V::kReference && !within(Value(kSecond), 0.0, kLagLimit)) {
    Refuse(485, MB_ICONWARNING);
    return false;
  }
  return true;
}

bool CSingleGraphSettings::CheckNameAndDependants() {
  CString name;
  GetDlgItemText(kName, name);
  const int type = SelectedThresholdType();
  // A threshold can serve others as a source, and sources are kept by name, so an unnamed element
  // may not have one.
  if (name.IsEmpty() && type > V::kNone) {
    Refuse(294, MB_ICONWARNING);
    return false;
  }
  if (m_thresholdOnAtOpening && type == V::kNone && !m_canvas->CanRemoveInstrumentById(m_values.controlId))
    return false;
  // Case is ignored: changing "Flow" to "FLOW" is no renaming and skips the uniqueness test,
  // though WriteBack still stores the new spelling. An emptied name is no renaming either.
  const bool renamed = !name.IsEmpty() && name.CompareNoCase(m_values.name) != 0;
  if (renamed && !m_canvas->IsInstrumentNameUnique(m_values.controlId, name)) {
    Refuse(684, MB_ICONWARNING);
    return false;
  }
  return true;
}

// Hands the period back to OnOK, so that WriteBack stores the same value that was checked.
bool CSingleGraphSettings::CheckDamping(double& period) {
  period = Value(kDamping);
  return design::AcceptDampingPeriod(*this, period);
}

// Concerns an element that opened with a manual threshold and is about to get another type or a
// second threshold. If its sound depends on that threshold, the user must agree to lose it.
bool CSingleGraphSettings::CheckSound() {
  const bool leavesManual = SelectedThresholdType() != V::kManual || Checked(kDual);
  if (!m_values.thresholdOn || m_values.thresholdType != V::kManual || !leavesManual) return true;
  if (!m_canvas->IsSoundScaleIndependent(m_values.controlId)) return true;
  // No is the default button, and anything but Yes stops OK and keeps the sound.
  if (MessageBox(PanelsmithText(6034), g_strAppTitle, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return false;
  m_canvas->DeleteInstrumentSound(m_values.controlId);
  return true;
}

// The checks run from left to right and stop at the first failure, so the user gets one message at
// a time and the dialog stays open.
void CSingleGraphSettings::OnOK() {
  double dampingPeriod = 0.0;
  if (!CheckScale() || !CheckThresholdValues() || !CheckNameAndDependants() || !CheckDamping(dampingPeriod) ||
      !CheckSound())
    return;
  // WriteBackLineGraph reads the selected template's name without testing the selection again, so
  // it must exist by now.
  if (m_values.IsLineGraph() && Checked(kTemplate) && m_templates.GetCurSel() < 0) {
    Refuse(371, MB_ICONINFORMATION);
    return;
  }
  // Copied first, because WriteBack replaces the name that the comparison below needs.
  const CString oldName = m_values.name;
  WriteBack(dampingPeriod);
  // Told only now: a refused OK leaves every other instrument with the
  // name it had.
  if (!m_values.name.IsEmpty() && m_values.name.CompareNoCase(oldName) != 0)
    m_canvas->BroadcastSourceRenamed(m_values.controlId, m_values.name);
  EndDialog(IDOK);
}

// Stores the controls and waiting members in m_values. It refuses nothing and relies on the checks
// in OnOK. The common fields come first; line graphs then go their own way, and the rest is for
// the other owner types.
void CSingleGraphSettings::WriteBack(double dampingPeriod) {
  V& v = m_values;
  const int type = SelectedThresholdType();
  const bool dual = Checked(kDual);
  v.yMinimum = Value(kMinimum);
  v.yMaximum = Value(kMaximum);
  v.feedbackColor = m_feedbackColor;
  // With no threshold neither button is checked, and the output is then stored as above.
  v.outputAbove = !Checked(kBelow);
  v.showName = Checked(kShowName);
  v.twoPolarity = Checked(kBipolar);
  GetDlgItemText(kName, v.name);
  const int source = m_sources.GetCurSel();
  v.inhibitName = source > 0 ? m_inhibitName : CString();
  // The item data holds the source's id in the low 16 bits and its kind in the bits above: 0x20005
  // means id 5 of kind 0x20000.
  const DWORD_PTR data = source > 0 ? m_sources.GetItemData(source) : 0;
  v.inhibitId = static_cast<int>(data & 0xFFFF);
  v.inhibitByChannel = (data & ~DWORD_PTR{0xFFFF}) == kChannelSource;
  v.colorChange = Checked(kColorThreshold) ? V::kColorThreshold : Checked(kColorInhibit) ? V::kColorInhibit
                                                                                          : V::kColorNone;
  v.dampingOn = dampingPeriod != 0.0;
  // Switching the damper off leaves the last period in the values.
  if (v.dampingOn) v.dampingPeriod = dampingPeriod;
  if (v.IsLineGraph()) {
    WriteBackLineGraph(v);
    return;
  }
  v.thresholdType = type;
  v.thresholdOn = type > V::kNone;
  // Lag and period start at 0 and are set again just for the types that have them. The threshold
  // values are left alone by types that do not use them.
  v.lagValue = 0.0;
  v.period = 0.0;
  v.dualThreshold = dual;
  switch (type) {
    case V::kManual:
      v.thresholdValue = Value(kValue);
      if (dual) v.threshold2Value = Value(kSecond);
      break;
    case V::kLagged:
      v.thresholdValue = Value(kValue);
      v.lagValue = Value(kSecond);
      break;
    case V::kDynamicUp:
    case V::kDynamicDown:
      v.lagValue = Value(kSecond);
      v.period = Value(kValue);
      break;
    case V::kReference:
      // If the list is disabled the stored channel, algorithm and description stay as they were.
      if (m_references.IsWindowEnabled() && m_references.GetCurSel() >= 0) {
        const int index = m_references.GetCurSel();
        const DWORD_PTR item = m_references.GetItemData(index);
        m_references.GetLBText(index, v.referenceDescription);
        v.referenceChannel = static_cast<int>(item & 0xFFFF);
        v.referenceAlgorithm = static_cast<int>(item >> kReferenceAlgorithmShift);
      }
      break;
    default: break;
  }
  const bool second = Checked(kSecondOrientation);
  if (v.ownerType == V::kBargraph) {
    v.invert = Checked(kInvert);
    v.showScale = Checked(kShowScale);
    v.horizontal = second;
  } else if (v.ownerType == V::kScale) {
    v.horizontal = second;
  } else if (v.ownerType == V::kGrowingShape) {
    v.showScale = Checked(kShowScale);
    v.shape = second ? 1 : 0;
    v.direction = Checked(kInverse) ? 1 : 0;
    v.borderWidth = m_borderSpin.GetPos32();
    // Without a border 0 is stored, so the dialog's "no colour" mark does not get into the values.
    v.borderColor = v.borderWidth > 0 ? m_borderColor : 0;
  }
}

// A line graph knows the manual threshold or none, so its threshold fields are written here, and
// unused ones are reset instead of kept.
void CSingleGraphSettings::WriteBackLineGraph(SingleGraphValues& v) {
  v.templateOn = Checked(kTemplate);
  if (v.templateOn) {
    m_templates.GetLBText(m_templates.GetCurSel(), v.templateName);
    v.templateCycle = Checked(kCycle);
    // The box is hidden for other line types, so the exact type is tested before its state is
    // used.
    v.templateTwoLines = v.ownerType == V::kLineGraph && Checked(kTwoLines);
    v.templateRelativeToStart = Checked(kRelativeToStart);
    v.templateRelativeToScale = Checked(kRelativeToScale);
    v.templateWidth = m_widthSpin.GetPos32();
    v.templateColor = m_templateColor;
  } else {
    // A template that is off is stored with the defaults that OnTemplateCheck shows, apart from
    // the colour, which becomes 0.
    v.templateName.Empty();
    v.templateCycle = v.templateTwoLines = v.templateRelativeToStart = v.templateRelativeToScale = false;
    v.templateWidth = 1;
    v.templateColor = 0;
  }
  v.lineWidth = m_lineSpin.GetPos32();
  const bool manual = SelectedThresholdType() == V::kManual;
  v.thresholdType = manual ? V::kManual : V::kNone;
  v.thresholdOn = manual;
  v.thresholdValue = manual ? Value(kValue) : 0.0;
  v.dualThreshold = manual && Checked(kDual);
  // The second threshold counts only with the dual box checked; otherwise 0 is stored.
  v.threshold2Value = v.dualThreshold ? Value(kSecond) : 0.0;
  v.gridOn = Checked(kGrid);
  v.gridColor = v.gridOn ? m_gridColor : 0;
  v.constantRange = m_constantRange;
  v.constantSpan = m_constantSpan;
  v.constantOffset = m_constantOffset;
  // Both boxes are shown to kLineGraph alone, so for the other line types the stored values stay
  // untouched.
  if (v.ownerType == V::kLineGraph) {
    v.highFrequency = Checked(kHighFrequency);
    v.hideUserEvents = Checked(kHideUserEvents);
  }
}
