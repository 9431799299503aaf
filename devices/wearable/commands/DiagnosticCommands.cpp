/*
 * Converts the content of diagnostic and service commands between JSON and records: error log,
 * error states, self test, test jig, device information and file system notices. Fixed character
 * fields are read through FieldText and filled through CopyIntoField, which keep to the size of
 * the field. Readers differ on bad input: the error log keeps its old entries, the self test date
 * and the critical error do nothing if a member is missing, and the others let the failure out.
 */
#include "devices/wearable/commands/DiagnosticCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "devices/wearable/protocol/Enumerations.h"

namespace QZR::Orvo::Commands {

namespace {

// The position is the configFault number, so "SP_25" is 2. Write indexes the table and Read
// searches it, so reordering it changes the meaning of stored numbers.
constexpr const char* kConfigFaults[] = {"SP_1", "SP_12_5", "SP_25", "SP_100", "SN_12_5", "SP_DC"};

// strnlen stops at the field's end, so a field filled to its last byte without a NUL is still read
// within its size.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Copies text into a field of size bytes, cut to leave room for the NUL.
template <size_t N>
void CopyIntoField(char (&field)[N], const std::string& text) {
  // With a field of 8 bytes and a text of 10, n is 7 and the NUL lands at index 7, the last byte.
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

}  // namespace

nlohmann::json ErrorLogContent::Write() const {
  return {{"ErrorLog", std::vector<uint16_t>(std::begin(entries), std::end(entries))}};
}

void ErrorLogContent::Read(const nlohmann::json& json) {
  // Collected in a zeroed local array first, so an unreadable entry half way leaves entries
  // untouched. A log of 3 numbers sets the first three and clears the rest; one of 40 is cut to
  // 32.
  uint16_t read[32] = {};
  try {
    const auto& log = Member(json, "ErrorLog");
    if (!log.is_array()) return;
    const size_t count = std::min<size_t>(log.size(), 32);
    for (size_t i = 0; i < count; ++i) read[i] = static_cast<uint16_t>(NumberBits(log[i]));
  } catch (const ReadFailure&) {
    return;  // no entry of a log that cannot be read
  }
  // The size is taken from entries, so the local array must not be smaller than that member.
  std::memcpy(entries, read, sizeof entries);
}

void ErrorStatusContent::Read(const nlohmann::json& json) {
  reason = ReadNumber<uint16_t>(json, "Reason");
  severity = ReadNumber<uint16_t>(json, "Severity");
}

void SelfTestDateContent::Read(const nlohmann::json& json) {
  // With either member missing the earlier dateTime stays; one that is present but unreadable
  // still throws.
  if (json.is_object() && json.contains("Date") && json.contains("Time")) dateTime.Read(json);
}

ServiceDeviceInfoContent ServiceDeviceInfoContent::From(const OrvoDeviceInfo& info) {
  // The values are placed by position, so their order must follow that of the members in the type.
  return {FieldText(info.productNumber, sizeof info.productNumber), FieldText(info.serialNumber, sizeof info.serialNumber),
          info.productType, info.hwChannels, FieldText(info.fwPartNumber, sizeof info.fwPartNumber)};
}

nlohmann::json ServiceDeviceInfoContent::Write() const {
  return {{"ProductNumber", productNumber}, {"SerialNumber", serialNumber}, {"ProductType", productType},
          {"HardwareConfig", hardwareConfig}, {"CableKey", cableKey}};
}

void ServiceDeviceInfoContent::Read(const nlohmann::json& json) {
  productNumber = ReadString(json, "ProductNumber");
  serialNumber = ReadString(json, "SerialNumber");
  productType = ReadNumber<uint8_t>(json, "ProductType");
  hardwareConfig = ReadNumber<uint8_t>(json, "HardwareConfig");
  cableKey = ReadString(json, "CableKey");
}

nlohmann::json TestJigContent::Write() const {
  return {{"TestNumber", record.testNumber},
          {"TestItems", FieldText(record.testItems, sizeof record.testItems)},
          {"TestValue", record.testValue}};
}

void TestJigContent::Read(const nlohmann::json& json) {
  // resultValue only comes in through Read; Write sends the other three members.
  record.resultValue = ReadNumber<uint16_t>(json, "ResultValue");
  record.testValue = ReadNumber<uint8_t>(json, "TestValue");
  record.testNumber = ReadNumber<uint8_t>(json, "TestNumber");
  CopyIntoField(record.testItems, ReadString(json, "TestItems"));
}

nlohmann::json SelfTestResultContent::Write() const {
  // A pass carries no fault members, and Read then resets both to 0. As 0 also stands for channel
  // "A" and "SP_1", the faults mean something only while passed is false.
  if (passed) return {{"TestPassed", true}};
  // The cast turns a negative number into a very large one, so the single comparison below catches
  // both ends and writes an empty text.
  const auto fault = static_cast<size_t>(configFault);
  return {{"TestPassed", false},
          {"ChannelFault", std::string(1, static_cast<char>('A' + faultyChannel))},
          {"ConfigFault", fault < std::size(kConfigFaults) ? kConfigFaults[fault] : ""}};
}

void SelfTestResultContent::Read(const nlohmann::json& json) {
  passed = ReadBool(json, "TestPassed");
  if (passed) {
    faultyChannel = 0;
    configFault = 0;
    return;
  }
  const std::string& channel = ReadString(json, "ChannelFault");
  // Exactly one letter from A to D is accepted, so "C" gives 2. By now passed is already false and
  // stays so if this throws.
  if (channel.size() != 1 || channel[0] < 'A' || channel[0] > 'D') throw ReadFailure();
  faultyChannel = channel[0] - 'A';
  const std::string& config = ReadString(json, "ConfigFault");
  const auto found = std::find(std::begin(kConfigFaults), std::end(kConfigFaults), config);
  if (found == std::end(kConfigFaults)) throw ReadFailure();
  configFault = static_cast<int32_t>(found - std::begin(kConfigFaults));
}

nlohmann::json CriticalErrorContent::Write() const {
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%02u/%02u/%04u", dateTime[2], dateTime[1], dateTime[0]);
  std::snprintf(time, sizeof time, "%02u:%02u:%02u", dateTime[3], dateTime[4], dateTime[5]);
  return {{"Date", date}, {"Time", time}, {"ErrorCode", errorCode}};
}

void CriticalErrorContent::Read(const nlohmann::json& json) {
  // The members are required together; if one is missing, nothing is changed and no failure is
  // raised.
  if (!json.is_object() || !json.contains("Date") || !json.contains("Time") || !json.contains("ErrorCode")) return;
  // The text runs day, month, year but dateTime keeps the year first, so the pieces pass through a
  // local array: "07/03/2024" ends as 2024, 3, 7. SplitNumbers sets all three elements even for a
  // short text, so none is read unset.
  uint16_t dayMonthYear[3];
  SplitNumbers(ReadString(json, "Date"), '/', dayMonthYear);
  dateTime[0] = dayMonthYear[2];
  dateTime[1] = dayMonthYear[1];
  dateTime[2] = dayMonthYear[0];
  SplitNumbers(ReadString(json, "Time"), ':', dateTime + 3);
  errorCode = ReadNumber<uint32_t>(json, "ErrorCode");
}

nlohmann::json ErrorStatusChangeContent::Write() const {
  return {{"Reason", reason}, {"Severity", severity},
          {"Channel", Protocol::ToName(Protocol::Enumeration::ChannelLetter, channel)}};
}

void ErrorStatusChangeContent::Read(const nlohmann::json& json) {
  reason = ReadNumber<uint32_t>(json, "Reason");
  severity = ReadNumber<uint32_t>(json, "Severity");
  // The whole text is looked up, not just its first character as in
  // CommandGetChannelStatusResponse.
  channel = Protocol::ToValue(Protocol::Enumeration::ChannelLetter, ReadString(json, "Channel"));
}

nlohmann::json FatSystemNotifyContent::Write() const {
  return {{"ObjId", objId}, {"ParentId", parentId}, {"Name", name}, {"NotifyType", notifyType}};
}

void FatSystemNotifyContent::Read(const nlohmann::json& json) {
  objId = ReadNumber<uint32_t>(json, "ObjId");
  parentId = ReadNumber<uint32_t>(json, "ParentId");
  name = ReadString(json, "Name");
  notifyType = ReadNumber<uint8_t>(json, "NotifyType");
}

OrvoFatSystemNotify FatSystemNotifyContent::Record() const {
  // The braces zero the record, so the bytes of name behind the copied text are zero too.
  OrvoFatSystemNotify record{};
  record.notifyType = notifyType;
  record.objId = objId;
  record.parentId = parentId;
  CopyIntoField(record.name, name);
  return record;
}

std::string CommandRebootIntoBootloaderRequest::ToText() const {
  nlohmann::json envelope = Envelope();
  // Has to be set before Print, which turns the envelope into the text; an entry already under
  // that name would be replaced.
  envelope["Status"] = 0;
  return Print(envelope);
}

}  // namespace QZR::Orvo::Commands
