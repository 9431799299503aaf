/*
 * Moves tone settings between the members and the dialog's controls and lets the user hear them
 * before accepting. OnInitDialog fills the controls; ValidateToneSettings reads them back and
 * checks them, and both Play and OK go through it, so a preview uses the same limits as a saved
 * setting. A preview begins in StartTone, and StartSweep adds a timer whose ticks reach OnTimer
 * and retune the running oscillator. StopTonePreview is the common way out for Play, OK, a
 * finished sweep and a closing window. Playing, m_sweeping and Channel are the state these methods
 * share.
 */
#include "instruments/CGenToneSettings.h"

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogItems.h"
#include "instruments/InstrumentNumbers.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

// In Hz, the upper limit for the frequency edits. The limit itself is accepted: 22000 passes and
// 22001 is refused.
constexpr double kHighestFrequency = 22000.0;
constexpr UINT_PTR kSweepTimer = 1;
// A sweep lasts three seconds.
constexpr float kSweepIntervals = 3000.0f / static_cast<float>(CGenToneSettings::kSweepInterval);
// Ticks for a sweep whose start and end are equal: 3 * 16 = 48. At 62 ms a tick that is 2976 ms,
// close to the length of a moving sweep.
constexpr int kHoldIntervals = 3000 / 1000 * 16;

// Pairs the language text of a list entry with the oscillator's wave type. The types have a gap,
// so a list position cannot stand in for one: position 3 holds type 4.
struct Tone {
  int text;
  uint8_t waveform;
};
// Keep the highest wave type last, because FillToneList takes the final entry as the upper bound
// of the known types.
constexpr Tone kTones[] = {{6088, 0}, {6089, 1}, {6090, 2}, {6091, 4}, {6092, 5}};

// Builds the dialog in memory with empty captions, which SetTexts fills in the user's language.
// The order of the items matters: it is the tab order, and the radio buttons of a group are
// numbered in it, so kConstantId, kProportionalId and kReverseId become FeedbackMode 0, 1 and 2.
// WS_GROUP on kMinimumId starts a new group after the speaker buttons.
void RegisterGenToneSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 332;
  dialog.cy = 293;
  dialog.items = {
      DialogItemTemplate{CGenToneSettings::kTonesLabelId, u"Static", u"", kLabel, 0, 7, 7, 140, 10},
      DialogItemTemplate{CGenToneSettings::kTonesId, u"ListBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 19, 140, 70},
      DialogItemTemplate{CGenToneSettings::kFeedbackGroupId, u"Button", u"", kGroupBox, 0, 157, 7, 168, 52},
      DialogItemTemplate{CGenToneSettings::kConstantId, u"Button", u"", kFirstRadio, 0, 165, 18, 150, 10},
      DialogItemTemplate{CGenToneSettings::kProportionalId, u"Button", u"", kRadio, 0, 165, 30, 150, 10},
      DialogItemTemplate{CGenToneSettings::kReverseId, u"Button", u"", kRadio, 0, 165, 42, 150, 10},
      DialogItemTemplate{CGenToneSettings::kSpeakersGroupId, u"Button", u"", kGroupBox, 0, 157, 63, 168, 28},
      DialogItemTemplate{CGenToneSettings::kLeftId, u"Button", u"", kFirstRadio, 0, 165, 75, 50, 10},
      DialogItemTemplate{CGenToneSettings::kRightId, u"Button", u"", kRadio, 0, 215, 75, 50, 10},
      DialogItemTemplate{CGenToneSettings::kBothId, u"Button", u"", kRadio, 0, 265, 75, 50, 10},
      DialogItemTemplate{CGenToneSettings::kFrequencyGroupId, u"Button", u"", kGroupBox, 0, 7, 97, 318, 52},
      DialogItemTemplate{CGenToneSettings::kMinimumLabelId, u"Static", u"", kLabel, 0, 15, 112, 100, 10},
      DialogItemTemplate{CGenToneSettings::kMinimumId, u"Edit", u"", kEdit | WS_GROUP, 0, 120, 110, 70, 13},
      DialogItemTemplate{CGenToneSettings::kMaximumLabelId, u"Static", u"", kLabel, 0, 15, 130, 100, 10},
      DialogItemTemplate{CGenToneSettings::kMaximumId, u"Edit", u"", kEdit, 0, 120, 128, 70, 13},
      DialogItemTemplate{CGenToneSettings::kScaleGroupId, u"Button", u"", kGroupBox, 0, 7, 155, 318, 100},
      DialogItemTemplate{CGenToneSettings::kScaleEnableId, u"Button", u"", kCheckBox, 0, 15, 168, 150, 10},
      DialogItemTemplate{CGenToneSettings::kRangeLabelId, u"Static", u"", kLabel, 0, 15, 186, 150, 10},
      DialogItemTemplate{CGenToneSettings::kRangeId, u"Edit", u"", kEdit, 0, 170, 184, 70, 13},
      DialogItemTemplate{CGenToneSettings::kFrequencyAtRangeLabelId, u"Static", u"", kLabel, 0, 15, 206, 150, 10},
      DialogItemTemplate{CGenToneSettings::kFrequencyAtRangeId, u"Edit", u"", kEdit, 0, 170, 204, 70, 13},
      DialogItemTemplate{CGenToneSettings::kFrequencyAtThresholdLabelId, u"Static", u"", kLabel, 0, 15, 226, 150, 10},
      DialogItemTemplate{CGenToneSettings::kFrequencyAtThresholdId, u"Edit", u"", kEdit, 0, 170, 224, 70, 13},
      DialogItemTemplate{CGenToneSettings::kPlayId, u"Button", u"", kButton, 0, 7, 268, 60, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 203, 268, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 267, 268, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CGenToneSettings::IDD), std::move(dialog));
}

