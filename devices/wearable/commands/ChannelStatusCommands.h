// The status of one input channel ("GetChannelStatus"): whether a sensor is
// connected and which one.
#pragma once

#include <cstdint>

#include "devices/wearable/protocol/CommandBase.h"

namespace QZR::Orvo::Commands {

// Plain copy of one answer, filled member by member in ReadContent; a read that throws part way
// leaves the later members as they were.
struct ChannelStatusRecord {
  int32_t channel = 0;
  // ReadContent stores only 1 or 0 here.
  uint8_t connected = 0;
  uint16_t sensorId = 0;
  int32_t status = 0;
};

class CommandGetChannelStatusRequest : public CommandRequest {
 public:
  explicit CommandGetChannelStatusRequest(int32_t channel) : channel_(channel) {}
  std::string Name() const override { return "GetChannelStatus"; }
  nlohmann::json WriteContent() const override;

 private:
  // Kept as a number and turned into its letter only when WriteContent builds the request.
  int32_t channel_;
};

class CommandGetChannelStatusResponse : public CommandResponse {
 public:
  std::string Name() const override { return "GetChannelStatus"; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  ChannelStatusRecord record;
};

}  // namespace QZR::Orvo::Commands
