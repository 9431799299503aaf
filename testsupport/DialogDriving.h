// Working a dialog's items from a test as a user would, and the language
// texts they show (for tests that have the language library loaded).
#pragma once

#include <string>

#include "datafiles/LanguageTexts.h"
#include "win32/User.h"

namespace dialogdriving {

inline std::u16string Text(int number) { return std::u16string(LoadLangString(number).GetString()); }

inline std::u16string ItemText(HWND dialog, int id) {
  char16_t text[512] = {};
  ::GetDlgItemText(dialog, id, text, 512);
  return text;
}

inline void SetItem(HWND dialog, int id, const char16_t* text) { ::SetDlgItemText(dialog, id, text); }
inline void Click(HWND dialog, int id) { ::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }
inline bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
inline bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

}  // namespace dialogdriving
