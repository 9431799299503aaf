#include "devices/wearable/commands/StoredSessionCommands.h"

#include <algorithm>
#include <cstring>

namespace QZR::Orvo::Commands {

nlohmann::json StoredSessionInfoAnswer::Write() const {
  const OrvoSessionHeader& h = record.header;
  return {{"PatientID", std::string(h.patientId, strnlen(h.patientId, sizeof h.patientId))},
          {"SampleRate", h.sampleRate},
          {"Size", record.size},
          {"DateTime", h.dateTime},
          {"ChannelA", h.channels[0]},
          {"ChannelB", h.channels[1]},
          {"ChannelC", h.channels[2]},
          {"ChannelD", h.channels[3]},
          {"SessionType", h.sessionType},
          {"SamplesCountRaw", h.samplesCountRaw},
          {"SamplesCountRms", h.samplesCountRms},
          {"EventsCount", h.eventsCount},
          {"Index", record.index},
          {"Deleted", record.deleted},
          {"BFBReps", h.bfbReps},
          {"BFBWork", h.bfbWork},
          {"BFBRest", h.bfbRest}};
}

void StoredSessionInfoAnswer::Read(const nlohmann::json& json) {
  OrvoSessionHeader& h = record.header;
  // At most 128 characters and the terminator: a longer identifier is cut.
  const std::string& patient = ReadString(json, "PatientID");
  const size_t n = std::min(patient.size(), sizeof h.patientId - 1);
  std::memcpy(h.patientId, patient.data(), n);
  h.patientId[n] = 0;
  h.sampleRate = ReadNumber<int16_t>(json, "SampleRate");
  record.size = ReadNumber<uint32_t>(json, "Size");
  h.dateTime = ReadNumber<int32_t>(json, "DateTime");
  const char* channels[] = {"ChannelA", "ChannelB", "ChannelC", "ChannelD"};
  for (int i = 0; i < 4; ++i) h.channels[i] = ReadNumber<int16_t>(json, channels[i]);
  h.sessionType = ReadNumber<uint8_t>(json, "SessionType");
  h.samplesCountRaw = ReadNumber<uint32_t>(json, "SamplesCountRaw");
  h.samplesCountRms = ReadNumber<uint32_t>(json, "SamplesCountRms");
  h.eventsCount = ReadNumber<uint32_t>(json, "EventsCount");
  record.index = ReadNumber<uint16_t>(json, "Index");
  record.deleted = ReadNumber<uint8_t>(json, "Deleted");
  h.bfbReps = ReadNumber<int16_t>(json, "BFBReps");
  h.bfbWork = ReadNumber<int16_t>(json, "BFBWork");
  h.bfbRest = ReadNumber<int16_t>(json, "BFBRest");
}

}  // namespace QZR::Orvo::Commands
