// A dialog on a real X server: what the screen shows, and what real mouse
// and keyboard input (XTest, through xdotool) does to it.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "DisplayTestSupport.h"
#include "gdi/Icons.h"
#include "win32/Ctl.h"
#include "win32/Utf.h"

// The cursor the X server shows (CursorImage.cpp).
std::string ShownCursorImage();
// A text property of an X window, and one of 32-bit items (WindowProperty.cpp).
std::string XTextProperty(unsigned long window, const char* name);
std::vector<unsigned long> XCardinalProperty(unsigned long window, const char* name);

namespace {

using displaytest::PumpUntil;
using displaytest::ScreenPoint;
using testx::Xdo;

constexpr int kEdit = 101;
constexpr int kCheck = 102;
constexpr int kList = 103;
constexpr int kCombo = 104;
constexpr int kReport = 105;

// What the dialog was told: WM_COMMAND notices and close requests.
struct Told {
  std::vector<std::pair<int, int>> commands;  // control id, notification code
  std::vector<UINT> system;                   // WM_SYSCOMMAND codes
  int closes = 0;

  bool Has(int id, int code) const {
    return std::find(commands.begin(), commands.end(), std::pair{id, code}) != commands.end();
  }
};
Told told;

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      told.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      told.system.push_back(static_cast<UINT>(wParam & 0xFFF0));
      return FALSE;
    case WM_CLOSE:
      ++told.closes;  // and the dialog stays
      return TRUE;
  }
  return FALSE;
}

win32::DialogTemplate SessionTemplate() {
  win32::DialogTemplate t;
  t.caption = u"Session settings";
  t.x = 40;
  t.y = 30;
  t.cx = 230;
  t.cy = 150;
  using Item = win32::DialogItemTemplate;
  t.items = {
      Item{kEdit, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 7, 150, 14},
      Item{kCheck, u"Button", u"Breathing cue", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 26, 100, 10},
      Item{kList, u"ListBox", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 42, 100, 60},
      Item{kCombo, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 115, 42, 100, 60},
      Item{kReport, WC_LISTVIEW, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT, 0, 7, 106, 150, 40},
      Item{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 165, 128, 50, 14},
  };
  return t;
}

