// The HTML5 player over a fake web view that records the page scripts each
// library call would run, as the web view library forms them, and answers
// the page's size and frame count.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeWebpane.h"
#include "dialogs/CHTML5Container.h"

namespace html5_test {

using namespace fake_webpane;

// Drives the HTML5 player against a fake web view library, so no browser is needed. Calls on the
// player end up in the page object as recorded scripts, a URL and view bounds, and the tests
// compare those. The fake reaches the page through a global pointer, which must be set before the
// view is created and stay valid until the player is destroyed.
class HTML5Container : public ::testing::Test {
 protected:
  void SetUp() override {
    g_page = &page;
    SetWebpane(&kFake);
    player = std::make_unique<CHTML5Container>(CHTML5Container::kNotifyMessage, nullptr, false);
    player->CreateView(1, 0, 0, 800, 400, nullptr);
  }
  void TearDown() override {
    // The player goes first because its destruction still calls the library, which marks the page
    // as deleted.
    player.reset();
    SetWebpane(nullptr);
    g_page = nullptr;
  }
  // Hands over the recorded scripts and leaves the list empty, so the next call sees only what ran
  // since.
  std::vector<std::string> Scripts() { return std::exchange(page.scripts, {}); }

  FakePage page;
  std::unique_ptr<CHTML5Container> player;
};

TEST(HTML5ContainerUrl, FolderGetsItsIndexPageAndForwardSlashes) {
  struct Case {
    std::u16string path, url;
  };
  // A path ending in index.htm is taken as the page itself. One ending in Index.html, with a
  // capital, is treated as a folder and gets index.html appended.
  for (const Case& c : {Case{u"C:\\Anim\\Waves", u"file://C:/Anim/Waves/index.html"},
                        Case{u"C:\\Anim\\Waves\\index.htm", u"file://C:/Anim/Waves/index.htm"},
                        Case{u"C:\\Anim\\Index.html", u"file://C:/Anim/Index.html/index.html"}})
    EXPECT_TRUE(CHTML5Container::PageUrl(c.path) == c.url);
}

TEST_F(HTML5Container, OpenNavigatesAndReadsThePageSizeAndFrames) {
  EXPECT_TRUE(page.created);
  player->Open(u"C:\\Anim\\Waves");
  EXPECT_TRUE(page.url == u"file://C:/Anim/Waves/index.html");
  EXPECT_EQ(player->NominalWidth(), 800u);
  // SetUp made the view 400 high, so 600 can only be the page's own height.
  EXPECT_EQ(player->NominalHeight(), 600u);
  EXPECT_EQ(player->GetFrameCount(), 120);
  EXPECT_EQ(player->GetFrameRate(), 12000);
  // Destroyed here so that the deletion can be observed; the reset in TearDown then does nothing.
  player.reset();
  EXPECT_TRUE(page.deleted);
}

TEST_F(HTML5Container, OperationsRunThePageFunctions) {
  struct Case {
    std::function<void(CHTML5Container&)> call;
    std::vector<std::string> scripts;
  };
  // Speeds are thousandths whose last digit is dropped toward zero: 12005 gives 12.0, and -9 gives
  // 0, which then no longer counts as reverse. Frames count from 0 in the player and from 1 on the
  // page, so GotoFrame(0) asks for frame 1. Stop goes back to the first frame before it pauses.
  const Case cases[] = {
      {[](CHTML5Container& p) { p.SetSpeed(1000); }, {"SetReverse(false)", "SetSpeed(1.000000)"}},
      {[](CHTML5Container& p) { p.SetSpeed(-1500); }, {"SetReverse(true)", "SetSpeed(-1.500000)"}},
      {[](CHTML5Container& p) { p.SetSpeed(-9); }, {"SetReverse(false)", "SetSpeed(0.000000)"}},
      {[](CHTML5Container& p) { p.SetSpeed(12005); }, {"SetReverse(false)", "SetSpeed(12.000000)"}},
      {[](CHTML5Container& p) { p.GotoFrame(0); }, {"SetCurrentFrame(1)"}},
      {[](CHTML5Container& p) { p.Stop(); }, {"SetCurrentFrame(1)", "SetPause(true)"}},
      {[](CHTML5Container& p) { p.Play(); }, {"SetPause(false)"}},
      {[](CHTML5Container& p) { p.Pause(); }, {"SetPause(true)"}},
      {[](CHTML5Container& p) { p.Resume(); }, {"SetPause(false)"}},
      {[](CHTML5Container& p) { p.SetLoop(1); }, {"SetLoop(true)"}},
      {[](CHTML5Container& p) { p.EnableSound(1); }, {"SetMute(false)"}},
      {[](CHTML5Container& p) { p.SetMute(0); }, {"SetMute(false)"}},
      {[](CHTML5Container& p) { p.EnableSound(0); }, {"SetMute(true)"}},
      {[](CHTML5Container& p) { p.SetMute(1); }, {"SetMute(true)"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].call(*player);
    EXPECT_EQ(Scripts(), cases[i].scripts) << "case " << i;
  }
}

TEST_F(HTML5Container, FitViewScalesOrCentresThePage) {
  struct Case {
    UINT width, height;
    int left, top, right, bottom;
    bool fit;
    RECT bounds;
  };
  // Fitting 800x600 into 1000x500 uses the smaller ratio, 500/600. The width becomes 666 and the
  // left edge (1000 - 666.7) / 2 = 166, fractions dropped. Without fitting, the page keeps its
  // size and is centred, so the top is (500 - 600) / 2 = -50, outside the box.
  const Case cases[] = {
      {800, 600, 0, 0, 1000, 500, true, {166, 0, 832, 500}},
      {800, 600, 0, 0, 1000, 500, false, {100, -50, 900, 550}},
      {400, 300, 100, 100, 900, 700, true, {100, 100, 900, 700}},
      {0, 0, 0, 0, 640, 480, true, {0, 0, 640, 480}},  // no size from the page: the box gives it
  };
  for (const Case& c : cases) {
    // The size has to be in place before Open, which reads it from the page.
    page.width = c.width;
    page.height = c.height;
    player->Open(u"C:\\Anim\\Waves");
    // The far corner comes first and the near corner last, unlike the order of the fields in Case.
    player->FitView(c.right, c.bottom, c.fit, c.left, c.top);
    const RECT& b = player->Bounds();
    EXPECT_EQ((std::vector<LONG>{b.left, b.top, b.right, b.bottom}),
              (std::vector<LONG>{c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom}))
        << c.width << "x" << c.height << (c.fit ? " fit" : "");
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(page.bounds.empty());
    EXPECT_EQ(page.bounds.back().right, c.bounds.right) << "the view is moved there";
  }
  // Still the last case, whose page gave no size: the 640x480 box has become the nominal size.
  EXPECT_EQ(player->NominalWidth(), 640u);
  EXPECT_EQ(player->NominalHeight(), 480u);
}

}  // namespace html5_test
