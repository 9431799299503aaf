// The library as the main program meets it, over fake views: loaded by name
// with 1 to 5 taken by ordinal, the script texts it sends, the flag rules,
// the notifications, the status word, number answers, scripts with and
// without waiting, a view deleted while a call waits, the quit message, and
// the web view's own windows kept from input.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>

#include "FakeWebView.h"
#include "media/WebpaneApi.h"
#include "win32/Message.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/User.h"

namespace {

using webpanetest::FakeWebView;
using webpanetest::FakeWebViews;

// Checks what callers of the library rely on: entry points, script texts, return values, posted
// notices and the life of a view. A test typically holds a FakeWebViews, which supplies the fake
// display host, and a PaneHostWindow; it creates a view, sets it up, and only then takes the page
// from views.Last(). Notices land in the host window's message queue until Notices() removes them.
// A QZR_STATUS has two 32-bit halves, and StatusOf reads the high one, which is 1 when a wait
// ended without its event.
constexpr UINT kPaneNotice = 6024;

// Owns a window for the length of a test, both as the view's host and as the receiver of its
// notices. Tests delete their view before this goes out of scope.
struct PaneHostWindow {
  PaneHostWindow() { hwnd = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr); }
  ~PaneHostWindow() { DestroyWindow(hwnd); }
  // Empties the queue of kPaneNotice messages, oldest first, and leaves other messages there. It
  // does not wait, so it sees just what has been posted by now; a second call returns only newer
  // notices.
  std::vector<WPARAM> Notices() {
    std::vector<WPARAM> notices;
    MSG msg{};
    while (PeekMessage(&msg, hwnd, kPaneNotice, kPaneNotice, PM_REMOVE)) {
      EXPECT_EQ(msg.lParam, 0);
      notices.push_back(msg.wParam);
    }
    return notices;
  }
  HWND hwnd;
};

TEST(Webpane, LoadedByNameTheFirstFiveByOrdinalAndSharedEntriesAreOne) {
  HMODULE library = LoadLibrary(win32::WindowsPath(AURELON_WEBPANE_LIBRARY).c_str());
  ASSERT_NE(library, nullptr);
  const char* names[] = {"QZR_WEBPANE_Init", "QZR_WEBPANE_Release", "QZR_WEBPANE_CreateView", "QZR_WEBPANE_Navigate",
                         "QZR_WEBPANE_SetSize"};
  for (int ordinal = 1; ordinal <= 5; ++ordinal) {
    // GetProcAddress takes an ordinal as a small integer in the place of the name pointer, hence
    // the double cast.
    const FARPROC byNumber = GetProcAddress(library, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal)));
    EXPECT_NE(byNumber, nullptr) << ordinal;
    EXPECT_EQ(byNumber, GetProcAddress(library, names[ordinal - 1])) << ordinal;
  }
  for (int ordinal = 6; ordinal <= 40; ++ordinal)
    EXPECT_NE(GetProcAddress(library, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal))), nullptr) << ordinal;
  // Each pair of ordinals must lead to one and the same address, for instance 2 and 27.
  for (const auto& [a, b] : {std::pair{2, 27}, {6, 24}, {13, 25}, {14, 32}})
    EXPECT_EQ(GetProcAddress(library, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(a))),
              GetProcAddress(library, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(b))))
        << a << " " << b;
  using Create = QZR_STATUS (*)(HWND, QZR_WEBVIEW*, void*, HWND, LPARAM, UINT, void*, int);
  FakeWebViews views;
  PaneHostWindow host;
  QZR_WEBVIEW view = nullptr;
  // Ordinal 3 is QZR_WEBPANE_CreateView, as the name table above shows. The cast checks nothing,
  // so Create has to match that export's signature exactly.
  EXPECT_EQ(reinterpret_cast<Create>(GetProcAddress(library, reinterpret_cast<LPCSTR>(3)))(
                host.hwnd, &view, nullptr, nullptr, 7, kPaneNotice, nullptr, 0),
            0);
  // The fifth argument, 7, is kept in the view as it was given.
  EXPECT_EQ(view->callbackValue, 7);
  QZR_WEBPANE_DeleteView(view);
  FreeLibrary(library);
}

