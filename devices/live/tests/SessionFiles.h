// Recorded sessions as a single session file holds them: with the tuple of
// their tick count, which a card's sessions leave to the card's directory.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "devices/live/QZRSessionTypes.h"
#include "devices/simulators/SessionCardBuilder.h"

namespace live_test {

// The builder's typical session of `ticks`, its tick count recorded.
inline sim::RecordedSession TypicalSessionFile(uint32_t ticks, const std::vector<uint32_t>& eventTicks = {}) {
  sim::RecordedSession session = sim::TypicalSession(ticks, eventTicks);
  session.tuples.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, ticks);
  return session;
}

// A shaped session of `ticks` whose encoder status word was not recorded.
inline sim::RecordedSession SessionFileWithoutStatusWord(uint32_t ticks) {
  sim::SessionShape shape;
  shape.ticks = ticks;
  shape.statusWord = std::nullopt;
  sim::RecordedSession session = sim::ShapedSession(shape);
  session.tuples.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, ticks);
  return session;
}

}  // namespace live_test
