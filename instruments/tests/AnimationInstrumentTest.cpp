// The animation instrument on a screen file: how its input drives the
// player in each mode (against a player that records its calls), the
// threshold band, inhibition, review, and how it finds its media file in
// the content folders (on the real video control).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AviFile.h"
#include "DialogDriving.h"
#include "FakeWebpane.h"
#include "MenuProbe.h"
#include "ProgramControls.h"
#include "RecordingPlayer.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/CAVIInstrument.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "win32/Path.h"

namespace animation_instrument_test {

using namespace testsupport;

// A review host whose recording holds one value.
class ReviewHost : public CTestHost {
 public:
  // Channel and time are ignored, so a test sets what review reads through the value member alone.
  double GetChannelValue(int, double) override { return value; }
  double value = 0.0;
};

// Gives each test a screen file with one animation instrument. A test calls Load first, then
// usually UseRecorder, then delivers samples and compares the text that the player recorded. Tests
// that rebuild the screen call TearDown and SetUp themselves.
class AnimationInstrument : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_GE(RegisterProgramControls(), 1);
  }

  // Builds the screen around control 6 and answers the loaded instrument. The common row is filled
  // first and the test's fill runs after it, so a test names just the fields it changes. Host lets
  // a test load the same screen into a different host class.
  template <class Host = CTestHost>
  CAVIInstrument& Load(const std::function<void(CRecAVIAnimation&)>& fill = {}, int type = CAVIInstrument::kVideoType) {
    AddPhysical(1, u"EMG");
    AddPhysical(2, u"Inhibit");
    AddControl(6, type, 0, 0, 300, 200);
    AddRow<CRecAVIAnimation>(screenPath, [&](CRecAVIAnimation& r) {
      FillEmgAnimationRow(r);
      if (fill) fill(r);
    });
    Host& screen = OpenScreen<Host>();
    screen.LoadScreenInstruments(false, true);
    auto* animation = dynamic_cast<CAVIInstrument*>(screen.FindInstrument(-1, 6, true));
    EXPECT_NE(animation, nullptr);
    return *animation;
  }

  // Puts the recording player in place of the loaded one, for a file of
  // `frames` frames at 15 frames per second.
  void UseRecorder(CAVIInstrument& animation, int frames = 100) {
    // Loading has already opened a player of its own, so the values that come with a file are set
    // here by hand to match the recorder.
    animation.m_player = &player;
    animation.m_numberOfFrames = frames;
    // Whole thousands of the rate count: a rate of 500 gives 0, which the test of a file without a
    // whole frame per second relies on.
    animation.m_frameRateDivisor = player.rate / 1000;
    animation.m_frameRate = 15;
    animation.StartDisplay();
    // StartDisplay makes player calls too; dropping them leaves the calls the test itself causes.
    player.calls.clear();
  }

  // Writes a small AVI into a category folder below the test's own content root. The rate of 20
  // over 1 is what the loaded instrument later reports as 20 frames per second.
  void WriteMovie(const std::string& folder, const std::string& name, int frames) {
    const std::filesystem::path path = dir.path() / "AVI" / folder;
    std::filesystem::create_directories(path);
    ASSERT_TRUE(testavi::WriteAvi((path / name).string(), {16, 16, frames, 20, 1}, [](int f) { return uint32_t(f); }));
  }

  RecordingPlayer player;
};

