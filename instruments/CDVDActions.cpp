// The DVD instrument's inputs: the six action inputs and the inhibiting
// one, the states they take from their blocks, and the player actions each
// state gives.
#include <algorithm>
#include <cmath>

#include "instruments/CDVDInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"
#include "media/CQZDVDMain.h"
#include "media/SessionDvd.h"

namespace {

// The inhibiting input comes right after the action inputs, so GetDataInput answers indexes 0 to 5
// for the actions and 6 for the inhibitor.
constexpr int kDvdInhibitInput = CDVDInstrument::kInputCount;

}  // namespace

// A block callback is told its context but not its input, so each input gets its own instance with
// the index compiled in. The context is the instrument pointer that GetDataInput stored.
template <int Input>
void CDVDInstrument::InputCallbackFor(float* values, ConsumerBlockInfo*, int count, intptr_t context) {
  // Blocks act only while the session's player has its disc open.
  if (!TheSessionDvd().ready) return;
  reinterpret_cast<CDVDInstrument*>(context)->OnInputBlock(values, count, Input);
}

// The table must stay in the order of the input indexes. The index is not checked here;
// GetDataInput calls this only for indexes in range.
InputCallback CDVDInstrument::CallbackOf(int input) {
  static constexpr InputCallback callbacks[kInputCount] = {
      &InputCallbackFor<kSize>,  &InputCallbackFor<kZoom>,       &InputCallbackFor<kVolume>,
      &InputCallbackFor<kPlay>,  &InputCallbackFor<kBrightness>, &InputCallbackFor<kSaturation>};
  return callbacks[input];
}

void CDVDInstrument::OnInhibitData(float* values, ConsumerBlockInfo*, int count, intptr_t context) {
  auto* self = reinterpret_cast<CDVDInstrument*>(context);
  if (InReviewSession() || !self->m_running) return;
  self->UpdateInhibitState(values, count);
}

bool CDVDInstrument::GetDataInput(int index, InputDescriptor& input) {
  input.context = reinterpret_cast<intptr_t>(this);
  if (index >= 0 && index < kInputCount) {
    const BooleanInput& in = m_inputs[index];
    // An input fed by another instrument reports channel 0 but keeps its callback, because
    // OnInputBlock reads that instrument's state whenever a block arrives. An input without a
    // source still returns true, with a null callback.
    input.channel = in.source == BooleanInput::kChannelSource ? in.channel : 0;
    input.callback = in.source == BooleanInput::kNoSource ? nullptr : CallbackOf(index);
    return true;
  }
  if (index == kDvdInhibitInput && m_inhibitByChannel) {
    // With inhibition by channel, this member holds a channel number; otherwise it holds the
    // control id that StartDisplay looks up.
    input.channel = m_inhibitByControlId;
    input.callback = &OnInhibitData;
    return true;
  }
  return false;
}

void CDVDInstrument::OnInputBlock(const float* values, int count, int index) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  BooleanInput& input = m_inputs[index];
  if (m_paused || input.source == BooleanInput::kNoSource) return;
  if (input.source == BooleanInput::kChannelSource) {
    // A block that yields no state leaves the last one in force.
    if (const std::optional<bool> state = NewestBooleanState(values, count)) {
      input.state = *state;
      input.seen = true;
    }
  } else {
    const CInstrument* source = m_screen->FindInstrument(-1, input.channel, true);
    if (!source) return;
    input.state = source->m_outputActive;
    input.seen = true;
  }
  // Once an input had a state every block applies it again, so the ramps
  // go on moving between changes.
  if (input.seen) ApplyInput(index);
}

void CDVDInstrument::UpdateInhibitState(const float* values, int count) {
  if (const std::optional<bool> state = NewestBooleanState(values, count)) m_inhibited = *state;
}

// The inhibiting instrument is looked up in StartDisplay; while none is found, nothing is
// inhibited.
bool CDVDInstrument::IsInhibited() {
  if (m_inhibitByChannel) return m_inhibited;
  return m_inhibitingInstrument != nullptr && m_inhibitingInstrument->m_outputActive;
}

// The direction is set on every call, but the ramp is started only once, so a change of state
// turns it round without a restart.
int CDVDInstrument::RampValue(int ramp, bool rising) {
  CTimeRamp& r = m_ramps[ramp];
  r.SetRising(rising);
  if (!r.m_bStarted) r.Start();
  return r.GetValue();
}

void CDVDInstrument::ApplyInput(int index) {
  CQZDVDMain* player = Player();
  if (!player || !m_playerReady) return;
  if (IsInhibited()) {
    ForEachRamp(&CTimeRamp::Pause);
    m_inhibitTransition = 1;
    if (player->GetState() != CQZDVDMain::kStatePaused) player->Pause();
    return;
  }
  // -1 means the release was already handled. After an inhibition (1) or a stop, pause or resume
  // (0), the next uninhibited block resumes the ramps and plays once.
  if (m_inhibitTransition != -1) {
    m_inhibitTransition = -1;
    ForEachRamp(&CTimeRamp::Resume);
    player->Play();
  }
  const BooleanInput& input = m_inputs[index];
  const bool matches = input.state == input.flag;
  switch (index) {
    case kSize: {
      const int v = RampValue(kSizeRamp, !matches);
      // At half way, 500 * 0.9 = 450, which gives a factor of 0.55.
      player->SetZoomFactor(1.0f - std::trunc(v * 0.9) / 1000.0f);  // 1.0 down to 0.1
      Repaint();
      break;
    }
    case kZoom:
      player->SetZoomFactor(1.0f + 2.0f * std::max(RampValue(kZoomRamp, !matches), 0) / 1000.0f);  // up to 3.0
      break;
    case kVolume: player->SetVolume(matches ? m_highVolume : m_lowVolume); break;
    case kPlay: {
      const int state = player->GetState();
      // ResumeDisplay reads this so that it does not restart a disc the play input holds paused.
      m_pausedByPlay = !matches;
      if (matches && state != CQZDVDMain::kStateRunning) player->Play();
      if (!matches && state != CQZDVDMain::kStatePaused) player->Pause();
      break;
    }
    case kBrightness:
      // Brightness and saturation ramp up on a match, size and zoom on a mismatch. At 500
      // brightness is 0.75 and the saturation value 0.25.
      player->SetBrightness(0.5f + RampValue(kBrightnessRamp, matches) * 0.5f / 1000.0f);
      break;
    case kSaturation:
      player->SetVideoAdjustment(0.5f - RampValue(kSaturationRamp, matches) * 0.5f / 1000.0f);
      break;
    default: break;
  }
}
