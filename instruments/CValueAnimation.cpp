/*
 * Drives an animation from one input: a channel, a counter, another instrument's output or an
 * on/off channel. GetDataInput chooses a callback for the source, and the callbacks bring the
 * latest value to OnValue while m_running is set. OnValue updates the scale, the output state and
 * the signal colour, then either halts the animation because it is inhibited or passes the value
 * through ShowValue to ApplyValue. In review OnValue stops after the scale for inputs that have an
 * axis, and RefreshValue shows the value at the replay time. The limits, thresholds and step
 * counts are shared by the scale control, the output test and the exchange through GetScaleInfo
 * and SetScaleInfo, so they have to change together.
 */
#include "instruments/CValueAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "instruments/CScreen.h"
#include "instruments/InhibitInput.h"
#include "instruments/CTextInstrument.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/ReviewState.h"
#include "instruments/ValueBlocks.h"

namespace {

constexpr short kAnimationLabelsBelow = 0;
constexpr short kAnimationScaleMargin = 4;
constexpr COLORREF kAnimationThumbColor = RGB(255, 128, 0);

// The context is the object's own address, put there by GetDataInput, so the object must live as
// long as its callbacks can be called.
CValueAnimation* AnimationOwner(intptr_t context) { return reinterpret_cast<CValueAnimation*>(context); }

// A plain function so that it fits the m_crossingTest pointer. FinishLoad installs it on the very
// object it runs for, which is why the unchecked cast holds.
bool AnimationOutputTest(CInstrument* instrument, float value) {
  return static_cast<CValueAnimation*>(instrument)->IsOutputOn(value);
}

}  // namespace

CValueAnimation::CValueAnimation(CScreen* host, UINT templateId, int scaleId, COLORREF secondThumbColor)
    : CInstrument(templateId, host), m_nameText(false, false), m_scaleId(scaleId), m_secondThumbColor(secondThumbColor) {
  m_backgroundColor = RGB(255, 255, 255);
  // Means that no value has arrived; AutoScaleToValue checks for this before it touches the
  // limits.
  m_displayedValue = acq::kNoData;
}

bool CValueAnimation::Reviewing() const { return CurrentSessionMode() == kSessionReview; }

BOOL CValueAnimation::OnInitDialog() {
  CInstrument::OnInitDialog();
  m_scale.SubclassDlgItem(m_scaleId, this);
  m_nameText.SubclassDlgItem(kNameId, this);
  // Properties are set only on a scale that has a control site, a test that later methods repeat.
  if (m_scale.GetControlSite()) {
    m_scale.SetBorderVisible(false);
    m_scale.SetShowSignal(true);
    m_scale.SetLabelPos(kAnimationLabelsBelow);
    m_scale.SetMargin(kAnimationScaleMargin);
    m_scale.SetThumbColor(kAnimationThumbColor);
    m_scale.SetThumb2Color(m_secondThumbColor);
  }
  m_nameText.SetTransparent(false);
  if (!IsDesignMode() && !m_showName) m_nameText.ShowWindow(SW_HIDE);
  if (!Reviewing()) m_scale.keyTarget = this;
  // LayoutChildren does nothing until this is set, since WM_SIZE can arrive before the child
  // controls are attached.
  m_initialised = true;
  return TRUE;
}

// Settles which items and channels the instrument reads. A missing inhibit channel is merely
// dropped, while a missing input channel is set to 0 and reported through the return value.
int CValueAnimation::CheckSources() {
  // An array item is used only for a channel input with an algorithm and an item number of 0 or
  // more.
  m_arrayItemMode = m_algorithm > 0 && m_arrayItem > -1 && m_fromCounter == kChannelInput;
  if (m_arrayItemMode) {
    // A selector channel carries the items of its input's algorithm.
    m_effectiveAlgorithm =
        m_algorithm == kSelectorAlgorithm ? m_screen->GetVirtChannelInputAlgorithm(m_channel) : m_algorithm;
    // The number of items per sample set, which OnChannelBlock needs to pick one item out of the
    // interleaved values.
    m_itemStride = GetArrayItemCount(m_effectiveAlgorithm);
  }
  if (m_inhibitByChannel &&
      m_screen->CheckInstrumentChannel(m_inhibitId, kInhibitChannelKind, m_inhibitBy) == CScreen::kChannelMissing)
    m_inhibitId = 0;
  // For a counter or another instrument's output m_channel names an instrument, so there is no
  // channel to check.
  if (m_fromCounter != kChannelInput && m_fromCounter != kBooleanChannel) return kLoaded;
  const int kind = m_fromCounter == kBooleanChannel ? kInhibitChannelKind : m_arrayItemMode ? kArrayChannelKind : 0;
  if (m_screen->CheckInstrumentChannel(m_channel, kind, m_channelDescription) == CScreen::kChannelMissing) {
    m_channel = 0;
    return kLoadMissingRow;
  }
  return kLoaded;
}