// Covers how the mode and its three switches turn one value into player calls. With 100 frames,
// mode 1 gives value * 99 / 100 cut to a whole frame, so 50 gives 49. Mode 2 takes the value as
// the frame itself, 7.9 giving 7, and the direction switch mirrors it to 99 - 7 = 92. Mode 0
// compares with the threshold, where exactly 50 still pauses.
TEST_F(AnimationInstrument, EachModeTurnsTheValueIntoFramesSpeedsOrPlayState) {
  CAVIInstrument& animation = Load();
  UseRecorder(animation);
  struct Case {
    int mode;
    bool toSpeed, direction, bothWays;
    float value;
    const char* calls;
  } cases[] = {
      {1, false, false, false, 50.0f, "GotoFrame 49"},
      {1, false, false, false, 100.0f, "GotoFrame 99"},
      {1, false, false, false, -5.0f, "GotoFrame 0"},
      {1, false, true, false, 100.0f, "GotoFrame 0"},
      {1, true, false, false, 0.0f, "SetSpeed 0; Play"},
      {1, true, false, false, 50.0f, "SetSpeed 1000; Play"},
      {1, true, false, false, 100.0f, "SetSpeed 2000; Play"},
      {1, true, true, false, 0.0f, "SetSpeed 2000; Play"},
      {3, false, false, false, 75.0f, "GotoFrame 74"},
      {2, false, false, false, 7.9f, "GotoFrame 7"},
      {2, false, true, false, 7.9f, "GotoFrame 92"},
      {0, false, false, false, 60.0f, "Play"},
      {0, false, false, false, 50.0f, "Pause"},
      {0, false, false, true, 60.0f, "EnableSound 0; SetSpeed 1000; Play"},
      {0, false, true, true, 60.0f, "EnableSound 0; SetSpeed -1000; Play"},
      {0, false, true, true, 40.0f, "EnableSound 0; SetSpeed 1000; Play"},
  };
  // Matters to the mode 0 rows, which play above 50; the other rows do not depend on it.
  animation.m_threshold1 = 50.0;
  for (const Case& c : cases) {
    animation.m_mode = static_cast<std::uint8_t>(c.mode);
    animation.m_toSpeed = c.toSpeed;
    animation.m_direction = c.direction;
    animation.m_playBothWays = c.bothWays;
    // Without a reset between rows, a request equal to the one before could be taken for a repeat:
    // the third and fourth rows both expect GotoFrame 0.
    animation.ResetDisplay();
    player.calls.clear();
    Deliver(animation, {c.value});
    EXPECT_EQ(player.Take(), c.calls) << "mode " << c.mode << " value " << c.value;
  }
}

TEST_F(AnimationInstrument, ARequestRepeatedReachesThePlayerOnce) {
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) { r.ThresholdValue = 50; });
  UseRecorder(animation);
  struct Case {
    int mode;
    std::vector<float> values;
    const char* calls;
  } cases[] = {
      {2, {12.0f, 12.0f, 13.0f}, "GotoFrame 12; GotoFrame 13"},
      {1, {50.0f, 50.5f, 51.0f}, "GotoFrame 49; GotoFrame 50"},
      {0, {60.0f, 70.0f, 40.0f, 45.0f, 55.0f}, "Play; Pause; Play"},
  };
  for (const Case& c : cases) {
    animation.m_mode = static_cast<std::uint8_t>(c.mode);
    animation.ResetDisplay();
    player.calls.clear();
    // One block per value, so the repeats are recognised across blocks and not just within one.
    for (float value : c.values) Deliver(animation, {value});
    EXPECT_EQ(player.Take(), c.calls) << "mode " << c.mode;
  }
  // Any other call lets the same request through again.
  animation.PauseDisplay();
  animation.ResumeDisplay();
  // The last request of the loop was Play for 55 as well, so the Play expected below shows that
  // Pause and Resume ended the repetition.
  Deliver(animation, {55.0f});
  EXPECT_EQ(player.Take(), "Pause; Resume; Play");
}

TEST_F(AnimationInstrument, AfterTheDataRestartTheDampedFrameNoLongerLeansOnTheOldRunsValue) {
  CAVIInstrument& animation = Load();
  UseRecorder(animation);
  // Five samples a second damped over four seconds: a quarter of each step.
  animation.m_dampingPeriod[0] = 4.0;
  // The input's callback is called directly because this test has to choose each block's time and
  // startSpan.
  InputDescriptor input;
  ASSERT_TRUE(animation.GetDataInput(0, input));
  auto deliver = [&](std::vector<float> samples, double time, float mark) {
    ConsumerBlockInfo info;
    info.time = time;
    info.period = 0.2;
    info.effectiveRate = 5;
    info.startSpan = mark;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  };
  // The first value is shown undamped: 80 * 99 / 100 = 79.2, frame 79. Its mark of 0 lies before
  // the block's time, so the block counts as valid data.
  deliver({80.0f}, 1.0, 0.0f);
  EXPECT_EQ(player.Take(), "GotoFrame 79");
  // The buffer restarted (its mark is the no-data value) and the new run
  // has not filled the block's first two samples: they are a gap the
  // damping closes over, not two more samples of 80.
  deliver({acq::kNoData, acq::kNoData, 20.0f}, 2.0, acq::kNoData);
  // The value is 35, three quarters of the way from 80 to 20: a quarter for each of the block's
  // three sample periods. 35 * 99 / 100 = 34.65 gives frame 34. Two gap samples filled with 80
  // would leave a single quarter, 65, and frame 64.
  EXPECT_EQ(player.Take(), "GotoFrame 34");
}

