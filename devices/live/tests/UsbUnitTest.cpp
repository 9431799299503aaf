// The USB interface unit's command protocol against the fake unit: the
// resynchronisation count, the firmware and unit information answers, the
// loader, the link rates and stream formats, and the order in which a
// detection scan sets the unit up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZUSBPort.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/live/tests/EngineSupport.h"
#include "devices/simulators/EncoderServers.h"
#include "io/FakeFtdi.h"

namespace {

std::vector<uint8_t> Bytes(size_t count, uint8_t byte) { return std::vector<uint8_t>(count, byte); }

// The first list is taken by value and extended, so the caller's own list stays as it was.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fake unit with a Flex encoder behind it, on the fake FTDI device list.
class UsbUnit {
 public:
  // The device has to be on the list before a port opens "USB:0". The backend is set for the whole
  // program, so the destructor removes it before the members it points to are gone.
  UsbUnit() {
    backend_.Add(unit_.Device());
    io::SetFtdiBackend(&backend_);
  }
  ~UsbUnit() { io::SetFtdiBackend(nullptr); }
  sim::FakeUsbInterfaceUnit& Unit() { return unit_; }
  // A unit in its loader that reports information above 104: a new unit.
  void RunLoader() {
    // Both answers must be in place before the port opens, because the unit is identified during
    // Open. In the second answer the value follows the first byte, so 105 is read, one above the
    // limit of 104.
    unit_.SetAnswer(21, {'Q', 'Z', 'R', '_', 'L', 'D', 'R', '3'});
    unit_.SetAnswer(86, {1, 105, 0, 0, 0});
  }
  // What the suite wrote after `from` bytes, without the stop commands.
  std::vector<uint8_t> Commands(size_t from = 0) const {
    const std::vector<uint8_t> all = unit_.Device()->Written();
    std::vector<uint8_t> commands;
    // The start is held to the end of the list, so a mark beyond the last byte gives an empty
    // result instead of an invalid range.
    std::copy_if(all.begin() + static_cast<long>(std::min(from, all.size())), all.end(),
                 std::back_inserter(commands), [](uint8_t b) { return b != 8; });
    return commands;
  }
  size_t WrittenCount() const { return unit_.Device()->Written().size(); }

