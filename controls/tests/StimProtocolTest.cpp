// The protocols on a stepped clock: what shows, with which marker, and
// whether a sound plays at the start of every wait; the cycle-data check,
// pause and resume, Stop and Reset, the group pictures and the log.
#include <random>

#include "StimuluxHost.h"

namespace stimulux_test {

using StimProtocol = StimuluxTest;

// Google Test prints mismatched frames through this operator. The colours come out in hex, and the
// switch back to decimal keeps the stream's later numbers, such as the next frame's time,
// readable.
std::ostream& operator<<(std::ostream& out, const Frame& f) {
  return out << "{" << f.t << ", " << std::hex << f.picture << ", " << f.marker << std::dec << ", " << f.sound << "}";
}
// Vector comparisons in the tests rest on this: all four fields must agree, so a frame that
// differs only in its sound, or by one millisecond, fails.
bool operator==(const Frame& a, const Frame& b) {
  return a.t == b.t && a.picture == b.picture && a.marker == b.marker && a.sound == b.sound;
}

// Entry 0 is the focus picture. The stimuli follow two per slot in the order A1, A2, B1, B2, so
// picture p of slot s is entry 2 * (s - 1) + p: the first picture of B1, slot 3, is entry 5.
constexpr COLORREF kFocus = kColours[0];
constexpr COLORREF kA1_1 = kColours[1], kA1_2 = kColours[2], kA2_1 = kColours[3], kB1_1 = kColours[5],
                   kB2_1 = kColours[7];

TEST_F(StimProtocol, SingleCyclesLastIriFromTheirOnset) {
  SetAllPictures();
  OpenLog();
  SetSlot(1, 2, 0.5f);
  stim_->put_DelayPeriod(1.0f);
  ASSERT_EQ(stim_->Play(), S_OK);
  // A cycle is last flag, target flag, IRI and ISI, the times in seconds. Frame times are
  // milliseconds from the first onset, so an IRI of 2.0 puts the second onset at 2000.
  const std::vector<Frame> frames = Drive({{false, false, 2.0f, 0.0f}, {true, false, 2.0f, 0.0f}});
  // Picture 500 ms with the sound, focus, the sound stopped 500 ms before
  // the next onset 2000 ms after this one.
  const std::vector<Frame> expected = {
      {0, kA1_1, kWhite, true},    {500, kFocus, kBlack, true},  {1500, kFocus, kBlack, false},
      {2000, kA1_1, kWhite, true}, {2500, kFocus, kBlack, true}, {3500, kFocus, kBlack, false},
  };
  EXPECT_EQ(frames, expected);
  const std::string log = LogText();
  EXPECT_NE(log.find("1.   Protocol type:      SINGLE \n2.   Visual Stim Option A1:  Single \n"
                     "3.   One Image Duration:      0.500000 \n\n"),
            std::string::npos);
  // DelayPeriod 1.0 s: the wait after the start-up wait is negative.
  EXPECT_NE(log.find("ActiveX requested to wait for 2500 milliseconds.\tActual Waiting Time was:  2500 \n"
                     "*** ERROR! We are asked to wait with negative duration! Just use 0 sec instead.\n"
                     "ActiveX requested to wait for 0 milliseconds.\tActual Waiting Time was:  0 \n"),
            std::string::npos);
  EXPECT_NE(log.find("//* SetCycleData is called with :bLastCycle = 1; bTargetType = 0; fIRI = 2.000000; "
                     "fISI = 0.000000  *//\n"),
            std::string::npos);
  // The two waits add up to the 1500 ms at which the expected frames show the sound stopped: 500
  // for the picture, then 1000 on focus.
  EXPECT_NE(log.find("*** Stim A1_1 displayed ***\nActiveX requested to wait for 500 milliseconds.\t"
                     "Actual Waiting Time was:  500 \n*** Focus displayed ***\n"
                     "ActiveX requested to wait for 1000 milliseconds.\t"),
            std::string::npos);

  // The last cycle leaves the control playing: Play starts nothing until
  // Stop.
  for (int i = 0; i < 50; ++i) win32::test::PumpMessages();
  // S_OK alone does not tell whether a protocol was started, so the test sleeps to give one time
  // to reach a wait and then asks the probe.
  EXPECT_EQ(stim_->Play(), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Preset to the opposite of the expected answer, so a probe call that writes nothing fails the
  // check.
  BOOL waiting = TRUE;
  LONG until = 0;
  probe_->ProtocolWait(&waiting, &until);
  EXPECT_FALSE(waiting);
  EXPECT_EQ(stim_->Stop(), S_OK);
  EXPECT_EQ(stim_->Play(), S_OK);
  // After Stop, Play begins with the start-up wait again, which ends 2500 ms from the present time
  // of the stepped clock.
  EXPECT_EQ(NextPark(), static_cast<LONG>(timeGetTime() + 2500));
}

TEST_F(StimProtocol, HeaderLinesOfEachProtocol) {
  OpenLog();
  // A1 single, A2 alternating (3 cycles), B1 group, B2 single.
  stim_->put_VisualStimOption(2, 1);
  stim_->put_NumberOfCycles(2, 3);
  stim_->put_VisualStimOption(3, 2);
  // The slots get 0.25, 0.5, 0.75 and 1.0 s, all different, so a header line that takes the
  // duration of the wrong slot cannot match.
  for (SHORT slot = 1; slot <= 4; ++slot) stim_->put_StimDuration(slot, 0.25f * slot);
  struct Case {
    SHORT protocol;
    const char* header;
  };
  // The texts are matched literally, with their uneven numbering and spacing. Protocol 0 comes
  // last because the alternating check after the loop runs with the type that the last case leaves
  // set.
  const Case cases[] = {
      {1,
       "1.   Protocol type:      SINGLE GO/NOGO \n2.   Visual Stim Option A1:  Single \n"
       "2.1   Visual Stim Option B1:  Group \n3.   One Image Duration for A1:      0.250000 \n"
       "3.1  One Image Duration for B1:      0.750000 \n\n"},
      {2,
       "1.   Protocol type:      DUAL \n2.   Visual Stim Option A1:  Single \n"
       "2.1  Visual Stim Option A2: Alternating ;Number of Cycles: 3 \n"
       "3.  One Image Duration for A1:      0.250000 \n3.1  One Image Duration for A2:      0.500000 \n\n"},
      {3,
       "1.   Protocol type:      DUAL GO/NOGO \n2.   Visual Stim Option A1:  Single \n"
       "2.   Visual Stim Option A2: Alternating ;Number of Cycles: 3 \n2.1   Visual Stim Option B1:  Group \n"
       "2.1   Visual Stim Option B2:  Single \n3.1   One Image Duration for A1:      0.250000 \n"
       "3.2   One Image Duration for A2:      0.500000 \n3.3   One Image Duration for B1:      0.750000 \n"
       "3.4   One Image Duration for B2:      1.000000 \n\n"},
      {0,
       "1.   Protocol type:      SINGLE \n2.   Visual Stim Option A1:  Single \n"
       "3.   One Image Duration:      0.250000 \n\n"},
  };
  for (const Case& c : cases) {
    stim_->put_ProtocolType(c.protocol);
    ASSERT_EQ(stim_->Play(), S_OK);
    // Waiting for the first park before Stop lets the protocol get as far as its start-up wait, so
    // the header is looked up only after it has run.
    NextPark();
    stim_->Stop();
    // The search covers the whole log, headers of earlier cases included. That works because each
    // header is unique: "SINGLE " followed by a line end does not match "SINGLE GO/NOGO".
    EXPECT_NE(LogText().find(c.header), std::string::npos) << c.protocol;
  }
  stim_->put_VisualStimOption(1, 1);
  stim_->put_NumberOfCycles(1, 2);
  ASSERT_EQ(stim_->Play(), S_OK);
  NextPark();
  stim_->Stop();
  EXPECT_NE(LogText().find("2.   Visual Stim Option A1: Alternating\n2.1. Number of Cycles:   2 \n"), std::string::npos);
}

TEST_F(StimProtocol, DualFirstStimulusIsConfinedToItsWindow) {
  struct Case {
    const char* what;
    float duration;
    SHORT option;
    std::vector<Frame> expected;  // from A1's onset until A2's
  };
  // With an ISI of 1.0 s the marker and the sound are both off by 500 ms, even if the picture
  // stays longer. The alternating case shows 2 cycles x 2 pictures x 300 ms = 1200 ms, which is
  // more than the ISI, and A2 then starts 500 ms after its end, at 1700.
  const Case cases[] = {
      {"single 0.8 s", 0.8f, 0,
       {{0, kA1_1, kWhite, true}, {500, kA1_1, kBlack, false}, {800, kFocus, kBlack, false},
        {1000, kA2_1, kWhite, false}}},
      {"single 0.2 s", 0.2f, 0,
       {{0, kA1_1, kWhite, true}, {200, kFocus, kBlack, true}, {500, kFocus, kBlack, false},
        {1000, kA2_1, kWhite, false}}},
      {"alternating 2 x 0.3 s", 0.3f, 1,
       {{0, kA1_1, kWhite, true}, {300, kA1_2, kWhite, true}, {500, kA1_2, kBlack, false},
        {600, kA1_1, kBlack, false}, {900, kA1_2, kBlack, false}, {1200, kFocus, kBlack, false},
        {1700, kA2_1, kWhite, false}}},
  };
  for (const Case& c : cases) {
    MakeControl();
    SetAllPictures();
    stim_->put_ProtocolType(2);
    SetSlot(1, 2, c.duration, c.option);
    stim_->put_NumberOfCycles(1, 2);
    SetSlot(2, 1, 0.2f);
    stim_->put_DelayPeriod(1.0f);
    ASSERT_EQ(stim_->Play(), S_OK);
    std::vector<Frame> frames = Drive({{true, false, 2.5f, 1.0f}});
    const auto a2 = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.picture == kA2_1; });
    // This must stop the test before the erase, since a2 + 1 is not a valid iterator when A2 was
    // never shown.
    ASSERT_NE(a2, frames.end()) << c.what;
    // Keeps the onset frame of A2 itself, which is the last entry of each expected list, and drops
    // what follows it.
    frames.erase(a2 + 1, frames.end());
    EXPECT_EQ(frames, c.expected) << c.what;
    stim_->Stop();
  }
}

