// The EMG trainer's command set library on simulated trainers, in this
// process and in others.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "devices/peripherals/QZCmd.h"
#include "devices/simulators/EmgTrainerSim.h"
#include "win32/Sync.h"
#include "win32/Wait.h"

namespace {

constexpr const char* kProduct = "Corvix Aurelon";

class QZCmd : public ::testing::Test {
 protected:
  // Starts trainers on sockets of the test's folder and lists them for the
  // library, in this order.
  std::vector<std::shared_ptr<sim::EmgTrainerSim>> Serve(std::vector<sim::EmgTrainerConfig> configs) {
    std::vector<std::shared_ptr<sim::EmgTrainerSim>> models;
    std::string list;
    for (size_t i = 0; i < configs.size(); ++i) {
      const std::string socket = (dir.path() / ("trainer" + std::to_string(i))).string();
      models.push_back(std::make_shared<sim::EmgTrainerSim>(configs[i]));
      servers.push_back(std::make_unique<sim::HidSimulatorServer>(socket, models.back()));
      list += (list.empty() ? "" : ";") + socket;
    }
    environment.Set("AURELON_HID_DEVICES", list);
    return models;
  }
  std::shared_ptr<sim::EmgTrainerSim> OpenOne() {
    auto model = Serve({{}}).front();
    EXPECT_EQ(tkcmdset_init(0, kProduct, nullptr), 0);
    return model;
  }
  template <class F>
  void Change(F&& change) {
    servers.front()->WithModel([&](sim::HidModel& model) { change(static_cast<sim::EmgTrainerSim&>(model)); });
  }
  // The simulator as a program of its own, serving the trainer "CA777"
  // on device 9 once this process finds it there.
  std::unique_ptr<testx::ChildProcess> ServeFromProcess() {
    const std::string socket = (dir.path() / "trainer").string();
    auto simulator = std::make_unique<testx::ChildProcess>(AURELON_TRAINER_SIM, std::vector<std::string>{socket + "=CA777"});
    environment.Set("AURELON_HID_DEVICES", socket);
    for (int tries = 0; tries < 200 && tkcmdset_init(9, kProduct, "CA777") != 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return simulator;
  }
  void TearDown() override {
    for (int i = 0; i < 10; ++i) tkcmdset_shutdown(i);
  }

  TempDir dir;
  ScopedEnvironment environment;
  std::vector<std::unique_ptr<sim::HidSimulatorServer>> servers;
};

TEST_F(QZCmd, OpeningChecksItsArguments) {
  Serve({{}});
  const std::string longName(126, 'x');
  EXPECT_EQ(tkcmdset_init(10, kProduct, nullptr), TKUSB_INVALID_PORT_ERR);
  EXPECT_EQ(tkcmdset_init(0, "", nullptr), TKUSB_INVALID_DEVICE_NAME_ERR);
  EXPECT_EQ(tkcmdset_init(0, longName.c_str(), nullptr), TKUSB_INVALID_DEVICE_NAME_ERR);
  EXPECT_EQ(tkcmdset_init(0, "Corvix", nullptr), TKCMDSET_DEVICE_NOT_FOUND_ERR);
  EXPECT_EQ(tkcmdset_init(0, kProduct, "NOSUCH"), TKCMDSET_DEVICE_NOT_FOUND_ERR);
  EXPECT_EQ(tkcmdset_init(0, kProduct, nullptr), 0);
  uint32_t status = 0;
  EXPECT_EQ(tkcmdset_status(1, &status), TKUSB_NO_PORT_INIT_ERR);
  EXPECT_EQ(tkcmdset_status(11, &status), TKUSB_INVALID_PORT_ERR);
  EXPECT_EQ(tkcmdset_shutdown(3), 0);
  EXPECT_EQ(tkcmdset_shutdown(10), TKUSB_INVALID_PORT_ERR);
}

// What a trainer declares decides whether it opens.
TEST_F(QZCmd, DeclaredReportsAreChecked) {
  sim::EmgTrainerConfig noFeature;
  noFeature.feature = 0;
  sim::EmgTrainerConfig noStream;
  noStream.stream = 0;
  sim::EmgTrainerConfig hugeStream;
  hugeStream.stream = 515;
  Serve({noFeature, noStream, hugeStream});
  EXPECT_EQ(tkcmdset_init(0, kProduct, nullptr), TKUSB_DATA_NOT_AVAILABLE_ERR);
  EXPECT_EQ(tkcmdset_init(1, kProduct, nullptr), 0);
  EXPECT_EQ(tkcmdset_init(2, kProduct, nullptr), TKUSB_DATA_NOT_AVAILABLE_ERR);
  uint32_t status = 0;
  EXPECT_EQ(tkcmdset_status(2, &status), TKUSB_NO_PORT_INIT_ERR);
}

TEST_F(QZCmd, TwoTrainersWithoutSerialOpenInEnumerationOrder) {
  sim::EmgTrainerConfig first, second;
  first.serial = u"CA000001";
  second.serial = u"CA000002";
  Serve({first, second});
  ASSERT_EQ(tkcmdset_init(0, kProduct, nullptr), 0);
  ASSERT_EQ(tkcmdset_init(1, kProduct, nullptr), 0);
  char text[TKCMD_STRING_BUFFER];
  ASSERT_EQ(tkcmdset_serial_number(0, text), 0);
  EXPECT_STREQ(text, "CA000001");
  ASSERT_EQ(tkcmdset_serial_number(1, text), 0);
  EXPECT_STREQ(text, "CA000002");
  ASSERT_EQ(tkcmdset_init(2, kProduct, "CA000002"), 0);
  ASSERT_EQ(tkcmdset_fw_version(2, text), 0);
  EXPECT_STREQ(text, "FW 2.14");
}

TEST_F(QZCmd, ExchangesAndTheirFailures) {
  auto trainer = OpenOne();
  uint8_t source = 0, charging = 9;
  uint16_t millivolts = 0;
  ASSERT_EQ(tkcmd_get_power_state(0, &source, &millivolts, &charging), 0);
  EXPECT_EQ(source, 1);
  EXPECT_EQ(millivolts, 4120);
  EXPECT_EQ(charging, 0);
  uint32_t value = 0;
  ASSERT_EQ(tkcmdset_special(0, 3, 41, &value), 0);
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(tkcmdset_special(0, 3, 41, nullptr), 0);
  EXPECT_EQ(tkcmdset_set_feature(0, 0x1234), 0);
  EXPECT_EQ(tkcmdset_play_sound(0, 1, 2, 3, 4, 5, 6), 0);

  struct Case {
    const char* what;
    void (*fault)(sim::EmgTrainerFaults&);
    int32_t status;
  };
  const Case cases[] = {
      {"device error 0xFF87", [](auto& f) { f.errorCode = -121; }, -121},
      {"another command echoed", [](auto& f) { f.wrongEcho = true; }, TKCMDSET_INVALID_RESPONSE_ERR},
      {"answered in the other report", [](auto& f) { f.wrongReportId = true; }, TKCMDSET_UNEXPECTED_RESPONSE_ERR},
  };
  for (const Case& c : cases) {
    Change([&](sim::EmgTrainerSim& sim) {
      sim.faults = {};
      c.fault(sim.faults);
    });
    EXPECT_EQ(tkcmdset_status(0, &value), c.status) << c.what;
  }
  Change([](sim::EmgTrainerSim& sim) {
    sim.faults = {};
    sim.faults.silent = true;
  });
  uint8_t unchanged = 0x5A;
  EXPECT_EQ(tkcmd_get_LCD_contrast(0, &unchanged), TKUSB_READ_TIMEOUT_ERR);
  EXPECT_EQ(unchanged, 0x5A);
}

// Blocks are cut by the lengths the trainer declares: 513 bytes a write,
// 521 a read, for reports of 523 bytes.
TEST_F(QZCmd, BlockTransfersFollowTheDeclaredLengths) {
  auto trainer = OpenOne();
  std::vector<uint8_t> written(1200);
  for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(tkcmdset_write_ramblk8(0, 0x100, static_cast<uint32_t>(written.size()), written.data()), 0);
  uint32_t commands = 0;
  Change([&](sim::EmgTrainerSim& sim) { commands = sim.CommandsSeen(); });
  EXPECT_EQ(commands, 3u);
  std::vector<uint8_t> read(written.size());
  ASSERT_EQ(tkcmdset_read_ramblk8(0, 0x100, static_cast<uint32_t>(read.size()), read.data()), 0);
  EXPECT_EQ(read, written);
  Change([&](sim::EmgTrainerSim& sim) { commands = sim.CommandsSeen(); });
  EXPECT_EQ(commands, 6u);
  // Flash goes by 16-bit words.
  ASSERT_EQ(tkcmdset_write_flashblk16(0, 0x40, 300, written.data()), 0);
  std::vector<uint8_t> flash(600);
  ASSERT_EQ(tkcmdset_read_flashblk16(0, 0x40, 300, flash.data()), 0);
  EXPECT_TRUE(std::equal(flash.begin(), flash.end(), written.begin()));
  EXPECT_EQ(tkcmdset_read_eeblk8(0, 0xFF0, 64, read.data()), -201);
}

TEST_F(QZCmd, StreamCountsGapsAndErrorPackets) {
  auto trainer = OpenOne();
  Change([](sim::EmgTrainerSim& sim) { sim.faults.lostSequences = {3, 4}; });
  ASSERT_EQ(tkcmdset_set_stream(0, 1), 0);
  ASSERT_EQ(tkcmd_stream_run(0, 1), 0);
  std::vector<uint8_t> samples(64 * 8);
  uint32_t delivered = 0;
  ASSERT_EQ(tkcmdset_read_stream_ex(0, samples.data(), 3, &delivered, 1000), 0);
  EXPECT_EQ(delivered, 3u * 64);
  uint32_t packets = 0, missed = 0;
  tkcmd_get_packet_count(0, &packets);
  EXPECT_EQ(packets, 3u);
  // Sequence 5 after 3: one gap counted, the counter follows the trainer.
  uint8_t one[64];
  ASSERT_EQ(tkcmdset_read_stream(0, one, 1000), 0);
  tkcmd_get_packet_count(0, &packets);
  tkcmd_get_missed_packet_count(0, &missed);
  EXPECT_EQ(packets, 6u);
  EXPECT_EQ(missed, 1u);
  // The samples are big-endian counts, continuing past the lost packets.
  EXPECT_EQ(one[0] << 8 | one[1], 5 * 32);

  Change([](sim::EmgTrainerSim& sim) {
    sim.faults = {};
    sim.faults.errorPacketEvery = 2;
    sim.faults.errorPacketStatus = 0xFF80;
  });
  int32_t status = 0;
  for (int i = 0; i < 4 && status == 0; ++i) status = tkcmdset_read_stream_ex(0, samples.data(), 1, &delivered, 1000);
  EXPECT_EQ(status, -128);
  EXPECT_EQ(tkcmdset_set_stream(0, 0), 0);
}

TEST_F(QZCmd, ErrorTexts) {
  char text[128];
  tkcmdset_get_error_text(-10202, text, sizeof text);
  EXPECT_STREQ(text, "QZCMD.DLL Error -10202: communication in use by another process for too long");
  tkcmdset_get_error_text(-1, text, sizeof text);
  EXPECT_STREQ(text, "QZCMD.DLL unknown error code -1.");
  tkcmdset_get_error_text(0x10000 - 121, text, sizeof text);
  EXPECT_STREQ(text, "QZCMD.DLL Error -121: command processor error: invalid command.");
  // A short buffer still holds a terminated text.
  std::memset(text, 'x', sizeof text);
  tkcmdset_get_error_text(-10201, text, 10);
  EXPECT_STREQ(text, "QZCMD.DLL");
  EXPECT_EQ(text[10], 'x');
}

// The simulator as a program of its own, and a second host process that
// waits for the first's exchange. Device 9, so that the mutex held here
// keeps no other test waiting.
TEST_F(QZCmd, AcrossProcesses) {
  const auto simulator = ServeFromProcess();
  ASSERT_EQ(tkcmdset_init(9, kProduct, "CA777"), 0);
  uint32_t status = 0;
  EXPECT_EQ(tkcmdset_status(9, &status), 0);

  testx::ChildProcess idle(AURELON_QZCMD_CLIENT, {AURELON_QZCMD_LIBRARY, kProduct, "9", "CA777"});
  EXPECT_EQ(idle.WaitFor(std::chrono::seconds(10)), 0);

  const HANDLE mutex = CreateMutex(nullptr, FALSE, u"USB_mutex_9");
  ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  testx::ChildProcess blocked(AURELON_QZCMD_CLIENT, {AURELON_QZCMD_LIBRARY, kProduct, "9", "CA777"});
  EXPECT_EQ(blocked.WaitFor(std::chrono::seconds(15)), 1);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

// Two programs of one desktop that reach the trainer meet one mutex for
// the device, whichever screen of the display each runs on, and so do a
// user's programs without a display: while a program holds it, the other's
// exchange waits for it and gives up. A program of another display goes
// through. Both programs start without a session of their own.
TEST_F(QZCmd, ProgramsOfOneDesktopMeetTheSameDeviceMutex) {
  const auto simulator = ServeFromProcess();
  ASSERT_EQ(tkcmdset_init(9, kProduct, "CA777"), 0);
  environment.Set("AURELON_WINDOW_SESSION", std::nullopt);
  // Displays and a device of this run's own, so that a run beside it on
  // the machine is apart from it.
  const std::string desk = ":" + std::to_string(2000 + ::getpid() % 60000);
  const std::string otherDesk = ":" + std::to_string(62001 + ::getpid() % 60000);
  const std::string device = std::to_string(::getpid() % 10);
  struct Case {
    std::optional<std::string> holder, client;
    int status;  // the client's
  } cases[] = {{desk, desk + ".0", 1}, {std::nullopt, std::nullopt, 1}, {desk + ".1", otherDesk, 0}};
  int round = 0;
  for (const Case& c : cases) {
    const std::string what = c.holder.value_or("(none)") + " and " + c.client.value_or("(none)");
    const std::string ready = (dir.path() / ("ready" + std::to_string(++round))).string();
    const std::string go = (dir.path() / ("go" + std::to_string(round))).string();
    environment.Set("DISPLAY", c.holder);
    testx::ChildProcess holder(AURELON_TEST_CHILD, {"holdmutex", "USB_mutex_" + device, ready, go, "release"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream said(ready);
    std::string owned;
    said >> owned;
    ASSERT_EQ(owned, "owned") << what;
    environment.Set("DISPLAY", c.client);
    testx::ChildProcess client(AURELON_QZCMD_CLIENT, {AURELON_QZCMD_LIBRARY, kProduct, device, "CA777"});
    EXPECT_EQ(client.WaitFor(std::chrono::minutes(1)), c.status) << what;
    std::ofstream(go).put('x');
    EXPECT_EQ(holder.WaitFor(std::chrono::minutes(1)), 0) << what;
  }
}

}  // namespace
