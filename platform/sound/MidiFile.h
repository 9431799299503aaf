// A standard MIDI file read into one time-ordered list of short messages:
// every track merged, ticks turned into seconds through the tempo map, and
// the program each channel starts with. Chunk and event lengths are checked
// against what the file holds, so a truncated or lying file is refused
// without reading past its end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/FmodTypes.h"

namespace sound {

struct MidiEvent {
  double seconds = 0.0;
  // Packed as midiOutShortMsg takes it: status, first and second data byte
  // from the lowest byte up.
  uint32_t message = 0;
};

class MidiFile {
 public:
  static constexpr int kDrumChannel = 9;

  // FMOD_ERR_FILE_NOTFOUND, or FMOD_ERR_FORMAT for anything that is not a
  // whole, well-formed MIDI file.
  FMOD_RESULT Load(const std::string& path);
  FMOD_RESULT Parse(const std::vector<uint8_t>& bytes);

  const std::vector<MidiEvent>& Events() const { return events_; }
  double LengthSeconds() const { return length_; }
  // The first program each channel is given, or -1 for none.
  const std::array<int, 16>& Programs() const { return programs_; }
  // The channels that play notes.
  uint16_t UsedChannels() const { return usedChannels_; }

  // Whether the bytes start like a MIDI file.
  static bool LooksLikeMidi(const std::vector<uint8_t>& start);

 private:
  std::vector<MidiEvent> events_;
  double length_ = 0.0;
  std::array<int, 16> programs_{};
  uint16_t usedChannels_ = 0;
};

}  // namespace sound
