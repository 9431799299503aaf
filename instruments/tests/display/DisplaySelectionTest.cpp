// Choosing an instrument with the mouse on a private X server: a press on
// an instrument, or on the chart it holds, makes it the screen's current
// instrument and tells the host, as the session window's scale controls
// need; a press on the empty screen area lets it go again, and the mouse
// over that area is reported to the host.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFiles.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "win32/Message.h"

namespace {

class DisplaySelection : public ScreenFileTest {
 protected:
  static void SetUpTestSuite() {
    server_ = new testx::XvfbServer();
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  static void TearDownTestSuite() {
    display::StopDisplayHost();
    delete server_;
    server_ = nullptr;
  }

  // Presses the left button at a client point of a window.
  static bool ClickAt(HWND window, POINT at) {
    ClientToScreen(window, &at);
    return testx::Xdo("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
  }

  static bool MoveTo(HWND window, POINT at) {
    ClientToScreen(window, &at);
    return testx::Xdo("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y));
  }

  static inline testx::XvfbServer* server_ = nullptr;
};

// A host that keeps where the mouse was reported over the screen area.
class CCursorHost : public CTestHost {
 public:
  void OnInstrumentSetCursor(int x, int y, int shown) override { cursor.push_back({x, y, shown}); }
  struct Report {
    int x, y, shown;
    bool operator==(const Report&) const = default;
  };
  std::vector<Report> cursor;
};

TEST_F(DisplaySelection, APressOnAnInstrumentOrItsChartMakesItCurrent) {
  AddPhysical(1, u"EMG");
  AddEmgGraphs();
  CTestHost& screen = OpenScreen<CTestHost>();
  screen.SetWindowPos(nullptr, 40, 40, 560, 280, SWP_NOZORDER | SWP_SHOWWINDOW);
  ASSERT_TRUE(win32::PumpMessagesUntil([&] { return display::XWindowOf(screen.m_hWnd) != 0; }, 20000));
  screen.LoadScreenInstruments(false, true);
  CInstrument* bar = screen.FindInstrument(CBargraphInstrument::kType, -1, true);
  CInstrument* line = screen.FindInstrument(CLinegraphInstrument::kSingleLine, -1, true);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(win32::PumpMessagesUntil([&] { return display::XWindowOf(screen.m_hWnd) != 0 && line->IsWindowVisible(); },
                                       20000));

  struct Case {
    const char* what;
    CInstrument* pressed;
  };
  const Case cases[] = {{"the bar graph", bar}, {"the line graph's chart", line}, {"the bar graph again", bar}};
  for (const Case& c : cases) {
    screen.calls.clear();
    CRect client;
    c.pressed->GetClientRect(&client);
    ASSERT_TRUE(ClickAt(c.pressed->m_hWnd, client.CenterPoint())) << c.what;
    EXPECT_TRUE(win32::PumpMessagesUntil([&] { return TheReviewState().currentInstrument == c.pressed; }, 20000))
        << c.what;
    EXPECT_EQ(screen.calls, std::vector<std::string>{"selected"}) << c.what << ": the host was told once";
  }
}

TEST_F(DisplaySelection, APressOnTheEmptyScreenAreaDeselectsAndTheMouseThereIsReported) {
  AddPhysical(1, u"EMG");
  AddEmgGraphs();
  CCursorHost& screen = OpenScreen<CCursorHost>();
  // The instruments stand on the screen area as the session window makes it.
  ASSERT_TRUE(screen.CreateClientWindow());
  screen.SetWindowPos(nullptr, 40, 40, 560, 280, SWP_NOZORDER | SWP_SHOWWINDOW);
  screen.LoadScreenInstruments(false, true);
  CInstrument* bar = screen.FindInstrument(CBargraphInstrument::kType, -1, true);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(win32::PumpMessagesUntil([&] { return display::XWindowOf(screen.m_hWnd) != 0 && bar->IsWindowVisible(); },
                                       20000));
  CRect client;
  bar->GetClientRect(&client);
  ASSERT_TRUE(ClickAt(bar->m_hWnd, client.CenterPoint()));
  ASSERT_TRUE(win32::PumpMessagesUntil([&] { return TheReviewState().currentInstrument == bar; }, 20000));

  // Between the bar graph (0..80) and the line graph (100..500).
  HWND area = screen.ClientWindow()->m_hWnd;
  ASSERT_TRUE(ClickAt(area, POINT{90, 100}));
  EXPECT_TRUE(win32::PumpMessagesUntil([&] { return TheReviewState().currentInstrument == nullptr; }, 20000));
  screen.cursor.clear();
  ASSERT_TRUE(MoveTo(area, POINT{92, 60}));
  EXPECT_TRUE(win32::PumpMessagesUntil(
      [&] { return !screen.cursor.empty() && screen.cursor.back() == CCursorHost::Report{92, 60, 1}; }, 20000));
}

}  // namespace
