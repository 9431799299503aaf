// Opening, closing, streams, strings, timing and information.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "devices/peripherals/QZCmd.h"
#include "devices/peripherals/qzcmd/QZCmdSlots.h"
#include "win32/Utf.h"
#include "win32/Version.h"
#include "win32/VersionResource.h"

using namespace qzcmd;

namespace {

constexpr uint8_t kErrorPacket = 0;
constexpr uint8_t kDataPacket = 0x29;
constexpr uint8_t kTestPacket = 0x44;
constexpr WPARAM kStreamMessage = 9;
constexpr size_t kMaxStringCharacters = 520;
// A stream report carries at most this many sample bytes.
constexpr uint16_t kMaxStreamSamples = 512;
constexpr uint16_t kUsages[kEntryCount] = {0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB};

void Close(Slot& slot) {
  slot.device.reset();
  slot.input.clear();
  slot.input.shrink_to_fit();
  slot.fill = slot.position = 0;
  for (ReportEntry& entry : slot.entries) entry = {};
}

bool FindUsage(const std::vector<io::HidValueCaps>& values, uint16_t usage, ReportEntry& entry) {
  for (const io::HidValueCaps& value : values) {
    if (value.usage != usage) continue;
    entry = {value.reportId, value.reportCount, true};
    return true;
  }
  return false;
}

// The report table, probed in the order 0xA6, 0xA8, 0xA7, 0xA9, 0xAA, 0xAB.
int32_t ProbeReports(Slot& slot) {
  const io::HidCaps& caps = slot.device->Caps();
  for (Entry entry : {kShortCommand, kShortResponse, kLongCommand, kLongResponse, kFeature, kStream}) {
    ReportEntry& found = slot.entries[entry];
    const uint16_t usage = kUsages[entry];
    if (!FindUsage(caps.input, usage, found) && !FindUsage(caps.output, usage, found)) FindUsage(caps.feature, usage, found);
    if (!found.found && entry != kStream) return TKUSB_DATA_NOT_AVAILABLE_ERR;
  }
  // A stream report declaring more than the readers take is refused.
  const ReportEntry& stream = slot.entries[kStream];
  if (stream.found && (stream.length < 2 || stream.length - 2 > kMaxStreamSamples)) return TKUSB_DATA_NOT_AVAILABLE_ERR;
  return 0;
}

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text; ++text) wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(*text)));
  return wide;
}

// The matching device for the slot, as the enumeration offers them.
std::unique_ptr<io::HidDevice> FindDevice(int32_t index, const std::u16string& product, const std::u16string& serial) {
  int counted = 0;
  for (const io::HidDeviceInfo& info : io::EnumerateHidDevices()) {
    std::unique_ptr<io::HidDevice> device = io::OpenHidDevice(info.path);
    std::u16string name, number;
    if (!device || !device->ProductString(name) || name != product) continue;
    device->SerialNumberString(number);
    if (!serial.empty()) {
      if (number == serial) return device;
      continue;
    }
    if (number.empty() || counted++ == index) return device;
  }
  return nullptr;
}

int32_t ReadString(int32_t index, int stringIndex, char* text) {
  Slot* slot = nullptr;
  if (const int32_t status = OpenSlot(index, slot)) return status;
  std::u16string value;
  if (!text || !slot->device->IndexedString(stringIndex, value)) return TKUSB_GET_STRING_ERR;
  const size_t length = std::min(value.size(), kMaxStringCharacters);
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(value[i] & 0xFF);
  text[length] = 0;
  return 0;
}

// Counts a data packet: a sequence number other than the counter's low byte
// is a gap.
void CountPacket(Slot& slot, uint8_t sequence) {
  if (sequence != (slot.packets & 0xFF)) {
    ++slot.missed;
    slot.packets = sequence;
  }
  ++slot.packets;
}

int32_t ReadStreamPacket(Slot& slot, std::vector<uint8_t>& packet, int timeoutMs) {
  packet.assign(std::max<size_t>(slot.inputLength, 4), 0);
  if (const int32_t status = ReadInput(slot, packet.data(), timeoutMs)) return status;
  return packet[0] == slot.entries[kStream].id ? 0 : TKCMDSET_UNEXPECTED_RESPONSE_ERR;
}

int16_t PacketStatus(const std::vector<uint8_t>& packet) { return static_cast<int16_t>(packet[2] << 8 | packet[3]); }

