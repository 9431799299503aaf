// The session window's commands over a recording: the tool bar's scale
// fields and their spins, the replay's jump by time, and the automatic
// rejection with its question about the segments there are.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ProbeInstrument.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/SessionEventStore.h"
#include "review/CSelectRejectionChannels.h"
#include "review/SessionWindowIds.h"
#include "win32/Responder.h"

using namespace sessionwnd;

namespace {

class ReviewCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    TheReviewState() = ReviewState{};
    ClearSessionSegmentList();
  }
  void TearDown() override {
    TheReviewState() = ReviewState{};
    ClearSessionSegmentList();
    if (frame_) frame_->DestroyWindow();
  }

  // A ready window of the mode with menu 1005 and its bars.
  CMainFrame& Open(int mode) {
    TheReviewState().sessionMode = mode;
    frame_ = NewSessionWindow(mode, true);
    EXPECT_TRUE(frame_->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                               MAKEINTRESOURCE(kMenu)));
    EXPECT_TRUE(frame_->CreateSessionBars());
    frame_->m_bInitialised = true;
    return *frame_;
  }

  // The probe selected on the window with its scale block.
  void Select(const ScaleInfo& scale) {
    probe_ = std::make_unique<CProbeInstrument>(frame_, 2, std::vector<int>{1});
    probe_->m_scale = scale;
    TheReviewState().currentInstrument = probe_.get();
    frame_->OnInstrumentSelected(nullptr);
  }
  void Deselect() {
    TheReviewState().currentInstrument = nullptr;
    TheSessionWindowGlobals().lastScaleInstrument = nullptr;
    probe_.reset();
  }

  CString FieldText(int k) const {
    CString text;
    frame_->m_wndScaleEdits[k].GetWindowText(text);
    return text;
  }
  bool FieldEnabled(int k) const { return ::IsWindowEnabled(frame_->m_wndScaleEdits[k].m_hWnd) != FALSE; }

  static ScaleInfo OneAxis(float minimum, float maximum, bool negatives) {
    ScaleInfo scale;
    scale.inputs = 1;
    scale.minimum[0] = minimum;
    scale.maximum[0] = maximum;
    scale.thresholdPresent[0][0] = scale.thresholdPresent[0][1] = true;
    scale.thresholds[0][0] = (minimum + maximum) / 2;
    scale.instrumentWords[0] = negatives ? 1 : 0;
    return scale;
  }

  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound{set};
  win32::ScriptedResponder responder;
  CMainFrame* frame_ = nullptr;
  std::unique_ptr<CProbeInstrument> probe_;
};

// Without an axis every field is empty and disabled, and so is the Y-axis
// button; a value beyond 2000 makes the spins step in whole units.
TEST_F(ReviewCommands, TheScaleFieldsShowTheSelectedInstrumentsBlock) {
  CMainFrame& frame = Open(kSessionLive);
  Select(ScaleInfo{});
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(FieldText(k), CString(u"")) << k;
    EXPECT_FALSE(FieldEnabled(k)) << k;
  }
  EXPECT_FALSE(frame.m_wndToolBar.IsButtonEnabled(kScale1));
  Deselect();

  ScaleInfo scale = OneAxis(10.0f, 50.0f, false);
  scale.thresholdPresent[0][1] = false;
  Select(scale);
  EXPECT_EQ(FieldText(0), CString(u"10"));
  EXPECT_EQ(FieldText(1), CString(u"50"));
  EXPECT_EQ(FieldText(2), CString(u"30"));
  EXPECT_TRUE(FieldEnabled(2));
  EXPECT_FALSE(FieldEnabled(3)) << "no second threshold";
  EXPECT_FALSE(frame.m_bWholeUnits);
  EXPECT_EQ(frame.m_wndScaleSpins[1].GetPos32(), 500) << "tenths";
  Deselect();

  Select(OneAxis(0.0f, 2500.0f, false));
  EXPECT_TRUE(frame.m_bWholeUnits);
  EXPECT_TRUE(frame.m_wndToolBar.IsButtonPressed(kScaleCoefficient));
  EXPECT_EQ(frame.m_wndScaleSpins[1].GetPos32(), 2500) << "whole units";
  Deselect();

  ScaleInfo locked = OneAxis(1.0f, 2.0f, false);
  locked.scaleLocked = true;
  Select(locked);
  EXPECT_EQ(FieldText(0), CString(u"1")) << "shown";
  EXPECT_FALSE(FieldEnabled(0)) << "but read only";
  Deselect();
}

