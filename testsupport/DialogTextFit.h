// Whether a dialog's texts show whole: each label, button, check box, radio
// button and column header inside it has its text laid out with the
// control's own font and drawing rule (the DrawText the control paints
// with), so a text the control would cut, or a label that draws nothing, is
// listed with its dialog, id and text. Tests of every program's dialogs
// share it.
#pragma once

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "gdi/ControlPaint.h"
#include "gdi/Gdi.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace textfit {

// Room the check mark or radio circle and its gap take from the text.
constexpr int kMarkWidth = 13 + 4;
// How much wider than its mark a check box without a text may be.
constexpr int kMarkOnlySlack = 8;
// A push button's raised edge and the default button's frame.
constexpr int kButtonEdge = 3;
// A column header's raised edge and the gap on either side of its title.
constexpr int kHeaderEdge = 2 + 3;

enum class Kind { kOther, kLabel, kPushButton, kMarked, kHeader };

inline std::u16string ClassOf(HWND hwnd) {
  char16_t name[64] = {};
  ::GetClassName(hwnd, name, 64);
  return name;
}

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)); }

inline Kind ButtonKind(DWORD style) {
  if (style & (BS_BITMAP | BS_ICON)) return Kind::kOther;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return Kind::kPushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return (style & BS_PUSHLIKE) ? Kind::kPushButton : Kind::kMarked;
    default:
      return Kind::kOther;
  }
}

inline Kind KindOf(HWND hwnd) {
  const std::u16string name = ClassOf(hwnd);
  const DWORD style = StyleOf(hwnd);
  if (name == u"Static") {
    const DWORD type = style & SS_TYPEMASK;
    const bool text =
        type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
    return text ? Kind::kLabel : Kind::kOther;
  }
  if (name == WC_HEADER) return Kind::kHeader;
  if (name == u"Button") return ButtonKind(style);
  return Kind::kOther;
}

// Where the control draws its text, and the rule it draws it with.
struct TextPlace {
  RECT rect;
  UINT format;
};

inline TextPlace PlaceOf(HWND hwnd, Kind kind) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const DWORD style = StyleOf(hwnd);
  if (kind == Kind::kLabel) {
    const DWORD type = style & SS_TYPEMASK;
    const bool single = type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP || (style & SS_CENTERIMAGE);
    return {client, (single ? DT_SINGLELINE : DT_WORDBREAK) | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0u)};
  }
  const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  if (kind == Kind::kPushButton) {
    ::InflateRect(&client, -kButtonEdge, -kButtonEdge);
    return {client, lines};
  }
  client.right -= kMarkWidth;
  return {client, lines};
}

// The widest word of a text: a word too long for its line is broken inside
// it, so laid out alone it shows whether any word is wider than the control.
inline int WidestWord(HDC hdc, const std::u16string& text) {
  int widest = 0;
  std::u16string word;
  for (char16_t c : text + u' ') {
    if (c != u' ' && c != u'\n') {
      word += c;
      continue;
    }
    RECT one{0, 0, 0, 0};
    ::DrawText(hdc, word.c_str(), static_cast<int>(word.size()), &one, DT_SINGLELINE | DT_CALCRECT);
    widest = std::max<int>(widest, one.right);
    word.clear();
  }
  return widest;
}

// The font the control paints with (its own, else its parent's) selected
// into its device context while a measure runs.
class ControlDC {
 public:
  explicit ControlDC(HWND hwnd) : hwnd_(hwnd), hdc_(::GetDC(hwnd)) { old_ = ::SelectObject(hdc_, gdi::FontOf(hwnd)); }
  ~ControlDC() {
    ::SelectObject(hdc_, old_);
    ::ReleaseDC(hwnd_, hdc_);
  }
  ControlDC(const ControlDC&) = delete;
  ControlDC& operator=(const ControlDC&) = delete;
  HDC get() const { return hdc_; }

 private:
  HWND hwnd_;
  HDC hdc_;
  HGDIOBJ old_;
};

