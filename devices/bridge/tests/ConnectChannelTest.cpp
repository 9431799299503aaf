// Connecting a channel gives the live control the channel set's sensor type
// and then its unit; the encoder's status updates meanwhile give a
// connected input the type the device itself reports.
#include <gtest/gtest.h>

#include "ScriptedLive.h"
#include "devices/bridge/BridgeState.h"
#include "devices/bridge/LiveRouting.h"
#include "devices/bridge/SensorCodes.h"
#include "devices/bridge/tests/BridgeSupport.h"

// A namespace of its own: the folder's tests are built as one unit.
namespace connectchannel {

// The sensor code of the channel set, whose unit the bridge sets.
constexpr int32_t kSensorCode = 9;
constexpr LONG kChannel = 5;

TEST(ConnectChannel, AUnitRefusedAfterTheDeviceReportedItsOwnSensorTypeIsNoFault) {
  const bridge::SensorCheck wanted = bridge::CheckSensor(0, kSensorCode);
  ASSERT_TRUE(bridge::UnitTypeForSensorCode(kSensorCode, {}));
  struct Case {
    const char* what;
    LONG reportedType;
    int32_t result;
    bool boxShown;
  } cases[] = {
      {"the type just set stays: the refusal is a fault", -1, -1, true},
      {"the device reported a type of its own: its type rules", wanted.sensorType + 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bridge_test::BoxRecorder boxes;
    CComPtr<ScriptedLive> live(new ScriptedLive);
    live->channels = {{kChannel, 1, 0, 0, 0}};
    live->channels[0].reportedType = c.reportedType;
    live->failing = "put_UnitType";
    bridge::BridgeState& state = bridge::Bridge();
    state.live = live;
    state.slots[0] = bridge::SlotRecord{};
    state.slots[0].encoderHandle = 1;
    state.slots[0].channelHandles[0] = kChannel;

    BridgeWord words[kBridgeWordCount] = {1, 0, 0, kSensorCode, -1, 0};
    EXPECT_EQ(bridge::live::ConnectChannel(0, words), c.result);
    EXPECT_EQ(boxes.Texts().size(), c.boxShown ? 1u : 0u);
    state.live.Release();
  }
}

}  // namespace connectchannel