size_t SampleBytes(const Slot& slot) { return slot.entries[kStream].length - 2u; }

}  // namespace

int32_t tkcmdset_init(int32_t device, const char* productName, const char* serialNumber) {
  if (device < 0 || device >= kSlotCount) return TKUSB_INVALID_PORT_ERR;
  const size_t nameLength = productName ? std::strlen(productName) : 0;
  if (nameLength < 1 || nameLength > 125) return TKUSB_INVALID_DEVICE_NAME_ERR;
  Slot& slot = SlotAt(device);
  Close(slot);
  slot.device = FindDevice(device, Widen(productName), serialNumber ? Widen(serialNumber) : u"");
  if (!slot.device) return TKCMDSET_DEVICE_NOT_FOUND_ERR;
  const io::HidCaps& caps = slot.device->Caps();
  slot.inputLength = caps.inputReportLength;
  slot.outputLength = caps.outputReportLength;
  slot.featureLength = caps.featureReportLength;
  try {
    slot.input.assign(size_t{slot.inputLength} * std::max(InputBufferCount(), 1), 0);
  } catch (const std::bad_alloc&) {
    Close(slot);
    return QZUTIL_MALLOC_ERR;
  }
  slot.packets = slot.missed = 0;
  if (const int32_t status = ProbeReports(slot)) {
    Close(slot);
    return status;
  }
  return 0;
}

int32_t tkcmdset_shutdown(int32_t device) {
  if (device < 0 || device >= kSlotCount) return TKUSB_INVALID_PORT_ERR;
  Close(SlotAt(device));
  return 0;
}

int32_t tkcmd_set_HidD_SetNumInputBuffers(int32_t count) {
  SetInputBufferCount(count);
  return count;
}

int32_t tkcmdset_do_command(int32_t device, uint8_t* command, uint8_t* response, int32_t timeoutMs) {
  if (!command || !response) return TKCMDSET_UNEXPECTED_RESPONSE_ERR;
  return Exchange(device, command, response, timeoutMs);
}

int32_t tkcmdset_set_feature(int32_t device, uint16_t feature) {
  Slot* slot = nullptr;
  if (const int32_t status = OpenSlot(device, slot)) return status;
  std::vector<uint8_t> report(std::max<size_t>(slot->featureLength, 3), 0);
  report[0] = slot->entries[kFeature].id;
  report[1] = static_cast<uint8_t>(feature >> 8);
  report[2] = static_cast<uint8_t>(feature);
  return slot->device->SendFeatureReport(report.data(), report.size()) ? 0 : TKUSB_SET_FEATURE_ERR;
}

namespace {

// Runs `read` on the open slot with its mutex held: 0 or the status.
template <class Read>
int32_t UnderStreamLock(int32_t device, Read&& read) {
  if (device < 0 || device >= kSlotCount) return TKUSB_INVALID_PORT_ERR;
  Slot& slot = SlotAt(device);
  const SlotLock lock(slot);
  if (lock.Status() != 0) return lock.Status();
  if (!slot.device) return TKUSB_NO_PORT_INIT_ERR;
  return read(slot);
}

}  // namespace

// Reads one packet; copies its sample bytes only (never the byte after them).
int32_t tkcmdset_read_stream(int32_t device, uint8_t* samples, int32_t timeoutMs) {
  return UnderStreamLock(device, [&](Slot& slot) {
    std::vector<uint8_t> packet;
    if (const int32_t status = ReadStreamPacket(slot, packet, timeoutMs)) return status;
    if (packet[1] == kErrorPacket) return static_cast<int32_t>(PacketStatus(packet));
    if (packet[1] != kDataPacket) return TKCMDSET_UNEXPECTED_RESPONSE_ERR;
    CountPacket(slot, packet[2]);
    if (samples) std::memcpy(samples, packet.data() + 3, std::min(SampleBytes(slot), packet.size() - 3));
    PostProgress(kStreamMessage, static_cast<LPARAM>(slot.missed * 65536u + slot.packets));
    return 0;
  });
}

