// The trainer's commands: one exchange each, parameters and results
// big-endian, block transfers cut into chunks that fit one report.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "devices/peripherals/QZCmd.h"
#include "devices/peripherals/qzcmd/QZCmdSlots.h"

using namespace qzcmd;

namespace {

class Packet {
 public:
  Packet& Byte(uint8_t value) { return Put(value, 1); }
  Packet& Word(uint16_t value) { return Put(value, 2); }
  Packet& Long(uint32_t value) { return Put(value, 4); }
  Packet& Bytes(const uint8_t* data, size_t count) {
    if (data) bytes_.insert(bytes_.end(), data, data + count);
    return *this;
  }
  const std::vector<uint8_t>& Get() const { return bytes_; }

 private:
  Packet& Put(uint32_t value, size_t width) {
    for (size_t i = width; i-- > 0;) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

uint32_t Big(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width && at + i < bytes.size(); ++i) value = value << 8 | bytes[at + i];
  return value;
}

int32_t Short(int32_t device, uint8_t code, const Packet& parameters = {}, std::vector<uint8_t>* results = nullptr) {
  return Command(device, code, kShortCommand, kShortResponse, parameters.Get(), results);
}

// Decodes the results into the caller's variables (when given) on success.
template <class T>
int32_t ShortInto(int32_t device, uint8_t code, const Packet& parameters, T* out, size_t width) {
  std::vector<uint8_t> results;
  const int32_t status = Short(device, code, parameters, &results);
  if (status == 0 && out) *out = static_cast<T>(Big(results, 0, width));
  return status;
}

// A block memory and its commands.
struct Memory {
  uint8_t writeCode, readCode;
  size_t addressWidth;
  WPARAM writeProgress, readProgress;
  bool words;
  size_t writeMargin;  // report bytes a write chunk leaves for its head
};
constexpr Memory kRam{0x1E, 0x1F, 4, 1, 2, false, 10};
constexpr Memory kFlash{0x22, 0x23, 4, 3, 4, true, 10};
constexpr Memory kEeprom{0x24, 0x25, 2, 5, 6, false, 6};
constexpr Memory kPicFlash{0x26, 0x27, 2, 7, 8, false, 6};

// Posts the progress message before a chunk, at most every 100 ms.
class Progress {
 public:
  void Before(WPARAM kind, uint32_t address, size_t addressWidth) {
    const auto now = std::chrono::steady_clock::now();
    if (posted_ && now - last_ < std::chrono::milliseconds(100)) return;
    posted_ = true;
    last_ = now;
    PostProgress(kind, static_cast<LPARAM>(addressWidth == 2 ? address & 0xFFFF : address));
  }

