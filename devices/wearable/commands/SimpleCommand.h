// Commands made of a name and one content record: the record writes its
// members into "Content" and reads them back, so one record serves the
// request and, where the answer carries the same members, the answer.
// A record that cannot read a member throws; the members read before it
// keep their values and the answer still counts.
#pragma once

#include <cstdint>
#include <string>

#include "devices/wearable/protocol/CommandBase.h"
#include "devices/wearable/protocol/JsonRead.h"

namespace QZR::Orvo::Commands {

struct NoContent {
  nlohmann::json Write() const { return nullptr; }
  void Read(const nlohmann::json&) {}
};

template <const char* N, typename Content = NoContent>
class SimpleRequest : public CommandRequest {
 public:
  SimpleRequest() = default;
  explicit SimpleRequest(const Content& c) : content(c) {}
  std::string Name() const override { return N; }
  nlohmann::json WriteContent() const override { return content.Write(); }
  int16_t ReadContent(const nlohmann::json& json) override {
    content.Read(json);
    return 0;
  }

  Content content{};
};

template <const char* N, typename Content = NoContent>
class SimpleResponse : public CommandResponse {
 public:
  std::string Name() const override { return N; }
  nlohmann::json WriteContent() const override { return content.Write(); }
  int16_t ReadContent(const nlohmann::json& json) override {
    content.Read(json);
    return 0;
  }

  Content content{};
};

template <const char* N, typename Content>
class SimpleEvent : public SimpleResponse<N, Content> {
 public:
  bool IsEvent() const override { return true; }
};

// One number member of type T under Key.
template <typename T, const char* Key>
struct NumberMember {
  T value = 0;
  nlohmann::json Write() const { return {{Key, value}}; }
  void Read(const nlohmann::json& json) { value = ReadNumber<T>(json, Key); }
};

// One boolean member under Key.
template <const char* Key>
struct FlagMember {
  bool value = false;
  nlohmann::json Write() const { return {{Key, value}}; }
  void Read(const nlohmann::json& json) { value = ReadBool(json, Key); }
};

// A decimal number carried as text ("12.5"): leading blanks skipped, the
// longest number at the start taken; no number there, or one beyond the
// float range, fails the read.
float ReadDecimalText(const nlohmann::json& content, const char* key);

}  // namespace QZR::Orvo::Commands
