// What the MIDI splitter's settings dialog edits of its splitter: the MIDI
// file of the data root's "Midi" folder, looping, the file's voice count
// and its ten inputs, each with the instrument that drives it and the
// voices (numbers of the file, from 0) it inhibits. The design-time half
// copies them in before the dialog opens and takes them back after OK.
#pragma once

#include <array>
#include <cstdint>

#include "mfc/CString.h"

struct SplitterValues {
  static constexpr int kInputs = 10;
  static constexpr int kVoicesPerInput = 10;
  static constexpr std::int32_t kNoVoice = -1;

  struct Input {
    int instrumentId = 0;
    CString instrumentName;
    int voiceCount = 0;
    std::array<std::int32_t, kVoicesPerInput> voices{kNoVoice, kNoVoice, kNoVoice, kNoVoice, kNoVoice,
                                                     kNoVoice, kNoVoice, kNoVoice, kNoVoice, kNoVoice};
  };

  int controlId = 0;
  CString fileName;
  bool loop = false;
  int voiceCount = 0;
  std::array<Input, kInputs> inputs;
};
