// The video stream instrument's feedback: six boolean inputs that change the
// picture and sound, the ramps that make the picture effects gradual, the
// inhibition of all feedback, and the text of what the inputs connect to.
#include "RenderEngine/RenderControl.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/CScreen.h"
#include "instruments/CVideoStreamInstrument.h"
#include "instruments/ReviewState.h"

namespace {

constexpr int kVideoInhibitInput = CVideoStreamInstrument::kActionCount;
// The menu text of each action, in action order.
constexpr int kVideoActionTexts[CVideoStreamInstrument::kActionCount] = {1069, 6292, 1071, 1072, 1174, 6291};

}  // namespace

InputCallback CVideoStreamInstrument::ActionCallbackOf(int action) {
  static constexpr InputCallback callbacks[kActionCount] = {
      &ActionCallback<kSize>, &ActionCallback<kTunnel>, &ActionCallback<kVolume>,
      &ActionCallback<kPlayback>, &ActionCallback<kBlur>, &ActionCallback<kPixelation>};
  return callbacks[action];
}

bool CVideoStreamInstrument::GetDataInput(int index, InputDescriptor& input) {
  input.context = reinterpret_cast<intptr_t>(this);
  if (index >= 0 && index < kActionCount) {
    const ActionSettings& action = m_actions[index];
    input.channel = action.source == kChannelSource ? action.channel : 0;
    input.callback = action.source == kNoSource ? nullptr : ActionCallbackOf(index);
    return true;
  }
  if (index == kVideoInhibitInput && m_inhibitByChannel) {
    input.channel = m_inhibitByControlId;
    input.callback = &OnInhibitBlock;
    return true;
  }
  return false;
}

void CVideoStreamInstrument::OnActionBlock(int index, const float* samples, int count, intptr_t context) {
  auto* self = reinterpret_cast<CVideoStreamInstrument*>(context);
  std::lock_guard<std::recursive_mutex> guard(self->m_lock);
  ActionSettings& action = self->m_actions[index];
  if (self->m_paused || action.source == kNoSource) return;
  if (action.source == kChannelSource) {
    if (const std::optional<bool> state = NewestBooleanState(samples, count)) {
      action.state = *state;
      action.seen = true;
    }
  } else {
    const CInstrument* source = self->m_screen->FindInstrument(-1, action.channel, true);
    if (!source) return;
    action.state = source->m_outputActive;
    action.seen = true;
  }
  // Once an input was seen every block applies its state again, so the
  // ramps go on moving between changes.
  if (action.seen) self->ApplyAction(index);
}

void CVideoStreamInstrument::OnInhibitBlock(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  auto* self = reinterpret_cast<CVideoStreamInstrument*>(context);
  if (InReviewSession() || !self->m_running) return;
  if (const std::optional<bool> state = NewestBooleanState(samples, count)) self->m_channelInhibit = *state;
}

bool CVideoStreamInstrument::IsInhibited() {
  if (m_inhibitByChannel) return m_channelInhibit;
  return m_inhibitingInstrument != nullptr && m_inhibitingInstrument->m_outputActive;
}

void CVideoStreamInstrument::ApplyAction(int index) {
  if (!m_renderer) return;
  if (IsInhibited()) {
    for (CTimeRamp& ramp : m_ramps) ramp.Pause();
    m_renderer->Pause();
    m_inhibitionState = 1;
    return;
  }
  if (m_inhibitionState == 0 || m_inhibitionState == 1) {
    m_inhibitionState = -1;
    for (CTimeRamp& ramp : m_ramps) ramp.Resume();
    m_renderer->Resume();
  }
  const ActionSettings& action = m_actions[index];
  const bool normal = action.state == action.flag;
  // The ramp's value once its direction is set; it starts at 0 the first
  // time.
  auto ramped = [this](int ramp, bool rising) {
    CTimeRamp& r = m_ramps[ramp];
    r.SetRising(rising);
    if (!r.m_bStarted) r.Start();
    return static_cast<float>(r.GetValue());
  };
  switch (index) {
    case kSize: m_renderer->SetZoom((ramped(kSizeRamp, normal) * 0.9f + 100.0f) / 1000.0f); break;
    case kTunnel: m_renderer->SetTunnel(ramped(kTunnelRamp, !normal) * 0.9f / 1000.0f); break;
    case kVolume: m_renderer->SetVolume((normal ? m_highVolume : m_lowVolume) / 100.0f); break;
    case kPlayback:
      if (normal)
        m_renderer->Resume();
      else
        m_renderer->Pause();
      break;
    case kBlur: m_renderer->SetBlur(ramped(kBlurRamp, !normal) / 1000.0f); break;
    case kPixelation: m_renderer->SetPixelation(ramped(kPixelationRamp, !normal) / 1000.0f); break;
    default: break;
  }
}

void CVideoStreamInstrument::OnChannelSetChanged(int, int) {
  // Without the channel set's settings every connected virtual channel
  // offers its entry greyed.
  UpdateVirtualChannelEntries([](int) { return std::optional<int>(); });
}

// Its six inputs each offer the settings of their virtual channel.
bool CVideoStreamInstrument::TakeVirtualChannels(const VirtualChannelLookup& lookup) {
  UpdateVirtualChannelEntries(SettingGroupsOf(lookup));
  return true;
}

void CVideoStreamInstrument::UpdateVirtualChannelEntries(
    const std::function<std::optional<int>(int channel)>& settingGroup) {
  m_editableVirtualChannel =
      BuildVirtualChannelEntries(m_actions, kVideoActionTexts, kFirstVirtualSettings, settingGroup, m_menuEntries);
}

CString CVideoStreamInstrument::ConnectedChannelsText() const {
  return BooleanInputsText(m_actions, kVideoActionTexts, IsDesignMode());
}

void CVideoStreamInstrument::OnShowConnectedChannels() { ShowConnectedChannels(ConnectedChannelsText(), 0); }
