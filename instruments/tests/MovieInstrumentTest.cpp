// The movie instrument on the fake screen host, bound to a real camera
// window that plays a clip of one colour: its inputs probed as the effects
// the camera's picture takes (picture on or off, blur and brightness levels
// of the picture's layer, and the captured picture itself), inhibition,
// instruments that show no camera, review, and its settings dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "DialogDriving.h"
#include "MenuProbe.h"
#include "RenderEngine/CFreeImage.h"
#include "RenderEngine/LayerMedia.h"
#include "RenderEngine/tests/MediaClip.h"
#include "ScopedEnvironment.h"
#include "ScreenFiles.h"
#include "SteppedClock.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CMovieSettings.h"
#include "instruments/CameraSlots.h"
#include "instruments/InstrumentRows.h"
#include "media/CQZVideoCapture.h"
#include "mfc/CMenu.h"
#include "win32/Message.h"

namespace {

using std::chrono::milliseconds;
using M = CMovieInstrument;

// Polls rather than blocks: each round first dispatches the queued window messages, since the
// awaited state may depend on them, then asks done. Only the 10 ms sleeps count towards ms, so
// slow messages or a slow done lengthen the real wait. With ms at 0 nothing is dispatched and done
// is asked once.
bool PumpUntil(const std::function<bool()>& done, int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    if (done()) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  // One last look, for a state reached during the final sleep.
  return done();
}

class MovieInstrumentTest : public ScreenFileTest {
 protected:
  static void SetUpTestSuite() {
    // Static, so the setting outlives this function and still holds when the tests open their
    // cameras; SDL's dummy driver needs no sound device.
    static ScopedEnvironment env;
    env.Set("SDL_AUDIODRIVER", "dummy");
  }
  // Also called by hand in the middle of a test, so it must cope with a fixture whose camera
  // window was never created. The slots hold plain pointers to the instrument and the camera, so
  // they are emptied before the window and then the screen go.
  void TearDown() override {
    clock.reset();
    TheCameraSlots() = {};
    if (camera.m_hWnd) camera.DestroyWindow();
    ScreenFileTest::TearDown();
  }

  // A [Movie] row of control 1 whose action `action` follows virtual
  // channel 101 with the given inversion and transition times.
  void AddMovie(int action, bool inversion, float seconds, const std::function<void(CRecMovie&)>& tune = {}) {
    // Both channels exist in every screen; 102 stays unused unless tune binds a second action or
    // the inhibition to it.
    AddVirtual(101, 1, 1);
    AddVirtual(102, 1, 1);
    AddControl(1, M::kType, 0, 0, 64, 48);
    AddRow<CRecMovie>(screenPath, [&](CRecMovie& r) {
      r.ControlID = 1;
      r.ActionSource[action] = BooleanInput::kChannelSource;
      r.ChannelNumber[action] = 101;
      r.InversionSource[action] = inversion;
      // Every action gets the same time, so an action that tune connects ramps as fast as the main
      // one.
      for (float& step : r.StepValue) step = seconds;
      // Runs last, so a test can override anything set above.
      if (tune) tune(r);
    });
  }

  M* Load() {
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    return static_cast<M*>(screen.FindInstrument(M::kType, -1, true));
  }