TEST_F(AnimationInstrument, TheMenuFollowsTheInputTheModeAndReview) {
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) {
    r.Mode = 0;
    r.DualThreshold = TRUE;
    r.AutoScaling = TRUE;
  });
  // The rows change one circumstance at a time against the first: an on/off input, a running
  // review, a running live session. Absent means that the entry is missing from the popup, Greyed
  // that it is there but cannot be chosen.
  struct Case {
    std::uint8_t fromCounter;
    bool review, running;
    Item autoScale, centre, mute, output, restart, settings;
  } cases[] = {
      {0, false, false, Item::Checked, Item::Greyed, Item::Greyed, Item::Checked, Item::Enabled, Item::Enabled},
      {2, false, false, Item::Greyed, Item::Greyed, Item::Greyed, Item::Absent, Item::Enabled, Item::Enabled},
      // The settings can change while a recording is replayed, not while a
      // live session runs.
      {0, true, true, Item::Checked, Item::Greyed, Item::Absent, Item::Absent, Item::Greyed, Item::Enabled},
      {0, false, true, Item::Checked, Item::Greyed, Item::Greyed, Item::Checked, Item::Enabled, Item::Greyed},
  };
  for (const Case& c : cases) {
    animation.m_fromCounter = c.fromCounter;
    // Set again for each row, because building the menu for the on/off input switches it off, as
    // the last check of the loop expects.
    animation.m_autoScaling = true;
    TheReviewState().sessionMode = c.review ? kSessionReview : kSessionLive;
    TheReviewState().running = c.running;
    CMenu menu;
    const HMENU popup = animation.BuildContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ItemOf(popup, CValueAnimation::kAutoScale), c.autoScale) << int(c.fromCounter) << c.review << c.running;
    EXPECT_EQ(ItemOf(popup, CValueAnimation::kSettings), c.settings);
    EXPECT_EQ(ItemOf(popup, CValueAnimation::kCentre), c.centre);
    EXPECT_EQ(ItemOf(popup, CValueAnimation::kMute), c.mute);
    EXPECT_EQ(ItemOf(popup, CValueAnimation::kOutputAbove), c.output);
    EXPECT_EQ(ItemOf(popup, CAVIInstrument::kRewind), c.restart);
    // An on/off input has no scale to range automatically.
    EXPECT_EQ(animation.m_autoScaling, c.fromCounter < 2);
  }
}

// Every mode opens the same settings dialog under the same entry text.
TEST_F(AnimationInstrument, TheSettingsEntryReadsTheSameInEveryMode) {
  for (const std::uint8_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(int(mode));
    // The row's mode is set before loading, so the instrument comes up in that mode instead of
    // being switched afterwards.
    CAVIInstrument& animation = Load([&](CRecAVIAnimation& r) { r.Mode = mode; });
    CMenu menu;
    const HMENU popup = animation.BuildContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    CString text;
    CMenu::FromHandle(popup)->GetMenuString(CValueAnimation::kSettings, text, MF_BYCOMMAND);
    EXPECT_EQ(text, LoadLangString(1078));
    // Each mode needs a fresh screen file, since Load adds the same channels and control 6 again.
    // The closing SetUp leaves a fixture that the framework's own TearDown can take down.
    TearDown();
    // The old host went with the screen, so the pointer must not outlive it.
    host = nullptr;
    SetUp();
  }
}

