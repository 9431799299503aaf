// Checking the opened devices against the channel set, binding them to
// device handles, creating the sensor calibration, finishing the channels'
// set-up, and the bring-up that runs all of it for both start roads.
#include <algorithm>
#include <optional>

#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "acquisition/SessionStartChecks.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CPhysChannelConfig.h"
#include "datafiles/BusyCursor.h"
#include "session/CFocuslineDlg.h"
#include "session/SessionDevices.h"
#include "session/SessionNumbers.h"
#include "vcl/OrvanelVCL.h"

namespace {

constexpr int kTextTooFewWireless = 2740;
constexpr int kTextTooFew = 282;
constexpr int kTextForeignWearable = 581;
constexpr int kTextWrongProtocol = 773;
constexpr int kTextWearableNotComputerised = 2769;
constexpr int kTextWearableNotOpened = 2770;
constexpr int kTextNoSensorCalibration = 2120;

// The calibration schemes' sensor types as the program numbers them;
// schemes of other types have no channels to compare.
struct SensorTypePair {
  int scheme;
  int program;
};
// Scheme type 7 becomes program type 12, and both 8 and 128 become 0. A type without a row, such
// as 3, gives -1, and CheckCalibrationSchemes passes over it.
constexpr SensorTypePair kSchemeSensorTypes[] = {
    {2, 3},    {4, 5},    {5, 6},   {7, 12},  {8, 0},   {9, 1},   {10, 8},  {11, 15},  {12, 19},
    {13, 9},   {14, 10},  {15, 2},  {16, 11}, {17, 7},  {18, 16}, {19, 17}, {20, 14}, {21, 20},
    {22, 22},  {23, 23},  {24, 24}, {128, 0}, {129, 13}, {133, 18}, {1000, 1000},
};

int ProgramSensorType(int schemeType) {
  for (const SensorTypePair& pair : kSchemeSensorTypes)
    if (pair.scheme == schemeType) return pair.program;
  return -1;
}

// The too-few question: OK tries again, Cancel gives up; the wireless
// sensors offer no retry.
int ReportTooFewEncoders(HWND owner, int found) {
  const bool wireless = g_nCurrentEncoderProtocol == kWirelessProtocol;
  const CString text = FormatMessageText(LoadLangString(wireless ? kTextTooFewWireless : kTextTooFew),
                                         {static_cast<long long>(found), static_cast<long long>(g_nNumberOfEncoders)});
  if (wireless) {
    ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
    return kEncodersGiveUp;
  }
  return ShowAppMessage(owner, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? kEncodersRetryTooFew : kEncodersGiveUp;
}

int ReportForeignDevices(HWND owner, int otherCount, char16_t* const* otherNames) {
  CString text;
  if (g_nCurrentEncoderProtocol == kWearableProtocol) {
    text = LoadLangString(kTextForeignWearable);
    // otherCount must not exceed the name list; CheckSessionEncoders limits it to 20 beforehand.
    for (int i = 0; i < otherCount; ++i) text += CString(otherNames[i]) + _T("\n");
  } else {
    text = FormatMessageText(LoadLangString(kTextWrongProtocol),
                             {static_cast<long long>(otherCount), GetSessionProtocolName()});
  }
  return ShowAppMessage(owner, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? kEncodersRetryWrongProtocol
                                                                            : kEncodersGiveUp;
}

// The text that tells why the wearable could not be bound, 0 when it was
// (other devices' bindings are not judged); any failure code the recorder
// may give shows a text of its own.
int BindDeviceHandle(const CString& serial, int32_t handle) {
  const int32_t result = acq::Acquisition().m_deviceFunctions.AssignDeviceHandle(serial.GetString(), handle);
  if (g_nCurrentEncoderProtocol != kWearableProtocol || result <= 0) return 0;
  // Result 2 and result 4 have texts of their own; any other positive result, such as 1 or 3,
  // gives the general one.
  return result == 2 ? kTextWearableNotComputerised : result == 4 ? kTextCannotReassign : kTextWearableNotOpened;
}

// Runs only after the devices are bound. A failure here does not stop the session: the user is
// warned, and CheckSessionEncoders still reports the devices as ready.
void CreateSensorCalibration(HWND owner) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  SessionDeviceState& state = TheSessionDeviceState();
  state.wearableSession = g_nCurrentEncoderProtocol == kWearableProtocol;
  state.calibrationCreated = false;
  // A wearable session has no sensor calibration, so FinishDeviceSetup later leaves out the scheme
  // and unit checks.
  if (state.wearableSession) return;
  if (!table.CreateSensorCalibration()) {
    ShowWarningMessageId(owner, kTextNoSensorCalibration);
    return;
  }
  // Set before the folders are given: if those are refused, the calibration still exists and its
  // checks still run.
  state.calibrationCreated = true;
  if (!table.SetCalibrationFolders(g_strDataRoot.GetString(), g_strAppFolder.GetString())) {
    ShowAppMessage(owner,
                   LoadLangString(kTextCannotOpen) + g_strDataRoot + _T("\\qzrsenscal_user_calibrations.xml"),
                   MB_OK | MB_ICONWARNING);
  }
}

// The devices' channels are not wanted any more: everything goes, the
// devices and the bridge with it.
bool GiveUpDevices() {
  ReleaseSessionDevices();
  return false;
}

bool WriteLastClient() {
  CRecSettings row(&Program().m_dbClients);
  // A settings table that cannot be opened or has no row gives false; no row is added.
  if (!CADORecordset::OpenTableChecked(&row, false) || row.IsEOF()) return false;
  row.Edit();
  row.LastClientID = g_nCurrentClientID;
  row.Update();
  row.Close();
  return true;
}

}  // namespace

int CheckSessionEncoders(CFocuslineDlg& launcher) {
  const HWND owner = launcher.m_hWnd;
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  SessionDeviceState& state = TheSessionDeviceState();
  // Held in an optional so that the busy cursor can be ended before a message box opens, not only
  // at the end of the function.
  std::optional<CBusyCursor> busy(std::in_place);
  const int count = table.GetDeviceCount();
  if (count == 0) {
    busy.reset();
    return ReportTooFewEncoders(owner, 0);
  }
  for (CString& serial : state.deviceSerials) serial.Empty();
  constexpr int kListed = SessionDeviceState::kMaxListedDevices;
  constexpr int kNameSize = SessionDeviceState::kDeviceNameSize;
  // Zeroed, so a name that the bridge does not write reads as an empty text. The bridge takes
  // arrays of pointers, hence the two pointer lists that lead to the rows.
  char16_t matchStore[kListed][kNameSize] = {};
  char16_t otherStore[kListed][kNameSize] = {};
  char16_t* matchNames[kListed];
  char16_t* otherNames[kListed];
  for (int i = 0; i < kListed; ++i) {
    matchNames[i] = matchStore[i];
    otherNames[i] = otherStore[i];
  }
  // Only as many devices as the lists hold are asked for; further ones are
  // not listed.
  int32_t matching = 0;
  int32_t others = 0;
  // With 25 devices present only 20 are asked for, as many as the name and handle arrays can take.
  table.ListDevices(std::min(count, kListed), GetSessionDeviceFamily(), &matching, &others,
                    state.handleIndexes.data(), matchNames, kNameSize, otherNames);
  // The counts come from the bridge and are used as array bounds below, so they are forced into 0
  // to 20; that also lets the count fit the BYTE.
  matching = std::clamp(matching, 0, kListed);
  others = std::clamp(others, 0, kListed);
  state.encodersFound = static_cast<BYTE>(matching);
  // With four encoders needed and two matching, one device of another kind leads to the
  // wrong-protocol question, none to the too-few question. More matching devices than needed are
  // accepted, and all of them are bound.
  if (matching < g_nNumberOfEncoders) {
    busy.reset();
    if (others > 0) return ReportForeignDevices(owner, others, otherNames);
    return ReportTooFewEncoders(owner, matching);
  }
  int failure = 0;
  // Stops at the first device that cannot be bound; its text number is shown after the loops.
  for (int i = 0; i < matching && failure == 0; ++i) {
    state.deviceSerials[i] = CString(matchNames[i]);
    failure = BindDeviceHandle(state.deviceSerials[i], state.handleIndexes[i]);
  }
  // The handles left over get an empty serial: with two matching of four devices, these are
  // handles 2 and 3. The loop runs to the full device count, which may be above 20.
  for (int handle = matching; handle < count && failure == 0; ++handle) failure = BindDeviceHandle(CString(), handle);
  busy.reset();
  if (failure != 0) {
    ShowWarningMessageId(owner, failure);
    // This value is above kEncodersRetryWrongProtocol, so BringUpSessionDevices offers no retry
    // and releases the devices.
    return kEncodersBindingFailed;
  }
  CreateSensorCalibration(owner);
  return kEncodersReady;
}

// Raises calibrationFlag if free edit mode is on, or if some scheme's sensor type has a channel
// whose input is not replaced. The first such channel settles it, and both loops end there.
void CheckCalibrationSchemes(CFocuslineDlg& launcher) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  SessionDeviceState& state = TheSessionDeviceState();
  state.calibrationFlag = table.GetCalibrationFreeEditMode() != 0;
  if (state.calibrationFlag) return;
  CADODatabase channelSet;
  // Without the channel set the flag stays false and the set-up goes on.
  if (!OpenCurrentChannelSet(launcher.m_hWnd, channelSet)) return;
  try {
    const int schemes = table.GetCalibrationSchemeCount();
    for (int i = 0; i < schemes && !state.calibrationFlag; ++i) {
      const int sensorType = ProgramSensorType(table.GetCalibrationSchemeSensorType(i));
      if (sensorType < 0) continue;
      CRecPhysChan channels(&channelSet);
      CString sql;
      sql.Format(_T("SELECT * FROM PhysicalChannels WHERE SensorType = %d ORDER BY PChannelNumber ASC "), sensorType);
      channels.Open(CADORecordset::openQuery, sql, true);
      for (; !channels.IsEOF() && !state.calibrationFlag; channels.MoveNext())
        state.calibrationFlag = !IsReplacedInput(channels.PChannelNumber);
      channels.Close();
    }
  } catch (CADOException* error) {
    // The exception is caught by pointer, so it has to delete itself. The user is told that the
    // data file is outdated, and the caller continues.
    error->Delete();
    ReportOutdatedDataFile(launcher.m_hWnd, Program().m_strCurrentChannelSetFile);
  }
}

