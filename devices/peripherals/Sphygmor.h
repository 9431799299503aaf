// The blood pressure monitor driver Sphygmor, as the main program links it
// (opening and closing the monitor for a session) and the computation
// library's blood pressure channel calls it (measurements and readings).
// The monitor hangs on an FTDI USB serial converter described as "AND
// Medical USB Device"; one worker thread of the library talks to it, the
// exports only exchange flags and values with that thread.
#pragma once

#include <cstdint>

#define SPHYGMOR_EXPORT extern "C" __attribute__((visibility("default")))

// 0 when the monitor is open; otherwise one of the open codes below.
SPHYGMOR_EXPORT int qzbpOpen();
// Asks the worker to end the link; it does within one polling period.
SPHYGMOR_EXPORT void qzbpClose();
// 1 while a link is held.
SPHYGMOR_EXPORT int qzbpIsOpened();

// The monitor's state: kSphygmorNotOpen, kSphygmorReady,
// kSphygmorReading (a reading is available) or kSphygmorMeasuring.
SPHYGMOR_EXPORT int qzbpGetState();
// 0 when a measurement was requested; kSphygmorBusy otherwise.
SPHYGMOR_EXPORT int qzbpStart();
// 1 when a reading was available: writes it (null pointers allowed); else 0.
SPHYGMOR_EXPORT int qzbpGetData(int* systolic, int* diastolic, int* heartRate);

enum SphygmorState : int { kSphygmorNotOpen = 0, kSphygmorReady = 1, kSphygmorReading = 2, kSphygmorMeasuring = 3 };
inline constexpr int kSphygmorBusy = 9;

// qzbpOpen's codes.
enum SphygmorOpenCode : int {
  kSphygmorNoDeviceList = 1,
  kSphygmorNoFtdiDevice = 2,
  kSphygmorNoMonitor = 3,
  kSphygmorLinkFailed = 4,
  kSphygmorAckUnread = 6,
  kSphygmorAckRefused = 7,
  kSphygmorWriteFailed = 8,
  kSphygmorNoDriver = 10,
};

// The time the worker runs on: its polling period, its ticks and the short
// pauses the monitor needs between messages. Tests step it.
class SphygmorClock {
 public:
  virtual ~SphygmorClock() = default;
  virtual uint64_t NowMs() = 0;
  // The worker's wait between two rounds.
  virtual void WaitMs(uint32_t milliseconds) = 0;
  // A pause that lets the monitor take a message in.
  virtual void PauseMs(uint32_t milliseconds) = 0;
};

// Null restores the system's clock. Set it while the monitor is closed.
SPHYGMOR_EXPORT void SphygmorSetClock(SphygmorClock* clock);