TEST_F(AnimationInstrument, InReviewAPagesWindowAnswersARightClickWithTheMenu) {
  // Set before Load, so that the page's window comes up in review.
  TheReviewState().sessionMode = kSessionReview;
  CAVIInstrument& animation = Load({}, CAVIInstrument::kHtml5Type);
  // The popup is answered with 0, as when the user closes it without choosing.
  responder.OnPopupMenu(0);
  animation.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(responder.Requests().empty()) << "a left click does nothing";
  animation.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  // The left click left no request behind, so the single one here belongs to the right click.
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].kind, win32::ModalKind::PopupMenu);
}

// A page has no player control of its own to catch keys, so its window
// takes them outside review: Tab there selects the next instrument, as it
// does from any instrument, instead of moving the dialog focus.
TEST_F(AnimationInstrument, OutsideReviewTabOnAPagesWindowSelectsTheNextInstrument) {
  for (int mode : {kSessionLive, kSessionReview}) {
    SCOPED_TRACE(mode);
    // The framework has already run SetUp once, so each pass first takes that state down and
    // starts anew.
    TearDown();
    SetUp();
    TheReviewState().sessionMode = mode;
    CAVIInstrument& animation = Load({}, CAVIInstrument::kHtml5Type);
    animation.SetFocus();
    MSG tab{animation.m_hWnd, WM_KEYDOWN, VK_TAB, 1};
    // As the message loop does: the windows above get their say first.
    if (!CWnd::WalkPreTranslateTree(host->m_hWnd, &tab)) DispatchMessage(&tab);
    // The screen holds a single instrument, so the next one after it is itself. In review the key
    // must leave the current instrument alone.
    EXPECT_EQ(TheReviewState().currentInstrument == &animation, mode == kSessionLive);
  }
}

TEST_F(AnimationInstrument, TheScaleShowsTheOutputInColourAndFollowsTheValue) {
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) {
    r.Mode = 0;
    r.ThresholdValue = 50;
    r.ColorChange = 2;
    r.Color = RGB(0, 0, 200);
    r.ColorFeedback = RGB(0, 200, 0);
    r.AutoScaling = TRUE;
  });
  UseRecorder(animation);
  // Reads the colour back from the scale control itself, through its property 14, so the check
  // covers what the control received and not merely the instrument's fields.
  auto signal = [&] {
    LONG color = 0;
    animation.m_scale.GetProperty(14, VT_I4, &color);
    return static_cast<COLORREF>(color);
  };
  // 60 lies above the threshold of 50 and takes ColorFeedback; 40 below takes Color.
  Deliver(animation, {60.0f});
  EXPECT_EQ(signal(), RGB(0, 200, 0));
  EXPECT_EQ(animation.GetFeedbackColor(), static_cast<int>(RGB(0, 200, 0)));
  Deliver(animation, {40.0f});
  EXPECT_EQ(signal(), RGB(0, 0, 200));
  // A value past the end moves the range around it, keeping its width.
  Deliver(animation, {130.0f});
  EXPECT_LT(animation.m_minimum, 130.0);
  EXPECT_GT(animation.m_maximum, 130.0);
  // The width of 100 is compared with a tolerance because the moved ends are computed in floating
  // point.
  EXPECT_NEAR(animation.m_maximum - animation.m_minimum, 100.0, 1e-6);
}

TEST_F(AnimationInstrument, ARightClickOnTheFrameOrAChildOpensTheMenu) {
  CAVIInstrument& animation = Load();
  responder.OnPopupMenu(0);
  // The border gets non-client messages, and a click on a child window reaches the parent as
  // WM_PARENTNOTIFY with the button message in the low word. Both ways must lead to the menu.
  animation.SendMessage(WM_NCRBUTTONDOWN, HTBORDER, MAKELPARAM(20, 20));
  animation.SendMessage(WM_PARENTNOTIFY, MAKEWPARAM(WM_RBUTTONDOWN, 0), MAKELPARAM(5, 5));
  // One popup for each of the two messages; a click handled twice would show here as a third.
  ASSERT_EQ(responder.Requests().size(), 2u);
  for (const win32::ModalRequest& request : responder.Requests()) EXPECT_EQ(request.kind, win32::ModalKind::PopupMenu);
}

