// The connection and device status commands and their events: opening and
// closing the working connection with its operation mode and filters, the
// connection configuration, the device status, the switch to the service
// port.
#pragma once

#include <cstdint>

#include "devices/wearable/protocol/CommandBase.h"

namespace QZR::Orvo::Commands {

// The settings of a connection, shared by the open request, which sends them, and the
// configuration response, which reads them. Mode and type are values of the OperationMode and
// EMGType enumerations. The zero and false defaults here differ from what a default open request
// asks for.
struct ConnectionConfig {
  int32_t operationMode = 0;
  int32_t emgType = 0;
  // An open request carries only 0, 50 or 60; a configuration that is read stores the number that
  // arrives, without a check.
  int32_t notchFrequency = 0;
  bool bandpass = false;
  bool harmonics = false;
};

class CommandOpenConnectionRequest : public CommandRequest {
 public:
  CommandOpenConnectionRequest() = default;
  explicit CommandOpenConnectionRequest(const ConnectionConfig& config) : config_(config) {}
  std::string Name() const override { return "OpenConnection"; }
  nlohmann::json WriteContent() const override;

 private:
  // In member order: operation mode 1, EMG type 0, notch 50, bandpass on, harmonics off. The
  // values go by position, so reordering ConnectionConfig would shift them.
  ConnectionConfig config_{1, 0, 50, true, false};
};

// Overrides neither ReadContent nor WriteContent, so it adds only its name to what CommandResponse
// does.
class CommandOpenConnectionResponse : public CommandResponse {
 public:
  std::string Name() const override { return "OpenConnection"; }
};

class CommandCloseConnectionRequest : public CommandRequest {
 public:
  std::string Name() const override { return "CloseConnection"; }
};

class CommandCloseConnectionResponse : public CommandResponse {
 public:
  std::string Name() const override { return "CloseConnection"; }
};

class CommandGetConnectionConfigRequest : public CommandRequest {
 public:
  std::string Name() const override { return "GetConnectionConfig"; }
};

class CommandGetConnectionConfigResponse : public CommandResponse {
 public:
  std::string Name() const override { return "GetConnectionConfig"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  // May be filled only in part: ReadContent returns 0 even when it stopped at an unknown name, so
  // that result does not tell a full reading from a partial one.
  ConnectionConfig config;
};

class CommandGetDeviceStatusRequest : public CommandRequest {
 public:
  std::string Name() const override { return "GetDeviceStatus"; }
};

class CommandGetDeviceStatusResponse : public CommandResponse {
 public:
  std::string Name() const override { return "GetDeviceStatus"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t deviceStatus = 0;
};

class CommandSwitchToServicePortRequest : public CommandRequest {
 public:
  std::string Name() const override { return "SwitchToServicePort"; }
};

class CommandSwitchToServicePortResponse : public CommandResponse {
 public:
  std::string Name() const override { return "SwitchToServicePort"; }
};

// Made by the library itself when a link opens (1) or closes (0); never
// received.
class EventDeviceConnectionResponse : public CommandResponse {
 public:
  explicit EventDeviceConnectionResponse(int16_t connected = 0) : connected(connected) {}
  std::string Name() const override { return "DeviceConnection"; }
  bool IsEvent() const override { return true; }

  int16_t connected;
};

class EventAccessStatusChanged : public CommandResponse {
 public:
  std::string Name() const override { return "AccessStatusChanged"; }
  bool IsEvent() const override { return true; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  // Values of the AccessStatus enumeration, not of DeviceStatus as in EventEncoderStatusChanged.
  int32_t newStatus = 0;
  int32_t prevStatus = 0;
};

// Unlike EventDeviceStatusChangedResponse, it reports the status before the change as well as the
// new one.
class EventEncoderStatusChanged : public CommandResponse {
 public:
  std::string Name() const override { return "EncoderStatusChanged"; }
  bool IsEvent() const override { return true; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  int32_t newStatus = 0;
  int32_t prevStatus = 0;
};

// Reuses the reading and writing of the status answer, so its content is the single member
// "Status"; only the name and the event mark differ. Changing the answer's format changes this
// event too.
class EventDeviceStatusChangedResponse : public CommandGetDeviceStatusResponse {
 public:
  std::string Name() const override { return "DeviceStatusChanged"; }
  bool IsEvent() const override { return true; }
};

}  // namespace QZR::Orvo::Commands
