#include "devices/wearable/commands/StimParameterCommands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "devices/wearable/protocol/Enumerations.h"

namespace QZR::Orvo::Commands {

namespace {

using Protocol::Enumeration;

// One member of the parameter block: its key, where it lies in the record
// and, for an enumerated member, its enumeration.
struct StimField {
  std::string key;
  size_t offset;
  bool enumerated;
  Enumeration enumeration;
  bool modalityAB;  // "ModalityChA" or "ModalityChB"
};

std::vector<StimField> BuildStimFields() {
  std::vector<StimField> fields;
  const auto number = [&fields](std::string key, size_t offset) {
    fields.push_back({std::move(key), offset, false, Enumeration::StimMode, false});
  };
  const auto named = [&fields](std::string key, size_t offset, Enumeration e, bool modalityAB = false) {
    fields.push_back({std::move(key), offset, true, e, modalityAB});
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
    named("Modality" + s, base + offsetof(OrvoStimChannel, modality), Enumeration::Modality, i < 2);
    named("Pattern" + s, base + offsetof(OrvoStimChannel, pattern), Enumeration::StimPattern);
    number("Rampup" + s, base + offsetof(OrvoStimChannel, rampUp));
    number("Rampdown" + s, base + offsetof(OrvoStimChannel, rampDown));
    number("PulseRate" + s, base + offsetof(OrvoStimChannel, pulseRate));
    number("PulseWidth" + s, base + offsetof(OrvoStimChannel, pulseWidth));
    named("AltPos" + s, base + offsetof(OrvoStimChannel, altPos), Enumeration::AltPos);
  }
  return fields;
}

const std::vector<StimField>& StimFields() {
  static const std::vector<StimField> fields = BuildStimFields();
  return fields;
}

template <typename T>
T FieldAt(const OrvoStimSessionParameters& block, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(&block) + offset, sizeof value);
  return value;
}

template <typename T>
void StoreAt(OrvoStimSessionParameters& block, size_t offset, T value) {
  std::memcpy(reinterpret_cast<char*>(&block) + offset, &value, sizeof value);
}

}  // namespace

void WriteStimParameters(const OrvoStimSessionParameters& block, nlohmann::json& content) {
  for (const auto& field : StimFields()) {
    if (field.enumerated)
      content[field.key] = Protocol::ToName(field.enumeration, FieldAt<int32_t>(block, field.offset));
    else
      content[field.key] = FieldAt<uint16_t>(block, field.offset);
  }
}

void ReadStimParameters(const nlohmann::json& content, OrvoStimSessionParameters& block, bool skipModalityAB) {
  for (const auto& field : StimFields()) {
    if (skipModalityAB && field.modalityAB) continue;
    if (field.enumerated)
      StoreAt(block, field.offset, Protocol::ToValue(field.enumeration, ReadString(content, field.key.c_str())));
    else
      StoreAt(block, field.offset, ReadNumber<uint16_t>(content, field.key.c_str()));
  }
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
