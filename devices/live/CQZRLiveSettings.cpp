/*
 * Fills the live control's settings from a registry key of the current user, or creates that key
 * with the defaults when it cannot be opened. Two tables pair value names with fields, and both
 * the writing and the reading walk them, so a row added there is saved and loaded without further
 * code. One double travels outside the tables as two DWORD halves. A stored value that is missing
 * or of the wrong type leaves its field as it was, which during a load means the default. Loading
 * returns a fresh object and does not touch the process-wide one.
 */
#include "devices/live/CQZRLiveSettings.h"

#include <bit>
#include <functional>
#include <vector>

#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

constexpr DWORD kMaxStringUnits = 260;

// The field is reached through a function because some fields lie in the nested `detect` struct,
// which a pointer to a member of CQZRLiveSettings cannot reach.
struct DwordValue {
  const char16_t* name;
  std::function<int32_t&(CQZRLiveSettings&)> field;
};

// Every DWORD value that is read back, in the order they are written.
const std::vector<DwordValue>& DwordValues() {
  static const std::vector<DwordValue> values = {
      {u"DetectTime19200", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.detectTime19200; }},
      {u"DetectTime38400", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.detectTime38400; }},
      {u"DetectTime9600", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.detectTime9600; }},
      {u"DetectTimeAurelonFlex", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.detectTimeAurelonFlex; }},
      {u"DetectTimeAurelonPro", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.detectTimeAurelonPro; }},
      {u"DetectTimeTCP", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.detectTimeTCP; }},
      {u"DetectTimeUDP", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.detectTimeUDP; }},
      {u"DetectTimeAurelonCorvix", [](CQZRLiveSettings& s) -> int32_t& { return s.detectTimeAurelonCorvix; }},
      {u"DefaultUDPPort", [](CQZRLiveSettings& s) -> int32_t& { return s.defaultUDPPort; }},
      {u"DefaultTCPPort", [](CQZRLiveSettings& s) -> int32_t& { return s.defaultTCPPort; }},
      {u"PortScanCount", [](CQZRLiveSettings& s) -> int32_t& { return s.portScanCount; }},
      {u"LatencyTimer", [](CQZRLiveSettings& s) -> int32_t& { return s.latencyTimer; }},
      {u"WTSI", [](CQZRLiveSettings& s) -> int32_t& { return s.wtsi; }},
      {u"WTP", [](CQZRLiveSettings& s) -> int32_t& { return s.wtp; }},
      {u"ShowTrayIcon", [](CQZRLiveSettings& s) -> int32_t& { return s.showTrayIcon; }},
      {u"DefaultEncoderTimeoutPeriod",
       [](CQZRLiveSettings& s) -> int32_t& { return s.detect.defaultEncoderTimeoutPeriod; }},
      {u"SequencialCOMPortsScan", [](CQZRLiveSettings& s) -> int32_t& { return s.sequencialCOMPortsScan; }},
      {u"DebugShowZentrTempRawValue", [](CQZRLiveSettings& s) -> int32_t& { return s.debugShowZentrTempRawValue; }},
      {u"DebugShowZentrScRawValue", [](CQZRLiveSettings& s) -> int32_t& { return s.debugShowZentrScRawValue; }},
      {u"DebugShowZentrBattRawValue", [](CQZRLiveSettings& s) -> int32_t& { return s.debugShowZentrBattRawValue; }},
      {u"DebugShowZentrChecksumInfo", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.debugShowZentrChecksumInfo; }},
      {u"DebugShowZentrParserStateInfo",
       [](CQZRLiveSettings& s) -> int32_t& { return s.detect.debugShowZentrParserStateInfo; }},
      {u"DebugShowZentrCpuUsageInfo", [](CQZRLiveSettings& s) -> int32_t& { return s.detect.debugShowZentrCpuUsageInfo; }},
      {u"DebugSaveRawBinaryStream", [](CQZRLiveSettings& s) -> int32_t& { return s.debugSaveRawBinaryStream; }},
  };
  return values;
}

// A plain member pointer is enough here, as the strings lie directly in the settings struct.
struct StringValue {
  const char16_t* name;
  std::u16string CQZRLiveSettings::*field;
};

const StringValue kStringValues[] = {
    {u"DefaultConnectionHostname", &CQZRLiveSettings::defaultConnectionHostname},
    {u"DumpOnDetectFailureFN", &CQZRLiveSettings::dumpOnDetectFailureFN},
    {u"SDAFilterBankFile", &CQZRLiveSettings::sdaFilterBankFile},
};

// Written with the defaults, never read back.
const char16_t* const kWriteOnlyDwords[] = {u"ForceAurelonCorvix2QuorvelAurelon", u"DebugShowZentrStackUsageInfo"};

