// Bringing a live session's devices up through the device bridge: the
// bridge is loaded from the program folder and fills the program's device
// function table, the channel set says what the session needs, a balance
// platform is connected first when the set uses one, the devices of the
// session's family are opened and checked, their serial numbers bound to
// device handles, the sensor calibration created and the channels set up.
//
// The launcher runs these for both start roads; the session window runs
// ConnectSessionDevices again on the launcher when it reconnects.
#pragma once

#include <array>

#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CFocuslineDlg;

// What the session being started needs of its devices and what they
// answered. The channel set's protocol, encoder count and model are the
// session values of datafiles/SessionValues.h.
struct SessionDeviceState {
  static constexpr int kMaxListedDevices = 20;
  static constexpr int kDeviceNameSize = 20;  // 19 characters and the end

  BYTE encodersFound = 0;
  std::array<CString, kMaxListedDevices> deviceSerials;
  std::array<int32_t, kMaxListedDevices> handleIndexes{};
  bool wearableSession = false;
  bool calibrationCreated = false;
  // Read by the session window's calibration command.
  bool calibrationFlag = false;
  bool balancePlatformUsed = false;
  bool balancePlatformConnected = false;
  bool wirelessSessionOpen = false;
};
SessionDeviceState& TheSessionDeviceState();

// Results of CheckSessionEncoders.
enum SessionEncoderCheck : int {
  kEncodersRetryTooFew = 0,
  kEncodersRetryWrongProtocol = 1,
  kEncodersReady = 3,
  kEncodersGiveUp = 4,
  kEncodersBindingFailed = 6,
};

// Results of OpenBloodPressureUnit.
enum BloodPressureUnitResult : int {
  kBloodPressureQueryFailed = -1,
  kBloodPressureNotNeeded = 0,
  kBloodPressureCancelled = 1,
  kBloodPressureGoOnWithout = 2,
  kBloodPressureUnitOpen = 3,
};

// The launcher's message that asks whether the balance platform is
// present, and the one that answers it to the session window.
inline constexpr UINT kBalancePresenceQueryMessage = 1125;
inline constexpr UINT kBalancePresenceAnswerMessage = 32799;

// The device family that OpenDevices takes for the current protocol, and
// the protocol's name for messages; -1 and an empty text when the protocol
// is not one of the table's.
int GetSessionDeviceFamily();
CString GetSessionProtocolName();

// The bridge library's full path: it lives in the program folder, whatever
// the process's working folder is.
CString DeviceBridgePath();
// Loads the bridge (a loaded bridge is reused, never loaded twice) and has
// it fill the function table; unless told to skip, creates the recorded
// sessions manager (text 525 when it cannot be had).
bool LoadDeviceBridge(HWND owner, bool skipSessionManager);
void UnloadDeviceBridge();
// The release order of every failure once the devices were connected:
// sensor calibration, devices, library; the table is emptied with it.
void ReleaseSessionDevices();

bool ConnectSessionDevices(CFocuslineDlg& launcher);
int OpenBloodPressureUnit(CFocuslineDlg& launcher);
int CheckSessionEncoders(CFocuslineDlg& launcher);
void CheckCalibrationSchemes(CFocuslineDlg& launcher);
bool FinishDeviceSetup(CFocuslineDlg& launcher);
// Connects, checks (offering retries) and finishes the devices; true when
// the session window may open. On false everything is released and the
// launcher's buttons are shown again.
bool BringUpSessionDevices(CFocuslineDlg& launcher);

// The launcher's balance platform relay: answers a presence query to the
// session window (true: handled), or forwards any other message to the
// platform while one is connected (false: process it normally).
bool RelayBalancePlatformMessage(HWND launcher, HWND sessionWindow, UINT message, WPARAM wParam, LPARAM lParam);
