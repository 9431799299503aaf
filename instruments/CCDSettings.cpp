/*
 * Edits one set of sound options in place: the caller's values go into the controls when the
 * dialog opens and come back when OK is accepted. OnInitDialog picks one of three layouts from
 * VolumeDependent and BooleanInput, then shows the loop and ramp values. The radio groups travel
 * through DoDataExchange, while the check boxes and number edits are only bound there and are
 * filled and read by hand. OnOK runs the validators one after another and closes only when they
 * all pass.
 */
#include "instruments/CCDSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogItems.h"
#include "instruments/InstrumentNumbers.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

// Inclusive upper bound of the pause; the refusal text prints the same number.
constexpr double kLongestLoopPause = 100.0;

// Puts the shared option items at the top of a 330 by 250 template and appends OK and Cancel,
// which therefore come last in the tab order.
void RegisterCDSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 330;
  dialog.cy = 250;
  dialog.items = CCDSettings::OptionItems(0);
  dialog.items.push_back(DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 201, 228, 58, 16});
  dialog.items.push_back(DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 265, 228, 58, 16});
  // The id must be the one the public constructor hands to CDialog, since the dialog is created
  // from the template registered under it.
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CCDSettings::IDD), std::move(dialog));
}

// Language text ids for the titles of the two condition groups.
struct ConditionTexts {
  int above;
  int below;
};

// Both ends count: 0 and 100 are volumes, -1 and 101 are not.
bool IsVolume(int value) { return value >= 0 && value <= 100; }

}  // namespace

// The order of the items matters as well as their places: it is the tab order, and DDX_Radio
// numbers the buttons of a group in it, so left, right and both must stay in this order to mean 0,
// 1 and 2.
std::vector<win32::DialogItemTemplate> CCDSettings::OptionItems(short top) {
  using win32::DialogItemTemplate;
  using namespace item_style;
  // The second condition repeats the first one 161 units to the right, for example 100 becomes 261
  // for the volume edits. The feedback group overlaps the lower part of the second condition's
  // group; OnInitDialog hides at least one of the two in every layout.
  std::vector<DialogItemTemplate> items = {
      DialogItemTemplate{CCDSettings::kAboveConditionGroupId, u"Button", u"", kGroupBox, 0, 7, 7, 155, 112},
      DialogItemTemplate{CCDSettings::kVolumeAboveLabelId, u"Static", u"", kLabel, 0, 15, 20, 80, 10},
      DialogItemTemplate{CCDSettings::kVolumeAboveId, u"Edit", u"", kEdit | WS_GROUP, 0, 100, 18, 55, 13},
      DialogItemTemplate{CCDSettings::kSpeakersGroupId, u"Button", u"", kGroupBox, 0, 15, 36, 140, 52},
      DialogItemTemplate{CCDSettings::kLeftId, u"Button", u"", kFirstRadio, 0, 23, 48, 120, 10},
      DialogItemTemplate{CCDSettings::kRightId, u"Button", u"", kRadio, 0, 23, 60, 120, 10},
      DialogItemTemplate{CCDSettings::kBothId, u"Button", u"", kRadio, 0, 23, 72, 120, 10},
      DialogItemTemplate{CCDSettings::kBelowConditionGroupId, u"Button", u"", kGroupBox, 0, 168, 7, 155, 112},
      DialogItemTemplate{CCDSettings::kVolumeBelowLabelId, u"Static", u"", kLabel, 0, 176, 20, 80, 10},
      DialogItemTemplate{CCDSettings::kVolumeBelowId, u"Edit", u"", kEdit | WS_GROUP, 0, 261, 18, 55, 13},
      DialogItemTemplate{CCDSettings::kSpeakersBelowGroupId, u"Button", u"", kGroupBox, 0, 176, 36, 140, 52},
      DialogItemTemplate{CCDSettings::kLeftBelowId, u"Button", u"", kFirstRadio, 0, 184, 48, 120, 10},
      DialogItemTemplate{CCDSettings::kRightBelowId, u"Button", u"", kRadio, 0, 184, 60, 120, 10},
      DialogItemTemplate{CCDSettings::kBothBelowId, u"Button", u"", kRadio, 0, 184, 72, 120, 10},
      DialogItemTemplate{CCDSettings::kFeedbackGroupId, u"Button", u"", kGroupBox, 0, 168, 90, 155, 50},
      DialogItemTemplate{CCDSettings::kSteadyId, u"Button", u"", kFirstRadio, 0, 176, 100, 140, 10},
      DialogItemTemplate{CCDSettings::kProportionalId, u"Button", u"", kRadio, 0, 176, 112, 140, 10},
      DialogItemTemplate{CCDSettings::kReverseId, u"Button", u"", kRadio, 0, 176, 124, 140, 10},
      DialogItemTemplate{CCDSettings::kLoopGroupId, u"Button", u"", kGroupBox, 0, 7, 145, 155, 48},
      DialogItemTemplate{CCDSettings::kLoopId, u"Button", u"", kCheckBox | WS_GROUP, 0, 15, 157, 120, 10},
      DialogItemTemplate{CCDSettings::kLoopIntervalLabelId, u"Static", u"", kLabel, 0, 15, 174, 84, 10},
      DialogItemTemplate{CCDSettings::kLoopIntervalId, u"Edit", u"", kEdit | WS_GROUP, 0, 100, 172, 55, 13},
      DialogItemTemplate{CCDSettings::kScaleGroupId, u"Button", u"", kGroupBox, 0, 168, 145, 155, 75},
      DialogItemTemplate{CCDSettings::kScaleEnableId, u"Button", u"", kCheckBox | WS_GROUP, 0, 176, 157, 120, 10},
      DialogItemTemplate{CCDSettings::kRangeLabelId, u"Static", u"", kLabel, 0, 176, 172, 80, 10},
      DialogItemTemplate{CCDSettings::kRangeId, u"Edit", u"", kEdit | WS_GROUP, 0, 261, 170, 55, 13},
      DialogItemTemplate{CCDSettings::kVolumeAtRangeLabelId, u"Static", u"", kLabel, 0, 176, 188, 80, 10},
      DialogItemTemplate{CCDSettings::kVolumeAtRangeId, u"Edit", u"", kEdit | WS_GROUP, 0, 261, 186, 55, 13},
      DialogItemTemplate{CCDSettings::kVolumeAtThresholdLabelId, u"Static", u"", kLabel, 0, 176, 204, 80, 10},
      DialogItemTemplate{CCDSettings::kVolumeAtThresholdId, u"Edit", u"", kEdit | WS_GROUP, 0, 261, 202, 55, 13},
  };
  // Only y moves: with a top of 30 an item at 172 ends up at 202. The sum of two shorts is an int,
  // hence the cast back.
  for (DialogItemTemplate& item : items) item.y = static_cast<short>(item.y + top);
  return items;
}