  // The movie instrument showing a camera that plays a green clip, started.
  M* Showing(int action, bool inversion, float seconds, const std::function<void(CRecMovie&)>& tune = {}) {
    // The screen must be open before the camera is made, because the camera's window is a child of
    // the host. The slot is filled before the window is attached, and the display starts last,
    // with its picture in place.
    AddMovie(action, inversion, seconds, tune);
    M* movie = Load();
    EXPECT_NE(movie, nullptr);
    if (!movie) return nullptr;
    const std::string clip = (dir.path() / "Camera1.y4m").string();
    rendertest::WriteY4mClip(clip, 32, 24, 25 * 30, {145, 54, 34});
    EXPECT_TRUE(camera.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 32, 24), host,
                                CQZVideoCapture::kCamera1Id));
    EXPECT_TRUE(camera.OpenFile(CString(win32::WindowsPath(clip).c_str())));
    camera.Start();
    // Opening and starting do not make the camera ready at once, so messages are pumped for up to
    // 8 seconds. A timeout is recorded as a failure, but the instrument is still returned.
    EXPECT_TRUE(PumpUntil([&] { return camera.GetReady() != 0; }, 8000));
    TheCameraSlots()[0] = CameraSlot{movie, &camera};
    movie->AttachVideoWindow(&camera);
    movie->StartDisplay();
    return movie;
  }

  // Feeds one block through the callback the instrument itself hands out, as an acquisition source
  // would. The samples and the block info live only for the call. A failed assertion leaves this
  // helper alone; the calling test carries on.
  void Deliver(M& movie, int input, std::vector<float> samples) {
    InputDescriptor descriptor;
    ASSERT_TRUE(movie.GetDataInput(input, descriptor));
    ASSERT_NE(descriptor.callback, nullptr);
    ConsumerBlockInfo info{};
    descriptor.callback(samples.data(), &info, int(samples.size()), descriptor.context);
  }
  // The picture layer's blur (1 none, 31 the most) and brightness (-1 to 1).
  float Blur() { return camera.Picture().main()->blur; }
  // The expected values in the tests follow level / 50 - 1: level 75 gives 0.5, level 50 gives 0
  // and level 0 gives -1.
  float Brightness() { return camera.Picture().main()->brightness; }
  bool VideoOn() { return camera.Picture().main()->visible; }
  // The ramps run on a clock of the test's own from here on.
  void StepTheClock() { clock.emplace(win32::CurrentClock().Steady()); }

  // Reads the middle of the 32 pixel wide picture. If the capture fails, the colour stays zero,
  // which reads as black.
  RGBQUAD CapturedColour() {
    CFreeImage picture;
    qz::Capture_request request;
    request.picture = &picture;
    RGBQUAD colour{};
    if (camera.Picture().CaptureFrame(request))
      FreeImage_GetPixelColor(picture.Bitmap(), 16, picture.GetHeight() / 2, &colour);
    return colour;
  }

  CQZVideoCapture camera;
  // Empty until a test steps the clock; until then the ramps follow real time.
  std::optional<testsupport::SteppedClock> clock;
};

TEST_F(MovieInstrumentTest, BlurFollowsItsRampAndTheCameraShowsIt) {
  M* movie = Showing(M::kBlur, false, 2.0f);
  ASSERT_NE(movie, nullptr);
  StepTheClock();
  // Each step advances the clock by ms and then delivers value. With a 2 second ramp one second
  // moves the level by 50, so it runs 0, 50, 100, 50, 0; at level 50 the blur is 30 x 50 / 100 + 1
  // = 16.
  const struct {
    int ms;
    float value;
    float blur;  // 30 x level / 100 + 1
  } steps[] = {{0, 100, 1.0f}, {1000, 100, 16.0f}, {1000, 100, 31.0f}, {1000, 0, 16.0f}, {1000, 0, 1.0f}};
  for (const auto& s : steps) {
    clock->Advance(milliseconds(s.ms));
    // The no-data sample at the end of the block must not disturb the ramp: the value before it
    // counts.
    Deliver(*movie, M::kBlur, {s.value, acq::kNoData});
    EXPECT_FLOAT_EQ(Blur(), s.blur) << s.ms;
  }
}

