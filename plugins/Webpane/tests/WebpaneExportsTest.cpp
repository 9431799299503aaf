// The exports over fake views: the scripts they run, the answers they read,
// the page's web messages as posted events, and views that cannot be made.
#include <gtest/gtest.h>

#include "FakeWebView.h"
#include "media/WebpaneApi.h"
#include "win32/GlobalMemory.h"
#include "win32/Message.h"
#include "win32/User.h"

namespace {

using webpanetest::FakeWebView;
using webpanetest::FakeWebViews;

constexpr UINT kNotice = 11024;

// A window that keeps the page events posted to it.
struct EventWindow {
  EventWindow() {
    hwnd = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  }
  ~EventWindow() { DestroyWindow(hwnd); }
  std::vector<std::pair<WPARAM, LPARAM>> Events() {
    std::vector<std::pair<WPARAM, LPARAM>> events;
    MSG msg{};
    while (PeekMessage(&msg, hwnd, kNotice, kNotice, PM_REMOVE)) events.emplace_back(msg.wParam, msg.lParam);
    return events;
  }
  HWND hwnd;
};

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
  QZR_WEBPANE_SetBounds(view, 5, 6, 105, 86);
  EXPECT_EQ(page.bounds.right, 105);
  QZR_WEBPANE_DeleteView(view);
  EXPECT_EQ(GetWindowLongPtr(host.hwnd, GWLP_USERDATA), 0);
}

TEST(WebpaneExports, VideoPageScriptsAndEvents) {
  FakeWebViews views;
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, reinterpret_cast<intptr_t>(host.hwnd), kNotice);
  EXPECT_EQ(QZR_YT_Init(view, 0, 0, 320, 180, u"C:\\Data root\\yt_template.html"), 0);
  FakeWebView& page = views.Last();
  ASSERT_EQ(page.navigations.size(), 1u);
  EXPECT_EQ(page.navigations[0].rfind("file://", 0), 0u);
  EXPECT_NE(page.navigations[0].find("Data%20root/yt_template.html"), std::string::npos);
  page.scripts.clear();

  QZR_YT_AddVideo(view, u"a'b\\c</script>\u00e9");
  QZR_YT_SetPosition(view, 15.5f);
  QZR_YT_SetSize(view, 640, 360);
  QZR_YT_SetSpeed(view, 50);
  EXPECT_EQ(page.scripts, (std::vector<std::string>{"addVideo('a\\u0027b\\u005cc\\u003c/script\\u003e\\u00e9')",
                                                    "setPosition(15.500000)", "setSize(640,360);", "setSpeed(50);"}));
  host.Events();
  for (const char* message : {"YTENDED", "YTUNSTARTED", "YTCUED", "YTPLAY", "YTPAUSED", "YTERROR", "YTDATA,75,3",
                              "YTDATA,70000,1", "YTLOADED", "YTDATA,1,2,3", "something else"})
    page.Send(message);
  const std::vector<std::pair<WPARAM, LPARAM>> expected{
      {0, 0}, {WPARAM(-1), 0}, {5, 0}, {1, 0}, {2, 0}, {100, 0}, {1000, 3 * 65536 + 75}, {1000, 65536 + (70000 & 0xFFFF)}};
  EXPECT_EQ(host.Events(), expected);

  DWORD size = 0;
  BYTE* bytes = nullptr;
  QZR_YT_CapturePreview(view, 196, 109, 0, &size, &bytes);
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(bytes[2], 196);
  LocalFree(bytes);
  QZR_YT_Delete(view);
}

TEST(WebpaneExports, APageThatNeverSetsItselfUpFailsItsInit) {
  FakeWebViews views;
  views.answerLoad = false;
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, 0, 0);
  EXPECT_NE(QZR_YT_Init(view, 0, 0, 320, 180, u"C:\\yt_template.html"), 0);
  QZR_YT_Delete(view);
}

TEST(WebpaneExports, WithoutADisplayHostAViewIsNeverReady) {
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, reinterpret_cast<intptr_t>(host.hwnd), kNotice);
  EXPECT_NE(QZR_YT_Init(view, 0, 0, 320, 180, u"C:\\yt_template.html"), 0);
  EXPECT_EQ(QZR_YT_PlayVideo(view), 0);
  EXPECT_EQ(StatusOf(QZR_WEBPANE_Navigate(view, u"about:blank")), 1);
  int frames = -1;
  QZR_WEBPANE_GetFrames(view, &frames);
  EXPECT_EQ(frames, 0);
  DWORD size = 1;
  BYTE* bytes = reinterpret_cast<BYTE*>(1);
  QZR_YT_CapturePreview(view, 196, 109, 0, &size, &bytes);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(bytes, nullptr);
  QZR_YT_Delete(view);
  EXPECT_EQ(QZR_YT_Delete(nullptr), 0);
}

}  // namespace
