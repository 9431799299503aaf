// The web video renderer against fake web views: what it asks of the page,
// and what the page's events do to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "ScopedEnvironment.h"
#include "SteppedClock.h"
#include "TempDir.h"
#include "media/youtube_render.h"
#include "mfc/CWnd.h"
#include "plugins/Webpane/tests/FakeWebView.h"
#include "win32/Message.h"

namespace {

using webpanetest::FakeWebView;

// Delivers what is queued without waiting for more. The condition never holds, so the 0 ends the
// first call, and the loop then dispatches whatever is left.
void Pump() {
  win32::PumpMessagesUntil([] { return false; }, 0);
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Opens three videos through three forms of link, giving the ids first, second and third at
// indexes 0 to 2. The tests then compare the exact scripts sent to the page.
class WebVideoRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("AURELON_COMMON_APPDATA", temp_.path().string());
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 640, 360), nullptr, 0));
    renderer_ = std::make_unique<qz::youtube_render>(&parent_, 0, 0, 320, 180);
    for (const char16_t* link : {u"https://www.youtube.com/watch?v=first", u"https://www.youtube.com/embed/second",
                                 u"https://www.youtube.com/shorts/third"})
      renderer_->Open(link);
    // Drops the scripts sent while the page was set up, so that a test's first Sent() holds its
    // own calls only.
    Page().scripts.clear();
  }
  void TearDown() override {
    // A test may have closed the view itself. The child window goes before its parent.
    if (!renderer_->IsClosed()) renderer_->CloseView();
    renderer_->DestroyWindow();
    parent_.DestroyWindow();
  }

  FakeWebView& Page() { return views_.Last(); }
  // The scripts sent since the last look.
  std::vector<std::string> Sent() {
    std::vector<std::string> sent;
    sent.swap(Page().scripts);
    return sent;
  }

  TempDir temp_;
  ScopedEnvironment environment_;
  webpanetest::FakeWebViews views_;
  CWnd parent_;
  // Declared last and so destroyed first, while parent_, which it points to, and the fake views
  // still exist.
  std::unique_ptr<qz::youtube_render> renderer_;
};

TEST_F(WebVideoRendererTest, SetsThePageUpAtItsSize) {
  // A second set of fakes, so that Last() is the page of the renderer made next and not the
  // fixture's.
  webpanetest::FakeWebViews views;
  // The numbers are edges, not a size: 330 - 10 and 200 - 20 give the 320 by 180 expected in the
  // scripts.
  qz::youtube_render renderer(&parent_, 10, 20, 330, 200);
  FakeWebView& page = views.Last();
  ASSERT_FALSE(page.navigations.empty());
  EXPECT_NE(page.navigations[0].find("yt_template.html"), std::string::npos);
  EXPECT_EQ(page.navigations[0].rfind("file://", 0), 0u);
  EXPECT_TRUE(page.visible);
  EXPECT_EQ(page.scripts, (std::vector<std::string>{"load(320,180);", "setSize(320,180);"}));
  renderer.CloseView();
  renderer.DestroyWindow();
}

