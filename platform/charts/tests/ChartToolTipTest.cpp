// The review hover tip over a chart: the tip shows the label of the event
// under the mouse only inside the event's area and only while active.
#include <gtest/gtest.h>

#include <string>

#include "ChartTestSupport.h"
#include "charts/ChartToolTip.h"

namespace {

enum class Step { None, ShowAtEvent, ShowThenHide, HideWhileShown };

struct TipCase {
  const char* name;
  Step step;
  POINT mouse;
  const char16_t* expectedText;  // nullptr: no tip shown
};

// An event at x = 50 of a plot from y = 10 to 90, as the graphs mark it.
constexpr RECT kEventArea{47, 10, 53, 90};

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[128] = {};
  GetWindowText(hwnd, buffer, 128);
  return buffer;
}

void MoveMouse(charts::ChartToolTip& tip, HWND chart, POINT point) {
  MSG move{chart, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y), 0, {}};
  tip.Relay(&move);
  SendMessage(tip.Window(), TTM_POPUP, 0, 0);  // without waiting for the delay
}

TEST(ChartToolTip, ShowsTheEventLabelOnlyOverItsAreaWhileActive) {
  const TipCase cases[] = {
      {"inside the event", Step::ShowAtEvent, {50, 50}, u"Entrada: A"},
      {"on the area's left edge", Step::ShowAtEvent, {47, 10}, u"Entrada: A"},
      {"beside the event", Step::ShowAtEvent, {53, 50}, nullptr},
      {"no event yet: the chart supplies no text", Step::None, {50, 50}, nullptr},
      {"deactivated before the mouse came", Step::ShowThenHide, {50, 50}, nullptr},
      {"deactivated while shown", Step::HideWhileShown, {50, 50}, nullptr},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.name);
    charttest::ChartWindow chart(charts::kChart2DClass, 100, 100);
    charts::ChartToolTip tip;
    ASSERT_TRUE(tip.Create(nullptr, chart.hwnd()));
    EXPECT_FALSE(tip.Create(nullptr, chart.hwnd()));
    if (c.step != Step::None) tip.ShowAt(kEventArea, u"Entrada: A");
    if (c.step == Step::ShowThenHide) tip.Hide();
    MoveMouse(tip, chart.hwnd(), c.mouse);
    if (c.step == Step::HideWhileShown) {
      ASSERT_TRUE(IsWindowVisible(tip.Window()));
      tip.Hide();
    }
    EXPECT_EQ(IsWindowVisible(tip.Window()) != FALSE, c.expectedText != nullptr);
    if (c.expectedText) {
      EXPECT_EQ(TextOf(tip.Window()), c.expectedText);
    }
  }
}

}  // namespace
