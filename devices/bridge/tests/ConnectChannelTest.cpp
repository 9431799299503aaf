// Connecting a channel gives the live control the channel set's sensor type
// and then its unit; the encoder's status updates meanwhile give a
// connected input the type the device itself reports.
#include <gtest/gtest.h>

#include "ScriptedLive.h"
#include "devices/bridge/BridgeState.h"
#include "devices/bridge/LiveRouting.h"
#include "devices/bridge/SensorCodes.h"
#include "com/Activation.h"
#include "com/Object.h"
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

// The live control's class: hands out one scripted control, or refuses.
class SwitchedLiveClass final : public com::Object<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    *object = nullptr;
    return refuse ? E_FAIL : live->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  CComPtr<ScriptedLive> live{new ScriptedLive};
  bool refuse = false;
};

// An open whose control cannot be made, after one that made a control,
// leaves channels refused with the holder box and 111; with no control made
// before, a channel fails as any call to an absent control does.
TEST(ConnectChannel, AChannelAfterAFailedReopenIsRefusedAsInconsistent) {
  CComPtr<SwitchedLiveClass> liveClass(new SwitchedLiveClass);
  DWORD cookie = 0;
  ASSERT_EQ(com::RegisterClassObject(CLSID_QZRLive, nullptr, liveClass, &cookie), S_OK);
  bridge_test::LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  constexpr int32_t kFamily = 6;
  struct Case {
    const char* what;
    bool closeFirst;
    int32_t result;
    std::u16string box;
  } cases[] = {
      {"reopened without a control", false, 111, u"Error: gdwLiveQZR is not equal to gs_pQZR"},
      {"closed, then opened without a control", true, -1, u"Error: Unknown error in ConnectChannel(). retPoint=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    liveClass->refuse = false;
    ASSERT_TRUE(bridge.table.OpenDevices(kFamily));
    if (c.closeFirst) bridge.table.CloseDevices();
    liveClass->refuse = true;
    EXPECT_FALSE(bridge.table.OpenDevices(kFamily));
    bridge_test::BoxRecorder boxes;
    BridgeWord words[kBridgeWordCount] = {1, 0, 0, kSensorCode, -1, 0};
    EXPECT_EQ(bridge.Call(0, kBridgeConnectChannel, words), c.result);
    EXPECT_EQ(boxes.Texts(), std::vector<std::u16string>{c.box});
    bridge.table.CloseDevices();
  }
  CoRevokeClassObject(cookie);
}

}  // namespace connectchannel
