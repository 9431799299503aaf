// Loading the device bridge and connecting the session's devices: the
// protocol table, the channel set's needs, the balance platform, the
// devices of the session's family and the blood pressure unit.
#include "session/SessionDevices.h"

#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "devices/peripherals/Sphygmor.h"
#include "datafiles/BusyCursor.h"
#include "session/CFocuslineDlg.h"
#include "datafiles/GlobalOptions.h"
#include "session/MainSettingsFile.h"
#include "vcl/OrvanelVCL.h"
#include "win32/Module.h"
#include "win32/Profile.h"

namespace {

constexpr int kTextCannotOpenSessionManager = 525;
constexpr int kTextPlatformNotCreated = 2734;
constexpr int kTextPlatformDisconnected = 2716;
constexpr int kTextPlatformError = 2780;
constexpr int kTextPlatformReplug = 2781;
constexpr int kTextNoEncodersOwnProtocols = 991;
constexpr int kTextNoEncoders = 990;
constexpr int kPlatformConnected = 0;
constexpr int kPlatformUsbError = 1002;
constexpr int kBalancePlatformEncoderId = 100;

struct ProtocolEntry {
  int protocol;
  int family;
  int nameText;
};

// Rows are found by their protocol value, not by position: protocol 7 is the seventh row and gives
// family 12. Protocols 6, 8 and 9 have no row, so FindProtocol returns null for them.
constexpr ProtocolEntry kProtocols[] = {
    {0, 7, 2420}, {1, 6, 2421}, {2, 2, 2426}, {3, 4, 2427}, {4, 9, 2428}, {5, 5, 2381}, {7, 12, 2719}, {10, 10, 2720},
};

const ProtocolEntry* FindProtocol() {
  for (const ProtocolEntry& entry : kProtocols)
    if (entry.protocol == g_nCurrentEncoderProtocol) return &entry;
  return nullptr;
}

// Returns a reference so that the loading and freeing code can assign through it; null means that
// no bridge is loaded.
HMODULE& BridgeModule() { return acq::Acquisition().m_values.bridgeModule; }

// Loads the bridge unless it is loaded already and has it fill the table;
// false when the library or its export cannot be had.
bool FillFunctionTable() {
  // LoadLibrary counts its loads. Loading only when the handle is null keeps the count at one, so
  // that the single FreeLibrary in FreeBridgeLibrary matches it.
  if (BridgeModule() == nullptr) BridgeModule() = LoadLibrary(DeviceBridgePath());
  if (BridgeModule() == nullptr) return false;
  const auto api = reinterpret_cast<APIFUNCTION>(GetProcAddress(BridgeModule(), kAPIFunctionExport));
  // The library stays loaded when the export is missing; BringUpSessionDevices frees it through
  // ReleaseSessionDevices.
  if (api == nullptr) return false;
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  // Emptying the table first keeps pointers of an earlier fill from surviving where the bridge
  // writes none.
  table = DeviceFunctionTable{};
  api(0, kBridgeFillFunctionTable, &table);
  return true;
}

void FreeBridgeLibrary() {
  if (BridgeModule() != nullptr) FreeLibrary(BridgeModule());
  BridgeModule() = nullptr;
  // The table's pointers lead into the library just freed, so they go with it. References to the
  // table held by callers stay valid and now read as empty.
  acq::Acquisition().m_deviceFunctions = DeviceFunctionTable{};
}

// Whether the channel set asks for a balance platform; false after a
// message when its file or information row cannot be had.
bool ReadBalancePlatformUse(HWND owner, bool& used) {
  CADODatabase channelSet;
  if (!OpenCurrentChannelSet(owner, channelSet)) return false;
  CRecChannelSetInfo info(&channelSet, false);
  if (!info.OpenTable(CADORecordset::openTable, false) || info.IsEOF()) {
    channelSet.Close();
    ShowWarningMessageId(owner, kTextRecordNotFound);
    return false;
  }
  // Written only on success; after a failure the caller's value is what it was before.
  used = info.GenericEncoderID_1 == kBalancePlatformEncoderId;
  info.Close();
  channelSet.Close();
  return true;
}

// False when the session cannot go on: the platform could not be had and
// the user would not go on without it.
bool ConnectBalancePlatform(CFocuslineDlg& launcher) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  SessionDeviceState& state = TheSessionDeviceState();
  if (!table.CreateBalancePlatform()) {
    ShowWarningMessageId(launcher.m_hWnd, kTextPlatformNotCreated);
    return false;
  }
  table.SetBalanceWindow(launcher.m_hWnd, 0);
  const int code = table.ConnectBalancePlatform();
  // Presence is asked apart from the connect code: code 0 with no platform present still leads to
  // the question below.
  state.balancePlatformConnected = table.IsBalancePlatformPresent();
  if (code == kPlatformConnected && state.balancePlatformConnected) {
    table.SetDeviceKind(1, 0, kBridgeBalanceKind);
  } else {
    // Yes goes on with the platform object still created, but without the device kind of 1 that a
    // working connection sets. No is the default button.
    const CString question = LoadLangString(kTextPlatformDisconnected) + _T("\n") + LoadLangString(kTextContinue);
    if (ShowAppMessage(launcher.m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
      // The extra advice is for other codes than 0 and 1002; those two end without a second
      // message.
      if (code != kPlatformConnected && code != kPlatformUsbError) {
        const CString advice = LoadLangString(kTextPlatformError) + _T("\n") + LoadLangString(kTextPlatformReplug);
        ShowAppMessage(launcher.m_hWnd, advice, MB_OK | MB_ICONWARNING);
      }
      table.DestroyBalancePlatform();
      state.balancePlatformConnected = false;
      return false;
    }
  }
  // UpdateWindow paints at once, so the launcher is redrawn before the following device calls
  // occupy this thread.
  launcher.InvalidateRect(nullptr, TRUE);
  launcher.UpdateWindow();
  return true;
}

void ReportNoDevices(HWND owner) {
  // Protocols 0 to 3 get a text with the protocol's name in it, the higher ones a general text.
  if (g_nCurrentEncoderProtocol <= 3) {
    CString text;
    text.Format(LoadLangString(kTextNoEncodersOwnProtocols), GetSessionProtocolName().GetString());
    ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
    return;
  }
  ShowWarningMessageId(owner, kTextNoEncoders);
}

}  // namespace

