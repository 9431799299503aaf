// Webpane on real WebKitGTK under a private Xvfb and the display host, with
// local pages only: navigation, scripts and their answers, web messages as
// posted events, a snapshot, the shipped video page's answers, the script
// texts as a recording page receives them, the video event table, and a
// page that never says "MediaLoaded".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "DisplayWebpane.h"
#include "win32/GlobalMemory.h"
#include "gdi/FreeImageApi.h"
#include "media/WebpaneLibrary.h"
#include "win32/PlainWindowClass.h"


namespace {

using webpanetest::DisplayWebpane;
using webpanetest::kPageNotice;

TEST_F(DisplayWebpane, LocalPageAnswersScriptsSendsMessagesAndIsCaptured) {
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(frame_, &view, 0, reinterpret_cast<intptr_t>(frame_), kPageNotice);
  ASSERT_EQ(QZR_YT_Init(view, 0, 0, 320, 180, win32::WindowsPath((temp_.path() / "page.html").string()).c_str()), 0);
  QZR_YT_SetSize(view, 300, 200);
  int width = 0, height = 0, frames = 0;
  QZR_WEBPANE_GetDimensions(view, &width, &height);
  QZR_WEBPANE_GetFrames(view, &frames);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 2);  // load and setSize reached the page, in order
  EXPECT_EQ(frames, 12);

  QZR_YT_AddVideo(view, u"abc'd");
  QZR_YT_PlayVideo(view);
  const std::vector<std::pair<WPARAM, LPARAM>> expected{{5, 0}, {1000, 5 * 65536 + 7}, {1, 0}};
  EXPECT_EQ(EventsUntil(3), expected);

  DWORD size = 0;
  BYTE* bytes = nullptr;
  QZR_YT_CapturePreview(view, 196, 109, 0, &size, &bytes);
  ASSERT_GT(size, 0u);
  FIMEMORY* stream = FreeImage_OpenMemory(bytes, size);
  EXPECT_EQ(FreeImage_GetFileTypeFromMemory(stream, 0), FIF_JPEG);
  FIBITMAP* picture = FreeImage_LoadFromMemory(FIF_JPEG, stream, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(picture), 196u);
  EXPECT_EQ(FreeImage_GetHeight(picture), 109u);
  RGBQUAD middle{};
  FreeImage_GetPixelColor(picture, 98, 54, &middle);
  EXPECT_GT(middle.rgbGreen, 120);
  EXPECT_LT(middle.rgbRed, 60);
  FreeImage_Unload(picture);
  FreeImage_CloseMemory(stream);
  LocalFree(bytes);
  QZR_YT_Delete(view);
}

TEST_F(DisplayWebpane, ShippedVideoPageSetsItselfUpAndAnswersAddVideo) {
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(frame_, &view, 0, reinterpret_cast<intptr_t>(frame_), kPageNotice);
  // Without the service (no network here) the page still sets itself up,
  // and a video it cannot load is reported as an error.
  ASSERT_EQ(QZR_YT_Init(view, 0, 0, 320, 180, win32::WindowsPath(AURELON_VIDEO_PAGE).c_str()), 0);
  QZR_YT_AddVideo(view, u"dQw4w9WgXcQ");
  const std::vector<std::pair<WPARAM, LPARAM>> events = EventsUntil(1);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].first, WPARAM(kPageError));
  QZR_YT_Delete(view);
}

// Keeps the notifications a view posts, also those the view's own waits
// dispatch.
std::vector<WPARAM>& Notices() {
  static std::vector<WPARAM> notices;
  return notices;
}

