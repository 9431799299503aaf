// HID devices: enumeration, their strings, the report lengths and value
// usages that their report descriptor declares (read by our own parser),
// and report I/O with time-outs.
//
// Two back ends stand behind one interface: real devices through hidapi on
// hidraw (the descriptor is read from the hidraw node's sysfs entry), and
// simulated devices, each a program listening on a local socket. The
// environment variable AURELON_HID_DEVICES lists those sockets
// ("/run/sim/trainer0;/run/sim/trainer1"), so a simulator is reachable from
// any process that looks, as AURELON_COM_PORTS does for serial ports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace io {

// One value or array item of a report: its report, usage and extent.
struct HidValueCaps {
  uint8_t reportId = 0;
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  uint16_t bitSize = 0;
  uint16_t reportCount = 0;
};

// What the report descriptor declares. The lengths count the report id byte,
// as the Windows capabilities do (0 when the device has no such report).
struct HidCaps {
  uint16_t inputReportLength = 0;
  uint16_t outputReportLength = 0;
  uint16_t featureReportLength = 0;
  std::vector<HidValueCaps> input;
  std::vector<HidValueCaps> output;
  std::vector<HidValueCaps> feature;
};

// Parses a report descriptor; false when it is malformed (an item cut short,
// an end without a collection, a pop without a push).
bool ParseHidReportDescriptor(const uint8_t* bytes, size_t size, HidCaps& caps);

struct HidDeviceInfo {
  // What Open takes: a hidraw node, or "sim:" and a simulator's socket.
  std::string path;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
};

class HidDevice {
 public:
  virtual ~HidDevice() = default;
  virtual const HidCaps& Caps() const = 0;
  // String descriptor `index` (1 manufacturer, 2 product, 3 serial number by
  // convention); false when the device has none or does not answer.
  virtual bool IndexedString(int index, std::u16string& text) = 0;
  virtual bool ProductString(std::u16string& text) = 0;
  virtual bool SerialNumberString(std::u16string& text) = 0;
  // Sends an output report (byte 0 the report id); false on failure or when
  // it is not taken within the time-out.
  virtual bool WriteReport(const uint8_t* report, size_t size, int timeoutMs) = 0;
  // One input report into `buffer`: its length, 0 on time-out, -1 on failure.
  virtual int ReadReport(uint8_t* buffer, size_t size, int timeoutMs) = 0;
  virtual bool SendFeatureReport(const uint8_t* report, size_t size) = 0;
  // Drops the input reports waiting to be read.
  virtual bool FlushInput() = 0;
};

// The devices present: real ones first, then the listed simulators that
// answer.
std::vector<HidDeviceInfo> EnumerateHidDevices();
// Null when the device cannot be opened or its descriptor not read.
std::unique_ptr<HidDevice> OpenHidDevice(const std::string& path);

// The frames of the simulator socket: a kind byte, a 16-bit little-endian
// payload length, the payload.
namespace hidsim {
enum Kind : uint8_t {
  kDescriptorRequest = 'd',
  kDescriptor = 'D',
  kStringRequest = 's',  // payload: the index
  kString = 'S',         // payload: UTF-16LE text; none for "no string"
  kNoString = 'E',
  kOutputReport = 'o',
  kFeatureReport = 'f',
  kFeatureAck = 'F',  // payload: 1 taken, 0 refused
  kInputReport = 'I',
};
constexpr const char* kDevicesVariable = "AURELON_HID_DEVICES";
constexpr const char* kPathPrefix = "sim:";
// Writes one frame whole to a stream socket; false on failure.
bool SendFrame(int fd, uint8_t kind, const void* payload, size_t size);
}  // namespace hidsim

}  // namespace io
