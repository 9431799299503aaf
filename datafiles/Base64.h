// Base64 with "=" padding and no line breaks. Decoding stops at the first
// "=" or at any character outside the alphabet (a line break included).
#pragma once

#include "datafiles/IStringSerializer.h"

class Base64 : public IStringSerializer {
 public:
  std::string Encode(const uint8_t* bytes, size_t count) override;
  std::vector<uint8_t> Decode(const std::string& text) override;

 private:
  const std::string m_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
};

// A new random UUID as 36 lower-case characters, 8-4-4-4-12, no braces.
std::string NewUuidText();