TEST_F(MovieInstrumentTest, BrightenAndDarkenMeetAtTheNeutralPicture) {
  // Two ramps of one second share one level, with 50 as the plain picture: brightening pulls it
  // towards 100 and darkening towards 0.
  M* movie = Showing(M::kBrighten, false, 1.0f, [](CRecMovie& r) {
    r.ActionSource[M::kDarken] = BooleanInput::kChannelSource;
    r.ChannelNumber[M::kDarken] = 102;
  });
  ASSERT_NE(movie, nullptr);
  StepTheClock();
  Deliver(*movie, M::kBrighten, {100.0f});
  EXPECT_FLOAT_EQ(Brightness(), 0.0f) << "waits for the darken input";
  Deliver(*movie, M::kDarken, {0.0f});
  // Half of the one second ramp brings brightening to 50 percent, so the level is 50 + 25 = 75.
  // Its input is not sent again; the last value delivered, 100, still holds.
  clock->Advance(milliseconds(500));
  Deliver(*movie, M::kDarken, {0.0f});
  EXPECT_FLOAT_EQ(Brightness(), 0.5f) << "level 75";
  Deliver(*movie, M::kDarken, {100.0f});
  EXPECT_FLOAT_EQ(Brightness(), 0.0f) << "both at once: 50";
  // With both actions connected the picture is worked out when the darken block arrives, so the
  // new brighten value is sent first.
  Deliver(*movie, M::kBrighten, {0.0f});
  Deliver(*movie, M::kDarken, {100.0f});
  EXPECT_FLOAT_EQ(Brightness(), 0.0f) << "darkening starts from the plain picture";
  // The full second completes the darkening that the block before it began.
  clock->Advance(milliseconds(1000));
  Deliver(*movie, M::kDarken, {100.0f});
  EXPECT_FLOAT_EQ(Brightness(), -1.0f) << "dark alone: level 0";
}

TEST_F(MovieInstrumentTest, ATransitionOfZeroJumpsAndThePictureTurnsWhite) {
  M* movie = Showing(M::kBrighten, false, 0.0f);
  ASSERT_NE(movie, nullptr);
  // A time of zero is kept as a ramp of 1 ms.
  EXPECT_EQ(movie->m_ramps[M::kBrightenRamp].m_nRampTime, 1);
  Deliver(*movie, M::kBrighten, {100.0f});
  // This test runs on the real clock. The first block starts the ramp, 5 ms outlast its single
  // millisecond, and the second block finds it complete.
  std::this_thread::sleep_for(milliseconds(5));
  Deliver(*movie, M::kBrighten, {100.0f});
  EXPECT_FLOAT_EQ(Brightness(), 1.0f);
  // The captured picture catches up later than the layer's value, hence the wait. Red is tested as
  // well, because the green clip could not show a high red unless the picture had turned white.
  EXPECT_TRUE(PumpUntil([&] { return CapturedColour().rgbGreen > 245 && CapturedColour().rgbRed > 245; }, 3000))
      << int(CapturedColour().rgbRed) << " " << int(CapturedColour().rgbGreen);
}

TEST_F(MovieInstrumentTest, InhibitionSwitchesThePictureOffAndFreezesTheRamps) {
  // The inhibition is an input of its own, numbered just after the actions. With InhibitByChannel
  // set, InhibitByControlID holds a channel number, here 102.
  M* movie = Showing(M::kBlur, false, 2.0f, [](CRecMovie& r) {
    r.InhibitByChannel = true;
    r.InhibitByControlID = 102;
  });
  ASSERT_NE(movie, nullptr);
  StepTheClock();
  Deliver(*movie, M::kBlur, {100.0f});
  clock->Advance(milliseconds(1000));
  Deliver(*movie, M::kBlur, {100.0f});
  EXPECT_FLOAT_EQ(Blur(), 16.0f);
  Deliver(*movie, MovieActions::kActions, {100.0f});
  // The action's block follows the inhibition's, and the picture is checked after both.
  Deliver(*movie, M::kBlur, {100.0f});
  EXPECT_FALSE(VideoOn());
  EXPECT_TRUE(PumpUntil([&] { return CapturedColour().rgbGreen < 30; }, 3000)) << int(CapturedColour().rgbGreen);
  // Far longer than the 2 second ramp: had the ramp kept running, the blur would be at its full 31
  // afterwards instead of 16.
  clock->Advance(milliseconds(5000));
  Deliver(*movie, MovieActions::kActions, {0.0f});
  Deliver(*movie, M::kBlur, {100.0f});
  EXPECT_TRUE(VideoOn());
  EXPECT_FLOAT_EQ(Blur(), 16.0f) << "the ramp goes on from where it froze";
}