// A damping period of 0 or less turns damping off.
void CValueAnimation::FinishLoad(float dampingPeriod) {
  UpdateSignalColor();
  const bool damped = dampingPeriod > 0;
  SetDampingPeriod(1, damped ? dampingPeriod : 0.0);
  SetDampingEnabled(1, damped);
  UpdateScaleSteps();
  m_feedbackOnValue = m_mode == kEqualToSignal;
  if (HasThreshold()) {
    m_crossingTest = &AnimationOutputTest;
    // Pointers to the members, not copies, so thresholds moved later on the scale are seen without
    // installing them again.
    m_threshold1Source = &m_threshold1;
    m_threshold2Source = &m_threshold2;
  }
  if (Reviewing()) m_lastState = 2;
}

// Step 3 of 10 on a scale from 0 to 100 is 30. Without steps it gives the minimum, which also
// avoids dividing by zero.
double CValueAnimation::StepToValue(int step) const {
  const int steps = ThresholdSteps();
  if (steps <= 0) return m_minimum;
  return (m_maximum - m_minimum) * step / steps + m_minimum;
}

// The inverse of StepToValue, with the fraction cut off: on 0 to 100 with 10 steps, 37 gives step
// 3. The result is not clamped, so 120 gives 12. Equal limits give 0.
int CValueAnimation::ValueToStep(double value) const {
  if (m_maximum == m_minimum) return 0;
  return static_cast<int>((value - m_minimum) * ThresholdSteps() / (m_maximum - m_minimum));
}

// Unlike ValueToStep this stays within 0 to last: on 0 to 100 with last 50, 37 gives 18, and 100
// or more gives 50. An empty or reversed range gives 0.
int CValueAnimation::MapToPosition(float value, int last) const {
  if (m_minimum >= value || m_maximum <= m_minimum || last <= 0) return 0;
  if (value >= m_maximum) return last;
  return static_cast<int>(last * (value - m_minimum) / (m_maximum - m_minimum));
}

void CValueAnimation::ApplyScaleSettings() {
  if (!m_scale.GetControlSite()) return;
  m_scale.ShowWindow(m_showScale ? SW_SHOW : SW_HIDE);
  m_scale.SetMinMax(m_minimum, m_maximum);
  const bool thresholds = HasFixedThreshold();
  if (thresholds) {
    m_scale.SetThreshold(m_threshold1);
    if (m_dualThreshold) m_scale.SetThreshold2(m_threshold2);
    // The thumbs are enabled only in a live session; OnScaleChanged reads the thresholds back from
    // the control.
    if (!IsDesignMode() && !Reviewing()) {
      m_scale.SetThumbEnabled(true);
      m_scale.SetThumb2Enabled(m_dualThreshold);
    }
  }
  // Replayed values are not judged against thresholds: review shows none.
  const bool marks = thresholds && !Reviewing();
  m_scale.SetShowThumb(marks);
  m_scale.SetShowThumb2(marks && m_dualThreshold);
}

// The name takes a strip at the top, the scale a column at the left below it, and the animation
// the rest. In a 200 by 100 client area with a name 20 high and a scale 40 wide, PlaceAnimation
// gets 40, 20, 160, 80.
void CValueAnimation::LayoutChildren() {
  if (!m_initialised) return;
  CRect client;
  GetClientRect(&client);
  int top = 0;
  if ((IsDesignMode() || m_showName) && m_nameText.m_hWnd) {
    CRect name;
    m_nameText.GetWindowRect(&name);
    m_nameText.MoveWindow(0, 0, client.Width(), name.Height(), TRUE);
    m_nameText.ShowWindow(SW_SHOW);
    // In design mode a name that is switched off is still shown but takes no room, so the rest
    // lies where it will be in a session.
    if (m_showName) top = name.Height();
  } else if (m_nameText.m_hWnd) {
    m_nameText.ShowWindow(SW_HIDE);
  }
  int left = 0;
  if (m_scale.m_hWnd) {
    m_scale.ShowWindow(m_showScale ? SW_SHOW : SW_HIDE);
    if (m_showScale) {
      CRect scale;
      m_scale.GetWindowRect(&scale);
      left = scale.Width();
      m_scale.MoveWindow(0, top, left, client.Height() - top, TRUE);
    }
  }
  PlaceAnimation(left, top, client.Width() - left, client.Height() - top);
}