// A selection dropped (as a stop does) empties the fields; picking the same
// instrument again shows its block again.
TEST_F(ReviewCommands, AnInstrumentSelectedAgainAfterADroppedSelectionShowsItsScale) {
  CMainFrame& frame = Open(kSessionLive);
  CProbeInstrument probe(&frame, 2, {1});
  probe.m_scale = OneAxis(10.0f, 50.0f, false);
  probe.SelectInstrument();
  ASSERT_EQ(FieldText(1), CString(u"50"));
  frame.DropCurrentInstrument();
  EXPECT_EQ(FieldText(1), CString(u""));
  probe.SelectInstrument();
  EXPECT_EQ(FieldText(0), CString(u"10"));
  EXPECT_EQ(FieldText(1), CString(u"50"));
  EXPECT_TRUE(FieldEnabled(1));
  Deselect();
}

// One read-only flag serves both axes: the second axis's minimum and
// maximum are shown but cannot be edited either.
TEST_F(ReviewCommands, AReadOnlyBlockLocksBothAxes) {
  CMainFrame& frame = Open(kSessionLive);
  ScaleInfo scale = OneAxis(1.0f, 2.0f, false);
  scale.inputs = 2;
  scale.minimum[1] = 3.0f;
  scale.maximum[1] = 4.0f;
  scale.scaleLocked = true;
  Select(scale);
  frame.SendMessage(WM_COMMAND, kScale2, 0);
  EXPECT_EQ(FieldText(0), CString(u"3"));
  EXPECT_FALSE(FieldEnabled(0));
  EXPECT_FALSE(FieldEnabled(1));
  Deselect();
}

// A typed minimum below zero stops at zero unless the axis takes negative
// values; the block handed back names the axis the fields show.
TEST_F(ReviewCommands, ATypedMinimumReachesTheShownAxisWithinItsBounds) {
  struct Case {
    const char* what;
    bool negatives;
    bool secondAxis;
    double typed;
    float expected;
  };
  const Case cases[] = {
      {"without negatives zero is the floor", false, false, -5.0, 0.0f},
      {"with negatives it goes below", true, false, -5.0, -5.0f},
      {"the second axis takes its own minimum", false, true, 1.5, 1.5f},
  };
  CMainFrame& frame = Open(kSessionLive);
  for (const Case& c : cases) {
    ScaleInfo scale = OneAxis(2.0f, 10.0f, c.negatives);
    scale.inputs = 2;
    scale.maximum[1] = 10.0f;
    scale.instrumentWords[1] = scale.instrumentWords[0];
    Select(scale);
    if (c.secondAxis) frame.SendMessage(WM_COMMAND, kScale2, 0);
    // Written as the user's locale writes it.
    frame.m_wndScaleEdits[0].SetValue(c.typed);
    frame.ApplyScaleEdit(0);
    const int axis = c.secondAxis ? 1 : 0;
    EXPECT_EQ(probe_->m_scale.reserved, axis) << c.what;
    EXPECT_FLOAT_EQ(probe_->m_scale.minimum[axis], c.expected) << c.what;
    if (c.secondAxis) frame.SendMessage(WM_COMMAND, kScale1, 0);
    Deselect();
  }
}