// A check box or radio button sized for a text beside its mark: without
// one, its choice has no name. One just the mark's size is named by a
// label of its own.
inline bool UnnamedChoice(HWND hwnd, Kind kind) {
  if (kind != Kind::kMarked) return false;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  return client.right - client.left > kMarkWidth + kMarkOnlySlack;
}

// Why the control's text does not show whole, or empty when it does. An
// empty text is a fault only in a dialog that has set all its texts.
inline std::string FitFault(HWND hwnd, Kind kind, const std::u16string& text, bool textsSet) {
  // A static with an id of its own is a value the dialog fills in later;
  // one without is a label, and an empty label leaves its field unnamed.
  const bool label = kind == Kind::kLabel && static_cast<WORD>(::GetDlgCtrlID(hwnd)) == static_cast<WORD>(IDC_STATIC);
  if (text.empty()) return textsSet && (label || UnnamedChoice(hwnd, kind)) ? "draws nothing" : "";
  // Line feeds at the end start lines with nothing to draw: they need no room.
  const std::u16string shown = text.substr(0, text.find_last_not_of(u"\r\n") + 1);
  const TextPlace place = PlaceOf(hwnd, kind);
  const int width = place.rect.right - place.rect.left;
  const int height = place.rect.bottom - place.rect.top;
  ControlDC dc(hwnd);
  RECT needed{0, 0, width, 0};
  ::DrawText(dc.get(), shown.c_str(), static_cast<int>(shown.size()), &needed, place.format | DT_CALCRECT);
  const int wordWide = (place.format & DT_WORDBREAK) ? WidestWord(dc.get(), shown) : 0;
  std::ostringstream fault;
  const int wide = std::max<int>(needed.right - needed.left, wordWide);
  if (wide > width) fault << "needs " << wide << " px across, has " << width;
  if (needed.bottom - needed.top > height)
    fault << (wide > width ? "; " : "") << "needs " << needed.bottom - needed.top << " px down, has " << height;
  return fault.str();
}

// A list's column (by the list's id and the column's index) that the
// dialog keeps as narrow as its short cells: its title may end in an
// ellipsis, and the user widens the column to read it whole.
struct ListColumn {
  int list;
  int column;
};

// Each column title of a header that its column cuts, one line each; the
// narrow columns named may cut theirs.
inline void ClippedHeaderItems(HWND header, const std::string& dialogName, std::ostream& out,
                               const std::vector<ListColumn>& narrow = {}) {
  const int list = ::GetDlgCtrlID(::GetParent(header));
  const auto isNarrow = [&](int column) {
    return std::any_of(narrow.begin(), narrow.end(),
                       [&](const ListColumn& named) { return named.list == list && named.column == column; });
  };
  ControlDC dc(header);
  const int count = static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[256] = {};
    HDITEM item{};
    item.mask = HDI_WIDTH | HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    // A column of no width is one the program keeps hidden.
    if (item.cxy <= 0 || !text[0] || isNarrow(i)) continue;
    RECT needed{0, 0, 0, 0};
    ::DrawText(dc.get(), text, -1, &needed, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const int room = item.cxy - 2 * kHeaderEdge;
    if (needed.right > room)
      out << "\n  " << dialogName << ", id " << list << " column " << i << ", \""
          << win32::ToUtf8(text) << "\": needs " << needed.right << " px across, has " << room;
  }
}

