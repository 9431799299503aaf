// Choosing an instrument with the mouse on a private X server: a press on
// an instrument, or on the chart it holds, makes it the screen's current
// instrument and tells the host, as the session window's scale controls
// need.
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

  static inline testx::XvfbServer* server_ = nullptr;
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

}  // namespace
