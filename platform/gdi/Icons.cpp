#include "gdi/Icons.h"

#include <memory>

#include "gdi/Gdi.h"
#include "gdi/GdiConstants.h"

// The icon object behind an HICON: the picture as a bitmap, owned.
struct HICON__ {
  HBITMAP bitmap = nullptr;
  ~HICON__() { DeleteObject(bitmap); }
};

HICON LoadIcon(HINSTANCE instance, LPCTSTR name) {
  const auto bitmap = static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
  if (bitmap == nullptr) return nullptr;
  auto icon = std::make_unique<HICON__>();
  icon->bitmap = bitmap;
  return icon.release();
}

BOOL DestroyIcon(HICON icon) {
  if (icon == nullptr) return FALSE;
  delete icon;
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  if (icon == nullptr || hdc == nullptr) return FALSE;
  BITMAP info{};
  if (GetObject(icon->bitmap, sizeof info, &info) == 0) return FALSE;
  const HDC memory = CreateCompatibleDC(hdc);
  const HGDIOBJ previous = SelectObject(memory, icon->bitmap);
  const BOOL drawn = BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return drawn;
}
