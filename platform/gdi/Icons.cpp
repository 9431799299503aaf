#include "gdi/Icons.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "gdi/Gdi.h"
#include "gdi/GdiConstants.h"

// The icon object behind an HICON: the picture as a bitmap, owned.
struct HICON__ {
  HBITMAP bitmap = nullptr;
  ~HICON__() { DeleteObject(bitmap); }
};

namespace {

// Icons loaded from resources are shared, as the system's are: one object per
// module and name for the life of the process, whoever asks for it.
struct SharedIcons {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, std::u16string>, std::unique_ptr<HICON__>> icons;
};

SharedIcons& TheSharedIcons() {
  static SharedIcons shared;
  return shared;
}

// A numbered resource as "#number", as resource names spell it.
std::u16string IconKey(LPCTSTR name) {
  if (!IS_INTRESOURCE(name)) return name;
  const std::string digits = std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return u"#" + std::u16string(digits.begin(), digits.end());
}

}  // namespace

HICON LoadIcon(HINSTANCE instance, LPCTSTR name) {
  SharedIcons& shared = TheSharedIcons();
  const std::lock_guard<std::mutex> guard(shared.lock);
  std::unique_ptr<HICON__>& icon = shared.icons[{instance, IconKey(name)}];
  if (!icon) {
    const auto bitmap = static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
    if (bitmap == nullptr) return nullptr;
    icon = std::make_unique<HICON__>();
    icon->bitmap = bitmap;
  }
  return icon.get();
}

// Every icon is shared: destroying one leaves it to the others who use it.
BOOL DestroyIcon(HICON icon) { return icon != nullptr ? TRUE : FALSE; }

bool GetIconSize(HICON icon, SIZE* size) {
  BITMAP info{};
  if (icon == nullptr || size == nullptr || GetObject(icon->bitmap, sizeof info, &info) == 0) return false;
  *size = SIZE{info.bmWidth, info.bmHeight};
  return true;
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