BEGIN_MESSAGE_MAP(CCDSettings, CDialog)
  ON_BN_CLICKED(kLoopId, &CCDSettings::OnLoop)
  ON_BN_CLICKED(kScaleEnableId, &CCDSettings::OnScaleIndependent)
  ON_BN_CLICKED(kSteadyId, &CCDSettings::OnFeedbackMode)
  ON_BN_CLICKED(kProportionalId, &CCDSettings::OnFeedbackMode)
  ON_BN_CLICKED(kReverseId, &CCDSettings::OnFeedbackMode)
  ON_MESSAGE(WM_HELP, &CCDSettings::OnHelpRequest)
END_MESSAGE_MAP()

CCDSettings::CCDSettings(CWnd* pParent) : CDialog(IDD, pParent) {
  // The static local registers the template once, at the first dialog made through this
  // constructor. The protected constructor that takes a template id does not come through here.
  static const bool registered = (RegisterCDSettingsTemplate(), true);
  (void)registered;
}

// Runs in both directions: the first pass, from CDialog::OnInitDialog, binds the control members
// and sets the radio buttons, and each UpdateData(TRUE) reads the radio buttons back. No check box
// state or edit value is carried here.
void CCDSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kLoopId, LoopCheck);
  DDX_Control(pDX, kScaleEnableId, ScaleIndependentCheck);
  DDX_Control(pDX, kLoopIntervalId, LoopIntervalEdit);
  DDX_Control(pDX, kRangeId, RangeEdit);
  DDX_Control(pDX, kVolumeAboveId, VolumeAboveEdit);
  DDX_Control(pDX, kVolumeBelowId, VolumeBelowEdit);
  DDX_Control(pDX, kVolumeAtRangeId, VolumeAtRangeEdit);
  DDX_Control(pDX, kVolumeAtThresholdId, VolumeAtThresholdEdit);
  // The id names the first button of its group, and the member receives the position of the chosen
  // one, so 0 to 2, or -1 when none is chosen.
  DDX_Radio(pDX, kSteadyId, FeedbackMode);
  DDX_Radio(pDX, kLeftId, Speakers);
  DDX_Radio(pDX, kLeftBelowId, SpeakersBelow);
}

