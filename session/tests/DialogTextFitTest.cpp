// Every dialog's texts fit their controls: each row's dialog is opened, and
// each label, button, check box and radio button has its text laid out with
// the control's own font and drawing rule (the DrawText the control paints
// with), so a text the control would cut, or a label that draws nothing, is
// listed with its dialog, id and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "EveryDialogRows.h"
#include "gdi/Gdi.h"
#include "session/CClientDataDlg.h"
#include "win32/Utf.h"

namespace dialogtextfit {

using everydialog::DialogRow;
using everydialog::kDialogs;

// Room the check mark or radio circle and its gap take from the text.
constexpr int kMarkWidth = 13 + 4;
// A push button's raised edge and the default button's frame.
constexpr int kButtonEdge = 3;

enum class Kind { kOther, kLabel, kPushButton, kMarked };

std::u16string ClassOf(HWND hwnd) {
  char16_t name[64] = {};
  ::GetClassName(hwnd, name, 64);
  return name;
}

Kind KindOf(HWND hwnd) {
  const std::u16string name = ClassOf(hwnd);
  const DWORD style = static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE));
  if (name == u"Static") {
    const DWORD type = style & SS_TYPEMASK;
    const bool text = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
                      type == SS_LEFTNOWORDWRAP;
    return text ? Kind::kLabel : Kind::kOther;
  }
  if (name != u"Button" || (style & (BS_BITMAP | BS_ICON))) return Kind::kOther;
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

// Where the control draws its text, and the rule it draws it with.
struct TextPlace {
  RECT rect;
  UINT format;
};

TextPlace PlaceOf(HWND hwnd, Kind kind) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const DWORD style = static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE));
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

// Why the control's text does not show whole, or empty when it does.
std::string FitFault(HWND hwnd, Kind kind, const std::u16string& text) {
  // A static with an id of its own is a value the dialog fills in later;
  // one without is a label, and an empty label leaves its field unnamed.
  const bool label = kind == Kind::kLabel && static_cast<WORD>(::GetDlgCtrlID(hwnd)) == static_cast<WORD>(IDC_STATIC);
  if (text.empty()) return label ? "draws nothing" : "";
  const TextPlace place = PlaceOf(hwnd, kind);
  const int width = place.rect.right - place.rect.left;
  const int height = place.rect.bottom - place.rect.top;
  HDC hdc = ::GetDC(hwnd);
  HGDIOBJ old = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT, 0, 0)));
  RECT needed{0, 0, width, 0};
  ::DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &needed, place.format | DT_CALCRECT);
  // A word too long for its line is broken inside it: laid out alone it
  // shows whether any word is wider than the control.
  RECT widest{0, 0, 0, 0};
  if (place.format & DT_WORDBREAK) {
    std::u16string word;
    for (char16_t c : text + u' ') {
      if (c != u' ' && c != u'\n') {
        word += c;
        continue;
      }
      RECT one{0, 0, 0, 0};
      ::DrawText(hdc, word.c_str(), static_cast<int>(word.size()), &one, DT_SINGLELINE | DT_CALCRECT);
      widest.right = std::max(widest.right, one.right);
      word.clear();
    }
  }
  ::SelectObject(hdc, old);
  ::ReleaseDC(hwnd, hdc);
  std::ostringstream fault;
  const int wide = std::max(needed.right - needed.left, widest.right);
  if (wide > width) fault << "needs " << wide << " px across, has " << width;
  if (needed.bottom - needed.top > height) fault << (wide > width ? "; " : "") << "needs " << needed.bottom - needed.top
                                                 << " px down, has " << height;
  return fault.str();
}

class DialogTextFit : public everydialog::DialogFixture {};

TEST_P(DialogTextFit, EveryTextShowsWhole) {
  const DialogRow& row = GetParam();
  std::unique_ptr<CDialog> dialog = row.make(*frame, *instrument, set);
  ASSERT_TRUE(dialog->Create(row.templateId, frame)) << "the dialog did not open";
  std::ostringstream clipped;
  // Every window inside it: the pages of a tabbed dialog are dialogs of
  // their own within it.
  std::vector<HWND> inside;
  const auto collect = [](HWND child, LPARAM list) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
  };
  ::EnumChildWindows(dialog->m_hWnd, collect, reinterpret_cast<LPARAM>(&inside));
  for (HWND child : inside) {
    const Kind kind = KindOf(child);
    const bool shown = (::GetWindowLong(child, GWL_STYLE) & WS_VISIBLE) != 0;
    if (kind == Kind::kOther || !shown) continue;
    char16_t text[1024] = {};
    ::GetWindowText(child, text, 1024);
    const std::string fault = FitFault(child, kind, text);
    if (!fault.empty())
      clipped << "\n  " << row.name << ", id " << ::GetDlgCtrlID(child) << ", \"" << win32::ToUtf8(text) << "\": " << fault;
  }
  dialog->DestroyWindow();
  EXPECT_TRUE(clipped.str().empty()) << "texts that do not fit their controls:" << clipped.str();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogTextFit, ::testing::ValuesIn(kDialogs), everydialog::RowName);

// Dialogs without a help topic of their own.
const DialogRow kUntopicalDialogs[] = {
    {"client record",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CClientDataDlg>(true, 0, &frame); },
     CClientDataDlg::IDD, 0},
};

INSTANTIATE_TEST_SUITE_P(EveryDialogMore, DialogTextFit, ::testing::ValuesIn(kUntopicalDialogs), everydialog::RowName);

}  // namespace dialogtextfit
