// Builds what a recorder writes on its memory card: tuple blocks, sessions
// (header, tuples, sample stream) and whole master session files, so that
// tests and tools have cards of every shape, damaged ones included.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/live/QZRSessionTypes.h"

namespace sim {

class TupleBlock {
 public:
  TupleBlock& Add(uint16_t id, const void* data, size_t size);
  template <class T>
  TupleBlock& Add(uint16_t id, T value) {
    return Add(id, &value, sizeof value);
  }
  TupleBlock& AddText(uint16_t id, std::string_view text) { return Add(id, text.data(), text.size()); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  uint32_t Count() const { return count_; }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t count_ = 0;
};

struct RecordedSession {
  TupleBlock tuples;
  // The sample stream, padded with zeros to whole sectors when written.
  std::vector<uint8_t> stream;
  // Extra zero sectors between the tuples and the stream (as a recorder
  // leaves room for tuples it adds later).
  uint32_t spareSectors = 0;
};

// A session as a small recorder makes it: serial "AB12-34?", recorded
// 2011-06-15 13:05:09, 4 inputs with a 16-bit channel on inputs 0 and 2
// (sensor ids 7 and 9) and a user event channel, 256 ticks per second,
// `ticks` ticks of samples after the "QZRDATA" marker. `eventTicks` lists the
// ticks whose event byte has bit 0 set. `statusChanged` is the status word of
// the inputs whose sensor changed while it recorded (input 2 by default).
RecordedSession TypicalSession(uint32_t ticks, const std::vector<uint32_t>& eventTicks = {},
                               uint16_t statusChanged = 0x0004);

// One activity of a script the recorder ran: its cycles and the durations
// of its steps.
struct RecordedActivity {
  uint16_t cycles = 1;
  std::vector<uint32_t> stepMilliseconds;
};

// The shape of a session beyond the typical one: the recording's year and
// comment, the recorder's protocol code, the tick rate, how many ticks
// input 2's channel waits between its samples, the client number, the
// script's activities, the user event marks (ticks) the recorder lists
// as tuples, and the ticks the recorder says it recorded when it stopped
// short of its stream.
struct SessionShape {
  uint32_t ticks = 0;
  uint16_t recordedYear = 2011;
  std::string comment = std::string("Knee\xE9", 5);  // empty: no comment tuple
  uint8_t protocol = 7;
  float tickRate = 256.0f;
  uint16_t slowRatio = 2;
  uint16_t statusChanged = 0x0004;
  std::optional<uint32_t> statusWord = 0x0C80;  // the encoder's last status word; none: no tuple
  uint16_t clientNumber = 0;  // 0: no client tuples
  std::vector<uint32_t> eventTicks;
  std::vector<RecordedActivity> script;
  std::vector<uint32_t> userEvents;
  std::optional<uint32_t> recordedTicks;  // none: no tuple, the stream's ticks count
};
RecordedSession ShapedSession(const SessionShape& shape);

// The recorded length the session manager reports: the stream's sectors
// (less the marker) at the bytes per tick of the session's channels.
double ShapedSessionSeconds(const SessionShape& shape);

// The session's bytes as they stand at `firstSector` of a card (or at 0 of a
// single session file): header, tuples, zeros to the sector, then the stream.
std::vector<uint8_t> SessionBytes(const RecordedSession& session, uint32_t firstSector);

// A master session file of format 2 holding the sessions one after the other
// from sector 1, followed by `tailSectors` free sectors.
std::vector<uint8_t> MasterSessionFile(const std::vector<RecordedSession>& sessions, uint32_t tailSectors = 4);

// The 38-byte header of the session when it begins at `firstSector`.
T_SSH2 SessionHeader(const RecordedSession& session, uint32_t firstSector);

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace sim
