#include "devices/peripherals/qzcmd/QZCmdSlots.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "devices/peripherals/QZCmd.h"
#include "win32/Message.h"
#include "win32/Registry.h"
#include "win32/Sync.h"
#include "win32/UserConstants.h"
#include "win32/Wait.h"
#include "win32/WinError.h"
#include "win32/Window.h"

namespace qzcmd {

namespace {

constexpr DWORD kMutexWaitMs = 5000;
constexpr int kDefaultInputBuffers = 32;
constexpr const char16_t* kSettingsKey = u"Software\\Veltrane\\Command Set Toolkit";
constexpr const char16_t* kBuffersValue = u"HidD_SetNumInputBuffers";

// Made when the library is loaded: the input buffer count from the user's
// settings, and one named mutex per slot shared by every process.
class Module {
 public:
  Module() {
    inputBuffers_ = ReadBufferSetting();
    for (int i = 0; i < kSlotCount; ++i) {
      const std::u16string name = u"USB_mutex_" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      slots_[i].mutex = CreateMutex(nullptr, FALSE, name.c_str());
    }
  }
  ~Module() {
    for (Slot& slot : slots_)
      if (slot.mutex) CloseHandle(slot.mutex);
  }

  Slot slots_[kSlotCount];
  int inputBuffers_ = kDefaultInputBuffers;

 private:
  static int ReadBufferSetting() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &key, &disposition) != ERROR_SUCCESS)
      return kDefaultInputBuffers;
    DWORD value = 0, size = sizeof value, type = 0;
    const bool stored = disposition != REG_CREATED_NEW_KEY &&
                        RegQueryValueEx(key, kBuffersValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                            ERROR_SUCCESS &&
                        type == REG_DWORD;
    if (!stored) {
      value = kDefaultInputBuffers;
      RegSetValueEx(key, kBuffersValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
    return static_cast<int>(value);
  }
};

Module& TheModule() {
  static Module module;
  return module;
}

// Constructed with the library, so the mutexes exist from its loading on.
[[maybe_unused]] const Module& kLoaded = TheModule();

}  // namespace

Slot& SlotAt(int index) { return TheModule().slots_[index]; }
int InputBufferCount() { return TheModule().inputBuffers_; }
void SetInputBufferCount(int count) { TheModule().inputBuffers_ = count; }

int32_t OpenSlot(int32_t index, Slot*& slot) {
  if (index < 0 || index >= kSlotCount) return TKUSB_INVALID_PORT_ERR;
  slot = &SlotAt(index);
  return slot->device ? 0 : TKUSB_NO_PORT_INIT_ERR;
}

SlotLock::SlotLock(Slot& slot) : slot_(slot) {
  const DWORD wait = slot.mutex ? WaitForSingleObject(slot.mutex, kMutexWaitMs) : WAIT_FAILED;
  if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
    status_ = 0;
  } else {
    status_ = wait == WAIT_TIMEOUT ? TKCMDSET_MUTEX_TIMEOUT_ERR : TKCMDSET_MUTEX_FAILED_ERR;
  }
}

SlotLock::~SlotLock() {
  if (status_ == 0) ReleaseMutex(slot_.mutex);
}

int32_t ReadInput(Slot& slot, uint8_t* report, int timeoutMs) {
  const size_t length = slot.inputLength;
  if (slot.position >= slot.fill) {
    slot.position = slot.fill = 0;
    // The first report within the time-out, then whatever else is queued, up
    // to the buffer's count, in one go.
    const size_t capacity = slot.input.size() / std::max<size_t>(length, 1);
    for (size_t n = 0; n < capacity; ++n) {
      uint8_t* into = slot.input.data() + n * length;
      std::memset(into, 0, length);
      const int got = slot.device->ReadReport(into, length, n == 0 ? timeoutMs : 0);
      if (got < 0 && n == 0) return TKUSB_READ_FAILED_ERR;
      if (got <= 0) break;
      slot.fill += length;
    }
    if (slot.fill == 0) return TKUSB_READ_TIMEOUT_ERR;
  }
  std::memcpy(report, slot.input.data() + slot.position, length);
  slot.position += length;
  return 0;
}

// The platform's HID write either takes the report or fails: hidraw blocks
// until the device has it, so every failure is a failed write, never one
// that ran out of time.
int32_t WriteOutput(Slot& slot, const uint8_t* report, int timeoutMs) {
  return slot.device->WriteReport(report, slot.outputLength, timeoutMs) ? 0 : TKUSB_WRITE_FAILED_ERR;
}

bool PumpMessages() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return true;
}

void PostProgress(WPARAM kind, LPARAM value) {
  if (const HWND window = GetActiveWindow()) PostMessage(window, TKCMD_PROGRESS_MESSAGE, kind, value);
}

int32_t Exchange(int32_t index, uint8_t* command, uint8_t* response, int timeoutMs) {
  if (index < 0 || index >= kSlotCount) return TKUSB_INVALID_PORT_ERR;
  Slot& slot = SlotAt(index);
  const SlotLock lock(slot);
  if (lock.Status() != 0) return lock.Status();
  if (!slot.device) return TKUSB_NO_PORT_INIT_ERR;
  if (!slot.device->FlushInput()) return TKUSB_FLUSH_FAILED_ERR;
  if (const int32_t status = WriteOutput(slot, command, timeoutMs)) return status;
  if (!PumpMessages()) return TKTIME_ABORT_ERR;
  const uint8_t expected = response[0];
  // Stream packets that arrive while the answer is awaited are passed over,
  // as the flush before the command dropped those queued before it.
  int32_t status = 0;
  do {
    status = ReadInput(slot, response, timeoutMs);
  } while (status == 0 && response[0] != expected && response[0] == slot.entries[kStream].id);
  if (status != 0) return status;
  if (response[0] != expected) return TKCMDSET_UNEXPECTED_RESPONSE_ERR;
  if (response[1] == 0) return static_cast<int16_t>(response[2] << 8 | response[3]);
  if (response[1] != command[1]) return TKCMDSET_INVALID_RESPONSE_ERR;
  return 0;
}

int32_t Command(int32_t index, uint8_t code, Entry out, Entry in, const std::vector<uint8_t>& parameters,
                std::vector<uint8_t>* results, int timeoutMs, bool answerInCommandReport) {
  Slot* slot = nullptr;
  if (const int32_t status = OpenSlot(index, slot)) return status;
  std::vector<uint8_t> packet(std::max<size_t>(slot->outputLength, 2), 0);
  packet[0] = slot->entries[out].id;
  packet[1] = code;
  std::copy_n(parameters.begin(), std::min(parameters.size(), packet.size() - 2), packet.begin() + 2);
  std::vector<uint8_t> answer(std::max<size_t>(slot->inputLength, 4), 0);
  answer[0] = answerInCommandReport ? slot->entries[out].id : slot->entries[in].id;
  const int32_t status = Exchange(index, packet.data(), answer.data(), timeoutMs);
  if (status == 0 && results) results->assign(answer.begin() + 2, answer.end());
  return status;
}

}  // namespace qzcmd