TEST_F(WebVideoRendererTest, PlayLoadsTheLinkAndSeeksPausedUnlessResumed) {
  renderer_->Play(2, 15000);
  // Play takes milliseconds and the page takes seconds, so 15000 becomes 15.000000. The closing
  // pause is there because nothing has resumed the renderer yet.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"addVideo('third')", "setPosition(15.000000)", "pauseVideo()"}));
  EXPECT_EQ(renderer_->GetCurrentIndex(), 2);

  renderer_->Resume();
  renderer_->Play(0, 2500);
  // Resume sends playVideo() and is remembered, so the Play after it seeks without a pause at the
  // end.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"playVideo()", "addVideo('first')", "setPosition(2.500000)"}));

  // An index outside the play list is refused.
  renderer_->Play(3, 0);
  renderer_->Play(-1, 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(renderer_->GetCurrentIndex(), 0);
}

TEST_F(WebVideoRendererTest, PositionComesFromThePagesProgressReports) {
  Page().Send("YTDATA,75,3");
  Pump();
  EXPECT_EQ(renderer_->GetPosition(), 75000.0f);
  // The same event posted by hand: duration 3 s in the high half.
  renderer_->SendMessage(qz::WM_YT_PAGE_EVENT, 1000, 3 * 65536 + 76);
  EXPECT_EQ(renderer_->GetPosition(), 76000.0f);
  // Feeding the position back in shows that both sides use milliseconds: 76 s reported, 76000
  // returned, 76.000000 sent.
  renderer_->Play(1, renderer_->GetPosition());
  EXPECT_EQ(Sent(), (std::vector<std::string>{"addVideo('second')", "setPosition(76.000000)", "pauseVideo()"}));
}

TEST_F(WebVideoRendererTest, EffectsBecomePageStrengths) {
  renderer_->SetPixelation(0.5f);
  renderer_->SetZoom(0.999f);
  renderer_->SetTunnel(0.25f);
  renderer_->SetBlur(1.0f);
  renderer_->SetVolume(0.3f);
  // Each strength is multiplied by 100 and cut to a whole number, so a zoom of 0.999 is sent as 99
  // and not 100.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"setOpacity(50);", "setStretch(99);", "setTunnel(25);", "setBlur(100);",
                                              "setVolume(30);"}));
}

TEST_F(WebVideoRendererTest, TheEndOfTheLastVideoLoadsTheFirstAndKeepsPlaying) {
  renderer_->Play(2, 0);
  Page().Send("YTPLAY");
  Pump();
  // Throws away the scripts of the start, leaving only what the end of the video causes.
  Sent();
  Page().Send("YTENDED");
  Pump();
  const std::vector<std::string> sent = Sent();
  // Stops the test here if nothing was sent, as front() and back() need at least one script.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "addVideo('first')");
  EXPECT_EQ(sent.back(), "playVideo()");
  EXPECT_EQ(renderer_->GetCurrentIndex(), 0);

  // With an empty play list an end does nothing.
  renderer_->Close();
  Sent();
  Page().Send("YTENDED");
  Pump();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(renderer_->GetCurrentIndex(), 0);
}

TEST_F(WebVideoRendererTest, AClosedViewIsSentNothing) {
  // Every call below would otherwise reach the page, so each has to cope with the view being gone.
  renderer_->CloseView();
  renderer_->Resume();
  renderer_->Play(0, 0);
  renderer_->SetPixelation(1.0f);
  renderer_->SendMessage(qz::WM_YT_INIT_PAGE, 0, 100 + 100 * 65536);
  EXPECT_EQ(views_.made.size(), 1u);  // no new page either
  EXPECT_TRUE(renderer_->IsClosed());
}

TEST(WebVideoRenderer, AVideoThatNeverGetsReadyIsWaitedForOnlyFiveSeconds) {
  TempDir temp;
  ScopedEnvironment environment;
  environment.Set("AURELON_COMMON_APPDATA", temp.path().string());
  webpanetest::FakeWebViews views;
  views.answerCue = false;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 320, 180), nullptr, 0));
  qz::youtube_render renderer(&parent, 0, 0, 320, 180);
  renderer.Open(u"https://www.youtube.com/watch?v=silent");
  testsupport::SteppedClock clock;
  std::atomic<bool> done{false};
  std::atomic<int64_t> steps{0};
  // Play blocks this thread while it waits for the video, so the clock is stepped from another.
  std::thread stepper([&] {
    while (!done) {
      clock.Advance(std::chrono::milliseconds(100));
      ++steps;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  renderer.Play(0, 1000);
  done = true;
  stepper.join();
  // Fifty steps of 100 ms make the five seconds. More are allowed, as the stepper may run on
  // between the end of the wait and the flag.
  EXPECT_GE(steps.load(), 50);
  EXPECT_EQ(views.Last().scripts.back(), "pauseVideo()");  // the seek still follows
  renderer.CloseView();
  renderer.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
