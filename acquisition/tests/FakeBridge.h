// A stand-in for the device bridge's APIFunction: encoders whose inputs
// deliver a known sequence of values, made available by the test (Produce)
// instead of by time, so that every step is reproducible.
#pragma once

#include "acquisition/BridgeApi.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace acqtest {

class FakeBridge {
 public:
  struct Input {
    int encoderNumber;
    uint32_t rate;
    uint64_t produced = 0;
    uint64_t consumed = 0;
    bool connected = false;
  };

  static FakeBridge& Instance() {
    static FakeBridge bridge;
    return bridge;
  }
  static int Api(int slot, unsigned code, void* params) { return Instance().Call(slot, code, params); }

  // The value of sample `index` of a channel: exact in a float.
  static float Sample(int number, uint64_t index) { return float(number * 1000 + int(index % 997)); }

  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    inputs_.clear();
    commands_.clear();
    missingSensors_.clear();
    openResult_ = 0;
    source_ = nullptr;
    ticksAhead_.clear();
  }
  // Channels deliver what the source gives (a real recording, say) instead
  // of Sample's sequence, until the next Reset.
  void SetSource(std::function<float(int number, uint64_t index)> source) {
    std::lock_guard<std::mutex> lock(mutex_);
    source_ = std::move(source);
  }
  void AddInput(int encoderNumber, int number, uint32_t rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    inputs_[number] = Input{encoderNumber, rate};
  }
  // Makes `blocks` sixteenths of a second available on every input.
  void Produce(int blocks) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [number, input] : inputs_) input.produced += uint64_t(blocks) * input.rate / 16;
  }
  // A few more samples on one input only, as a clock running fast gives.
  void ProduceSamples(int number, int samples) {
    std::lock_guard<std::mutex> lock(mutex_);
    inputs_[number].produced += uint64_t(samples);
  }
  void SetSensorMissing(int number, bool missing) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (missing)
      missingSensors_.push_back(number);
    else
      missingSensors_.erase(std::remove(missingSensors_.begin(), missingSensors_.end(), number), missingSensors_.end());
  }
  void SetOpenResult(int result) { openResult_ = result; }
  // What the synchronisation query answers for the encoder of a device
  // slot: the ticks it is ahead of the master, or (valid false) that it
  // could not tell. Unset slots are in step.
  void SetTicksAhead(int slot, int ticks, bool valid = true) {
    std::lock_guard<std::mutex> lock(mutex_);
    ticksAhead_[slot] = {ticks, valid};
  }
  std::vector<BridgeWord> Commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
  }
  uint64_t Consumed(int number) {
    std::lock_guard<std::mutex> lock(mutex_);
    return inputs_[number].consumed;
  }
  bool Connected(int number) {
    std::lock_guard<std::mutex> lock(mutex_);
    return inputs_[number].connected;
  }

  int Call(int slot, unsigned code, void* params) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto* p = static_cast<BridgeWord*>(params);
    switch (code) {
      case kBridgeResetChannelMap:
      case kBridgeCloseLiveConnections:
        return 0;
      case kBridgeOpenEncoderSlot: {
        auto* block = static_cast<BridgeOpenSlotBlock*>(params);
        block->deviceSlot = block->encoderNumber - 1;
        return openResult_;
      }
      case kBridgeConnectChannel: {
        auto it = inputs_.find(int(p[0]));
        if (it == inputs_.end()) return 1;
        it->second.connected = true;
        p[1] = it->second.rate;
        p[4] = it->first;  // the channel number serves as handle
        return 0;
      }
      case kBridgeControlAcquisition:
        commands_.push_back(p[0]);
        return 0;
      case kBridgeGetSlotSensorStatus:
        return SensorMask(slot);
      case kBridgeGetEncoderTicksAhead: {
        const auto it = ticksAhead_.find(slot);
        if (it == ticksAhead_.end()) {
          p[0] = 0;
          return 1;
        }
        if (!it->second.second) return 0;
        p[0] = it->second.first;
        return 1;
      }
      case kBridgeGetSamplesAvailable: {
        auto it = inputs_.find(int(p[0]));
        return it == inputs_.end() ? 0 : int(it->second.produced - it->second.consumed);
      }
      case kBridgeReadChannelSamples:
        return Read(int(p[1]), reinterpret_cast<float*>(p[2]), p[3]);
      case kBridgeGetWirelessSamplesAvailable: {
        auto it = inputs_.find(int(p[1]));
        return it == inputs_.end() ? 0 : int(it->second.produced - it->second.consumed);
      }
      case kBridgeReadWirelessSamples:
        return Read(int(p[1]), reinterpret_cast<float*>(p[2]), p[3]);
      case kBridgeGetBalanceSamplesAvailable: {
        auto it = inputs_.find(int(p[0]));
        return it == inputs_.end() ? 0 : int(it->second.produced - it->second.consumed);
      }
      case kBridgeReadBalanceSamples:
        return Read(int(p[0]), reinterpret_cast<float*>(p[2]), p[3]);
      default:
        return -1;
    }
  }

 private:
  int SensorMask(int slot) const {
    int mask = 0;
    for (const auto& [number, input] : inputs_)
      if (input.encoderNumber == slot + 1 &&
          std::find(missingSensors_.begin(), missingSensors_.end(), number) == missingSensors_.end())
        mask |= 1 << ((number - 1) % 10);
    return mask;
  }
  int Read(int number, float* buffer, BridgeWord& count) {
    auto it = inputs_.find(number);
    if (it == inputs_.end()) return 1;
    Input& input = it->second;
    const uint64_t n = std::min<uint64_t>(uint64_t(std::max<BridgeWord>(count, 0)), input.produced - input.consumed);
    for (uint64_t i = 0; i < n; ++i) buffer[i] = source_ ? source_(number, input.consumed + i) : Sample(number, input.consumed + i);
    input.consumed += n;
    count = BridgeWord(n);
    return 0;
  }

  std::mutex mutex_;
  std::function<float(int, uint64_t)> source_;
  std::map<int, Input> inputs_;
  std::vector<BridgeWord> commands_;
  std::vector<int> missingSensors_;
  int openResult_ = 0;
  std::map<int, std::pair<BridgeWord, bool>> ticksAhead_;
};

}  // namespace acqtest