void CValueAnimation::UpdateCaption() {
  if (!m_nameText.m_hWnd) return;
  m_nameText.SetWindowText(m_name);
  m_nameText.SetBkColor(m_backgroundColor);
  m_nameText.SetTextColor(ContrastColor(m_backgroundColor));
}

void CValueAnimation::UpdateSignalColor() {
  if (!m_scale.GetControlSite()) return;
  try {
    m_scale.SetSignalColor(m_colorOn ? m_colorFeedback : m_color);
  } catch (...) {
    // A colour the control refuses leaves the signal as it is.
  }
}

void CValueAnimation::ReportMissingFile() const {
  if (IsDesignMode()) return;
  ::MessageBox(m_hWnd, LoadLangString(1044) + m_fileName, LoadLangString(1051), MB_OK | MB_ICONERROR);
}

// Has to follow each change of the limits, because AutoScaleToValue works from the step count kept
// here.
void CValueAnimation::UpdateScaleSteps() {
  const ScaleSteps counted = CountScaleSteps(m_minimum, m_maximum, m_twoPolarity);
  m_steps = counted.steps;
  m_mayDouble = counted.mayDouble;
  m_mayHalve = counted.mayHalve;
}

// The limits themselves count as off, except where noted by the comparison used: with a single
// threshold only a value strictly beyond it is on. With 20 and 80, m_outputAbove means inside the
// band, so 50 is on and 20 or 90 off; otherwise 10 and 90 are on and 50 is off. The two thresholds
// may stand in either order.
bool CValueAnimation::IsOutputOn(float value) const {
  const double v = value;
  if (!m_dualThreshold) return m_outputAbove ? v > m_threshold1 : v < m_threshold1;
  const double low = std::min(m_threshold1, m_threshold2);
  const double high = std::max(m_threshold1, m_threshold2);
  return m_outputAbove ? low < v && v < high : v < low || v > high;
}

// The inhibit state comes either from a channel, kept up to date by InhibitDataCallback, or from
// the instrument StartDisplay looked up. Without such an instrument nothing is inhibited.
bool CValueAnimation::IsInhibited() {
  if (m_inhibitByChannel) return m_inhibitOn;
  return m_inhibitor && m_inhibitor->m_outputActive;
}

void CValueAnimation::CheckThresholdsChanged() {
  // True only for the first value after a change, since the thresholds are remembered below and
  // the next call finds them equal. The second threshold counts only when both are in use.
  m_thresholdsChanged = m_threshold1 != m_lastThreshold1 || (m_dualThreshold && m_threshold2 != m_lastThreshold2);
  if (!m_thresholdsChanged) return;
  m_lastThreshold1 = m_threshold1;
  m_lastThreshold2 = m_threshold2;
}

// Input 0 is the instrument's own source, input 1 the inhibit channel if there is one; other
// numbers return false.
bool CValueAnimation::GetDataInput(int index, InputDescriptor& input) {
  input.context = reinterpret_cast<intptr_t>(this);
  if (index == 0) {
    switch (m_fromCounter) {
      case kCounterInput:
        // The counter and output callbacks ignore the samples: the blocks of channel 0 only set
        // the pace at which the source is looked at.
        input.channel = 0;
        input.callback = &CValueAnimation::CounterDataCallback;
        break;
      case kBooleanOutput:
        input.channel = 0;
        input.callback = &CValueAnimation::BooleanDataCallback;
        break;
      default:
        input.channel = GetChannelNumber();
        input.callback = &CValueAnimation::ChannelDataCallback;
        break;
    }
    return true;
  }
  if (index == 1 && m_inhibitByChannel) {
    input.channel = m_inhibitId;
    input.callback = &CValueAnimation::InhibitDataCallback;
    return true;
  }
  return false;
}