 private:
  // The unit is built on the stream, so the stream must be declared, and thus constructed, first.
  sim::AurelonStream stream_{sim::AurelonSettings{}, live_test::Source};
  sim::FakeUsbInterfaceUnit unit_{stream_};
  io::FakeFtdiBackend backend_;
};

struct ResyncCase {
  const char* name;
  bool newUnit;
  std::vector<uint8_t> answer;
  bool resynchronised;
};

TEST(UsbUnit, ResynchronisesOnThirtyTwoBytes0x55InARow) {
  // Only an unbroken run counts. 31 bytes, a 0x00 and one more 0x55 make 32 in total but still
  // fail, because the other byte restarts the count. Silence is a failure for a new unit, whereas
  // an older one is taken as resynchronised.
  const ResyncCase cases[] = {
      {"32 in a row", true, Bytes(32, 0x55), true},
      {"31, another byte, then 1", true, Join(Join(Bytes(31, 0x55), {0x00}), Bytes(1, 0x55)), false},
      {"31, another byte, then 32", true, Join(Join(Bytes(31, 0x55), {0x00}), Bytes(32, 0x55)), true},
      {"no answer from a new unit", true, {}, false},
      {"no answer from an older unit", false, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UsbUnit usb;
    if (c.newUnit) usb.RunLoader();
    CQZUSBPort port;
    ASSERT_TRUE(port.Open(u"USB:0"));
    EXPECT_EQ(port.IsNewUnit(), c.newUnit);
    // Set after Open, so the scripted answer applies to the StopAndResync call below and not to
    // the opening of the port.
    usb.Unit().SetAnswer(8, c.answer);
    EXPECT_EQ(port.StopAndResync(), c.resynchronised);
    port.Close();
  }
}

TEST(UsbUnit, FirmwareAndUnitInformationAnswers) {
  struct Case {
    const char* name;
    std::vector<uint8_t> answer;
    uint32_t version;
  };
  // The answer's bytes go to places 3, 2, 0 and 1 of the version: 0x02 to the top, 0x01 below it,
  // 0x05 to the lowest byte and 0x00 to the one above that, giving 0x02010005. An answer of any
  // other length gives 0.
  const Case cases[] = {
      {"bytes 3, 2, 0, 1", {0x02, 0x01, 0x05, 0x00}, 0x02010005},
      {"three bytes", {0x02, 0x01, 0x05}, 0},
      {"five bytes", {0x02, 0x01, 0x05, 0x00, 0x07}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UsbUnit usb;
    usb.Unit().SetAnswer(15, c.answer);
    CQZUSBPort port;
    ASSERT_TRUE(port.Open(u"USB:0"));
    EXPECT_EQ(port.GetFirmwareVersion(true), c.version) << "read while opening";
    EXPECT_FALSE(port.IsLoader()) << "a unit running its program";
    EXPECT_EQ(port.GetUnitInfo(false), 0u);
    EXPECT_FALSE(port.IsNewUnit());
  }

  UsbUnit loader;
  loader.RunLoader();
  CQZUSBPort port;
  ASSERT_TRUE(port.Open(u"USB:0"));
  EXPECT_TRUE(port.IsLoader());
  EXPECT_EQ(port.GetUnitInfo(true), 105u);
  EXPECT_TRUE(port.IsNewUnit());
}

TEST(UsbUnit, LinkRatesStreamFormatsAndResume) {
  UsbUnit usb;
  CQZUSBPort port;
  ASSERT_TRUE(port.Open(u"USB:0"));
  size_t mark = usb.WrittenCount();
  EXPECT_TRUE(port.Resume()) << "nothing to repeat yet";
  // A rate without a code is refused before anything is written, so the link keeps its present
  // setting.
  EXPECT_FALSE(port.SetLinkRate(57600));
  EXPECT_EQ(usb.WrittenCount(), mark) << "an unknown rate and an empty resume send nothing";

  const std::pair<DWORD, uint8_t> rates[] = {{9600, 0}, {19200, 1}, {38400, 2}, {512000, 22}};
  for (const auto& [baud, code] : rates) {
    mark = usb.WrittenCount();
    ASSERT_TRUE(port.SetLinkRate(baud));
    // Each rate is one byte on the wire, and the codes do not follow the rate: 512000 is 22.
    EXPECT_EQ(usb.Commands(mark), std::vector<uint8_t>{code}) << baud;
  }
  mark = usb.WrittenCount();
  ASSERT_TRUE(port.SelectProStream());
  ASSERT_TRUE(port.Resume());
  // Resume repeats the stream selection 23, 10, 3 and not the link rate that was set before it.
  EXPECT_EQ(usb.Commands(mark), (std::vector<uint8_t>{23, 10, 3, 23, 10, 3})) << "resume repeats the last one";
  mark = usb.WrittenCount();
  ASSERT_TRUE(port.Wake());
  EXPECT_EQ(usb.Commands(mark), std::vector<uint8_t>{7});
}

TEST(UsbUnit, DetectionScanTriesFlexProThenTheThreeLineSpeeds) {
  UsbUnit usb;
  QZRDetectSettings quick;
  // The times are shorter than one 10 ms step of the clock below, so the scan moves on quickly.
  quick.detectTime19200 = quick.detectTime38400 = quick.detectTime9600 = 5;
  quick.detectTimeAurelonFlex = quick.detectTimeAurelonPro = 5;
  usb.Unit().SetAnswer(23, {});  // no encoder behind the unit
  CQZREncoder encoder;
  encoder.SetDetectSettings(quick);
  ASSERT_TRUE(encoder.Open(u"USB:0"));
  // Taken after Open, so that the commands sent while opening do not count as part of the scan.
  const size_t mark = usb.WrittenCount();
  // From here on time passes only through Advance. The bound of 2000 turns ends the loop even if
  // the scan never leaves the detecting state.
  live_test::SteppedClockScope time;
  for (int i = 0; i < 2000 && encoder.GetState() == QZRAPI_ES_DETECTING; ++i) {
    time.clock.Advance(std::chrono::milliseconds(10));
    encoder.Process();
  }
  EXPECT_FALSE(encoder.IsDetected());
  std::vector<uint8_t> setups;
  for (uint8_t b : usb.Commands(mark))
    if (b != 7 && b != 15 && b != 30) setups.push_back(b);  // keep-alives, firmware query, output off
  // 23, 24, 3 selects the Flex stream and 23, 10, 3 the Pro stream. Then come the rate codes 1, 2
  // and 0, which are 19200, 38400 and 9600.
  EXPECT_EQ(setups, (std::vector<uint8_t>{23, 24, 3, 23, 10, 3, 1, 2, 0}));
}

}  // namespace
