/*
 * Turns engine errors into COM errors, looks up the control's texts, reports its version and waits
 * without blocking the message queue. The error path runs from ReportException through
 * ReportErrorText, which adds the class's ProgID before handing over to com::ReportError.
 * GetModuleVersion uses the same path for its one failure, so its callers can answer the result
 * directly. Texts come from a constant table and the version from a constant array, so nothing
 * here changes shared state of its own.
 */
#include "devices/live/QZRBaseHelpers.h"

#include <cstdio>
#include <iterator>

#include "com/Activation.h"
#include "com/ComTypes.h"
#include "com/ErrorInfo.h"
#include "com/TaskMem.h"
#include "devices/live/CQZRLiveControl.h"
#include "win32/Message.h"
#include "win32/Time.h"
#include "win32/Utf.h"
#include "win32/Wait.h"

namespace {

// Linux shared libraries carry no version resource, so the control's file
// version is kept here, in this one place.
constexpr WORD kControlVersion[4] = {5, 2, 0, 1};

// The device controls' string table: the display names of protocols and
// encoder models (whose texts live with the name lookups themselves), then
// the texts of the calibration database, its sensor and unit type names and
// the common dialogs.
struct TextEntry {
  UINT id;
  const TCHAR* text;
};

// Numbers have gaps (22571 to 22577, for instance) and the model numbers do not follow them: 26630
// is model 6, 26634 is model 1. The table stores the pointers that the name lookups return, so
// those texts must stay valid as long as the table is used. Some texts are printf formats, such as
// 22558 with two floating-point values and a string; they are handed out unformatted.
const TextEntry kTexts[] = {
    {26630, GetModelDisplayName(6)},    {26631, GetModelDisplayName(7)},    {26632, GetModelDisplayName(5)},
    {26633, GetModelDisplayName(9)},    {26634, GetModelDisplayName(1)},    {26635, GetModelDisplayName(2)},
    {26636, GetModelDisplayName(4)},    {26637, GetModelDisplayName(3)},    {26638, GetProtocolDisplayName(1)},
    {26639, GetProtocolDisplayName(2)}, {26640, GetProtocolDisplayName(3)}, {26641, GetProtocolDisplayName(4)},
    {26642, GetProtocolDisplayName(7)}, {26643, GetProtocolDisplayName(9)}, {26644, GetProtocolDisplayName(6)},
    {26646, GetProtocolDisplayName(5)}, {26673, GetProtocolDisplayName(0)}, {26703, GetProtocolDisplayName(10)},
    {26704, GetModelDisplayName(10)},
    {22528, u"Sensor Disconnected"},
    {22529, u"Encoder serial number"},
    {22530, u"Calibration status"},
    {22531, u"Calibration done"},
    {22532, u"Calibration due"},
    {22533, u"No calibration scheme defined"},
    {22534, u"Zeroing status"},
    {22535, u"Zeroing done"},
    {22536, u"Zeroing was never performed"},
    {22537, u"No zeroing scheme defined"},
    {22538, u"Calibration was never performed"},
    {22539, u"No error"},
    {22540, u"The MSXML library could not be loaded."},
    {22541, u"An unexpected error occurred while releasing an MS-XML instance."},
    {22542, u"The specified database file could not be found."},
    {22543, u"The specified database file cannot be accessed. Is it already open?"},
    {22544, u"The specified database file has an invalid format. Verify file structure."},
    {22545, u"A calibration scheme was found but it is missing the attribute 'sensor_type'."},
    {22546, u"A calibration scheme was found but it is missing the attribute 'unit_type'."},
    {22547, u"Failed to allocate required memory."},
    {22548, u"Failed to create IQZRSensCalData object."},
    {22549, u"An unexpected error occurred while enumerating QZRLive channels."},
    {22550, u"Failed to add an internal data channel to dynamic array."},
    {22551, u"Failed to parse a calibration channel item within the database."},
    {22552, u"Failed to close database file."},
    {22553, u"Failed to save/update database file."},
    {22554, u"Failed to retrieve IQZRLive interface from a passed parameter."},
    {22555, u"The supplied IQZRSensCalData pointer is not valid."},
    {22556, u"&Next --->"},
    {22557, u"User Entry"},
    {22558, u"The expected entry should be in the %6.3f to %6.3f %s range."},
    {22559, u"Invalid Entry..."},
    {22560, u"&Finish"},
    {22561, u"Calibration calculation failed..."},
    {22562, u"&Zero"},
    {22563, u"&Cancel"},
    {22564, u"&Calibrate"},
    {22565, u"&Cancel"},
    {22566, u"The calibration calculation failed because the two acquired points were too close."},
    {22567, u"You are attempting to zero a sensor that has not yet been calibrated.\n This is NOT recommended.\nWould you like to proceed?"},
    {22568, u"Sensor calibration and zeroing warning dialog"},
    {22569, u"Do you want to exit without saving the new zeroing and/or calibration values?"},
    {22570, u"&About..."},
    {22578, u"The calibration schemes database is not loaded."},
    {22579, u"The user calibration database is not loaded."},
    {22580, u"The SchemesPath property is not set."},
    {22581, u"The DatabasePath property is not set."},
    {22583, u"MSXML Error: "},
    {26624, u"Filename"},
    {26626, u"Path"},
    {26627, u"Version"},
    {26628, u"Channel"},
    {26629, u"Encoder"},
    {26647, u"Algometer"},
    {26648, u"AV Sync"},
    {26649, u"EEG"},
    {26650, u"Kelvra"},
    {26651, u"Kelvra3"},
    {26652, u"EKG-Z"},
    {26653, u"Offline"},
    {26654, u"Force"},
    {26655, u"Goniometer"},
    {26656, u"HR BVP"},
    {26657, u"Inclinometer"},
    {26658, u"Pellun"},
    {26659, u"Pellun Pro 1600"},
    {26660, u"Pellun Pro 400"},
    {26661, u"Pellun-Z"},
    {26663, u"Corvix 3/3G Internal"},
    {26664, u"Corvix 3/3G Zero Crossing"},
    {26665, u"Corvix Aurelon Internal"},
    {26666, u"Current Detector"},
    {26667, u"Respiration"},
    {26668, u"Skin cond."},
    {26669, u"Temperature"},
    {26670, u"Unconnected"},
    {26671, u"???"},
    {26672, u"Voltage Isolator"},
    {26674, u"Ampere"},
    {26675, u"Encoder Count"},
    {26676, u"Degree Celcius"},
    {26677, u"Degree Farenheit"},
    {26678, u"Degree"},
    {26679, u"Encoder Volt"},
    {26680, u"Kilogram"},
    {26681, u"Pound"},
    {26682, u"Milliampere"},
    {26683, u"RMS milliVolt"},
    {26685, u"Percent"},
    {26686, u"Pressure Unit"},
    {26687, u"Sensor milliVolt"},
    {26688, u"Sensor microVolt"},
    {26689, u"Sensor Volt"},
    {26690, u"Siemens"},
    {26691, u"microSiemens"},
    {26692, u"RMS microVolt"},
    {26693, u"RMS Volt"},
    {26695, u"QZRAPI Warning Dialog"},
    {26696, u"QZRAPI Error Dialog"},
    {26702, u"pIR"},
};

// A linear search in which the first match wins, so a second entry with the same number would
// never be found.
const TCHAR* FindText(UINT id) {
  for (const TextEntry& entry : kTexts)
    if (entry.id == id) return entry.text;
  // Null is what makes LoadResourceText build its placeholder.
  return nullptr;
}

// The ProgID of `clsid`, or empty when the class has none.
std::u16string ProgIdOf(REFCLSID clsid) {
  LPOLESTR progId = nullptr;
  // A class without a registered ProgID is not an error here: the empty result makes
  // ReportErrorText pass no source.
  if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return {};
  std::u16string result(progId);
  // The string was allocated by COM for the caller, so it is freed here once the copy is made.
  CoTaskMemFree(progId);
  return result;
}

}  // namespace

