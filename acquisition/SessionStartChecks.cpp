#include "acquisition/SessionStartChecks.h"

#include "com/ComError.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionChannelSet.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"

namespace {

// An entry of the loaded bridge's table (acq::Acquisition().m_deviceFunctions) with
// the answer of devices that are not open: when no bridge is loaded, and
// when the back end raises instead of answering.
template <class Result, class... Entry, class... Args>
Result CallDevice(Result (*entry)(Entry...), Result closed, Args... args) {
  if (!entry) return closed;
  try {
    return entry(args...);
  } catch (const _com_error&) {
    return closed;
  }
}

// Entry 10: bit j set when input A+j of the encoder (index from 0) has a sensor.
uint32_t DeviceSensorStatus(int encoderIndex) {
  return static_cast<uint32_t>(CallDevice(acq::Acquisition().m_deviceFunctions.GetSensorStatus, 0, encoderIndex));
}

// Entry 19: 254, "no sensor named", when the devices cannot say.
int32_t DeviceSensorCode(int32_t channelHandle) {
  return CallDevice(acq::Acquisition().m_deviceFunctions.GetSensorCode, 254, channelHandle);
}

// Appends "%d%c" for the first input of a list and ", %d%c" for the next.
void AppendInputName(CString& text, bool& first, int encoder, TCHAR letter) {
  text.AppendFormat(first ? _T("%d%c") : _T(", %d%c"), encoder, letter);
  first = false;
}

// The inputs needed by encoder i (from 0) that have no sensor and are not
// replaced by constants, appended to the message text; true when any.
bool AppendMissingInputs(int encoderIndex, uint32_t needed, uint32_t detected) {
  bool first = true;
  for (int j = 0; j < 10; ++j) {
    const uint32_t bit = 1u << j;
    if ((needed & bit) == 0 || (detected & bit) != 0) continue;
    if (IsReplacedInput(encoderIndex * 10 + j + 1, true)) continue;
    AppendInputName(g_strMessage, first, encoderIndex + 1, static_cast<TCHAR>(_T('A') + j));
  }
  return !first;
}

void RemindReplacedInputs(HWND owner) {
  g_strMessage = LoadLangString(752);
  bool first = true;
  // The whole table up to its end mark: entries past the fortieth are the
  // balance platform's, which the user is reminded of as well.
  for (const TReplacedInput& input : g_ReplacedInputs) {
    if (input.nChannel == -1) break;
    if (input.nChannel <= 0) continue;
    const int n = input.nChannel;
    AppendInputName(g_strMessage, first, (n - 1) / 10 + 1, static_cast<TCHAR>(_T('A') + (n - 1) % 10));
  }
  ShowAppMessage(owner, g_strMessage, MB_OK | MB_ICONWARNING);
}

bool SensorMatches(int32_t code, int sensorType) {
  if (code == 253 || code == 254) return true;  // the bridge cannot name the sensor
  if (code == sensorType) return true;
  return code == 1000 && (sensorType == 0 || sensorType == 19);
}

// One kind of calibration scheme and the program's choice for it.
struct UnitCheck {
  int32_t count;   // channels of this kind in the channel set
  int chosen;      // the unit chosen in the program
  bool seen = false;
  bool matched = false;
  int unit = -1;   // the last scheme's unit; -1 none
};

void ApplyScheme(UnitCheck& check, int unit) {
  if (check.count <= 0 || check.matched) return;
  check.seen = true;
  if (unit >= 0) check.unit = unit;
  if (check.unit == check.chosen) check.matched = true;
}

void AppendUnitLine(const UnitCheck& check, int lineText, int firstUnitText, int secondUnitText) {
  if (!check.seen || check.matched) return;
  // A force scheme of another unit is named by the first unit's text.
  const CString unitName = LoadLangString(check.unit == 1 ? secondUnitText : firstUnitText);
  g_strMessage.AppendFormat(LoadLangString(lineText), unitName.GetString());
}

}  // namespace