 private:
  bool posted_ = false;
  std::chrono::steady_clock::time_point last_;
};

Packet& Address(Packet& packet, const Memory& memory, uint32_t address) {
  return memory.addressWidth == 4 ? packet.Long(address) : packet.Word(static_cast<uint16_t>(address));
}

int32_t WriteBlock(int32_t device, const Memory& memory, uint32_t address, const uint8_t* data, uint32_t bytes) {
  Slot* slot = nullptr;
  if (const int32_t status = OpenSlot(device, slot)) return status;
  size_t chunk = slot->entries[kLongCommand].length > memory.writeMargin ? slot->entries[kLongCommand].length - memory.writeMargin : 0;
  if (memory.words) chunk &= ~size_t{1};
  if (chunk == 0) return TKUSB_DATA_NOT_AVAILABLE_ERR;
  Progress progress;
  for (uint32_t done = 0; done < bytes;) {
    const auto size = static_cast<uint32_t>(std::min<size_t>(chunk, bytes - done));
    progress.Before(memory.writeProgress, address + done, memory.addressWidth);
    Packet packet;
    Address(packet, memory, address + done).Word(static_cast<uint16_t>(memory.words ? size / 2 : size)).Bytes(data + done, size);
    const int timeout = memory.words ? kFlashWriteTimeoutMs : kCommandTimeoutMs;
    if (const int32_t status = Command(device, memory.writeCode, kLongCommand, kShortResponse, packet.Get(), nullptr, timeout))
      return status;
    done += size;
  }
  return 0;
}

int32_t ReadBlock(int32_t device, const Memory& memory, uint32_t address, uint8_t* data, uint32_t bytes) {
  Slot* slot = nullptr;
  if (const int32_t status = OpenSlot(device, slot)) return status;
  size_t chunk = slot->entries[kLongResponse].length > 2 ? slot->entries[kLongResponse].length - 2u : 0;
  if (memory.words) chunk &= ~size_t{1};
  if (chunk == 0) return TKUSB_DATA_NOT_AVAILABLE_ERR;
  Progress progress;
  std::vector<uint8_t> results;
  for (uint32_t done = 0; done < bytes;) {
    const auto size = static_cast<uint32_t>(std::min<size_t>(chunk, bytes - done));
    progress.Before(memory.readProgress, address + done, memory.addressWidth);
    Packet packet;
    Address(packet, memory, address + done).Word(static_cast<uint16_t>(memory.words ? size / 2 : size));
    if (const int32_t status = Command(device, memory.readCode, kShortCommand, kLongResponse, packet.Get(), &results))
      return status;
    if (data) std::copy_n(results.begin(), std::min<size_t>(size, results.size()), data + done);
    done += size;
  }
  return 0;
}

}  // namespace

int32_t tkcmdset_echo(int32_t device, const uint8_t* data, uint8_t* echoed) {
  constexpr size_t kEchoBytes = 518;
  std::vector<uint8_t> results;
  const int32_t status = Command(device, 0x0A, kLongCommand, kLongResponse, Packet().Bytes(data, kEchoBytes).Get(), &results);
  if (status == 0 && echoed) std::copy_n(results.begin(), std::min(kEchoBytes, results.size()), echoed);
  return status;
}

int32_t tkcmdset_status(int32_t device, uint32_t* status) { return ShortInto(device, 0x0C, {}, status, 4); }

int32_t tkcmdset_special(int32_t device, uint16_t function, uint32_t argument, uint32_t* result) {
  return ShortInto(device, 0x0D, Packet().Word(function).Long(argument), result, 4);
}

int32_t tkcmdset_writemem(int32_t device, uint32_t address, uint8_t value) {
  return Short(device, 0x14, Packet().Long(address).Byte(value));
}

int32_t tkcmdset_readmem(int32_t device, uint32_t address, uint8_t* value) {
  return ShortInto(device, 0x15, Packet().Long(address), value, 1);
}

int32_t tkcmdset_write_ramblk8(int32_t device, uint32_t address, uint32_t bytes, const uint8_t* data) {
  return WriteBlock(device, kRam, address, data, bytes);
}
int32_t tkcmdset_read_ramblk8(int32_t device, uint32_t address, uint32_t bytes, uint8_t* data) {
  return ReadBlock(device, kRam, address, data, bytes);
}
int32_t tkcmdset_write_flashblk16(int32_t device, uint32_t address, uint32_t words, const uint8_t* data) {
  return WriteBlock(device, kFlash, address, data, words * 2);
}
int32_t tkcmdset_read_flashblk16(int32_t device, uint32_t address, uint32_t words, uint8_t* data) {
  return ReadBlock(device, kFlash, address, data, words * 2);
}
int32_t tkcmdset_write_eeblk8(int32_t device, uint16_t address, uint32_t bytes, const uint8_t* data) {
  return WriteBlock(device, kEeprom, address, data, bytes);
}
int32_t tkcmdset_read_eeblk8(int32_t device, uint16_t address, uint32_t bytes, uint8_t* data) {
  return ReadBlock(device, kEeprom, address, data, bytes);
}
int32_t tkcmdset_write_PIC_flash8(int32_t device, uint16_t address, uint32_t bytes, const uint8_t* data) {
  return WriteBlock(device, kPicFlash, address, data, bytes);
}
int32_t tkcmdset_read_PIC_flash8(int32_t device, uint16_t address, uint32_t bytes, uint8_t* data) {
  return ReadBlock(device, kPicFlash, address, data, bytes);
}

int32_t tkcmdset_init_PIC(int32_t device, uint8_t value) { return Short(device, 0x28, Packet().Byte(value)); }
int32_t tkcmdset_set_stream(int32_t device, uint8_t on) { return Short(device, 0x29, Packet().Byte(on)); }
int32_t tkcmd_stream_run(int32_t device, uint8_t run) { return Short(device, 0x2A, Packet().Byte(run)); }

int32_t tkcmdset_play_sound(int32_t device, uint8_t a, uint8_t b, uint8_t c, uint16_t d, uint16_t e, uint8_t f) {
  const Packet packet = Packet().Byte(a).Byte(b).Byte(c).Word(d).Word(e).Byte(f);
  return Command(device, 0x2B, kShortCommand, kShortResponse, packet.Get(), nullptr, kCommandTimeoutMs, true);
}

int32_t tkcmdset_send_PIC_cmd(int32_t device, const uint8_t* bytes, uint32_t count, uint8_t* answer, uint32_t answerCount) {
  std::vector<uint8_t> results;
  const int32_t status = Command(device, 0x2C, kLongCommand, kLongResponse, Packet().Bytes(bytes, count).Get(), &results);
  if (status == 0 && answer) std::copy_n(results.begin(), std::min<size_t>(answerCount, results.size()), answer);
  return status;
}

int32_t tkcmd_get_adc_cmd(uint8_t channel, uint16_t* value) { return ShortInto(0, 0x2D, Packet().Byte(channel), value, 2); }
int32_t tkcmd_get_touch_screen_count_cmd(uint16_t* count) { return ShortInto(0, 0x2E, {}, count, 2); }

int32_t tkcmd_get_touch_screen_event_cmd(uint16_t* a, uint16_t* b, uint16_t* c, uint8_t* d) {
  std::vector<uint8_t> results;
  const int32_t status = Short(0, 0x2F, {}, &results);
  if (status != 0) return status;
  if (a) *a = static_cast<uint16_t>(Big(results, 0, 2));
  if (b) *b = static_cast<uint16_t>(Big(results, 2, 2));
  if (c) *c = static_cast<uint16_t>(Big(results, 4, 2));
  if (d) *d = static_cast<uint8_t>(Big(results, 6, 1));
  return 0;
}

int32_t tkcmd_set_touch_screen_event_cmd(uint16_t a, uint16_t b, uint16_t c, uint8_t d) {
  return Command(0, 0x30, kShortCommand, kLongResponse, Packet().Word(a).Word(b).Word(c).Byte(d).Get(), nullptr);
}

int32_t tkcmd_flush_touch_screen_cmd(void) { return Short(0, 0x31); }
int32_t tkcmdset_suspend(int32_t device, uint32_t a, uint32_t b) { return Short(device, 0x34, Packet().Long(a).Long(b)); }
int32_t tkcmd_get_suspend_cmd(int32_t device, uint32_t* value) { return ShortInto(device, 0x35, {}, value, 4); }

int32_t tkcmdset_get_variable_addr(int32_t device, uint16_t variable, uint32_t* address) {
  return ShortInto(device, 0x37, Packet().Word(variable), address, 4);
}

int32_t tkcmdset_get_variable_value(int32_t device, uint16_t variable, uint32_t* value) {
  return ShortInto(device, 0x38, Packet().Word(variable), value, 4);
}

int32_t tkcmdset_set_host_rights_cmd(uint8_t a, uint32_t b) { return Short(0, 0x39, Packet().Byte(a).Long(b)); }
int32_t tkcmd_invoke_usbloader_cmd(uint8_t value) { return Short(0, 0x3A, Packet().Byte(value)); }
int32_t tkcmd_invoke_mainapp_cmd(uint8_t value) { return Short(0, 0x3B, Packet().Byte(value)); }
int32_t tkcmd_set_LCD_contrast(int32_t device, uint8_t contrast) { return Short(device, 0x3C, Packet().Byte(contrast)); }
int32_t tkcmd_get_LCD_contrast(int32_t device, uint8_t* contrast) { return ShortInto(device, 0x3D, {}, contrast, 1); }
int32_t tkcmdset_set_sound_volume_cmd(int32_t device, uint8_t volume) { return Short(device, 0x3E, Packet().Byte(volume)); }
int32_t tkcmdset_get_sound_volume_cmd(int32_t device, uint8_t* volume) { return ShortInto(device, 0x3F, {}, volume, 1); }
int32_t tkcmd_force_battery_charger_state(int32_t device, uint8_t state) { return Short(device, 0x42, Packet().Byte(state)); }

int32_t tkcmd_get_power_state(int32_t device, uint8_t* source, uint16_t* millivolts, uint8_t* charging) {
  std::vector<uint8_t> results;
  const int32_t status = Short(device, 0x43, {}, &results);
  if (status != 0) return status;
  if (source) *source = static_cast<uint8_t>(Big(results, 0, 1));
  if (millivolts) *millivolts = static_cast<uint16_t>(Big(results, 1, 2));
  if (charging) *charging = static_cast<uint8_t>(Big(results, 3, 1));
  return 0;
}

int32_t tkcmd_test_live_stream(int32_t device, uint8_t a, uint8_t b, uint16_t c, uint16_t count, uint16_t d,
                               const uint8_t* bytes) {
  constexpr uint16_t kMaxTestBytes = 17;
  const uint16_t sent = std::min(count, kMaxTestBytes);
  return Short(device, 0x44, Packet().Byte(a).Byte(b).Word(c).Word(sent).Word(d).Bytes(bytes, sent));
}

// Four values for the trainer's debug text, on device 0.
int32_t tkcmd_dump_text_cmd(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return Command(0, 0x45, kShortCommand, kLongResponse, Packet().Byte(a).Byte(b).Byte(c).Byte(d).Get(), nullptr);
}
