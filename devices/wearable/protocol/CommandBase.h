// The JSON envelope of every request, answer and event: "ID" (the name),
// "Content" (the command's members) and, in answers, "Status" (the device's
// result code). Texts are printed with one space of indentation and keys in
// ascending order.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace QZR::Orvo::Commands {

// Results of FromText besides those of the content readers.
inline constexpr int16_t kFromTextOtherName = 2;
inline constexpr int16_t kFromTextDeviceStatus = 102;
inline constexpr int16_t kFromTextFailed = 115;
// What a content reader throws for a value it refuses; FromText returns it.
inline constexpr int kContentRejected = 1;

class CommandBase {
 public:
  virtual ~CommandBase() = default;
  virtual std::string Name() const = 0;
  virtual std::string ToText() const;
  virtual bool IsEvent() const { return false; }
  virtual int16_t FromText(const std::string& text);
  // 0 when the content is accepted; a reader that rejects a value throws an
  // integer, which FromText returns.
  virtual int16_t ReadContent(const nlohmann::json& content);
  virtual nlohmann::json WriteContent() const { return nullptr; }

 protected:
  nlohmann::json Envelope() const;
  static std::string Print(const nlohmann::json& value);
};

class CommandRequest : public CommandBase {};

class CommandResponse : public CommandBase {
 public:
  std::string ToText() const override;
  int16_t FromText(const std::string& text) override;

  int32_t Status = 0;
};

}  // namespace QZR::Orvo::Commands
