// What one instrument class offers on the canvas: which of the designer's
// context menus it shows and where the state lives that the shared
// handlers of that menu edit. Each design-time half describes itself with
// one; the shared handlers and the menu read nothing else of the class.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

namespace design {

struct DesignOffer {
  // One item of a menu a class arranges itself; command 0 is a separator.
  struct Item {
    UINT command = 0;
    int text = 0;
    bool greyed = false;
  };

  // The designer's context menus: graph and value instruments, the text
  // instrument, instruments without a display, and the z-score table's,
  // which no resource holds: it is put together item by item.
  enum Menu : UINT { kTableMenu = 0, kGraphMenu = 160, kTextMenu = 154, kInvisibleMenu = 204 };

  UINT menu = kGraphMenu;
  // Asked for from the keyboard, the menu opens at the client origin of
  // this child (0: of the instrument itself).
  int keyboardAnchor = 0;
  // The colour "Default Signal Color(s)" edits; none: the item changes
  // nothing until the class's own design-time operations give one.
  COLORREF* signalColor = nullptr;
  // A class that keeps no background colour (its row has none): "Background
  // Color" changes nothing, as a colour chosen there would not outlive the
  // screen's save.
  bool withoutBackground = false;
  // What shows the colours once "Default Signal Color(s)" or "Background
  // Color" stored one, for a class that paints them through its controls
  // or its chart; none: repainting the window shows them.
  std::function<void()> showColors;
  // The switches of "Auto-Scale" and "Large Font"; a class without a
  // large font has no such item.
  bool* autoScaling = nullptr;
  bool* largeFont = nullptr;
  // What shows the font once "Large Font" switched it: the chart or the
  // controls carry the font, and a repaint alone keeps the old one.
  std::function<void()> showFont;
  // Only the 3D spectrum keeps "Restore 3D Settings".
  bool restores3D = false;
  // The multi-line graph's "Scale To Guide Lines" switch, in that item's
  // place.
  bool* scalesToGuides = nullptr;
  // A child instrument's sound item refreshes it from its parent instead.
  bool refreshesFromParent = false;
  // A class without sound feedback shows the sound item greyed.
  bool soundless = false;
  // A class whose colours come from its own settings shows "Default Signal
  // Color(s)" greyed.
  bool signalColorGreyed = false;
  // The spectrogram has no sound and the 3D spectrum and the spectrogram no
  // automatic scaling at all: those items are removed rather than greyed.
  bool withoutSound = false;
  bool withoutAutoScale = false;
  // The coherence graph has no settings of its own: the item is removed.
  bool withoutSettings = false;
  // A child instrument takes its value from its parent: it has no channel
  // to set, and "Set Channel(s)" is removed.
  bool withoutChannelChoice = false;
  // The computation kind the input choice asks for in template editing.
  int computationKind = 0;
  // The description of the input the class's input choice takes; after a
  // new choice it names the instrument, when the user agrees.
  const CString* inputDescription = nullptr;
  // A class whose menu is not the designer's one trimmed lists its items
  // here, in order and captioned; the menu is emptied and filled with them.
  std::vector<Item> ownItems;
  // A settings instrument's text menu: the alignment sub-menu shows and
  // hides the description instead (its state the checked item), and what
  // it has no use for is greyed. It sets one channel; it shows no
  // connected channel on a screen, and in template editing the
  // computations of its kind, which a general constant has none of.
  const BOOL* descriptionHidden = nullptr;
  bool generalConstant = false;
  // The text instrument's menu, arranged by its kind (the type number):
  // what each kind offers, its captions, and the state of the
  // transparency, the alignment and the duplicate it shows.
  struct TextItems {
    int kind = 0;
    bool transparent = false;
    int align = 0;
    bool duplicable = true;
  };
  std::optional<TextItems> textItems;
};

}  // namespace design