// A picture the host replaces while the first stimulus waits is the one
// drawn after the wait: the protocol draws the picture that stands then,
// never the one the replacement deleted.
TEST_F(StimProtocol, APictureReplacedDuringTheFirstStimulusIsTheOneShownAfterItsWait) {
  constexpr COLORREF kReplacement = RGB(40, 200, 120);
  struct Case {
    const char* what;
    float duration;
    SHORT option;
    COLORREF replaced;     // replaced while it shows with the marker on
    int shownAfterWait;  // ms: the frame that draws it again
  };
  // Both waits end at 500 ms, when the marker goes off. At that time the alternating stimulus is
  // on its second picture, shown from 300 to 600, so that is the one to replace.
  const Case cases[] = {
      {"single 0.8 s", 0.8f, 0, kA1_1, 500},
      {"alternating 2 x 0.3 s", 0.3f, 1, kA1_2, 500},
  };
  for (const Case& c : cases) {
    MakeControl();
    SetAllPictures();
    stim_->put_ProtocolType(2);
    SetSlot(1, 1, c.duration, c.option);
    stim_->put_NumberOfCycles(1, 2);
    SetSlot(2, 1, 0.2f);
    stim_->put_DelayPeriod(1.0f);
    ASSERT_EQ(stim_->Play(), S_OK);
    const SHORT index = c.replaced == kA1_1 ? 1 : 2;
    const std::u16string replacement = WritePicture("replacement.bmp", kReplacement);
    bool replaced = false;
    // The callback acts on the first frame that shows the old picture with the white marker, while
    // the protocol is still in the wait under test. The flag keeps it from loading the replacement
    // twice.
    const std::vector<Frame> frames = Drive({{true, false, 2.5f, 1.0f}}, [&](const Frame& f) {
      if (replaced || f.picture != c.replaced || f.marker != kWhite) return;
      EXPECT_EQ(SetPicture(index, replacement), 1) << c.what;
      replaced = true;
    });
    stim_->Stop();
    EXPECT_TRUE(replaced) << c.what;
    // Looks for a frame at exactly this time. The picture must be drawn again when the marker goes
    // off, so a missing redraw fails here too.
    const auto after = std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.t == c.shownAfterWait; });
    ASSERT_NE(after, frames.end()) << c.what;
    EXPECT_EQ(after->picture, kReplacement) << c.what;
    EXPECT_EQ(after->marker, kBlack) << c.what;
  }
}