TEST_F(MovieInstrumentTest, WithoutInversionATrueInputSwitchesThePictureOff) {
  for (bool inversion : {false, true}) {
    // Each pass needs a fresh screen and camera. The first pass discards what the test framework
    // has just set up.
    TearDown();
    SetUp();
    M* movie = Showing(M::kVideoOn, inversion, 1.0f);
    ASSERT_NE(movie, nullptr);
    Deliver(*movie, M::kVideoOn, {100.0f});
    // A true input gives a hidden picture without inversion and a visible one with it. One block
    // is enough, although the transition time is a second: the switch does not ramp.
    EXPECT_EQ(VideoOn(), inversion);
  }
}

TEST_F(MovieInstrumentTest, AnInstrumentShowingNoCameraTakesNoInputs) {
  AddMovie(M::kBlur, false, 1.0f);
  M* movie = Load();
  ASSERT_NE(movie, nullptr);
  InputDescriptor input;
  // Refusing the input also leaves the callback null, so a caller has nothing to deliver to; the
  // instrument stays attached to its own placeholder.
  EXPECT_FALSE(movie->GetDataInput(0, input));
  EXPECT_EQ(input.callback, nullptr);
  EXPECT_EQ(movie->m_attached, &movie->m_placeMat);
}

TEST_F(MovieInstrumentTest, ReviewLeavesThePictureAlone) {
  M* movie = Showing(M::kBlur, false, 0.0f);
  ASSERT_NE(movie, nullptr);
  TheReviewState().sessionMode = kSessionReview;
  // The same two blocks around a 5 ms wait would complete a zero-time ramp outside review; here
  // the blur must stay at 1, its value for no blur.
  Deliver(*movie, M::kBlur, {100.0f});
  std::this_thread::sleep_for(milliseconds(5));
  Deliver(*movie, M::kBlur, {100.0f});
  EXPECT_FLOAT_EQ(Blur(), 1.0f);
  CMenu loaded;
  const HMENU menu = movie->BuildContextMenu(loaded);
  EXPECT_EQ(ItemOf(menu, M::kHide), Item::Enabled);
  // Review removes the settings entry altogether, whereas a running session only greys it.
  EXPECT_EQ(ItemOf(menu, M::kEditSettings), Item::Absent);
}

// ---- Settings dialog ----

// The session hands the instrument its channel set's settings: an action on
// a virtual channel with settings to edit offers its entry, one on a
// channel the set does not hold offers it greyed.
TEST_F(MovieInstrumentTest, TheChannelSetsSettingsOpenTheVirtualChannelEntries) {
  AddMovie(M::kBlur, false, 1.0f, [](CRecMovie& r) {
    r.ActionSource[M::kDarken] = BooleanInput::kChannelSource;
    r.ChannelNumber[M::kDarken] = 102;
  });
  M* movie = Load();
  ASSERT_NE(movie, nullptr);
  // Knows channel 101 but not 102, so blur and darken, both bound to channels, come out
  // differently.
  const VirtualChannelLookup groups = [](int channel) -> std::optional<VirtualChannelRecord> {
    if (channel == 101) return VirtualChannelRecord{3, 20};
    return std::nullopt;
  };
  EXPECT_TRUE(movie->TakeVirtualChannels(groups));
  CMenu loaded;
  const HMENU menu = movie->BuildContextMenu(loaded);
  ASSERT_NE(menu, nullptr);
  // Each action's entry has its own command, the first one plus the action's index. The video
  // action has no channel source here, so it gets no entry at all.
  EXPECT_EQ(ItemOf(menu, M::kFirstVirtualSettings + M::kBlur), Item::Enabled);
  EXPECT_EQ(ItemOf(menu, M::kFirstVirtualSettings + M::kDarken), Item::Greyed);
  EXPECT_EQ(ItemOf(menu, M::kFirstVirtualSettings + M::kVideoOn), Item::Absent);
}

