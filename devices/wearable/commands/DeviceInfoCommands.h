// The recorder's identity ("GetDeviceInfo"), which a Host asks for when it
// opens and keeps as its cached device information.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/protocol/CommandBase.h"

namespace QZR::Orvo::Commands {

struct DeviceInformation {
  std::string productNumber;
  std::string serialNumber;
  int32_t productType = 0;
  uint8_t hwChannels = 0;
  std::string fwPartNumber;
  std::string fwMainVersion;
  std::string hwVersion;
  std::string protocolVersion;
  std::string fwSubVersion;
};

class CommandGetDeviceInfoRequest : public CommandRequest {
 public:
  std::string Name() const override { return "GetDeviceInfo"; }
};

class CommandGetDeviceInfoResponse : public CommandResponse {
 public:
  std::string Name() const override { return "GetDeviceInfo"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  DeviceInformation info;
};

}  // namespace QZR::Orvo::Commands
