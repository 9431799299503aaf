// What the interface switch's settings dialog edits of its switch: the
// source (an earlier instrument's Boolean output or a Boolean data
// channel), the encoder's switch it drives and its normal position. The
// design-time half copies them in before the dialog opens and takes them
// back after OK.
#pragma once

#include "mfc/CString.h"

struct SwitchValues {
  enum Position : int { kNormallyOn = 0, kNormallyOff = 1 };

  int controlId = 0;
  CString sourceName;
  // The instrument's control id, or the channel's number with fromChannel.
  int sourceNumber = 0;
  bool fromChannel = false;
  int switchNumber = 1;
  int normalPosition = kNormallyOn;
  // Only while the switch is made (or a screen converted) may its number
  // change, between 1 and the channel set's switch count.
  bool allowNumberChange = false;
  int switchCount = 4;
  // The source is kept as it is, neither shown for choice nor read.
  bool sourceLocked = false;
  // The Boolean data channels are offered too.
  bool offerChannels = true;
};
