#include "gdi/MessageBoxLook.h"

#include <string>

#include "gdi/ControlPaint.h"
#include "gdi/NonClient.h"
#include "win32/Window.h"

namespace gdi {
namespace {

constexpr int kBoxMargin = 11;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextWidth = 400;

struct ButtonKind {
  int id;
  const char16_t* label;
};

std::vector<ButtonKind> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
    default: return {{IDOK, u"OK"}};
  }
}

const char16_t* LabelOf(int id, UINT type) {
  for (const ButtonKind& kind : ButtonsOf(type))
    if (kind.id == id) return kind.label;
  return u"";
}

// A DC with the message font, for measuring.
class MeasuringDc {
 public:
  MeasuringDc() : hdc_(CreateCompatibleDC(nullptr)), old_(SelectObject(hdc_, GetStockObject(DEFAULT_GUI_FONT))) {}
  ~MeasuringDc() {
    SelectObject(hdc_, old_);
    DeleteDC(hdc_);
  }
  operator HDC() const { return hdc_; }

 private:
  HDC hdc_;
  HGDIOBJ old_;
};

void DrawIcon(HDC hdc, const RECT& box, UINT icon) {
  const int saved = SaveDC(hdc);
  HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  SelectObject(hdc, outline);
  const int cx = (box.left + box.right) / 2;
  if (icon == MB_ICONEXCLAMATION) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    SelectObject(hdc, yellow);
    const POINT triangle[] = {{cx, box.top + 1}, {box.right - 1, box.bottom - 2}, {box.left + 1, box.bottom - 2}};
    Polygon(hdc, triangle, 3);
    FillSolid(hdc, RECT{cx - 2, box.top + 10, cx + 2, box.bottom - 12}, RGB(0, 0, 0));
    FillSolid(hdc, RECT{cx - 2, box.bottom - 9, cx + 2, box.bottom - 5}, RGB(0, 0, 0));
    RestoreDC(hdc, saved);
    DeleteObject(yellow);
    DeleteObject(outline);
    return;
  }
  const bool error = icon == MB_ICONHAND;
  HBRUSH fill = CreateSolidBrush(error ? RGB(255, 0, 0) : RGB(0, 0, 255));
  SelectObject(hdc, fill);
  Ellipse(hdc, box.left, box.top, box.right, box.bottom);
  if (error) {
    HPEN cross = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    SelectObject(hdc, cross);
    MoveToEx(hdc, box.left + 10, box.top + 10, nullptr);
    LineTo(hdc, box.right - 10, box.bottom - 10);
    MoveToEx(hdc, box.right - 10, box.top + 10, nullptr);
    LineTo(hdc, box.left + 10, box.bottom - 10);
    SelectObject(hdc, outline);
    DeleteObject(cross);
  } else {
    HFONT bold = CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Times New Roman");
    SelectObject(hdc, bold);
    DrawLabel(hdc, icon == MB_ICONQUESTION ? u"?" : u"i", box, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
              RGB(255, 255, 255));
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(bold);
  }
  RestoreDC(hdc, saved);
  DeleteObject(fill);
  DeleteObject(outline);
}

}  // namespace

MessageBoxLayout LayOutMessageBox(LPCTSTR text, LPCTSTR, UINT type) {
  MessageBoxLayout layout;
  const std::u16string message = text ? text : u"";
  MeasuringDc hdc;
  const bool hasIcon = (type & MB_ICONMASK) != 0;
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  const int top = frame + GetSystemMetrics(SM_CYCAPTION);
  if (hasIcon) layout.icon = RECT{frame + kBoxMargin, top + kBoxMargin, frame + kBoxMargin + kIconSize, top + kBoxMargin + kIconSize};
  const int textLeft = frame + kBoxMargin + (hasIcon ? kIconSize + 12 : 0);
  RECT measured{0, 0, kTextWidth, 0};
  DrawText(hdc, message.c_str(), static_cast<int>(message.size()), &measured, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  const int textHeight = measured.bottom - measured.top;
  // The text stands beside the icon, centred on it when shorter.
  const int textTop = hasIcon && textHeight < kIconSize ? top + kBoxMargin + (kIconSize - textHeight) / 2 : top + kBoxMargin;
  layout.text = RECT{textLeft, textTop, textLeft + measured.right, textTop + textHeight};

  const auto kinds = ButtonsOf(type);
  const int count = static_cast<int>(kinds.size());
  const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  const int width = std::max<int>({layout.text.right + kBoxMargin + frame, rowWidth + 2 * (kBoxMargin + frame), 160});
  const int buttonsTop = std::max<int>(layout.text.bottom, hasIcon ? layout.icon.bottom : 0) + 14;
  int x = (width - rowWidth) / 2;
  for (const ButtonKind& kind : kinds) {
    layout.buttons.push_back(RECT{x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight});
    layout.buttonIds.push_back(kind.id);
    x += kButtonWidth + kButtonGap;
  }
  layout.defaultButton = std::min<int>(count - 1, static_cast<int>((type & MB_DEFMASK) >> 8));
  layout.size = SIZE{width, buttonsTop + kButtonHeight + kBoxMargin + frame};
  return layout;
}

HBITMAP RenderMessageBoxToBitmap(LPCTSTR text, LPCTSTR caption, UINT type) {
  const MessageBoxLayout layout = LayOutMessageBox(text, caption, type);
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, layout.size.cx, layout.size.cy);
  HGDIOBJ oldBitmap = SelectObject(hdc, bitmap);
  HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, layout.size.cx, layout.size.cy};
  DrawFrameRing(hdc, r, GetSystemMetrics(SM_CXDLGFRAME));
  DrawCaptionBar(hdc, r, caption ? caption : u"Error", true);
  FillSys(hdc, r, COLOR_BTNFACE);
  if (type & MB_ICONMASK) DrawIcon(hdc, layout.icon, type & MB_ICONMASK);
  const std::u16string message = text ? text : u"";
  DrawLabel(hdc, message, layout.text, DT_WORDBREAK | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT));
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    const bool isDefault = static_cast<int>(i) == layout.defaultButton;
    RECT face = layout.buttons[i];
    DrawButtonFace(hdc, face, false, isDefault);
    DrawLabel(hdc, LabelOf(layout.buttonIds[i], type), face, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
              GetSysColor(COLOR_BTNTEXT));
    if (isDefault) {
      RECT focus = layout.buttons[i];
      InflateRect(&focus, -4, -4);
      DrawFocusRect(hdc, &focus);
    }
  }
  SelectObject(hdc, oldFont);
  SelectObject(hdc, oldBitmap);
  DeleteDC(hdc);
  return bitmap;
}

}  // namespace gdi
