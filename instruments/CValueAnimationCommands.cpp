// The animation instruments' context menu and the commands behind it.
#include <algorithm>

#include "instruments/CAnimationSettings.h"
#include "instruments/CScreen.h"
#include "instruments/CValueAnimation.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"
#include "win32/UserMenu.h"

namespace {

// Broadcast commands the animations take without acting on them.
constexpr int kAnimationIgnoredCommands[] = {6000, 6001, 6003, 6007, 6019, 6020};

}  // namespace

// Collects the instrument's state in a ValueMenuState, has BuildValueInstrumentMenu make the
// common entries from it, then adjusts those that differ for animations. The caller keeps `loaded`
// alive until tracking ends, as the popup comes from it; null means there is no menu to show.
HMENU CValueAnimation::BuildContextMenu(CMenu& loaded) {
  // Relies on the order of InputKind: kBooleanOutput (2) and kBooleanChannel (3) stand last, so a
  // kind added behind them would count as on/off too.
  const bool boolean = m_fromCounter >= kBooleanOutput;
  // An on/off input has no scale to range.
  if (boolean) m_autoScaling = false;
  ValueMenuState state;
  state.threshold = HasThreshold();
  state.dual = m_dualThreshold;
  state.outputMode = m_outputAbove ? 1 : 0;
  state.autoScaling = m_autoScaling;
  state.audioFeedback = m_audioFeedback || HasOwnSound();
  state.muted = m_muted != 0;
  state.mayDouble = m_mayDouble;
  state.mayHalve = m_mayHalve;
  // A boolean channel can be a virtual one as well, so only the two kinds fed by another
  // instrument are ruled out.
  state.editableVirtualChannel =
      m_editableVirtualChannel && m_fromCounter != kCounterInput && m_fromCounter != kBooleanOutput;
  state.itemSelectable = m_arrayItemMode;
  const HMENU popup = BuildValueInstrumentMenu(loaded, state);
  if (!popup) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  // Whatever the mode, the entry opens the whole animation settings. They
  // can change while a recording is replayed, not while a live session runs.
  NameMenuItem(menu, kSettings, 1078);
  GreyMenuItem(menu, kSettings, !Reviewing() && TheReviewState().running);
  if (boolean)
    for (const int command : {kAutoScale, kCentre, kDoubleScale, kHalveScale}) GreyMenuItem(menu, command, true);
  // The subclass comes last and so finds the common entries already named and greyed.
  ExtendMenu(menu);
  return popup;
}

void CValueAnimation::OnContextMenu(CPoint point) {
  CMenu loaded;
  const HMENU popup = BuildContextMenu(loaded);
  if (!popup) return;
  if (point.x == -1 && point.y == -1) {
    // From the keyboard: at the animation's top-left corner.
    CRect anchor;
    // This may be null or a window without a handle; the instrument's own rectangle is the anchor
    // then.
    CWnd* window = AnimationWindow();
    if (window && window->m_hWnd)
      window->GetWindowRect(&anchor);
    else
      GetWindowRect(&anchor);
    point = anchor.TopLeft();
  }
  // TrackPopupMenu returns only when the menu has closed, so the flag spans exactly that time.
  // Without TPM_RETURNCMD the choice is not returned but reaches m_hWnd as WM_COMMAND.
  m_bMenuShown = true;
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  m_bMenuShown = false;
}

