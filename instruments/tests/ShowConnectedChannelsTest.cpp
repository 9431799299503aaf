// The connected-channels window an instrument opens: sized to the lines of
// its text, placed at the instrument's menu point within the screen that
// point lies on, or centred when asked; OK closes it and the program
// forgets it.
#include "instruments/CShowConnectedChannels.h"

#include <algorithm>

#include "ProgramTextsSetup.h"
#include "ScreenSupport.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"
#include "win32/UserMonitors.h"

namespace {

class ShowConnectedChannelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramTexts();
    // The primary screen with one screen on each side of it.
    win32::SetMonitorLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                             {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}},
                             {{-1920, 0, 0, 1080}, {-1920, 0, 0, 1080}}});
  }
  void TearDown() override {
    if (CWnd* open = TheReviewState().connectedChannelsWindow) open->DestroyWindow();
    win32::SetMonitorLayout({});
  }

  // Opens the window as the instrument's context menu does.
  CShowConnectedChannels& Open(CPoint menuPoint, bool centre) {
    instrument.m_contextMenuPoint = menuPoint;
    instrument.ShowConnectedChannels(text, centre ? 1 : 0);
    return *static_cast<CShowConnectedChannels*>(TheReviewState().connectedChannelsWindow);
  }

  // The width of the text's widest line and the height of one line, in the
  // font of the window's text.
  SIZE LineMetrics(CShowConnectedChannels& window, std::initializer_list<const char16_t*> lines) {
    HWND control = ::GetDlgItem(window.m_hWnd, CShowConnectedChannels::kTextId);
    HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(control, WM_GETFONT, 0, 0)));
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    int widest = 0;
    for (const char16_t* line : lines) {
      SIZE size{};
      ::GetTextExtentPoint32(dc, line, static_cast<int>(std::char_traits<char16_t>::length(line)), &size);
      widest = std::max<int>(widest, size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return SIZE{widest, metrics.tmHeight};
  }

  CTestHost host;
  CTestInstrument instrument{&host, 1};
  // Three lines that end with a line feed and a longer last one without:
  // some texts of the language library end so, and their last line counts.
  CString text = u"Channel 1A EMG\nChannel 2B Temperature of the left hand\nChannel 3C\n"
                 u"a last line without a line feed, longer than all the others";
};

TEST_F(ShowConnectedChannelsTest, TheWindowTakesTheRoomOfItsLinesWithOkCentredUnderThem) {
  CShowConnectedChannels& window = Open(CPoint(100, 100), false);
  const SIZE line = LineMetrics(window, {u"Channel 1A EMG", u"Channel 2B Temperature of the left hand", u"Channel 3C",
                                         u"a last line without a line feed, longer than all the others"});
  const int width = line.cx + 100, height = 4 * line.cy;
  CRect outer, textRect, ok;
  window.GetWindowRect(&outer);
  EXPECT_EQ(outer.Width(), width);
  EXPECT_EQ(outer.Height(), height + 105);
  window.GetDlgItem(CShowConnectedChannels::kTextId)->GetWindowRect(&textRect);
  window.ScreenToClient(&textRect);
  EXPECT_EQ(textRect, CRect(12, 12, 12 + width, 12 + height));
  window.GetDlgItem(CShowConnectedChannels::kOkId)->GetWindowRect(&ok);
  window.ScreenToClient(&ok);
  EXPECT_EQ(ok.left, (width - ok.Width()) / 2);
  EXPECT_EQ(ok.top, height + 35);
  EXPECT_GT(ok.Width(), 0);
  // The instrument's window has the program's title and an OK button.
  char16_t caption[64] = {}, button[64] = {};
  ::GetWindowText(window.m_hWnd, caption, 64);
  ::GetDlgItemText(window.m_hWnd, CShowConnectedChannels::kOkId, button, 64);
  EXPECT_EQ(CString(caption), g_strAppTitle);
  EXPECT_EQ(CString(button), LoadLangString(1002));
}

