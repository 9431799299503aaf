#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRSensor.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/EngineSupport.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Utf.h"

namespace {

using live_test::CheckValues;
using live_test::EngineRun;
using live_test::ModelCase;
using live_test::Source;
using live_test::SteppedClockScope;
using live_test::TempDir;

class EngineModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(EngineModels, RawFileIsDetectedSetUpAndDeliveredThenTimesOutOnce) {
  const ModelCase c = GetParam();
  TempDir dir;
  SteppedClockScope time;
  sim::AurelonSettings settings;
  settings.model = c.model;
  settings.serial = "SN123456";
  settings.firmwareVersion = 0x01040002;
  settings.hardwareVersion = 3;
  sim::AurelonStream stream(settings, Source);
  const std::string path = (dir.Path() / "session.RAW").string();
  constexpr size_t kFrames = 2048 * 3;
  ASSERT_TRUE(sim::WriteRawFile(path, stream, kFrames));

  EngineRun run(c);
  run.owned->SetLiveIntimate(&run.live);
  ASSERT_TRUE(run.owned->Open(win32::FromUtf8(path).c_str()));
  EXPECT_EQ(run.owned->GetTransportKind(), kKindRaw);
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_ONLINE; }, 500))
      << "state " << run.owned->GetInternalState();

  EXPECT_EQ(run.owned->GetProtocolType(), c.protocol);
  EXPECT_EQ(run.owned->GetModelType(), c.modelType);
  EXPECT_EQ(run.owned->GetPhysicalChannelCount(), c.channels);
  ASSERT_NE(run.owned->GetSerialNumber(), nullptr);
  EXPECT_EQ(std::u16string(run.owned->GetSerialNumber()), u"SN123456");
  EXPECT_EQ(run.owned->GetFirmwareVersion(), 0x01040002);
  EXPECT_EQ(run.owned->GetHardwareVersion(), 3 << 16);
  EXPECT_EQ(run.owned->GetConnectionType(), QZRAPI_CT_FILE);
  EXPECT_EQ(run.owned->Protocol()->GetByteRate(), c.byteRate);
  EXPECT_EQ(run.owned->GetBatteryLevelVolt(), 5.3);

  run.AttachChannels();
  EXPECT_EQ(run.types, std::vector<int32_t>(settings.sensorTypes.begin(), settings.sensorTypes.begin() + c.channels))
      << "sensor types from the status block";
  ASSERT_TRUE(run.Until(&time, [&] { return run.owned->GetState() == QZRAPI_ES_OFFLINE; }, 1000));
  // More passes at the end of the file do not report the time-out again.
  run.Until(&time, [] { return false; }, 300);
  EXPECT_EQ(run.live.timeOuts, 1);
  EXPECT_EQ(run.live.dataErrors, 0);
  EXPECT_EQ(run.live.Snapshot(run.live.states), (std::vector<int32_t>{1, 2, -1}));

  CheckValues(run, kFrames - 1);
}

INSTANTIATE_TEST_SUITE_P(
    CurrentModels, EngineModels,
    ::testing::Values(ModelCase{sim::AurelonModel::Flex, QZRAPI_PROT_AURELON_FLEX, QZRAPI_ET_AURELON_FLEX, 10, 51200},
                      ModelCase{sim::AurelonModel::Pro, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_FLEX, 10, 22528},
                      ModelCase{sim::AurelonModel::Pro8, QZRAPI_PROT_AURELON_PRO, QZRAPI_ET_AURELON_PRO, 8, 22528}));

}  // namespace