TEST(Webpane, ScriptTextsAndFlagRules) {
  FakeWebViews views;
  PaneHostWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_WEBPANE_CreateView(host.hwnd, &view, nullptr, nullptr, 0, 0, nullptr, 0);
  QZR_WEBPANE_InitView(view, 0, 0, 200, 100);
  FakeWebView& page = views.Last();
  // Frames count from 0 in the call and from 1 in the page, and speeds are percentages, so -50
  // becomes -0.500000. Colours hold red in the third byte and blue in the lowest: 0x00FF8000 is
  // 255,128,0, the reverse of a COLORREF. SetLoop looks at the low byte alone, so 256 (0x100) is
  // false, while SetMute takes the whole value and is true.
  const struct {
    std::function<QZR_STATUS()> call;
    const char* script;
  } cases[] = {
      {[&] { return QZR_WEBPANE_GotoFrame(view, 0); }, "SetCurrentFrame(1)"},
      {[&] { return QZR_WEBPANE_SetSpeed(view, 100); }, "SetSpeed(1.000000)"},
      {[&] { return QZR_WEBPANE_SetSpeed(view, -50); }, "SetSpeed(-0.500000)"},
      {[&] { return QZR_WEBPANE_SetBGColor(view, 0x00FF8000); }, "setBackgroundcolor('rgb(255,128,0)')"},
      {[&] { return QZR_YT_WEBPANE_SetBGColor(view, 0x000000FF); }, "setBackgroundcolor('rgb(0,0,255)')"},
      {[&] { return QZR_WEBPANE_SetLoop(view, 256); }, "SetLoop(false)"},
      {[&] { return QZR_WEBPANE_SetMute(view, 256); }, "SetMute(true)"},
      {[&] { return QZR_WEBPANE_SetPause(view, 0x101); }, "SetPause(true)"},
      {[&] { return QZR_YT_SetPosition(view, 12.5f); }, "setPosition(12.500000)"},
      {[&] { return QZR_YT_SetVolume(view, -5); }, "setVolume(-5);"},
      {[&] { return QZR_YT_AddVideo(view, u"it's"); }, "addVideo('it\\u0027s')"},
  };
  for (const auto& c : cases) {
    page.scripts.clear();
    EXPECT_EQ(c.call(), 0) << c.script;
    EXPECT_EQ(page.scripts, std::vector<std::string>{c.script});
  }
  // Shows the page first, so that the next call has something to hide.
  QZR_WEBPANE_SetVisible(view, 1);
  QZR_WEBPANE_SetVisible(view, 256);  // low byte 0: hides
  EXPECT_FALSE(page.visible);
  QZR_YT_SetVisible(view, 256);  // the whole value: shows
  EXPECT_TRUE(page.visible);
  QZR_WEBPANE_SetSize(view, 640, 480);
  EXPECT_EQ(page.bounds.right, 640);
  EXPECT_EQ(page.bounds.bottom, 480);
  QZR_WEBPANE_DeleteView(view);
}

