// The instrument names of a SoundFont: the presets of bank 0 with their
// program numbers, read from the file's preset headers without loading its
// samples.
#pragma once

#include <string>
#include <vector>

struct SoundFontPreset {
  int program = 0;
  std::u16string name;
};

// Bank 0's presets in program order; empty when the file is no SoundFont.
std::vector<SoundFontPreset> ReadSoundFontPresets(const std::string& path);