// Each failing way out goes through GiveUpDevices, so on false the devices and the bridge are
// already released and the caller must not use the function table any more.
bool FinishDeviceSetup(CFocuslineDlg& launcher) {
  const HWND owner = launcher.m_hWnd;
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  const SessionDeviceState& state = TheSessionDeviceState();
  // Both values are cleared before the age is worked out, so that nothing of an earlier client
  // remains if that fails.
  g_nClientAge = 0;
  g_bZScore = false;
  const int age = PrepareClientAgeForZScore(owner);
  if (age <= 0) {
    // Only an age of 0 is reported here; a negative result ends the set-up without a message from
    // this function.
    if (age == 0) ShowWarningMessageId(owner, kTextClientAgeUndefined);
    return GiveUpDevices();
  }
  if (!table.AutoSetupChannels()) {
    ShowWarningMessageId(owner, kTextCannotSetUpChannels);
    return GiveUpDevices();
  }
  // Wireless sensors skip the connections dialog, and with it the detection that sets the
  // synchronisation list. For the others, anything but OK gives the devices up.
  if (g_nCurrentEncoderProtocol != kWirelessProtocol) {
    CPhysChannelConfig connections;
    connections.m_bBalancePlatformUsed = state.balancePlatformUsed;
    connections.m_bBalancePlatformPresent = state.balancePlatformConnected;
    if (connections.DoModal() != IDOK) return GiveUpDevices();
    if (connections.m_bAVSyncDetected) SetAVSyncList(&Program().m_listAVSync);
  }
  if (state.calibrationCreated && !state.wearableSession) {
    CheckCalibrationSchemes(launcher);
    int32_t temperature = 0, force = 0, current = 0;
    CountUnitSensors(owner, temperature, force, current);
    // One sensor of the three kinds is enough to have the units compared, and only the answer 1
    // ends the set-up.
    if ((temperature > 0 || force > 0 || current > 0) &&
        CheckChannelUnitsMatch(owner, temperature, force, current) == 1)
      return GiveUpDevices();
  }
  {
    CBusyCursor busy;
    table.DropChannels();
  }
  // The devices are set up; without the settings row the session cannot
  // remember its client, and nothing is left open behind it.
  if (!WriteLastClient()) return GiveUpDevices();
  return true;
}