// In review the thresholds are not the fields' business: only minimum and
// maximum are shown, and a large threshold does not change the spins' unit.
TEST_F(ReviewCommands, ReviewRefreshesOnlyMinimumAndMaximum) {
  CMainFrame& frame = Open(kSessionReview);
  ScaleInfo scale = OneAxis(3.0f, 9.0f, false);
  scale.thresholds[0][0] = 5000.0f;
  Select(scale);
  EXPECT_EQ(FieldText(0), CString(u"3"));
  EXPECT_EQ(FieldText(1), CString(u"9"));
  EXPECT_FALSE(frame.m_bWholeUnits);
  EXPECT_EQ(frame.m_wndScaleSpins[0].GetPos32(), 30);
  Deselect();
}

// The sign of the field's value chooses the bound a spin step meets.
TEST_F(ReviewCommands, ASpinStepStopsAtTheBoundItsSignChooses) {
  struct Case {
    const char* what;
    float minimum, maximum;
    bool negatives;
    int field, delta;
    float expected;
  };
  const Case cases[] = {
      {"a positive minimum stops one below the maximum", 4.0f, 5.0f, false, 0, 20, 4.9f},
      {"a positive minimum within the range", 4.0f, 5.0f, false, 0, 3, 4.3f},
      {"a fraction steps from the next tenth away from zero", 4.01f, 5.0f, false, 0, 1, 4.2f},
      {"a negative maximum stops one above the minimum", -5.0f, -1.0f, true, 1, -50, -4.9f},
      {"a negative maximum within the range", -5.0f, -1.0f, true, 1, -10, -2.0f},
      {"without negatives a minimum at zero stays at zero", 0.0f, 5.0f, false, 0, -3, 0.0f},
      {"with negatives it goes below", 0.0f, 5.0f, true, 0, -3, -0.3f},
  };
  Open(kSessionLive);
  for (const Case& c : cases) {
    Select(OneAxis(c.minimum, c.maximum, c.negatives));
    frame_->StepScaleValue(c.delta, c.field);
    const float reached = c.field == 0 ? probe_->m_scale.minimum[0] : probe_->m_scale.maximum[0];
    EXPECT_NEAR(reached, c.expected, 1e-4) << c.what;
    Deselect();
  }
}

// A jump time outside the recording is refused with text 2156, one that is
// not a time with 2155; neither starts the replay.
TEST_F(ReviewCommands, AReplayJumpRefusesATimeOutsideTheSession) {
  struct Case {
    const char16_t* typed;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"00:01:00", u"La hora de salto se sale del alcance"},
      {u"ab:cd", u"Introduzca la hora utilizando el formato"},
  };
  for (const Case& c : cases) {
    CMainFrame& frame = Open(kSessionReplay);
    TheReviewState().sessionLength = 30.0;
    frame.m_nJumpOption = 0;
    frame.m_wndJumpEdit.SetWindowText(c.typed);
    int shown = 0;
    responder.OnMessageBox(c.message, [&] { ++shown; return INT_PTR(IDOK); });
    frame.SendMessage(WM_COMMAND, kJump, 0);
    EXPECT_EQ(shown, 1) << std::u16string(c.typed).size();
    EXPECT_FALSE(frame.m_bRunning);
    frame.DestroyWindow();
    frame_ = nullptr;
  }
}

// A replay that ends stands at its start, and so does its jump time: the
// field shows the start when it jumps by time and stays empty otherwise.
TEST_F(ReviewCommands, TheEndOfAReplayPutsTheJumpTimeBackToTheStart) {
  struct Case {
    UINT option;
    const char16_t* shown;
  };
  const Case cases[] = {{kJumpByTime, u"00:00:00"}, {kJumpByEvent, u""}};
  acq::Acquisition().m_values.reviewDuration = 30.0f;
  for (const Case& c : cases) {
    CMainFrame& frame = Open(kSessionReplay);
    TheReviewState().sessionLength = 30.0;
    frame.SendMessage(WM_COMMAND, c.option, 0);
    if (c.option == kJumpByTime) {
      // The first change after the option's own text is the program's.
      frame.m_wndJumpEdit.SetWindowText(u"00:00:20");
      frame.m_wndJumpEdit.SetWindowText(u"00:00:20");  // typed by the user
      ASSERT_EQ(frame.m_wndJumpSpin.GetPos32(), 20);
    }
    frame.FinishReplay();
    CString text;
    frame.m_wndJumpEdit.GetWindowText(text);
    EXPECT_EQ(std::u16string(text.GetString()), c.shown) << c.option;
    EXPECT_EQ(frame.m_wndJumpSpin.GetPos32(), 0) << c.option;
    frame.DestroyWindow();
    frame_ = nullptr;
  }
  acq::Acquisition().m_values.reviewDuration = 0.0f;
}

