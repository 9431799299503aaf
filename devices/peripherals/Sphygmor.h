// The blood pressure monitor driver Sphygmor, as the main program links it
// (opening and closing the monitor for a session) and the computation
// library's blood pressure channel calls it (measurements and readings).
//
// This is the driver's least form: no monitor is ever found, so a session
// that asks for one goes on without it (the program shows its "monitor not
// detected" hint). The monitor's own protocol comes with the peripheral
// libraries.
#pragma once

#define SPHYGMOR_EXPORT extern "C" __attribute__((visibility("default")))

// 0 when the monitor is open; any other value: no monitor.
SPHYGMOR_EXPORT int qzbpOpen();
SPHYGMOR_EXPORT void qzbpClose();

// The monitor's state: kSphygmorNotOpen, kSphygmorReady,
// kSphygmorReading (a reading is available) or kSphygmorMeasuring.
SPHYGMOR_EXPORT int qzbpGetState();
// 0 when a measurement was started; kSphygmorBusy otherwise.
SPHYGMOR_EXPORT int qzbpStart();
// True when a reading was available: writes it (null pointers allowed).
SPHYGMOR_EXPORT bool qzbpGetData(int* systolic, int* diastolic, int* heartRate);

enum SphygmorState : int { kSphygmorNotOpen = 0, kSphygmorReady = 1, kSphygmorReading = 2, kSphygmorMeasuring = 3 };
inline constexpr int kSphygmorBusy = 9;

// qzbpOpen's answer when no monitor answers on any port.
inline constexpr int kSphygmorNoMonitor = 1;
