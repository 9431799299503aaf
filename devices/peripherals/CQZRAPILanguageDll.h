// The shared language library "QZRAPILang.dll" of the device controls: found
// beside the control's own module or along the library search path, kept
// only when its version lies in the control's window, and asked first for
// every text, with the control's own table behind it.
#pragma once

#include <string>

#include "win32/WinTypes.h"

// Version windows, as major * 65536 + minor.
inline constexpr DWORD kQZRAPILangVersion2First = 0x00020000;
inline constexpr DWORD kQZRAPILangVersion2Last = 0x0002FFFF;
// The sensor calibration control also takes the early 0.15 libraries.
inline constexpr DWORD kQZRAPILangSensCalFirst = 0x0000000F;

class CQZRAPILanguageDll {
 public:
  CQZRAPILanguageDll() = default;
  ~CQZRAPILanguageDll();
  CQZRAPILanguageDll(const CQZRAPILanguageDll&) = delete;
  CQZRAPILanguageDll& operator=(const CQZRAPILanguageDll&) = delete;

  // Loads the library for the control whose module file is `ownModulePath`,
  // unless one is loaded already. A library outside [first, last] is freed
  // again after an error box; answers whether a library is loaded.
  bool Load(const std::u16string& ownModulePath, DWORD first, DWORD last);
  bool IsLoaded() const { return module_ != nullptr; }

  // Text number `number`: the library's, else the control's own, else
  // "<STRING_nnnnn_NOT_FOUND>". Answers whether a text was found.
  bool LoadText(UINT number, std::u16string& text) const;

 private:
  bool LibraryText(UINT number, std::u16string& text) const;

  HMODULE module_ = nullptr;
};