class DisplayDialog : public testing::Test {
 protected:
  void SetUp() override {
    told = Told{};
    const win32::DialogTemplate t = SessionTemplate();
    dialog_ = CreateDialogIndirectParam(nullptr, &t, nullptr, DialogProc, 0);
    ASSERT_NE(dialog_, nullptr);
    for (int i = 1; i <= 30; ++i) {
      const std::u16string row = u"Protocol " + std::u16string(1, static_cast<char16_t>(u'A' + (i - 1) % 26)) +
                                 std::u16string(i > 26 ? 1 : 0, u'2');
      SendDlgItemMessage(dialog_, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
    for (const char16_t* item : {u"Alpha", u"Theta", u"Beta"})
      SendDlgItemMessage(dialog_, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(dialog_, kCombo, CB_SETCURSEL, 0, 0);
    FillReport();
    ShowWindow(dialog_, SW_SHOW);
    ASSERT_TRUE(ScreenAgrees());
  }
  void TearDown() override { DestroyWindow(dialog_); }

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  // A report of more sessions than it shows, in columns wider than it.
  void FillReport() {
    for (int column = 0; column < 3; ++column) {
      const std::u16string title = u"Column " + std::u16string(1, static_cast<char16_t>(u'1' + column));
      LVCOLUMN c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      c.pszText = const_cast<LPTSTR>(title.c_str());
      c.cx = 150;
      SendDlgItemMessage(dialog_, kReport, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
    }
    for (int row = 0; row < 12; ++row) {
      const std::u16string text = u"Session " + std::u16string(1, static_cast<char16_t>(u'A' + row));
      LVITEM item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.pszText = const_cast<LPTSTR>(text.c_str());
      SendDlgItemMessage(dialog_, kReport, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
  }

  // A point of a control's own bar, from the bar's far end (SB_VERT: its
  // bottom, SB_HORZ: its right end) or its near end, `along` pixels in.
  std::string BarPoint(HWND hwnd, int bar, int along, bool farEnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int across = bar == SB_VERT ? GetSystemMetrics(SM_CXVSCROLL) / 2 : GetSystemMetrics(SM_CYHSCROLL) / 2;
    if (bar == SB_VERT)
      return ScreenPoint(hwnd, POINT{client.right + across, farEnd ? client.bottom - along : along});
    return ScreenPoint(hwnd, POINT{farEnd ? client.right - along : along, client.bottom + across});
  }

  // Waits until the screen shows the dialog as it renders headless.
  bool ScreenAgrees() {
    return PumpUntil([&] {
      display::FlushDisplay();
      return displaytest::ScreenDifferences(dialog_, display::ScreenCapture::Take()) == 0;
    }, dialog_);
  }

  bool Pump(const std::function<bool()>& done) { return PumpUntil(done, dialog_); }

  // Clicks a client point of a control with the real pointer.
  void ClickAt(HWND hwnd, POINT at, int count = 1) {
    ASSERT_TRUE(Xdo("mousemove " + ScreenPoint(hwnd, at) + " click --repeat " + std::to_string(count) +
                    " --delay 80 1"));
  }

  HWND dialog_ = nullptr;
};

TEST_F(DisplayDialog, ScreenShowsTheHeadlessRendering) {
  // SetUp waited for the agreement; a picture of it for people to look at.
  display::FlushDisplay();
  EXPECT_TRUE(display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-dialog.png"));
  RECT r{};
  GetWindowRect(dialog_, &r);
  // The caption is where the window system put the window, in its colour.
  EXPECT_EQ(display::ScreenCapture::Take().At(r.left + 40, r.top + 5), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_NE(display::XWindowOf(dialog_), 0u);
}

TEST_F(DisplayDialog, HiddenWindowLeavesTheScreen) {
  RECT r{};
  GetWindowRect(dialog_, &r);
  ShowWindow(dialog_, SW_HIDE);
  display::FlushDisplay();
  EXPECT_TRUE(Pump([&] { return display::ScreenCapture::Take().At(r.left + 40, r.top + 5) != GetSysColor(COLOR_ACTIVECAPTION); }));
  EXPECT_EQ(display::XWindowOf(dialog_), 0u);
}

TEST_F(DisplayDialog, ClickChecksTheBoxOnScreen) {
  ClickAt(Item(kCheck), POINT{6, 8});
  ASSERT_TRUE(Pump([] { return told.Has(kCheck, BN_CLICKED); }));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), BST_CHECKED);
  EXPECT_TRUE(ScreenAgrees());
}

TEST_F(DisplayDialog, DoubleClickOnARowTellsTheDialog) {
  RECT row{};
  SendMessage(Item(kList), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  ClickAt(Item(kList), POINT{row.left + 10, (row.top + row.bottom) / 2}, 2);
  ASSERT_TRUE(Pump([] { return told.Has(kList, LBN_DBLCLK); }));
  EXPECT_EQ(SendMessage(Item(kList), LB_GETCURSEL, 0, 0), 2);
}

TEST_F(DisplayDialog, WheelScrollsTheFocusedList) {
  ClickAt(Item(kList), POINT{10, 5});
  ASSERT_TRUE(Pump([&] { return GetFocus() == Item(kList); }));
  ASSERT_TRUE(Xdo("click --repeat 3 --delay 30 5"));
  EXPECT_TRUE(Pump([&] { return SendMessage(Item(kList), LB_GETTOPINDEX, 0, 0) > 0; }));
  EXPECT_TRUE(ScreenAgrees());
}

// A list's own scroll bars take the real pointer: the down arrow moves the
// rows by one, the horizontal thumb dragged moves the columns, and the
// screen shows the list as it renders.
TEST_F(DisplayDialog, AListsScrollBarsTakeThePointer) {
  const HWND report = Item(kReport);
  ASSERT_TRUE(GetWindowLongPtr(report, GWL_STYLE) & WS_VSCROLL);
  ASSERT_TRUE(GetWindowLongPtr(report, GWL_STYLE) & WS_HSCROLL);
  ASSERT_TRUE(Xdo("mousemove " + BarPoint(report, SB_VERT, 8, true) + " click 1"));
  EXPECT_TRUE(Pump([&] { return SendMessage(report, LVM_GETTOPINDEX, 0, 0) == 1; }));
  const auto firstColumnLeft = [&] {
    RECT sub{};
    sub.top = 1;
    sub.left = LVIR_BOUNDS;
    SendMessage(report, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub));
    return sub.left;
  };
  const LONG before = firstColumnLeft();
  // The thumb starts just past the left arrow; let go near the right arrow.
  ASSERT_TRUE(Xdo("mousemove " + BarPoint(report, SB_HORZ, 20, false) + " mousedown 1 mousemove " +
                  BarPoint(report, SB_HORZ, 20, true) + " mouseup 1"));
  EXPECT_TRUE(Pump([&] { return firstColumnLeft() < before - 100; })) << "the columns follow the thumb";
  EXPECT_TRUE(ScreenAgrees());
}

// The keys on a report that keeps several rows selected, as a Windows list
// takes them, each step from where the last left it: Shift with a move
// selects the run from the row first chosen, Ctrl+A every row, Ctrl with a
// move only moves the focus and Ctrl+Space toggles the focused row. The
// screen shows each selection.
TEST_F(DisplayDialog, KeysSelectInAReportAsAWindowsListDoes) {
  const HWND report = Item(kReport);
  const auto selected = [&] {
    std::vector<int> rows;
    for (int row = -1; (row = int(SendMessage(report, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;)
      rows.push_back(row);
    return rows;
  };
  const auto run = [](int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) rows.push_back(row);
    return rows;
  };
  RECT first{};
  first.left = LVIR_LABEL;
  SendMessage(report, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  ClickAt(report, POINT{first.left + 4, (first.top + first.bottom) / 2});
  ASSERT_TRUE(Pump([&] { return selected() == std::vector<int>{0}; })) << "the click chose its row";
  struct Step {
    const char* keys;
    std::vector<int> rows;
  };
  const Step steps[] = {
      {"Down Down", {2}},
      {"shift+End", run(2, 11)},
      {"shift+Home", run(0, 2)},
      {"ctrl+a", run(0, 11)},
      {"End", {11}},
      {"ctrl+Up ctrl+Up ctrl+space", {9, 11}},
      {"shift+Down", run(9, 10)},
      {"Home shift+Down shift+Down", run(0, 2)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(Xdo(std::string("key --delay 40 ") + step.keys));
    EXPECT_TRUE(Pump([&] { return selected() == step.rows; }));
    EXPECT_TRUE(ScreenAgrees());
  }
}

// A list switched from its report to its icon view needs a scroll bar it
// did not have: the screen shows the bar that came, where the report's
// grid lines were, as the list renders.
TEST(DisplayListView, AScrollBarThatComesShowsOnTheScreen) {
  HWND window = painttest::MakeWindow(GetSysColor(COLOR_BTNFACE), RECT{60, 60, 380, 300}, WS_POPUP | WS_VISIBLE);
  HWND list = CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 10, 10, 300, 220,
                             window, nullptr, nullptr, nullptr);
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 320;
  column.pszText = const_cast<LPTSTR>(u"Screen");
  SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
  HIMAGELIST pictures = ImageList_Create(120, 100, ILC_COLOR32, 1, 1);
  HBITMAP picture = painttest::SolidBitmap(RGB(0, 160, 0), 120, 100);
  ImageList_Add(pictures, picture, nullptr);
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(pictures));
  for (const char16_t* name : {u"Relax", u"Focus", u"Breathe"}) {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = 99;
    item.pszText = const_cast<LPTSTR>(name);
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  const auto screenAgrees = [&] {
    return PumpUntil([&] {
      display::FlushDisplay();
      return displaytest::ScreenDifferences(window, display::ScreenCapture::Take()) == 0;
    });
  };
  ASSERT_TRUE(screenAgrees());
  ASSERT_FALSE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL);
  SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) & ~LVS_REPORT);
  EXPECT_TRUE(PumpUntil([&] { return (GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL) != 0; }));
  EXPECT_TRUE(screenAgrees());
  const display::ScreenCapture screen = display::ScreenCapture::Take();
  screen.SavePng(AURELON_RENDER_DIR "/display-list-bar-came.png");
  // The bar's up arrow, dark on its button at the strip's top.
  RECT shown{};
  GetWindowRect(list, &shown);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  int dark = 0;
  for (int y = shown.top + 1; y < shown.top + 1 + bar; ++y)
    for (int x = shown.right - 1 - bar; x < shown.right - 1; ++x) {
      const COLORREF c = screen.At(x, y);
      dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
    }
  EXPECT_GT(dark, 3) << "the up arrow";
  DestroyWindow(window);
  ImageList_Destroy(pictures);
  DeleteObject(picture);
}

// A button hidden leaves nothing of itself on the screen: the dialog's
// face shows where it was; so does the place a moved one left. (The
// screen is looked at alone: rendering the dialog to compare would paint
// it anew.)
TEST_F(DisplayDialog, AHiddenOrMovedControlLeavesNoTraceOnTheScreen) {
  const auto onlyFaceAt = [&](RECT place) {
    return Pump([&] {
      display::FlushDisplay();
      const display::ScreenCapture screen = display::ScreenCapture::Take();
      for (LONG y = place.top; y < place.bottom; ++y)
        for (LONG x = place.left; x < place.right; ++x)
          if (screen.At(x, y) != GetSysColor(COLOR_BTNFACE)) return false;
      return true;
    });
  };
  RECT button{};
  GetWindowRect(Item(IDOK), &button);
  ShowWindow(Item(IDOK), SW_HIDE);
  EXPECT_TRUE(onlyFaceAt(button)) << "the hidden button's place";
  RECT check{};
  GetWindowRect(Item(kCheck), &check);
  POINT corner{check.left, check.top};
  ScreenToClient(dialog_, &corner);
  SetWindowPos(Item(kCheck), nullptr, corner.x + 120, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  check.right = std::min(check.right, check.left + 120);
  EXPECT_TRUE(onlyFaceAt(check)) << "the moved check box's old place";
}

TEST_F(DisplayDialog, TabMovesTheFocusOn) {
  ClickAt(Item(kEdit), POINT{10, 5});
  ASSERT_TRUE(Pump([&] { return GetFocus() == Item(kEdit); }));
  ASSERT_TRUE(Xdo("key Tab"));
  EXPECT_TRUE(Pump([&] { return GetFocus() == Item(kCheck); }));
  ASSERT_TRUE(Xdo("key shift+Tab"));
  EXPECT_TRUE(Pump([&] { return GetFocus() == Item(kEdit); }));
}

TEST_F(DisplayDialog, TypedTextArrivesThroughTheInputMethod) {
  ClickAt(Item(kEdit), POINT{10, 5});
  ASSERT_TRUE(Pump([&] { return GetFocus() == Item(kEdit); }));
  const std::u16string wanted = u"Relajación 20 €";
  ASSERT_TRUE(Xdo("type --delay 40 'Relajación 20 €'"));
  auto text = [&] {
    char16_t buffer[64] = {};
    GetWindowText(Item(kEdit), buffer, 64);
    return std::u16string(buffer);
  };
  EXPECT_TRUE(Pump([&] { return text() == wanted; }));
  EXPECT_EQ(win32::ToUtf8(text()), win32::ToUtf8(wanted));
}

// A walker on a thread of its own, as the on-screen walks of the program
// are: once the host says its input was taken, the dialog has handled it.
// The dialog's state is asked by sends, which its thread answers before any
// input still waiting, so an input not yet handled would show.
TEST_F(DisplayDialog, InputIsHandledOnceTheHostSaysItWasTaken) {
  bool checked = false;
  std::u16string typed;
  bool walked = false;
  std::atomic<bool> done{false};
  auto walk = [&] {
    POINT box{6, 8}, edit{10, 5};
    ClientToScreen(Item(kCheck), &box);
    ClientToScreen(Item(kEdit), &edit);
    Xdo("mousemove " + std::to_string(box.x) + " " + std::to_string(box.y) + " click 1");
    if (!display::AwaitInputTaken(dialog_)) return;
    checked = SendMessage(Item(kCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
    Xdo("mousemove " + std::to_string(edit.x) + " " + std::to_string(edit.y) + " click 1 type --delay 0 Alfa");
    if (!display::AwaitInputTaken(dialog_)) return;
    char16_t buffer[16] = {};
    SendMessage(Item(kEdit), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer));
    typed = buffer;
    walked = true;
  };
  std::thread walker([&] {
    walk();
    done = true;
  });
  EXPECT_TRUE(Pump([&] { return done.load(); }));
  walker.join();
  EXPECT_TRUE(walked);
  EXPECT_TRUE(checked);
  EXPECT_EQ(win32::ToUtf8(typed), "Alfa");

  // A thread that looks for no messages does not take the mark: the answer
  // comes only once this thread, which held off until the mark was in its
  // queue, pumps again.
  Pump([] { return true; });  // what waits now is taken first
  std::atomic<bool> pumping{false}, answered{false}, answeredWhilePumping{false};
  std::thread waiter([&] {
    const bool taken = display::AwaitInputTaken(dialog_);
    answeredWhilePumping = pumping.load();
    answered = taken;
  });
  while (!answered && !(HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  pumping = true;
  EXPECT_TRUE(Pump([&] { return answered.load(); }));
  waiter.join();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(answeredWhilePumping) << "the mark was answered while the thread pumped nothing";
}

TEST_F(DisplayDialog, CloseBoxAsksAndTheWindowStays) {
  RECT r{};
  GetWindowRect(dialog_, &r);
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(r.right - frame - 9) + " " + std::to_string(r.top + frame + 10) +
                  " click 1"));
  ASSERT_TRUE(Pump([] { return told.closes == 1; }));
  EXPECT_EQ(told.system, std::vector<UINT>{SC_CLOSE});
  EXPECT_TRUE(IsWindowVisible(dialog_));
  EXPECT_NE(display::XWindowOf(dialog_), 0u);
}

TEST_F(DisplayDialog, CaptionDragMovesTheWindowOnTheScreen) {
  RECT before{};
  GetWindowRect(dialog_, &before);
  const std::string x = std::to_string(before.left + 60), y = std::to_string(before.top + 10);
  ASSERT_TRUE(Xdo("mousemove " + x + " " + y + " mousedown 1 mousemove " + std::to_string(before.left + 90) + " " +
                  std::to_string(before.top + 30) + " sleep 0.1 mousemove " + std::to_string(before.left + 130) + " " +
                  std::to_string(before.top + 50) + " sleep 0.1 mouseup 1"));
  RECT after{};
  ASSERT_TRUE(Pump([&] {
    GetWindowRect(dialog_, &after);
    return after.left == before.left + 70 && after.top == before.top + 40;
  })) << after.left - before.left << "," << after.top - before.top;
  EXPECT_TRUE(ScreenAgrees());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DisplayDialog, AltF4AsksToClose) {
  ClickAt(Item(kEdit), POINT{10, 5});
  ASSERT_TRUE(Pump([&] { return GetFocus() == Item(kEdit); }));
  ASSERT_TRUE(Xdo("key alt+F4"));
  ASSERT_TRUE(Pump([] { return told.closes == 1; }));
  EXPECT_EQ(told.system, std::vector<UINT>{SC_CLOSE});
  EXPECT_TRUE(IsWindowVisible(dialog_));
}

TEST_F(DisplayDialog, IBeamOverTheEditArrowElsewhere) {
  ASSERT_TRUE(Xdo("mousemove " + ScreenPoint(Item(kEdit), POINT{20, 5})));
  ASSERT_TRUE(Pump([] { return GetCursor() == LoadCursor(nullptr, IDC_IBEAM); }));
  display::FlushDisplay();
  const std::string beam = ShownCursorImage();
  ASSERT_TRUE(Xdo("mousemove " + ScreenPoint(dialog_, POINT{200, 150})));
  ASSERT_TRUE(Pump([] { return GetCursor() == LoadCursor(nullptr, IDC_ARROW); }));
  display::FlushDisplay();
  const std::string arrow = ShownCursorImage();
  EXPECT_FALSE(beam.empty());
  EXPECT_NE(beam, arrow);
}

TEST_F(DisplayDialog, BusyCursorShowsDuringAWait) {
  ASSERT_TRUE(Xdo("mousemove " + ScreenPoint(dialog_, POINT{200, 150})));
  ASSERT_TRUE(Pump([] { return GetCursor() == LoadCursor(nullptr, IDC_ARROW); }));
  display::FlushDisplay();
  const std::string arrow = ShownCursorImage();
  // The program asks for its busy cursor by its own resource number.
  HCURSOR busy = LoadCursor(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCE(3049));
  EXPECT_EQ(busy, LoadCursor(nullptr, IDC_WAIT));
  HCURSOR old = SetCursor(busy);
  display::FlushDisplay();
  EXPECT_NE(ShownCursorImage(), arrow);
  SetCursor(old);
  display::FlushDisplay();
  EXPECT_EQ(ShownCursorImage(), arrow);
}

// A window that captures the mouse while its button is down.
TEST(DisplayCapture, DragLeavingTheWindowKeepsItsMessages) {
  std::vector<POINT> moves;
  bool released = false;
  POINT releasedAt{};
  HWND hwnd = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{100, 100, 300, 250}, WS_POPUP | WS_BORDER | WS_VISIBLE,
                                    nullptr, [&](HWND h, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                                      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                                      if (message == WM_LBUTTONDOWN) SetCapture(h);
                                      if (message == WM_MOUSEMOVE && GetCapture() == h) moves.push_back(at);
                                      if (message == WM_LBUTTONUP) {
                                        released = true;
                                        releasedAt = at;
                                        ReleaseCapture();
                                      }
                                      return std::nullopt;
                                    });
  ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(hwnd) != 0; }));
  displaytest::PumpFor(std::chrono::milliseconds(100));
  ASSERT_TRUE(Xdo("mousemove 150 150 mousedown 1 mousemove 200 200 mousemove 500 420 mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return released; }));
  // Client coordinates past the window's right and bottom edges.
  EXPECT_EQ(releasedAt.x, 500 - 101);
  EXPECT_EQ(releasedAt.y, 420 - 101);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().x, 500 - 101);
  DestroyWindow(hwnd);
}

TEST(DisplayWindowManagerHints, TheRoleIsTheDialogTemplatesNumberAndTheClassTheWindowClass) {
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(4021), SessionTemplate());
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(4021), nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(dialog) != 0; }));
  display::FlushDisplay();
  EXPECT_EQ(XTextProperty(display::XWindowOf(dialog), "WM_WINDOW_ROLE"), "4021");
  EXPECT_EQ(XTextProperty(display::XWindowOf(dialog), "WM_CLASS"), std::string("#32770\0#32770\0", 14));
  DestroyWindow(dialog);
}

TEST(DisplayWindowManagerHints, TheIconSetOnAWindowIsItsXIcon) {
  // An icon resource: a red picture of the icon size, as a PNG file.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateBitmap(32, 32, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  const RECT all{0, 0, 32, 32};
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  FillRect(dc, &all, red);
  SelectObject(dc, old);
  DeleteObject(red);
  DeleteDC(dc);
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  const std::string file = AURELON_RENDER_DIR "/display-icon.png";
  ASSERT_TRUE(gdi::SaveBitmapToPng(picture, file));
  DeleteObject(picture);
  std::ifstream in(file, std::ios::binary);
  const std::vector<BYTE> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gdi::SetImageResourceLoader([&](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
    if (IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == 140) return png;
    return std::nullopt;
  });
  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(140));
  gdi::SetImageResourceLoader(nullptr);
  ASSERT_NE(icon, nullptr);