LRESULT CALLBACK RecordNotices(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPageNotice) {
    Notices().push_back(wParam);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window of its own class that keeps the notices (a control put on
// RecordNotices would never see its own end and keep its state).
HWND NoticeWindow() {
  static const char16_t* const className = win32::RegisterPlainWindowClass(u"WebpaneNotices", RecordNotices);
  return CreateWindowEx(0, className, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// An animation view: ready and loaded notifications, the page's messages
// through window.chrome.webview (strings only), and a script's answer.
TEST_F(DisplayWebpane, AnimationViewNotifiesAndTakesStringMessagesOnly) {
  HWND notify = NoticeWindow();
  Notices().clear();
  QZR_WEBVIEW view = nullptr;
  QZR_WEBPANE_Init();
  QZR_WEBPANE_CreateView(frame_, &view, nullptr, notify, 0, kPageNotice, nullptr, 1);
  ASSERT_EQ(QZR_WEBPANE_InitView(view, 0, 0, 320, 180), 0);
  QZR_WEBPANE_SetVisible(view, 1);
  // Completing on "MediaLoaded", the document's own load does not count.
  const std::u16string page = win32::FromUtf8("file://" + (temp_.path() / "page.html").string());
  EXPECT_EQ(StatusOf(QZR_WEBPANE_Navigate(view, page.c_str())), 1);
  LPTSTR answer = nullptr;
  EXPECT_EQ(QZR_WEBPANE_ExecuteScript(view, u"announce()", 1, &answer), 0);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::u16string(answer), u"\"sent\"");  // the answer's JSON text
  QZR_WEBPANE_FreeStringResult(&answer);
  win32::PumpMessagesUntil([] { return Notices().size() >= 2; }, 10000);
  EXPECT_EQ(Notices(), (std::vector<WPARAM>{kWebpaneReady, kWebpaneLoaded}));
  QZR_WEBPANE_DeleteView(view);
  DestroyWindow(notify);
}

// While a waited script runs or the page is pictured, the caller's
// messages go on, as in the library's other waits: a message posted before
// the call is handled before it returns.
TEST_F(DisplayWebpane, AWaitedScriptAndAPictureRunTheCallersMessagesMeanwhile) {
  QZR_WEBVIEW view = VideoView("recording.html");
  HWND notify = NoticeWindow();
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"a script that keeps the page busy",
       [&] {
         return Answer(view, u"(function () { var end = Date.now() + 300; while (Date.now() < end) {} return 1; })()") ==
                u"1";
       }},
      {"a picture of the page",
       [&] {
         DWORD size = 0;
         BYTE* bytes = nullptr;
         QZR_YT_CapturePreview(view, 64, 36, 0, &size, &bytes);
         LocalFree(bytes);
         return size > 0;
       }},
  };
  for (const auto& [what, call] : calls) {
    Notices().clear();
    PostMessage(notify, kPageNotice, 77, 0);
    EXPECT_TRUE(call()) << what;
    EXPECT_EQ(Notices(), std::vector<WPARAM>{77}) << what;
  }
  QZR_YT_Delete(view);
  DestroyWindow(notify);
}

// The script texts of both page contracts as a real page takes them: the
// values its functions receive.
TEST_F(DisplayWebpane, ScriptTextsReachThePageWithTheirValues) {
  QZR_WEBVIEW view = VideoView("recording.html");
  const struct {
    std::function<QZR_STATUS()> call;
    const char16_t* received;  // the JSON text of takeCalls()'s answer
  } cases[] = {
      {[&] { return QZR_WEBPANE_GotoFrame(view, 0); }, uR"("SetCurrentFrame[1]")"},
      {[&] { return QZR_WEBPANE_SetSpeed(view, 100); }, uR"("SetSpeed[1]")"},
      {[&] { return QZR_WEBPANE_SetSpeed(view, -50); }, uR"("SetSpeed[-0.5]")"},
      {[&] { return QZR_WEBPANE_SetBGColor(view, 0x00FF8000); }, uR"("setBackgroundcolor[\"rgb(255,128,0)\"]")"},
      {[&] { return QZR_WEBPANE_SetLoop(view, 256); }, uR"("SetLoop[false]")"},
      {[&] { return QZR_WEBPANE_SetMute(view, 256); }, uR"("SetMute[true]")"},
      {[&] { return QZR_YT_SetPosition(view, 12.5f); }, uR"("setPosition[12.5]")"},
      {[&] { return QZR_YT_SetVolume(view, -5); }, uR"("setVolume[-5]")"},
      {[&] { return QZR_YT_AddVideo(view, u"it's \"x\"\\</script>"); }, uR"("addVideo[\"it's \\\"x\\\"\\\\</script>\"]")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 0) << win32::ToUtf8(c.received);
    EXPECT_EQ(Answer(view, u"takeCalls()"), c.received);
  }
  QZR_YT_Delete(view);
}

// A script the page fails (an exception, a function the page lacks) was
// still taken by the view: the call succeeds at once with the answer
// "null", a number read from it is 0, and the view goes on answering. The
// library is reached as the program's callers reach it, by name.
TEST_F(DisplayWebpane, AScriptThePageFailsIsTakenAndAnswersNull) {
  const WebpaneLibrary& webpane = WebpaneExports();
  ASSERT_TRUE(webpane.IsLoaded());
  QZR_WEBVIEW view = VideoView("recording.html");
  const auto start = std::chrono::steady_clock::now();
  for (const char16_t* script : {u"throw new Error('refused')", u"NoSuchFunction()"}) {
    LPTSTR answer = nullptr;
    EXPECT_EQ(webpane.QZR_WEBPANE_ExecuteScript(view, script, 1, &answer), 0) << win32::ToUtf8(script);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::u16string(answer), u"null");
    webpane.QZR_WEBPANE_FreeStringResult(&answer);
  }
  int frames = 7;
  EXPECT_EQ(webpane.QZR_WEBPANE_GetFrames(view, &frames), 0);
  EXPECT_EQ(frames, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_EQ(Answer(view, u"takeCalls()"), u"\"\"");
  webpane.QZR_YT_Delete(view);
}

// Every page message in turn, those that post nothing among them: the
// events arrive in order and nothing else.
TEST_F(DisplayWebpane, VideoEventTable) {
  QZR_WEBVIEW view = VideoView("recording.html");
  EventsUntil(0);
  Answer(view, uR"(sendAll(['YTUNSTARTED', 'YTENDED', 'YTPLAY', 'YTDATA,5', 'YTPAUSED', 'YTCUED', 'YTDATA',
                           'YTLOADED', 'ytplay', 'YTPLAY ', 'MediaLoaded', 'YTERROR', 'YTDATA,75,300',
                           'YTDATA,70000,65537']))");
  const std::vector<std::pair<WPARAM, LPARAM>> expected{
      {WPARAM(-1), 0}, {0, 0}, {1, 0}, {2, 0}, {5, 0}, {100, 0}, {1000, (300 << 16) | 75}, {1000, 70000}};
  EXPECT_EQ(EventsUntil(expected.size()), expected);
  QZR_YT_Delete(view);
}

