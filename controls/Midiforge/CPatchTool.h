// CPatchTool: what a song's program changes say before its first note,
// read in time order without sounding anything: the program of each
// channel, whether the first program change was to program 0 (which then
// counts as a program), and whether the song plays drums.
#pragma once

#include <array>
#include <cstdint>

class CPatchTool {
 public:
  static constexpr int kDrumChannel = 9;

  // One short message (status in the low byte); false at the first note,
  // where the scan ends.
  bool Process(uint32_t message);

  // The program a channel was set to, or -1.
  int Program(int channel) const { return programs_[channel & 0x0F]; }
  bool ProgramZero() const { return programZero_; }
  bool NoteSeen() const { return noteSeen_; }

 private:
  std::array<int, 16> programs_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool anyPatch_ = false;
  bool programZero_ = false;
  bool noteSeen_ = false;
};
