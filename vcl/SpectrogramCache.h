// The dimensions of every spectrogram channel (101 to 356), remembered for
// displays and for the percentage-of-power channel. Written by the
// acquisition thread's processing and read from the user-interface thread,
// so each record is stored and read whole under a lock.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace vcl {

struct SpectrogramDimensions {
  int32_t algorithm = 0;  // 0: no record
  int32_t windowSamples = 0;
  int32_t spectrumBins = 0;
  int32_t timeColumns = 0;
  int32_t frequencyRows = 0;
};

class SpectrogramCache {
 public:
  static constexpr int kFirstChannel = 101;
  static constexpr int kChannels = 256;

  static bool Holds(int32_t channel) { return channel >= kFirstChannel && channel < kFirstChannel + kChannels; }

  std::optional<SpectrogramDimensions> Load(int32_t channel) const {
    if (!Holds(channel)) return std::nullopt;
    std::lock_guard guard(lock_);
    const SpectrogramDimensions& record = records_[size_t(channel - kFirstChannel)];
    if (record.algorithm == 0) return std::nullopt;
    return record;
  }
  void Store(int32_t channel, const SpectrogramDimensions& record) {
    if (!Holds(channel)) return;
    std::lock_guard guard(lock_);
    records_[size_t(channel - kFirstChannel)] = record;
  }
  void Clear() {
    std::lock_guard guard(lock_);
    records_.fill({});
  }

 private:
  mutable std::mutex lock_;
  std::array<SpectrogramDimensions, kChannels> records_{};
};

}  // namespace vcl
