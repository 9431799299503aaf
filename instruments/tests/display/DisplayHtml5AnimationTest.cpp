// The HTML5 animation instrument on the real web view library over
// WebKitGTK, on a private X server: the instrument finds its page under
// "Other", counts the page's own frames, moves the page's frame as its
// channel's values ask, and shows the page in its window beside the scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DisplayAnimationScreen.h"
#include "display/ScreenCapture.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/InstrumentRows.h"
#include "media/WebpaneApi.h"
#include "win32/Message.h"

namespace {

// An animation of the player's contract: a blue page of 40 frames that
// keeps the frames it is sent and says "MediaLoaded" once it has loaded.
constexpr const char* kWavesPage = R"page(<!DOCTYPE html>
<html><body style="margin:0;background:rgb(0,0,255)"><script>
  var frames = [];
  function SetCurrentFrame(frame) { frames.push(frame); }
  function SetSpeed(speed) {}
  function SetLoop(flag) {}
  function SetPause(flag) {}
  function SetReverse(flag) {}
  function SetMute(flag) {}
  function GetNominalWidth() { return 160; }
  function GetNominalHeight() { return 120; }
  function GetFramesCount() { return 40; }
  function takeFrames() { var taken = frames.join(' '); frames = []; return taken; }
  window.addEventListener('load', function () { window.chrome.webview.postMessage('MediaLoaded'); });
</script></body></html>)page";

class DisplayHtml5Animation : public DisplayAnimationScreen {
 protected:
  // The frames the page was sent since the last look, as JSON text.
  static std::u16string TakeFrames(QZR_WEBVIEW view) {
    LPTSTR answer = nullptr;
    EXPECT_EQ(QZR_WEBPANE_ExecuteScript(view, u"takeFrames()", 1, &answer), 0);
    std::u16string text = answer != nullptr ? answer : u"";
    QZR_WEBPANE_FreeStringResult(&answer);
    return text;
  }

};

TEST_F(DisplayHtml5Animation, ThePageShowsTheFramesTheChannelAsksFor) {
  std::filesystem::create_directories(dir.path() / "HTML5" / "Other" / "waves");
  std::ofstream(dir.path() / "HTML5" / "Other" / "waves" / "index.html") << kWavesPage;
  auto* animation = ShowAnimation(CAVIInstrument::kHtml5Type, [](CRecAVIAnimation& r) {
    r.FileName = u"waves";
    r.Category = 0;
    r.Stretch = TRUE;
  });
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->m_numberOfFrames, 40);

  // The player's view is kept in the instrument window's user data.
  const auto view = reinterpret_cast<QZR_WEBVIEW>(GetWindowLongPtr(animation->m_hWnd, GWLP_USERDATA));
  ASSERT_NE(view, nullptr);
  animation->StartDisplay();
  TakeFrames(view);
  Deliver(*animation, {100.0f});
  Deliver(*animation, {0.0f});
  // The last frame and the first, counted from 1 by the page.
  EXPECT_EQ(TakeFrames(view), u"\"40 1\"");

  // The page fills the room right of the scale.
  CRect scale;
  animation->m_scale.GetWindowRect(&scale);
  CRect room;
  animation->GetWindowRect(&room);
  const POINT inside{(scale.right + room.right) / 2, (room.top + room.bottom) / 2};
  EXPECT_TRUE(win32::PumpMessagesUntil(
      [&] {
        display::FlushDisplay();
        return display::ScreenCapture::Take().At(inside.x, inside.y) == RGB(0, 0, 255);
      },
      10000));
}

}  // namespace
