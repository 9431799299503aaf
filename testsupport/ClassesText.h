// A value under HKEY_CLASSES_ROOT as a registration left it: "<missing>"
// for a key that is not there, "<no value>" for a value that is not.
#pragma once

#include <string>

#include "win32/Registry.h"
#include "win32/WinError.h"

inline std::u16string ClassesText(const std::u16string& path, const char16_t* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return u"<missing>";
  char16_t text[512] = {};
  DWORD size = sizeof text - sizeof(char16_t);
  const LONG result = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::u16string(text) : u"<no value>";
}
