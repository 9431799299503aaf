// A recorded session ("Session.dat") replayed through a channel set as the
// review does: the header is parsed against the set's encoder, the encoders
// are connected for a replay and every block is read and computed until the
// file ends or the set refuses a block. The set has one encoder with two
// inputs at 2048 samples/s and two virtual channels (a sample stream and a
// value a block), over the tests' stand-ins for the bridge and the
// computation library.
#include <cstdint>
#include <memory>

#include "FakeBridge.h"
#include "FakeComputation.h"
#include "FuzzSupport.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "win32/Path.h"

namespace {

using acqtest::FakeBridge;
using acqtest::FakeComputation;

void AddRecordedEncoder(CChannelSet& set) {
  auto encoder = std::make_unique<CEncoderDevice>(1, &set);
  for (int number : {1, 2}) {
    FakeBridge::Instance().AddInput(1, number, 2048);
    auto channel = std::make_unique<CPhysChannel>(uint32_t(number), 9, u"input", 0);
    channel->rate = 2048;
    encoder->AddChannel(channel, SensorInfo{});
  }
  set.SetEncoder(0, std::move(encoder));
}

void AddVirtual(CChannelSet& set, int number, uint32_t algorithm, int16_t outputRate) {
  auto channel = std::make_unique<CVirtChannel>(uint32_t(number), algorithm, 1, 2,
                                                std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()),
                                                u"virtual", outputRate, 0);
  set.AddVirtChannel(channel);
}

// Replays the opened recording to its end; a block the set refuses ends it.
void ReplayToEnd(CDBChannelSet& set) {
  if (!set.IsMapped() || !set.ParseRecordingHeader()) return;
  set.SetProcessingMode(acq::kModePacedReplay);
  set.SetReplayPace(0);
  if (!set.ConnectEncoders(false) || !set.SetDeliveryRate(set.blockRate) || !set.Start(false)) return;
  while (set.position < set.dataSize) {
    if (set.AcquireBlock(false, false) != 0) break;
    set.SwapConsumers();
  }
  set.Stop(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakeComputation computation;
  FakeBridge::Instance().Reset();
  acq::Acquisition().m_values.apiFunctionOverride = &FakeBridge::Api;
  g_nCurrentEncoderProtocol = 6;
  acq::SetComputationLibrary(&computation);

  const CString path(win32::WindowsPath(fuzz::WriteScratchFile("Session.dat", data, size)).c_str());
  CDBChannelSet set;
  AddRecordedEncoder(set);
  AddVirtual(set, 101, FakeComputation::kSum, 2048);
  AddVirtual(set, 102, FakeComputation::kBlockMean, 0);
  set.OpenDataFile(path);
  ReplayToEnd(set);
  set.CloseDataFile(false, false);
  return 0;
}
