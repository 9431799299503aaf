/*
 * Turns the question about one input channel into JSON, and its answer into a record and back,
 * translating the channel number to and from its letter through the ChannelLetter enumeration on
 * the way.
 */
#include "devices/wearable/commands/ChannelStatusCommands.h"

#include "devices/wearable/protocol/Enumerations.h"
#include "devices/wearable/protocol/JsonRead.h"

namespace QZR::Orvo::Commands {

using Protocol::Enumeration;

nlohmann::json CommandGetChannelStatusRequest::WriteContent() const {
  return {{"Channel", Protocol::ToName(Enumeration::ChannelLetter, channel_)}};
}

int16_t CommandGetChannelStatusResponse::ReadContent(const nlohmann::json& content) {
  const std::string& letter = ReadString(content, "Channel");
  // Only the first character is looked up, so "B2" is treated as "B"; an empty text simply stays
  // empty, which substr(0, 1) allows.
  record.channel = Protocol::ToValue(Enumeration::ChannelLetter, letter.substr(0, 1));
  record.connected = ReadBool(content, "Connected") ? 1 : 0;
  record.sensorId = ReadNumber<uint16_t>(content, "ID");
  record.status = ReadNumber<int32_t>(content, "Status");
  return 0;
}

nlohmann::json CommandGetChannelStatusResponse::WriteContent() const {
  return {{"Channel", Protocol::ToName(Enumeration::ChannelLetter, record.channel)},
          {"Connected", record.connected},
          {"ID", record.sensorId},
          {"Status", record.status}};
}

}  // namespace QZR::Orvo::Commands
