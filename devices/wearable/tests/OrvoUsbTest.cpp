// The USB transport and discovery on the platform's fake FTDI device list.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "OrvoTestSupport.h"
#include "devices/simulators/WearableRecorderSim.h"
#include "devices/wearable/link/DetachedThreads.h"
#include "devices/wearable/transport/FTDI.h"
#include "io/FakeFtdi.h"

namespace {

using namespace std::chrono_literals;
using QZR::Utils::FTDI;

// Receives bytes and status reports from the transport's threads. The lock covers the fields below
// it, so a test reads them inside WaitFor or after taking the lock itself.
struct Seen {
  std::mutex lock;
  std::vector<uint8_t> bytes;
  std::vector<int32_t> statuses;
  std::thread::id statusThread;

  static void OnBytes(void* context, const uint8_t* bytes, int32_t count) {
    auto* self = static_cast<Seen*>(context);
    std::lock_guard guard(self->lock);
    self->bytes.insert(self->bytes.end(), bytes, bytes + count);
  }
  static void OnStatus(void* context, int32_t value) {
    auto* self = static_cast<Seen*>(context);
    std::lock_guard guard(self->lock);
    self->statuses.push_back(value);
    // Kept so a test can show that the report did not come on its own thread.
    self->statusThread = std::this_thread::get_id();
  }
  // Runs the condition with the lock held, so the condition must read the fields directly: the
  // mutex is not recursive, and calling something that locks it again would hang. Gives up after
  // about two seconds, 400 rounds of 5 ms.
  template <class Done>
  bool WaitFor(Done done) {
    for (int i = 0; i < 400; ++i) {
      {
        std::lock_guard guard(lock);
        if (done()) return true;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
};

class OrvoUsb : public ::testing::Test {
 protected:
  void SetUp() override {
    // The middle unit does not match "Orvo", so a filtered search has to skip index 1 and still
    // report 2 for the last unit.
    for (const char* description : {"Orvo Recorder A", "Other Converter", "Orvo Recorder B"})
      units.push_back(std::make_shared<io::FakeFtdiUnit>(io::FtdiDeviceInfo{0x04036001, "S", description}));
    for (auto& unit : units) backend.Add(unit);
    io::SetFtdiBackend(&backend);
    QZR::Utils::ConnectionRecord record;
    record.kind = QZR::Utils::kUsb;
    // Index 2 is "Orvo Recorder B", which is why the tests look at units[2] for the effects of the
    // transport.
    FTDI::SetDeviceIndex(record, 2);
    transport.SetRecord(record);
    transport.SetCallbacks(&seen, &Seen::OnBytes, &Seen::OnStatus);
  }
  void TearDown() override {
    // The order matters: closing stops the transport, the wait lets detached threads finish with
    // the fixture's members, and then the backend is taken out before it is destroyed.
    transport.Close();
    QZR::Orvo::WaitForDetached();
    io::SetFtdiBackend(nullptr);
  }

  io::FakeFtdiBackend backend;
  std::vector<std::shared_ptr<io::FakeFtdiUnit>> units;
  Seen seen;
  FTDI transport;
};

TEST_F(OrvoUsb, OpensWithTheConverterSettingsInOrderAndOnce) {
  ASSERT_EQ(transport.Open(), FTDI::kOk);
  // Compared as a whole list, so a setting that is added, dropped or moved fails the test.
  const std::vector<std::string> expected = {"reset",        "bitmode 0 0", "baud 921600",    "data 8 0 0",
                                             "flow 256 0 0", "rts",         "latency 2",      "timeouts 3000 1000"};
  EXPECT_EQ(units[2]->Settings(), expected);
  EXPECT_TRUE(transport.IsOpen());
  EXPECT_EQ(transport.Open(), FTDI::kOk);
  EXPECT_EQ(units[2]->Settings().size(), expected.size()) << "a second open leaves the device alone";
  EXPECT_EQ(transport.Close(), FTDI::kOk);
  EXPECT_FALSE(transport.IsOpen());
  // Asks the fake unit as well, since the transport could call itself closed and leave the device
  // open.
  EXPECT_FALSE(units[2]->IsOpen());
  EXPECT_EQ(transport.Close(), FTDI::kOk);
  const uint8_t byte = 1;
  EXPECT_EQ(transport.Write(&byte, 1), FTDI::kNotOpen);
}

TEST_F(OrvoUsb, WritesGoInPiecesOf1024AndAlwaysALastPiece) {
  struct Case {
    int32_t count;
    std::vector<size_t> pieces;
  };
  // The write goes out in full pieces of 1024 and then one piece with the rest, even when the rest
  // is empty. 2500 leaves 452, 2048 leaves 0 after two full pieces, and a count of 0 is a single
  // empty piece.
  const Case cases[] = {{2500, {1024, 1024, 452}}, {2048, {1024, 1024, 0}}, {0, {0}}, {10, {10}}};
  std::vector<size_t> pieces;
  units[2]->SetWriteHandler([&](const uint8_t*, size_t count) { pieces.push_back(count); });
  ASSERT_EQ(transport.Open(), FTDI::kOk);
  for (const Case& c : cases) {
    pieces.clear();
    const std::vector<uint8_t> bytes(static_cast<size_t>(c.count), 0x5A);
    EXPECT_EQ(transport.Write(bytes.data(), c.count), FTDI::kOk);
    EXPECT_EQ(pieces, c.pieces) << c.count;
  }
  // The empty pieces add no bytes, so the total is the plain sum of the four counts.
  EXPECT_EQ(units[2]->Written().size(), 2500u + 2048u + 10u);
}

TEST_F(OrvoUsb, DiscoveryFiltersDescriptionsInIndexOrder) {
  struct Case {
    std::string filter;
    int32_t kind;
    std::vector<int32_t> indexes;
  };
  // An empty filter matches every unit, and matching respects case. Asking for Bluetooth finds
  // nothing, which counts as success with error 0.
  const Case cases[] = {{"", QZR::Utils::kUsb, {0, 1, 2}},
                        {"Orvo", QZR::Utils::kUsb, {0, 2}},
                        {"orvo", QZR::Utils::kUsb, {}},
                        {"", QZR::Utils::kBluetooth, {}}};
  for (const Case& c : cases) {
    int32_t error = -1;
    const auto records = QZR::Utils::FindUsbDevices(c.filter, c.kind, &error);
    EXPECT_EQ(error, 0);
    std::vector<int32_t> indexes;
    for (const auto& record : records) {
      EXPECT_EQ(record.kind, QZR::Utils::kUsb);
      EXPECT_EQ(record.address[0], 0);
      // The index stored in the record leads back to the unit, whose description must be the
      // record's name.
      EXPECT_EQ(std::string(record.name), units[static_cast<size_t>(FTDI::DeviceIndex(record))]->Info().description);
      indexes.push_back(FTDI::DeviceIndex(record));
    }
    EXPECT_EQ(indexes, c.indexes) << c.filter << " kind " << c.kind;
  }
}

TEST_F(OrvoUsb, WithoutTheDriverDiscoveryFailsAndOpenAnswers5) {
  backend.SetAvailable(false);
  int32_t error = 0;
  EXPECT_TRUE(QZR::Utils::FindUsbDevices("", QZR::Utils::kUsb, &error).empty());
  // Discovery reports the absent driver as 1 through its own error value, while Open answers with
  // the transport's kDriverNotLoaded.
  EXPECT_EQ(error, 1);
  FTDI absent;
  absent.SetRecord(transport.Record());
  EXPECT_EQ(absent.Open(), FTDI::kDriverNotLoaded);
  EXPECT_FALSE(absent.IsOpen());
}

TEST_F(OrvoUsb, BytesReachTheReceiverAndAPulledPlugIsReportedOnceOnAnotherThread) {
  ASSERT_EQ(transport.Open(), FTDI::kOk);
  std::vector<uint8_t> stream(1500);
  // The values run from 0 to 255 and start again, so swapped or repeated pieces show up in the
  // comparison.
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i);
  units[2]->Push(stream.data(), stream.size());
  ASSERT_TRUE(seen.WaitFor([&] { return seen.bytes.size() == stream.size(); }));
  EXPECT_EQ(seen.bytes, stream);

  units[2]->Unplug();
  ASSERT_TRUE(seen.WaitFor([&] { return !seen.statuses.empty(); }));
  // Gives a second report time to start, and the wait below lets one already under way finish.
  std::this_thread::sleep_for(50ms);
  QZR::Orvo::WaitForDetached();
  // Taken after the waits, because a reporting thread needs this lock in OnStatus and
  // WaitForDetached would otherwise wait for it forever.
  std::lock_guard guard(seen.lock);
  // The braces make a list with the single value 6, not six elements.
  EXPECT_EQ(seen.statuses, std::vector<int32_t>{6});
  EXPECT_NE(seen.statusThread, std::this_thread::get_id());
  EXPECT_TRUE(transport.IsOpen()) << "open until the engine closes the link";
}

// The terminal back end: a recorder simulator on a pseudo-terminal named
// by description is found and answers through the USB transport.
TEST(OrvoUsbTerminal, FindsTheSimulatorByDescriptionAndTalksToIt) {
  sim::WearableRecorderSim recorder("TS7");
  recorder.SetHeartbeats(false);
  ASSERT_TRUE(recorder.ServeTerminal());
  // The variable takes the description, an equals sign and the terminal's path.
  const std::string ttys = "Orvo Service Unit=" + recorder.TerminalPath();
  ::setenv("AURELON_FTDI_TTYS", ttys.c_str(), 1);
  int32_t error = -1;
  const auto records = QZR::Utils::FindUsbDevices("Service", QZR::Utils::kUsb, &error);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(error, 0);
  EXPECT_STREQ(records[0].name, "Orvo Service Unit");

  // Lives outside the block so that it outlasts the transport and the detached threads waited for
  // below.
  Seen seen;
  {
    FTDI transport;
    transport.SetRecord(records[0]);
    transport.SetCallbacks(&seen, &Seen::OnBytes, &Seen::OnStatus);
    ASSERT_EQ(transport.Open(), FTDI::kOk);
    const uint8_t frame[] = {0xC0, 'A', '{', '"', 'I', 'D', '"', ':', '"', 'X', '"', '}', 0xC0};
    EXPECT_EQ(transport.Write(frame, sizeof frame), FTDI::kOk);
    EXPECT_TRUE(seen.WaitFor([&] { return !seen.bytes.empty(); })) << "the recorder answered";
    EXPECT_EQ(transport.Close(), FTDI::kOk);
  }
  ::unsetenv("AURELON_FTDI_TTYS");
  QZR::Orvo::WaitForDetached();
  // Closing the link from this side reports no status.
  EXPECT_TRUE(seen.statuses.empty());
}

// Service mode through the library loaded by name: the recorder behind a
// converter is found by description and opened without a query, streams,
// is moved to its service port before a power-on reaches the caller, and a
// pulled plug closes it with a connection report of 0.
class OrvoUsbService : public orvotest::EmulatorTest {};

TEST_F(OrvoUsbService, FindsStreamsSwitchesToTheServicePortAndReportsAPulledPlug) {
  sim::WearableRecorderSim recorder("TS8");
  ASSERT_TRUE(recorder.ServeTerminal());
  // Set before the library is created, so the terminal is already named when it loads and scans.
  environment.Set("AURELON_FTDI_TTYS", "Orvo Service Unit=" + recorder.TerminalPath());
  environment.Set("AURELON_ORVO_EMULATOR", std::nullopt);
  orvo = std::make_unique<orvotest::Library>();
  ASSERT_TRUE(orvo->Loaded());
  orvo->ORVO_SetCallBack(&orvotest::Monitor::Callback, &monitor);
  ASSERT_EQ(orvo->ORVO_EnableServiceMode(), 0u);
  ASSERT_EQ(Scan(), 1);
  for (const auto& request : recorder.Requests())
    EXPECT_EQ(request.find("GetDeviceInfo"), std::string::npos) << "service mode opens without a query";

  ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 1));
  // Without the query of a normal open the sensors are asked for here.
  for (int32_t channel : {0, 1}) {
    OrvoChannelStatus sensor{};
    ASSERT_EQ(orvo->ORVO_DeviceGetChannelStatus(0, channel, &sensor, true), 0u);
  }
  OrvoConnectionConfig config{0, 0, 50, 1, 0, {}};
  ASSERT_EQ(orvo->ORVO_DeviceOpenConnectionEx(0, &config), 0u);
  ASSERT_EQ(orvo->ORVO_DeviceStartStreaming(0), 0u);
  bool streamed = false;
  uint8_t mask = 0;
  uint32_t counts[2] = {0, 0};
  uint64_t status = 0;
  for (int i = 0; i < 400 && !streamed; ++i) {
    status = orvo->ORVO_DeviceAvailableSamples(0, &mask, counts);
    // Bit 0 of the mask stands for the first channel, whose count must reach 512. The loop gives
    // up after 400 rounds of at least 5 ms, and the last values go into the failure message.
    streamed = status == 0 && (mask & 1) && counts[0] >= 512;
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(streamed) << "a quarter second of samples over the terminal: status " << status << " mask " << int(mask)
                        << " count " << counts[0] << " sent " << recorder.PacketsStreamed();

  recorder.SendEvent("DevicePowerChange", {{"PowerOn", true}});
  ASSERT_TRUE(monitor.WaitFor(10, 0));
  // Checked without waiting: the request must already be on the recorder's list when the event
  // arrives, which is what proves the order.
  EXPECT_FALSE(orvotest::LastContent(recorder, "SwitchToServicePort").is_null())
      << "the switch was answered before the power event reached the caller";

  // Stopping the simulator ends its side of the terminal, which the library sees as a pulled plug.
  recorder.Stop();
  EXPECT_TRUE(monitor.WaitFor(ORVO_EVENT_CONNECTION, 0)) << "the pulled plug closed the link";
}

}  // namespace