// Connects once, then checks in a loop until the devices are ready, the user gives up or something
// fails. Each false return has released the devices and shown the launcher's buttons again.
bool BringUpSessionDevices(CFocuslineDlg& launcher) {
  std::optional<CBusyCursor> busy(std::in_place);
  if (!ConnectSessionDevices(launcher)) {
    busy.reset();
    // ConnectSessionDevices may have stopped halfway, with the library loaded or devices open, so
    // everything is released here.
    ReleaseSessionDevices();
    launcher.ShowLauncherButtons(true);
    return false;
  }
  busy.reset();
  for (;;) {
    const int check = CheckSessionEncoders(launcher);
    if (check == kEncodersReady) {
      if (FinishDeviceSetup(launcher)) return true;
      // No release here, since FinishDeviceSetup has done it on its way out.
      launcher.ShowLauncherButtons(true);
      return false;
    }
    // Results 0 and 1 mean that the user wants another try; 4 and 6 leave the loop. Ready, which
    // is 3, was dealt with above.
    if (check > kEncodersRetryWrongProtocol) break;
    // The devices are opened anew before the next check, so that one connected in the meantime can
    // be counted. If that fails, the loop ends after the message.
    if (!acq::Acquisition().m_deviceFunctions.ReopenDevices(-1, -1, u"")) {
      ShowWarningMessageId(launcher.m_hWnd, kTextCannotOpenBridge);
      break;
    }
  }
  ReleaseSessionDevices();
  launcher.ShowLauncherButtons(true);
  return false;
}