// True means the command was taken, even when the user cancels the dialog behind it. The
// designer's ids share the cases of the menu's own.
bool CValueAnimation::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnection(); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kSettings:
    case kDesignSettings: EditSettings(); return true;
    case kEditSound:
    case kDesignEditSound:
      // The designer keeps the switch for the save of its screen.
      if (EditSoundFeedback(HasFixedThreshold(), m_dualThreshold, 0, 0, m_fromCounter > kCounterInput) && !IsDesignMode())
        StoreFeedbackFlags();
      return true;
    case kOutputAbove:
    case kOutputBelow: {
      const bool above = command == kOutputAbove;
      // Choosing the side already in force stores nothing.
      if (above == m_outputAbove) return true;
      m_outputAbove = above;
      StoreFeedbackFlags();
      return true;
    }
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kMute:
      // The flag flips first: the two calls below get no argument, so the new state has to be in
      // the field by then.
      m_muted = !m_muted;
      ApplySoundSwitch();
      StoreFeedbackFlags();
      return true;
    case kCentre:
    case kDoubleScale:
    case kHalveScale: Rescale(command); return true;
    case kSelectItem:
      if (ChooseArrayItem(m_algorithm, m_channel, m_effectiveAlgorithm, m_arrayItem) && Reviewing()) RefreshValue();
      return true;
    default:
      // Ids in the list count as taken although nothing happens: 6000 gives true, an unknown 6005
      // gives false. 6002, 6004 and 6006 are absent because they have cases above.
      return std::find(std::begin(kAnimationIgnoredCommands), std::end(kAnimationIgnoredCommands), command) != std::end(kAnimationIgnoredCommands);
  }
}

void CValueAnimation::ShowConnection() {
  // These two inputs come from an instrument, so the description alone names the source; both
  // channel kinds go on to the channel text below.
  if (m_fromCounter == kCounterInput || m_fromCounter == kBooleanOutput) {
    const int text = m_fromCounter == kCounterInput ? 1060 : 1056;
    ShowConnectedChannels(LoadLangString(text) + m_channelDescription + _T("\n"), 0);
    return;
  }
  ShowConnectedChannels(
      ChannelConnectionText(m_channel, m_channelDescription, m_arrayItemMode ? m_effectiveAlgorithm : 0, m_arrayItem), 0);
}

