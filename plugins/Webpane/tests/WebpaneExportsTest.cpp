// The exports over fake views: the scripts they run, the answers they read,
// and views that cannot be made.
#include <gtest/gtest.h>

#include "EventWindow.h"
#include "FakeWebView.h"
#include "media/WebpaneApi.h"
#include "win32/GlobalMemory.h"
#include "win32/Message.h"
#include "win32/User.h"

namespace {

using webpanetest::FakeWebView;
using webpanetest::FakeWebViews;
using EventWindow = webpanetest::EventWindow<11024>;

// Follows the exports in both directions: setters and getters turn into scripts in a fixed order,
// and the page's answers come back through out parameters. The first test has a fake page behind
// the view; the second has no display host, so calls must return without one and still fill their
// out parameters. In both, the view is created on the host window first and deleted at the end,
// which also clears the host's user data.
TEST(WebpaneExports, CallsBecomePageScripts) {
  FakeWebViews views;
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  ASSERT_EQ(QZR_WEBPANE_CreateView(host.hwnd, &view, nullptr, nullptr, 0, 6024, nullptr, 1), 0);
  EXPECT_EQ(reinterpret_cast<QZR_WEBVIEW>(GetWindowLongPtr(host.hwnd, GWLP_USERDATA)), view);
  QZR_WEBPANE_InitView(view, 0, 0, 200, 100);
  FakeWebView& page = views.Last();
  QZR_WEBPANE_SetLoop(view, 0x100);  // only the low byte counts
  QZR_WEBPANE_SetPause(view, 1);
  QZR_WEBPANE_SetReverse(view, 0);
  QZR_WEBPANE_SetMute(view, 0x100);
  QZR_WEBPANE_SetSpeed(view, 150);
  QZR_WEBPANE_GotoFrame(view, 0);
  // The getters find their answers by exact script text, so these have to be in place before the
  // calls. GetDimensions asks for the height before the width, and the expected list keeps that
  // order.
  page.answers = {{"GetNominalHeight()", "240"}, {"GetNominalWidth()", "320"}, {"GetFramesCount()", "48"}};
  int width = 0, height = 0, frames = 0;
  QZR_WEBPANE_GetDimensions(view, &width, &height);
  QZR_WEBPANE_GetFrames(view, &frames);
  EXPECT_EQ(page.scripts, (std::vector<std::string>{"SetLoop(false)", "SetPause(true)", "SetReverse(false)",
                                                    "SetMute(true)", "SetSpeed(1.500000)", "SetCurrentFrame(1)",
                                                    "GetNominalHeight()", "GetNominalWidth()", "GetFramesCount()"}));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(frames, 48);

  // With load flag 1 a navigation completes only at the page's "MediaLoaded".
  page.answerLoad = false;
  EXPECT_EQ(StatusOf(QZR_WEBPANE_Navigate(view, u"file:///nowhere.html")), 1);
  // The four numbers are edges, not a size: from 5 to 105 the page is 100 wide.
  QZR_WEBPANE_SetBounds(view, 5, 6, 105, 86);
  EXPECT_EQ(page.bounds.right, 105);
  QZR_WEBPANE_DeleteView(view);
  EXPECT_EQ(GetWindowLongPtr(host.hwnd, GWLP_USERDATA), 0);
}

TEST(WebpaneExports, WithoutADisplayHostAViewIsNeverReady) {
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, reinterpret_cast<intptr_t>(host.hwnd), 11024);
  EXPECT_NE(QZR_YT_Init(view, 0, 0, 320, 180, u"C:\\yt_template.html"), 0);
  // A plain script call reports 0 even with no page to run it, so its result does not tell whether
  // a view works.
  EXPECT_EQ(QZR_YT_PlayVideo(view), 0);
  EXPECT_EQ(StatusOf(QZR_WEBPANE_Navigate(view, u"about:blank")), 1);
  int frames = -1;
  QZR_WEBPANE_GetFrames(view, &frames);
  EXPECT_EQ(frames, 0);
  // The size and the pointer start out non-zero, so the checks show that a failed capture resets
  // both.
  DWORD size = 1;
  BYTE* bytes = reinterpret_cast<BYTE*>(1);
  QZR_YT_CapturePreview(view, 196, 109, 0, &size, &bytes);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(bytes, nullptr);
  QZR_YT_Delete(view);
  // Deleting a null view is allowed and reports 0.
  EXPECT_EQ(QZR_YT_Delete(nullptr), 0);
}

}  // namespace
