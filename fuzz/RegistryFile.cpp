// The registry's hive files, which people and other programs edit: every key
// and value of any hive file, walked as the suite walks its keys.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

// Reads the key's own values first, then goes down into its subkeys. The caller keeps ownership of
// the key; only handles opened here are closed here.
void Walk(HKEY key, int depth) {
  for (DWORD index = 0;; ++index) {
    char16_t name[256];
    DWORD nameLength = 256;
    BYTE value[64];
    DWORD valueSize = sizeof value;
    DWORD type = 0;
    if (RegEnumValue(key, index, name, &nameLength, nullptr, &type, value, &valueSize) != ERROR_SUCCESS) break;
    // The enumeration left the value's own size here, so the full 64 bytes are set again before
    // the second read.
    valueSize = sizeof value;
    RegQueryValueEx(key, name, nullptr, &type, value, &valueSize);
  }
  // Bounds the recursion: with the root at depth 0, keys eight levels down still have their values
  // read, but not their subkeys.
  if (depth == 8) return;
  for (DWORD index = 0;; ++index) {
    char16_t name[256];
    DWORD nameLength = 256;
    if (RegEnumKeyEx(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY subkey = nullptr;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) continue;
    Walk(subkey, depth + 1);
    RegCloseKey(subkey);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static's initialiser sets the variable once per process, ahead of the first registry call.
  static const bool once = (setenv("AURELON_REGISTRY_DIR", fuzz::ScratchFolder().c_str(), 1), true);
  (void)once;
  fuzz::WriteScratchFile("HKEY_CURRENT_USER.txt", data, size);
  HKEY root = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &root) == ERROR_SUCCESS) {
    Walk(root, 0);
    RegCloseKey(root);
  }
  return 0;
}