// Where the window's top-left corner goes, by where the menu was opened.
TEST_F(ShowConnectedChannelsTest, TheWindowStandsAtTheMenuPointWithinTheScreenOfThatPoint) {
  struct Case {
    const char* what;
    CPoint menuPoint;
    bool centre;
    bool rightCornerAtPoint;
  };
  const Case cases[] = {
      {"room on the primary screen", {100, 200}, false, false},
      {"at the primary screen's left edge", {0, 50}, false, false},
      {"past the primary screen's right edge", {1900, 200}, false, true},
      {"room on the screen right of it", {2000, 300}, false, false},
      {"past the right screen's edge", {3800, 300}, false, true},
      {"room on the screen left of the primary one", {-500, 100}, false, false},
      {"past the left screen's right edge", {-100, 100}, false, true},
      {"asked to be centred", {1900, 200}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CShowConnectedChannels& window = Open(c.menuPoint, c.centre);
    CRect outer;
    window.GetWindowRect(&outer);
    CPoint expected = c.menuPoint;
    if (c.rightCornerAtPoint) expected.x -= outer.Width();
    // Centred in the primary monitor's work area.
    if (c.centre) expected = CPoint((1920 - outer.Width()) / 2, (1040 - outer.Height()) / 2);
    EXPECT_EQ(outer.TopLeft(), expected);
  }
}

TEST_F(ShowConnectedChannelsTest, OkClosesTheWindowAndTheProgramForgetsIt) {
  HWND window = Open(CPoint(10, 10), false).m_hWnd;
  ::SendDlgItemMessage(window, CShowConnectedChannels::kOkId, BM_CLICK, 0, 0);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(TheReviewState().connectedChannelsWindow, nullptr);
}

// An instrument with a window of its own that answers its "show the
// connected channels" command (8055) with its own text, as every instrument
// does. Its window owns it: destroying the window deletes the instrument.
class CConnectedInstrument : public CTestInstrument {
 public:
  CConnectedInstrument(CScreen* screen, CWnd* parent, int controlId, CString text)
      : CTestInstrument(screen, controlId), text_(std::move(text)) {
    CWnd::CreateEx(0, u"Static", u"", WS_CHILD, CRect(0, 0, 10, 10), parent, controlId);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    constexpr int kShowConnection = 8055;
    if (message == WM_COMMAND && LOWORD(wParam) == kShowConnection) {
      ShowConnectedChannels(text_, 0);
      return 0;
    }
    return CTestInstrument::WindowProc(message, wParam, lParam);
  }

 private:
  CString text_;
};

class ConnectedChannelsRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramTexts();
    TheReviewState() = ReviewState{};
    ASSERT_TRUE(parent.CreateEx(0, u"Static", u"", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    first = new CConnectedInstrument(&host, &parent, 1, u"Channel 1A EMG");
    second = new CConnectedInstrument(&host, &parent, 2, u"Channel 2B Temperature");
  }
  void TearDown() override {
    for (CConnectedInstrument* instrument : {first, second})
      if (instrument) instrument->DestroyWindow();
    parent.DestroyWindow();
    TheReviewState() = ReviewState{};
  }
  static CString ShownText() {
    CWnd* window = TheReviewState().connectedChannelsWindow;
    if (!window) return u"(none)";
    char16_t text[128] = {};
    ::GetDlgItemText(window->m_hWnd, CShowConnectedChannels::kTextId, text, 128);
    return text;
  }

  CTestHost host;
  CWnd parent;
  CConnectedInstrument* first = nullptr;
  CConnectedInstrument* second = nullptr;
};

TEST_F(ConnectedChannelsRefreshTest, AnOpenWindowFollowsTheCurrentInstrumentAndNoneIsOpenedOtherwise) {
  TheReviewState().currentInstrument = second;
  host.UpdateConnectedChannelsWindow();
  EXPECT_EQ(TheReviewState().connectedChannelsWindow, nullptr) << "nothing opens without an open window";

  first->SendMessage(WM_COMMAND, 8055, 0);
  EXPECT_EQ(ShownText(), CString(u"Channel 1A EMG"));
  host.UpdateConnectedChannelsWindow();
  EXPECT_EQ(ShownText(), CString(u"Channel 2B Temperature"));
  TheReviewState().currentInstrument = nullptr;
  host.UpdateConnectedChannelsWindow();
  EXPECT_EQ(ShownText(), CString(u"Channel 2B Temperature")) << "without a current instrument it stays";
}

TEST_F(ConnectedChannelsRefreshTest, DeletingAnyInstrumentClosesTheWindow) {
  second->SendMessage(WM_COMMAND, 8055, 0);
  const HWND window = TheReviewState().connectedChannelsWindow->m_hWnd;
  std::exchange(first, nullptr)->DestroyWindow();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(TheReviewState().connectedChannelsWindow, nullptr);
}

TEST_F(ConnectedChannelsRefreshTest, TheEditSettingsItemIsAppendedToAMenu) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(first->AddEditSettingsMenu(&menu));
  EXPECT_EQ(menu.GetMenuItemID(0), 8078u);
  CString text;
  menu.GetMenuString(8078, text, MF_BYCOMMAND);
  EXPECT_EQ(text, LoadLangString(1078));
}

}  // namespace
