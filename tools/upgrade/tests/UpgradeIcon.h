// Whether a window shows the programs' icon, big and small: what each of
// its icons draws holds the picture's drum.
#pragma once

#include "gdi/Icons.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "win32/User.h"

namespace upgradetest {

inline bool IconDrawsTheDrum(HICON icon) {
  constexpr int kSize = 32;
  const HBITMAP canvas = CreateBitmap(kSize, kSize, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  DrawIcon(dc, 0, 0, icon);
  bool drum = false;
  for (int y = 0; y < kSize && !drum; ++y)
    for (int x = 0; x < kSize && !drum; ++x) drum = GetPixel(dc, x, y) == kUpgradePictureDrum;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(canvas);
  return drum;
}

inline bool ShowsUpgradeIcon(HWND window) {
  for (const WPARAM kind : {WPARAM(ICON_BIG), WPARAM(ICON_SMALL)}) {
    const auto icon = reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, kind, 0));
    if (icon == nullptr || !IconDrawsTheDrum(icon)) return false;
  }
  return true;
}

}  // namespace upgradetest
