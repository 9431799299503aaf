// Typed reads of JSON members by the protocol's rules: a number member takes
// a JSON integer, an unsigned integer, a float (truncated toward zero) or a
// boolean (true is 1) and keeps the low bits that fit; a boolean or a string
// member takes only its own JSON type. A missing member or any other type is
// a read failure (ReadFailure), which the envelope reports as a failed parse.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace QZR::Orvo::Commands {

struct ReadFailure : std::runtime_error {
  ReadFailure() : std::runtime_error("member cannot be read") {}
};

inline const nlohmann::json& Member(const nlohmann::json& content, const char* key) {
  if (!content.is_object()) throw ReadFailure();
  const auto found = content.find(key);
  if (found == content.end()) throw ReadFailure();
  return *found;
}

// The value's bits as a 64-bit word, by the rules above.
inline uint64_t NumberBits(const nlohmann::json& value, bool acceptBoolean = true) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
      return static_cast<uint64_t>(value.get_ref<const int64_t&>());
    case nlohmann::json::value_t::number_unsigned:
      return value.get_ref<const uint64_t&>();
    case nlohmann::json::value_t::number_float: {
      const double d = std::trunc(value.get_ref<const double&>());
      if (!std::isfinite(d)) throw ReadFailure();
      // Low bits of the truncated value, also beyond the 64-bit range.
      const double wrapped = std::fmod(d, 18446744073709551616.0);
      return wrapped < 0 ? static_cast<uint64_t>(static_cast<int64_t>(wrapped))
             : wrapped >= 9223372036854775808.0
                 ? static_cast<uint64_t>(wrapped - 9223372036854775808.0) + (uint64_t{1} << 63)
                 : static_cast<uint64_t>(wrapped);
    }
    case nlohmann::json::value_t::boolean:
      if (!acceptBoolean) throw ReadFailure();
      return value.get_ref<const bool&>() ? 1 : 0;
    default:
      throw ReadFailure();
  }
}

template <typename T>
T ReadNumber(const nlohmann::json& content, const char* key, bool acceptBoolean = true) {
  return static_cast<T>(NumberBits(Member(content, key), acceptBoolean));
}

inline bool ReadBool(const nlohmann::json& content, const char* key) {
  const auto& value = Member(content, key);
  if (!value.is_boolean()) throw ReadFailure();
  return value.get_ref<const bool&>();
}

inline const std::string& ReadString(const nlohmann::json& content, const char* key) {
  const auto& value = Member(content, key);
  if (!value.is_string()) throw ReadFailure();
  return value.get_ref<const std::string&>();
}

}  // namespace QZR::Orvo::Commands