HRESULT ReportException(REFCLSID clsid, REFIID iid, const CQZRAPI_Exception& exception) {
  // A code of 0 equals S_OK, and answering it would make a failed call look successful to the COM
  // caller.
  const HRESULT code = exception.m_eErrorCode ? static_cast<HRESULT>(exception.m_eErrorCode) : DISP_E_EXCEPTION;
  return ReportErrorText(clsid, iid, code, BuildErrorText(exception));
}

HRESULT ReportErrorText(REFCLSID clsid, REFIID iid, HRESULT code, const std::u16string& text) {
  const std::u16string source = ProgIdOf(clsid);
  // A null source, not an empty string, stands for a class without a ProgID.
  return com::ReportError(code, text.c_str(), source.empty() ? nullptr : source.c_str(), iid);
}

// Callers have to test the returned length, not whether `text` is empty, because the placeholder
// is put in `text` on failure too.
int LoadResourceText(std::u16string& text, UINT id) {
  if (const TCHAR* found = FindText(id)) {
    text = found;
    // Counts UTF-16 code units, without a terminator.
    return static_cast<int>(text.size());
  }
  char missing[40];
  // Short numbers are padded to five digits, so 99 gives "<STRING_00099_NOT_FOUND>". Even a
  // ten-digit number needs only 30 bytes with the terminator, so it fits the buffer.
  std::snprintf(missing, sizeof missing, "<STRING_%05u_NOT_FOUND>", id);
  text = win32::FromUtf8(missing);
  return 0;
}

