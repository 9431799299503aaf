#include "devices/wearable/protocol/CommandBase.h"

#include "devices/wearable/protocol/JsonRead.h"

namespace QZR::Orvo::Commands {

namespace {

bool IsEmpty(const nlohmann::json& value) {
  return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

// The parsed text's "ID" equals name; throws for a text without a string "ID".
bool SameName(const nlohmann::json& value, const std::string& name) {
  return value.at("ID").get_ref<const std::string&>() == name;
}

}  // namespace

std::string CommandBase::Print(const nlohmann::json& value) { return value.dump(1); }

nlohmann::json CommandBase::Envelope() const {
  nlohmann::json envelope = nlohmann::json::object();
  envelope["ID"] = Name();
  nlohmann::json content = WriteContent();
  envelope["Content"] = IsEmpty(content) ? nlohmann::json::object() : std::move(content);
  return envelope;
}

std::string CommandBase::ToText() const { return Print(Envelope()); }

int16_t CommandBase::ReadContent(const nlohmann::json&) { return 0; }

int16_t CommandBase::FromText(const std::string& text) {
  try {
    const auto value = nlohmann::json::parse(text);
    if (!SameName(value, Name())) return kFromTextOtherName;
    return ReadContent(value.at("Content"));
  } catch (...) {
    return 1;
  }
}

std::string CommandResponse::ToText() const {
  nlohmann::json envelope = Envelope();
  envelope["Status"] = Status;
  return Print(envelope);
}

int16_t CommandResponse::FromText(const std::string& text) {
  try {
    const auto value = nlohmann::json::parse(text);
    if (!SameName(value, Name())) return kFromTextOtherName;
    if (!IsEvent()) {
      // A number by the protocol's rules; anything else fails the parse.
      Status = static_cast<int32_t>(NumberBits(value.at("Status")));
      if (Status != 0) return kFromTextDeviceStatus;
    }
    return ReadContent(value.at("Content"));
  } catch (int code) {
    return static_cast<int16_t>(code);
  } catch (...) {
    return kFromTextFailed;
  }
}

}  // namespace QZR::Orvo::Commands
