// The page player driven headless against a fake web view: what it asks of
// the page, what the page's events show, the snapshot, a link without an id,
// and what the storage editor keeps of a played YouTube entry.
#include <algorithm>

#include "DialogDriving.h"
#include "MediaTestSupport.h"
#include "TestLanguage.h"
#include "datafiles/Base64.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CStorageEditor.h"
#include "media/CYTPlayerDlg.h"
#include "plugins/Webpane/tests/FakeWebView.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Responder.h"

namespace mediatest {
namespace {

using testsupport::DialogItemText;
using webpanetest::FakeWebView;

// Empties the thread's message queue without blocking: PeekMessage returns false once nothing is
// left. What the fake page sends shows in the dialog only after this has run, so it stands between
// a Send and the checks on its effect.
void Pump() {
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// The scripts the page was sent since the last look.
std::vector<std::string> Sent(FakeWebView& page) {
  // The swap leaves page.scripts empty, so a later call returns only what was sent after this one.
  std::vector<std::string> sent;
  sent.swap(page.scripts);
  return sent;
}

// Setting a trackbar's position in code does not notify its parent, so the WM_HSCROLL that a
// user's drag would cause is sent by hand. The position is set first, so the handler finds the
// same value in the slider and in the message.
void Scroll(HWND dialog, int id, int position) {
  HWND slider = GetDlgItem(dialog, id);
  SendMessage(slider, TBM_SETPOS, TRUE, position);
  SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider));
}

// The link goes in whole; taking the video id out of it is left to the player under test.
TMediaItem WebVideo(const char16_t* link) {
  TMediaItem entry;
  entry.type = kMediaWebVideo;
  entry.name = u"talk";
  entry.path = link;
  entry.id = u"0f8fad5b-d9cb-469f-a165-70867728950e";
  return entry;
}

// The player alone runs on the real clock: its wait for a cued video is
// timed.
class YTPlayerDlgTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, as the checks compare captions with texts of the
  // loaded language.
  static void SetUpTestSuite() { LoadTestLanguage(); }

  // A member, so the fakes stand before a test body builds its player; Last() then gives the view
  // to drive.
  webpanetest::FakeWebViews views_;
};

class YTStorageEditorTest : public LibraryTest {
 protected:
  static void SetUpTestSuite() { LoadTestLanguage(); }

  webpanetest::FakeWebViews views_;
};

