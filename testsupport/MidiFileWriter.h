// Standard MIDI files written by tests: one track at 480 ticks a quarter
// and 120 beats a minute (a quarter is half a second), events as (tick,
// bytes). A song lasts until its last message, so a volume message marks
// the end.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace midi_file {

struct Event {
  int tick;
  std::vector<uint8_t> bytes;
};

inline void WriteMidi(const std::string& path, std::vector<Event> events, int endTick) {
  std::vector<uint8_t> track;
  int last = 0;
  const auto delta = [&track](int ticks) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(ticks & 0x7F)};
    while ((ticks >>= 7) > 0) bytes.insert(bytes.begin(), static_cast<uint8_t>(0x80 | (ticks & 0x7F)));
    track.insert(track.end(), bytes.begin(), bytes.end());
  };
  events.push_back({endTick, {0xB0, 0x07, 0x64}});
  events.push_back({endTick, {0xFF, 0x2F, 0x00}});
  for (const Event& event : events) {
    delta(event.tick - last);
    last = event.tick;
    track.insert(track.end(), event.bytes.begin(), event.bytes.end());
  }
  std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  const auto size = static_cast<uint32_t>(track.size());
  for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<uint8_t>(size >> shift));
  file.insert(file.end(), track.begin(), track.end());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

inline Event Program(int channel, int program) {
  return {0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)}};
}
inline Event NoteOn(int tick, int channel, int note) {
  return {tick, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note), 100}};
}
inline Event NoteOff(int tick, int channel, int note) {
  return {tick, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note), 0}};
}

}  // namespace midi_file
