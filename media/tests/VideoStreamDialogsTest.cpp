// The video stream instrument's play-list and bookmark dialogs driven
// headless over a library of their own: kinds that do not mix, the question
// before an empty play list, a link played from its start with its slider
// held, a YouTube video bookmarked in whole seconds, a YouTube entry played
// in the page player, and rows dragged between the play-list dialog's lists.
#include <chrono>

#include "Common/RenderEngine/tests/MediaClip.h"
#include "DialogDriving.h"
#include "MediaTestSupport.h"
#include "TestLanguage.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CVideoStreamBookmark.h"
#include "media/CVideoStreamSelectSettings.h"
#include "media/CYTPlayerDlg.h"
#include "plugins/Webpane/tests/FakeWebView.h"
#include "win32/Ctl.h"
#include "win32/Responder.h"

namespace mediatest {
namespace {

// Ids of the four library entries that SetUp writes. Their names a to d follow this order, so they
// stand at rows 0 to 3 of the library list: two of type Local, one YT, one Link.
constexpr const char* kLocalA = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kLocalB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
constexpr const char* kWeb = "9b2d5d2a-4d6f-4d7e-9a53-3b7f7b1e2c11";
constexpr const char* kLink = "c56a4180-65aa-42ec-a945-5fd21dec0538";

CString Wide(const char* text) { return CString(win32::FromUtf8(text)); }

// Moves the stepped clock on while it lives, so that bounded waits end.
class Ticking {
 public:
  // The clock is held by reference and has to outlive this object. Each turn gives 20 ms of
  // stepped time for about 1 ms of real sleep, so a wait of five stepped seconds takes 250 turns.
  explicit Ticking(testsupport::SteppedClock& clock)
      : thread_([this, &clock] {
          while (!done_) {
            clock.Advance(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  // The flag must be set before the join, or the loop would run on and the join would never
  // return.
  ~Ticking() {
    done_ = true;
    thread_.join();
  }

 private:
  // Declared before thread_ because members are initialised in this order and the new thread reads
  // the flag at once.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Gives each test a library with one entry of each kind plus a second local file, so that kinds
// can be mixed. The three file entries share a single clip on disk.
class VideoStreamDialogsTest : public LibraryTest {
 protected:
  static void SetUpTestSuite() { LoadTestLanguage(); }
  void SetUp() override {
    LibraryTest::SetUp();
    // SDL's dummy driver lets the players open their audio on a machine without a sound device.
    environment_.Set("SDL_AUDIODRIVER", "dummy");
    rendertest::WriteY4mClip((temp_.path() / "clip.y4m").string(), 64, 36, 10, {120, 128, 128});
    const std::string clip = (temp_.path() / "clip.y4m").string();
    WriteMeta(kLocalA, "name=a\r\ntype=Local\r\npath=" + clip + "\r\n");
    WriteMeta(kLocalB, "name=b\r\ntype=Local\r\npath=" + clip + "\r\n");
    WriteMeta(kWeb, "name=c\r\ntype=YT\r\npath=https://www.youtube.com/watch?v=dQw4w9WgXcQ\r\n");
    WriteMeta(kLink, "name=d\r\ntype=Link\r\npath=" + clip + "\r\n");
    // Comes after the last WriteMeta, so that the scan meets all four entries.
    library_->Rescan();
    library_->EndRescan();
  }
  // Picks the message boxes out of all recorded modal requests, dialogs included, and keeps their
  // order. Comparing the whole result with one text therefore also proves that no second box came
  // up.
  std::vector<std::u16string> Boxes(const win32::ScriptedResponder& answers) const {
    std::vector<std::u16string> boxes;
    for (const win32::ModalRequest& request : answers.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    return boxes;
  }
};

// The play-list dialog noting the cursor shown as each of its lists is made.
class CursorWatchingSelectSettings : public CVideoStreamSelectSettings {
 public:
  using CVideoStreamSelectSettings::CVideoStreamSelectSettings;
  std::vector<HCURSOR> cursorsAtListCreation;

 protected:
  // Looks at the cursor while the dialog is still being built, a moment that a dialog handler
  // comes too late for. The message then goes on to the base class unchanged.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Windows puts the event in the low word of wParam and the new child's id in the high word.
    // Each list carries the id of its frame plus one.
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE &&
        (HIWORD(wParam) == kLibraryFrame + 1 || HIWORD(wParam) == kPlaylistFrame + 1))
      cursorsAtListCreation.push_back(GetCursor());
    return CVideoStreamSelectSettings::WindowProc(message, wParam, lParam);
  }
};

TEST_F(VideoStreamDialogsTest, TheWaitCursorShowsWhileTheListsLoad) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  // Sets a known cursor first, so that the check after opening shows the dialog put back what it
  // found.
  SetCursor(arrow);
  CursorWatchingSelectSettings dialog(nullptr, library_.get());
  win32::ScriptedResponder answers;
  HCURSOR afterOpening = nullptr;
  answers.OnDialog(CVideoStreamSelectSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    afterOpening = GetCursor();
    // The click ends the dialog, and the nullopt returned next gives no answer of the handler's
    // own. DoModal's result thus comes from the dialog's button handling.
    testsupport::ClickButton(hwnd, IDCANCEL);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  // Two entries, one for each list. Stock cursors are shared, so loading IDC_WAIT here yields the
  // same handle that the dialog showed.
  EXPECT_EQ(dialog.cursorsAtListCreation, (std::vector<HCURSOR>{wait, wait}));
  EXPECT_EQ(afterOpening, arrow);
}

TEST_F(VideoStreamDialogsTest, AddingMixedKindsKeepsTheFirstKindAndSaysSoOnce) {
  CVideoStreamSelectSettings dialog(nullptr, library_.get());
  win32::ScriptedResponder answers;
  answers.OnMessageBox(u"", IDOK);
  answers.OnDialog(CVideoStreamSelectSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    CVideoList& library = dialog.LibraryList();
    EXPECT_EQ(library.GetItemCount(), 4);
    // a, b (local files), c (YouTube): the first selected decides the kind.
    for (int row = 0; row < 3; ++row) library.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    testsupport::ClickButton(hwnd, CVideoStreamSelectSettings::kAdd);
    // Row a makes the kind Local, b matches it, and c is refused as YT: three rows selected, two
    // added.
    EXPECT_EQ(dialog.PlaylistList().GetItemCount(), 2);
    EXPECT_TRUE(RenderWindowToPng(hwnd, fs::path(AURELON_RENDER_DIR) / "video-stream-playlist.png"));
    // The buttons show their icons: arrows, and Delete's red cross.
    for (const auto& [id, colour] : {std::pair{CVideoStreamSelectSettings::kAdd, RGB(0, 64, 160)},
                                     std::pair{CVideoStreamSelectSettings::kDelete, RGB(192, 0, 0)},
                                     std::pair{CVideoStreamSelectSettings::kPrevious, RGB(0, 64, 160)},
                                     std::pair{CVideoStreamSelectSettings::kNext, RGB(0, 64, 160)}}) {
      HWND button = GetDlgItem(hwnd, id);
      RECT r{};
      GetClientRect(button, &r);
      // Samples the single pixel at the middle of the button, so an icon has to cover the centre
      // in exactly this colour.
      EXPECT_EQ(Rendered(button).At(CPoint(r.right / 2, r.bottom / 2)), colour) << id;
    }
    testsupport::ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Boxes(answers), std::vector<std::u16string>{testsupport::Text(50006)});
  EXPECT_EQ(dialog.m_playlist, (std::vector<CString>{Wide(kLocalA), Wide(kLocalB)}));
}

TEST_F(VideoStreamDialogsTest, OkOnAnEmptyPlayListAsksFirst) {
  // The box's text is two language texts joined by one space. The same string selects the scripted
  // answer and is compared with what was shown.
  const std::u16string question = testsupport::Text(6293) + u" " + testsupport::Text(711);
  for (const INT_PTR answer : {IDNO, IDYES}) {
    CVideoStreamSelectSettings dialog(nullptr, library_.get());
    dialog.m_playlist = {Wide(kWeb)};
    win32::ScriptedResponder answers;
    answers.OnMessageBox(question, answer);
    answers.OnDialog(CVideoStreamSelectSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      EXPECT_EQ(dialog.PlaylistList().GetItemCount(), 1);
      dialog.PlaylistList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      // Takes the row out of the list control only; m_playlist still holds kWeb when OK is
      // clicked.
      dialog.PlaylistList().DeleteItem(0);
      testsupport::ClickButton(hwnd, IDOK);
      // After No the dialog stays open and needs a Cancel for DoModal to return. After Yes it has
      // already ended, so nothing more is clicked.
      if (dialog.ContinueModal()) testsupport::ClickButton(hwnd, IDCANCEL);
      return std::nullopt;
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(Boxes(answers), std::vector<std::u16string>{question});
    EXPECT_EQ(result, answer == IDYES ? IDOK : IDCANCEL);
    // The member is replaced only by an accepted OK: Yes leaves it empty, while No followed by
    // Cancel keeps the one entry it came with.
    EXPECT_EQ(dialog.m_playlist.empty(), answer == IDYES);
  }
}

TEST_F(VideoStreamDialogsTest, ALinkPlaysFromItsStartWithItsSliderHeld) {
  CVideoStreamBookmark dialog(nullptr, library_.get());
  dialog.m_playlist = {Wide(kLink), Wide(kLocalA)};
  dialog.m_mediaId = Wide(kLink);
  // Five seconds, which a link leaves unused: once the dialog is open the player is expected below
  // 1.
  dialog.m_position = 5;
  dialog.m_positionUnit = PositionUnit::kSeconds;
  win32::ScriptedResponder answers;
  answers.OnDialog(CVideoStreamBookmark::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    EXPECT_FALSE(dialog.YouTubeMode());
    EXPECT_FALSE(dialog.Player().slider.IsWindowEnabled());
    EXPECT_LT(dialog.Player().GetPosition(), 1.0f);
    // Another video of the list plays from its start with its slider free.
    dialog.PlaylistList().SetItemState(0, 0, LVIS_SELECTED);
    dialog.PlaylistList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(dialog.Player().slider.IsWindowEnabled());
    EXPECT_TRUE(RenderWindowToPng(hwnd, fs::path(AURELON_RENDER_DIR) / "video-stream-bookmark.png"));
    testsupport::ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_mediaId, Wide(kLocalA));
  EXPECT_EQ(dialog.m_positionUnit, PositionUnit::kSeconds);
  EXPECT_LT(dialog.m_position, 1.0f);
}

TEST_F(VideoStreamDialogsTest, AYouTubeVideoIsBookmarkedInWholeSeconds) {
  // Declared before the dialog and so destroyed after it, which keeps the fakes alive for as long
  // as the dialog can use its view.
  webpanetest::FakeWebViews views;
  CVideoStreamBookmark dialog(nullptr, library_.get());
  dialog.m_playlist = {Wide(kWeb)};
  dialog.m_mediaId = Wide(kWeb);
  dialog.m_position = 12;  // stored by the render control, in seconds
  dialog.m_positionUnit = PositionUnit::kSeconds;
  win32::ScriptedResponder answers;
  answers.OnDialog(CVideoStreamBookmark::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    EXPECT_TRUE(dialog.YouTubeMode());
    EXPECT_FALSE(testsupport::Enabled(hwnd, CVideoStreamBookmark::kSeekSlider));
    // Opening turns the stored 12 s into milliseconds, 12 * 1000, the unit a YouTube bookmark is
    // kept in from here on.
    EXPECT_EQ(dialog.m_position, 12000.0f);
    // The page's report packs two whole seconds into one value: the duration, 90, in the high 16
    // bits and the position, 42, in the low 16. The slider stays disabled until such a report
    // arrives.
    SendMessage(hwnd, CVideoStreamBookmark::kPageMessage, kPageProgress, (90 << 16) | 42);
    EXPECT_TRUE(testsupport::Enabled(hwnd, CVideoStreamBookmark::kSeekSlider));
    EXPECT_EQ(SendDlgItemMessage(hwnd, CVideoStreamBookmark::kSeekSlider, TBM_GETPOS, 0, 0), 42);
    EXPECT_EQ(testsupport::DialogItemText(hwnd, CVideoStreamBookmark::kDurationLabel), u"00:01:30");
    EXPECT_EQ(testsupport::DialogItemText(hwnd, CVideoStreamBookmark::kPositionLabel), u"00:00:42");
    SendMessage(hwnd, CVideoStreamBookmark::kPageMessage, kPagePlaying, 0);
    EXPECT_EQ(testsupport::DialogItemText(hwnd, CVideoStreamBookmark::kPlayButton), u"||");
    // The view and its fake go with the dialog's OK.
    EXPECT_FALSE(views.made.empty());
    // A plain test guards front(), as EXPECT_FALSE does not stop the handler and the ASSERT macros
    // cannot be used in a lambda that returns a value.
    if (!views.made.empty()) {
      const auto& scripts = views.made.front()->scripts;
      EXPECT_NE(std::find(scripts.begin(), scripts.end(), "addVideo('dQw4w9WgXcQ')"), scripts.end());
    }
    testsupport::ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The last reported position, 42 s, is stored as 42000. Number and unit change together, so
  // neither can be read without the other.
  EXPECT_EQ(dialog.m_position, 42000.0f);
  EXPECT_EQ(dialog.m_positionUnit, PositionUnit::kMilliseconds);
}

TEST_F(VideoStreamDialogsTest, APageThatNeverCuesTheVideoDoesNotHoldTheDialog) {
  webpanetest::FakeWebViews views;
  // Has to be set before DoModal, since the dialog loads its video while opening and the fake then
  // leaves the cue unanswered.
  views.answerCue = false;
  CVideoStreamBookmark dialog(nullptr, library_.get());
  dialog.m_playlist = {Wide(kWeb)};
  dialog.m_mediaId = Wide(kWeb);
  win32::ScriptedResponder answers;
  answers.OnDialog(CVideoStreamBookmark::IDD, IDCANCEL);
  // DoModal blocks this thread, so the stepped clock must be moved from another one for a bounded
  // wait to run out.
  Ticking ticking(*clock_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Measured in real time, not on the stepped clock. The limit is wide, as it only has to tell a
  // wait that ends from one that hangs.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(VideoStreamDialogsTest, AYouTubeEntryOpensThePagePlayerWithoutItsSnapshot) {
  webpanetest::FakeWebViews views;
  CVideoStreamSelectSettings dialog(nullptr, library_.get());
  win32::ScriptedResponder answers;
  // Proves that the player's handler ran; without it the checks inside that handler could be
  // skipped unnoticed.
  bool played = false;
  answers.OnDialog(CYTPlayerDlg::IDD, [&](HWND player) -> win32::ModalAnswer {
    played = true;
    EXPECT_FALSE(testsupport::Visible(player, CYTPlayerDlg::kSnapshot));
    // The view and its fake go with the player.
    EXPECT_FALSE(views.made.empty());
    if (!views.made.empty()) {
      const auto& scripts = views.made.front()->scripts;
      EXPECT_NE(std::find(scripts.begin(), scripts.end(), "addVideo('dQw4w9WgXcQ')"), scripts.end());
    }
    // The page reports a duration, which the play-list dialog must not keep.
    SendMessage(player, WM_YT_PLAYER_EVENT, kPageProgress, (5700 << 16) | 75);
    return IDOK;
  });
  answers.OnDialog(CVideoStreamSelectSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    CVideoList& library = dialog.LibraryList();
    // Rows by name: a, b, c (the YouTube video), d.
    CRect web;
    library.GetItemRect(2, &web, LVIR_BOUNDS);
    // GetItemRect answers in the list's client coordinates, which is what the mouse message
    // expects, so no conversion is needed.
    library.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(web.CenterPoint().x, web.CenterPoint().y));
    testsupport::ClickButton(hwnd, IDCANCEL);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(played);
  bool found = false;
  EXPECT_EQ(library_->GetItem(Wide(kWeb), found).duration, 0.0);
  // Rules out that the duration of 0 came from an entry that was not found.
  EXPECT_TRUE(found);
}

TEST_F(VideoStreamDialogsTest, RowsDragIntoThePlayListAndBackOut) {
  CVideoStreamSelectSettings dialog(nullptr, library_.get());
  dialog.m_playlist = {Wide(kLocalB)};
  win32::ScriptedResponder answers;
  answers.OnDialog(CVideoStreamSelectSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    CVideoList& library = dialog.LibraryList();
    CVideoList& playlist = dialog.PlaylistList();
    // Plays a whole drag as mouse messages to the source list, which goes on receiving them when
    // the pointer is over the target.
    const auto drag = [](CVideoList& source, int row, CVideoList& target, CPoint to) {
      CRect bounds;
      source.GetItemRect(row, &bounds, LVIR_BOUNDS);
      const CPoint from = bounds.CenterPoint();
      source.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
      // A first move of 10 pixels each way, enough to count as a drag and not as a click.
      source.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 10, from.y + 10));
      // The drop point goes from the target's coordinates through the screen to the source's. It
      // may turn negative there, which the 16-bit halves of the message still carry.
      target.ClientToScreen(&to);
      source.ScreenToClient(&to);
      source.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
      source.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    };
    CRect client;
    playlist.GetClientRect(&client);
    // a goes below b, at the play list's free end.
    drag(library, 0, playlist, CPoint(client.CenterPoint().x, client.bottom - 5));
    EXPECT_EQ(playlist.GetItemCount(), 2);
    // b leaves the play list when dropped on the library.
    playlist.SetItemState(-1, 0, LVIS_SELECTED);
    library.GetClientRect(&client);
    drag(playlist, 0, library, client.CenterPoint());
    // The library lists b all along, so the drop takes it off the play list without adding a fifth
    // row here.
    EXPECT_EQ(library.GetItemCount(), 4);
    testsupport::ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_playlist, std::vector<CString>{Wide(kLocalA)});
}

}  // namespace
}  // namespace mediatest
