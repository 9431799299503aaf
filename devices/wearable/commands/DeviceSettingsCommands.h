// The recorder's settings outside a session: clock, screen, recording,
// sound volumes, language, temperature, battery, variables, default
// programs and messages; and its power events.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/commands/SimpleCommand.h"

namespace QZR::Orvo::Commands {

// Splits text at separator into three numbers: each piece runs to the next
// separator, at most 9 characters of it count, read as a decimal integer
// (blanks, a sign, digits; none gives 0).
void SplitNumbers(const std::string& text, char separator, uint16_t* out);

// Year, month, day, hour, minute, second, as "Date" "2024-03-07" and
// "Time" "09:05:00"; read back piece by piece without a range check.
struct DateTimeContent {
  // The date takes indexes 0 to 2 and the time 3 to 5, filled by two separate splits. Untouched
  // fields are written as "0000-00-00" and "00:00:00".
  uint16_t fields[6] = {};
  // Pads with zeros but does not shorten: a year of 7 becomes "0007", while a minute of 123 keeps
  // its three digits.
  nlohmann::json Write() const;
  // Reads the date before the time, so a "Time" that cannot be read throws with the new date
  // already stored.
  void Read(const nlohmann::json& json);
};

// 0 is the "Feedback" volume, any other type the "Prompt" one.
struct SoundVolumeContent {
  int32_t type = 0;
  // Read asks for this member even where withVolume is false, since only Write looks at that flag.
  uint8_t volume = 0;
  bool withVolume = true;  // a request for a volume carries only "Type"
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// 0 "EN" .. 7 "PL"; a value outside the table is written as "", and a text
// outside it fails the read.
struct LanguageContent {
  // Keeps its earlier value when the text is not found, because Read assigns only on a match. The
  // comparison is exact, so "en" does not match "EN".
  int32_t language = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// Used both by the answer to GetBatteryStatus and by the critical level event, so a change to its
// members affects the two alike.
struct BatteryContent {
  uint8_t stateOfCharge = 0;
  uint16_t voltage = 0;
  // A flag held as a number: Write turns any non-zero value into true, and Read stores 1 or 0.
  uint8_t charging = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// One named value for SetVariable. Read stores the name first, so a value that cannot be read
// leaves the new name beside the old value.
struct VariableContent {
  std::string name;
  int32_t value = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

namespace names {
// These arrays serve as template arguments, which a string literal cannot do directly. Being
// inline, each has one address in the whole program, so an alias such as
// CommandSetDeviceDateTimeRequest is the same type in every source file that includes this header.
inline constexpr char kSetDateTime[] = "SetDeviceDateTime";
inline constexpr char kGetDateTime[] = "GetDeviceDateTime";
inline constexpr char kSetContrast[] = "SetDeviceScreenContrast";
inline constexpr char kGetContrast[] = "GetDeviceScreenContrast";
inline constexpr char kSetBrightness[] = "SetDeviceScreenBrightness";
inline constexpr char kGetBrightness[] = "GetDeviceScreenBrightness";
inline constexpr char kSetRecording[] = "SetDeviceRecordingSetting";
inline constexpr char kGetRecording[] = "GetDeviceRecordingSetting";
inline constexpr char kSetVolume[] = "SetDeviceSoundVolume";
// The request under this name carries SoundVolumeContent as the answer does. withVolume starts as
// true there, so it has to be cleared for a request with only "Type".
inline constexpr char kGetVolume[] = "GetDeviceSoundVolume";
inline constexpr char kGetLanguage[] = "GetDeviceLanguage";
// The text begins with "Restricted", unlike those of the other setters, and the aliases built on
// it carry the same prefix.
inline constexpr char kSetLanguage[] = "RestrictedSetDeviceLanguage";
inline constexpr char kGetTemperature[] = "GetTemperature";
inline constexpr char kGetBattery[] = "GetBatteryStatus";
inline constexpr char kSetVariable[] = "SetVariable";
inline constexpr char kRestorePrograms[] = "RestoreDefaultPrograms";
inline constexpr char kDismissMessage[] = "DismissMessage";
// This and the next two name events rather than commands: their aliases use SimpleEvent and have
// no request beside them.
inline constexpr char kBatteryCritical[] = "BatteryLevelCritical";
// Ends in "Change", while the alias EventDevicePowerChangedResponse says "Changed"; the alias name
// is no guide to the text.
inline constexpr char kDevicePower[] = "DevicePowerChange";
inline constexpr char kBatteryPower[] = "BatteryPowerChange";
// From here on the texts are member names inside the content, not command names: they go to
// NumberMember for numbers and FlagMember for flags.
inline constexpr char kContrast[] = "Contrast";
inline constexpr char kBrightness[] = "Brightness";
inline constexpr char kSetting[] = "Setting";
// Paired with uint16_t in its alias, where contrast, brightness and the recording setting use
// uint8_t.
inline constexpr char kTemperature[] = "Temperature";
inline constexpr char kPowerOn[] = "PowerOn";
inline constexpr char kExtSource[] = "ExtSource";
}  // namespace names

using CommandSetDeviceDateTimeRequest = SimpleRequest<names::kSetDateTime, DateTimeContent>;
using CommandSetDeviceDateTimeResponse = SimpleResponse<names::kSetDateTime>;
using CommandGetDeviceDateTimeRequest = SimpleRequest<names::kGetDateTime>;
using CommandGetDeviceDateTimeResponse = SimpleResponse<names::kGetDateTime, DateTimeContent>;
using CommandSetDeviceScreenContrastRequest = SimpleRequest<names::kSetContrast, NumberMember<uint8_t, names::kContrast>>;
using CommandSetDeviceScreenContrastResponse = SimpleResponse<names::kSetContrast>;
using CommandGetDeviceScreenContrastRequest = SimpleRequest<names::kGetContrast>;
using CommandGetDeviceScreenContrastResponse =
    SimpleResponse<names::kGetContrast, NumberMember<uint8_t, names::kContrast>>;
using CommandSetDeviceScreenBrightnessRequest =
    SimpleRequest<names::kSetBrightness, NumberMember<uint8_t, names::kBrightness>>;
using CommandSetDeviceScreenBrightnessResponse = SimpleResponse<names::kSetBrightness>;
using CommandGetDeviceScreenBrightnessRequest = SimpleRequest<names::kGetBrightness>;
using CommandGetDeviceScreenBrightnessResponse =
    SimpleResponse<names::kGetBrightness, NumberMember<uint8_t, names::kBrightness>>;
using CommandSetDeviceRecordingSettingRequest =
    SimpleRequest<names::kSetRecording, NumberMember<uint8_t, names::kSetting>>;
using CommandSetDeviceRecordingSettingResponse = SimpleResponse<names::kSetRecording>;
using CommandGetDeviceRecordingSettingRequest = SimpleRequest<names::kGetRecording>;
using CommandGetDeviceRecordingSettingResponse =
    SimpleResponse<names::kGetRecording, NumberMember<uint8_t, names::kSetting>>;
using CommandSetDeviceSoundVolumeRequest = SimpleRequest<names::kSetVolume, SoundVolumeContent>;
using CommandSetDeviceSoundVolumeResponse = SimpleResponse<names::kSetVolume>;
using CommandGetDeviceSoundVolumeRequest = SimpleRequest<names::kGetVolume, SoundVolumeContent>;
using CommandGetDeviceSoundVolumeResponse = SimpleResponse<names::kGetVolume, SoundVolumeContent>;
using CommandGetDeviceLanguageRequest = SimpleRequest<names::kGetLanguage>;
using CommandGetDeviceLanguageResponse = SimpleResponse<names::kGetLanguage, LanguageContent>;
using CommandRestrictedSetDeviceLanguageRequest = SimpleRequest<names::kSetLanguage, LanguageContent>;
using CommandRestrictedSetDeviceLanguageResponse = SimpleResponse<names::kSetLanguage>;
using CommandGetTemperatureRequest = SimpleRequest<names::kGetTemperature>;
using CommandGetTemperatureResponse = SimpleResponse<names::kGetTemperature, NumberMember<uint16_t, names::kTemperature>>;
using CommandGetBatteryStatusRequest = SimpleRequest<names::kGetBattery>;
using CommandGetBatteryStatusResponse = SimpleResponse<names::kGetBattery, BatteryContent>;
using CommandSetVariableRequest = SimpleRequest<names::kSetVariable, VariableContent>;
using CommandSetVariableResponse = SimpleResponse<names::kSetVariable>;
using CommandRestoreDefaultProgramsRequest = SimpleRequest<names::kRestorePrograms>;
using CommandRestoreDefaultProgramsResponse = SimpleResponse<names::kRestorePrograms>;
using CommandDismissMessageRequest = SimpleRequest<names::kDismissMessage>;
using CommandDismissMessageResponse = SimpleResponse<names::kDismissMessage>;

using EventBatteryLevelCriticalResponse = SimpleEvent<names::kBatteryCritical, BatteryContent>;
using EventDevicePowerChangedResponse = SimpleEvent<names::kDevicePower, FlagMember<names::kPowerOn>>;
using EventBatteryPowerChangedResponse = SimpleEvent<names::kBatteryPower, FlagMember<names::kExtSource>>;

}  // namespace QZR::Orvo::Commands