// Bytes delivered are reported also when the call fails.
int32_t tkcmdset_read_stream_ex(int32_t device, uint8_t* samples, int32_t packets, uint32_t* bytesDelivered,
                                int32_t timeoutMs) {
  uint32_t delivered = 0;
  const int32_t status = UnderStreamLock(device, [&](Slot& slot) {
    const int wanted = static_cast<uint8_t>(packets);
    std::vector<uint8_t> packet;
    for (int taken = 0; taken < wanted;) {
      if (const int32_t failed = ReadStreamPacket(slot, packet, timeoutMs)) return failed;
      if (packet[1] == kErrorPacket) {
        if (PacketStatus(packet) != 0) return static_cast<int32_t>(PacketStatus(packet));
        continue;
      }
      if (packet[1] != kDataPacket) return TKCMDSET_UNEXPECTED_RESPONSE_ERR;
      CountPacket(slot, packet[2]);
      const size_t bytes = std::min(SampleBytes(slot), packet.size() - 3);
      if (samples) std::memcpy(samples + delivered, packet.data() + 3, bytes);
      delivered += static_cast<uint32_t>(bytes);
      ++taken;
    }
    return 0;
  });
  if (bytesDelivered) *bytesDelivered = delivered;
  return status;
}

int32_t tkcmdset_read_test_stream(int32_t device, uint8_t* samples, int32_t byteCount, int32_t, int32_t timeoutMs) {
  return UnderStreamLock(device, [&](Slot& slot) {
    std::vector<uint8_t> packet;
    if (const int32_t status = ReadStreamPacket(slot, packet, timeoutMs)) return status;
    if (packet[1] == kErrorPacket) return static_cast<int32_t>(PacketStatus(packet));
    if (packet[1] != kTestPacket) return TKCMDSET_UNEXPECTED_RESPONSE_ERR;
    const size_t wanted = byteCount > 1 ? static_cast<size_t>(byteCount - 1) : 0;
    if (samples) std::memcpy(samples, packet.data() + 3, std::min(std::min(wanted, SampleBytes(slot)), packet.size() - 3));
    return 0;
  });
}

int32_t tkcmd_get_packet_count(int32_t device, uint32_t* count) {
  if (count) *count = SlotAt(device >= 0 && device < kSlotCount ? device : 0).packets;
  return 0;
}

int32_t tkcmd_get_missed_packet_count(int32_t device, uint32_t* count) {
  if (count) *count = SlotAt(device >= 0 && device < kSlotCount ? device : 0).missed;
  return 0;
}

int32_t tkcmd_reset_packet_count(int32_t device) {
  SlotAt(device >= 0 && device < kSlotCount ? device : 0).packets = 0;
  return 0;
}

int32_t tkcmd_reset_missed_packet_count(int32_t device) {
  SlotAt(device >= 0 && device < kSlotCount ? device : 0).missed = 0;
  return 0;
}

int32_t tkcmdset_serial_number(int32_t device, char* text) { return ReadString(device, 3, text); }
int32_t tkcmdset_fw_version(int32_t device, char* text) { return ReadString(device, 4, text); }
int32_t tkcmdset_hw_version(int32_t device, char* text) { return ReadString(device, 5, text); }

int32_t tkcmdset_delay_ms(uint32_t milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (!PumpMessages()) return TKTIME_ABORT_ERR;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return PumpMessages() ? 0 : TKTIME_ABORT_ERR;
}

// The steady clock is always there, so the wait never falls back to
// pumping messages for want of a fine counter.
int32_t tkcmdset_delay_us(uint32_t microseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  while (std::chrono::steady_clock::now() < end) {
  }
  return 0;
}

// Minor version times 256 plus the low byte of the fourth part, from the
// library's own file: the caller loaded it by its name, so that is the file
// the name finds, and a copy elsewhere on the search path cannot answer for it.
int32_t tkcmdset_get_dll_version(void) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&tkcmdset_get_dll_version), &info) || !info.dli_fname) return 0;
  const std::u16string path = win32::FromUtf8(info.dli_fname);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
  if (!size) return 0;
  std::vector<BYTE> block(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfo(path.c_str(), handle, size, block.data()) ||
      !VerQueryValue(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length) || !fixed)
    return 0;
  return static_cast<int32_t>(LOWORD(fixed->dwFileVersionMS) * 256 + (LOWORD(fixed->dwFileVersionLS) & 0xFF));
}

int32_t tkcmd_test_cmd(void) { return 0; }
int32_t tkcmd_clear_screen_cmd(void) { return 0; }
int32_t tkcmd_reset_cmd(void) { return 0; }

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(1, 3, 0, 7, 0x0409, 1200, win32::kFileTypeDll);
