/*
 * Holds independent helpers for folder names, monitor layout, scale notes and bitmaps. Only the
 * monitor part has several steps: GetMonitorLayout runs two enumerations whose callbacks share one
 * MonitorSearch passed through the LPARAM.
 */
#include "acquisition/SharedHelpers.h"

#include "gdi/Gdi.h"
#include "win32/UserMonitors.h"
#include "win32/Window.h"

CString GetAnimationCategoryFolder(int category) {
  switch (category) {
    case 1: return _T("Counter\\");
    case 2: return _T("Circular\\");
    case 3: return _T("Linear\\");
    case 4: return _T("Binary\\");
    case 5: return _T("AVI_With_Sound\\");
    default: return CString();
  }
}

namespace {

// FindPrimary fills primary, which FindBeside then reads; beside means something only when found
// is true.
struct MonitorSearch {
  RECT primary{};
  RECT beside{};
  bool found = false;
};

BOOL FindPrimary(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{sizeof(MONITORINFO)};
  // TRUE continues the enumeration, so a monitor that cannot be queried is skipped; FALSE ends it
  // once the primary is found.
  if (!GetMonitorInfo(monitor, &info) || !(info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
  reinterpret_cast<MonitorSearch*>(data)->primary = info.rcWork;
  return FALSE;
}

// A monitor adjacent on the right ends the search; one on the left is kept
// unless a right one comes later.
BOOL FindBeside(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& search = *reinterpret_cast<MonitorSearch*>(data);
  MONITORINFO info{sizeof(MONITORINFO)};
  if (!GetMonitorInfo(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
  if (search.primary.right == info.rcWork.left) {
    search.beside = info.rcWork;
    search.found = true;
    return FALSE;
  }
  if (search.primary.left == info.rcWork.right) {
    search.beside = info.rcWork;
    search.found = true;
  }
  return TRUE;
}

}  // namespace

bool GetMonitorLayout(int& width, int& height, bool& primaryIsLeft) {
  width = height = 0;
  primaryIsLeft = true;
  MonitorSearch search;
  EnumDisplayMonitors(nullptr, nullptr, FindPrimary, reinterpret_cast<LPARAM>(&search));
  // The rectangle is still all zero if no primary was found; width and height then stay 0.
  if (IsRectEmpty(&search.primary)) return false;
  width = search.primary.right - search.primary.left;
  height = search.primary.bottom - search.primary.top;
  EnumDisplayMonitors(nullptr, nullptr, FindBeside, reinterpret_cast<LPARAM>(&search));
  // With a primary spanning 0 to 1920, a neighbour starting at 1920 gives true, and one spanning
  // -1280 to 0 gives false.
  if (search.found) primaryIsLeft = search.primary.left < search.beside.left;
  return width != 0 && height != 0;
}

int GetScaleNoteNumber(int key, int octave) {
  // The tonic's place in the octave, by key.
  constexpr int kOffsets[24] = {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7, 9, 2, 7, 0, 5, 10, 3, 8, 1, 6, 11, 4};
  // The range test guards the table index; key 30 counts as offset 0 and gives 48 in octave 5.
  const int offset = key >= 0 && key < 24 ? kOffsets[key] : 0;
  return octave * 12 + offset - 12;
}

// The caller owns the bitmap and frees it with DeleteObject. The device context is not used for
// kind 2.
HBITMAP CreateBlankBitmap(HDC hdc, int width, int height, int kind) {
  if (kind == 2) return CreateBitmap(width, height, 1, 1, nullptr);
  return CreateCompatibleBitmap(hdc, width, height);
}