// Hours take three digits: 95 * 60 = 5700 s is 1 h 35 min, and 3600 * 123 + 61 s is 123 h, 1 min
// and 1 s.
TEST(YTPlayerTimeText, HoursMinutesSeconds) {
  const std::pair<int, const char16_t*> cases[] = {
      {0, u"000:00:00"}, {59, u"000:00:59"}, {95 * 60, u"001:35:00"}, {3600 * 123 + 61, u"123:01:01"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(CYTPlayerDlg::TimeText(seconds), CString(text)) << seconds;
}

// The responder's function must be registered before DoModal, which runs it against the open
// dialog; what the dialog left in the entry is checked after it returns.
TEST_F(YTPlayerDlgTest, PlaysTheLinkAndFollowsThePage) {
  CYTPlayerDlg player(nullptr, WebVideo(u"https://www.youtube.com/watch?v=abc123&t=4"), true);
  win32::ScriptedResponder responder;
  responder.OnDialog(CYTPlayerDlg::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    FakeWebView& page = views_.Last();
    EXPECT_NE(page.navigations.at(0).find("yt_template.html"), std::string::npos);
    const std::vector<std::string> start = Sent(page);
    // gtest's ASSERT macros return void and cannot stand in a function that returns a value, so
    // the size is expected here and tested again before the elements are read.
    EXPECT_EQ(start.size(), 3u);
    if (start.size() == 3u) {
      EXPECT_EQ(start[0].rfind("load(", 0), 0u);
      EXPECT_EQ(start[1], "addVideo('abc123')");
      EXPECT_EQ(start[2], "playVideo()");
    }
    EXPECT_TRUE(page.visible);
    EXPECT_EQ(DialogItemText(hwnd, IDOK), testsupport::Text(1004));
    EXPECT_TRUE(testsupport::Visible(hwnd, CYTPlayerDlg::kSnapshot));
    EXPECT_FALSE(testsupport::Enabled(hwnd, CYTPlayerDlg::kPosition));
    EXPECT_EQ(SendDlgItemMessage(hwnd, CYTPlayerDlg::kSpeed, TBM_GETPOS, 0, 0), 50);

    // 95 minutes, 75 s in.
    page.Send("YTPLAY");
    // Position first, then duration, both in seconds: 75 becomes 000:01:15 and 5700 becomes
    // 001:35:00.
    page.Send("YTDATA,75,5700");
    Pump();
    EXPECT_EQ(DialogItemText(hwnd, CYTPlayerDlg::kDurationLabel), u"001:35:00");
    EXPECT_EQ(DialogItemText(hwnd, CYTPlayerDlg::kPositionLabel), u"000:01:15");
    EXPECT_EQ(DialogItemText(hwnd, CYTPlayerDlg::kPlayPause), u"||");
    EXPECT_TRUE(testsupport::Enabled(hwnd, CYTPlayerDlg::kPosition));
    // The slider counts seconds from 0, so its last position is one below the duration: 5700 - 1 =
    // 5699.
    EXPECT_EQ(SendDlgItemMessage(hwnd, CYTPlayerDlg::kPosition, TBM_GETRANGEMAX, 0, 0), 5699);
    EXPECT_EQ(SendDlgItemMessage(hwnd, CYTPlayerDlg::kPosition, TBM_GETPOS, 0, 0), 75);
    EXPECT_TRUE(player.ProgressSeen());

    // The size slider turns the page's stretch around; a seek while paused
    // stays paused; a button click toggles.
    Scroll(hwnd, CYTPlayerDlg::kSize, 0);
    // The stretch sent is 100 minus the slider's position, so 0 gives 100 and 100 gives 0, while
    // the opacity goes out as it is.
    Scroll(hwnd, CYTPlayerDlg::kSize, 100);
    Scroll(hwnd, CYTPlayerDlg::kOpacity, 40);
    // The pause has to be dispatched before the seek, because the pauseVideo() expected after
    // setPosition depends on the player knowing that it is paused.
    page.Send("YTPAUSED");
    Pump();
    Scroll(hwnd, CYTPlayerDlg::kPosition, 30);
    testsupport::Click(hwnd, CYTPlayerDlg::kPlayPause);
    EXPECT_EQ(Sent(page), (std::vector<std::string>{"setStretch(100);", "setStretch(0);", "setOpacity(40);",
                                                    "setPosition(30.000000)", "pauseVideo()", "playVideo()"}));
    // The end rewinds and pauses.
    page.Send("YTENDED");
    Pump();
    EXPECT_EQ(Sent(page), (std::vector<std::string>{"setPosition(0.000000)", "pauseVideo()"}));

    // Taken before OK, as the entry's thumbnail checked at the end comes from this click.
    testsupport::Click(hwnd, CYTPlayerDlg::kSnapshot);
    EXPECT_TRUE(RenderWindowToPng(hwnd, fs::path(AURELON_RENDER_DIR) / "yt-player.png"));
    testsupport::ClickButton(hwnd, IDOK);
    // No answer of its own: the click on OK has already given the dialog its result.
    return std::nullopt;
  });
  EXPECT_EQ(player.DoModal(), IDOK);
  // The page reports seconds and the entry keeps milliseconds: 5700 * 1000.
  EXPECT_EQ(player.Entry().duration, 5700000.0);
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 196, 109};  // what the fake snapshot gives
  EXPECT_EQ(player.Entry().thumbnail, CString(Base64().Encode(jpeg.data(), jpeg.size()).c_str()));
}

