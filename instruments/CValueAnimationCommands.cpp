// The animation instruments' context menu and the commands behind it.
#include <algorithm>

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

HMENU CValueAnimation::BuildContextMenu(CMenu& loaded) {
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
  state.editableVirtualChannel =
      m_editableVirtualChannel && m_fromCounter != kCounterInput && m_fromCounter != kBooleanOutput;
  state.itemSelectable = m_arrayItemMode;
  state.running = m_running;
  state.paused = m_paused;
  const HMENU popup = BuildValueInstrumentMenu(loaded, state);
  if (!popup) return nullptr;
  CMenu& menu = *loaded.GetSubMenu(0);
  // The animations' settings dialog is not part of this build yet.
  GreyMenuItem(menu, kSettings, true);
  if (boolean)
    for (const int command : {kAutoScale, kCentre, kDoubleScale, kHalveScale}) GreyMenuItem(menu, command, true);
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
    CWnd* window = AnimationWindow();
    if (window && window->m_hWnd)
      window->GetWindowRect(&anchor);
    else
      GetWindowRect(&anchor);
    point = anchor.TopLeft();
  }
  m_menuOpen = true;
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  m_menuOpen = false;
}

bool CValueAnimation::OnCommand(int command) {
  switch (command) {
    case kShowConnection:
    case kDesignShowConnection: ShowConnection(); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kEditSound:
    case kDesignEditSound:
      if (EditSoundFeedback(HasFixedThreshold(), m_dualThreshold, 0, 0, m_fromCounter > kCounterInput)) StoreFeedbackFlags();
      return true;
    case kOutputAbove:
    case kOutputBelow: {
      const bool above = command == kOutputAbove;
      if (above == m_outputAbove) return true;
      m_outputAbove = above;
      StoreFeedbackFlags();
      return true;
    }
    case kAutoScale: ToggleDisplayOption(); return true;
    case kHide: HideFromScreen(); return true;
    case kMute:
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
      return std::find(std::begin(kAnimationIgnoredCommands), std::end(kAnimationIgnoredCommands), command) != std::end(kAnimationIgnoredCommands);
  }
}

void CValueAnimation::ShowConnection() {
  if (m_fromCounter == kCounterInput || m_fromCounter == kBooleanOutput) {
    const int text = m_fromCounter == kCounterInput ? 1060 : 1056;
    ShowConnectedChannels(LoadLangString(text) + m_channelDescription + _T("\n"), 0);
    return;
  }
  ShowConnectedChannels(
      ChannelConnectionText(m_channel, m_channelDescription, m_arrayItemMode ? m_effectiveAlgorithm : 0, m_arrayItem), 0);
}

void CValueAnimation::Rescale(int command) {
  if (command == kCentre)
    ComputeRangeAroundValue(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else if (command == kDoubleScale)
    ComputeWidenedRange(m_steps, m_minimum, m_maximum, m_twoPolarity);
  else
    ComputeNarrowedRange(m_steps, m_minimum, m_maximum);
  UpdateScaleSteps();
  if (m_scale.GetControlSite()) m_scale.SetMinMax(m_minimum, m_maximum);
  if (TheReviewState().currentInstrument == this) SyncScaleInfo();
}