void CValueAnimation::Rescale(int command) {
  // Centring and widening take the polarity into account, narrowing works from the range alone.
  // Any command other than the first two narrows, so OnCommand passes just these three.
  if (command == kCentre)
    ComputeRangeAroundValue(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else if (command == kDoubleScale)
    ComputeWidenedRange(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else
    ComputeNarrowedRange(m_steps, m_minimum, m_maximum);
  UpdateScaleSteps();
  // Without a control site the scale does not exist yet, and the new range stays in the fields.
  if (m_scale.GetControlSite()) m_scale.SetMinMax(m_minimum, m_maximum);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}

// Copies the settings into the dialog and, after OK, back into the fields; the subclass then
// applies them. Layout and storing come last, so a false from ApplyNewSettings leaves the stored
// row as it was.
bool CValueAnimation::EditSettings() {
  CAnimationSettings dialog(this);
  dialog.ScaleMin = m_minimum;
  dialog.ScaleMax = m_maximum;
  dialog.FileName = m_fileName;
  dialog.InhibitBy = m_inhibitBy;
  dialog.InhibitByControlID = m_inhibitId;
  dialog.InhibitByChannel = m_inhibitByChannel;
  dialog.Stretch = m_stretch;
  dialog.ResetOnInhibit = m_resetOnInhibit;
  dialog.Mode = m_mode;
  dialog.ToSpeed = m_toSpeed;
  dialog.Direction = m_direction;
  dialog.Cycle = m_cycle;
  dialog.FromCounter = m_fromCounter;
  dialog.Name = m_name;
  dialog.ShowScale = m_showScale;
  dialog.OutputAbove = m_outputAbove;
  dialog.PlayType = m_playBothWays;
  dialog.TwoPolarity = m_twoPolarity;
  dialog.ShowNameAlways = m_showName;
  dialog.DualThreshold = m_dualThreshold;
  dialog.ColorFeedback = static_cast<int>(m_colorFeedback);
  dialog.ColorChange = m_colorChange;
  // The thresholds themselves stay in units of the scale; the step fields are worked out afresh
  // here, before the dialog opens.
  if (m_mode == kScaleIndependent) {
    // Mode 3 shows its thresholds as steps of the animation.
    m_thresholdStep = ValueToStep(m_threshold1);
    dialog.ThresholdValue = m_thresholdStep;
    if (m_dualThreshold) {
      m_threshold2Step = ValueToStep(m_threshold2);
      dialog.Threshold2Value = m_threshold2Step;
    }
  } else {
    dialog.ThresholdValue = m_threshold1;
    dialog.Threshold2Value = m_threshold2;
  }
  const bool instrumentSource = m_fromCounter == kCounterInput || m_fromCounter == kBooleanOutput;
  // Channels above 100 are marked with an asterisk: 101 shows "* " before its description, 100
  // shows it plain. An instrument source never gets the mark, whatever its channel number.
  dialog.ConnectedTo = instrumentSource || GetChannelNumber() <= 100 ? m_channelDescription
                                                                      : _T("* ") + m_channelDescription;
  dialog.ReviewMode = Reviewing();
  FillSettings(dialog);
  if (dialog.DoModal() != IDOK) return false;

  m_minimum = dialog.ScaleMin;
  m_maximum = dialog.ScaleMax;
  // Has to come before the assignment below, which would make both names equal. A name that
  // differs only in case does not mark the screen as modified.
  if (dialog.FileName.CompareNoCase(m_fileName) != 0) m_screen->MarkScreenModified();
  m_fileName = dialog.FileName;
  m_inhibitBy = dialog.InhibitBy;
  m_inhibitId = dialog.InhibitByControlID;
  m_inhibitByChannel = dialog.InhibitByChannel != 0;
  m_stretch = dialog.Stretch != 0;
  // Read before m_mode changes, because HasFixedThreshold looks at the mode. Going from mode 3 to
  // 2 resets the threshold feedback; going from 0 to 3 keeps it.
  const bool hadThresholds = HasFixedThreshold();
  m_mode = dialog.Mode;
  if (hadThresholds && !HasFixedThreshold()) ResetThresholdFeedback(m_controlId);
  m_showScale = dialog.ShowScale != 0;
  m_name = dialog.Name;
  m_resetOnInhibit = dialog.ResetOnInhibit != 0;
  m_direction = dialog.Direction != 0;
  m_cycle = dialog.Cycle != 0;
  m_twoPolarity = dialog.TwoPolarity != 0;
  m_showName = dialog.ShowNameAlways != 0;
  m_colorFeedback = static_cast<COLORREF>(dialog.ColorFeedback);
  m_colorChange = static_cast<std::uint8_t>(dialog.ColorChange);
  // Must precede the thresholds: StepToValue below depends on the animation's steps, which the
  // subclass may change here. The new minimum and maximum are already in place for the same
  // reason.
  TakeSettings(dialog);
  if (m_mode == kThresholdDependent) {
    m_thresholdType = kFixed;
    m_threshold1 = dialog.ThresholdValue;
    m_playBothWays = dialog.PlayType != 0;
    m_outputAbove = dialog.OutputAbove != 0;
    m_dualThreshold = dialog.DualThreshold != 0;
    if (m_dualThreshold) m_threshold2 = dialog.Threshold2Value;
    m_toSpeed = false;
  } else if (m_mode == kScaleIndependent) {
    m_thresholdType = kFixed;
    m_outputAbove = dialog.OutputAbove != 0;
    m_dualThreshold = dialog.DualThreshold != 0;
    // The cast drops any fraction, so 12.7 becomes step 12, and the threshold is then derived from
    // that whole step.
    m_thresholdStep = static_cast<int>(dialog.ThresholdValue);
    m_threshold1 = StepToValue(m_thresholdStep);
    if (m_dualThreshold) {
      m_threshold2Step = static_cast<int>(dialog.Threshold2Value);
      m_threshold2 = StepToValue(m_threshold2Step);
    }
  } else {
    // Modes 1 and 2 compare nothing, so the threshold, play direction and output side return to
    // neutral values.
    m_thresholdType = kNoThreshold;
    m_threshold1 = 0.0;
    m_playBothWays = false;
    m_outputAbove = true;
    m_toSpeed = dialog.ToSpeed != 0;
  }
  if (!ApplyNewSettings()) return false;
  LayoutChildren();
  StoreSettings();
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
  return true;
}