// With answerCue off the page never reports the video ready, so playVideo() can only follow once
// the player gives up waiting, and the test lasts as long as that wait.
TEST_F(YTPlayerDlgTest, APageThatNeverCuesStillPlaysAndTheSizeFollowsTheDialog) {
  views_.answerCue = false;
  CYTPlayerDlg player(nullptr, WebVideo(u"https://www.youtube.com/embed/xyz"), false);
  win32::ScriptedResponder responder;
  responder.OnDialog(CYTPlayerDlg::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    FakeWebView& page = views_.Last();
    EXPECT_EQ(Sent(page).back(), "playVideo()");
    EXPECT_FALSE(testsupport::Visible(hwnd, CYTPlayerDlg::kSnapshot));
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 301));
    // The page keeps 16:9 by the width: 400 * 9 / 16 = 225, whatever the height of 301. The
    // earlier Sent call took the start scripts, so only the resize is left here.
    EXPECT_EQ(Sent(page), (std::vector<std::string>{"setSize(400,225);"}));
    CRect area;
    GetWindowRect(GetDlgItem(hwnd, CYTPlayerDlg::kPageArea), &area);
    EXPECT_EQ(area.Width(), 400);
    EXPECT_EQ(area.Height(), 225);
    return IDOK;
  });
  EXPECT_EQ(player.DoModal(), IDOK);
  EXPECT_FALSE(player.ProgressSeen());
}

// One request in all, the message box; the entry comes back with its link unchanged.
TEST_F(YTPlayerDlgTest, ALinkWithoutAnIdClosesTheDialog) {
  CYTPlayerDlg player(nullptr, WebVideo(u"https://example.org/watch"), true);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(testsupport::Text(50003), IDOK);
  EXPECT_EQ(player.DoModal(), IDCANCEL);
  EXPECT_EQ(responder.Requests().size(), 1u);
  EXPECT_FALSE(player.ProgressSeen());
  EXPECT_EQ(player.Entry().path, CString(u"https://example.org/watch"));
}

// The editor keeps the page's duration and the snapshot only once the page
// reported progress.
TEST_F(YTStorageEditorTest, StoresWhatAPlayedPageReported) {
  // The entry is written as a file of metadata, so the library knows it only after the rescan.
  WriteMeta("0f8fad5b-d9cb-469f-a165-70867728950e",
            "name=talk\r\ntype=yt\r\npath=https://www.youtube.com/watch?v=abc123\r\n");
  library_->Rescan();
  library_->EndRescan();
  bool found = false;
  const TMediaItem before = library_->GetItem(u"0f8fad5b-d9cb-469f-a165-70867728950e", found);
  ASSERT_TRUE(found);
  // The unplayed round comes first: it must leave the stored entry as it was, so that before still
  // describes it when the played round starts.
  for (const bool played : {false, true}) {
    CStorageEditor editor(nullptr, library_.get());
    win32::ScriptedResponder responder;
    responder.OnDialog(CYTPlayerDlg::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      // The snapshot is taken in both rounds; the progress event alone makes the difference.
      testsupport::Click(hwnd, CYTPlayerDlg::kSnapshot);
      if (played) views_.Last().Send("YTDATA,3,42");
      Pump();
      return IDOK;
    });
    // The player opens from inside the editor's own dialog, so both answers are registered before
    // the editor runs.
    responder.OnDialog(CStorageEditor::IDD, [&](HWND) -> win32::ModalAnswer {
      editor.OnVideoDoubleClicked(&editor.List(), before);
      return 0;
    });
    editor.DoModal();
    const TMediaItem after = library_->GetItem(before.id, found);
    // 42 s reported by the page are stored as 42000 ms.
    EXPECT_EQ(after.duration, played ? 42000.0 : before.duration) << played;
    EXPECT_EQ(after.thumbnail == before.thumbnail, !played) << played;
    if (played) {
      EXPECT_FALSE(after.tnpending);
    }
  }
}

}  // namespace
}  // namespace mediatest
