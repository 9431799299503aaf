// The video stream instrument on the fake screen host with screen files made
// by code: the play-list check at load, the renderer choice, bookmarks at
// start and stop, review mode, and the feedback actions on a stepped clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "RenderProbe.h"
#include "VideoStreamSupport.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/CVideoStreamSettings.h"
#include "media/CVideoStreamSelectSettings.h"
#include "mfc/CMenu.h"

namespace videotest {
namespace {

using std::chrono::milliseconds;

CString Text(int number) { return LoadLangString(number); }

// The child shows in its instrument (which itself is never shown here).
bool Shown(CWnd& child) { return (child.GetStyle() & WS_VISIBLE) != 0; }

CString WindowText(CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

// The library holds entry 1 while the list names only entry 0. Loading drops the missing entry,
// writes the empty list back to the stored row and shows the hint in place of the place mat.
TEST_F(VideoStreamTest, AListWhoseOnlyEntryLeftTheLibraryLoadsEmptyAndShowsTheHint) {
  AddEntry(1, kMediaLocalFile, "kept");
  AddVideo(Playlist({0}));
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(StoredFileName(), u"");
  EXPECT_TRUE(video->m_playlist.empty());
  EXPECT_EQ(WindowText(video->m_messageText), Text(6293) + u" " + Text(6303));
  EXPECT_TRUE(Shown(video->m_messageText));
  EXPECT_FALSE(Shown(video->m_placeMat));
}

TEST_F(VideoStreamTest, EntriesThatLeftTheLibraryAreDroppedFromTheStoredList) {
  AddEntry(1, kMediaLocalFile, "second");
  AddEntry(2, kMediaLocalFile, "third");
  AddVideo(Playlist({0, 1, 2}));
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // The remaining entries keep their order, and the shortened list is stored during the load
  // itself, without any command from the user.
  EXPECT_EQ(StoredFileName(), Playlist({1, 2}));
  EXPECT_EQ(video->m_playlist.size(), 2u);
  EXPECT_TRUE(Shown(video->m_placeMat));
}

TEST_F(VideoStreamTest, AnEmptyLibraryAsksForVideosInTheStorage) {
  AddVideo(u"");
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // A different text from the one shown when the library has entries but the list is empty.
  EXPECT_EQ(WindowText(video->m_messageText), Text(6330));
}

// The web renderer is taken only when every entry is a web video. One local file among them, or a
// link, sends the whole list to the media renderer.
TEST_F(VideoStreamTest, TheKindsOfTheEntriesChooseTheRenderer) {
  struct Case {
    std::vector<int> kinds;
    const char* renderer;
  } cases[] = {
      {{kMediaWebVideo, kMediaWebVideo}, "web:"},
      {{kMediaWebVideo, kMediaLocalFile}, "media:"},
      {{kMediaLink}, "media:"},
  };
  for (const Case& c : cases) {
    // Gives each case a fresh library, screen and call log. The framework has already run SetUp
    // once and runs TearDown after the body, so tearing down first keeps the two paired.
    TearDown();
    SetUp();
    std::vector<CString> ids;
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      AddEntry(int(i), c.kinds[i], "v" + std::to_string(i));
      ids.push_back(CString(win32::FromUtf8(Uuid(int(i)))));
    }
    AddVideo(BuildPlaylistText(ids));
    CVideoStreamInstrument* video = Load();
    ASSERT_NE(video, nullptr);
    video->StartDisplay();
    // Equal counts mean that every logged call carries this renderer's prefix, so the other
    // renderer was not touched at all.
    EXPECT_EQ(log.Of(c.renderer).size(), log.calls.size()) << c.renderer;
    EXPECT_EQ(log.Of(std::string(c.renderer) + "Play").size(), 1u) << c.renderer;
    EXPECT_TRUE(Shown(*video->m_renderer));
    EXPECT_FALSE(Shown(video->m_placeMat));
  }
}

TEST_F(VideoStreamTest, BookmarksDecideWhereTheListStarts) {
  struct Case {
    // Entry 3 is never added to the library or the list, so its bookmark must fall back to the
    // first entry at 0.
    int bookmarked;  // entry whose id the bookmark holds
    float position;
    PositionUnit unit;
    // The two numbers are the index in the play list and the start in seconds. A position stored
    // in milliseconds is converted on the way: 45000 becomes 45.
    std::string play;
  } cases[] = {
      {1, 30, PositionUnit::kSeconds, "media:Play(1,30)"},
      {2, 30, PositionUnit::kSeconds, "media:Play(2,0)"},         // a link restarts
      {3, 30, PositionUnit::kSeconds, "media:Play(0,0)"},         // not in the list
      {1, 45000, PositionUnit::kMilliseconds, "media:Play(1,45)"},  // stored by the web renderer
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    AddEntry(0, kMediaLocalFile, "a");
    AddEntry(1, kMediaLocalFile, "b");
    AddEntry(2, kMediaLink, "c");
    AddVideo(Playlist({0, 1, 2}));
    // Written before the instrument is loaded and started. The key names session file, screen file
    // and control number, and has to match the fixture's names and control 1 for the bookmark to
    // be found.
    WriteVideoBookmark(CString(win32::WindowsPath(BookmarksFile().string())),
                       VideoBookmarkKey{u"Session.chs", u"Main.scr", 1},
                       VideoBookmark{CString(win32::FromUtf8(Uuid(c.bookmarked))), c.position, c.unit});
    CVideoStreamInstrument* video = Load();
    ASSERT_NE(video, nullptr);
    video->StartDisplay();
    EXPECT_EQ(log.Of("media:Play"), std::vector<std::string>{c.play});
  }
}

TEST_F(VideoStreamTest, AStopWritesOneBookmarkAndAnInstrumentThatNeverRanWritesNone) {
  AddEntry(0, kMediaWebVideo, "w0");
  AddEntry(1, kMediaWebVideo, "w1");
  AddVideo(Playlist({0, 1}));
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // Nothing has run yet, so there is no position worth keeping, and not even the bookmarks file
  // may be created.
  video->StopDisplay();
  EXPECT_FALSE(fs::exists(BookmarksFile()));

  video->StartDisplay();
  // The fixture's renderers are fakes, so the cast gives access to the entry and position that the
  // instrument will ask for when it stops.
  auto* web = static_cast<FakeRenderer*>(video->m_webRenderer.get());
  web->current = 1;
  web->position = 12000;
  video->StopDisplay();
  // A second stop must do nothing: the single Pause counted at the end shows that it no longer
  // reaches the renderer.
  video->StopDisplay();
  VideoBookmark bookmark;
  ASSERT_TRUE(video->ReadBookmark(bookmark));
  EXPECT_EQ(bookmark.mediaId, CString(win32::FromUtf8(Uuid(1))));
  // The web renderer's position is stored as it came, in milliseconds, with the unit beside it;
  // the conversion to seconds happens when the list starts again.
  EXPECT_FLOAT_EQ(bookmark.position, 12000);
  EXPECT_EQ(bookmark.unit, PositionUnit::kMilliseconds);
  EXPECT_TRUE(Shown(video->m_placeMat));
  EXPECT_EQ(log.Of("web:Pause").size(), 1u);
}

TEST_F(VideoStreamTest, ReviewOffersOnlyHidingAndShowsThePlaceMat) {
  TheReviewState().sessionMode = kSessionReview;
  AddVideo(u"");
  // The program folder is a global, changed only while the instrument loads its place mat. It is
  // put back before the ASSERT, which would otherwise leave the test with the changed folder in
  // place for those that follow.
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = win32::WindowsPath(AURELON_PROGRAM_DIR).c_str();
  CVideoStreamInstrument* video = Load();
  g_strAppFolder = appFolder;
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(Shown(video->m_placeMat));
  // The program folder's place mat, fitted: its play triangle in the middle
  // on a pale disc.
  EXPECT_TRUE(video->m_placeMat.m_Picture.HasPicture());
  CRect mat;
  video->m_placeMat.GetClientRect(&mat);
  // The 320 x 180 picture is fitted into the window without distortion, so the smaller of the two
  // ratios is its scale. A distance measured in the picture, such as the 35 to the disc beside the
  // triangle, must be multiplied by it.
  const double scale = std::min(mat.Width() / 320.0, mat.Height() / 180.0);
  const RenderProbe picture(video->m_placeMat.m_hWnd, "video_stream_place_mat");
  const CPoint centre = mat.CenterPoint();
  EXPECT_EQ(picture.At(centre.x, centre.y), RGB(230, 120, 40));
  EXPECT_EQ(picture.At(centre.x - static_cast<int>(35 * scale), centre.y), RGB(225, 232, 240));
  CMenu menu;
  const HMENU popup = video->BuildContextMenu(menu);
  ASSERT_EQ(GetMenuItemCount(popup), 1);
  EXPECT_EQ(GetMenuItemID(popup, 0), UINT(CVideoStreamInstrument::kHide));
}

TEST_F(VideoStreamTest, NewSelectionsBookmarkTheFirstEntryAtItsStart) {
  AddEntry(0, kMediaLocalFile, "a");
  AddEntry(1, kMediaLocalFile, "b");
  AddVideo(u"");
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // An old position in entry 0, which stays in the new list. The new selection must still replace
  // it with the first entry at 0, not resume it.
  video->WriteBookmark(CString(win32::FromUtf8(Uuid(0))), 50);
  // Registered before the command is sent, because the command opens a modal dialog and does not
  // return until this answer has ended it.
  responder.OnDialog(CVideoStreamSelectSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    auto* dialog = static_cast<CVideoStreamSelectSettings*>(CWnd::FromHandle(hwnd));
    // Added in reverse order, to show that the stored list follows the order of selection and not
    // that of the library.
    EXPECT_TRUE(dialog->PlaylistList().AddById(CString(win32::FromUtf8(Uuid(1)))));
    EXPECT_TRUE(dialog->PlaylistList().AddById(CString(win32::FromUtf8(Uuid(0)))));
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  video->SendMessage(WM_COMMAND, CVideoStreamInstrument::kEditSelections, 0);
  EXPECT_EQ(StoredFileName(), Playlist({1, 0}));
  VideoBookmark bookmark;
  ASSERT_TRUE(video->ReadBookmark(bookmark));
  EXPECT_EQ(bookmark.mediaId, CString(win32::FromUtf8(Uuid(1))));
  EXPECT_EQ(bookmark.position, 0.0f);
  // The first 0 is an index in the new list, so it stands for entry 1.
  EXPECT_EQ(log.Of("media:Play"), std::vector<std::string>{"media:Play(0,0)"});
  EXPECT_TRUE(Shown(video->m_placeMat));
}

TEST_F(VideoStreamTest, AfterTheStorageEditTheHintFollowsTheLibrary) {
  AddEntry(0, kMediaLocalFile, "a");
  AddVideo(Playlist({0}));
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(Shown(video->m_placeMat));
  // Deleting the description file is what takes the entry out of the library at the next scan.
  fs::remove(MetaDir() / (std::string(Uuid(0)) + ".meta"));
  AddEntry(1, kMediaLocalFile, "b");
  // The library must be rescanned before the refresh, which compares the play list with the
  // library's current entries.
  library->Rescan();
  library->EndRescan();
  video->RefreshAfterStorageEdit();
  EXPECT_TRUE(Shown(video->m_messageText));
  // The library still has entry b, so the hint is the one for an empty list, not the one for an
  // empty library.
  EXPECT_EQ(WindowText(video->m_messageText), Text(6293) + u" " + Text(6303));
}

TEST_F(VideoStreamTest, TheSettingsCommandStoresTheNewValuesAndRampTimes) {
  AddEntry(0, kMediaLocalFile, "a");
  AddVirtual(101, 1, 1);
  AddVideo(Playlist({0}), [](CRecVideoInstrument& r) {
    r.SizeActionSource = CVideoStreamInstrument::kChannelSource;
    r.ChannelSizeNumber = 101;
  });
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  responder.OnDialog(CVideoStreamSettings::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    SetDlgItemText(hwnd, CVideoStreamSettings::kResizeTime, u"5");
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  video->SendMessage(WM_COMMAND, CVideoStreamInstrument::kEditSettings, 0);
  // The dialog and the stored row count in seconds, the ramp in milliseconds: 5 becomes 5000.
  EXPECT_EQ(video->m_ramps[CVideoStreamInstrument::kSizeRamp].m_nRampTime, 5000);
  CRecVideoInstrument row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.SizeTransitionTime, 5);
  // The dialog did not touch the channel, so saving must keep it.
  EXPECT_EQ(row.ChannelSizeNumber, 101);
  EXPECT_EQ(log.Of("media:Play").size(), 1u) << "the play list goes to the renderer once";
}

TEST_F(VideoStreamTest, SettingsAddTheRowOfAnInstrumentNewToTheFileAndWarnWhenALoadedOnesRowIsGone) {
  AddEntry(0, kMediaLocalFile, "a");
  AddVirtual(101, 1, 1);
  AddVideo(Playlist({0}), [](CRecVideoInstrument& r) {
    r.SizeActionSource = CVideoStreamInstrument::kChannelSource;
    r.ChannelSizeNumber = 101;
  });
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // Removes the row behind the back of the loaded instrument, which still believes it is stored.
  ASSERT_TRUE(host->ScreenDatabase().Execute(u"DELETE FROM [Video] WHERE ControlID = 1"));
  // The same dialog answer serves all three settings commands below, so each of them tries to save
  // a resize time of 7.
  responder
      .OnDialog(CVideoStreamSettings::IDD,
                [](HWND hwnd) -> win32::ModalAnswer {
                  SetDlgItemText(hwnd, CVideoStreamSettings::kResizeTime, u"7");
                  SendMessage(hwnd, WM_COMMAND, IDOK, 0);
                  return std::nullopt;
                })
      .OnMessageBox(std::u16string(Text(1036).GetString()), IDOK, 1);
  video->SendMessage(WM_COMMAND, CVideoStreamInstrument::kEditSettings, 0);
  CRecVideoInstrument row(&host->ScreenDatabase());
  EXPECT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoadMissingRow) << "a row that vanished is not made again";
  // The recordset is opened again further down, so it is closed first.
  row.Close();
  const std::vector<win32::ModalRequest> requests = responder.Requests();
  // The last request is the message box, so the warning came after the dialog had closed, when the
  // save was tried.
  ASSERT_EQ(requests.back().kind, win32::ModalKind::MessageBox);
  EXPECT_EQ(requests.back().type & MB_ICONMASK, UINT(MB_ICONWARNING));
  // New to the file, as one just placed on the screen is: its row is added.
  video->m_rowStored = false;
  // With the flag cleared, the same missing row is no longer an error: the command inserts it and
  // marks the instrument as stored.
  video->SendMessage(WM_COMMAND, CVideoStreamInstrument::kEditSettings, 0);
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.SizeTransitionTime, 7);
  row.Close();
  // Saved once, its row is edited from then on.
  video->SendMessage(WM_COMMAND, CVideoStreamInstrument::kEditSettings, 0);
  CADORecordset count(&host->ScreenDatabase());
  ASSERT_TRUE(count.Open(CADORecordset::openQuery, u"SELECT ControlID FROM [Video]", true));
  // A single row shows that the last command edited the row instead of adding a second one.
  EXPECT_EQ(count.GetRecordCount(), 1);
}

TEST_F(VideoStreamTest, ConversionToDvdIsOfferedWhileTheScreenHasRoomForADvdInstrument) {
  AddVideo(u"");
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // Builds the menu anew at each call, because the entry's state depends on the database at that
  // moment. GetMenuState answers -1 for an entry that is missing, which has the grey bit set too
  // and so also counts as not offered.
  auto offered = [&] {
    CMenu menu;
    const HMENU popup = video->BuildContextMenu(menu);
    return (GetMenuState(popup, CVideoStreamInstrument::kConvertToDvd, MF_BYCOMMAND) & MF_GRAYED) == 0;
  };
  EXPECT_TRUE(offered());
  ASSERT_TRUE(host->ScreenDatabase().Execute(u"INSERT INTO [DVD] (ControlID) VALUES (2)"));
  EXPECT_FALSE(offered()) << "the screen has its DVD instrument";
  ASSERT_TRUE(host->ScreenDatabase().Execute(u"DROP TABLE [DVD]"));
  EXPECT_FALSE(offered()) << "a screen without the table takes none";
}

// ---- Feedback actions ----

class VideoStreamActions : public VideoStreamTest {
 protected:
  // Starts an instrument with a single action wired to virtual channel 101; the other actions keep
  // their default sources. The flag is the input state that the action is set to respond to, and
  // the seconds are the transition time of all four ramps. Answers null when the load fails.
  CVideoStreamInstrument* Running(int action, bool flag, short seconds = 1) {
    AddEntry(0, kMediaLocalFile, "a");
    AddVirtual(101, 1, 1);
    AddVirtual(102, 1, 1);
    AddVideo(Playlist({0}), [&](CRecVideoInstrument& r) {
      // This table and the two after it share one order, that of the action numbers, because the
      // action is used as their index. An action added or moved must change in the same place in
      // all three.
      BYTE* sources[] = {&r.SizeActionSource, &r.TunnelVisionActionSource, &r.VolumeActionSource,
                         &r.PlayActionSource, &r.BlurActionSource,         &r.PixelationActionSource};
      short* channels[] = {&r.ChannelSizeNumber, &r.ChannelTunnelVisionNumber, &r.ChannelVolumeNumber,
                           &r.ChannelPlayNumber, &r.ChannelBlurNumber,         &r.ChannelPixelationNumber};
      rec::Bool* flags[] = {&r.SizeAction, &r.TunnelVisionAction, &r.LowVolume, &r.PausePlay, &r.BlurAction,
                       &r.PixelationAction};
      *sources[action] = CVideoStreamInstrument::kChannelSource;
      *channels[action] = 101;
      *flags[action] = flag;
      // Percentages: the renderer receives them as 0.2 and 0.8.
      r.LowVolumeValue = 20;
      r.HighVolumeValue = 80;
      r.PixelationTransitionTime = r.TunnelVisionTransitionTime = r.BlurTransitionTime = r.SizeTransitionTime =
          seconds;
    });
    CVideoStreamInstrument* video = Load();
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the caller checks for null.
    EXPECT_NE(video, nullptr);
    if (!video) return nullptr;
    video->StartDisplay();
    // Drops the calls made by starting, so that the tests see only what the delivered blocks
    // cause.
    log.calls.clear();
    return video;
  }
  // Delivers one block of input `input` and answers the renderer's calls it made.
  std::vector<std::string> Deliver(CVideoStreamInstrument& video, int input, std::vector<float> samples) {
    // Asks the instrument for the input as a data source would and calls its callback directly.
    // The call is synchronous, so the log already holds its effects when it returns.
    InputDescriptor descriptor;
    EXPECT_TRUE(video.GetDataInput(input, descriptor));
    // Cleared for each block, so an answer never contains calls of an earlier one.
    log.calls.clear();
    ConsumerBlockInfo info{};
    descriptor.callback(samples.data(), &info, int(samples.size()), descriptor.context);
    return log.calls;
  }
};

TEST_F(VideoStreamActions, ChannelValuesAboveFiftyAreTrue) {
  using V = std::vector<std::string>;
  // With the flag true, 50.1 counts as true and gives the high volume, while 50.0 does not and
  // gives the low one; the flag false turns this round. Values without data are skipped, so 80
  // still decides in the block that ends with one. A block with nothing else makes no call, as no
  // state is known yet.
  struct Case {
    int action;
    bool flag;
    std::vector<float> samples;
    V calls;
  } cases[] = {
      // The first call also ends the not-yet-known inhibition state.
      {CVideoStreamInstrument::kVolume, true, {50.1f}, V{"media:Resume", "media:SetVolume(0.8)"}},
      {CVideoStreamInstrument::kVolume, true, {50.0f}, V{"media:Resume", "media:SetVolume(0.2)"}},
      {CVideoStreamInstrument::kVolume, false, {50.1f}, V{"media:Resume", "media:SetVolume(0.2)"}},
      {CVideoStreamInstrument::kVolume, true, {80.0f, acq::kNoData}, V{"media:Resume", "media:SetVolume(0.8)"}},
      {CVideoStreamInstrument::kPlayback, true, {0.0f}, V{"media:Resume", "media:Pause"}},
      {CVideoStreamInstrument::kPlayback, false, {0.0f}, V{"media:Resume", "media:Resume"}},
      {CVideoStreamInstrument::kVolume, true, {acq::kNoData, acq::kNoData}, V{}},
      // The ramps start at 0: the picture is at its smallest, no effect yet.
      {CVideoStreamInstrument::kSize, true, {100.0f}, V{"media:Resume", "media:SetZoom(0.1)"}},
      {CVideoStreamInstrument::kTunnel, true, {0.0f}, V{"media:Resume", "media:SetTunnel(0)"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    CVideoStreamInstrument* video = Running(c.action, c.flag);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(Deliver(*video, c.action, c.samples), c.calls) << c.action << " " << c.samples[0];
  }
}

TEST_F(VideoStreamActions, RampsMoveOverTheTransitionTimeAndANoDataBlockAppliesTheLastState) {
  using V = std::vector<std::string>;
  struct Case {
    int action;
    short seconds;
    int stepMs;
    // Each effect moves by elapsed time over transition time. For the tunnel, 500 ms of 2 s is a
    // quarter, and 0.25 x 0.9 = 0.225; blur has no such factor, so 250 ms of 1 s gives 0.25.
    V last;
  } cases[] = {
      {CVideoStreamInstrument::kSize, 1, 500, V{"media:SetZoom(0.55)"}},  // (500 x 0.9 + 100) / 1000
      {CVideoStreamInstrument::kTunnel, 2, 500, V{"media:SetTunnel(0.225)"}},
      {CVideoStreamInstrument::kBlur, 1, 250, V{"media:SetBlur(0.25)"}},
      {CVideoStreamInstrument::kPixelation, 1, 1000, V{"media:SetPixelation(1)"}},
      {CVideoStreamInstrument::kPixelation, 0, 1, V{"media:SetPixelation(1)"}},  // switches at once
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // Size grows towards normal on a true input with its flag true; the
    // other effects grow when the input differs from the flag.
    const bool flag = c.action == CVideoStreamInstrument::kSize;
    CVideoStreamInstrument* video = Running(c.action, flag, c.seconds);
    ASSERT_NE(video, nullptr);
    // Sets the state and starts the ramp at 0; its calls are not checked here.
    Deliver(*video, c.action, {100.0f});
    // The ramps follow this stepped clock and not the number of samples, so the expected values
    // are exact.
    clock.Advance(milliseconds(c.stepMs));
    // The block has no usable value, yet the ramp moves on with the state of the block before.
    // Resume is absent because the inhibition state has been known since the first block.
    EXPECT_EQ(Deliver(*video, c.action, {acq::kNoData}), c.last) << c.action;
  }
}

TEST_F(VideoStreamActions, InhibitionPausesTheVideoAndFreezesTheRampsUntilItEnds) {
  CVideoStreamInstrument* video = Running(CVideoStreamInstrument::kBlur, true);
  ASSERT_NE(video, nullptr);
  // Set directly on the running instrument; with this flag the number that follows is a channel,
  // not a control.
  video->m_inhibitByChannel = true;
  video->m_inhibitByControlId = 102;
  Deliver(*video, CVideoStreamInstrument::kBlur, {0.0f});
  clock.Advance(milliseconds(200));
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kBlur, {0.0f}), std::vector<std::string>{"media:SetBlur(0.2)"});
  // The input after the last action carries the inhibition. It only records the new state, and the
  // renderer hears of it with the next block of an action.
  EXPECT_TRUE(Deliver(*video, CVideoStreamInstrument::kActionCount, {100.0f}).empty()) << "acts on the next block";
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kBlur, {0.0f}), std::vector<std::string>{"media:Pause"});
  clock.Advance(milliseconds(300));
  // Pause is repeated for each block while inhibited, and no blur value is sent.
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kBlur, {0.0f}), std::vector<std::string>{"media:Pause"});
  Deliver(*video, CVideoStreamInstrument::kActionCount, {0.0f});
  clock.Advance(milliseconds(100));
  // The blur takes up again at 0.2: neither the 300 ms of inhibition nor the 100 ms before this
  // block count towards the ramp.
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kBlur, {0.0f}),
            (std::vector<std::string>{"media:Resume", "media:SetBlur(0.2)"}));
  clock.Advance(milliseconds(100));
  // 200 ms before the pause and 100 ms after the resume make 300 ms of 1 s, so 0.3, although the
  // clock has moved by 700 ms.
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kBlur, {0.0f}), std::vector<std::string>{"media:SetBlur(0.3)"});
}

