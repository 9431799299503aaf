#include "devices/wearable/commands/StimParameterCommands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "devices/wearable/commands/RecordMembers.h"

namespace QZR::Orvo::Commands {

namespace {

using Protocol::Enumeration;

// The block's members in record order; without the modalities of channels
// A and B for the program readback.
RecordMembers BuildStimMembers(bool withModalityAB) {
  RecordMembers members;
  const auto number = [&members](std::string key, size_t offset) {
    members.push_back({std::move(key), offset, MemberKind::U16});
  };
  const auto named = [&members](std::string key, size_t offset, Enumeration e) {
    members.push_back({std::move(key), offset, MemberKind::Named, e});
  };
  number("RepNumAB", offsetof(OrvoStimSessionParameters, repNumAB));
  named("StimModeAB", offsetof(OrvoStimSessionParameters, stimModeAB), Enumeration::StimMode);
  number("WorkAB", offsetof(OrvoStimSessionParameters, workAB));
  number("RestAB", offsetof(OrvoStimSessionParameters, restAB));
  number("RepNumCD", offsetof(OrvoStimSessionParameters, repNumCD));
  named("StimModeCD", offsetof(OrvoStimSessionParameters, stimModeCD), Enumeration::StimMode);
  number("WorkCD", offsetof(OrvoStimSessionParameters, workCD));
  number("RestCD", offsetof(OrvoStimSessionParameters, restCD));
  const char* suffixes[] = {"ChA", "ChB", "ChC", "ChD"};
  for (size_t i = 0; i < 4; ++i) {
    const std::string s = suffixes[i];
    const size_t base = offsetof(OrvoStimSessionParameters, channels) + i * sizeof(OrvoStimChannel);
    if (withModalityAB || i >= 2) named("Modality" + s, base + offsetof(OrvoStimChannel, modality), Enumeration::Modality);
    named("Pattern" + s, base + offsetof(OrvoStimChannel, pattern), Enumeration::StimPattern);
    number("Rampup" + s, base + offsetof(OrvoStimChannel, rampUp));
    number("Rampdown" + s, base + offsetof(OrvoStimChannel, rampDown));
    number("PulseRate" + s, base + offsetof(OrvoStimChannel, pulseRate));
    number("PulseWidth" + s, base + offsetof(OrvoStimChannel, pulseWidth));
    named("AltPos" + s, base + offsetof(OrvoStimChannel, altPos), Enumeration::AltPos);
  }
  return members;
}

const RecordMembers& StimMembers(bool withModalityAB) {
  static const RecordMembers all = BuildStimMembers(true);
  static const RecordMembers withoutAB = BuildStimMembers(false);
  return withModalityAB ? all : withoutAB;
}

}  // namespace

void WriteStimParameters(const OrvoStimSessionParameters& block, nlohmann::json& content) {
  WriteMembers(&block, StimMembers(true), content);
}

void ReadStimParameters(const nlohmann::json& content, OrvoStimSessionParameters& block, bool skipModalityAB) {
  ReadMembers(content, &block, StimMembers(!skipModalityAB));
}

nlohmann::json StimParametersContent::Write() const {
  nlohmann::json content = nlohmann::json::object();
  WriteStimParameters(record, content);
  return content;
}

void StimParametersContent::Read(const nlohmann::json& json) { ReadStimParameters(json, record, false); }

nlohmann::json StimProgramContent::Write() const {
  nlohmann::json content = nlohmann::json::object();
  content[names::kProgramPos] = record.programPos;
  content["Name"] = std::string(record.name, strnlen(record.name, sizeof record.name));
  WriteStimParameters(record.parameters, content);
  return content;
}

void StimProgramContent::Read(const nlohmann::json& json) {
  const std::string& name = ReadString(json, "Name");
  const size_t n = std::min(name.size(), sizeof record.name - 1);
  std::memcpy(record.name, name.data(), n);
  record.name[n] = 0;
  record.programPos = ReadNumber<uint16_t>(json, names::kProgramPos);
  ReadStimParameters(json, record.parameters, true);
}

}  // namespace QZR::Orvo::Commands