TEST_F(StimProtocol, GoNogoTargetsShowTheBStimuli) {
  SetAllPictures();
  for (SHORT slot = 1; slot <= 4; ++slot) SetSlot(slot, 1, 0.2f);
  struct Case {
    SHORT protocol;
    std::vector<COLORREF> onsets;  // target cycle, then a plain one
  };
  // Type 1 shows one stimulus a cycle, B1 for a target and A1 otherwise. Type 3 shows the pair B1,
  // B2 or A1, A2. Type 2 has no targets, so its flagged cycle shows the A pair like the plain one.
  for (const Case& c : {Case{1, {kB1_1, kA1_1}}, Case{3, {kB1_1, kB2_1, kA1_1, kA2_1}},
                        Case{2, {kA1_1, kA2_1, kA1_1, kA2_1}}}) {
    stim_->put_ProtocolType(c.protocol);
    stim_->put_DelayPeriod(1.0f);
    ASSERT_EQ(stim_->Play(), S_OK);
    const std::vector<Frame> frames = Drive({{false, true, 1.5f, 1.0f}, {true, false, 1.5f, 1.0f}});
    std::vector<COLORREF> onsets;
    // A white marker picks out the onsets. At 0.2 s a stimulus gives one white frame before focus
    // returns with a black marker, so each onset is counted once.
    for (const Frame& f : frames)
      if (f.marker == kWhite) onsets.push_back(f.picture);
    EXPECT_EQ(onsets, c.onsets) << c.protocol;
    stim_->Stop();
  }
}

