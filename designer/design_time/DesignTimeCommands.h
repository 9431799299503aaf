// The shared handlers of the designer's instrument commands, which every
// design-time half runs before its shared class sees a message: the
// context menu in design mode, the colours, the toggles, the input choice,
// delete and duplicate. "Show Connected Channel(s)" (6004) and "Sound"
// (6006) stay with the shared classes' own handlers.
#pragma once

#include <functional>

#include "designer/design_time/DesignOffer.h"
#include "win32/WinTypes.h"

class CInstrument;

namespace design {

class DesignTimeCommands {
 public:
  // The input group a template's computations dialog fills first.
  static constexpr int kFirstInputGroup = 1;
  // The computation kind of the instruments that show one value.
  static constexpr int kValueKind = 30;

  // True when the message was taken: the context menu in design mode, a
  // menu command of the designer's menus but 6004 and 6006.
  static bool Intercept(CInstrument& instrument, const DesignOffer& offer, UINT message, WPARAM wParam,
                        LPARAM lParam);
  static bool IsOwnCommand(UINT command);
  static void OnCommand(CInstrument& instrument, const DesignOffer& offer, UINT command);

  // The colour dialog on `color` with the shared custom colours; a choice
  // equal to `mustDiffer` (when given) is asked about. True when `color`
  // took the choice; the instrument is then redrawn and modified.
  static bool EditColor(CInstrument& instrument, COLORREF& color, const COLORREF* mustDiffer);
  // The colour dialog alone: true when `color` took the user's choice.
  static bool PickColor(CInstrument& instrument, COLORREF& color);
  // The same, the choice asked about against each of `count` colours in
  // turn; the first No keeps the old colour.
  static bool EditColorAgainst(CInstrument& instrument, COLORREF& color, const COLORREF* others, int count);
  // False when the colours are equal and the user does not go on.
  static bool ConfirmColor(CInstrument& instrument, COLORREF other, COLORREF chosen);
  // "Set Channel(s)": the computations of a screen template, or the
  // class's input choice, renaming the instrument after its new input when
  // the user agrees.
  static void SetChannels(CInstrument& instrument, const DesignOffer& offer);
  // The canvas copies the instrument 12 pixels below and right of it.
  static void Duplicate(CInstrument& instrument);
  // The switch flipped; `show`, when given, puts it on screen.
  static void Toggle(CInstrument& instrument, bool& flag, const std::function<void()>& show = {});
};

}  // namespace design
