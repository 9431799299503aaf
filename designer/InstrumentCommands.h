// The canvas's instrument commands: for each instrument type the command of
// its context-menu item and of its tool bar button or drop-down item, and
// the tool bars' items.
#pragma once

#include <span>

#include "win32/WinTypes.h"

struct InstrumentCommand {
  int type;
  UINT menuCommand;  // the context menu's item: places at once
  UINT toolCommand;  // the tool bar button or drop-down item: arms placement
  int text;          // the type's name shown in menus
  UINT dropDown;     // the drop-down button whose menu holds it, 0: none
};

// Types 0 to 41, in type order.
std::span<const InstrumentCommand> InstrumentCommands();
// The type a command arms or places, -1 for none; whether it came from a
// tool bar button (rather than a drop-down item or the context menu).
// The tool bar command whose button image an instrument's menu item shows:
// a top-level item its own button's, a drop-down item an image of the
// hidden image tool bar.
UINT MenuImageCommand(const InstrumentCommand& entry);
int InstrumentTypeOfCommand(UINT command, bool* toolButton = nullptr, bool* contextMenu = nullptr);

// The instrument tool bar's 44 items (0 a separator) and the hidden image
// tool bar's, with the buttons that drop their menus down whole.
std::span<const UINT> InstrumentToolBarItems();
std::span<const UINT> ImageToolBarItems();
bool IsWholeDropDownButton(UINT command);
// The drop-down buttons in the order the menus list their sub-popups.
std::span<const UINT> DropDownButtons();
// The limited instruments' buttons: the context menu leaves out an item
// whose button is disabled.
std::span<const UINT> LimitedInstrumentButtons();