// On the designer's canvas the name line runs over the top of the scale;
// the scale is drawn over it there, as it is wherever the two meet.
TEST_F(AnimationInstrument, InDesignTheScaleLiesOverTheNameLine) {
  AddPhysical(1, u"EMG");
  AddControl(6, CAVIInstrument::kVideoType, 0, 0, 300, 200);
  AddRow<CRecAVIAnimation>(screenPath, [](CRecAVIAnimation& r) {
    FillEmgAnimationRow(r);
    r.Name = u"Waves";
  });
  CTestHost& screen = OpenScreen<CTestHost>();
  // Load is not used here because design mode has to be set between opening the screen and loading
  // its instruments.
  screen.m_designMode = true;
  screen.LoadScreenInstruments(false, true);
  auto* animation = dynamic_cast<CAVIInstrument*>(screen.FindInstrument(-1, 6, true));
  ASSERT_NE(animation, nullptr);
  const HWND scale = animation->m_scale.m_hWnd;
  const HWND name = ::GetDlgItem(animation->m_hWnd, CAVIInstrument::kNameId);
  // Reads the style bit, since IsWindowVisible would also depend on whether the parent windows are
  // shown.
  const auto shown = [](HWND child) { return (::GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE) != 0; };
  ASSERT_TRUE(shown(scale) && shown(name));
  CRect scaleRect, nameRect, overlap;
  ::GetWindowRect(scale, &scaleRect);
  ::GetWindowRect(name, &nameRect);
  // The stacking order matters just where the two windows meet, so the test first makes sure that
  // they overlap.
  ASSERT_TRUE(overlap.IntersectRect(&scaleRect, &nameRect));
  // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the first of the two met
  // is the upper one.
  HWND upper = ::GetWindow(animation->m_hWnd, GW_CHILD);
  while (upper && upper != scale && upper != name) upper = ::GetWindow(upper, GW_HWNDNEXT);
  EXPECT_EQ(upper, scale);
}

// The two marks of a band keep their own colours on the scale: orange for
// the first, light amber for the second.
TEST_F(AnimationInstrument, TheBandsMarksShowInTheirOwnColours) {
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) {
    r.Mode = 0;
    r.DualThreshold = TRUE;
    r.ThresholdValue = 30;
    r.Threshold2Value = 70;
  });
  CRect scale;
  animation.m_scale.GetClientRect(&scale);
  // Draws the scale and counts pixels of the exact colours. One pixel of each is enough, so the
  // marks' size and place are left open.
  const RenderProbe render(animation.m_scale.m_hWnd, "animation_band_marks");
  EXPECT_GT(render.Count(RGB(255, 128, 0), scale), 0);
  EXPECT_GT(render.Count(RGB(255, 214, 64), scale), 0);
}

// Both edges of the band are off in either setting: between 20 and 40 for above, outside them for
// the opposite, and exactly 20 or 40 for neither. A single threshold is strict in the same way.
TEST_F(AnimationInstrument, OneThresholdOrABandDecidesTheOutput) {
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) {
    r.Mode = 0;
    r.ThresholdValue = 20;
    r.Threshold2Value = 40;
    r.DualThreshold = TRUE;
  });
  struct Case {
    bool above;
    float value;
    bool on;
  } cases[] = {{true, 30, true},  {true, 20, false},  {true, 40, false}, {true, 10, false},
               {false, 10, true}, {false, 50, true}, {false, 30, false}, {false, 40, false}};
  for (const Case& c : cases) {
    animation.m_outputAbove = c.above;
    EXPECT_EQ(animation.IsOutputOn(c.value), c.on) << c.above << " " << c.value;
  }
  // Without the band the second threshold no longer counts: 20 is still off and 20.5 is on.
  animation.m_dualThreshold = false;
  animation.m_outputAbove = true;
  EXPECT_FALSE(animation.IsOutputOn(20.0f));
  EXPECT_TRUE(animation.IsOutputOn(20.5f));
}

