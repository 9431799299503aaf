#include "UpgradePicture.h"

#include <optional>
#include <vector>

#include "datafiles/DrawnBitmap.h"
#include "gdi/Icons.h"
#include "mfc/CWinApp.h"
#include "win32/User.h"

namespace {

constexpr COLORREF kDrumTop = RGB(118, 160, 224);
constexpr COLORREF kArrow = RGB(46, 150, 72);

// Selects a solid brush and no outline into dc for one shape.
class SolidFill {
 public:
  SolidFill(HDC dc, COLORREF colour)
      : dc_(dc), brush_(CreateSolidBrush(colour)), oldBrush_(SelectObject(dc, brush_)),
        oldPen_(SelectObject(dc, GetStockObject(NULL_PEN))) {}
  ~SolidFill() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(brush_);
  }
  SolidFill(const SolidFill&) = delete;
  SolidFill& operator=(const SolidFill&) = delete;

 private:
  HDC dc_;
  HBRUSH brush_;
  HGDIOBJ oldBrush_, oldPen_;
};

void DrawDrum(HDC dc, int left, int top, int right, int bottom) {
  const int lid = (bottom - top) / 5;
  {
    SolidFill fill(dc, kUpgradePictureDrum);
    Ellipse(dc, left, bottom - lid, right, bottom);
    Rectangle(dc, left, top + lid / 2, right, bottom - lid / 2);
  }
  SolidFill fill(dc, kDrumTop);
  Ellipse(dc, left, top, right, top + lid);
}

void DrawArrow(HDC dc, int left, int top, int right, int bottom) {
  const int middle = (left + right) / 2, shaft = (right - left) / 6, head = (bottom - top) * 2 / 5;
  const POINT points[] = {{middle, top},           {right, top + head},    {middle + shaft, top + head},
                          {middle + shaft, bottom}, {middle - shaft, bottom}, {middle - shaft, top + head},
                          {left, top + head}};
  SolidFill fill(dc, kArrow);
  Polygon(dc, points, static_cast<int>(sizeof points / sizeof points[0]));
}

constexpr int kIconSize = 32;

// The icon's picture file, copied pixel by pixel from the drawn picture.
std::vector<uint8_t> UpgradeIconFile() {
  const HBITMAP picture = DrawUpgradePicture(kIconSize, kIconSize);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  std::vector<uint8_t> file = DrawnBmpFile(kIconSize, kIconSize, [dc](int x, int y) { return GetPixel(dc, x, y); });
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  return file;
}

// The program's resources hold the icon once the first dialog asks for it.
void RegisterUpgradeIcon() {
  static const bool registered = [] {
    gdi::SetModuleImageResourceLoader(
        AfxGetInstanceHandle(),
        [icon = UpgradeIconFile()](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
          if (!IS_INTRESOURCE(name) || reinterpret_cast<uintptr_t>(name) != kUpgradeIconId) return std::nullopt;
          return icon;
        });
    return true;
  }();
  (void)registered;
}

}  // namespace

HBITMAP DrawUpgradePicture(int width, int height) {
  HBITMAP picture = CreateBitmap(width, height, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  DrawDrum(dc, width / 8, height / 6, width * 5 / 8, height * 5 / 6);
  DrawArrow(dc, width * 9 / 16, height / 8, width * 15 / 16, height * 3 / 4);
  SelectObject(dc, old);
  DeleteDC(dc);
  return picture;
}

HBITMAP ShowUpgradePicture(HWND dialog, int controlId) {
  const HWND control = GetDlgItem(dialog, controlId);
  if (!control) return nullptr;
  RECT area{};
  GetClientRect(control, &area);
  const HBITMAP picture = DrawUpgradePicture(area.right - area.left, area.bottom - area.top);
  SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  return picture;
}

HICON ShowUpgradeIcon(HWND dialog) {
  RegisterUpgradeIcon();
  const HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kUpgradeIconId));
  SendMessage(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessage(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  return icon;
}