// A running session, a replay as much as a live one, keeps the settings
// and the virtual channel's entries closed until it is paused with its
// display live.
TEST_F(MovieInstrumentTest, ARunningSessionClosesTheSettingsEntries) {
  AddMovie(M::kBlur, false, 1.0f);
  M* movie = Load();
  ASSERT_NE(movie, nullptr);
  // Answers for any channel, so what changes from row to row comes from the session state alone.
  EXPECT_TRUE(movie->TakeVirtualChannels([](int) { return std::optional<VirtualChannelRecord>(VirtualChannelRecord{3, 20}); }));
  struct Row {
    int mode;
    bool running, paused, frozen;
    Item settings, entry, allEntries;
  };
  // The settings entry depends on running alone. The channel's own entry needs a session that is
  // stopped, or paused and not frozen; wherever it is missing, the greyed entry for all channels
  // stands in its place.
  const Row table[] = {
      {kSessionLive, false, false, false, Item::Enabled, Item::Enabled, Item::Absent},
      {kSessionLive, true, false, false, Item::Greyed, Item::Absent, Item::Greyed},
      {kSessionLive, true, true, false, Item::Greyed, Item::Enabled, Item::Absent},
      {kSessionLive, true, true, true, Item::Greyed, Item::Absent, Item::Greyed},
      {kSessionReplay, false, false, false, Item::Enabled, Item::Enabled, Item::Absent},
      {kSessionReplay, true, false, false, Item::Greyed, Item::Absent, Item::Greyed},
  };
  for (const Row& row : table) {
    ReviewState& state = TheReviewState();
    state.sessionMode = row.mode;
    state.running = row.running;
    state.paused = row.paused;
    state.frozen = row.frozen;
    CMenu loaded;
    // Built anew for each row, because the state is taken into account when the menu is built.
    const HMENU menu = movie->BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    const std::string where = "mode " + std::to_string(row.mode) + (row.running ? " running" : "") +
                              (row.paused ? " paused" : "") + (row.frozen ? " frozen" : "");
    EXPECT_EQ(ItemOf(menu, M::kEditSettings), row.settings) << where;
    EXPECT_EQ(ItemOf(menu, M::kFirstVirtualSettings + M::kBlur), row.entry) << where;
    EXPECT_EQ(ItemOf(menu, M::kEditAllVirtualSettings), row.allEntries) << where;
  }
  // The review state is shared by the whole program, so it is put back for the tests that follow.
  TheReviewState() = ReviewState{};
}

TEST_F(MovieInstrumentTest, TheSettingsDialogAcceptsZeroToTwentySeconds) {
  AddMovie(M::kBlur, false, 1.0f, [](CRecMovie& r) { r.ActionSource[M::kDarken] = BooleanInput::kChannelSource; });
  M* movie = Load();
  ASSERT_NE(movie, nullptr);
  using S = CMovieSettings;
  // Both limits are accepted: 0 and 20 pass, 20.1 and -0.5 are refused.
  const struct {
    const char16_t* blur;
    INT_PTR result;
  } cases[] = {{u"0", IDOK}, {u"20", IDOK}, {u"20.1", IDCANCEL}, {u"-0.5", IDCANCEL}};
  for (const auto& c : cases) {
    // A new dialog for each case, starting from the instrument's actions; the accepted times are
    // read from the dialog's own m_actions.
    S dialog(movie, movie->m_actions);
    win32::ScriptedResponder answers;
    answers.OnMessageBox(u"", IDOK);
    int focus = 0;
    answers.OnDialog(S::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      EXPECT_FALSE(testsupport::Enabled(hwnd, S::kActionItems[M::kBrighten].time)) << "unconnected";
      EXPECT_EQ(testsupport::DialogItemText(hwnd, S::kActionItems[M::kBrighten].time), u"");
      EXPECT_FALSE(testsupport::Enabled(hwnd, S::kActionItems[M::kBlur].channel));
      SetDlgItemText(hwnd, S::kActionItems[M::kBlur].time, c.blur);
      SetDlgItemText(hwnd, S::kActionItems[M::kDarken].time, u"3");
      testsupport::ClickButton(hwnd, IDOK);
      // An accepted OK ends the dialog. A refused one keeps it open, so the focus is noted while
      // the window still exists, and Cancel then closes it, which gives the IDCANCEL result.
      if (dialog.ContinueModal()) {
        focus = GetDlgCtrlID(GetFocus());
        testsupport::ClickButton(hwnd, IDCANCEL);
      }
      return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), c.result) << std::u16string(c.blur).size();
    std::vector<std::u16string> boxes;
    for (const win32::ModalRequest& request : answers.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    if (c.result == IDOK) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_FLOAT_EQ(dialog.m_actions.transitionTimes[M::kDarken], 3.0f);
      // The unconnected action showed an empty, disabled box and comes back as 0, not as the 1
      // second in its row.
      EXPECT_FLOAT_EQ(dialog.m_actions.transitionTimes[M::kBrighten], 0.0f);
      continue;
    }
    // One refusal shows exactly one message, and the focus returns to the field at fault so that
    // it can be typed again.
    EXPECT_EQ(boxes, std::vector<std::u16string>{testsupport::Text(1243)});
    EXPECT_EQ(focus, S::kActionItems[M::kBlur].time);
  }
}