TEST(Webpane, NumberAnswersAndWaitedScripts) {
  FakeWebViews views;
  PaneHostWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_WEBPANE_CreateView(host.hwnd, &view, nullptr, nullptr, 0, 0, nullptr, 0);
  QZR_WEBPANE_InitView(view, 0, 0, 200, 100);
  FakeWebView& page = views.Last();
  // An answer is JSON text read as a leading integer: blanks before it are skipped and text after
  // it is ignored, so " -12px" is -12. Text that does not start with a number, such as null or a
  // quoted "12", gives 0.
  const std::pair<const char*, int> answers[] = {{"480", 480}, {" -12px", -12}, {"null", 0}, {"\"12\"", 0}};
  for (const auto& [answer, expected] : answers) {
    page.answers = {{"GetNominalHeight()", answer}, {"GetNominalWidth()", "640"}, {"GetFramesCount()", answer}};
    // Starting at -1 tells a 0 that was written from a variable left alone.
    int width = -1, height = -1, frames = -1;
    QZR_WEBPANE_GetDimensions(view, &width, &height);
    QZR_WEBPANE_GetFrames(view, &frames);
    EXPECT_EQ(width, 640) << answer;
    EXPECT_EQ(height, expected) << answer;
    EXPECT_EQ(frames, expected) << answer;
  }
  page.answers = {{"getDuration()", "93.25"}, {"1+1", "2"}};
  float duration = 0;
  QZR_YT_GetDuration(view, &duration);
  EXPECT_EQ(duration, 93.25f);
  // A user whose numbers take a decimal comma still gets the whole duration.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "it_IT.UTF-8"), nullptr) << "it_IT.UTF-8 is not installed";
  // Reading by the user's locale would stop at the point and give 212 instead of 212.5.
  page.answers = {{"getDuration()", "212.5"}, {"1+1", "2"}};
  QZR_YT_GetDuration(view, &duration);
  // The locale holds for the whole process, so it is put back before the check and the tests that
  // follow.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(duration, 212.5f);

  LPTSTR result = reinterpret_cast<LPTSTR>(&host);  // a mark that must stay
  // With the wait flag 0 the call returns without an answer and does not write to the out pointer.
  EXPECT_EQ(QZR_WEBPANE_ExecuteScript(view, u"1+1", 0, &result), 0);
  EXPECT_EQ(result, reinterpret_cast<LPTSTR>(&host));
  result = nullptr;
  // With the flag 1 the call waits and hands over a string that the caller releases through
  // QZR_WEBPANE_FreeStringResult, which also sets the pointer to null.
  EXPECT_EQ(QZR_WEBPANE_ExecuteScript(view, u"1+1", 1, &result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::u16string(result), u"2");
  QZR_WEBPANE_FreeStringResult(&result);
  QZR_WEBPANE_FreeStringResult(&result);  // null is left alone
  // A script that never answers fails its status.
  EXPECT_NE(StatusOf(QZR_WEBPANE_ExecuteScript(view, u"silence()", 1, &result)), 0);
  QZR_WEBPANE_DeleteView(view);
}

TEST(Webpane, NotificationsFollowTheViewsLoadSetting) {
  // Both kinds of completion are played in both rounds, and one loaded notice must come out. With
  // 0 it stems from the document's load, with 1 from the exact text "MediaLoaded"; other case or a
  // trailing blank does not count.
  for (const int onPageMessage : {0, 1}) {
    SCOPED_TRACE(onPageMessage);
    FakeWebViews views;
    PaneHostWindow host;
    QZR_WEBVIEW view = nullptr;
    QZR_WEBPANE_CreateView(host.hwnd, &view, nullptr, host.hwnd, 0, kPaneNotice, nullptr, onPageMessage);
    QZR_WEBPANE_InitView(view, 0, 0, 200, 100);
    EXPECT_EQ(host.Notices(), std::vector<WPARAM>{kWebpaneReady});
    FakeWebView& page = views.Last();
    page.events->OnDocumentLoaded();
    for (const char* message : {"MediaLoaded ", "medialoaded", "MediaLoaded"}) page.Send(message);
    EXPECT_EQ(host.Notices(), std::vector<WPARAM>{kWebpaneLoaded});
    // Setting up the same view again announces it as ready again.
    QZR_WEBPANE_InitView(view, 0, 0, 200, 100);
    EXPECT_EQ(host.Notices(), std::vector<WPARAM>{kWebpaneReady});
    QZR_WEBPANE_DeleteView(view);
  }
}

// A page that never sends "MediaLoaded": the navigation gives up after its
// time with 1 in the high half, and a late one still counts.
TEST(Webpane, ANavigationThatNeverCompletesGivesUpAfterFiveSeconds) {
  FakeWebViews views;
  PaneHostWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_WEBPANE_CreateView(host.hwnd, &view, nullptr, host.hwnd, 0, kPaneNotice, nullptr, 1);
  QZR_WEBPANE_InitView(view, 0, 0, 200, 100);
  // Removes the ready notice, so that the later check sees the loaded one alone.
  host.Notices();
  const auto start = std::chrono::steady_clock::now();
  // The low half is 0 here, so a caller that cuts the result to 32 bits would take the timeout for
  // success.
  EXPECT_EQ(QZR_WEBPANE_Navigate(view, u"file:///silent.html"), QZR_STATUS{1} << 32);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(4900));
  EXPECT_LT(waited, std::chrono::milliseconds(7000));
  views.Last().Send("MediaLoaded");
  EXPECT_EQ(host.Notices(), std::vector<WPARAM>{kWebpaneLoaded});

  // A quit message ends the wait at once and stays for the caller's loop.
  PostQuitMessage(3);
  const auto quit = std::chrono::steady_clock::now();
  EXPECT_EQ(StatusOf(QZR_WEBPANE_Navigate(view, u"file:///silent.html")), 1);
  // Far below the five seconds, so it was the quit message that ended the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(1));
  MSG msg{};
  // Besides proving that the message is still queued, this takes it out; left there, it would end
  // the waits of later tests in this thread. Its exit code 3 must have survived.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  QZR_WEBPANE_DeleteView(view);
}