// Made at the first call and kept until the program ends. Values outlast a session, so the
// connecting steps have to set again what they rely on.
SessionDeviceState& TheSessionDeviceState() {
  static SessionDeviceState state;
  return state;
}

int GetSessionDeviceFamily() {
  const ProtocolEntry* entry = FindProtocol();
  return entry != nullptr ? entry->family : -1;
}

CString GetSessionProtocolName() {
  const ProtocolEntry* entry = FindProtocol();
  return entry != nullptr ? LoadLangString(entry->nameText) : CString();
}

CString DeviceBridgePath() { return g_strAppFolder + _T("\\") + kDevbridgeLibrary; }

bool LoadDeviceBridge(HWND owner, bool skipSessionManager) {
  // This failure shows no message here, unlike that of the sessions manager below, so the caller
  // has to tell the user.
  if (!FillFunctionTable()) return false;
  if (skipSessionManager) return true;
  if (acq::Acquisition().m_deviceFunctions.CreateSessionManager()) return true;
  ShowWarningMessageId(owner, kTextCannotOpenSessionManager);
  return false;
}

// The library goes last because both calls before it run code inside it. With an empty table the
// calls are skipped, so a second unload does nothing.
void UnloadDeviceBridge() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (table.ReleaseSessionManager) table.ReleaseSessionManager();
  if (table.CloseDevices) table.CloseDevices();
  FreeBridgeLibrary();
}

void ReleaseSessionDevices() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (table.ReleaseSensorCalibration) table.ReleaseSensorCalibration();
  TheSessionDeviceState().calibrationCreated = false;
  if (table.CloseDevices) table.CloseDevices();
  FreeBridgeLibrary();
}

