#include "datafiles/Base64.h"

#include <array>
#include <cstdio>

#include "com/Guid.h"

namespace {

constexpr uint8_t kNotInAlphabet = 0xFF;

// Each character's value in the alphabet: long texts (pictures) are
// decoded a character at a time, and a search of the alphabet for each
// would cost more than the decoding itself.
std::array<uint8_t, 256> ValuesOf(const std::string& alphabet) {
  std::array<uint8_t, 256> values;
  values.fill(kNotInAlphabet);
  for (size_t i = 0; i < alphabet.size(); ++i) values[static_cast<unsigned char>(alphabet[i])] = static_cast<uint8_t>(i);
  return values;
}

}  // namespace

std::string Base64::Encode(const uint8_t* bytes, size_t count) {
  std::string text;
  text.reserve((count + 2) / 3 * 4);
  for (size_t i = 0; i < count; i += 3) {
    const size_t left = count - i;
    const uint32_t group = (bytes[i] << 16) | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
    text += m_alphabet[(group >> 18) & 63];
    text += m_alphabet[(group >> 12) & 63];
    text += left > 1 ? m_alphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? m_alphabet[group & 63] : '=';
  }
  return text;
}

std::vector<uint8_t> Base64::Decode(const std::string& text) {
  static const std::array<uint8_t, 256> values = ValuesOf(m_alphabet);
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  uint32_t group = 0;
  int characters = 0;
  for (char c : text) {
    const uint8_t value = values[static_cast<unsigned char>(c)];
    if (value == kNotInAlphabet) break;
    group = (group << 6) | static_cast<uint32_t>(value);
    if (++characters == 4) {
      bytes.push_back(static_cast<uint8_t>(group >> 16));
      bytes.push_back(static_cast<uint8_t>(group >> 8));
      bytes.push_back(static_cast<uint8_t>(group));
      group = 0;
      characters = 0;
    }
  }
  // A last group of two or three characters gives one or two bytes.
  if (characters >= 2) {
    group <<= 6 * (4 - characters);
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (characters == 3) bytes.push_back(static_cast<uint8_t>(group >> 8));
  }
  return bytes;
}

std::string NewUuidText() {
  GUID guid{};
  CoCreateGuid(&guid);
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}
