// The state of the command set library: ten device slots, their
// cross-process mutexes and the input buffer count, and the report I/O and
// exchange that every export goes through.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "io/Hid.h"
#include "win32/WinTypes.h"

namespace qzcmd {

constexpr int kSlotCount = 10;
constexpr int kCommandTimeoutMs = 1000;
constexpr int kFlashWriteTimeoutMs = 2000;

// The report table's entries, one per usage 0xA6 to 0xAB.
enum Entry { kShortCommand, kLongCommand, kShortResponse, kLongResponse, kFeature, kStream, kEntryCount };

struct ReportEntry {
  uint8_t id = 0;
  uint16_t length = 0;  // data bytes after the report id
  bool found = false;
};

struct Slot {
  std::unique_ptr<io::HidDevice> device;
  uint16_t inputLength = 0;
  uint16_t outputLength = 0;
  uint16_t featureLength = 0;
  // Reports taken from the driver in one read, handed out one by one.
  std::vector<uint8_t> input;
  size_t fill = 0;
  size_t position = 0;
  ReportEntry entries[kEntryCount];
  uint32_t packets = 0;
  uint32_t missed = 0;
  HANDLE mutex = nullptr;
};

Slot& SlotAt(int index);
int InputBufferCount();
void SetInputBufferCount(int count);

// The slot of `index` when it is open; else the status (-10100, -10109).
int32_t OpenSlot(int32_t index, Slot*& slot);

// Holds a slot's mutex for the length of an exchange.
class SlotLock {
 public:
  explicit SlotLock(Slot& slot);
  ~SlotLock();
  SlotLock(const SlotLock&) = delete;
  SlotLock& operator=(const SlotLock&) = delete;
  // 0, -10202 after 5 s or -10203.
  int32_t Status() const { return status_; }

 private:
  Slot& slot_;
  int32_t status_;
};

// One input report into `report` (inputLength bytes): 0, -10105 or -10107.
int32_t ReadInput(Slot& slot, uint8_t* report, int timeoutMs);
// One output report of the declared length: 0, -10102 or -10104.
int32_t WriteOutput(Slot& slot, const uint8_t* report, int timeoutMs);
// Handles the calling thread's waiting window messages; false after a quit
// message, which is posted again for the thread's own loop.
bool PumpMessages();
// Posts the progress or stream message to the caller's active window.
void PostProgress(WPARAM kind, LPARAM value);

// The exchange of tkcmdset_do_command, with the slot's mutex held.
int32_t Exchange(int32_t index, uint8_t* command, uint8_t* response, int timeoutMs);

// A command of the table: its packet in report `out`, its answer expected in
// report `in` (by id), `results` filled from byte 2 of the answer.
int32_t Command(int32_t index, uint8_t code, Entry out, Entry in, const std::vector<uint8_t>& parameters,
                std::vector<uint8_t>* results, int timeoutMs = kCommandTimeoutMs, bool answerInCommandReport = false);

}  // namespace qzcmd