TEST_F(AnimationInstrument, AnInhibitingChannelPausesAndResetsToTheStartFrame) {
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) {
    r.InhibitByChannel = TRUE;
    r.InhibitByControlID = 2;
    r.InhibitBy = u"Inhibit";
    r.ResetOnInhibit = TRUE;
    r.StartFrame = 3;
  });
  UseRecorder(animation);
  // The recorder stands in for a file opened at load, so the start frame is put in by hand; the
  // reset below goes to this position.
  animation.m_startPosition = 3;
  // The last argument picks input 1, the inhibiting channel. Its 60 makes no player call by
  // itself; the pause comes with the next value of the main channel.
  Deliver(animation, {60.0f}, 1);
  Deliver(animation, {50.0f});
  EXPECT_EQ(player.Take(), "Pause; GotoFrame 3");
  Deliver(animation, {20.0f, 1e38f}, 1);  // the last valid sample counts
  Deliver(animation, {50.0f});
  // The inhibition is lifted by 20, since the 1e38 after it is a missing value. The 50 then gives
  // frame 49 as usual.
  EXPECT_EQ(player.Take(), "GotoFrame 49");
}

// In review the value comes from the host at the review time and not from delivered blocks. Modes
// 1 and 2 move to 49 and 50, while modes 0 and 3 leave the player alone.
TEST_F(AnimationInstrument, ReviewFollowsOnlyTheFrameAndSpeedModes) {
  TheReviewState().sessionMode = kSessionReview;
  TheReviewState().reviewTime = 2.0;
  CAVIInstrument& animation = Load<ReviewHost>();
  // Load<ReviewHost> created the host, so the cast gives back its real type.
  static_cast<ReviewHost*>(host)->value = 50.0;
  UseRecorder(animation);
  struct Case {
    int mode;
    const char* calls;
  } cases[] = {{1, "GotoFrame 49"}, {2, "GotoFrame 50"}, {0, ""}, {3, ""}};
  for (const Case& c : cases) {
    animation.m_mode = static_cast<std::uint8_t>(c.mode);
    // The recording holds 50 throughout, so without clearing this flag a later mode could be taken
    // as already shown.
    animation.m_hadShownValue = false;
    animation.RefreshValue();
    EXPECT_EQ(player.Take(), c.calls) << "mode " << c.mode;
  }
}

TEST_F(AnimationInstrument, AFileWithoutAWholeFramePerSecondLeavesThePlayerStanding) {
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) {
    r.Mode = 0;
    r.ThresholdValue = 50;
  });
  // Set before UseRecorder, which derives the divisor from it: 500 / 1000 is 0.
  player.rate = 500;
  UseRecorder(animation);
  // Opening the file works out the divisor anew and must arrive at 0 too; the calls expected next
  // are those of the opening.
  ASSERT_TRUE(animation.OpenMediaFile());
  EXPECT_EQ(animation.m_frameRateDivisor, 0);
  EXPECT_EQ(player.Take(), "SetLoop 0; SetSpeed 0; GotoFrame 0");
  animation.m_playBothWays = true;
  Deliver(animation, {60.0f});
  // The same case at a whole rate gives SetSpeed 1000; here the speed stays 0, so the picture
  // stands although Play is called.
  EXPECT_EQ(player.Take(), "EnableSound 0; SetSpeed 0; Play");
  // Mode 3 on a file without frames shows nothing; on a scale without a
  // span it keeps the first frame.
  animation.m_mode = CAVIInstrument::kScaleIndependent;
  animation.m_numberOfFrames = 0;
  Deliver(animation, {61.0f});
  animation.m_numberOfFrames = 10;
  animation.m_minimum = animation.m_maximum = 100.0;
  Deliver(animation, {62.0f});
  // Checks both deliveries together: 61 adds no call, and 62 gives the single GotoFrame 0.
  EXPECT_EQ(player.Take(), "GotoFrame 0");
}

TEST_F(AnimationInstrument, AMovedFileIsFoundInItsNewCategoryWhichTheRowThenKeeps) {
  // The file lies in the folder of category 3 while the row names category 2, so loading has to
  // search.
  WriteMovie("Linear", "wave.avi", 120);
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) {
    r.FileName = u"wave.avi";
    r.Category = 2;
    r.StartFrame = 500;
  });
  EXPECT_EQ(animation.m_category, 3);
  EXPECT_EQ(animation.m_numberOfFrames, 120);
  // The stored start frame of 500 is cut to the last of 120 frames, counted from 0.
  EXPECT_EQ(animation.m_startPosition, 119);
  EXPECT_EQ(animation.m_frameRate, 20);  // mode 1 follows the file's rate
  // The row is read again from the screen's database, which shows that the new category was stored
  // and not just held in the instrument.
  CRecAVIAnimation row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 6), CInstrument::kLoaded);
  EXPECT_EQ(row.Category, 3);
}

