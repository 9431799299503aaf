// Starting and stopping the recorder's stream, its buffer-space reports,
// and the events of a channel's sensor and of the recorder's send buffer.
#pragma once

#include <cstdint>

#include "devices/wearable/commands/ChannelStatusCommands.h"

namespace QZR::Orvo::Commands {

class CommandStartStreamingRequest : public CommandRequest {
 public:
  std::string Name() const override { return "StartStreaming"; }
};
class CommandStartStreamingResponse : public CommandResponse {
 public:
  std::string Name() const override { return "StartStreaming"; }
};

class CommandStopStreamingRequest : public CommandRequest {
 public:
  std::string Name() const override { return "StopStreaming"; }
};
class CommandStopStreamingResponse : public CommandResponse {
 public:
  std::string Name() const override { return "StopStreaming"; }
};

class CommandSetBufferSpaceEventRequest : public CommandRequest {
 public:
  explicit CommandSetBufferSpaceEventRequest(uint8_t active = 0) : active_(active) {}
  std::string Name() const override { return "SetBufferSpaceEvent"; }
  // "Active" goes out as the caller's byte, a number.
  nlohmann::json WriteContent() const override { return {{"Active", active_}}; }
  int16_t ReadContent(const nlohmann::json& content) override;

  uint8_t Active() const { return active_; }

 private:
  uint8_t active_;
};
class CommandSetBufferSpaceEventResponse : public CommandResponse {
 public:
  std::string Name() const override { return "SetBufferSpaceEvent"; }
};

// A sensor was plugged into or out of a channel.
class EventChannelStatusChangedResponse : public CommandResponse {
 public:
  std::string Name() const override { return "ChannelStatusChanged"; }
  bool IsEvent() const override { return true; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  ChannelStatusRecord record;
};

class EventBufferSpaceChangedResponse : public CommandResponse {
 public:
  std::string Name() const override { return "BufferSpaceChanged"; }
  bool IsEvent() const override { return true; }
  int16_t ReadContent(const nlohmann::json& content) override;
  nlohmann::json WriteContent() const override;

  uint32_t timestamp = 0;
  uint16_t latency = 0;
  uint8_t bufferFillPercent = 0;
};

// "A" to "D" as 0 to 3. Any other text, also a longer one, is refused
// (kContentRejected); a missing member or one that is not a text fails the
// read as any member does.
int32_t ReadOneLetterChannel(const nlohmann::json& content, const char* key);
// The letter of 0 to 3, the empty text for another value.
std::string OneLetterChannel(int32_t channel);

}  // namespace QZR::Orvo::Commands