// Whether a value lies in [low, high].
bool Within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

BEGIN_MESSAGE_MAP(CGenToneSettings, CDialog)
  ON_BN_CLICKED(kPlayId, &CGenToneSettings::PlayTonePreview)
  ON_BN_CLICKED(kConstantId, &CGenToneSettings::OnFeedbackMode)
  ON_BN_CLICKED(kProportionalId, &CGenToneSettings::OnFeedbackMode)
  ON_BN_CLICKED(kReverseId, &CGenToneSettings::OnFeedbackMode)
  ON_BN_CLICKED(kScaleEnableId, &CGenToneSettings::OnScaleIndependent)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_HELP, &CGenToneSettings::OnHelpRequest)
END_MESSAGE_MAP()

CGenToneSettings::CGenToneSettings(CWnd* pParent) : CDialog(IDD, pParent) {
  // The static initialiser runs once, at the first construction, so later dialogs reuse the
  // registered template. It must have run before a window is created from IDD.
  static const bool registered = (RegisterGenToneSettingsTemplate(), true);
  (void)registered;
}

// Members are destroyed in reverse order of declaration. SoundSystem is declared after Oscillator
// and Channel, whose addresses it was given, so it goes while both pointers still exist.
CGenToneSettings::~CGenToneSettings() = default;

// Attaches the control members and exchanges the two radio groups. The numbers, the tone and the
// check box are not exchanged here: OnInitDialog and OnScaleIndependent write them, and the
// validating methods read them, so UpdateData alone does not bring the members up to date.
void CGenToneSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTonesId, m_tones);
  DDX_Control(pDX, kMinimumId, m_minimum);
  DDX_Control(pDX, kMaximumId, m_maximum);
  DDX_Control(pDX, kRangeId, m_range);
  DDX_Control(pDX, kFrequencyAtRangeId, m_frequencyAtRange);
  DDX_Control(pDX, kFrequencyAtThresholdId, m_frequencyAtThreshold);
  DDX_Radio(pDX, kConstantId, FeedbackMode);
  DDX_Radio(pDX, kLeftId, Speakers);
}