// The registry has no type for a double, so its 64 bits are kept as two DWORDs; both names must be
// present for the value to be read back.
constexpr const char16_t* kSaeHigh = u"SAE_FudgeFactorHighPart";
constexpr const char16_t* kSaeLow = u"SAE_FudgeFactorLowPart";

// Owns one registry handle and closes it at scope end. The handle stays null when the open or
// create call fails, and then nothing is closed.
class Key {
 public:
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Signed fields arrive here cast to unsigned: -1 is stored as 0xFFFFFFFF, and the cast in
// ReadValues turns it back into -1.
void WriteDword(HKEY key, const char16_t* name, uint32_t value) {
  RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void WriteString(HKEY key, const char16_t* name, const std::u16string& value) {
  // The size is in bytes and includes the terminator, which ReadString insists on: "localhost" is
  // written as (9 + 1) * 2 = 20 bytes.
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

// Assigns `value` only on success, so the caller can tell a stored 0 from a missing value by the
// result.
bool ReadDword(HKEY key, const char16_t* name, uint32_t& value) {
  DWORD type = 0;
  uint32_t data = 0;
  // In and out: the buffer's size going in, the stored size coming back, which is why it can be
  // checked below.
  DWORD size = sizeof data;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS) return false;
  if (type != REG_DWORD || size != sizeof data) return false;
  value = data;
  return true;
}

// A string of at most 260 units with its terminator, of a string type.
bool ReadString(HKEY key, const char16_t* name, std::u16string& value) {
  DWORD type = 0;
  // A longer value makes the query fail with ERROR_MORE_DATA, so it is ignored as a whole and not
  // cut short. With the terminator, the longest text is 259 units.
  char16_t data[kMaxStringUnits] = {};
  DWORD size = sizeof data;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS) return false;
  // An expandable string is taken as stored; variables such as %TEMP% in it are not replaced.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  const DWORD units = size / sizeof(char16_t);
  // The registry does not guarantee a terminator, so a value without one is refused. The zero test
  // must come first, or the index would wrap below the buffer.
  if (units == 0 || data[units - 1] != u'\0') return false;
  // Drops the terminator: 20 bytes are 10 units, of which 9 are kept. A stored empty string is one
  // unit and succeeds, so it replaces a default that is not empty.
  value.assign(data, units - 1);
  return true;
}

void WriteDefaults(HKEY key, CQZRLiveSettings& defaults) {
  for (const auto& value : DwordValues()) WriteDword(key, value.name, static_cast<uint32_t>(value.field(defaults)));
  for (const auto& value : kStringValues) WriteString(key, value.name, defaults.*value.field);
  for (const char16_t* name : kWriteOnlyDwords) WriteDword(key, name, 0);
  // Splits the bit pattern, not the number, so no precision is lost: 0.999 is 0x3FEFF7CED916872B,
  // stored as 0x3FEFF7CE and 0xD916872B.
  const auto bits = std::bit_cast<uint64_t>(defaults.saeFudgeFactor);
  WriteDword(key, kSaeHigh, static_cast<uint32_t>(bits >> 32));
  WriteDword(key, kSaeLow, static_cast<uint32_t>(bits));
}

void ReadValues(HKEY key, CQZRLiveSettings& settings) {
  for (const auto& value : DwordValues()) {
    uint32_t data = 0;
    if (ReadDword(key, value.name, data)) value.field(settings) = static_cast<int32_t>(data);
  }
  // The result can be ignored because ReadString leaves the field alone when it fails.
  for (const auto& value : kStringValues) ReadString(key, value.name, settings.*value.field);
  uint32_t high = 0;
  uint32_t low = 0;
  // Half of a stored pair joined with half of the default would give an unrelated number, so the
  // field changes only when both reads succeed.
  if (ReadDword(key, kSaeHigh, high) && ReadDword(key, kSaeLow, low))
    settings.saeFudgeFactor = std::bit_cast<double>((static_cast<uint64_t>(high) << 32) | low);
}

}  // namespace

CQZRLiveSettings CQZRLiveSettings::Load() {
  CQZRLiveSettings settings;
  Key key;
  // Read access is enough for an existing key. Values absent from it are not added; they just keep
  // their defaults in the returned object.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, key.Out()) == ERROR_SUCCESS) {
    ReadValues(key.Get(), settings);
    return settings;
  }
  Key created;
  // When the key cannot be created either, the defaults are still returned, so the caller gets
  // usable settings without an error.
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     created.Out(), nullptr) == ERROR_SUCCESS)
    WriteDefaults(created.Get(), settings);
  return settings;
}

// Holds the in-class defaults until a caller assigns to it through the reference; the first call
// constructs it.
CQZRLiveSettings& QZRLiveGlobalSettings() {
  static CQZRLiveSettings settings;
  return settings;
}
