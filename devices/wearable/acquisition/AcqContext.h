// The live channels of one recorder: turns the stream's headers into
// physical values in two ten-second rings, fills sequence gaps with the last
// value so time stays aligned, and follows the channel status and session
// events that change what is expected. The application polls the rings.
//
// The rings are allocated at Start; nothing is allocated per sample. The
// context mutex keeps a channel's sensor description from being replaced
// while the receive thread stores a sample through it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "devices/wearable/acquisition/IContext.h"
#include "devices/wearable/acquisition/SensorChannel.h"

namespace QZR::Orvo::ACQ {

// OnStreamHeader's outcomes besides 0 (stored) and a gap report.
inline constexpr uint64_t kWaitingForSync = 1;
inline constexpr uint64_t kNotRunning = 3;
inline constexpr uint64_t kHeaderNotValid = 4;
// Start's result without a configuration, Flush's while not running.
inline constexpr uint32_t kNotConfigured = 107;
inline constexpr uint32_t kFlushNotRunning = 103;
// Library flags: raw samples unconverted; stored unscaled.
inline constexpr uint32_t kFlagRawSamples = 0x8000;
inline constexpr uint32_t kFlagSkipScaling = 0x40;
inline constexpr uint16_t kSequenceModulo = 16384;
inline constexpr float kLostValue = -3.40282347e38f;

class AcqContext : public Utils::IContext {
 public:
  static constexpr int kChannels = 2;

  AcqContext();
  uint64_t OnMessage(const Commands::CommandBase& message) override;
  uint64_t OnStreamHeader(const Protocol::StreamHeader& header) override;
  uint64_t Start() override;
  uint64_t Stop() override;
  uint64_t Configure(bool active) override;

  // Values waiting in an active channel; false otherwise or when stopped.
  bool Available(int32_t channel, uint32_t* count);
  // Copies up to *count values out and sets *count to those delivered.
  bool ReadChannel(int32_t channel, uint32_t* count, float* data);
  uint64_t Flush();
  void EnableChannel(int32_t channel, bool enable);

 private:
  void StoreSamples(const Protocol::StreamHeader& header);
  void OnChannelStatus(const Commands::ChannelStatusRecord& record);

  std::atomic<bool> resync_{false};
  std::mutex lock_;
  uint16_t lastSequence_ = 0;
  std::atomic<bool> synced_{false};
  std::array<Utils::SensorChannel, kChannels> channels_;
};

}  // namespace QZR::Orvo::ACQ
