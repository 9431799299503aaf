/*
 * Appends tagged records to one growing byte buffer through chainable calls and joins header,
 * records and end marker only when the bytes are asked for. Status and Phase go through Event,
 * while Samples and Event write their own tags, so the order of calls is the order in the file.
 * The frame counter runs on across Samples calls and supplies both the sample values and the
 * header's default sample count. Simple and Repetitions are ready-made chains of these calls.
 */
#include "devices/simulators/WearableSessionFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace sim {

namespace {

constexpr uint8_t kSampleBlock = 0x01;
constexpr uint8_t kEventRecord = 0x02;
constexpr uint8_t kEndMarker[] = {0xC0, 0x00, 0xC0, 0x00, 0xC0};

void PutBigEndian(std::vector<uint8_t>& out, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  out.push_back(static_cast<uint8_t>(bits >> 8));
  out.push_back(static_cast<uint8_t>(bits & 0xFF));
}

}  // namespace

WearableSessionFile::WearableSessionFile(int32_t channelA, int32_t channelB) {
  header_.sampleRate = 2048;
  header_.sessionType = 1;
  header_.channels[0] = channelA;
  header_.channels[1] = channelB;
  std::strcpy(header_.patientId, "P-001");
  std::strcpy(header_.serialNumber, "TS000001");
  header_.dateTime = 1709802300;
}

// The length goes out low byte first, unlike the samples, which are high byte first: a text of 300
// bytes is preceded by 2C 01. Two bytes hold at most 65535.
WearableSessionFile& WearableSessionFile::Event(const std::string& id, const nlohmann::json& content) {
  const std::string text = nlohmann::json{{"ID", id}, {"Content", content}}.dump();
  records_.push_back(kEventRecord);
  records_.push_back(static_cast<uint8_t>(text.size() & 0xFF));
  records_.push_back(static_cast<uint8_t>(text.size() >> 8));
  records_.insert(records_.end(), text.begin(), text.end());
  return *this;
}

WearableSessionFile& WearableSessionFile::Status(const char* status, const char* previous) {
  return Event("SessionStatusChanged", {{"Status", status}, {"PrevStatus", previous}, {"Cause", "User"}});
}

WearableSessionFile& WearableSessionFile::Phase(const char* previous, const char* next) {
  return Event("BiofeedbackPhaseStatusChanged", {{"PrevPhase", previous}, {"NewPhase", next}});
}

// The block's count is a single byte, so 600 frames become blocks of 255, 255 and 90. A channel
// with code 0 contributes no bytes, yet the frame still counts.
WearableSessionFile& WearableSessionFile::Samples(size_t frames) {
  while (frames > 0) {
    const size_t n = std::min<size_t>(frames, 255);
    records_.push_back(kSampleBlock);
    records_.push_back(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i, ++frames_) {
      const auto value = static_cast<int16_t>(frames_ % 1000);
      if (header_.channels[0] > 0) PutBigEndian(records_, value);
      if (header_.channels[1] > 0) PutBigEndian(records_, static_cast<int16_t>(value * 2));
    }
    frames -= n;
  }
  return *this;
}

WearableSessionFile& WearableSessionFile::Raw(const std::vector<uint8_t>& bytes) {
  records_.insert(records_.end(), bytes.begin(), bytes.end());
  return *this;
}

// Works on a copy of the header, so records can still be added afterwards and a later call counts
// them too. A count of zero means unset. Samples put in through Raw are not in frames_, so such a
// file needs its count set through Header.
std::vector<uint8_t> WearableSessionFile::Bytes() const {
  OrvoSessionHeader header = header_;
  if (header.samplesCountRaw == 0) header.samplesCountRaw = static_cast<uint32_t>(frames_);
  std::vector<uint8_t> bytes(sizeof header);
  std::memcpy(bytes.data(), &header, sizeof header);
  bytes.insert(bytes.end(), records_.begin(), records_.end());
  bytes.insert(bytes.end(), std::begin(kEndMarker), std::end(kEndMarker));
  return bytes;
}

bool WearableSessionFile::Write(const std::string& path) const {
  const auto bytes = Bytes();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

WearableSessionFile WearableSessionFile::Simple(size_t frames) {
  WearableSessionFile file(1000, 1001);
  file.Status("Running", "Idle").Phase("OFF", "WORK").Samples(frames).Phase("WORK", "OFF").Status("End", "Running");
  return file;
}

// The counts are cast to size_t, so work and rest must not be negative. Two repetitions of 3 and 1
// seconds give 2 * (3 + 1) * 2048 = 16384 frames.
WearableSessionFile WearableSessionFile::Repetitions(int32_t reps, int32_t work, int32_t rest) {
  WearableSessionFile file(1000, 0);
  file.Header().bfbReps = reps;
  file.Header().bfbWork = work;
  file.Header().bfbRest = rest;
  file.Status("Running", "Idle");
  for (int32_t i = 0; i < reps; ++i) {
    file.Phase(i == 0 ? "OFF" : "REST", "WORK").Samples(static_cast<size_t>(work) * 2048);
    file.Phase("WORK", "REST").Samples(static_cast<size_t>(rest) * 2048);
  }
  file.Phase("REST", "OFF").Status("End", "Running");
  return file;
}

}  // namespace sim
