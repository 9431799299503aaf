/*
 * Goes from module handle to file path to version block, and gives an empty text as soon as a step
 * fails.
 */
#include "ProductVersionText.h"

#include <vector>

#include "win32/Module.h"
#include "win32/Version.h"

CString ProductVersionText(HMODULE module) {
  char16_t path[4096] = {};
  if (module == nullptr || GetModuleFileName(module, path, 4096) == 0) return CString();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return CString();
  std::vector<BYTE> block(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfo(path, handle, size, block.data()) ||
      !VerQueryValue(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length) || length < sizeof *fixed)
    return CString();
  CString text;
  text.Format(u"%u.%u.%u.%u", HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
              HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
  return text;
}
