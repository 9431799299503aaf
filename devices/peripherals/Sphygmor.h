// The blood pressure monitor driver Sphygmor, as the main program links it:
// opening and closing the monitor for a session.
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

// qzbpOpen's answer when no monitor answers on any port.
inline constexpr int kSphygmorNoMonitor = 1;