TEST_F(VideoStreamActions, AnInstrumentOutputDrivesTheActionAndAnInhibitingInstrumentStopsIt) {
  AddEntry(0, kMediaLocalFile, "a");
  AddVideo(Playlist({0}), [](CRecVideoInstrument& r) {
    r.PlayActionSource = CVideoStreamInstrument::kInstrumentSource;
    r.ChannelPlayNumber = 7;
    r.ChannelPlayDescription = u"switch";
    r.PausePlay = true;
    r.InhibitByControlID = 8;
    r.InhibitBy = u"gate";
  });
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // Both instruments are added after the load, so their control numbers can only be looked up
  // later.
  CTestInstrument* source = AddTestInstrument(7);
  CTestInstrument* gate = AddTestInstrument(8);
  video->StartDisplay();
  InputDescriptor input;
  ASSERT_TRUE(video->GetDataInput(CVideoStreamInstrument::kPlayback, input));
  // An instrument's output has no samples of its own, so the action is called with the block clock
  // and reads the output's state at that moment. This is why empty blocks are delivered below.
  EXPECT_EQ(input.channel, 0) << "reached on the block clock";
  source->m_outputActive = false;
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kPlayback, {}),
            (std::vector<std::string>{"media:Resume", "media:Pause"}));
  source->m_outputActive = true;
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kPlayback, {}), std::vector<std::string>{"media:Resume"});
  gate->m_outputActive = true;
  // Unlike an inhibiting channel, the gate needs no block of its own: its state is read within the
  // action's call. It wins over the source, which is still active.
  EXPECT_EQ(Deliver(*video, CVideoStreamInstrument::kPlayback, {}), std::vector<std::string>{"media:Pause"});
  video->PauseDisplay();
  EXPECT_TRUE(Deliver(*video, CVideoStreamInstrument::kPlayback, {}).empty()) << "paused: nothing applies";
}