bool CheckEncoderInputsConnected(HWND owner, bool& reminded, ISessionChannelSet* channelSet) {
  for (int i = 0; i < g_nNumberOfEncoders && i < 4; ++i) {
    const uint32_t detected = DeviceSensorStatus(i);
    const auto needed = static_cast<uint32_t>(static_cast<int32_t>(g_nNeededInputMask[i]));
    if (detected == needed) continue;
    g_strMessage = LoadLangString(751);
    if (AppendMissingInputs(i, needed, detected)) {
      ShowAppMessage(owner, g_strMessage, MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  const BYTE protocol = g_nCurrentEncoderProtocol;
  if ((protocol == 0 || protocol == 1 || protocol == 4 || protocol == 7) && !CheckInputSensorTypes(owner, channelSet)) {
    return false;
  }
  if (g_ReplacedInputs[0].nChannel != -1 && !reminded) {
    RemindReplacedInputs(owner);
    reminded = true;
  }
  return true;
}

bool CheckInputSensorTypes(HWND owner, ISessionChannelSet* channelSet) {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase database;
  if (!OpenDataFile(database, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowSessionWarningWithName(owner, 189, setName);
    return false;
  }
  CRecPhysChan channels(&database);
  if (!OpenRecordQuery(channels, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), true)) {
    ReportOutdatedDataFile(owner, setName);
    return false;
  }
  bool wrong = false;
  int32_t runningHandle = 0;
  g_strMessage = LoadLangString(478);
  ForEachRow(channels, [&] {
    if (IsReplacedInput(channels.PChannelNumber, true)) return true;
    int32_t handle = runningHandle;
    if (channelSet) {
      // A channel the set does not hold has no device channel to ask.
      if (!channelSet->FindPhysChannelHandle(channels.PChannelNumber, handle)) return true;
    } else {
      ++runningHandle;
    }
    if (SensorMatches(DeviceSensorCode(handle), channels.SensorType)) return true;
    const TCHAR letter = channels.EncoderChannel.IsEmpty() ? _T('?') : channels.EncoderChannel[0];
    bool first = !wrong;
    AppendInputName(g_strMessage, first, channels.EncoderNumber, letter);
    wrong = true;
    return true;
  });
  if (!wrong) return true;
  ShowAppMessage(owner, g_strMessage, MB_OK | MB_ICONWARNING);
  return false;
}

int32_t CheckChannelUnitsMatch(HWND owner, int32_t temperatureCount, int32_t forceCount, int32_t currentCount) {
  UnitCheck temperature{temperatureCount, g_nTemperatureUnit};
  UnitCheck force{forceCount, g_nForceUnit};
  UnitCheck current{currentCount, g_nCurrentUnit};
  const DeviceFunctionTable& devices = acq::Acquisition().m_deviceFunctions;
  const int32_t schemes = CallDevice(devices.GetCalibrationSchemeCount, -1);
  for (int32_t scheme = 0; scheme < schemes; ++scheme) {
    const int32_t sensorType = CallDevice(devices.GetCalibrationSchemeSensorType, -1, scheme);
    const int32_t unitType = CallDevice(devices.GetCalibrationSchemeUnitType, -1, scheme);
    if (sensorType == 17) {
      ApplyScheme(temperature, unitType == 5 ? 0 : 1);
    } else if (sensorType == 18) {
      ApplyScheme(force, unitType == 17 ? 0 : unitType == 18 ? 1 : -1);
    } else if (sensorType == 133) {
      ApplyScheme(current, unitType == 20 ? 0 : 1);
    }
  }
  g_strMessage = LoadLangString(2124);
  const int length = g_strMessage.GetLength();
  AppendUnitLine(temperature, 2125, 555, 556);
  AppendUnitLine(force, 2126, 2112, 2113);
  AppendUnitLine(current, 2127, 2116, 2117);
  if (g_strMessage.GetLength() == length) return 0;
  g_strMessage += LoadLangString(711);
  const int answer = ShowAppMessage(owner, g_strMessage, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  return answer == IDYES ? 2 : 1;
}