DWORD PackModuleVersion(const WORD parts[4]) {
  // For 5, 2, 0, 1 the result is 0x05020001. The first two parts are cut to 8 bits, so 256 would
  // become 0, while the fourth keeps its 16 bits. The third part is not in the packed value; a
  // caller who needs it must ask GetModuleVersion for the separate parts.
  return (DWORD{static_cast<BYTE>(parts[0])} << 24) | (DWORD{static_cast<BYTE>(parts[1])} << 16) | parts[3];
}

HRESULT GetModuleVersion(REFCLSID clsid, REFIID iid, DWORD* version, WORD* parts) {
  // `version` is required and checked first, so `parts` is left untouched on failure.
  if (!version) return ReportException(clsid, iid, CQZRAPI_Exception(QZRAPI_E_INVALID_POINTER));
  *version = PackModuleVersion(kControlVersion);
  // `parts` must have room for four values.
  if (parts) std::copy(std::begin(kControlVersion), std::end(kControlVersion), parts);
  return S_OK;
}

// Handlers run inside this call, so the caller must be ready for its own code to be entered again
// before the wait returns. A wait of 0 returns at once without dispatching anything.
void WaitPumpingMessages(DWORD milliseconds) {
  // The sum may wrap: starting at 0xFFFFFFF0, a wait of 100 ends at 0x54, and the difference still
  // comes out as 100. The length must stay below 2^31, or the signed difference starts out
  // negative and the wait ends immediately.
  const DWORD end = timeGetTime() + milliseconds;
  // Signed difference, so the clock wrapping round does not end the wait.
  auto remaining = [end] { return static_cast<int32_t>(end - timeGetTime()); };
  bool quit = false;
  int exitCode = 0;
  while (remaining() > 0) {
    MSG msg;
    // The time is checked again before each message, so a steady flow of messages cannot prolong
    // the wait. One slow handler still can.
    while (remaining() > 0 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        exitCode = static_cast<int>(msg.wParam);
        // The quit message does not shorten the wait; the remaining messages are still dispatched
        // until the time is up.
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    // Dispatching took time, so the rest is measured again. A negative rest must not reach the
    // call below: -1 cast to DWORD is INFINITE.
    const int32_t left = remaining();
    if (left <= 0) break;
    // Sleeps until new input arrives or the time runs out, which avoids polling the queue.
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT) == WAIT_TIMEOUT) break;
  }
  // Posted only after the loop, because PeekMessage above would otherwise take it out of the queue
  // again.
  if (quit) PostQuitMessage(exitCode);
}