TEST(Webpane, VideoInitStatuses) {
  for (const bool answers : {true, false}) {
    FakeWebViews views;
    views.answerLoad = answers;
    PaneHostWindow host;
    QZR_WEBVIEW view = nullptr;
    QZR_YT_Create(host.hwnd, &view, 0, 0, 0);
    // A failed video set-up has 1 in both halves, unlike a navigation that times out, whose low
    // half is 0.
    EXPECT_EQ(QZR_YT_Init(view, 0, 0, 640, 360, u"C:\\yt_template.html"), answers ? 0 : 0x0000000100000001LL);
    // The page gets its size through load(), as the first script, whether or not it answers.
    EXPECT_EQ(views.Last().scripts.front(), "load(640,360);");
    QZR_YT_Delete(view);
  }
  // No display host: no view, and nothing waits.
  PaneHostWindow host;
  // The loop's FakeWebViews are gone by now, so this view finds no display host.
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, 0, 0);
  const auto start = std::chrono::steady_clock::now();
  // The same value as after a timeout, but returned at once, as the time check below confirms.
  EXPECT_EQ(QZR_YT_Init(view, 0, 0, 640, 360, u"C:\\yt_template.html"), 0x0000000100000001LL);
  EXPECT_EQ(StatusOf(QZR_WEBPANE_InitView(view, 0, 0, 10, 10)), 1);
  EXPECT_NE(StatusOf(QZR_WEBPANE_ExecuteScript(view, u"1", 1, nullptr)), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  QZR_YT_Delete(view);
}

// A second set-up of the same view waits for its own page's "YTLOADED":
// the one of the first set-up does not count.
TEST(Webpane, ASecondVideoInitWaitsForItsOwnPage) {
  FakeWebViews views;
  PaneHostWindow host;
  QZR_WEBVIEW view = nullptr;
  QZR_YT_Create(host.hwnd, &view, 0, 0, 0);
  EXPECT_EQ(QZR_YT_Init(view, 0, 0, 640, 360, u"C:\\yt_template.html"), 0);
  // Only the second page stays silent. If the view still held the first page's "YTLOADED", the
  // next call would return 0.
  views.answerLoad = false;
  EXPECT_EQ(QZR_YT_Init(view, 0, 0, 640, 360, u"C:\\yt_template.html"), 0x0000000100000001LL);
  QZR_YT_Delete(view);
}

// A host that deletes the view from a message handled during the view's
// own wait: the view lives until that call returns.
TEST(Webpane, AViewDeletedDuringItsWaitIsFreedWhenTheWaitEnds) {
  FakeWebViews views;
  QZR_WEBVIEW view = nullptr;
  HWND host = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The timer fires inside Navigate, whose wait dispatches messages. A callback without captures
  // cannot see the local view, so it takes it from the host's user data, where CreateView stored
  // it. The timer is stopped first, so that the deletion runs once.
  SetTimer(host, 1, 10, [](HWND window, UINT, UINT_PTR, DWORD) {
    KillTimer(window, 1);
    auto* target = reinterpret_cast<QZR_WEBVIEW>(GetWindowLongPtr(window, GWLP_USERDATA));
    QZR_WEBPANE_DeleteView(target);
  });
  // The last argument makes navigations wait for "MediaLoaded", which this page never sends, so
  // the wait is still going on when the timer fires after 10 ms.
  QZR_WEBPANE_CreateView(host, &view, nullptr, nullptr, 0, 0, nullptr, 1);
  QZR_WEBPANE_InitView(view, 0, 0, 10, 10);
  EXPECT_EQ(StatusOf(QZR_WEBPANE_Navigate(view, u"file:///silent.html")), 1);
  // The fake view has gone exactly once by the time Navigate returns; from here on the view must
  // not be used.
  EXPECT_EQ(views.gone, 1);
  DestroyWindow(host);
}

TEST(Webpane, TheViewsWidgetWindowsTakeNoInput) {
  FakeWebViews views;
  WNDCLASS widgetClass{};
  widgetClass.lpfnWndProc = DefWindowProc;
  widgetClass.lpszClassName = u"ChromeWidgetWin";
  RegisterClass(&widgetClass);
  PaneHostWindow host;
  HWND middle = CreateWindowEx(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, host.hwnd, nullptr, nullptr, nullptr);
  // The widget is a grandchild of the host, so a search through direct children alone would miss
  // it.
  HWND widget = CreateWindowEx(0, u"ChromeWidgetWin", u"", WS_CHILD, 0, 0, 5, 5, middle, nullptr, nullptr, nullptr);
  QZR_WEBVIEW view = nullptr;
  QZR_WEBPANE_CreateView(host.hwnd, &view, nullptr, nullptr, 0, 0, nullptr, 0);
  // Setting up the view disables the widget window, while its parent, of another class, stays
  // enabled. The windows have to exist before this call.
  QZR_WEBPANE_InitView(view, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowEnabled(widget));
  EXPECT_TRUE(IsWindowEnabled(middle));
  QZR_WEBPANE_DeleteView(view);
}

}  // namespace
