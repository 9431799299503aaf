#include "controls/Midiforge/SoundFontPresets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr size_t kPresetHeaderSize = 38;
// A SoundFont's preset table is small; a larger one is a damaged file.
constexpr uint32_t kMaxPresetBytes = 1u << 20;

uint32_t Read32(const char* bytes) {
  return static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8 |
         static_cast<uint8_t>(bytes[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24;
}

uint16_t Read16(const char* bytes) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8);
}

// Finds chunk `id` among the chunks from the stream's position up to `end`
// (entering LIST chunks); answers its size with the stream at its data.
bool FindChunk(std::ifstream& file, std::streamoff end, const char* id, uint32_t* size) {
  char header[12];
  while (file.tellg() + std::streamoff{8} <= end && file.read(header, 8)) {
    const uint32_t length = Read32(header + 4);
    const std::streamoff data = file.tellg();
    if (std::memcmp(header, id, 4) == 0) {
      *size = length;
      return true;
    }
    if (std::memcmp(header, "LIST", 4) == 0 && file.read(header, 4) &&
        FindChunk(file, data + static_cast<std::streamoff>(length), id, size))
      return true;
    file.clear();
    file.seekg(data + static_cast<std::streamoff>(length + (length & 1)));
  }
  return false;
}

}  // namespace

std::vector<SoundFontPreset> ReadSoundFontPresets(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char riff[12];
  if (!file.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "sfbk", 4) != 0) return {};
  uint32_t size = 0;
  if (!FindChunk(file, 8 + static_cast<std::streamoff>(Read32(riff + 4)), "phdr", &size) || size > kMaxPresetBytes)
    return {};
  std::vector<char> table(size);
  if (!file.read(table.data(), size)) return {};
  std::vector<SoundFontPreset> presets;
  // The last header only ends the table.
  for (size_t at = 0; at + 2 * kPresetHeaderSize <= table.size(); at += kPresetHeaderSize) {
    const char* header = table.data() + at;
    if (Read16(header + 22) != 0) continue;  // bank
    const size_t length = strnlen(header, 20);
    std::u16string name;
    for (size_t i = 0; i < length; ++i) name += static_cast<char16_t>(static_cast<uint8_t>(header[i]));
    presets.push_back({Read16(header + 20), std::move(name)});
  }
  std::ranges::stable_sort(presets, {}, &SoundFontPreset::program);
  return presets;
}