// Every text inside the dialog that does not show whole, one line each;
// empty when all fit. The pages of a tabbed dialog are dialogs of their own
// within it, so every window inside it is walked. `textsSet` is false for a
// dialog that ended before it set all its texts; `narrow` names the list
// columns whose titles the dialog lets them cut.
inline std::string ClippedTexts(HWND dialog, const std::string& dialogName, bool textsSet = true,
                                const std::vector<ListColumn>& narrow = {}) {
  std::vector<HWND> inside;
  const auto collect = [](HWND child, LPARAM list) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
  };
  ::EnumChildWindows(dialog, collect, reinterpret_cast<LPARAM>(&inside));
  std::ostringstream clipped;
  for (HWND child : inside) {
    const Kind kind = KindOf(child);
    if (kind == Kind::kOther || !(StyleOf(child) & WS_VISIBLE)) continue;
    if (kind == Kind::kHeader) {
      // A list view shows its header only in report view, and only while
      // the list itself is shown.
      if (StyleOf(::GetParent(child)) & WS_VISIBLE) ClippedHeaderItems(child, dialogName, clipped, narrow);
      continue;
    }
    char16_t text[1024] = {};
    ::GetWindowText(child, text, 1024);
    const std::string fault = FitFault(child, kind, text, textsSet);
    if (!fault.empty())
      clipped << "\n  " << dialogName << ", id " << ::GetDlgCtrlID(child) << ", \"" << win32::ToUtf8(text)
              << "\": " << fault;
  }
  return clipped.str();
}

// Each cell of the report list's columns that its column cuts, one line
// each: the cell draws its text 2 pixels in from either side of its label
// rectangle, in one line, as the list paints it. Columns of free text (a
// user's description) may hold anything; the caller names the columns
// whose texts the program chooses.
inline std::string ClippedCells(HWND list, const std::string& listName, std::initializer_list<int> columns) {
  constexpr int kCellInset = 2;
  ControlDC dc(list);
  std::ostringstream clipped;
  const int rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row)
    for (int column : columns) {
      char16_t text[256] = {};
      LVITEM item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 256;
      ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      if (!text[0]) continue;
      RECT cell{LVIR_LABEL, column, 0, 0};
      ::SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
      RECT needed{0, 0, 0, 0};
      ::DrawText(dc.get(), text, -1, &needed, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
      const int room = cell.right - cell.left - 2 * kCellInset;
      if (needed.right > room)
        clipped << "\n  " << listName << ", row " << row << " column " << column << ", \"" << win32::ToUtf8(text)
                << "\": needs " << needed.right << " px across, has " << room;
    }
  return clipped.str();
}

// A row's name ("line graph settings") as a test's name
// ("LineGraphSettings"): its words run together, each capitalised.
inline std::string TestName(const char* name) {
  std::string joined;
  bool upper = true;
  for (const char* c = name; *c; ++c) {
    if (*c == ' ' || *c == '-') {
      upper = true;
      continue;
    }
    joined += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return joined;
}

// Each pair of shown texts (labels, buttons, check boxes, radio buttons)
// whose controls overlap, one line each: the later control paints its
// background over the earlier one's text. Group boxes, which hold
// others, are not texts here.
inline std::string OverlappingTexts(HWND dialog, const std::string& dialogName) {
  std::vector<HWND> texts;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const Kind kind = KindOf(child);
    if ((kind == Kind::kLabel || kind == Kind::kPushButton || kind == Kind::kMarked) && (StyleOf(child) & WS_VISIBLE) &&
        ::GetWindowTextLength(child) > 0)
      texts.push_back(child);
  }
  std::ostringstream overlapping;
  const auto text = [](HWND hwnd) {
    char16_t buffer[256] = {};
    ::GetWindowText(hwnd, buffer, 256);
    return win32::ToUtf8(buffer);
  };
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      RECT a{}, b{}, both{};
      ::GetWindowRect(texts[i], &a);
      ::GetWindowRect(texts[j], &b);
      if (::IntersectRect(&both, &a, &b))
        overlapping << "\n  " << dialogName << ", \"" << text(texts[i]) << "\" and \"" << text(texts[j]) << "\" overlap";
    }
  return overlapping.str();
}

// The ids among `named` whose items are shown without a text: a label or
// group a dialog numbers for its own use is not caught by ClippedTexts, so
// a test names the ones that must carry a caption.
inline std::vector<int> UnnamedShownItems(HWND dialog, std::initializer_list<int> named) {
  std::vector<int> unnamed;
  for (int id : named) {
    const HWND item = ::GetDlgItem(dialog, id);
    if (item && (StyleOf(item) & WS_VISIBLE) && ::GetWindowTextLength(item) == 0) unnamed.push_back(id);
  }
  return unnamed;
}

}  // namespace textfit
