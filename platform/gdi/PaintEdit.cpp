// The edit control: text (lines wrapped as a multi-line edit wraps them),
// the selection while it has the focus, and the caret.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "gdi/ControlPaint.h"
#include "gdi/WindowSurface.h"
#include "win32/Message.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace gdi {
namespace {

struct EditLine {
  size_t start;
  size_t length;
  // Where it is drawn from and its advance, once laid out in the client.
  int x = 0;
  int width = 0;
};

int Width(HDC hdc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32(hdc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The gaps the edit keeps between its text and its left and right edges.
struct EditMargins {
  int left;
  int right;
  explicit EditMargins(HWND hwnd) {
    const auto margins = static_cast<DWORD>(SendMessage(hwnd, EM_GETMARGINS, 0, 0));
    left = LOWORD(margins);
    right = HIWORD(margins);
  }
  // The width the text has between the margins.
  int Inside(const RECT& client) const { return client.right - client.left - left - right; }
};

// Where a line's text starts, by the edit's alignment, and its advance.
void PlaceLine(HDC hdc, const std::u16string& text, DWORD style, int left, int width, EditLine& line) {
  line.width = Width(hdc, std::u16string_view(text.data() + line.start, line.length));
  line.x = left;
  if (style & ES_CENTER) line.x += (width - line.width) / 2;
  if (style & ES_RIGHT) line.x += width - line.width;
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

void LayOut(HDC hdc, const std::u16string& text, bool multiLine, bool wrap, int width, std::vector<EditLine>& lines) {
  lines.clear();
  if (!multiLine) {
    lines.push_back(EditLine{0, text.size()});
    return;
  }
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
}

// The text and lines of an edit's paint. Their room is kept from paint to
// paint on the thread: a paint moves them out and back in, so a paint
// inside another (a colour message that paints) finds them empty and
// makes its own.
struct EditRoom {
  std::u16string text;
  std::vector<EditLine> lines;
};

EditRoom& ThreadEditRoom() {
  thread_local EditRoom room;
  return room;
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

// The static part of an edit (its background, in the brush and colours its
// parent answers, its font, style and size) and where its text was drawn
// at its last paint. A read-out whose number changes every block repaints
// only where the old and the new text lie; the rest of the client keeps
// the background the window's surface already holds. The note is dropped
// (so the next paint draws the whole client) at any event that changes the
// static part or puts other pixels there: a new client size, background
// brush or colour, text colour, font, style or enabled state (compared at
// every paint), the focus, a caret or a shown selection, the window
// erasing or drawing itself in its paint, a DC taken on the window outside
// its paint (ForgetKeptEditPaint), and the window's destruction.
struct KeptEditPaint {
  RECT client{};
  COLORREF background = 0;
  COLORREF text = 0;
  HGDIOBJ font = nullptr;
  DWORD style = 0;
  bool enabled = false;
  // Where the last paint drew text, with room for glyphs that reach past
  // their advance.
  RECT inked{};
  bool SameStatic(const KeptEditPaint& other) const {
    return EqualRect(&client, &other.client) && background == other.background && text == other.text &&
           font == other.font && style == other.style && enabled == other.enabled;
  }
};

// Guarded by the window system's lock, which paints hold.
struct KeptEdits {
  std::unordered_map<HWND, KeptEditPaint> byWindow;
  size_t sweptAt = 64;
};

KeptEdits& Kept() {
  static KeptEdits* kept = new KeptEdits;  // outlives windows destroyed at exit
  return *kept;
}

// The solid colour a brush fills with, or false for any other brush.
bool SolidColour(HBRUSH brush, COLORREF& colour) {
  LOGBRUSH look{};
  if (!brush || GetObject(brush, sizeof look, &look) != sizeof look || look.lbStyle != BS_SOLID) return false;
  colour = look.lbColor;
  return true;
}

}  // namespace

void ForgetKeptEditPaint(HWND hwnd) {
  std::lock_guard lock(win32::UserLock());
  Kept().byWindow.erase(hwnd);
}

void PaintEdit(HWND hwnd, HDC hdc, const RECT& client) {
  EditRoom& room = ThreadEditRoom();
  EditLook look;
  look.text = std::move(room.text);
  std::vector<EditLine> lines = std::move(room.lines);
  look.style = StyleOf(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool readOnly = (look.style & ES_READONLY) != 0;
  FontScope font(hwnd, hdc);
  HBRUSH background = ControlColors(hwnd, hdc, readOnly || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  TextOf(hwnd, look.text);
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
  const EditMargins margins(hwnd);
  const int width = margins.Inside(client);
  LayOut(hdc, look.text, multiLine, multiLine && !(look.style & ES_AUTOHSCROLL), width, lines);
  KeptEditPaint now;
  now.client = client;
  now.text = GetTextColor(hdc);
  now.font = GetCurrentObject(hdc, OBJ_FONT);
  now.style = look.style;
  now.enabled = enabled;
  // The lines that show (those starting above the client's bottom), each
  // placed.
  const int below = client.bottom - client.top - 1;
  const size_t shown = std::min<size_t>(lines.size(), below > 0 ? (below - 1) / std::max(height, 1) + 1 : 0);
  const int reach = height / 2 + 1;
  for (size_t i = 0; i < shown; ++i) {
    EditLine& line = lines[i];
    const int y = client.top + 1 + static_cast<int>(i) * height;
    PlaceLine(hdc, look.text, look.style, client.left + margins.left, width, line);
    if (line.length == 0) continue;
    const RECT inked{line.x - reach, y - 1, line.x + line.width + reach, y + height + 1};
    UnionRect(&now.inked, &now.inked, &inked);
  }
  const bool plain = !look.caret && !(look.showSelection && look.selStart < look.selEnd) &&
                     SolidColour(background, now.background);
  {
    std::lock_guard lock(win32::UserLock());
    KeptEdits& kept = Kept();
    const auto found = kept.byWindow.find(hwnd);
    if (plain && found != kept.byWindow.end() && found->second.SameStatic(now)) {
      RECT changed;
      UnionRect(&changed, &found->second.inked, &now.inked);
      IntersectRect(&changed, &changed, &client);
      IntersectClipRect(hdc, changed.left, changed.top, changed.right, changed.bottom);
    }
    if (!plain) {
      if (found != kept.byWindow.end()) kept.byWindow.erase(found);
    } else if (found != kept.byWindow.end()) {
      found->second = now;
    } else {
      SweepDestroyedWindows(kept.byWindow, kept.sweptAt);
      kept.byWindow.emplace(hwnd, now);
    }
  }
  FillRect(hdc, &client, background);
  SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < shown; ++i)
    DrawLine(hdc, look, lines[i], lines[i].x, client.top + 1 + static_cast<int>(i) * height, height);
  room.text = std::move(look.text);
  room.lines = std::move(lines);
}

// The line under the point (the first above the text, the last below it),
// then the character boundary on it nearest to the point, laid out as the
// paint lays the text out.
POINT EditCharFromPos(HWND hwnd, POINT point) {
  RECT client;
  GetClientRect(hwnd, &client);
  std::u16string text;
  TextOf(hwnd, text);
  const DWORD style = StyleOf(hwnd);
  if (style & ES_PASSWORD) text.assign(text.size(), u'*');
  HDC hdc = GetDC(hwnd);
  POINT found{0, 0};
  {
    FontScope font(hwnd, hdc);
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    const int height = std::max<int>(metrics.tmHeight, 1);
    const bool multiLine = (style & ES_MULTILINE) != 0;
    const EditMargins margins(hwnd);
    const int width = margins.Inside(client);
    std::vector<EditLine> lines;
    LayOut(hdc, text, multiLine, multiLine && !(style & ES_AUTOHSCROLL), width, lines);
    const int row = std::clamp((point.y - client.top - 1) / height, 0, static_cast<int>(lines.size()) - 1);
    EditLine& line = lines[static_cast<size_t>(row)];
    PlaceLine(hdc, text, style, client.left + margins.left, width, line);
    const std::u16string_view shown(text.data() + line.start, line.length);
    size_t nearest = 0;
    int distance = std::abs(point.x - line.x);
    for (size_t i = 1; i <= shown.size(); ++i) {
      const int away = std::abs(point.x - (line.x + Width(hdc, shown.substr(0, i))));
      if (away >= distance) continue;
      distance = away;
      nearest = i;
    }
    found = POINT{static_cast<LONG>(line.start + nearest), row};
  }
  ReleaseDC(hwnd, hdc);
  return found;
}

}  // namespace gdi
