#include "controls/Midiforge/CPatchTool.h"

bool CPatchTool::Process(uint32_t message) {
  const uint32_t kind = message & 0xF0;
  const int channel = static_cast<int>(message & 0x0F);
  if (kind == 0x90 && ((message >> 16) & 0x7F) != 0) {
    noteSeen_ = true;
    return false;
  }
  if (kind != 0xC0) return true;
  const int program = static_cast<int>((message >> 8) & 0x7F);
  // A program of 0 counts when it is the song's first program change, and
  // from then on; after another program first it is taken as no change.
  if (channel != kDrumChannel) {
    if (program != 0) {
      programs_[channel] = program;
    } else if (!anyPatch_ || programZero_) {
      programZero_ = true;
      programs_[channel] = 0;
    }
  }
  anyPatch_ = true;
  return true;
}
