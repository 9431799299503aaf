// The bridge loaded by name: the device function table it fills, and the
// direct codes that need no device.
#include <gtest/gtest.h>

#include <set>

#include "com/ComError.h"
#include "devices/bridge/tests/BridgeSupport.h"

namespace {

using bridge_test::LoadedBridge;

TEST(BridgeTable, FillsEveryEntryButTheEmptyOne) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  EXPECT_EQ(bridge.fillResult, 0);
  auto** slots = DeviceFunctionSlots(bridge.table);
  for (int i = 0; i < kDeviceFunctionCount; ++i) {
    if (i == 28) {
      EXPECT_EQ(slots[i], nullptr) << "entry 28 stays empty";
    } else {
      EXPECT_NE(slots[i], nullptr) << "entry " << i;
    }
  }
  // The download dialogs reach the wearable entries under two indexes.
  for (int i = 82; i <= 84; ++i) EXPECT_EQ(slots[i], slots[i + 3]) << "entry " << i;
  std::set<void (*)()> distinct(slots, slots + kDeviceFunctionCount);
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kDeviceFunctionCount - 3)) << "three aliases, one null, the rest distinct";
  EXPECT_TRUE(bridge.table.AlwaysTrue());
  EXPECT_FALSE(bridge.table.IsWirelessSessionOpen());
}

TEST(BridgeTable, AFillOverwritesTheCallersTable) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  DeviceFunctionTable table;
  auto** slots = DeviceFunctionSlots(table);
  for (int i = 0; i < kDeviceFunctionCount; ++i) slots[i] = reinterpret_cast<void (*)()>(&abort);
  EXPECT_EQ(bridge.api(0, kBridgeFillFunctionTable, &table), 0);
  EXPECT_EQ(table.Unused28, nullptr);
  EXPECT_EQ(table.OpenDevices, bridge.table.OpenDevices);
  EXPECT_EQ(bridge.api(0, kBridgeFillFunctionTable, nullptr), -1) << "no table, no fill";
}

TEST(BridgeCodes, UnknownAndUnhandledCodesAnswerMinusOne) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  for (unsigned code : {3u, 5u, 6u, 7u, 8u, 10u, 11u, 40u, 99u, 0xFFFFFFFFu}) {
    BridgeWord words[kBridgeWordCount] = {11, 22, 33, 44, 55, 66};
    EXPECT_EQ(bridge.Call(0, code, words), -1) << "code " << code;
    EXPECT_EQ(words[0], 11) << "code " << code << " changes nothing";
    EXPECT_EQ(words[3], 44) << "code " << code;
  }
}

TEST(BridgeCodes, WithoutDevicesEachCodeAnswersItsFailure) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  struct Case {
    unsigned code;
    int slot;
    int result;
  };
  const Case cases[] = {
      {kBridgeGetSlotSensorStatus, 4, 3},  // the balance platform, without asking anything
      {kBridgeGetSamplesAvailable, 4, 16},
      {kBridgeGetSlotSensorStatus, 0, -1},
      {kBridgeGetSamplesAvailable, 0, 0},
      {kBridgeGetSlotBatteryLevel, 0, 1},
      {kBridgeSetSwitchState, 0, -1},
      {kBridgeSetPlaybackSpeed, 0, -1},
      {kBridgeRewindPlayback, 0, -1},
      {kBridgeGetPlaybackPosition, 0, -1},
      {kBridgeSetMasterEncoder, 0, -1},
      {kBridgeGetEventInputState, 0, -1},
      {kBridgeSetSyncSendTrigger, 0, -1},
      {kBridgeGetGlobalTickRate, 0, -1},
      {kBridgeGetEncoderTicksAhead, 0, 0},
      {kBridgeWaitForSync, 0, 0},
      {kBridgeControlAcquisition, 0, -1},
      {kBridgeResetChannelMap, 0, 0},
      {kBridgeGetSamplesAvailableRated, 0, 0},
      {kBridgeGetWirelessSamplesAvailable, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(bridge.Call(c.slot, c.code), c.result) << "code " << c.code << " slot " << c.slot;

  BridgeWord read[kBridgeWordCount] = {0, 5, 0, 160, 0, 0};
  float buffer[160];
  read[2] = BridgePointerWord(buffer);
  EXPECT_EQ(bridge.Call(0, kBridgeReadChannelSamples, read), 1) << "a refused read";
  EXPECT_EQ(read[3], 0) << "delivers nothing";

  EXPECT_EQ(bridge.table.GetBatteryLevel(0), -1.0f) << "no reading";
  EXPECT_EQ(bridge.table.GetImpedanceCheckResult(0, 0), -1.0f);
  EXPECT_FALSE(bridge.table.AutoSetupChannels());
  EXPECT_FALSE(bridge.table.DropChannels());
  EXPECT_THROW(bridge.table.GetLiveVersion(), _com_error) << "an entry that raises";
}

TEST(BridgeCodes, TheBalancePlatformSlotIsBoundWithoutADevice) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  BridgeOpenSlotBlock block{5, -1, 0, 1, 0, 0, 0, nullptr};
  EXPECT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  EXPECT_EQ(block.deviceSlot, kBridgeBalanceSlot);
  BridgeWord words[kBridgeWordCount] = {41, 0, 0, 99, 0, 0};
  EXPECT_EQ(bridge.Call(kBridgeBalanceSlot, kBridgeConnectChannel, words), 0);
  EXPECT_EQ(words[1], 128) << "the platform's rate";
  EXPECT_EQ(words[4], 99) << "its channel handle is the sensor code";
  // Once the balance platform is bound, encoder slots need no encoder either.
  BridgeOpenSlotBlock encoder{1, -1, 0, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &encoder), 0);
  BridgeOpenSlotBlock outside{9, -1, 0, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &outside), -1) << "no such slot";
}

}  // namespace