BOOL CCDSettings::OnInitDialog() {
  // A boolean input without volumes per condition gets the steady mode only. The mode is set
  // before the base call because that call copies FeedbackMode to the radio buttons.
  const bool booleanOnly = !VolumeDependent && BooleanInput;
  if (booleanOnly) FeedbackMode = 0;
  // Binds the control members; the SetCheck, SetValue and text calls further down need them
  // attached.
  CDialog::OnInitDialog();
  SetTexts();
  if (!ShowScaleIndependent) {
    ShowDlgItems(*this,
                 {kScaleGroupId, kScaleEnableId, kRangeLabelId, kVolumeAtThresholdLabelId, kVolumeAtRangeLabelId,
                  kRangeId, kVolumeAtRangeId, kVolumeAtThresholdId},
                 false);
  }
  // Everything that exists once per condition. The first speakers group is left out on purpose of
  // the list's use: without volumes per condition it stays visible and holds the one choice of
  // speakers.
  const std::initializer_list<int> secondCondition = {kVolumeAboveLabelId,    kVolumeBelowLabelId,   kVolumeAboveId,
                                                      kVolumeBelowId,         kBelowConditionGroupId, kAboveConditionGroupId,
                                                      kSpeakersBelowGroupId,  kLeftBelowId,          kRightBelowId,
                                                      kBothBelowId};
  if (VolumeDependent) {
    LayOutVolumeDependent();
  } else if (booleanOnly) {
    // The mode is fixed to steady here, so the choice is not offered.
    ShowDlgItems(*this, {kFeedbackGroupId, kSteadyId, kProportionalId, kReverseId}, false);
    ShowDlgItems(*this, secondCondition, false);
  } else {
    SetDlgItemText(kFeedbackGroupId, LoadLangString(1294));
    SetDlgItemText(kSteadyId, LoadLangString(1295));
    SetDlgItemText(kProportionalId, LoadLangString(1296));
    SetDlgItemText(kReverseId, LoadLangString(1297));
    ShowDlgItems(*this, secondCondition, false);
  }
  // The flags come from the caller; the two Show calls then fill or blank the edits to match them.
  LoopCheck.SetCheck(LoopEnabled ? BST_CHECKED : BST_UNCHECKED);
  ShowLoop();
  ScaleIndependentCheck.SetCheck(ScaleIndependentEnabled ? BST_CHECKED : BST_UNCHECKED);
  ShowScaleIndependentValues();
  return TRUE;
}

// Both conditions share their speaker texts, and both check boxes share 6029. The feedback group
// is missing here because only the layout that shows it sets its texts.
void CCDSettings::SetTexts() {
  SetWindowText(LoadLangString(1293));
  SetDialogTexts(*this, {
      {kSpeakersGroupId, 6023}, {kSpeakersBelowGroupId, 6023}, {kLeftId, 1288},   {kLeftBelowId, 1288},
      {kRightId, 1289},         {kRightBelowId, 1289},         {kBothId, 1209},   {kBothBelowId, 1209},
      {kScaleGroupId, 6028},    {kScaleEnableId, 6029},        {kLoopId, 6029},   {kRangeLabelId, 6030},
      {kVolumeAtRangeLabelId, 6031}, {kVolumeAtThresholdLabelId, 6032}, {kLoopIntervalLabelId, 1304},
      {kLoopGroupId, 1372},     {IDOK, 1002},                  {IDCANCEL, 1003}});
}

// A volume and speakers per condition, named after the instrument's
// conditions, instead of a feedback mode.
void CCDSettings::LayOutVolumeDependent() {
  // The volumes per condition take the place of the feedback mode, whose group would lie over the
  // second condition.
  ShowDlgItems(*this, {kFeedbackGroupId, kSteadyId, kProportionalId, kReverseId}, false);
  VolumeAboveEdit.SetValue(VolumeAbove);
  VolumeBelowEdit.SetValue(VolumeBelow);
  SetDlgItemText(kVolumeAboveLabelId, LoadLangString(6018));
  SetDlgItemText(kVolumeBelowLabelId, LoadLangString(6018));
  // The default pair, kept when none of the three flags is set. The first flag set wins: with
  // DualThreshold and PacerInput both on, the titles are 6022 and 6021.
  ConditionTexts texts{6024, 6025};
  if (DualThreshold) {
    texts = {6022, 6021};
  } else if (BooleanInput) {
    texts = {6019, 6020};
  } else if (PacerInput) {
    texts = {6026, 6027};
  }
  SetDlgItemText(kAboveConditionGroupId, LoadLangString(texts.above));
  SetDlgItemText(kBelowConditionGroupId, LoadLangString(texts.below));
}

void CCDSettings::ShowLoop() {
  const bool on = LoopEnabled != 0;
  if (on) {
    LoopIntervalEdit.SetValue(LoopInterval);
  } else {
    LoopIntervalEdit.SetWindowText(_T(""));
  }
  EnableDlgItems(*this, {kLoopIntervalId, kLoopIntervalLabelId}, on);
}

