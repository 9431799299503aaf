// What the design-time halves of the spectral instruments share about
// their two inputs: the first ("Positive direction") and the optional
// second ("Negative direction") channel of one kind, chosen one after the
// other; a screen template's computations for both groups; and the
// template work of a load on both channels.
#pragma once

#include "mfc/CString.h"

class CInstrument;
class CScreen;
struct InputChannelChoice;

namespace design {

class SpectralInputs {
 public:
  // The channel dialog for input 1 (group 1) or input 2, preset with the
  // input's channel; the second allows no channel and must match the
  // first's option (or band count) and rate. False when cancelled.
  static bool ChooseFirst(CInstrument& instrument, int kind, int channel, InputChannelChoice& choice);
  static bool ChooseSecond(CInstrument& instrument, int kind, int channel, int referenceOption, int referenceRate,
                           InputChannelChoice& choice);
  // A new instrument in template work: the computations of group 1
  // (required) and group 2. kLoaded, or kCreateCancelled when group 1 was
  // cancelled (its connections then go when `dropOnCancel`); `second` tells
  // whether group 2 was accepted.
  static int ChooseComputations(CInstrument& instrument, int kind, bool dropOnCancel, bool& second);
  // Set Computations of a template's instrument: the computations of
  // group 1 and then group 2, and `twoChannels` from the rows group 2 then
  // holds, since a declined dialog keeps the group's rows. Group 1 without
  // rows ends before group 2 when `firstNeedsRows`. True when the
  // instrument is to be laid out again: a dialog was accepted or the
  // number of inputs changed. False too when the working file cannot tell
  // its rows (reported; the command ends).
  static bool ReselectComputations(CInstrument& instrument, int kind, bool firstNeedsRows, bool& twoChannels);
  // The template work of a designer load on both inputs: while a screen
  // becomes a template each channel turns into a connection of its group
  // to the computation it shows and is cleared (no input is refused);
  // while a template is applied each group's connections give its channel.
  // kLoadMissingRow when a connection cannot be written; `converted` tells
  // whether a channel came from a template.
  static int ConvertForTemplate(CInstrument& instrument, int (&channel)[2], CString (&description)[2],
                                bool& converted);
  // The window option (0 to 2) and the input rate of a spectral channel, or
  // the band count of a multi-band channel, of
  // the screen's set, read from the set itself (a template may be applied
  // to one instrument after the screen's load closed it); 0 and 0 when the
  // set does not tell.
  struct ChannelGrid {
    int option = 0;
    int rate = 0;
    int bands = 0;  // of a multi-band channel
  };
  static ChannelGrid GridOf(CScreen& canvas, int channel);
};

}  // namespace design
