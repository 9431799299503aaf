// Standard MIDI files built byte by byte for tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline void Append32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline Bytes Chunk(const char* tag, const Bytes& body, uint32_t claimedLength) {
  Bytes out(tag, tag + 4);
  Append32(out, claimedLength);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline Bytes Chunk(const char* tag, const Bytes& body) { return Chunk(tag, body, static_cast<uint32_t>(body.size())); }

inline Bytes Header(uint16_t tracks, uint16_t division = 480) {
  return Chunk("MThd", {0, 1, static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                        static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
}

// Delta times here stay below 128 ticks or are written as two bytes.
inline void Delta(Bytes& out, uint32_t ticks) {
  if (ticks >= 128) out.push_back(static_cast<uint8_t>(0x80 | (ticks >> 7)));
  out.push_back(static_cast<uint8_t>(ticks & 0x7F));
}

// A track: tempo 120 beats per minute, then one note on `channel` with
// `program`, held for `ticks` (480 to the quarter note: 960 ticks is 1 s).
inline Bytes NoteTrack(uint8_t channel, uint8_t program, uint8_t note, uint32_t ticks) {
  Bytes body = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  body.insert(body.end(), {0x00, static_cast<uint8_t>(0xC0 | channel), program});
  body.insert(body.end(), {0x00, static_cast<uint8_t>(0x90 | channel), note, 100});
  Delta(body, ticks);
  body.insert(body.end(), {static_cast<uint8_t>(0x80 | channel), note, 0});
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  return Chunk("MTrk", body);
}

// Two tracks: a flute A4 (440 Hz) on channel 0 and a flute E5 (659 Hz) on
// channel 1, both for half a second.
inline Bytes TwoTrackFile() {
  Bytes file = Header(2);
  for (const Bytes& track : {NoteTrack(0, 73, 69, 480), NoteTrack(1, 73, 76, 480)}) {
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sound_test