TEST_F(StimProtocol, CycleDataThatDoesNotFitIsDropped) {
  OpenLog();
  stim_->put_StimDuration(1, 0.5f);  // A1
  stim_->put_StimDuration(2, 0.3f);  // A2
  stim_->put_StimDuration(3, 0.8f);  // B1
  stim_->put_StimDuration(4, 0.6f);  // B2
  struct Case {
    SHORT protocol;
    bool target;
    float iri, isi;
    bool valid;
  };
  // The IRI must hold the last stimulus of the cycle, and in the dual types the ISI must hold the
  // first; equal times fit. For type 2, ISI 0.4 fails against A1's 0.5, and IRI 0.3 just fits A2's
  // 0.3. For a type 3 target, ISI 0.7 fails against B1's 0.8. Type 7 is accepted even with zero
  // times.
  const Case cases[] = {
      {0, false, 0.3f, 0, false}, {0, true, 0.5f, 0, true},      {1, true, 0.7f, 0, false},
      {1, false, 0.7f, 0, true},  {2, false, 1.0f, 0.4f, false}, {2, false, 0.3f, 0.5f, true},
      {2, false, 0.2f, 0.5f, false}, {3, true, 1.0f, 0.7f, false}, {3, true, 0.6f, 0.8f, true},
      {3, false, 0.3f, 0.5f, true},  {7, false, 0.0f, 0.0f, true},
  };
  const std::string assertLine =
      "*** ASSERT!!!(SetCycleData was called with wrong values.Active X will not play this cycle but wait for new "
      "data!***\n";
  size_t asserts = 0;
  for (const Case& c : cases) {
    // Stop puts the status back to 1, so a 0 afterwards comes from this case's data and not from
    // an earlier valid call.
    stim_->Stop();
    stim_->put_ProtocolType(c.protocol);
    stim_->SetCycleData(0, c.target ? -1 : 0, c.iri, c.isi);
    EXPECT_EQ(Status(), c.valid ? 0 : 1) << c.protocol << " " << c.iri << " " << c.isi;
    const std::string log = LogText();
    size_t count = 0;
    // The log keeps the lines of earlier cases, so the total is compared with a running count. A
    // valid call must leave it unchanged.
    for (size_t at = log.find(assertLine); at != std::string::npos; at = log.find(assertLine, at + 1)) ++count;
    if (!c.valid) ++asserts;
    EXPECT_EQ(count, asserts) << c.protocol << " " << c.iri << " " << c.isi;
  }
}

