// The edit control: text (lines wrapped as a multi-line edit wraps them),
// the selection while it has the focus, and the caret.
#include <vector>

#include "gdi/ControlPaint.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace gdi {
namespace {

constexpr int kEditMargin = 2;

struct EditLine {
  size_t start;
  size_t length;
};

int Width(HDC hdc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32(hdc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Breaks one hard line at the last space that keeps it within `width`, or
// inside a word longer than the width.
void WrapInto(HDC hdc, std::u16string_view text, size_t offset, int width, std::vector<EditLine>& lines) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.size();
    while (end > start + 1 && Width(hdc, text.substr(start, end - start)) > width) {
      const size_t space = text.rfind(u' ', end - 1);
      end = (space != std::u16string_view::npos && space > start) ? space : end - 1;
    }
    lines.push_back(EditLine{offset + start, end - start});
    start = end;
    while (start < text.size() && text[start] == u' ') ++start;
  }
  if (text.empty()) lines.push_back(EditLine{offset, 0});
}

std::vector<EditLine> LayOut(HDC hdc, const std::u16string& text, bool multiLine, bool wrap, int width) {
  if (!multiLine) return {EditLine{0, text.size()}};
  std::vector<EditLine> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find(u'\n', start);
    const size_t stop = end == std::u16string::npos ? text.size() : end;
    const size_t length = (stop > start && text[stop - 1] == u'\r') ? stop - start - 1 : stop - start;
    const std::u16string_view hard(text.data() + start, length);
    if (wrap)
      WrapInto(hdc, hard, start, width, lines);
    else
      lines.push_back(EditLine{start, length});
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return lines;
}

struct EditLook {
  std::u16string text;
  DWORD selStart = 0;
  DWORD selEnd = 0;
  bool showSelection = false;
  bool caret = false;
  DWORD style = 0;
};

void DrawLine(HDC hdc, const EditLook& look, const EditLine& line, int x, int y, int height) {
  const std::u16string_view shown(look.text.data() + line.start, line.length);
  TextOut(hdc, x, y, shown.data(), static_cast<int>(shown.size()));
  const size_t a = std::max<size_t>(look.selStart, line.start);
  const size_t b = std::min<size_t>(look.selEnd, line.start + line.length);
  if (look.showSelection && a < b) {
    const int x0 = x + Width(hdc, shown.substr(0, a - line.start));
    const int x1 = x + Width(hdc, shown.substr(0, b - line.start));
    FillSys(hdc, RECT{x0, y, x1, y + height}, COLOR_HIGHLIGHT);
    const COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOut(hdc, x0, y, shown.data() + (a - line.start), static_cast<int>(b - a));
    SetTextColor(hdc, old);
  }
  if (look.caret && look.selEnd >= line.start && look.selEnd <= line.start + line.length) {
    const int cx = x + Width(hdc, shown.substr(0, look.selEnd - line.start));
    VerticalLine(hdc, cx, y, y + height, GetSysColor(COLOR_WINDOWTEXT));
  }
}

}  // namespace

void PaintEdit(HWND hwnd, HDC hdc, const RECT& client) {
  EditLook look;
  look.style = StyleOf(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool readOnly = (look.style & ES_READONLY) != 0;
  FontScope font(hwnd, hdc);
  FillRect(hdc, &client, ControlColors(hwnd, hdc, readOnly || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  look.text = TextOf(hwnd);
  if (look.style & ES_PASSWORD) look.text.assign(look.text.size(), u'*');
  SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&look.selStart), reinterpret_cast<LPARAM>(&look.selEnd));
  if (look.selStart > look.selEnd) std::swap(look.selStart, look.selEnd);
  const bool focused = GetFocus() == hwnd;
  look.showSelection = focused || (look.style & ES_NOHIDESEL);
  look.caret = focused && look.selStart == look.selEnd;

  TEXTMETRIC metrics{};
  GetTextMetrics(hdc, &metrics);
  const int height = metrics.tmHeight;
  const bool multiLine = (look.style & ES_MULTILINE) != 0;
  const int width = client.right - client.left - 2 * kEditMargin;
  const auto lines = LayOut(hdc, look.text, multiLine, multiLine && !(look.style & ES_AUTOHSCROLL), width);
  SetBkMode(hdc, TRANSPARENT);
  int y = client.top + 1;
  for (const EditLine& line : lines) {
    if (y >= client.bottom) break;
    const int lineWidth = Width(hdc, std::u16string_view(look.text.data() + line.start, line.length));
    int x = client.left + kEditMargin;
    if (look.style & ES_CENTER) x += (width - lineWidth) / 2;
    if (look.style & ES_RIGHT) x += width - lineWidth;
    DrawLine(hdc, look, line, x, y, height);
    y += height;
  }
}

}  // namespace gdi
