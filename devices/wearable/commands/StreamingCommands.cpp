#include "devices/wearable/commands/StreamingCommands.h"

#include "devices/wearable/protocol/JsonRead.h"

namespace QZR::Orvo::Commands {

int32_t ReadOneLetterChannel(const nlohmann::json& content, const char* key) {
  const std::string& text = ReadString(content, key);
  if (text.size() != 1 || text[0] < 'A' || text[0] > 'D') throw kContentRejected;
  return text[0] - 'A';
}

std::string OneLetterChannel(int32_t channel) {
  return channel >= 0 && channel <= 3 ? std::string(1, static_cast<char>('A' + channel)) : std::string();
}

int16_t CommandSetBufferSpaceEventRequest::ReadContent(const nlohmann::json& content) {
  active_ = ReadBool(content, "Active") ? 1 : 0;
  return 0;
}

int16_t EventChannelStatusChangedResponse::ReadContent(const nlohmann::json& content) {
  record.channel = ReadOneLetterChannel(content, "Channel");
  record.connected = ReadBool(content, "Connected") ? 1 : 0;
  record.sensorId = ReadNumber<uint16_t>(content, "ID");
  record.status = ReadNumber<int32_t>(content, "Status");
  return 0;
}

nlohmann::json EventChannelStatusChangedResponse::WriteContent() const {
  return {{"Channel", OneLetterChannel(record.channel)},
          {"Connected", record.connected},
          {"ID", record.sensorId},
          {"Status", record.status}};
}

int16_t EventBufferSpaceChangedResponse::ReadContent(const nlohmann::json& content) {
  timestamp = ReadNumber<uint32_t>(content, "Timestamp");
  latency = ReadNumber<uint16_t>(content, "Latency");
  bufferFillPercent = ReadNumber<uint8_t>(content, "BufferFillPercent");
  return 0;
}

nlohmann::json EventBufferSpaceChangedResponse::WriteContent() const {
  return {{"Timestamp", timestamp}, {"Latency", latency}, {"BufferFillPercent", bufferFillPercent}};
}

}  // namespace QZR::Orvo::Commands
