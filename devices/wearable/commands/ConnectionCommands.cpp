/*
 * Builds the request that opens a connection and translates connection settings, device status and
 * status events between JSON and plain integers. Modes, EMG types and states travel as names and
 * are stored as numbers, with ToName and ToValue converting one way and the other. The
 * configuration reader absorbs some unusable members by stopping early or falling back to fixed
 * values, while the status readers let a failure reach their caller.
 */
#include "devices/wearable/commands/ConnectionCommands.h"

#include "devices/wearable/protocol/Enumerations.h"
#include "devices/wearable/protocol/JsonRead.h"
#include "devices/wearable/protocol/qzr_exception.h"

namespace QZR::Orvo::Commands {

using Protocol::Enumeration;
using Protocol::ToName;
using Protocol::ToValue;

nlohmann::json CommandOpenConnectionRequest::WriteContent() const {
  nlohmann::json content = nlohmann::json::object();
  const int32_t notch = config_.notchFrequency;
  // A frequency other than 0, 50 or 60 leaves the member out: 55 gives a request without
  // "NotchFreq", whereas 0 is sent as 0.
  if (notch == 0 || notch == 50 || notch == 60) content["NotchFreq"] = static_cast<uint32_t>(notch);
  if (config_.emgType == 0 || config_.emgType == 1) content["EMGType"] = ToName(Enumeration::EMGType, config_.emgType);
  // Only the two modes a computer may ask for; autonomous is the recorder's own.
  if (config_.operationMode == 0 || config_.operationMode == 1)
    content["OperationMode"] = ToName(Enumeration::OperationMode, config_.operationMode);
  content["Bandpass"] = config_.bandpass;
  content["Harmonics"] = config_.harmonics;
  return content;
}

int16_t CommandGetConnectionConfigResponse::ReadContent(const nlohmann::json& content) {
  // An unknown mode or EMG type ends the reading; what follows stays 0 and
  // the answer still counts.
  try {
    config.operationMode = ToValue(Enumeration::OperationMode, ReadString(content, "OperationMode"));
    // If this lookup fails, the operationMode stored just before stays in place.
    config.emgType = ToValue(Enumeration::EMGType, ReadString(content, "EMGType"));
  } catch (const qzr_exception&) {
    return 0;
  }
  // Outside both try blocks, so a failure on this member is not absorbed but passes to the caller.
  config.notchFrequency = ReadNumber<int32_t>(content, "NotchFreq");
  try {
    config.bandpass = ReadBool(content, "Bandpass");
    config.harmonics = ReadBool(content, "Harmonics");
  } catch (const ReadFailure&) {
    // Both filters are set together, so a "Bandpass" of false that was read well becomes true when
    // "Harmonics" cannot be read.
    config.bandpass = true;
    config.harmonics = false;
  }
  return 0;
}

nlohmann::json CommandGetConnectionConfigResponse::WriteContent() const {
  return {{"OperationMode", ToName(Enumeration::OperationMode, config.operationMode)},
          {"EMGType", ToName(Enumeration::EMGType, config.emgType)},
          {"NotchFreq", config.notchFrequency},
          {"Bandpass", config.bandpass},
          {"Harmonics", config.harmonics}};
}

int16_t CommandGetDeviceStatusResponse::ReadContent(const nlohmann::json& content) {
  deviceStatus = ToValue(Enumeration::DeviceStatus, ReadString(content, "Status"));
  return 0;
}

nlohmann::json CommandGetDeviceStatusResponse::WriteContent() const {
  return {{"Status", ToName(Enumeration::DeviceStatus, deviceStatus)}};
}

int16_t EventAccessStatusChanged::ReadContent(const nlohmann::json& content) {
  // The new status is stored first, so a throw on the previous one leaves newStatus changed and
  // prevStatus as it was.
  newStatus = ToValue(Enumeration::AccessStatus, ReadString(content, "NewAccessStatus"));
  prevStatus = ToValue(Enumeration::AccessStatus, ReadString(content, "PrevAccessStatus"));
  return 0;
}

nlohmann::json EventAccessStatusChanged::WriteContent() const {
  return {{"NewAccessStatus", ToName(Enumeration::AccessStatus, newStatus)},
          {"PrevAccessStatus", ToName(Enumeration::AccessStatus, prevStatus)}};
}

int16_t EventEncoderStatusChanged::ReadContent(const nlohmann::json& content) {
  newStatus = ToValue(Enumeration::DeviceStatus, ReadString(content, "NewStatus"));
  prevStatus = ToValue(Enumeration::DeviceStatus, ReadString(content, "PrevStatus"));
  return 0;
}

nlohmann::json EventEncoderStatusChanged::WriteContent() const {
  return {{"NewStatus", ToName(Enumeration::DeviceStatus, newStatus)},
          {"PrevStatus", ToName(Enumeration::DeviceStatus, prevStatus)}};
}

}  // namespace QZR::Orvo::Commands
