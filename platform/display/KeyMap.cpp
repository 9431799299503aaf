/*
 * Translates a GDK key value into a Windows virtual-key code and extended flag, by arithmetic for
 * the contiguous letter, digit, keypad and function-key ranges and by a table for the rest.
 */
#include "KeyMap.h"

#include <gdk/gdkkeysyms.h>

#include <unordered_map>

namespace display {
namespace {

// The extended flag separates keys sharing one code: Return and KP_Enter both give VK_RETURN, but
// only KP_Enter sets it. Shift_R leaves it unset, since Windows does not mark right Shift as
// extended.
const std::unordered_map<unsigned, VirtualKey>& NamedKeys() {
  // Built once, on the first call; a key value listed twice would silently keep just one entry.
  static const std::unordered_map<unsigned, VirtualKey> keys{
      {GDK_KEY_BackSpace, {VK_BACK}},       {GDK_KEY_Tab, {VK_TAB}},
      {GDK_KEY_ISO_Left_Tab, {VK_TAB}},     {GDK_KEY_Return, {VK_RETURN}},
      {GDK_KEY_KP_Enter, {VK_RETURN, true}}, {GDK_KEY_Escape, {VK_ESCAPE}},
      {GDK_KEY_space, {VK_SPACE}},          {GDK_KEY_Shift_L, {VK_SHIFT}},
      {GDK_KEY_Shift_R, {VK_SHIFT}},        {GDK_KEY_Control_L, {VK_CONTROL}},
      {GDK_KEY_Control_R, {VK_CONTROL, true}}, {GDK_KEY_Alt_L, {VK_MENU}},
      {GDK_KEY_Alt_R, {VK_MENU, true}},     {GDK_KEY_Meta_L, {VK_MENU}},
      {GDK_KEY_Caps_Lock, {VK_CAPITAL}},    {GDK_KEY_Pause, {VK_PAUSE}},
      {GDK_KEY_Page_Up, {VK_PRIOR, true}},  {GDK_KEY_Page_Down, {VK_NEXT, true}},
      {GDK_KEY_End, {VK_END, true}},        {GDK_KEY_Home, {VK_HOME, true}},
      {GDK_KEY_Left, {VK_LEFT, true}},      {GDK_KEY_Up, {VK_UP, true}},
      {GDK_KEY_Right, {VK_RIGHT, true}},    {GDK_KEY_Down, {VK_DOWN, true}},
      {GDK_KEY_Insert, {VK_INSERT, true}},  {GDK_KEY_Delete, {VK_DELETE, true}},
      {GDK_KEY_KP_Decimal, {VK_DECIMAL}},   {GDK_KEY_KP_Add, {VK_ADD}},
      {GDK_KEY_KP_Subtract, {VK_SUBTRACT}}, {GDK_KEY_KP_Multiply, {VK_MULTIPLY}},
      {GDK_KEY_KP_Divide, {VK_DIVIDE, true}}, {GDK_KEY_Menu, {VK_APPS, true}},
      {GDK_KEY_minus, {VK_OEM_MINUS}},      {GDK_KEY_plus, {VK_OEM_PLUS}},
      {GDK_KEY_equal, {VK_OEM_PLUS}},       {GDK_KEY_comma, {VK_OEM_COMMA}},
      {GDK_KEY_period, {VK_OEM_PERIOD}},
  };
  return keys;
}

}  // namespace

VirtualKey VirtualKeyOf(unsigned keyval) {
  // Both cases of a letter give the uppercase code: GDK_KEY_c is 'A' + 2, or 'C'.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return {static_cast<WORD>('A' + keyval - GDK_KEY_a)};
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return {static_cast<WORD>(keyval)};
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return {static_cast<WORD>(keyval)};
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return {static_cast<WORD>(VK_NUMPAD0 + keyval - GDK_KEY_KP_0)};
  // Relies on both sides numbering F1 to F24 consecutively: F5 becomes VK_F1 + 4.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return {static_cast<WORD>(VK_F1 + keyval - GDK_KEY_F1)};
  const auto& named = NamedKeys();
  const auto it = named.find(keyval);
  // An unlisted key yields code 0, which callers must treat as no key.
  return it == named.end() ? VirtualKey{} : it->second;
}

}  // namespace display