BOOL CGenToneSettings::OnInitDialog() {
  // Either flag leaves constant mode as the one choice. This has to come before the base call,
  // whose data exchange checks the radio button that matches FeedbackMode.
  if (HideModeA || HideModeB) FeedbackMode = 0;
  CDialog::OnInitDialog();
  SetTexts();
  FillToneList();
  m_minimum.SetValue(MinFrequency);
  m_maximum.SetValue(MaxFrequency);
  if (!ShowScaleIndependent) {
    ShowDlgItems(*this,
                 {kScaleGroupId, kScaleEnableId, kRangeLabelId, kFrequencyAtRangeLabelId, kFrequencyAtThresholdLabelId,
                  kRangeId, kFrequencyAtRangeId, kFrequencyAtThresholdId},
                 false);
  }
  CheckDlgButton(kScaleEnableId, ScaleIndependent ? BST_CHECKED : BST_UNCHECKED);
  // Reads the check box back, so the box must be set first. It then fills the edits in use,
  // empties the others and sets which controls are enabled.
  OnScaleIndependent();
  if (HideModeA || HideModeB) {
    ShowDlgItems(*this, {kFeedbackGroupId, kConstantId, kProportionalId, kReverseId}, false);
  }
  // Runs last because it depends on the final FeedbackMode; in constant mode it hides the maximum
  // edit and both labels.
  ShowModeItems();
  return TRUE;
}

void CGenToneSettings::SetTexts() {
  SetWindowText(LoadLangString(6093));
  SetDialogTexts(*this, {
      {kTonesLabelId, 6094},   {kFeedbackGroupId, 1294},   {kConstantId, 1295},       {kProportionalId, 1312},
      {kReverseId, 1313},      {kSpeakersGroupId, 6023},   {kLeftId, 1288},           {kRightId, 1289},
      {kBothId, 1209},         {kFrequencyGroupId, 6095},  {kMinimumLabelId, 1410},   {kMaximumLabelId, 1411},
      {kScaleGroupId, 6028},   {kScaleEnableId, 6029},     {kRangeLabelId, 6030},     {kFrequencyAtRangeLabelId, 6096},
      {kFrequencyAtThresholdLabelId, 6097}, {IDOK, 1002},  {IDCANCEL, 1003}});
  PlayText = LoadLangString(1366);
  StopText = LoadLangString(1367);
  SetDlgItemText(kPlayId, PlayText);
}

// A stored wave type without an entry (3, the falling saw) selects nothing
// and is kept as it is; one beyond the table selects the first entry.
void CGenToneSettings::FillToneList() {
  for (const Tone& tone : kTones) {
    const int index = m_tones.AddString(LoadLangString(tone.text));
    // The wave type travels with the entry, so ValidateToneSettings can read it from the selection
    // without consulting kTones.
    m_tones.SetItemData(index, tone.waveform);
    if (tone.waveform == Waveform) m_tones.SetCurSel(index);
  }
  if (Waveform > kTones[std::size(kTones) - 1].waveform) m_tones.SetCurSel(0);
}

// Constant mode has one frequency: the minimum edit alone.
void CGenToneSettings::ShowModeItems() {
  ShowDlgItems(*this, {kMinimumLabelId, kMaximumId, kMaximumLabelId}, FeedbackMode != 0);
}

void CGenToneSettings::OnFeedbackMode() {
  // Works because the three ids are consecutive: kReverseId 8371 - 8369 gives 2. The member
  // changes at the click, before OK.
  FeedbackMode = GetCheckedRadioButton(kConstantId, kReverseId) - kConstantId;
  ShowModeItems();
}

// Swaps which set of edits is live. The set in use is filled from the members and the other is
// emptied and disabled. The mode buttons are disabled as well, since the preview ignores
// FeedbackMode while the scale-independent settings are on.
void CGenToneSettings::OnScaleIndependent() {
  ScaleIndependent = IsDlgButtonChecked(kScaleEnableId) == BST_CHECKED ? 1 : 0;
  const bool on = ScaleIndependent != 0;
  if (on) {
    m_range.SetValue(RangeFromThreshold);
    m_frequencyAtRange.SetValue(FrequencyAtRange);
    m_frequencyAtThreshold.SetValue(FrequencyAtThreshold);
    m_minimum.SetWindowText(_T(""));
    m_maximum.SetWindowText(_T(""));
  } else {
    for (CNumEdit* edit : {&m_range, &m_frequencyAtRange, &m_frequencyAtThreshold}) edit->SetWindowText(_T(""));
    m_minimum.SetValue(MinFrequency);
    m_maximum.SetValue(MaxFrequency);
  }
  EnableDlgItems(*this, {kMinimumId, kMaximumId, kMinimumLabelId, kMaximumLabelId}, !on);
  EnableDlgItems(*this,
                 {kRangeId, kFrequencyAtRangeId, kFrequencyAtThresholdId, kRangeLabelId, kFrequencyAtRangeLabelId,
                  kFrequencyAtThresholdLabelId},
                 on);
  EnableDlgItems(*this, {kConstantId, kProportionalId, kReverseId}, !on);
}

