// Turns bytes into text and back (pictures kept in text files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IStringSerializer {
 public:
  virtual ~IStringSerializer() = default;
  virtual std::string Encode(const uint8_t* bytes, size_t count) = 0;
  virtual std::vector<uint8_t> Decode(const std::string& text) = 0;
};
