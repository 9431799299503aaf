// The web view library's two callers in the program on real WebKitGTK
// under the suite's Xvfb: the HTML5 animation player and the web video
// renderer, each on a local page that keeps its contract and records what
// it receives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "DisplayWebpane.h"
#include "ScopedEnvironment.h"
#include "datafiles/Folders.h"
#include "dialogs/CHTML5Container.h"
#include "display/ScreenCapture.h"
#include "media/youtube_render.h"
#include "mfc/CWnd.h"

namespace {

using webpanetest::DisplayWebpane;

// An animation of the HTML5 player's contract: a blue page of 200 x 100
// with 48 frames that keeps the calls it receives and says "MediaLoaded"
// once it has loaded.
constexpr const char* kAnimationPage = R"page(<!DOCTYPE html>
<html><body style="margin:0;background:rgb(0,0,255)"><script>
  var calls = [];
  ['SetCurrentFrame', 'SetSpeed', 'SetLoop', 'SetPause', 'SetReverse', 'SetMute'].forEach(function (name) {
    window[name] = function () { calls.push(name + JSON.stringify(Array.from(arguments))); };
  });
  function GetNominalWidth() { return 200; }
  function GetNominalHeight() { return 100; }
  function GetFramesCount() { return 48; }
  function takeCalls() { var taken = calls.join(' '); calls = []; return taken; }
  window.addEventListener('load', function () { window.chrome.webview.postMessage('MediaLoaded'); });
</script></body></html>)page";

// A video page of the web video renderer's contract without any service:
// a video is cued at once, playing reports the position it was set to of
// 600 s, and the video "second" ends a moment after it started.
constexpr const char* kVideoPlayerPage = R"page(<!DOCTYPE html>
<html><body><script>
  var calls = [], video = '', position = 0;
  function send(text) { window.chrome.webview.postMessage(text); }
  function keep(name, args) { calls.push(name + JSON.stringify(Array.from(args))); }
  ['setSize', 'setOpacity', 'setTunnel', 'setBlur', 'setStretch', 'setVolume', 'pauseVideo'].forEach(function (name) {
    window[name] = function () { keep(name, arguments); };
  });
  function load(w, h) { send('YTLOADED'); }
  function addVideo(id) { keep('addVideo', arguments); video = id; send('YTCUED'); }
  function setPosition(s) { keep('setPosition', arguments); position = s; }
  function playVideo() {
    keep('playVideo', arguments);
    send('YTPLAY');
    send('YTDATA,' + Math.floor(position) + ',600');
    if (video == 'second') setTimeout(function () { send('YTENDED'); }, 100);
  }
  function takeCalls() { var taken = calls.join(' '); calls = []; return taken; }
</script></body></html>)page";

// The HTML5 animation player on a real page: the page named by its folder
// in other letter case loads and counts as loaded on "MediaLoaded", its
// size and frames are read, the player's operations reach the page as its
// functions' values, and the fitted page stands in the host's middle.
TEST_F(DisplayWebpane, Html5PlayerDrivesARealAnimationPage) {
  std::filesystem::create_directories(temp_.path() / "Anim Waves");
  std::ofstream(temp_.path() / "Anim Waves" / "index.html") << kAnimationPage;
  CHTML5Container player(CHTML5Container::kNotifyMessage, frame_, false);
  player.CreateView(0, 0, 0, 400, 300, frame_);
  const auto start = std::chrono::steady_clock::now();
  player.Open(win32::WindowsPath((temp_.path() / "anim waves").string()).c_str());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
  EXPECT_EQ(player.NominalWidth(), 200u);
  EXPECT_EQ(player.NominalHeight(), 100u);
  EXPECT_EQ(player.GetFrameCount(), 48);

  // The view the player made is kept in its host's user data.
  const auto view = reinterpret_cast<QZR_WEBVIEW>(GetWindowLongPtr(frame_, GWLP_USERDATA));
  ASSERT_NE(view, nullptr);
  player.GotoFrame(5);
  player.SetSpeed(-1500);
  player.SetLoop(1);
  player.EnableSound(0);
  player.Stop();
  EXPECT_EQ(Answer(view, u"takeCalls()"),
            uR"("SetCurrentFrame[6] SetReverse[true] SetSpeed[-1.5] SetLoop[true] SetMute[true] SetCurrentFrame[1] )"
            uR"(SetPause[true]")");

  // Twice as wide as high in a 400 x 300 box: 400 x 200 from y 50.
  player.FitView(400, 300, true, 0, 0);
  EXPECT_EQ(player.Bounds().top, 50);
  EXPECT_EQ(player.Bounds().bottom, 250);
  const auto blue = [&](POINT at) {
    ClientToScreen(frame_, &at);
    display::FlushDisplay();
    return display::ScreenCapture::Take().At(at.x, at.y) == RGB(0, 0, 255);
  };
  EXPECT_TRUE(win32::PumpMessagesUntil([&] { return blue({200, 150}) && blue({5, 55}) && !blue({200, 25}); }, 10000));
  EXPECT_FALSE(blue({200, 275}));
}

// The web video renderer on a real video page: a video is loaded, seeked
// and played, its progress becomes the renderer's position, an effect
// reaches the page, and the end of the last video goes on with the first.
TEST_F(DisplayWebpane, WebVideoRendererPlaysAPlayListOnARealPage) {
  ScopedEnvironment environment;
  environment.Set("AURELON_COMMON_APPDATA", temp_.path().string());
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  std::ofstream(std::filesystem::path(win32::NativePath(root)) / "yt_template.html") << kVideoPlayerPage;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 420, 280), nullptr, 0));
  qz::youtube_render renderer(&parent, 0, 0, 320, 180);
  renderer.Open(u"https://www.youtube.com/watch?v=first");
  renderer.Open(u"https://www.youtube.com/embed/second");
  const auto view = reinterpret_cast<QZR_WEBVIEW>(GetWindowLongPtr(renderer.GetSafeHwnd(), GWLP_USERDATA));
  ASSERT_NE(view, nullptr);
  Answer(view, u"takeCalls()");

  // Cued at once: the load does not wait out its five seconds.
  const auto start = std::chrono::steady_clock::now();
  renderer.Play(1, 42000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
  renderer.SetBlur(1.0f);
  renderer.Resume();
  EXPECT_TRUE(win32::PumpMessagesUntil([&] { return renderer.GetPosition() == 42000.0f; }, 10000));
  EXPECT_EQ(Answer(view, u"takeCalls()"),
            uR"("addVideo[\"second\"] setPosition[42] pauseVideo[] setBlur[100] playVideo[]")");

  EXPECT_TRUE(win32::PumpMessagesUntil([&] { return renderer.GetCurrentIndex() == 0; }, 10000));
  EXPECT_EQ(Answer(view, u"takeCalls()"), uR"("addVideo[\"first\"] setPosition[0] playVideo[]")");
  EXPECT_TRUE(win32::PumpMessagesUntil([&] { return renderer.GetPosition() == 0.0f; }, 10000));
  renderer.CloseView();
  renderer.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
