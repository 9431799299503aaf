// The video page's exports over fake views: the script texts they send, the
// page messages they turn into video events, the snapshot, and a page that
// never sets itself up.
#include <gtest/gtest.h>

#include <functional>

#include "EventWindow.h"
#include "FakeWebView.h"
#include "media/WebpaneApi.h"
#include "win32/GlobalMemory.h"

namespace {

using webpanetest::FakeWebView;
using webpanetest::FakeWebViews;

// Runs the QZR_YT exports from call to effect with a fake page in place of a browser. Each test
// creates a view on a host window and sets it up with QZR_YT_Init; where the page matters,
// views.Last() then gives it. Calls leave as text in page.scripts, and page.Send plays the page's
// side. The view posts the resulting events to the host as kNotice messages, which host.Events()
// hands over as wParam and lParam pairs and thereby uses up.
constexpr UINT kNotice = 11024;
using EventWindow = webpanetest::EventWindow<kNotice>;

TEST(VideoPage, ScriptTexts) {
  FakeWebViews views;
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, reinterpret_cast<intptr_t>(host.hwnd), kNotice);
  ASSERT_EQ(QZR_YT_Init(view, 0, 0, 320, 180, u"C:\\yt_template.html"), 0);
  FakeWebView& page = views.Last();
  const struct {
    std::function<QZR_STATUS()> call;
    const char* script;
  } cases[] = {
      {[&] { return QZR_YT_PlayVideo(view); }, "playVideo()"},
      {[&] { return QZR_YT_PauseVideo(view); }, "pauseVideo()"},
      {[&] { return QZR_YT_SetPosition(view, -0.25f); }, "setPosition(-0.250000)"},
      {[&] { return QZR_YT_SetVolume(view, 100); }, "setVolume(100);"},
      {[&] { return QZR_YT_SetSpeed(view, -3); }, "setSpeed(-3);"},
      {[&] { return QZR_YT_SetSize(view, 196, 109); }, "setSize(196,109);"},
      {[&] { return QZR_YT_SetOpacity(view, 40); }, "setOpacity(40);"},
      {[&] { return QZR_YT_SetTunnel(view, 0); }, "setTunnel(0);"},
      {[&] { return QZR_YT_SetBlur(view, 250); }, "setBlur(250);"},
      {[&] { return QZR_YT_SetStretch(view, 75); }, "setStretch(75);"},
      {[&] { return QZR_YT_AddVideo(view, u"a\nb\r"); }, "addVideo('a\\u000ab\\u000d')"},
  };
  for (const auto& c : cases) {
    // Drops the set-up's script and the last case's, so the comparison also shows that a call
    // sends exactly one script.
    page.scripts.clear();
    EXPECT_EQ(c.call(), 0) << c.script;
    EXPECT_EQ(page.scripts, std::vector<std::string>{c.script});
  }
  QZR_YT_Delete(view);
}

// Each page message alone: the event it posts, if any.
TEST(VideoPage, EventTable) {
  FakeWebViews views;
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, reinterpret_cast<intptr_t>(host.hwnd), kNotice);
  ASSERT_EQ(QZR_YT_Init(view, 0, 0, 320, 180, u"C:\\yt_template.html"), 0);
  FakeWebView& page = views.Last();
  using Events = std::vector<std::pair<WPARAM, LPARAM>>;
  // Names match whole and by case, and YTDATA needs two numbers. The first goes to the low 16 bits
  // of lParam, the second to the high: 70000 is cut to 4464 and 65537 to 1, which together give
  // 65536 + 4464 = 70000.
  const std::pair<const char*, Events> cases[] = {
      {"YTUNSTARTED", {{WPARAM(-1), 0}}},
      {"YTENDED", {{0, 0}}},
      {"YTPLAY", {{1, 0}}},
      {"YTPAUSED", {{2, 0}}},
      {"YTCUED", {{5, 0}}},
      {"YTERROR", {{100, 0}}},
      {"YTDATA,75,300", {{1000, (300 << 16) | 75}}},
      {"YTDATA,70000,65537", {{1000, (1 << 16) | (70000 & 0xFFFF)}}},  // each cut to 16 bits
      {"YTDATA,5", {}},
      {"YTDATA,", {}},
      {"YTDATA", {}},
      {"YTLOADED", {}},
      {"ytplay", {}},
      {"YTPLAY ", {}},
      {"MediaLoaded", {}},
  };
  // Takes away anything the set-up posted, so the first case sees its own event alone.
  host.Events();
  for (const auto& [message, expected] : cases) {
    page.Send(message);
    EXPECT_EQ(host.Events(), expected) << message;
  }
  QZR_YT_Delete(view);
}

TEST(VideoPage, ScriptsEventsAndSnapshot) {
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
  // Thirteen messages give nine events, in the order sent. A third number after YTDATA is ignored:
  // "YTDATA,1,2,3" gives 2 * 65536 + 1 = 131073.
  for (const char* message : {"YTENDED", "YTUNSTARTED", "YTCUED", "YTPLAY", "YTPAUSED", "YTERROR", "YTDATA,75,3",
                              "YTDATA,70000,1", "YTLOADED", "YTDATA,1,2,3", "YTDATA,4", "YTDATA,", "something else"})
    page.Send(message);
  const std::vector<std::pair<WPARAM, LPARAM>> expected{
      {0, 0}, {WPARAM(-1), 0}, {5, 0}, {1, 0}, {2, 0}, {100, 0}, {1000, 3 * 65536 + 75}, {1000, 65536 + (70000 & 0xFFFF)},
      {1000, 2 * 65536 + 1}};
  EXPECT_EQ(host.Events(), expected);

  DWORD size = 0;
  BYTE* bytes = nullptr;
  QZR_YT_CapturePreview(view, 196, 109, 0, &size, &bytes);
  ASSERT_EQ(size, 4u);
  // The fake picture's third byte carries the width asked for, which shows that the size reached
  // the page.
  EXPECT_EQ(bytes[2], 196);
  // The picture's memory belongs to the caller, who frees it with LocalFree.
  LocalFree(bytes);
  QZR_YT_Delete(view);
}

TEST(VideoPage, APageThatNeverSetsItselfUpFailsItsInit) {
  FakeWebViews views;
  // The fake page now leaves load(...) without its YTLOADED, the message the set-up waits for. The
  // view still has to be deleted after the failed set-up.
  views.answerLoad = false;
  EventWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, 0, 0);
  EXPECT_NE(QZR_YT_Init(view, 0, 0, 320, 180, u"C:\\yt_template.html"), 0);
  QZR_YT_Delete(view);
}

}  // namespace