TEST_F(VideoStreamActions, TheConnectedChannelsTextListsChannelsThenOutputs) {
  AddEntry(0, kMediaLocalFile, "a");
  AddVirtual(103, 1, 1, 1, 0, u"calm");
  AddVideo(Playlist({0}), [](CRecVideoInstrument& r) {
    r.BlurActionSource = CVideoStreamInstrument::kChannelSource;
    r.ChannelBlurNumber = 103;
    r.ChannelBlurDescription = u"calm";
    r.SizeActionSource = CVideoStreamInstrument::kInstrumentSource;
    r.ChannelSizeNumber = 4;
    r.ChannelSizeDescription = u"bar";
  });
  CVideoStreamInstrument* video = Load();
  ASSERT_NE(video, nullptr);
  // Virtual channel 103 is shown as V3. Channels come under their own heading, and a blank line
  // parts them from the instrument outputs, although the size action precedes blur in the action
  // order.
  EXPECT_EQ(video->ConnectedChannelsText(),
            Text(1055) + Text(1174) + u": V3 calm\n\n" + Text(1056) + Text(1069) + u": bar\n");
  for (auto& action : video->m_actions) action.source = CVideoStreamInstrument::kNoSource;
  // With no source left, a single text replaces both lists and their headings.
  EXPECT_EQ(video->ConnectedChannelsText(), Text(1160) + u"\n");

  video->m_actions[CVideoStreamInstrument::kBlur].source = CVideoStreamInstrument::kChannelSource;
  // The callback stands in for the lookup of a virtual channel's settings: only 103 has any, and 0
  // means none.
  video->UpdateVirtualChannelEntries([](int channel) { return std::optional<int>(channel == 103 ? 2 : 0); });
  EXPECT_EQ(video->m_menuEntries[CVideoStreamInstrument::kBlur].command, CVideoStreamInstrument::kFirstVirtualSettings + 4);
  EXPECT_EQ(video->m_menuEntries[CVideoStreamInstrument::kBlur].channel, 103);
  // The size action has no source any more, so it gets no menu command.
  EXPECT_EQ(video->m_menuEntries[CVideoStreamInstrument::kSize].command, 0);
  EXPECT_TRUE(video->m_editableVirtualChannel);
}

}  // namespace
}  // namespace videotest
