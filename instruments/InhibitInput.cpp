/*
 * Decides whether an owner instrument is inhibited, from another instrument's output or from a
 * channel's samples. On the channel path Describe registers OnBlock, which updates channelState
 * for Active to read.
 */
#include "instruments/InhibitInput.h"

#include "acquisition/AcquisitionConstants.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"

void InhibitInput::CheckChannel(CScreen& screen) {
  if (byChannel && screen.CheckInstrumentChannel(id, kInhibitChannelKind, description) == CScreen::kChannelMissing)
    id = 0;
}

void InhibitInput::FindInstrument(CScreen& screen) {
  // A pointer once found is kept, so repeated calls search again only while it is null.
  if (!byChannel && !instrument && id > 0) instrument = screen.FindInstrument(-1, id, true);
}

bool InhibitInput::Active() const {
  if (byChannel) return channelState;
  // An instrument not yet found does not inhibit.
  return instrument && instrument->m_outputActive;
}

bool InhibitInput::Describe(InputDescriptor& input) {
  if (!byChannel) return false;
  input.channel = id;
  input.callback = &InhibitInput::OnBlock;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void InhibitInput::FollowBlock(const float* samples, int count, bool& inhibited) {
  // Searches from the newest sample back and stops at the first valid one.
  for (int i = count - 1; i >= 0; --i) {
    if (!acq::IsValid(samples[i])) continue;
    inhibited = samples[i] > kInhibitLevel;
    return;
  }
}

void InhibitInput::OnBlock(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
  auto* self = reinterpret_cast<InhibitInput*>(context);
  // While the owner is stopped, blocks are dropped and the last state stays.
  if (self->m_owner.m_running) self->TakeBlock(samples, count);
}