  HWND hwnd = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{100, 100, 300, 250},
                                    WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(hwnd) != 0; }));
  SendMessage(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  std::vector<unsigned long> shown;
  ASSERT_TRUE(PumpUntil([&] {
    display::FlushDisplay();
    shown = XCardinalProperty(display::XWindowOf(hwnd), "_NET_WM_ICON");
    return !shown.empty();
  }));
  // Width, height, then the pixels as ARGB.
  ASSERT_GE(shown.size(), 2u + 32 * 32);
  EXPECT_EQ(shown[0], 32u);
  EXPECT_EQ(shown[1], 32u);
  EXPECT_EQ(shown[2 + 5 * 32 + 5] & 0xFFFFFFFF, 0xFFC80000u);
  DestroyWindow(hwnd);
  DestroyIcon(icon);
}

TEST(DisplayHostStart, ReportsAMissingDisplayAndStartsAgain) {
  display::StopDisplayHost();
  const std::string name = getenv("DISPLAY");
  unsetenv("DISPLAY");
  EXPECT_NE(display::StartDisplayHost(), "");
  EXPECT_FALSE(display::DisplayHostRunning());
  setenv("DISPLAY", name.c_str(), 1);
  EXPECT_EQ(display::StartDisplayHost(), "");
  EXPECT_TRUE(display::DisplayHostRunning());
}

}  // namespace
