// The user's hand in the designer's on-screen suites: real X clicks, keys
// and drags, each wait for what it needs on the screen bounded, and each
// answering whether it could do it. It runs on a thread of its own while
// the test's thread runs the messages (and the modal loops they start).
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "DisplayDesignerTest.h"
#include "XvfbServer.h"
#include "designer/CChannelSelect.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTexts.h"
#include "display/DisplayHost.h"
#include "mfc/CRect.h"
#include "mfc/CToolBar.h"
#include "win32/Utf.h"

namespace designertest {

struct User {
  static bool Click(CPoint p, int button = 1) {
    return testx::Xdo("mousemove " + At(p) + " sleep 0.05 click " + std::to_string(button));
  }
  static bool DoubleClick(CPoint p) { return testx::Xdo("mousemove " + At(p) + " sleep 0.05 click --repeat 2 --delay 60 1"); }
  static bool Keys(const std::string& keys) { return testx::Xdo("key --delay 40 " + keys); }
  static bool Type(const std::string& text) { return testx::Xdo("type --delay 40 '" + text + "'"); }
  // The top-level window of the caption once it shows on the X server and
  // has settled in its place: a dialog may show before it is moved.
  static HWND AwaitWindow(const CString& caption) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    CRect before;
    int still = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      const HWND window = ::FindWindow(nullptr, caption);
      CRect now;
      if (window && display::XWindowOf(window) != 0 && ::GetWindowRect(window, &now)) {
        still = now == before ? still + 1 : 0;
        before = now;
        if (still >= 3) {
          testx::Xdo("search --sync --onlyvisible --name '" + win32::ToUtf8(caption.GetString()) + "'");
          return window;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
  }
  // A colour typed into the colour chooser on the screen, as a user makes
  // a colour of their own: the button of a new custom colour below the
  // palette ("+"), which turns the chooser into its editor, the editor's
  // text replaced by "#rrggbb", then Select.
  static bool ChooseColor(const std::string& hex) {
    const std::string chooser = AwaitXWindow("Color");
    if (chooser.empty() || !testx::Xdo("windowfocus --sync " + chooser)) return false;
    const std::string palette = testx::XdoOutput("getwindowgeometry " + chooser);
    if (!Keys("Down Down Down Down Down Return")) return false;
    // The editor shows in a window of another size.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (testx::XdoOutput("getwindowgeometry " + chooser) == palette) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return Keys("Tab ctrl+a") && Type(hex) && Keys("Return alt+s");
  }
  // The X window of a shown window of the display's own (a chooser) by its
  // title; empty when none shows.
  static std::string AwaitXWindow(const std::string& title) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string found = testx::XdoOutput("search --onlyvisible --name '^" + title + "$'");
      if (!found.empty()) return found.substr(0, found.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return {};
  }
  static bool AwaitMenu() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!testx::XdoOutput("search --onlyvisible --classname AurelonPopupMenu").empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
  }
  static bool AwaitGone(HWND window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!::IsWindow(window) || !::IsWindowVisible(window)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
  }
  static CPoint CentreOf(HWND dialog, int id) {
    CRect rect;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    return rect.CenterPoint();
  }
  // The centre of a button of the canvas's instrument tool bar.
  static CPoint ToolButton(CEditor& canvas, UINT command) {
    CToolBar& bar = canvas.InstrumentToolBar();
    CRect rect;
    bar.GetItemRect(bar.CommandToIndex(command), &rect);
    bar.ClientToScreen(&rect);
    return rect.CenterPoint();
  }
  // The middle of a list view's row, on the screen.
  static CPoint RowOf(HWND dialog, int listId, int row) {
    const HWND list = ::GetDlgItem(dialog, listId);
    RECT rect{LVIR_LABEL, 0, 0, 0};
    ::SendMessage(list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&rect));
    return MiddleOnScreen(list, rect);
  }
  // The middle of a list box's row, on the screen.
  static CPoint ListBoxRowOf(HWND dialog, int listId, int row) {
    const HWND list = ::GetDlgItem(dialog, listId);
    RECT rect{};
    ::SendMessage(list, LB_GETITEMRECT, WPARAM(row), LPARAM(&rect));
    return MiddleOnScreen(list, rect);
  }
  // An item of a drop-down list: the list dropped by a click, the keys
  // that move to the item, and a click on the field again, which closes
  // the list and keeps the item.
  static bool PickItem(HWND dialog, int comboId, const std::string& keys) {
    const HWND combo = ::GetDlgItem(dialog, comboId);
    CRect rect;
    ::GetWindowRect(combo, &rect);
    const CPoint field(rect.left + rect.Width() / 2, rect.top + 6);
    // A first click may only bring the dialog forward: the field is
    // clicked until its list shows, and again until it is gone.
    const auto clickUntil = [&](bool dropped) {
      for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Click(field)) return false;
        for (int look = 0; look < 25; ++look) {
          if ((::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0) == dropped) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
      }
      return false;
    };
    return clickUntil(true) && Keys(keys) && clickUntil(false);
  }
  // Double-clicks the channel dialog's row, which is confirmed with it.
  static bool ChooseChannel(int row) {
    const HWND dialog = AwaitWindow(PanelsmithText(165));
    return dialog && DoubleClick(RowOf(dialog, CChannelSelect::kListId, row)) && AwaitGone(dialog);
  }

 private:
  static CPoint MiddleOnScreen(HWND window, const RECT& rect) {
    POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ::ClientToScreen(window, &middle);
    return CPoint(middle);
  }
};

}  // namespace designertest
