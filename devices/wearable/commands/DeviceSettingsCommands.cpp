/*
 * Converts the content of the settings commands between plain members and JSON. Each content type
 * pairs a Write that builds the object with a Read that fills the members from one. A member that
 * cannot be read throws out of Read, with those before it already stored. Dates and times go
 * through SplitNumbers, which the diagnostic contents use as well.
 */
#include "devices/wearable/commands/DeviceSettingsCommands.h"

#include <cstdio>
#include <cstdlib>

namespace QZR::Orvo::Commands {

namespace {

// The position is the language number, so "DE" is 6; the order must hold, and both users below
// repeat the length 8.
constexpr const char* kLanguages[] = {"EN", "ES", "ZH", "FR", "IT", "JP", "DE", "PL"};

}  // namespace

void SplitNumbers(const std::string& text, char separator, uint16_t* out) {
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = text.find(separator, start);
    // Nine characters at most keep strtol within a 32-bit long; the cast then keeps the low 16
    // bits, so "70000" gives 4464.
    const std::string piece = text.substr(start, std::min<size_t>(end == std::string::npos ? std::string::npos : end - start, 9));
    out[i] = static_cast<uint16_t>(std::strtol(piece.c_str(), nullptr, 10));
    if (end == std::string::npos) {
      // Pieces that are not there count as 0: "12:30" gives 12, 30, 0. All three outputs are thus
      // set whatever the text.
      for (int j = i + 1; j < 3; ++j) out[j] = 0;
      return;
    }
    // A separator at the very end makes start equal to the length, where substr still returns an
    // empty piece.
    start = end + 1;
  }
}

nlohmann::json DateTimeContent::Write() const {
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", fields[0], fields[1], fields[2]);
  std::snprintf(time, sizeof time, "%02u:%02u:%02u", fields[3], fields[4], fields[5]);
  return {{"Date", date}, {"Time", time}};
}

void DateTimeContent::Read(const nlohmann::json& json) {
  SplitNumbers(ReadString(json, "Date"), '-', fields);
  SplitNumbers(ReadString(json, "Time"), ':', fields + 3);
}

nlohmann::json SoundVolumeContent::Write() const {
  nlohmann::json content = {{"Type", type != 0 ? "Prompt" : "Feedback"}};
  if (withVolume) content["Volume"] = volume;
  return content;
}

void SoundVolumeContent::Read(const nlohmann::json& json) {
  volume = ReadNumber<uint8_t>(json, "Volume");
  // Any text but "Feedback" becomes 1, so a type of 5 is written as "Prompt" and comes back as 1.
  type = ReadString(json, "Type") == "Feedback" ? 0 : 1;
}

nlohmann::json LanguageContent::Write() const {
  return {{"Language", language >= 0 && language < 8 ? kLanguages[language] : ""}};
}

void LanguageContent::Read(const nlohmann::json& json) {
  const std::string& text = ReadString(json, "Language");
  for (int32_t i = 0; i < 8; ++i)
    if (text == kLanguages[i]) {
      language = i;
      return;
    }
  throw ReadFailure();
}

nlohmann::json BatteryContent::Write() const {
  return {{"SOC", stateOfCharge}, {"Voltage", voltage}, {"Charging", charging != 0}};
}

void BatteryContent::Read(const nlohmann::json& json) {
  stateOfCharge = ReadNumber<uint8_t>(json, "SOC");
  voltage = ReadNumber<uint16_t>(json, "Voltage");
  charging = ReadBool(json, "Charging") ? 1 : 0;
}

nlohmann::json VariableContent::Write() const {
  return {{"Name", name}, {"Value", static_cast<int64_t>(value)}};
}

void VariableContent::Read(const nlohmann::json& json) {
  name = ReadString(json, "Name");
  value = ReadNumber<int32_t>(json, "Value");
}

}  // namespace QZR::Orvo::Commands
