// Report descriptors read by our own parser, and a simulated device reached
// over its socket.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "io/Hid.h"

namespace {

// Vendor page, two numbered reports: input 3 with 63 bytes of usage 0xA8,
// output 1 with 7 bytes of usage 0xA6, feature 5 with 2 bytes of 0xAA.
const std::vector<uint8_t> kVendor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x09, 0xA8, 0x75,
                                      0x08, 0x95, 0x3F, 0x81, 0x02, 0x85, 0x01, 0x09, 0xA6, 0x75, 0x08, 0x95,
                                      0x07, 0x91, 0x02, 0x85, 0x05, 0x09, 0xAA, 0x95, 0x02, 0xB1, 0x02, 0xC0};

TEST(HidDescriptor, LengthsAndUsages) {
  io::HidCaps caps;
  ASSERT_TRUE(io::ParseHidReportDescriptor(kVendor.data(), kVendor.size(), caps));
  EXPECT_EQ(caps.inputReportLength, 64);
  EXPECT_EQ(caps.outputReportLength, 8);
  EXPECT_EQ(caps.featureReportLength, 3);
  ASSERT_EQ(caps.input.size(), 1u);
  EXPECT_EQ(caps.input[0].reportId, 3);
  EXPECT_EQ(caps.input[0].usage, 0xA8);
  EXPECT_EQ(caps.input[0].usagePage, 0xFF00);
  EXPECT_EQ(caps.input[0].reportCount, 63);
  ASSERT_EQ(caps.feature.size(), 1u);
  EXPECT_EQ(caps.feature[0].reportCount, 2);
}

// Bits add up per report id; a padding item without usage counts but is no
// value; push and pop restore the sizes; long items are stepped over.
TEST(HidDescriptor, ReportsSumTheirItems) {
  const std::vector<uint8_t> keyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,
                                         0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0xA4, 0x75, 0x08, 0x95, 0x01, 0x81,
                                         0x01, 0xB4, 0x95, 0x05, 0x81, 0x02, 0xFE, 0x01, 0x10, 0xAA, 0xC0};
  io::HidCaps caps;
  ASSERT_TRUE(io::ParseHidReportDescriptor(keyboard.data(), keyboard.size(), caps));
  // 8 bits + 8 bits of padding + 5 bits, no report id: 3 bytes and the id byte.
  EXPECT_EQ(caps.inputReportLength, 4);
  ASSERT_EQ(caps.input.size(), 1u);
  EXPECT_EQ(caps.input[0].usage, 0xE0);
  EXPECT_EQ(caps.outputReportLength, 0);
}

TEST(HidDescriptor, MalformedDescriptorsAreRefused) {
  const std::vector<std::vector<uint8_t>> cases = {
      {0x06, 0x00},              // an item cut short
      {0xA1, 0x01},              // a collection never closed
      {0xC0},                    // an end without a collection
      {0xB4},                    // a pop without a push
      {0xFE, 0x05, 0x10, 0x01},  // a long item past the end
  };
  for (const auto& bytes : cases) {
    io::HidCaps caps;
    EXPECT_FALSE(io::ParseHidReportDescriptor(bytes.data(), bytes.size(), caps)) << bytes.size();
  }
}

// A one-connection peer speaking the simulator frames: the descriptor, the
// product string, and each output report echoed back as an input report.
void ServeOnce(int listener) {
  const int fd = accept(listener, nullptr, nullptr);
  std::vector<uint8_t> pending;
  uint8_t chunk[1024];
  for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;) {
    pending.insert(pending.end(), chunk, chunk + n);
    while (pending.size() >= 3 && pending.size() >= 3u + (pending[1] | pending[2] << 8)) {
      const size_t length = pending[1] | pending[2] << 8;
      const std::vector<uint8_t> payload(pending.begin() + 3, pending.begin() + 3 + static_cast<long>(length));
      const uint8_t kind = pending[0];
      pending.erase(pending.begin(), pending.begin() + 3 + static_cast<long>(length));
      if (kind == io::hidsim::kDescriptorRequest) io::hidsim::SendFrame(fd, io::hidsim::kDescriptor, kVendor.data(), kVendor.size());
      if (kind == io::hidsim::kStringRequest && payload[0] == 2) io::hidsim::SendFrame(fd, io::hidsim::kString, u"Echo", 8);
      if (kind == io::hidsim::kStringRequest && payload[0] != 2) io::hidsim::SendFrame(fd, io::hidsim::kNoString, nullptr, 0);
      if (kind == io::hidsim::kOutputReport) io::hidsim::SendFrame(fd, io::hidsim::kInputReport, payload.data(), payload.size());
    }
  }
  close(fd);
}

TEST(HidSimulatedDevice, ListedOpenedAndAnswering) {
  TempDir dir;
  const std::string path = (dir.path() / "echo").string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ScopedEnvironment environment;
  environment.Set(io::hidsim::kDevicesVariable, (dir.path() / "absent").string() + ";" + path);
  std::thread peer;
  {
    const std::vector<io::HidDeviceInfo> devices = io::EnumerateHidDevices();
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.path == "sim:" + path; });
    ASSERT_NE(found, devices.end());
    EXPECT_EQ(std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d.path.find("absent") != std::string::npos; }), 0);
    // The enumeration's probe connection comes first; the open is the second.
    close(accept(listener, nullptr, nullptr));
    peer = std::thread(ServeOnce, listener);
    const std::unique_ptr<io::HidDevice> device = io::OpenHidDevice(found->path);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Caps().inputReportLength, 64);
    std::u16string text;
    ASSERT_TRUE(device->ProductString(text));
    EXPECT_EQ(text, u"Echo");
    EXPECT_FALSE(device->SerialNumberString(text));
    uint8_t report[8] = {1, 0x0C, 1, 2, 3};
    uint8_t answer[64] = {};
    EXPECT_EQ(device->ReadReport(answer, sizeof answer, 0), 0);
    ASSERT_TRUE(device->WriteReport(report, sizeof report, 100));
    ASSERT_EQ(device->ReadReport(answer, sizeof answer, 2000), 8);
    EXPECT_EQ(answer[1], 0x0C);
    ASSERT_TRUE(device->WriteReport(report, sizeof report, 100));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(device->FlushInput());
    EXPECT_EQ(device->ReadReport(answer, sizeof answer, 50), 0);
  }
  peer.join();
  close(listener);
}

}  // namespace