TEST_F(StimProtocol, PauseHoldsTheWaitAndResumeReleasesIt) {
  SetAllPictures();
  OpenLog();
  SetSlot(1, 1, 1.0f);
  ASSERT_EQ(stim_->Play(), S_OK);
  LONG startUp = NextPark();
  AdvanceTo(startUp);
  Feed({true, false, 3.0f, 0.0f});
  struct Case {
    int pauseAfter, pauseLength, resumesAfter;  // ms into the 1000 ms wait; the release after Resume
  };
  // A long pause restores the rest of the wait; a short one ends at the
  // wait's own time.
  for (const Case c : {Case{400, 2000, 600}, Case{100, 50, 850}}) {
    // Passing the end of the start-up wait skips that one, so the value returned belongs to the
    // picture's own wait.
    const LONG due = NextPark(startUp);
    ASSERT_EQ(due - static_cast<LONG>(timeGetTime()), 1000);
    ASSERT_EQ(Shown().first, kA1_1);
    clock_.Advance(std::chrono::milliseconds(c.pauseAfter));
    stim_->Pause();
    clock_.Advance(std::chrono::milliseconds(c.pauseLength));
    stim_->Resume();
    // A release later than the wait's own end shows as a new end.
    const LONG release = c.resumesAfter == 600 ? NextPark(due) : NextPark();
    // First case: 400 ms are used before the pause, so 600 remain after Resume however long it
    // lasted. Second case: 100 + 50 ms have passed, so the original end is 850 ms away.
    EXPECT_EQ(release - static_cast<LONG>(timeGetTime()), c.resumesAfter) << c.pauseAfter;
    AdvanceTo(release);
    // The protocol must have left the wait before Stop, or the actual waiting time checked at the
    // end might not be logged.
    WaitUntilMoved(release);
    // A fresh protocol for the next case.
    stim_->Stop();
    ASSERT_EQ(stim_->Play(), S_OK);
    startUp = NextPark();
    AdvanceTo(startUp);
    Feed({true, false, 3.0f, 0.0f});
  }
  const std::string log = LogText();
  EXPECT_NE(log.find("\n\nPAUSE\n\n"), std::string::npos);
  // 3000 is the long case: 400 ms before the pause, 2000 paused and 600 after it. The time spent
  // paused counts as waiting time.
  EXPECT_NE(log.find("\n\nRESUME\n\nActual Waiting Time was:  3000 \n"), std::string::npos);
}