// Video sound switches while the session does not run, and its mark
// follows; while it runs the item is greyed.
TEST_F(ReviewCommands, VideoSoundSwitchesWhileTheSessionDoesNotRun) {
  const int before = GlobalOptions.VideoSound;
  GlobalOptions.VideoSound = 0;
  CMainFrame& frame = Open(kSessionLive);
  frame.m_nCameras = 1;
  frame.m_bVideoSoundAvailable = true;
  ASSERT_TRUE(ItemEnabledBy(frame, kVideoSound));
  frame.SendMessage(WM_COMMAND, kVideoSound, 0);
  EXPECT_EQ(GlobalOptions.VideoSound, 1);
  EXPECT_TRUE(frame.GetMenu()->GetMenuState(kVideoSound, MF_BYCOMMAND) & MF_CHECKED);
  frame.SendMessage(WM_COMMAND, kVideoSound, 0);
  EXPECT_EQ(GlobalOptions.VideoSound, 0);
  EXPECT_FALSE(frame.GetMenu()->GetMenuState(kVideoSound, MF_BYCOMMAND) & MF_CHECKED);
  frame.m_bRunning = true;
  EXPECT_FALSE(ItemEnabledBy(frame, kVideoSound));
  frame.m_bRunning = false;
  GlobalOptions.VideoSound = before;
}

// After the rules were chosen, question 472 decides what becomes of the
// segments there are: Yes clears them, No keeps them, Cancel ends the
// command. Outside review nothing happens after the dialog.
TEST_F(ReviewCommands, AutomaticRejectionAsksAboutTheSegmentsThereAre) {
  struct Case {
    int mode;
    INT_PTR answer;
    int asked;
    int segmentsLeft;
  };
  const Case cases[] = {
      {kSessionReview, IDYES, 1, 0},
      {kSessionReview, IDNO, 1, 1},
      {kSessionReview, IDCANCEL, 1, 1},
      {kSessionReplay, IDYES, 0, 1},
  };
  // The session's working copy, which the dialog edits.
  const std::filesystem::path workingCopy = sessiontest::DataRoot() / "SettingsTemp.dat";
  std::filesystem::copy_file(sessiontest::AppFolder() / "Settings.emp", workingCopy);
  ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(workingCopy), false, true));
  // The question first, so that the catch-all of the dialog's notices never
  // takes it.
  int asked = 0;
  INT_PTR answer = IDCANCEL;
  responder.OnMessageBox(u"segmentos de rechazo existentes", [&] { ++asked; return answer; });
  // The dialog itself is the review folder's business: here it only says
  // OK, after the notices it gives without a channel set.
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  responder.OnDialog(CSelectRejectionChannels::IDD, INT_PTR(IDOK));
  for (const Case& c : cases) {
    ClearSessionSegmentList();
    AddSessionSegments({TSessionSegment{1.0, 2.0, 1, {}}});
    CMainFrame& frame = Open(c.mode);
    asked = 0;
    answer = c.answer;
    frame.SendMessage(WM_COMMAND, kAutoRejection, 0);
    EXPECT_EQ(asked, c.asked) << c.mode << " " << c.answer;
    EXPECT_EQ(GetSessionSegmentCount(), c.segmentsLeft) << c.mode << " " << c.answer;
    frame.DestroyWindow();
    frame_ = nullptr;
  }
}

}  // namespace
