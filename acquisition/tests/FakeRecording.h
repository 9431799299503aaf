// Recordings made in code for replays over the fake bridge: one encoder
// whose inputs 1 to n all sample at one rate, in the recording file's layout.
#pragma once

#include "FakeBridge.h"
#include "FakeComputation.h"
#include "acquisition/CChannelSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace acqtest {

// Appends a 32-bit value as the recording files store it.
inline void Put32(std::vector<uint8_t>& bytes, int32_t value) {
  const auto* at = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), at, at + 4);
}

// The header: one encoder, each input's number, rate, a reserved word,
// sensor type 9 and the fake bridge's handle, then the values per second
// and the block rate.
inline std::vector<uint8_t> RecordingHeader(int inputs, int rate, int blockRate = 16) {
  std::vector<uint8_t> bytes;
  Put32(bytes, 1);
  Put32(bytes, inputs);
  for (int number = 1; number <= inputs; ++number) {
    for (int32_t word : {number, rate, 0, 9, number}) Put32(bytes, word);
  }
  Put32(bytes, inputs * rate);
  Put32(bytes, blockRate);
  return bytes;
}

// One input whose sample j is j.
inline std::vector<uint8_t> RampRecording(int rate, int seconds) {
  std::vector<uint8_t> bytes = RecordingHeader(1, rate);
  for (int j = 0; j < seconds * rate; ++j) {
    const float value = float(j);
    const auto* at = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), at, at + 4);
  }
  return bytes;
}

// The encoder of such a recording in slot 0 of the set, its inputs known to
// the fake bridge.
inline void AddRecordedEncoder(CChannelSet& set, int inputs, int rate) {
  auto encoder = std::make_unique<CEncoderDevice>(1, &set);
  for (int number = 1; number <= inputs; ++number) {
    FakeBridge::Instance().AddInput(1, number, uint32_t(rate));
    auto channel = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
    channel->rate = uint32_t(rate);
    encoder->AddChannel(channel, SensorInfo{});
  }
  set.SetEncoder(0, std::move(encoder));
}

// A recording of zero samples for the seconds over the set's recorded
// encoder, virtual channels from 101 on (the first `streams` sample streams
// at the rate, the others one value a block, each fed by input
// 1 + v % inputs), and the set connected for a replay as fast as it is
// read. False when the set cannot be connected.
inline bool ConnectZeroReplay(CChannelSet& set, std::vector<uint8_t>& recording, int inputs, int rate, int seconds,
                              int virtuals, int streams) {
  recording.resize(recording.size() + size_t(seconds) * inputs * rate * 4, 0);
  for (int v = 0; v < virtuals; ++v) {
    const bool stream = v < streams;
    auto channel = std::make_unique<CVirtChannel>(uint32_t(101 + v), stream ? FakeComputation::kSum
                                                                            : FakeComputation::kBlockMean,
                                                  1 + v % inputs, 0, std::make_unique<TVirtChannelSettings>(),
                                                  u"virtual", stream ? rate : 16, 0);
    set.AddVirtChannel(channel);
  }
  set.SetDataBuffer(recording.data(), recording.size());
  const bool parsed = set.ParseRecordingHeader();
  set.SetProcessingMode(acq::kModePacedReplay);
  set.SetReplayPace(0);
  return parsed && set.ConnectEncoders(false) && set.SetDeliveryRate(set.blockRate) && set.Start(false);
}

}  // namespace acqtest