// The running program names a file that no category folder holds; the
// instrument stays on the screen without an animation.
TEST_F(AnimationInstrument, AFileInNoCategoryIsNamedInAnErrorBox) {
  // Set up before Load, because the box appears while the screen loads.
  responder.OnMessageBox(u"gone.avi", IDOK);
  CAVIInstrument& animation = Load([](CRecAVIAnimation& r) { r.FileName = u"gone.avi"; });
  std::vector<std::u16string> boxes;
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.caption + u"|" + request.text);
  // Comparing the whole list also proves that the box appears once.
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(1051) + u"|" + Text(1044) + u"gone.avi"});
  EXPECT_EQ(animation.m_numberOfFrames, 0);
}

TEST_F(AnimationInstrument, AnHtmlAnimationPlaysItsPageInTheWebViewBesideTheScale) {
  std::filesystem::create_directories(dir.path() / "HTML5" / "Other" / "waves");
  std::ofstream(dir.path() / "HTML5" / "Other" / "waves" / "index.html") << "<html></html>";
  fake_webpane::FakePage page;
  fake_webpane::g_page = &page;
  // The page's folder, the fake page and the web view must all be in place before Load, which
  // creates the page.
  SetWebpane(&fake_webpane::kFake);
  {
    CAVIInstrument& animation = Load(
        [](CRecAVIAnimation& r) {
          r.FileName = u"waves";
          r.Category = 0;
          r.Stretch = TRUE;  // fitted to the room beside the scale
        },
        CAVIInstrument::kHtml5Type);
    EXPECT_TRUE(page.created);
    const std::u16string tail = u"/HTML5/Other/waves/index.html";
    ASSERT_GE(page.url.size(), tail.size());
    // The test's folder differs from run to run, so just the end of the address is compared.
    EXPECT_EQ(page.url.substr(page.url.size() - tail.size()), tail);
    EXPECT_EQ(animation.m_numberOfFrames, page.frames);
    EXPECT_EQ(animation.m_frameRate, 12) << "a page's nominal rate";
    // Laid out right of the scale.
    ASSERT_FALSE(page.bounds.empty());
    CRect scale;
    animation.m_scale.GetWindowRect(&scale);
    EXPECT_GE(page.bounds.back().left, scale.Width() - 1);  // the box's centre is a whole pixel
    animation.StartDisplay();
    page.scripts.clear();
    Deliver(animation, {50.0f});
    ASSERT_FALSE(page.scripts.empty());
    // The page has 120 frames, so 50 gives 50 * 119 / 100 = 59.5, cut to 59.
    EXPECT_EQ(page.scripts.back(), "SetCurrentFrame(60)");  // frame 59, counted from 1 by the page
    // The window is destroyed before the last check, since page.deleted is set when the instrument
    // lets go of its page.
    host->DestroyWindow();
    host = nullptr;
  }
  EXPECT_TRUE(page.deleted);
  // The web view is shared by the whole program, so later tests must not find the fake in it.
  SetWebpane(nullptr);
}