void CValueAnimation::ChannelDataCallback(float* samples, ConsumerBlockInfo* info, int count, intptr_t context) {
  CValueAnimation* self = AnimationOwner(context);
  // A pause is not checked here, because OnChannelBlock still looks for threshold crossings while
  // paused.
  if (self->m_running && info) self->OnChannelBlock(samples, *info, count);
}

void CValueAnimation::CounterDataCallback(float*, ConsumerBlockInfo*, int, intptr_t context) {
  CValueAnimation* self = AnimationOwner(context);
  if (!self->m_running || self->m_paused || !self->m_counterSource) return;
  // Only a CTextInstrument has a count to show; a source of another type is passed over.
  if (const auto* counter = dynamic_cast<CTextInstrument*>(self->m_counterSource))
    self->OnValue(static_cast<float>(counter->Count));
}

void CValueAnimation::BooleanDataCallback(float*, ConsumerBlockInfo*, int, intptr_t context) {
  CValueAnimation* self = AnimationOwner(context);
  if (!self->Reviewing() && self->m_running && !self->m_paused) self->OnBooleanSource();
}

void CValueAnimation::InhibitDataCallback(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  CValueAnimation* self = AnimationOwner(context);
  // Followed during a pause too, so the inhibit state is current when the display resumes.
  if (self->m_running) InhibitInput::FollowBlock(samples, count, self->m_inhibitOn);
}

// The whole block is smoothed and searched for crossings, but only its last value is shown.
void CValueAnimation::OnChannelBlock(const float* samples, const ConsumerBlockInfo& info, int count) {
  if (BlockPrecedesData(info)) m_displayedValue = acq::kNoData;
  std::vector<float>& values = TakeBlockValues(samples, std::max(count, 0), {m_arrayItemMode, m_itemStride, m_arrayItem},
                                              m_displayedValue, m_validSampleReceived, m_blockValues);
  // Until a first valid sample has come there is nothing to show, and m_restart stays as it is.
  if (!m_validSampleReceived) return;
  const int m = static_cast<int>(values.size());
  // Smoothing comes first, so the crossings and the displayed value are both based on the damped
  // signal.
  if (m_dampingPeriod[0] > 0 && m > 0) SmoothBlock(values.data(), info.effectiveRate, m, 1);
  if (m_fromCounter == kBooleanChannel) {
    // An on/off channel is on above 50, so 50 itself is off. OnValue then splits the resulting 1
    // or 0 at 0.5.
    OnValue(m > 0 && values.back() > 50.0f ? 1.0f : 0.0f);
    if (m == 0) m_outputActive = false;
  } else {
    if (HasFixedThreshold() && m > 0) FindThresholdCrossings(values.data(), m, info);
    if (!m_paused) {
      OnValue(m > 0 ? values.back() : 0.0f);
      // The 0 passed for an empty block could count as on when the output is active below a
      // threshold, so the output is switched off afterwards.
      if (m == 0) m_outputActive = false;
    }
  }
  m_restart = false;
}

void CValueAnimation::OnBooleanSource() {
  // If the source instrument is not found, the last state stays.
  if (CInstrument* source = m_screen->FindInstrument(-1, m_channel, true))
    OnValue(source->m_outputActive ? 1.0f : 0.0f);
}

void CValueAnimation::OnValue(float value) {
  if (!acq::IsValid(value)) return;
  // For an on/off input the value is itself the output state; there is no scale to set and no
  // threshold to test.
  if (m_fromCounter >= kBooleanOutput) {
    m_outputActive = value > 0.5f;
  } else {
    if (m_scale.GetControlSite()) m_scale.SetValue(value);
    // In review the replay time drives the animation (RefreshValue).
    if (Reviewing()) return;
    if (HasFixedThreshold()) {
      m_outputActive = IsOutputOn(value);
      CheckThresholdsChanged();
    }
  }
  // In review the colour never changes. Otherwise setting 0 means no change, 2 follows the output
  // and other settings follow the inhibition, so m_outputActive must be set before this line.
  const bool color = Reviewing() || m_colorChange == 0 ? false : m_colorChange == 2 ? m_outputActive : IsInhibited();
  if (color != m_colorOn) {
    m_colorOn = color;
    UpdateSignalColor();
  }
  // While inhibited the animation is halted, but the scale, output and feedback go on following
  // the signal.
  if (IsInhibited())
    HaltAnimation();
  else
    ShowValue(value);
  if (m_fromCounter < kBooleanOutput && m_autoScaling) AutoScaleToValue();
  m_restart = false;
  const auto& sides = m_feedback.sides;
  if (TheProgramFeedback().soundOn && (sides[0].kind != kNoFeedback || sides[1].kind != kNoFeedback))
    UpdateFeedback(value);
}

