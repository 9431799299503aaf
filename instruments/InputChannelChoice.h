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
  // Shown first, and after OK the choice.
  int channel = 0;
  CString description;
  bool arrayItem = false;
  int algorithm = 0;
  int item = -1;
  // Up to four channels at once, one axis of a graph: the slots below then
  // stand for `channel`, `description` and `item` (an array channel comes
  // as the first slot's channel with up to four items of it). The title's
  // "%d", where it has one, takes titleNumber.
  static constexpr int kSlots = 4;
  bool multiple = false;
  int titleNumber = 0;
  // OK may leave every slot empty (an axis without traces).
  bool allowEmpty = false;
  std::array<int, kSlots> channels{};
  std::array<CString, kSlots> descriptions;
  std::array<int, kSlots> items{-1, -1, -1, -1};
};
