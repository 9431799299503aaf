// One input channel as the designer's channel dialog chooses it for an
// instrument: what the dialog offers and shows first, and what the user
// took.
#pragma once

#include <array>

#include "mfc/CString.h"

struct InputChannelChoice {
  // The kinds of channel offered (30: physical channels and the virtual
  // channels of a plain value) and the dialog's title text.
  int kind = 30;
  int titleText = 164;
  // In template work the instrument's input connections of the group are
  // edited too (control id 0: none).
  int controlId = 0;
  int group = 0;
  // Up to four channels at once, one axis of a graph: the slots below then
  // stand for `channel`, `description` and `item` (an array channel comes
  // as the first slot's channel with up to four items of it).
  static constexpr int kSlots = 4;
  bool multiple = false;
  std::array<int, kSlots> channels{};
  std::array<CString, kSlots> descriptions;
  std::array<int, kSlots> items{-1, -1, -1, -1};
  // Shown first, and after OK the choice.
  int channel = 0;
  CString description;
  bool arrayItem = false;
  int algorithm = 0;
  int item = -1;
  // The spectral instruments: a further channel must match the first one's
  // window option (or band count) and input rate (-1: no first one); the
  // choice of no channel may be allowed; the prompt, when given, replaces
  // the title text. After OK the chosen channel's option and rate.
  int referenceOption = -1;
  int referenceRate = -1;
  bool allowEmpty = false;
  CString prompt;
  int option = -1;
  int rate = 0;
};
