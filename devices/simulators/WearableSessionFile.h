// Builds wearable session files as a recorder stores them: the header, then
// sample blocks and event records, then the end marker. The simulator
// serves them as stored sessions; tests export and list them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devices/wearable/api/OrvoApi.h"

namespace sim {

class WearableSessionFile {
 public:
  // A biofeedback session at 2048 samples per second with the sensor codes
  // of channels A and B (0 for none).
  WearableSessionFile(int32_t channelA, int32_t channelB);

  OrvoSessionHeader& Header() { return header_; }
  WearableSessionFile& Event(const std::string& id, const nlohmann::json& content);
  WearableSessionFile& Status(const char* status, const char* previous);
  WearableSessionFile& Phase(const char* previous, const char* next);
  // frames sample frames in blocks of at most 255; A's raw value is the frame
  // number modulo 1000, B's twice that.
  WearableSessionFile& Samples(size_t frames);
  WearableSessionFile& Raw(const std::vector<uint8_t>& bytes);

  // The file; SamplesCountRaw is the frames written unless set.
  std::vector<uint8_t> Bytes() const;
  bool Write(const std::string& path) const;

  // Running, WORK, samples, OFF, End: a session without repetitions.
  static WearableSessionFile Simple(size_t frames);
  // reps work/rest repetitions of work and rest seconds at 2048 per second.
  static WearableSessionFile Repetitions(int32_t reps, int32_t work, int32_t rest);

 private:
  OrvoSessionHeader header_{};
  std::vector<uint8_t> records_;
  uint64_t frames_ = 0;
};

}  // namespace sim