TEST_F(MovieInstrumentTest, SettingsTakenAreSavedAndRetimeTheRamps) {
  AddMovie(M::kBlur, false, 1.0f);
  M* movie = Load();
  ASSERT_NE(movie, nullptr);
  win32::ScriptedResponder answers;
  answers.OnDialog(CMovieSettings::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    SetDlgItemText(hwnd, CMovieSettings::kActionItems[M::kBlur].time, u"2.5");
    testsupport::Click(hwnd, CMovieSettings::kActionItems[M::kBlur].neutral);
    testsupport::ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  // SendMessage returns only after the scripted dialog has closed, so the checks below see the
  // finished result.
  movie->SendMessage(WM_COMMAND, M::kEditSettings, 0);
  // The running instrument takes the new time at once, in milliseconds: 2.5 s becomes 2500.
  EXPECT_EQ(movie->m_ramps[M::kBlurRamp].m_nRampTime, 2500);
  // The row is read back from the database, which shows that the settings were stored and not just
  // held by the instrument.
  CRecMovie row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_FLOAT_EQ(row.StepValue[M::kBlur], 2.5f);
  // The row began without inversion; clicking the blur's neutral control is what set it.
  EXPECT_TRUE(bool(row.InversionSource[M::kBlur]));
}

// A transition time is typed with the decimal separator of the user's
// locale and saved as that number.
TEST_F(MovieInstrumentTest, TransitionTimesAreReadWithTheUsersDecimalSeparator) {
  AddMovie(M::kBlur, false, 1.0f);
  M* movie = Load();
  ASSERT_NE(movie, nullptr);
  const struct {
    const char* locale;
    const char16_t* typed;
  } cases[] = {{"es_ES.UTF-8", u"2,5"}, {"en_US.UTF-8", u"2.5"}};
  for (const auto& c : cases) {
    // Scoped to one pass, so each case has its own locale. The instrument was loaded before either
    // was set, so the separator cannot be fixed at loading.
    ScopedEnvironment env;
    env.Set("AURELON_LOCALE", c.locale);
    win32::ScriptedResponder answers;
    answers.OnDialog(CMovieSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      SetDlgItemText(hwnd, CMovieSettings::kActionItems[M::kBlur].time, c.typed);
      testsupport::ClickButton(hwnd, IDOK);
      return std::nullopt;
    });
    movie->SendMessage(WM_COMMAND, M::kEditSettings, 0);
    // The requests include the settings dialog itself, so only their kind is checked: a message
    // box would mean the typed number was refused.
    for (const win32::ModalRequest& request : answers.Requests())
      EXPECT_NE(request.kind, win32::ModalKind::MessageBox) << c.locale << ": " << std::u16string(request.text).size();
    CRecMovie row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
    EXPECT_FLOAT_EQ(row.StepValue[M::kBlur], 2.5f) << c.locale;
    EXPECT_EQ(movie->m_ramps[M::kBlurRamp].m_nRampTime, 2500) << c.locale;
  }
}

}  // namespace
