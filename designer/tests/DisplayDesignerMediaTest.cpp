// The media instruments on a real X display (a private Xvfb), the canvas
// built in the test's process with its start-up timer held: movies placed
// by clicks on the tool bar and the canvas until the button refuses a
// third, and an animation linked to an earlier counter through the link
// dialog on the screen.
#include <gtest/gtest.h>

#include <string>

#include <cstdlib>
#include <string>
#include <thread>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DisplayDesignerTest.h"
#include "XvfbServer.h"
#include "designer/design_time/CMovieInstrument.h"
#include "db/ScreenRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/design_time/CAVIInstrument.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "instruments/CInstrument.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/CToolBar.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// A counter of the screen to link to.
class CCounterOnScreen : public CInstrument {
 public:
  CCounterOnScreen(CScreen* screen, int controlId, const char16_t* name) : CInstrument(1, screen) {
    m_controlId = controlId;
    m_name = name;
  }
  int GetInstrumentType() override { return 3; }
};

// Where xdotool finds the window of the title: its X and Y.
CPoint WindowOrigin(const std::string& title) {
  const std::string shell = testx::XdoOutput("search --sync --name \"" + title + "\" getwindowgeometry --shell");
  auto value = [&shell](const std::string& key) {
    const size_t at = shell.find(key + "=");
    return at == std::string::npos ? 0 : std::atoi(shell.c_str() + at + key.size() + 1);
  };
  return CPoint(value("X"), value("Y"));
}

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

TEST_F(DisplayDesignerMedia, AnAnimationIsLinkedToAnEarlierCounterThroughTheLinkDialog) {
  const fs::path screen = root.AddScreen("Media.scr", {100, 100, 900, 700});
  AddRow<CRecControlInfo>(SuitePath(screen), [](CRecControlInfo& r) {
    r.ControlID = 5;
    r.Type = 8;
    r.Left = 40;
    r.Top = 300;
    r.Width = 240;
    r.Height = 180;
  });
  AddRow<CRecAVIAnimation>(SuitePath(screen), [](CRecAVIAnimation& r) {
    r.ControlID = 5;
    r.FromCounter = 2;
    r.ChannelNumber = 4;
    r.ChannelDescription = u"Gate";
    r.ScaleMax = 10.0;
    r.Name = u"5: Breaths";  // as the new input names it: no question
  });
  HeldRun run(u"Media.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  {
    // The counter is destroyed before the run ends: an instrument takes
    // itself off its screen when destroyed, and the run's end destroys the
    // screen.
    CCounterOnScreen counter(canvas, 2, u"Breaths");
    counter.m_autoDelete = false;
    auto* animation = dynamic_cast<design::CAVIInstrument*>(canvas->FindInstrument(-1, 5, true));
    ASSERT_NE(animation, nullptr);
    const std::string title = win32::ToUtf8(std::u16string(PanelsmithText(312).GetString()));
    // The user clicks "Counter" in the dialog on the screen, tabs to the
    // list of counters (which selects nothing, the stored name being no
    // counter's), steps past "None" to the counter and presses Return.
    std::thread user([title] {
      // The radio's place in the dialog's window, as the dialog shows it.
      Click(WindowOrigin(title) + CSize(30, 83));
      testx::Xdo("key --delay 100 Tab Down Down Return");
    });
    animation->PostMessage(WM_COMMAND, 6003, 0);
    EXPECT_TRUE(PumpUntil([&] { return animation->m_fromCounter == CValueAnimation::kCounterInput; }));
    user.join();
    EXPECT_EQ(animation->m_channel, 2);
    EXPECT_EQ(animation->m_channelDescription, u"Breaths");
  }
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

}  // namespace
