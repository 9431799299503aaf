// A replay's speed against its stimulus instrument: stimuli are presented
// at the recording's own speed only, so a faster or slower replay that is
// presenting them stops them with the notice at once; a paused or stopped
// replay leaves the instrument as it is.
#include <gtest/gtest.h>

#include "SessionWindowSupport.h"
#include "instruments/CEPInstrument.h"
#include "instruments/tests/FakeStimulux.h"
#include "instruments/tests/ProgramTextsSetup.h"
#include "win32/Responder.h"

namespace {

TEST(ReplaySpeedStimulus, OnlyAReplayPresentingStimuliStopsThemAtAnotherSpeed) {
  LoadProgramTexts();
  win32::ScriptedResponder answers;
  answers.OnMessageBox(u"", IDOK);
  struct Case {
    const char* name;
    bool running, paused, stopped;
  };
  for (const Case& c : {Case{"running", true, false, true}, Case{"paused", true, true, false},
                        Case{"not started", false, false, false}}) {
    SCOPED_TRACE(c.name);
    ep_test::FakeStimuluxClass stimulux;
    TheReviewState() = ReviewState{};
    TheReviewState().sessionMode = kSessionReplay;
    TheEPProgramState() = EPProgramState{};
    auto* frame = new TestSessionWindow(kSessionReplay);
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    auto* ep = new CEPInstrument(frame);
    ASSERT_TRUE(ep->Create(CEPInstrument::kTemplateId, frame->ClientWindow()));
    ep->StartDisplay();
    ASSERT_EQ(ep_test::FakeCalls().back(), "Play");
    frame->m_bRunning = c.running;
    frame->m_bPaused = c.paused;
    frame->SetReplaySpeed(500);
    EXPECT_EQ(TheReviewState().connectedChannelsWindow != nullptr, c.stopped) << "text 1423";
    EXPECT_EQ(ep_test::FakeCalls().back() == "Stop", c.stopped);
    CInstrument::CloseConnectedChannelsWindow();
    frame->m_bRunning = frame->m_bPaused = false;
    frame->DestroyWindow();
  }
  TheReviewState() = ReviewState{};
}

}  // namespace
