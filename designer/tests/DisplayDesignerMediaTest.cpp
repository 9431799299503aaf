// The media instruments on a real X display (a private Xvfb), the canvas
// built in the test's process with its start-up timer held: movies placed
// by clicks on the tool bar and the canvas until the button refuses a
// third, and a video animation placed by hand from the animations'
// drop-down button, linked to an earlier counter in the link dialog and
// given its file in the settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "AviFile.h"
#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DesignerUser.h"
#include "DisplayDesignerTest.h"
#include "datafiles/LanguageTexts.h"
#include "designer/CAnimationLink.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/CAVIInstrument.h"
#include "designer/design_time/CMovieInstrument.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/CValueAnimation.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/CToolBar.h"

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

constexpr UINT kAnimationsDropDown = 32979;
constexpr int kVideoFrames = 10;
// The test video's first frame, each later one a little redder.
constexpr COLORREF kFirstFrame = RGB(0x30, 0xC0, 0x60);

class DisplayDesignerMedia : public DisplayDesignerTest {
 protected:
  void SetUp() override {
    DisplayDesignerTest::SetUp();
    ASSERT_GE(RegisterProgramControls(), 1);
    ConversionMode = 0;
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
  const CPoint button = User::ToolButton(*canvas, design::CMovieInstrument::kToolButton);
  CRect client;
  canvas->ClientWindow()->GetWindowRect(&client);
  // Apart, so that no press lands on a movie placed before.
  const CPoint places[] = {client.TopLeft() + CSize(12, 12), client.TopLeft() + CSize(client.Width() / 2 + 12, 12),
                           client.TopLeft() + CSize(12, client.Height() - 40)};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(User::Click(button));
    ASSERT_TRUE(PumpUntil([&] { return canvas->PendingInstrumentType() == 14; })) << "the button arms a movie";
    ASSERT_TRUE(User::Click(places[i]));
    EXPECT_TRUE(PumpUntil([&] { return CountType(*canvas, 14) == i + 1; }));
  }
  // The disabled button takes the click and arms nothing: the canvas's
  // click after it places nothing, as the bar graph's button, clicked
  // last, shows once it has armed its own placement.
  ASSERT_TRUE(User::Click(button));
  ASSERT_TRUE(User::Click(places[2]));
  ASSERT_TRUE(User::Click(User::ToolButton(*canvas, 32842)));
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

TEST_F(DisplayDesignerMedia, AnAnimationPlacedByHandIsLinkedToAnEarlierCounterAndPlaysTheChosenFile) {
  root.AddScreen("Media.scr", {100, 100, 900, 700});
  const fs::path videos = root.Root() / "AVI";
  fs::create_directories(videos);
  ASSERT_TRUE(testavi::WriteAvi((videos / "waves.avi").string(), {32, 24, kVideoFrames, 10, 1},
                                [](int frame) { return uint32_t(0x30C060 + frame * 0x080000); }));  // 0xRRGGBB
  HeldRun run(u"Media.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  // The counter goes before the run ends: an instrument takes itself off its
  // screen when destroyed, and the run's end destroys the screen.
  std::optional<CCounterOnScreen> counter;
  counter.emplace(canvas, 2, u"Breaths");
  counter->m_autoDelete = false;
  canvas->m_maxControlId = 2;  // the counter's, as a saved screen keeps it

  // The animations' drop-down button, its video item, a click on the
  // canvas; in the link dialog "Counter", the counter after "None" and OK;
  // in the settings the video's row and OK.
  const CPoint dropDown = User::ToolButton(*canvas, kAnimationsDropDown);
  CPoint place(60, 60);
  canvas->ClientWindow()->ClientToScreen(&place);
  std::string stage = "menu";  // how far the user came, for a failure
  ASSERT_TRUE(Step(
      [&] {
        if (!User::Click(dropDown) || !User::AwaitMenu() || !User::Keys("Down Down Return")) return false;
        stage = "place";
        if (!User::Click(place)) return false;
        stage = "link";
        const HWND link = User::AwaitWindow(PanelsmithText(312));
        if (!link || !User::Click(User::CentreOf(link, CAnimationLink::kKind1)) ||
            !User::PickItem(link, CAnimationLink::kSources, "Down Down") ||
            !User::Click(User::CentreOf(link, IDOK)) || !User::AwaitGone(link))
          return false;
        stage = "settings";
        const HWND settings = User::AwaitWindow(LoadLangString(1390));
        return settings && User::Click(User::ListBoxRowOf(settings, CAnimationSettings::kFilesId, 0)) &&
               User::Click(User::CentreOf(settings, IDOK)) && User::AwaitGone(settings);
      },
      [&] { return CountType(*canvas, 8) == 1 && canvas->IsModified(); }))
      << "the animation was placed; the user's last stage: " << stage;
  auto* animation = dynamic_cast<design::CAVIInstrument*>(canvas->FindInstrument(8, -1, false));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->m_controlId, 3);
  EXPECT_EQ(animation->m_fromCounter, CValueAnimation::kCounterInput);
  EXPECT_EQ(animation->m_channel, 2);
  EXPECT_EQ(animation->m_channelDescription, u"Breaths");
  EXPECT_EQ(animation->m_name, u"3: Breaths");
  EXPECT_EQ(animation->m_fileName, u"waves.avi");
  EXPECT_EQ(animation->m_numberOfFrames, kVideoFrames) << "the player opened the chosen file";
  CRect placed;
  animation->GetWindowRect(&placed);
  EXPECT_TRUE(placed.PtInRect(place + CSize(2, 2))) << "placed where the canvas was clicked";
  display::FlushDisplay();
  const display::ScreenCapture shot = display::ScreenCapture::Take();
  shot.SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerMedia-animation.png");
  EXPECT_EQ(shot.At(placed.CenterPoint().x, placed.CenterPoint().y), kFirstFrame) << "the chosen video's first frame";
  counter.reset();
  run.RunToEnd();
}

}  // namespace
