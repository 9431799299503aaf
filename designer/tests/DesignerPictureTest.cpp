// The screen's picture: the desktop of two primary monitors in miniature,
// the canvas's client area where the canvas lies, written when a changed
// screen closes. Probed with a JPEG's tolerance.
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "designer/CScreenCapture.h"
#include "win32/UserMonitors.h"

using namespace designertest;

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The monitor layout of one test, the headless one put back afterwards.
struct MonitorScope {
  explicit MonitorScope(std::vector<win32::Monitor> monitors) { win32::SetMonitorLayout(std::move(monitors)); }
  ~MonitorScope() { win32::SetMonitorLayout({}); }
};

win32::Monitor MonitorAt(int left, int width, int height) {
  const RECT area{left, 0, left + width, height};
  return {area, area};
}

class DesignerPicture : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }
  DataRoot root;
};

TEST_F(DesignerPicture, TheCanvasLiesOnTheMiniatureDesktopWhereItLies) {
  struct Case {
    const char* layout;
    std::vector<win32::Monitor> monitors;
    int shift;  // the thumbnail columns the primary monitor lies right by
  } cases[] = {
      {"one monitor", {MonitorAt(0, 1280, 1024)}, 0},
      {"primary right of the second", {MonitorAt(0, 1280, 1024), MonitorAt(-1280, 1280, 1024)}, 178},
  };
  for (const Case& c : cases) {
    MonitorScope monitors(c.monitors);
    root.AddScreen("Calm.scr", {256, 256, 256 + 640, 256 + 512});
    HeldRun run(u"Calm.scr Home Set.chs 16");
    ASSERT_NE(run.Canvas(), nullptr) << c.layout;
    run.RunToEnd();
    Picture picture(root.ScreensFolder() / "Calm.jpg");
    ASSERT_TRUE(picture.Loaded()) << c.layout;
    ASSERT_EQ(picture.Width(), 356);
    ASSERT_EQ(picture.Height(), 133);
    struct Probe {
      const char* what;
      int x, y;
      COLORREF colour;
    } probes[] = {
        {"left border", 0, 66, kBlack},
        {"top border", 90, 0, kBlack},
        {"bottom border", 90, 132, kBlack},
        {"right border", 355, 66, kBlack},
        {"divider", 178, 66, kBlack},
        {"divider's light side", 179, 20, kWhite},
        // The canvas covers 256..896 x 256..768 of a 2560 x 1024 desktop.
        {"inside the canvas", 60 + c.shift, 70, kBlue},
        {"left of the canvas", 20 + c.shift, 70, kWhite},
        {"the other monitor", 120 + 178 - c.shift, 70, kWhite},
    };
    for (const Probe& p : probes)
      EXPECT_TRUE(picture.Near(p.x, p.y, p.colour)) << c.layout << ", " << p.what << ": " << std::hex << picture.At(p.x, p.y);
    fs::remove(root.ScreensFolder() / "Calm.jpg");
  }
}

TEST_F(DesignerPicture, AScreenWithoutAFileNameHasNoPictureWhateverItsFolderIsCalled) {
  // A dot in the channel set's folder must not give the picture a name.
  const fs::path dotted = root.Root() / "Screens" / "v2.0 Set";
  fs::create_directories(dotted);
  DataRoot::CopyTemplate("ChannelSets.emp", root.Root() / "Channels" / "v2.0 Set.chs");
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, SuitePath(root.Root() / "Channels" / "v2.0 Set.chs"), true));
  HeldRun run(u"QZREmptyScreen.emp v2.0 Set.chs 16");
  ASSERT_NE(run.Canvas(), nullptr);
  EXPECT_EQ(run.Canvas()->PictureBaseName(), CString());
  run.RunToEnd();
  for (const auto& entry : fs::recursive_directory_iterator(root.Root()))
    EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();
}

TEST(DesignerPictureSize, ThumbnailHeightKeepsEachHalfFourByThree) {
  struct Case {
    int width, height;
  } cases[] = {{356, 133}, {200, 75}, {7, 2}};
  for (const Case& c : cases) EXPECT_EQ(CScreenCapture::ThumbnailHeight(c.width), c.height) << c.width;
}

}  // namespace