// Completing on "MediaLoaded" a navigation ignores the document's own load
// and gives up after about five seconds; a late "MediaLoaded" still counts.
// Completing on the load, "MediaLoaded" is ignored.
TEST_F(DisplayWebpane, NavigationsCompleteOnTheirOwnEventOnly) {
  HWND notify = NoticeWindow();
  const std::u16string page = win32::FromUtf8("file://" + (temp_.path() / "page.html").string());
  for (const int onPageMessage : {1, 0}) {
    SCOPED_TRACE(onPageMessage);
    Notices().clear();
    QZR_WEBVIEW view = nullptr;
    QZR_WEBPANE_CreateView(frame_, &view, nullptr, notify, 0, kPageNotice, nullptr, onPageMessage);
    ASSERT_EQ(QZR_WEBPANE_InitView(view, 0, 0, 320, 180), 0);
    const auto start = std::chrono::steady_clock::now();
    const QZR_STATUS navigated = QZR_WEBPANE_Navigate(view, page.c_str());
    const auto waited = std::chrono::steady_clock::now() - start;
    if (onPageMessage) {
      EXPECT_EQ(StatusOf(navigated), 1);
      EXPECT_GE(waited, std::chrono::milliseconds(4900));
      EXPECT_LT(waited, std::chrono::milliseconds(7000));
      EXPECT_EQ(Notices(), std::vector<WPARAM>{kWebpaneReady});
    } else {
      EXPECT_EQ(navigated, 0);
      EXPECT_LT(waited, std::chrono::milliseconds(4900));
    }
    // Not waited for: the out argument stays as it was.
    char16_t mark[] = u"mark";
    LPTSTR untouched = mark;
    EXPECT_EQ(QZR_WEBPANE_ExecuteScript(view, u"announce()", 0, &untouched), 0);
    EXPECT_EQ(untouched, mark);
    Answer(view, u"1");  // the announcement's messages are on their way
    win32::PumpMessagesUntil([] { return Notices().size() >= 2; }, onPageMessage ? 10000 : 1000);
    EXPECT_EQ(Notices(), (std::vector<WPARAM>{kWebpaneReady, kWebpaneLoaded}));
    QZR_WEBPANE_DeleteView(view);
  }
  DestroyWindow(notify);
}


}  // namespace
