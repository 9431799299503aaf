// Diagnosis, maintenance and service of the recorder: its error log and
// status, self tests, boot loader and shutdown, the service lock and what
// it guards, the production test fixture and the daisy chain; and the
// events that report self tests and faults.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/commands/DeviceSettingsCommands.h"
#include "devices/wearable/commands/SimpleCommand.h"

namespace QZR::Orvo::Commands {

// "ErrorLog": an array of numbers kept as 16 bits each; the first 32 are
// kept. An answer without a readable array leaves all entries 0 and still
// counts.
struct ErrorLogContent {
  uint16_t entries[32] = {};
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct ErrorStatusContent {
  uint16_t reason = 0;
  uint16_t severity = 0;
  nlohmann::json Write() const { return {{"Reason", reason}, {"Severity", severity}}; }
  void Read(const nlohmann::json& json);
};

// The date of the last self test, read as the recorder's clock is when the
// answer carries "Date" and "Time"; zeros otherwise.
struct SelfTestDateContent {
  DateTimeContent dateTime;
  nlohmann::json Write() const { return dateTime.Write(); }
  void Read(const nlohmann::json& json);
};

struct AuthKeyContent {
  std::string accessCode;
  nlohmann::json Write() const { return {{"AuthKey", accessCode}}; }
  void Read(const nlohmann::json& json) { accessCode = ReadString(json, "AuthKey"); }
};

// The service fields of a device record: each text read within its 32-byte
// field up to a NUL.
struct ServiceDeviceInfoContent {
  std::string productNumber;
  std::string serialNumber;
  uint8_t productType = 0;
  uint8_t hardwareConfig = 0;
  std::string cableKey;
  static ServiceDeviceInfoContent From(const OrvoDeviceInfo& info);
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// The test fixture's record: number, items and value go; the answer brings
// the result first, then value, number and items (cut to 31 characters).
struct TestJigContent {
  OrvoTestJig record{};
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct SelfTestResultContent {
  bool passed = true;
  int32_t faultyChannel = 0;
  int32_t configFault = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

// "Date" as day/month/year, "Time" as hour:minute:second, both kept in the
// order of a clock record, and "ErrorCode"; nothing is read unless all
// three are there.
struct CriticalErrorContent {
  uint16_t dateTime[6] = {};
  uint32_t errorCode = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct ErrorStatusChangeContent {
  uint32_t severity = 0;
  uint32_t reason = 0;
  int32_t channel = 0;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
};

struct FatSystemNotifyContent {
  uint8_t notifyType = 0;
  uint32_t objId = 0;
  uint32_t parentId = 0;
  std::string name;
  nlohmann::json Write() const;
  void Read(const nlohmann::json& json);
  // The caller's record; the name cut to 15 characters.
  OrvoFatSystemNotify Record() const;
};

namespace names {
inline constexpr char kGetErrorLog[] = "GetErrorLog";
inline constexpr char kGetErrorStatus[] = "GetErrorStatus";
inline constexpr char kGetLastSelfTestDate[] = "GetLastSelfTestDate";
inline constexpr char kLaunchSelfTest[] = "LaunchSelfTest";
inline constexpr char kRebootIntoBootloader[] = "RebootIntoBootloader";
inline constexpr char kShutdownDevice[] = "ShutdownDevice";
inline constexpr char kUnlockRestricted[] = "UnlockRestrictedCommands";
inline constexpr char kRestrictedSetDeviceInfo[] = "RestrictedSetDeviceInfo";
inline constexpr char kRestrictedGetMultiCharacter[] = "RestrictedGetMultiCharacter";
inline constexpr char kRestrictedSetMultiCharacter[] = "RestrictedSetMultiCharacter";
inline constexpr char kTestJig[] = "TestJig";
inline constexpr char kSetDaisyChainValue[] = "SetDaisyChainValue";
inline constexpr char kGetDaisyChainValues[] = "GetDaisyChainValues";
inline constexpr char kSelfTestResult[] = "SelfTestResult";
inline constexpr char kCriticalErrorDetected[] = "CriticalErrorDetected";
inline constexpr char kErrorStatusChange[] = "ErrorStatusChange";
inline constexpr char kFatSystemNotify[] = "FatSystemNotify";
inline constexpr char kReboot[] = "Reboot";
inline constexpr char kEnable[] = "Enable";
inline constexpr char kValue[] = "Value";
}  // namespace names

// The one request that carries "Status" (0) beside "ID" and "Content".
class CommandRebootIntoBootloaderRequest : public SimpleRequest<names::kRebootIntoBootloader> {
 public:
  std::string ToText() const override;
};

using CommandGetErrorLogRequest = SimpleRequest<names::kGetErrorLog>;
using CommandGetErrorLogResponse = SimpleResponse<names::kGetErrorLog, ErrorLogContent>;
using CommandGetErrorStatusRequest = SimpleRequest<names::kGetErrorStatus>;
using CommandGetErrorStatusResponse = SimpleResponse<names::kGetErrorStatus, ErrorStatusContent>;
using CommandGetLastSelfTestDateRequest = SimpleRequest<names::kGetLastSelfTestDate>;
using CommandGetLastSelfTestDateResponse = SimpleResponse<names::kGetLastSelfTestDate, SelfTestDateContent>;
using CommandLaunchSelfTestRequest = SimpleRequest<names::kLaunchSelfTest>;
using CommandLaunchSelfTestResponse = SimpleResponse<names::kLaunchSelfTest>;
using CommandRebootIntoBootloaderResponse = SimpleResponse<names::kRebootIntoBootloader>;
using CommandShutdownDeviceRequest = SimpleRequest<names::kShutdownDevice, FlagMember<names::kReboot>>;
using CommandShutdownDeviceResponse = SimpleResponse<names::kShutdownDevice>;
using CommandUnlockRestrictedCommandsRequest = SimpleRequest<names::kUnlockRestricted, AuthKeyContent>;
using CommandUnlockRestrictedCommandsResponse = SimpleResponse<names::kUnlockRestricted>;
using CommandRestrictedSetDeviceInfoRequest =
    SimpleRequest<names::kRestrictedSetDeviceInfo, ServiceDeviceInfoContent>;
using CommandRestrictedSetDeviceInfoResponse = SimpleResponse<names::kRestrictedSetDeviceInfo>;
using CommandRestrictedGetMultiCharacterRequest = SimpleRequest<names::kRestrictedGetMultiCharacter>;
using CommandRestrictedGetMultiCharacterResponse =
    SimpleResponse<names::kRestrictedGetMultiCharacter, FlagMember<names::kEnable>>;
using CommandRestrictedSetMultiCharacterRequest =
    SimpleRequest<names::kRestrictedSetMultiCharacter, FlagMember<names::kEnable>>;
using CommandRestrictedSetMultiCharacterResponse = SimpleResponse<names::kRestrictedSetMultiCharacter>;
using CommandTestJIGRequest = SimpleRequest<names::kTestJig, TestJigContent>;
using CommandTestJIGResponse = SimpleResponse<names::kTestJig, TestJigContent>;
using CommandSetDaisyOutputRequest = SimpleRequest<names::kSetDaisyChainValue, NumberMember<uint8_t, names::kValue>>;
using CommandSetDaisyOutputResponse = SimpleResponse<names::kSetDaisyChainValue>;
using CommandGetDaisyInputsRequest = SimpleRequest<names::kGetDaisyChainValues>;
using CommandGetDaisyInputsResponse = SimpleResponse<names::kGetDaisyChainValues, NumberMember<uint8_t, names::kValue>>;

using EventSelfTestResultResponse = SimpleEvent<names::kSelfTestResult, SelfTestResultContent>;
using EventCriticalErrorDetectedResponse = SimpleEvent<names::kCriticalErrorDetected, CriticalErrorContent>;
using EventErrorStatusChange = SimpleEvent<names::kErrorStatusChange, ErrorStatusChangeContent>;
using EventFatSystemNotifyResponse = SimpleEvent<names::kFatSystemNotify, FatSystemNotifyContent>;

}  // namespace QZR::Orvo::Commands
