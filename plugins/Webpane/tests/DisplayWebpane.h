// The suite of Webpane on real WebKitGTK: one private Xvfb and the display
// host for all its tests, a frame window to hold the views, and the test
// pages every test may open.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "media/WebpaneApi.h"
#include "win32/Message.h"
#include "win32/Path.h"
#include "win32/PlainWindowClass.h"
#include "win32/User.h"
#include "win32/Utf.h"

namespace webpanetest {

inline constexpr UINT kPageNotice = 11024;

// A page that speaks the video page's language without any service.
inline constexpr const char* kTestPage = R"page(<!DOCTYPE html>
<html><body style="margin:0;background:rgb(0,160,0)">
<script>
  function send(text) { window.webkit.messageHandlers.host.postMessage(text); }
  var sizes = [];
  function load(w, h) { sizes.push(w + 'x' + h); send('YTLOADED'); }
  function addVideo(id) { send('YTCUED'); send('YTDATA,7,' + id.length); }
  function setSize(w, h) { sizes.push(w + 'x' + h); }
  function GetNominalWidth() { return 4 * 80; }
  function GetNominalHeight() { return sizes.length; }
  function GetFramesCount() { return 12; }
  function playVideo() { send('YTPLAY'); }
  function announce() {
    window.chrome.webview.postMessage(42);
    window.chrome.webview.postMessage('MediaLoaded');
    return 'sent';
  }
</script></body></html>)page";

// A page that keeps every call of both page contracts it receives, with
// its arguments as JSON, until takeCalls() hands them over.
inline constexpr const char* kRecordingPage = R"page(<!DOCTYPE html>
<html><body><script>
  var calls = [];
  ['SetCurrentFrame', 'SetSpeed', 'setBackgroundcolor', 'SetLoop', 'SetMute', 'setPosition', 'setVolume',
   'addVideo'].forEach(function (name) {
    window[name] = function () { calls.push(name + JSON.stringify(Array.from(arguments))); };
  });
  function load(w, h) { window.chrome.webview.postMessage('YTLOADED'); }
  function takeCalls() { var taken = calls.join(' '); calls = []; return taken; }
  function sendAll(messages) { messages.forEach(function (m) { window.chrome.webview.postMessage(m); }); }
</script></body></html>)page";

// One X server and display host for the suite: WebKit keeps its own
// connection to the display it first met, and the process ends when that
// server goes away.
class DisplayWebpane : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testx::XvfbServer();
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  static void TearDownTestSuite() {
    display::StopDisplayHost();
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    static const char16_t* const frameClass = win32::RegisterPlainWindowClass(u"WebpaneTestFrame", KeepFrameEvents);
    FrameEvents().clear();
    frame_ = CreateWindowEx(0, frameClass, u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_TRUE(win32::PumpMessagesUntil([&] { return display::XWindowOf(frame_) != 0; }, 20000));
    std::ofstream(temp_.path() / "page.html") << kTestPage;
    std::ofstream(temp_.path() / "recording.html") << kRecordingPage;
  }
  void TearDown() override { DestroyWindow(frame_); }

  // The page events the frame has been sent, waited for until there are
  // count, and taken.
  std::vector<std::pair<WPARAM, LPARAM>> EventsUntil(size_t count) {
    win32::PumpMessagesUntil([&] { return FrameEvents().size() >= count; }, 20000);
    return std::exchange(FrameEvents(), {});
  }

  // A video view on one of the test's pages, its events posted to the frame.
  QZR_WEBVIEW VideoView(const char* page) {
    QZR_WEBVIEW view = nullptr;
    QZR_YT_Create(frame_, &view, 0, reinterpret_cast<intptr_t>(frame_), kPageNotice);
    EXPECT_EQ(QZR_YT_Init(view, 0, 0, 320, 180, win32::WindowsPath((temp_.path() / page).string()).c_str()), 0);
    return view;
  }

  // The JSON text a script's value answers with, waited for.
  static std::u16string Answer(QZR_WEBVIEW view, const char16_t* script) {
    LPTSTR answer = nullptr;
    EXPECT_EQ(QZR_WEBPANE_ExecuteScript(view, script, 1, &answer), 0) << win32::ToUtf8(script);
    std::u16string text = answer != nullptr ? answer : u"";
    QZR_WEBPANE_FreeStringResult(&answer);
    return text;
  }

  // The frame keeps its page events as its window procedure gets them: the
  // library's waits run the thread's messages, so they may come in a call.
  static std::vector<std::pair<WPARAM, LPARAM>>& FrameEvents() {
    static std::vector<std::pair<WPARAM, LPARAM>> events;
    return events;
  }
  static LRESULT CALLBACK KeepFrameEvents(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kPageNotice) return DefWindowProc(hwnd, message, wParam, lParam);
    FrameEvents().emplace_back(wParam, lParam);
    return 0;
  }

  static inline testx::XvfbServer* server_ = nullptr;
  TempDir temp_;
  HWND frame_ = nullptr;
};

}  // namespace webpanetest
