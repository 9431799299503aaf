// The media instruments on a real X display (a private Xvfb), the canvas
// built in the test's process with its start-up timer held: movies placed
// by clicks on the tool bar and the canvas until the button refuses a
// third.
#include <gtest/gtest.h>

#include <string>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DisplayDesignerTest.h"
#include "XvfbServer.h"
#include "designer/design_time/CMovieInstrument.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "instruments/CInstrument.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/CToolBar.h"

using namespace designertest;

namespace {

std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class DisplayDesignerMedia : public DisplayDesignerTest {
 protected:
  void SetUp() override {
    DisplayDesignerTest::SetUp();
    ASSERT_GE(RegisterProgramControls(), 1);
    ConversionMode = 0;
  }
  static bool Click(CPoint point) { return testx::Xdo("mousemove " + At(point) + " click 1"); }
  // The centre of a tool bar button on the screen.
  static CPoint ButtonCentre(CToolBar& bar, UINT command) {
    CRect item;
    bar.GetItemRect(bar.CommandToIndex(command), &item);
    bar.ClientToScreen(&item);
    return item.CenterPoint();
  }
  int CountType(CScreen& screen, int type) {
    int count = 0;
    for (CInstrument* instrument : screen.Instruments()) count += instrument->GetInstrumentType() == type;
    return count;
  }

  DataRoot root;
};

TEST_F(DisplayDesignerMedia, TheToolBarPlacesTwoMoviesAndRefusesAThird) {
  root.AddScreen("Media.scr", {100, 100, 900, 700});
  HeldRun run(u"Media.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  CToolBar& bar = canvas->InstrumentToolBar();
  const CPoint button = ButtonCentre(bar, design::CMovieInstrument::kToolButton);
  CRect client;
  canvas->ClientWindow()->GetWindowRect(&client);
  // Apart, so that no press lands on a movie placed before.
  const CPoint places[] = {client.TopLeft() + CSize(12, 12), client.TopLeft() + CSize(client.Width() / 2 + 12, 12),
                           client.TopLeft() + CSize(12, client.Height() - 40)};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Click(button));
    ASSERT_TRUE(PumpUntil([&] { return canvas->PendingInstrumentType() == 14; })) << "the button arms a movie";
    ASSERT_TRUE(Click(places[i]));
    EXPECT_TRUE(PumpUntil([&] { return CountType(*canvas, 14) == i + 1; }));
  }
  // The disabled button takes the click and arms nothing: the canvas's
  // click after it places nothing, as the bar graph's button, clicked
  // last, shows once it has armed its own placement.
  ASSERT_TRUE(Click(button));
  ASSERT_TRUE(Click(places[2]));
  ASSERT_TRUE(Click(ButtonCentre(bar, 32842)));
  ASSERT_TRUE(PumpUntil([&] { return canvas->PendingInstrumentType() == 5; }));
  EXPECT_EQ(CountType(*canvas, 14), 2);
  canvas->CancelPlacement();
  EXPECT_EQ((bar.GetState(static_cast<int>(design::CMovieInstrument::kToolButton)) & TBSTATE_ENABLED), 0);
  display::FlushDisplay();
  const display::ScreenCapture shot = display::ScreenCapture::Take();
  shot.SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerMedia.png");
  // Each movie shows its place mat where it was placed, not the screen's
  // blue; where the third would have gone the blue stays.
  for (CInstrument* movie : canvas->Instruments()) {
    CRect rect;
    movie->GetWindowRect(&rect);
    EXPECT_NE(shot.At(rect.CenterPoint().x, rect.CenterPoint().y), RGB(0, 0, 255));
  }
  EXPECT_EQ(shot.At(places[2].x + 4, places[2].y + 4), RGB(0, 0, 255));
  run.RunToEnd();
}

}  // namespace
