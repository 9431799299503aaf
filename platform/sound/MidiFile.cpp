/*
 * Turns the bytes of a MIDI file into one list of events in time order. Load reads the file and
 * hands it to Parse, which walks the chunks with a bounds-checked Reader and lets ReadTrack append
 * each track's events, still in ticks, to a shared vector. Parse then sorts that vector and goes
 * through it once, turning ticks into seconds with the tempo in force and noting first programs
 * and note channels on the way. Events are stored only after the chunks have been accepted, so a
 * refused file leaves the list empty.
 */
#include "sound/MidiFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace sound {

namespace {

// Holds until the first tempo event: half a second per quarter note, or 120 quarter notes a
// minute.
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;

// Reads from a span without ever passing its end; every read answers
// whether the bytes were there.
class Reader {
 public:
  Reader(const uint8_t* begin, const uint8_t* end) : at_(begin), end_(end) {}

  size_t Left() const { return static_cast<size_t>(end_ - at_); }
  bool AtEnd() const { return at_ == end_; }
  const uint8_t* Here() const { return at_; }

  bool Byte(uint8_t& value) {
    if (at_ == end_) return false;
    value = *at_++;
    return true;
  }
  bool Peek(uint8_t& value) const {
    if (at_ == end_) return false;
    value = *at_;
    return true;
  }
  // The length is checked before anything moves, so a failed read consumes nothing and leaves
  // value alone. At most 4 bytes fit into value.
  bool BigEndian(int bytes, uint32_t& value) {
    if (Left() < static_cast<size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | *at_++;
    return true;
  }
  // A variable-length quantity: at most four bytes.
  bool VarLength(uint32_t& value) {
    // Each byte carries seven bits, highest group first, and its top bit says that another
    // follows: 0x81 0x48 gives (1 << 7) | 72 = 200. A fourth byte with its top bit still set is
    // refused.
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = 0;
      if (!Byte(byte)) return false;
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }
  bool Skip(size_t bytes) {
    if (Left() < bytes) return false;
    at_ += bytes;
    return true;
  }
  bool Tag(const char (&tag)[5]) {
    if (Left() < 4 || !std::equal(tag, tag + 4, at_)) return false;
    at_ += 4;
    return true;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

struct TickEvent {
  uint64_t tick;
  int track;
  uint32_t message;
  uint32_t tempo;  // for tempo changes; message is 0 then
  bool isTempo;
};

int DataBytes(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    default: return 2;
  }
}

// Ticks are absolute, summed from the deltas. The reader is a copy bounded to the track's own
// chunk, so no length inside can reach into the next one. On false, out may already hold some of
// the track's events; Parse then drops the whole vector.
bool ReadTrack(Reader track, int index, std::vector<TickEvent>& out) {
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!track.AtEnd()) {
    uint32_t delta = 0;
    if (!track.VarLength(delta)) return false;
    tick += delta;
    uint8_t status = 0;
    if (!track.Peek(status)) return false;
    if (status & 0x80) {
      // The status was only peeked at because a byte below 0x80 is already the first data byte of
      // a message that reuses the last channel status; it must stay unread for the data loop
      // below.
      track.Byte(status);
    } else if (running == 0) {
      return false;
    } else {
      status = running;
    }
    if (status == 0xFF) {
      uint8_t type = 0;
      uint32_t length = 0;
      if (!track.Byte(type) || !track.VarLength(length) || track.Left() < length) return false;
      if (type == kMetaEndOfTrack) return true;
      if (type == kMetaTempo && length == 3) {
        uint32_t tempo = 0;
        track.BigEndian(3, tempo);
        // A tempo of zero is dropped, as it would make the time after it stand still.
        if (tempo > 0) out.push_back({tick, index, 0, tempo, true});
      } else {
        track.Skip(length);
      }
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      uint32_t length = 0;
      if (!track.VarLength(length) || !track.Skip(length)) return false;
      continue;
    }
    if (status < 0x80 || status > 0xEF) return false;
    running = status;
    uint32_t message = status;
    for (int i = 0; i < DataBytes(status); ++i) {
      uint8_t data = 0;
      if (!track.Byte(data) || (data & 0x80)) return false;
      // Note on 0x90 with key 60 and velocity 100 becomes 0x643C90.
      message |= static_cast<uint32_t>(data) << (8 * (i + 1));
    }
    out.push_back({tick, index, message, 0, false});
  }
  // A track without its end event is accepted when its events are whole.
  return true;
}

}  // namespace

bool MidiFile::LooksLikeMidi(const std::vector<uint8_t>& start) {
  static const uint8_t kTag[] = {'M', 'T', 'h', 'd'};
  return start.size() >= 4 && std::equal(kTag, kTag + 4, start.begin());
}

FMOD_RESULT MidiFile::Load(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return FMOD_ERR_FILE_NOTFOUND;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty, which Parse answers with FMOD_ERR_FORMAT.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(bytes);
}

FMOD_RESULT MidiFile::Parse(const std::vector<uint8_t>& bytes) {
  events_.clear();
  programs_.fill(-1);
  usedChannels_ = 0;
  length_ = 0.0;
  Reader file(bytes.data(), bytes.data() + bytes.size());
  uint32_t headerLength = 0;
  uint32_t format = 0;
  uint32_t trackCount = 0;
  uint32_t division = 0;
  if (!file.Tag("MThd") || !file.BigEndian(4, headerLength) || headerLength < 6 || file.Left() < headerLength) {
    return FMOD_ERR_FORMAT;
  }
  file.BigEndian(2, format);
  file.BigEndian(2, trackCount);
  file.BigEndian(2, division);
  // A header longer than six bytes is accepted and its extra bytes are passed over.
  file.Skip(headerLength - 6);
  // Time codes in frames per second are not used by the suite's files.
  if (format > 2 || division == 0 || (division & 0x8000)) return FMOD_ERR_FORMAT;

  std::vector<TickEvent> ticks;
  uint32_t tracksRead = 0;
  while (tracksRead < trackCount && !file.AtEnd()) {
    uint32_t length = 0;
    const bool isTrack = file.Tag("MTrk");
    // A chunk with another tag is skipped by its length and does not count towards trackCount.
    if (!isTrack && !file.Skip(4)) return FMOD_ERR_FORMAT;
    if (!file.BigEndian(4, length) || file.Left() < length) return FMOD_ERR_FORMAT;
    const uint8_t* start = file.Here();
    file.Skip(length);
    if (!isTrack) continue;
    if (!ReadTrack(Reader(start, start + length), static_cast<int>(tracksRead), ticks)) return FMOD_ERR_FORMAT;
    ++tracksRead;
  }
  if (tracksRead != trackCount) return FMOD_ERR_FORMAT;

  // The sort must be stable: events on the same tick keep their order within a track, so a program
  // change written before a note still comes before it.
  std::stable_sort(ticks.begin(), ticks.end(), [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
  double seconds = 0.0;
  uint64_t lastTick = 0;
  uint32_t tempo = kDefaultTempo;
  for (const TickEvent& event : ticks) {
    // The gap before an event runs at the tempo set earlier, so this comes before the tempo is
    // replaced. With 480 ticks per quarter note and a tempo of 500000, 240 ticks add 0.25 seconds.
    seconds += static_cast<double>(event.tick - lastTick) * tempo / 1e6 / division;
    lastTick = event.tick;
    if (event.isTempo) {
      tempo = event.tempo;
      continue;
    }
    const int channel = static_cast<int>(event.message & 0x0F);
    const uint8_t kind = event.message & 0xF0;
    if (kind == 0xC0 && programs_[static_cast<size_t>(channel)] < 0) {
      programs_[static_cast<size_t>(channel)] = static_cast<int>((event.message >> 8) & 0x7F);
    }
    if (kind == 0x90) usedChannels_ |= static_cast<uint16_t>(1u << channel);
    events_.push_back({seconds, event.message});
  }
  // The time of the last stored event or tempo change; 0 when there is none. The delta before an
  // end-of-track event adds nothing.
  length_ = seconds;
  return FMOD_OK;
}

}  // namespace sound