// Only the edits in use are read: the emptied ones keep their members, so
// switching the scale-independent settings on and off loses nothing.
bool CGenToneSettings::ValidateToneSettings() {
  // Brings in FeedbackMode and Speakers, the two values DoDataExchange transfers; ValidateMinMax
  // needs the mode to know whether a maximum applies.
  UpdateData(TRUE);
  const int selected = m_tones.GetCurSel();
  // With no selection Waveform keeps its stored value, so a stored type 3 survives OK unless the
  // user picks another tone.
  if (selected >= 0) Waveform = static_cast<uint8_t>(m_tones.GetItemData(selected));
  ScaleIndependent = IsDlgButtonChecked(kScaleEnableId) == BST_CHECKED ? 1 : 0;
  return ScaleIndependent ? ValidateScaleIndependent() : ValidateMinMax();
}

// Checks the range first, then both frequencies, and stops at the first refusal so that one
// message is shown. The members are assigned before the checks and keep a refused value, so
// callers must go by the result.
bool CGenToneSettings::ValidateScaleIndependent() {
  RangeFromThreshold = m_range.GetValue();
  FrequencyAtRange = m_frequencyAtRange.GetValue();
  FrequencyAtThreshold = m_frequencyAtThreshold.GetValue();
  // Both ends are excluded: a distance of 0 is refused, and so is kRangeLimit itself.
  if (RangeFromThreshold <= 0.0 || RangeFromThreshold >= kRangeLimit) {
    RefuseEditValue(*this, m_range, LoadLangString(6033), MB_ICONWARNING);
    return false;
  }
  for (auto [value, edit] : {std::pair{FrequencyAtRange, &m_frequencyAtRange},
                             std::pair{FrequencyAtThreshold, &m_frequencyAtThreshold}}) {
    // Zero is accepted here, unlike in ValidateMinMax, and the two frequencies may be equal or in
    // either order.
    if (!Within(value, 0.0, kHighestFrequency)) {
      RefuseEditValue(*this, *edit, LoadLangString(6098), MB_ICONWARNING);
      return false;
    }
  }
  return true;
}

bool CGenToneSettings::ValidateMinMax() {
  MinFrequency = m_minimum.GetValue();
  if (MinFrequency <= 0.0 || MinFrequency > kHighestFrequency) {
    RefuseEditValue(*this, m_minimum, LoadLangString(6098), MB_ICONWARNING);
    return false;
  }
  // The maximum edit is hidden in constant mode, so it is neither read nor checked and
  // MaxFrequency keeps its earlier value.
  if (FeedbackMode == 0) return true;
  MaxFrequency = m_maximum.GetValue();
  if (MaxFrequency <= 0.0 || MaxFrequency > kHighestFrequency) {
    RefuseEditValue(*this, m_maximum, LoadLangString(6098), MB_ICONWARNING);
    return false;
  }
  // The limits must differ, so a minimum of 22000 passes its own check but leaves no valid maximum
  // in the two modes that use one.
  if (MaxFrequency <= MinFrequency) {
    RefuseEditValue(*this, m_maximum, LoadLangString(6099), MB_ICONWARNING);
    return false;
  }
  return true;
}

// The button is a toggle: a second press stops the tone without validating. Otherwise the settings
// choose a steady tone or the direction of a sweep. With 300 and 400 Hz, proportional mode sweeps
// up from 300 and inverse mode down from 400; scale-independent settings run from the threshold's
// frequency to the range's, whichever is higher.
void CGenToneSettings::PlayTonePreview() {
  if (Playing) {
    StopTonePreview();
    return;
  }
  if (!ValidateToneSettings()) return;
  if (!ScaleIndependent && FeedbackMode == 0) {
    StartTone(static_cast<float>(MinFrequency));
    return;
  }
  if (ScaleIndependent) {
    StartSweep(static_cast<float>(FrequencyAtThreshold), static_cast<float>(FrequencyAtRange));
  } else if (FeedbackMode == 1) {
    StartSweep(static_cast<float>(MinFrequency), static_cast<float>(MaxFrequency));
  } else {
    StartSweep(static_cast<float>(MaxFrequency), static_cast<float>(MinFrequency));
  }
}

