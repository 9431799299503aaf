// Driving the channel model's dialogs headless: texts by number, clicks on
// list rows as the mouse gives them, and renderings kept as PNG files in
// the build's render folder with pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DialogDriving.h"
#include "datafiles/ProgramTexts.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "win32/Ctl.h"
#include "win32/User.h"

namespace dialogtest {

using namespace testsupport;

// A click (or double-click) on the label of a row of a report list.
inline void ClickRow(HWND dialog, int listId, int row, bool twice = false) {
  HWND list = ::GetDlgItem(dialog, listId);
  RECT rect{LVIR_LABEL, 0, 0, 0};
  ASSERT_TRUE(::SendMessage(list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&rect)));
  const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  ::SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(list, WM_LBUTTONUP, 0, at);
  if (twice) ::SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
}

inline std::u16string RowText(HWND dialog, int listId, int row, int column) {
  char16_t text[256] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  ::SendDlgItemMessage(dialog, listId, LVM_GETITEMTEXT, WPARAM(row), LPARAM(&item));
  return text;
}

// The dialog as it looks, also kept as <name>.png.
class Picture {
 public:
  Picture(HWND window, const std::string& name) : window_(window) {
    const std::filesystem::path folder = AURELON_RENDER_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(RenderWindowToPng(window, folder / (name + ".png")));
    bitmap_ = RenderWindowToBitmap(window);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // A pixel at (dx, dy) inside the child control, from its top-left corner.
  COLORREF InItem(int id, int dx, int dy) const {
    RECT window{}, item{};
    ::GetWindowRect(window_, &window);
    ::GetWindowRect(::GetDlgItem(window_, id), &item);
    return GetPixel(dc_, item.left - window.left + dx, item.top - window.top + dy);
  }

 private:
  HWND window_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace dialogtest
