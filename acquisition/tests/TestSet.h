// Building channel sets over the fake bridge and the fake computation
// library, and collecting what their consumers deliver.
#pragma once

#include "FakeBridge.h"
#include "FakeComputation.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace acqtest {

struct InputSpec {
  int number;
  uint32_t rate;
  uint32_t sensorType = 9;  // a sensor without processing
};

struct VirtualSpec {
  int number;
  uint32_t algorithm;
  int input1;
  int input2 = 0;
  int16_t outputRate = 0;
};

// Puts the fakes in place for a test and takes them away after it.
class FakeDevices {
 public:
  FakeDevices() {
    FakeBridge::Instance().Reset();
    acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
    // A protocol without reads of its own (the Aurelon Pro's).
    g_nCurrentEncoderProtocol = 6;
    acq::SetComputationLibrary(&computation);
  }
  ~FakeDevices() {
    acq::Acquisition().m_values.apiFunctionOverride = nullptr;
    acq::SetComputationLibrary(nullptr);
  }
  FakeComputation computation;
};

inline void AddEncoder(CChannelSet& set, int encoderNumber, const std::vector<InputSpec>& inputs) {
  auto encoder = std::make_unique<CEncoderDevice>(encoderNumber, &set);
  for (const InputSpec& in : inputs) {
    FakeBridge::Instance().AddInput(encoderNumber, in.number, in.rate);
    auto channel = std::make_unique<CPhysChannel>(uint32_t(in.number), in.sensorType, u"input", 0);
    channel->rate = in.rate;
    ASSERT_TRUE(encoder->AddChannel(channel, SensorInfo{}));
  }
  ASSERT_TRUE(set.SetEncoder(encoderNumber - 1, std::move(encoder)));
}

inline void AddVirtual(CChannelSet& set, const VirtualSpec& v) {
  auto channel = std::make_unique<CVirtChannel>(uint32_t(v.number), v.algorithm, v.input1, v.input2,
                                                std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()), u"virtual", v.outputRate, 0);
  ASSERT_TRUE(set.AddVirtChannel(channel));
}

// Connects a loaded set for a live session at 16 blocks per second.
inline void ConnectLive(CChannelSet& set) {
  set.blockRate = acq::kLiveBlockRate;
  set.SetProcessingMode(acq::kModeLive);
  ASSERT_TRUE(set.ConnectEncoders(false));
  ASSERT_TRUE(set.SetDeliveryRate(acq::kLiveBlockRate));
}

// Connects a set whose recording header is parsed for a paced replay; a
// pace of 0 reads blocks as fast as they are asked for.
inline void ConnectReplay(CChannelSet& set, int paceMs = 0) {
  set.SetProcessingMode(acq::kModePacedReplay);
  set.SetReplayPace(paceMs);
  ASSERT_TRUE(set.ConnectEncoders(false));
  ASSERT_TRUE(set.SetDeliveryRate(set.blockRate));
}

// Consumers of the given channels at the given rates, with what they got.
class Collector {
 public:
  void Add(CChannelSet& set, int number, uint32_t rate) {
    auto* consumer = new CDataConsumerBuffer(rate, 0);
    ASSERT_TRUE(set.AddConsumer(consumer, number, 10.0, 0));
    consumers_.push_back(consumer);
    samples_.emplace_back();
  }
  // After the delivery timer's swap: keeps what each consumer handed out.
  void Take() {
    for (size_t i = 0; i < consumers_.size(); ++i) {
      const float* at = consumers_[i]->ReadBuffer();
      samples_[i].insert(samples_[i].end(), at, at + consumers_[i]->ReadyCount());
    }
  }
  const std::vector<float>& Samples(size_t i) const { return samples_[i]; }
  size_t Size() const { return consumers_.size(); }

 private:
  std::vector<CDataConsumerBuffer*> consumers_;  // owned by the set
  std::vector<std::vector<float>> samples_;
};

// Reads a started replay to the end of its file, collecting each block as
// the delivery timer would hand it out.
inline void ReplayToEnd(CChannelSet& set, Collector& collector) {
  while (set.position < set.dataSize) {
    ASSERT_EQ(set.AcquireBlock(false, false), 0);
    set.SwapConsumers();
    collector.Take();
  }
}

}  // namespace acqtest
