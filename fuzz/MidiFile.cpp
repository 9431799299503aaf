// Standard MIDI files a user picks as a feedback sound: the chunk walk, the
// track events with running status, meta and system-exclusive events, and
// the tempo map that turns ticks into seconds.
#include <cstdint>
#include <vector>

#include "sound/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sound::MidiFile file;
  if (file.Parse(std::vector<uint8_t>(data, data + size)) != FMOD_OK) return 0;
  // What the player and the synthesiser read of a loaded file.
  double last = 0;
  for (const sound::MidiEvent& event : file.Events()) last = event.seconds + (event.message & 0xFF);
  (void)last;
  (void)file.LengthSeconds();
  (void)file.UsedChannels();
  return 0;
}