// Every failing call has been shown and has released the sound objects by
// the time this answers false.
bool CGenToneSettings::StartTone(float frequency) {
  if (!SoundSystem.Open(m_hWnd) || !SoundSystem.MakeOscillator(Oscillator)) return false;
  if (!SoundSystem.Check(Oscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, frequency)) ||
      !SoundSystem.Check(Oscillator->setParameter(FMOD_DSP_OSCILLATOR_TYPE, Waveform))) {
    return false;
  }
  // Started paused, so that the pan is in place before anything is heard; setPaused(false) then
  // releases the sound. FMOD_CHANNEL_FREE lets FMOD choose the channel.
  if (!SoundSystem.Check(SoundSystem.System()->playDSP(FMOD_CHANNEL_FREE, Oscillator, true, &Channel))) return false;
  const float pan = Speakers == 0 ? -1.0f : Speakers == 1 ? 1.0f : 0.0f;
  if (!SoundSystem.Check(Channel->setPan(pan)) || !SoundSystem.Check(Channel->setPaused(false))) return false;
  // Button text and Playing change only after every call has succeeded, so after a failure the
  // next press tries again.
  SetDlgItemText(kPlayId, StopText);
  Playing = 1;
  return true;
}

// The sweep moves one step every interval from the dialog's timer, so the
// user-interface thread (which also delivers the session's data) stays free;
// Play stops it early.
void CGenToneSettings::StartSweep(float start, float end) {
  // The tone must be running before the timer is set, because OnTimer retunes Oscillator without
  // testing it for null.
  if (!StartTone(start)) return;
  m_sweepFrequency = start;
  m_sweepEnd = end;
  // Signed, so a falling sweep has a negative step. From 300 to 400 Hz it is 100 / 48.39, about
  // 2.07 Hz a tick.
  m_sweepStep = (end - start) / kSweepIntervals;
  m_holdIntervalsLeft = kHoldIntervals;
  m_sweeping = true;
  SetTimer(kSweepTimer, kSweepInterval);
}

void CGenToneSettings::OnTimer(UINT_PTR nIDEvent) {
  // KillTimer does not remove a WM_TIMER already in the queue, so a late tick can arrive after the
  // stop; m_sweeping turns it away.
  if (nIDEvent != kSweepTimer || !m_sweeping) return;
  // Equal start and end give a step of 0, which would never pass the end. The tone is held for a
  // counted number of ticks instead.
  if (m_sweepStep == 0.0f) {
    if (--m_holdIntervalsLeft <= 0) StopTonePreview();
    return;
  }
  m_sweepFrequency += m_sweepStep;
  // The comparison follows the direction of the step. A step past the end stops the tone without
  // being played: from 300 to 400 Hz, tick 48 sounds about 399.2 and tick 49 would be about 401.3.
  const bool passed = m_sweepStep > 0.0f ? m_sweepFrequency > m_sweepEnd : m_sweepFrequency < m_sweepEnd;
  if (passed) {
    StopTonePreview();
    return;
  }
  if (!SoundSystem.Check(Oscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, m_sweepFrequency))) StopTonePreview();
}

// May be called with nothing playing, as OnOK and OnDestroy do: the timer and the channel are
// touched only if in use, and the rest just restores the idle state.
void CGenToneSettings::StopTonePreview() {
  if (m_sweeping) KillTimer(kSweepTimer);
  m_sweeping = false;
  if (Channel != nullptr) Channel->stop();
  Channel = nullptr;
  SetDlgItemText(kPlayId, PlayText);
  Playing = 0;
}

void CGenToneSettings::OnOK() {
  // Stops first, so the tone does not go on behind a message about a refused value. After a
  // refusal the dialog stays open.
  StopTonePreview();
  if (ValidateToneSettings()) EndDialog(IDOK);
}

// A sweep cannot outlive its window's timer: the tone stops with the window.
void CGenToneSettings::OnDestroy() {
  // Comes before the base call. The child windows still exist during WM_DESTROY, so the button
  // text can still be set.
  StopTonePreview();
  CDialog::OnDestroy();
}

LRESULT CGenToneSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 207); }