void CValueAnimation::ShowValue(float value) {
  if (Reviewing()) {
    // In review an input with a fixed threshold or a counter does not move the animation at all.
    if (HasFixedThreshold() || m_fromCounter == kCounterInput) return;
    if (IsInhibited()) {
      HaltAnimation();
      return;
    }
  }
  if (!acq::IsValid(value)) return;
  // The value is the position in mode 2: the same value again leaves the
  // animation where it is. (It is compared with the value shown before,
  // since the current value is already this one.)
  const bool same = m_mode == kEqualToSignal && m_hadShownValue && value == m_lastValidSample;
  m_lastValidSample = value;
  m_hadShownValue = true;
  // In the other modes an unchanged value is applied again each time.
  if (!same) ApplyValue(value);
}

void CValueAnimation::AutoScaleToValue() {
  if (!acq::IsValid(m_displayedValue)) return;
  // A value exactly on a limit already rescales: on 0 to 100, 99 leaves the scale alone and 100
  // does not.
  if (m_displayedValue > m_minimum && m_displayedValue < m_maximum) return;
  ComputeBandAroundValue(m_steps, m_minimum, m_maximum, m_twoPolarity);
  // The limits may have moved, so the steps are counted again before the next rescaling uses them.
  UpdateScaleSteps();
  if (m_scale.GetControlSite()) m_scale.SetMinMax(m_minimum, m_maximum);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// The instruments this one depends on are looked up at the start and their pointers kept, so the
// callbacks need no search for them.
void CValueAnimation::StartDisplay() {
  if (m_running) return;
  if (!m_inhibitByChannel && !m_inhibitor && m_inhibitId > 0)
    m_inhibitor = m_screen->FindInstrument(-1, m_inhibitId, true);
  m_counterSource = nullptr;
  if (m_fromCounter == kCounterInput) {
    m_counterSource = m_screen->FindInstrument(CTextInstrument::kCounter, GetChannelNumber(), true);
    // A target counter serves if no plain counter has this number. If neither is found the pointer
    // stays null and CounterDataCallback does nothing.
    if (!m_counterSource)
      m_counterSource = m_screen->FindInstrument(CTextInstrument::kTargetCounter, GetChannelNumber(), true);
  }
  m_running = true;
}

void CValueAnimation::StopDisplay() {
  if (!m_running) return;
  // The animation is stopped while m_running is still set; clearing it then makes the callbacks
  // ignore later blocks.
  StopAnimation();
  m_running = false;
  CInstrument::StopDisplay();
}

// Pause and resume move the animation only once a value has moved it.
void CValueAnimation::PauseDisplay() {
  if (!m_running || m_paused) return;
  if (!m_restart) PauseAnimation();
  m_paused = true;
}

void CValueAnimation::ResumeDisplay() {
  if (!m_paused) return;
  if (!m_restart) ResumeAnimation();
  m_paused = false;
}

// OnValue calls this for each value that arrives while inhibited, so pausing and showing the start
// position must both stand being repeated.
void CValueAnimation::HaltAnimation() {
  PauseAnimation();
  if (m_resetOnInhibit) ShowStartPosition();
}

void CValueAnimation::ForgetValue() {
  // Marks that no value has moved the animation yet; the next one that gets through clears it, and
  // until then pausing and resuming leave the animation alone.
  m_restart = true;
  if (m_scale.GetControlSite()) m_scale.SetValue(0.0);
  m_outputActive = false;
  m_displayedValue = acq::kNoData;
  // Without this, the same value arriving after a reset would be taken as already shown in mode
  // kEqualToSignal and would not be applied.
  m_hadShownValue = false;
}

void CValueAnimation::ResetDisplay() {
  ForgetValue();
  // A reset in review leaves the animation where it is, whereas RefreshFromSettings goes to the
  // start position there as well.
  if (!Reviewing()) ShowStartPosition();
}

void CValueAnimation::RefreshFromSettings() {
  ForgetValue();
  ShowStartPosition();
}

void CValueAnimation::ToggleDisplayOption() {
  m_autoScaling = !m_autoScaling;
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  MarkModified();
}

// Finds the value at the replay time and does the rescaling and showing that OnValue leaves out in
// review. Without a value for that time everything stays as it was.
void CValueAnimation::RefreshValue() {
  const double time = TheReviewState().reviewTime;
  const std::optional<float> shown = ReviewTimeValue(*m_screen, m_channel, m_arrayItemMode, m_arrayItem, time);
  if (!shown) return;
  const float value = *shown;
  OnValue(value);
  // Must come before the rescaling, which judges m_displayedValue and not the local value.
  m_displayedValue = value;
  if (m_fromCounter < kBooleanOutput && m_autoScaling) AutoScaleToValue();
  // At time 0 the scale is set, but this call does not move the animation.
  if (time > 0) ShowValue(value);
}

ScaleInfo CValueAnimation::GetScaleInfo(ScaleInfo& info) {
  if (m_fromCounter >= kBooleanOutput) {
    // An on/off input has no axis to show: the session window's scale
    // fields stay empty.
    info = ScaleInfo{};
    info.maximum[0] = 100.0f;
    return info;
  }
  info.inputs = 1;
  info.minimum[0] = static_cast<float>(m_minimum);
  info.maximum[0] = static_cast<float>(m_maximum);
  info.instrumentWords[0] = m_twoPolarity;
  // Automatic scaling is reported as a locked scale.
  info.scaleLocked = m_autoScaling;
  info.thresholdPresent[0][0] = HasFixedThreshold();
  info.thresholdPresent[0][1] = m_dualThreshold;
  if (HasFixedThreshold()) {
    info.thresholds[0][0] = static_cast<float>(m_threshold1);
    if (m_dualThreshold) info.thresholds[0][1] = static_cast<float>(m_threshold2);
  }
  return info;
}

bool CValueAnimation::SetScaleInfo(ScaleInfo info) {
  // Compared before the new limits are stored, since afterwards no difference would be left to
  // find.
  const bool rescaled =
      m_mode == kScaleIndependent && (info.minimum[0] != m_minimum || info.maximum[0] != m_maximum);
  m_minimum = info.minimum[0];
  m_maximum = info.maximum[0];
  UpdateScaleSteps();
  if (m_scale.GetControlSite()) m_scale.SetMinMax(m_minimum, m_maximum);
  if (HasFixedThreshold()) {
    if (rescaled) {
      // Mode 3 keeps its thresholds at their place in the animation.
      m_threshold1 = StepToValue(m_thresholdStep);
      if (m_dualThreshold) m_threshold2 = StepToValue(m_threshold2Step);
      PublishScaleInfo();
    } else {
      m_threshold1 = info.thresholds[0][0];
      if (m_dualThreshold) m_threshold2 = info.thresholds[0][1];
    }
    if (m_scale.GetControlSite()) {
      m_scale.SetThreshold(m_threshold1);
      if (m_dualThreshold) m_scale.SetThreshold2(m_threshold2);
    }
  }
  MarkModified();
  return true;
}

// Takes over the thresholds held by the scale control. The next live value is judged against them,
// and CheckThresholdsChanged then notes the change.
void CValueAnimation::OnScaleChanged(LONG) {
  m_threshold1 = m_scale.GetThreshold();
  if (m_dualThreshold) m_threshold2 = m_scale.GetThreshold2();
  SyncScaleInfo();
  UpdateSignalColor();
}

bool CValueAnimation::RegisterMediaFiles() {
  m_screen->RegisterComponent(m_fileName);
  return true;
}

LRESULT CValueAnimation::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (const auto brush = CTextControl::AnswerCtlColor({&m_nameText}, wParam, lParam)) return *brush;
      break;
    case WM_COMMAND:
      // A high word of 0 is a menu choice or a notification with code 0, such as a button click.
      // What OnCommand does not accept goes on to the base class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default: break;
  }
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  // The menu and the layout come after the base class has handled the message, and
  // m_contextMenuPoint is read only then.
  if (message == WM_CONTEXTMENU) OnContextMenu(m_contextMenuPoint);
  if (message == WM_SIZE) LayoutChildren();
  return result;
}