// On false nothing is released here, whichever step failed; the caller has to run
// ReleaseSessionDevices, as BringUpSessionDevices does. The table must be filled before any other
// step, and the platform is settled before the family's devices are opened.
bool ConnectSessionDevices(CFocuslineDlg& launcher) {
  const HWND owner = launcher.m_hWnd;
  if (!FillFunctionTable()) {
    ShowWarningMessageId(owner, kTextCannotOpenBridge);
    return false;
  }
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (table.OpenDevices == nullptr) return false;
  SessionDeviceState& state = TheSessionDeviceState();
  if (!ReadBalancePlatformUse(owner, state.balancePlatformUsed)) return false;
  table.ForgetBalancePlatform();
  // A reconnect starts again from kind 0; only ConnectBalancePlatform raises it to 1, after it has
  // found the platform present.
  table.SetDeviceKind(0, 0, kBridgeBalanceKind);
  state.balancePlatformConnected = false;
  if (state.balancePlatformUsed && !ConnectBalancePlatform(launcher)) return false;
  // Protocol 4, for example, opens family 9; a protocol outside the table passes -1.
  if (!table.OpenDevices(GetSessionDeviceFamily())) {
    ShowWarningMessageId(owner, kTextCannotOpenBridge);
    return false;
  }
  if (g_nCurrentEncoderProtocol == 10) state.wirelessSessionOpen = table.IsWirelessSessionOpen();
  if (table.GetDeviceCount() == 0) {
    // The caller may still hold a busy cursor, as BringUpSessionDevices does, while the user has
    // to answer the message.
    CBusyCursor::ShowCursorBeforeBusy();
    ReportNoDevices(owner);
    return false;
  }
  CBusyCursor busy;
  // The list is taken away first, so that it is set afterwards only if the unit really opened.
  SetBloodPressureList(nullptr);
  const int unit = OpenBloodPressureUnit(launcher);
  // Only the user's cancel stops the connection. A failed query (-1), no need for the unit (0) and
  // going on without it (2) all continue with the unit marked as not open.
  if (unit == kBloodPressureCancelled) return false;
  launcher.m_bBloodPressureUnitOpen = unit == kBloodPressureUnitOpen;
  if (launcher.m_bBloodPressureUnitOpen) SetBloodPressureList(&Program().m_listBloodPressure);
  return true;
}

int OpenBloodPressureUnit(CFocuslineDlg& launcher) {
  const int needed = ChannelSetHasBloodPressure(launcher.m_hWnd);
  // The answers 0 and -1 are passed on unchanged; they have the same values as
  // kBloodPressureNotNeeded and kBloodPressureQueryFailed.
  if (needed < 1) return needed;
  if (qzbpOpen() == 0) return kBloodPressureUnitOpen;
  // With the hint switched off the session goes on without the unit and the user is not asked.
  if (GlobalOptions.Show_BP_UnitNotDetected_Message == 0) return kBloodPressureGoOnWithout;
  CShowFileNamesPopup hint(&launcher, CShowFileNamesPopup::kindBloodPressureUnitMissing);
  const INT_PTR answer = hint.DoModal();
  // The choice is stored in memory for this run and in the settings file for later ones, even when
  // the dialog was cancelled.
  if (hint.m_bDontShowAgain) {
    GlobalOptions.Show_BP_UnitNotDetected_Message = 0;
    WritePrivateProfileString(_T("GENERAL_OPTIONS"), _T("Show_BP_UnitNotDetected_Message"), _T("0"),
                              MainSettingsFilePath());
  }
  return answer == IDOK ? kBloodPressureGoOnWithout : kBloodPressureCancelled;
}

bool RelayBalancePlatformMessage(HWND launcher, HWND sessionWindow, UINT message, WPARAM wParam, LPARAM lParam) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (message == kBalancePresenceQueryMessage) {
    // The pointer is tested first because a query can come while the table is empty; the answer is
    // then 0.
    const bool present = table.IsBalancePlatformPresent != nullptr && table.IsBalancePlatformPresent();
    // Posted, not sent, so the launcher does not wait for the session window. Without a session
    // window the query still counts as handled.
    if (sessionWindow != nullptr) ::PostMessage(sessionWindow, kBalancePresenceAnswerMessage, present ? 1 : 0, 0);
    return true;
  }
  if (BridgeModule() != nullptr && table.HasBalancePlatform != nullptr && table.HasBalancePlatform())
    table.ForwardBalanceMessage(launcher, message, wParam, lParam);
  return false;
}