// A page may tell its frames only after it has loaded: when it says so the
// settings dialog counts them again and starts from the first.
TEST_F(AnimationInstrument, TheSettingsDialogCountsAPagesFramesAgainWhenThePageSaysSo) {
  using S = CAnimationSettings;
  std::filesystem::create_directories(dir.path() / "HTML5" / "Other" / "waves");
  std::ofstream(dir.path() / "HTML5" / "Other" / "waves" / "index.html") << "<html></html>";
  fake_webpane::FakePage page;
  fake_webpane::g_page = &page;
  SetWebpane(&fake_webpane::kFake);
  CAVIInstrument& animation = Load(
      [](CRecAVIAnimation& r) {
        r.FileName = u"waves";
        r.StartFrame = 30;
      },
      CAVIInstrument::kHtml5Type);
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(
      S::IDD,
      [&](HWND hwnd) -> win32::ModalAnswer {
        // Setting a slider's position does not notify its parent, so the WM_HSCROLL below tells
        // the dialog about the 50.
        const HWND slider = ::GetDlgItem(hwnd, S::kSliderId);
        EXPECT_EQ(DialogItemText(hwnd, S::kFramesLabelId), Text(1386) + u": 120");
        ::SendMessage(slider, TBM_SETPOS, TRUE, 50);
        ::SendMessage(hwnd, WM_HSCROLL, 0, LPARAM(slider));
        // The page's count changes silently here; the dialog must keep showing 120 until the
        // matching event arrives.
        page.frames = 200;
        // Any other page event only gives the dialog its input back.
        ::EnableWindow(hwnd, FALSE);
        ::SendMessage(hwnd, CHTML5Container::kNotifyMessage, 2, 0);
        EXPECT_TRUE(::IsWindowEnabled(hwnd));
        EXPECT_EQ(DialogItemText(hwnd, S::kFramesLabelId), Text(1386) + u": 120");
        // The chosen position survives an event that is not about frames.
        EXPECT_EQ(::SendMessage(slider, TBM_GETPOS, 0, 0), 50);
        ::SendMessage(hwnd, CHTML5Container::kNotifyMessage, CHTML5Container::kFramesChanged, 0);
        EXPECT_EQ(DialogItemText(hwnd, S::kFramesLabelId), Text(1386) + u": 200");
        EXPECT_EQ(::SendMessage(slider, TBM_GETRANGEMAX, 0, 0), 200);
        // The recount puts the slider back from 50 to its first position, which is 1.
        EXPECT_EQ(::SendMessage(slider, TBM_GETPOS, 0, 0), 1);
        Click(hwnd, IDOK);
        return std::nullopt;
      },
      1);
  // SendMessage returns once the dialog has closed, so the checks below see its results.
  animation.SendMessage(WM_COMMAND, CValueAnimation::kSettings);
  EXPECT_EQ(animation.m_numberOfFrames, 200);
  CRecAVIAnimation row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 6), CInstrument::kLoaded);
  EXPECT_EQ(row.NumberOfFrames, 200);
  // The slider counts from 1 and the row from 0, so position 1 is stored as 0, replacing the 30
  // the row began with.
  EXPECT_EQ(row.StartFrame, 0);
  // Takes the instrument down while the local page and the fake web view still exist, as both are
  // used when it closes.
  host->DestroyWindow();
  host = nullptr;
  SetWebpane(nullptr);
}

TEST_F(AnimationInstrument, HtmlPagesAreLookedForUnderOtherThenInEveryCategory) {
  const std::filesystem::path html = dir.path() / "HTML5";
  std::filesystem::create_directories(html / "Other" / "waves");
  std::ofstream(html / "Other" / "waves" / "index.html") << "<html></html>";
  std::filesystem::create_directories(html / "loose");
  std::filesystem::create_directories(html / "Linear" / "steps");
  // A folder with an index.html answers that file, one without answers the folder itself. The name
  // loose lies directly under HTML5, steps is asked for in category 2 and found in 3, and none
  // keeps the category asked for.
  struct Case {
    const char16_t* name;
    int category;
    const char* tail;
    int found;
  } cases[] = {
      {u"waves", 0, "/HTML5/Other/waves/index.html", 0},
      {u"loose", 0, "/HTML5/loose", 0},
      {u"steps", 2, "/HTML5/Linear/steps", 3},
      {u"none", 1, "", 1},
  };
  for (const Case& c : cases) {
    // Starts at a value that no row expects, so a search that leaves it unset fails the check.
    int found = -1;
    const CString path = CAVIInstrument::LocateMedia(CAVIInstrument::kHtml5Type, c.category, c.name, found);
    const std::string native = win32::LiteralNativePath(static_cast<LPCTSTR>(path));
    EXPECT_TRUE(native.size() >= std::strlen(c.tail) &&
                native.compare(native.size() - std::strlen(c.tail), std::string::npos, c.tail) == 0)
        << native;
    // An empty tail matches any path, so the row for none needs this check to prove that nothing
    // was found.
    EXPECT_EQ(path.IsEmpty(), *c.tail == 0);
    EXPECT_EQ(found, c.found);
  }
}

}  // namespace animation_instrument_test