// Works like ShowLoop for the three ramp values: blanking the edits leaves the members as they
// were.
void CCDSettings::ShowScaleIndependentValues() {
  const bool on = ScaleIndependentEnabled != 0;
  if (on) {
    RangeEdit.SetValue(RangeFromThreshold);
    VolumeAtRangeEdit.SetValue(VolumeAtRange);
    VolumeAtThresholdEdit.SetValue(VolumeAtThreshold);
  } else {
    for (CNumEdit* edit : {&RangeEdit, &VolumeAtRangeEdit, &VolumeAtThresholdEdit}) edit->SetWindowText(_T(""));
  }
  EnableDlgItems(*this,
                 {kRangeId, kVolumeAtRangeId, kVolumeAtThresholdId, kRangeLabelId, kVolumeAtThresholdLabelId,
                  kVolumeAtRangeLabelId},
                 on);
  // The ramp and the feedback mode exclude each other, so the mode buttons are usable only while
  // the ramp is off. Their selection is kept.
  EnableDlgItems(*this, {kSteadyId, kProportionalId, kReverseId}, !on);
}

void CCDSettings::OnLoop() {
  LoopEnabled = LoopCheck.GetCheck() == BST_CHECKED ? 1 : 0;
  ShowLoop();
}

void CCDSettings::OnScaleIndependent() {
  ScaleIndependentEnabled = ScaleIndependentCheck.GetCheck() == BST_CHECKED ? 1 : 0;
  ShowScaleIndependentValues();
}

// Reads all three radio groups, not just the feedback mode.
void CCDSettings::OnFeedbackMode() { UpdateData(TRUE); }

// With the loop off the edit is blank, so it is not read and the pause falls back to 1.0.
// Otherwise 0 and 100 are accepted and 100.5 is refused. The member takes the typed value before
// the check, so it is settled only once the dialog has closed with OK.
bool CCDSettings::ValidateLoop() {
  if (!LoopEnabled) {
    LoopInterval = 1.0;
    return true;
  }
  LoopInterval = LoopIntervalEdit.GetValue();
  if (LoopInterval >= 0.0 && LoopInterval <= kLongestLoopPause) return true;
  CString text;
  text.Format(LoadLangString(1258), static_cast<int>(kLongestLoopPause));
  RefuseEditValue(*this, LoopIntervalEdit, text, MB_ICONINFORMATION);
  return false;
}

// With the ramp off the three values return to the defaults of the class. With it on, the range
// must lie strictly between 0 and kRangeLimit, so both ends are refused, and then the two volumes
// are checked.
bool CCDSettings::ValidateRamp() {
  if (!ScaleIndependentEnabled) {
    RangeFromThreshold = 10.0;
    VolumeAtRange = 90;
    VolumeAtThreshold = 10;
    return true;
  }
  RangeFromThreshold = RangeEdit.GetValue();
  if (RangeFromThreshold <= 0.0 || RangeFromThreshold >= kRangeLimit) {
    RefuseEditValue(*this, RangeEdit, LoadLangString(6033), MB_ICONWARNING);
    return false;
  }
  return ValidateVolumePair(VolumeAtRangeEdit, VolumeAtRange, VolumeAtThresholdEdit, VolumeAtThreshold);
}

// Both volumes as whole numbers from 0 to 100; the focus goes to the first
// when that one is out of range, else to the second.
bool CCDSettings::ValidateVolumePair(CNumEdit& first, int& firstValue, CNumEdit& second, int& secondValue) {
  // The fraction is dropped before the range check, so 100.9 counts as 100 and passes, while 101
  // does not.
  firstValue = static_cast<int>(first.GetValue());
  secondValue = static_cast<int>(second.GetValue());
  if (IsVolume(firstValue) && IsVolume(secondValue)) return true;
  RefuseEditValue(*this, IsVolume(firstValue) ? second : first, LoadLangString(1298), MB_ICONWARNING);
  return false;
}

// Each validator reports its own problem and the first failure ends the attempt, so one message at
// most appears and the dialog stays open.
void CCDSettings::OnOK() {
  if (!ValidateLoop() || !ValidateRamp()) return;
  // Only this layout fills the two volume edits; in the others they are hidden and must not hold
  // up OK.
  if (VolumeDependent && !ValidateVolumePair(VolumeAboveEdit, VolumeAbove, VolumeBelowEdit, VolumeBelow)) return;
  // Fetches the radio buttons, which the validators do not read.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

LRESULT CCDSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 134); }