TEST_F(StimProtocol, StopAndResetReturnAtOnceFromEveryState) {
  SetAllPictures();
  SetSlot(1, 2, 0.5f);
  enum class State { Idle, Starting, WaitingForData, InCycle, Paused, Ended };
  // Each state is reached by passing through the ones before it, with an early return at the one
  // asked for. The clock is left standing there, so a waiting protocol cannot run on by itself.
  auto reach = [&](State state) {
    if (state == State::Idle) return;
    ASSERT_EQ(stim_->Play(), S_OK);
    const LONG startUp = NextPark();
    if (state == State::Starting) return;
    AdvanceTo(startUp);
    while (EPInit() != 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (state == State::WaitingForData) return;
    Feed({state == State::Ended, false, 2.0f, 0.0f});
    if (state == State::Ended) {
      // No further cycles are given: this only runs the last cycle, already fed, to its end.
      Drive({});
      return;
    }
    NextPark(startUp);
    if (state == State::Paused) stim_->Pause();
  };
  for (const bool reset : {false, true}) {
    for (State state : {State::Idle, State::Starting, State::WaitingForData, State::InCycle, State::Paused,
                        State::Ended}) {
      reach(state);
      const auto begun = std::chrono::steady_clock::now();
      EXPECT_EQ(reset ? stim_->Reset() : stim_->Stop(), S_OK);
      // This is real time, not the stepped clock. Nobody advances that clock during the call, so
      // Stop or Reset has to break the wait rather than sit it out.
      EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(300)) << int(state);
      EXPECT_EQ(Status(), 1);
      EXPECT_EQ(EPInit(), 0);
      EXPECT_FALSE(Sounding()) << int(state);
      if (reset) {
        // Started again: the start-up wait.
        EXPECT_EQ(NextPark(), static_cast<LONG>(timeGetTime() + 2500)) << int(state);
      }
      // Reset has started the protocol again, so it needs this Stop before the next state. After a
      // plain Stop it is a second one in a row, which must leave the control idle as well.
      stim_->Stop();
      BOOL waiting = TRUE;
      LONG until = 0;
      probe_->ProtocolWait(&waiting, &until);
      EXPECT_FALSE(waiting) << int(state);
    }
  }
}

TEST_F(StimProtocol, GroupPicturesRepeatWithTheirSeedAndRestartInOrder) {
  SetAllPictures();
  stim_->SetNumberOfGroupImages(1, 4);
  for (SHORT i = 0; i < 4; ++i) {
    VARIANT_BOOL loaded = 0;
    _bstr_t name(WritePicture(i + 1).c_str());
    stim_->SetGroupFileName(1, i, name, &loaded);
    ASSERT_EQ(loaded, 1);
  }
  SetSlot(1, 1, 0.2f, 2);
  stim_->put_DelayPeriod(1.0f);
  const std::vector<Cycle> six(6, Cycle{false, false, 1.0f, 0.0f});
  // Plays six cycles from Play to Stop and returns the picture at each onset. Play is checked with
  // EXPECT because ASSERT cannot be used in a lambda that returns a value.
  auto run = [&] {
    std::vector<Cycle> cycles = six;
    cycles.back().last = true;
    EXPECT_EQ(stim_->Play(), S_OK);
    std::vector<COLORREF> shown;
    for (const Frame& f : Drive(cycles))
      if (f.marker == kWhite) shown.push_back(f.picture);
    stim_->Stop();
    return shown;
  };
  stim_->SetVisualStimSelection(1, 1);
  stim_->SetRandomSeed(1, 42);
  const std::vector<COLORREF> first = run();
  // The seed is not set again between the runs, so equal sequences show that the generator starts
  // over from it each time.
  EXPECT_EQ(run(), first);
  std::mt19937 reference(42);
  std::vector<COLORREF> expected;
  // One draw per cycle, of which the low two bits choose among the four pictures: a draw ending in
  // binary 10 gives index 2, kColours[3]. Pictures may repeat, as nothing removes a drawn one.
  for (int i = 0; i < 6; ++i) expected.push_back(kColours[1 + (reference() & 3)]);
  EXPECT_EQ(first, expected);

  // A value above 1 is sequential selection: in order, from the start again
  // after Stop.
  stim_->SetVisualStimSelection(1, 2);
  // Six cycles over four pictures wrap round to the first two. Without a restart the second run
  // would begin with the third picture.
  const std::vector<COLORREF> inOrder = {kColours[1], kColours[2], kColours[3], kColours[4], kColours[1],
                                         kColours[2]};
  EXPECT_EQ(run(), inOrder);
  EXPECT_EQ(run(), inOrder);
}

}  // namespace stimulux_test
