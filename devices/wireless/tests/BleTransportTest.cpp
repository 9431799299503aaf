// The Bluetooth LE transport over the simulated stack: what Open answers
// when each of its steps fails, notifications switched and read back,
// value notifications reaching the data callback, and the reports of a
// link that drops and comes back.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "BleTestSensors.h"
#include "SteppedClock.h"
#include "devices/wireless/BLEComm.h"
#include "devices/wireless/DeviceTransports.h"

using io::SimulatedFailure;
using namespace std::chrono_literals;

namespace {

constexpr uint64_t kAddress = 0xC0FFEE000001;

struct BleTransport : ::testing::Test {
  BleTransport() {
    bluetooth.Add(zentrtest::BlePeripheral(kAddress, "Zentr000001"));
    MakeTransport();
  }
  // A new transport: the drop state lives as long as the transport.
  void MakeTransport() {
    transport = std::static_pointer_cast<QZR::BLEComm>(QZR::MakeTransport(zentrtest::BleRecord(kAddress, "Ze000001")));
    transport->dataCallback = [this](QZR::CommunicationInterface*, const uint8_t* bytes, int32_t count, void*) {
      std::lock_guard guard(lock);
      received.emplace_back(bytes, bytes + count);
    };
    transport->statusCallback = [this](QZR::CommunicationInterface*, int32_t, void*) { ++reports; };
  }
  ~BleTransport() override { transport->Close(); }
  void WaitForReports(int n) {
    for (int i = 0; i < 2000 && reports < n; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(reports, n);
  }

  io::SimulatedBluetooth bluetooth;
  std::shared_ptr<QZR::BLEComm> transport;
  std::mutex lock;
  std::vector<std::vector<uint8_t>> received;
  std::atomic<int> reports{0};
};

struct OpenCase {
  SimulatedFailure failure;
  int32_t result;
  int32_t again;  // a second Open before Close
};

TEST_F(BleTransport, OpenAnswersForEachStepThatFails) {
  zentrtest::RacingClock clock;
  const OpenCase cases[] = {
      {SimulatedFailure::kNone, 0, 4},
      {SimulatedFailure::kLookup, 2, 2},
      {SimulatedFailure::kNoDevice, 6, 6},
      {SimulatedFailure::kService, 3, 4},
      {SimulatedFailure::kDataCharacteristic, 3, 4},
      {SimulatedFailure::kDescriptorLookup, 6, 4},
      {SimulatedFailure::kNoDescriptor, 0, 4},
      {SimulatedFailure::kCommandCharacteristic, 3, 4},
      {SimulatedFailure::kLink, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    bluetooth.FailAt(kAddress, c.failure);
    const auto start = win32::CurrentClock().Steady();
    EXPECT_EQ(transport->Open(), c.result);
    if (c.failure == SimulatedFailure::kLink)
      EXPECT_GE(win32::CurrentClock().Steady() - start, 3s) << "three connection checks a second apart";
    EXPECT_EQ(transport->Open(), c.again) << "a half-open transport answers 4 until it is closed";
    EXPECT_EQ(transport->Close(), 0);
    EXPECT_FALSE(transport->IsConnected());
  }
}

TEST_F(BleTransport, NotificationsAreSwitchedAndEveryValueReachesTheCallback) {
  EXPECT_FALSE(transport->SetNotifications(true)) << "not connected";
  EXPECT_TRUE(transport->NotificationsEnabled()) << "the requested state is kept";
  ASSERT_EQ(transport->Open(), 0);
  ASSERT_TRUE(transport->SetNotifications(true));
  EXPECT_TRUE(bluetooth.Notifying(kAddress));
  const uint8_t bytes[20] = {1, 2, 3};
  EXPECT_TRUE(bluetooth.Notify(kAddress, bytes, sizeof bytes));
  EXPECT_TRUE(bluetooth.Notify(kAddress, bytes, 0));
  {
    std::lock_guard guard(lock);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].size(), 20u);
    EXPECT_EQ(received[0][2], 3);
    EXPECT_TRUE(received[1].empty()) << "a 0-byte notification is handed on";
  }
  ASSERT_TRUE(transport->SetNotifications(false));
  EXPECT_FALSE(transport->NotificationsEnabled());
  EXPECT_FALSE(bluetooth.Notify(kAddress, bytes, 8));
  EXPECT_EQ(transport->Write(bytes, 8), 0);
  transport->Close();
  EXPECT_FALSE(bluetooth.Notify(kAddress, bytes, 8)) << "no handler stays registered";
}

TEST_F(BleTransport, TheReadBackDecidesAndWithoutADescriptorTheRequestStands) {
  const struct {
    SimulatedFailure failure;
    bool result;
  } cases[] = {{SimulatedFailure::kNoDescriptor, true}, {SimulatedFailure::kReadBack, false},
               {SimulatedFailure::kNotifySwitch, false}};
  for (const auto& c : cases) {
    bluetooth.FailAt(kAddress, c.failure);
    ASSERT_EQ(transport->Open(), 0);
    EXPECT_EQ(transport->SetNotifications(true), c.result);
    EXPECT_TRUE(transport->NotificationsEnabled());
    transport->Close();
  }
}

TEST_F(BleTransport, AReconnectionIsReportedOnlyTwoSecondsAfterTheLastDrop) {
  const struct {
    std::chrono::milliseconds restoredAfter;
    int reports;  // the state after Open, the drop, and the return when late enough
  } cases[] = {{500ms, 2}, {1999ms, 2}, {2000ms, 3}, {2500ms, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.restoredAfter.count());
    testsupport::SteppedClock clock;
    MakeTransport();
    reports = 0;
    ASSERT_EQ(transport->Open(), 0);
    WaitForReports(1);
    bluetooth.SetConnected(kAddress, false);
    bluetooth.SetConnected(kAddress, false);
    EXPECT_EQ(reports, 2) << "two drops in a row are one report";
    EXPECT_FALSE(transport->IsConnected());
    clock.Advance(c.restoredAfter);
    bluetooth.SetConnected(kAddress, true);
    EXPECT_EQ(reports, c.reports);
    transport->Close();
  }
}

TEST(BleIdentifiers, TheRecordsKindAndFirstManufacturerByteChooseTheSet) {
  const struct {
    int32_t kind;
    uint8_t firstByte;
    const char* service;
    const char* descriptor;
  } cases[] = {
      {4, '1', "0200180d-4202-eba1-ed11-5e727adcdef0", "00002902-0000-1000-8000-00805f9b34fb"},
      {4, 1, "00001854-0000-1000-8000-00805f9b34fb", "00002902-0000-1000-8000-00805f9b34fb"},
      {4, 0, "00001854-0000-1000-8000-00805f9b34fb", "00002902-0000-1000-8000-00805f9b34fb"},
      {8, 0, "00001855-4202-eba1-ed11-5e727adcdef0", "00002902-4202-eba1-ed11-5e727adcdef0"},
      {1, '1', "00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
  };
  for (const auto& c : cases) {
    ZentrDeviceRecord record = zentrtest::BleRecord(kAddress, "", c.kind);
    record.manufacturerData[0] = c.firstByte;
    const QZR::BleParameters parameters = QZR::BleParametersFor(record);
    EXPECT_EQ(parameters.address, kAddress);
    EXPECT_EQ(QZR::GuidText(parameters.serviceUuid), c.service);
    EXPECT_EQ(QZR::GuidText(parameters.configDescriptorUuid), c.descriptor);
  }
  EXPECT_TRUE(QZR::ParseGuid("0200180D-4202-eba1-ed11-5e727adcdef0") ==
              QZR::ParseGuid("0200180d-4202-EBA1-ed11-5e727adcdef0"));
}

}  // namespace
