// The interface switch: the values it sends the encoder as its channel or
// source instrument changes and as the session starts, pauses and stops,
// and which rows load.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "MenuProbe.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CSwitchInstrument.h"
#include "instruments/InstrumentRows.h"

namespace {

using acq::kNoData;

// Records each value sent to an encoder switch as a pair of switch number and 0 or 1, in order, so
// tests can compare whole sequences.
class CSwitchHost : public CTestHost {
 public:
  void SetEncoderSwitch(int number, bool on) override { sent.emplace_back(number, on ? 1 : 0); }
  std::vector<std::pair<int, int>> sent;
};

class SwitchInstrument : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    // With two encoders, switch numbers 1 and 2 can load; TearDown puts the shared count back to
    // 1.
    acq::Acquisition().m_values.sessionEncoderCount = 2;
  }
  void TearDown() override {
    ScreenFileTest::TearDown();
    acq::Acquisition().m_values.sessionEncoderCount = 1;
  }
  // The source is a channel number when fromChannel is set and an instrument id otherwise; both go
  // into InstrumentID.
  void AddSwitch(int id, int number, int normalPosition, bool fromChannel, int source) {
    AddControl(id, CSwitchInstrument::kType, 10, 10);
    AddRow<CRecSwitch>(screenPath, [&](CRecSwitch& r) {
      r.ControlID = short(id);
      r.SwitchNumber = BYTE(number);
      r.NormalPosition = normalPosition != 0;
      r.FromChannel = fromChannel;
      r.InstrumentID = short(source);
      r.InstrumentName = u"follows";
    });
  }
  CSwitchHost& Load() {
    auto& screen = OpenScreen<CSwitchHost>();
    screen.LoadScreenInstruments(false, true);
    return screen;
  }
  static CSwitchInstrument* Switch(CSwitchHost& screen, int id) {
    return static_cast<CSwitchInstrument*>(screen.FindInstrument(CSwitchInstrument::kType, id, true));
  }
  // Blocks are words of samples ("N" no data); the other words are the
  // session's operations.
  static void Run(CSwitchInstrument& s, const std::vector<std::string>& script) {
    // A step that names no operation is a block. An empty string gives a block of no samples,
    // which serves as a clock tick for a switch that follows an instrument.
    for (const std::string& step : script) {
      if (step == "start") s.StartDisplay();
      else if (step == "stop") s.StopDisplay();
      else if (step == "pause") s.PauseDisplay();
      else if (step == "resume") s.ResumeDisplay();
      else if (step == "refresh") s.RefreshFromSettings();
      else Deliver(s, step);
    }
  }
  static void Deliver(CSwitchInstrument& s, const std::string& block) {
    std::vector<float> samples;
    std::istringstream words(block);
    // The block 60 N N becomes 60 followed by two kNoData samples.
    for (std::string word; words >> word;) samples.push_back(word == "N" ? kNoData : std::stof(word));
    InputDescriptor input;
    ASSERT_TRUE(s.GetDataInput(0, input));
    ConsumerBlockInfo info;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
};

// The value sent is the normal position while off and its opposite while on, and blocks send only
// changes. In the first case 40 50 sends nothing, 60 sends 1, the missing samples keep it on and
// 30 sends 0. With normal position 1, 60 sends 0, 70 nothing and 40 sends 1. Pause and stop send
// the normal position, but a repeated pause does not send it again.
TEST_F(SwitchInstrument, TheValuesSentFollowTheChannelAndTheSession) {
  struct Case {
    const char* name;
    int normalPosition;
    std::vector<std::string> script;
    std::vector<int> sent;
  };
  const Case cases[] = {
      {"exactly 50 is off, 60 then no data is on, no data keeps it", 0,
       {"start", "40 50", "60 N N", "N N", "30"}, {1, 0}},
      {"normally off rests at 1 and sends 0 once while on", 1, {"refresh", "start", "60", "70", "40"}, {1, 0, 1}},
      {"stop sends the normal position even when resting there", 0, {"start", "stop", "60"}, {0}},
      {"stop after on", 0, {"start", "60", "stop"}, {1, 0}},
      {"pause sends the normal position once", 1, {"start", "pause", "pause"}, {1}},
      {"blocks while paused leave the switch at rest", 0, {"start", "60", "pause", "70", "80"}, {1, 0}},
      {"resume follows the channel again", 0, {"start", "pause", "resume", "60"}, {0, 1}},
      {"nothing before the start", 0, {"60", "70"}, {}},
  };
  AddVirtual(101, 1, 1, 1, 0, u"follows");
  // The switches all drive encoder switch 2 and follow channel 101. Each case has one of its own,
  // so no state carries over from the case before.
  for (int i = 0; i < int(std::size(cases)); ++i) AddSwitch(i + 1, 2, cases[i].normalPosition, true, 101);
  CSwitchHost& screen = Load();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    // The host is shared by the cases, so whatever loading or the previous case sent is dropped
    // first.
    screen.sent.clear();
    CSwitchInstrument* s = Switch(screen, i + 1);
    ASSERT_NE(s, nullptr) << c.name;
    Run(*s, c.script);
    std::vector<int> values;
    for (const auto& [number, value] : screen.sent) {
      EXPECT_EQ(number, 2) << c.name;
      values.push_back(value);
    }
    EXPECT_EQ(values, c.sent) << c.name;
  }
}

TEST_F(SwitchInstrument, ASourceInstrumentDrivesItAndAMissingOneCountsAsOff) {
  AddSwitch(1, 1, 0, false, 9);
  AddSwitch(2, 1, 1, false, 77);  // no instrument 77 on the screen
  CSwitchHost& screen = Load();
  CTestInstrument* source = AddTestInstrument(9);
  CSwitchInstrument* follower = Switch(screen, 1);
  CSwitchInstrument* orphan = Switch(screen, 2);
  ASSERT_TRUE(follower && orphan);
  InputDescriptor input;
  ASSERT_TRUE(follower->GetDataInput(0, input));
  EXPECT_EQ(input.channel, 0);  // a clock input
  Run(*follower, {"start", ""});
  source->m_outputActive = true;
  Run(*follower, {"", ""});
  source->m_outputActive = false;
  Run(*follower, {""});
  Run(*orphan, {"start", "", ""});
  // The source switched on gives {1, 1} once for two blocks, and switched off gives {1, 0}. The
  // orphan adds the last pair: counted as off, it sends its normal position 1 and does not repeat
  // it.
  EXPECT_EQ(screen.sent, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {1, 1}}));
}

// Only switch 4 can load: with two encoders number 3 is too high and 0 too low, and channel 101
// has the wrong output type for switch 3.
TEST_F(SwitchInstrument, ASwitchOfAMissingEncoderOrChannelIsNotLoadedAndKeepsItsRow) {
  AddVirtual(101, 1, 0, 1, 0, u"wrong output type");
  AddSwitch(1, 3, 0, false, 0);   // two encoders
  AddSwitch(2, 0, 0, false, 0);
  AddSwitch(3, 1, 0, true, 101);
  AddSwitch(4, 2, 1, false, 0);
  CSwitchHost& screen = Load();
  ASSERT_EQ(screen.Instruments().size(), 1u);
  CSwitchInstrument* s = Switch(screen, 4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_normalPosition, 1);
  CString number;
  s->GetDlgItemText(CSwitchInstrument::kNumberId, number);
  EXPECT_EQ(number, u"2");
  CRect rect(13, 17, 300, 300);
  s->SnapDefaultRect(rect);
  EXPECT_EQ(rect, CRect(12, 16, 64, 80));
  // Refusing to load a switch must not delete it: the row of switch 1 can still be opened.
  CRecSwitch row(&screen.ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
}

TEST_F(SwitchInstrument, TheNormalPositionCommandsAreStoredAndSentOnlyLater) {
  AddVirtual(101, 1, 1, 1, 0, u"follows");
  AddSwitch(1, 1, 0, true, 101);
  CSwitchHost& screen = Load();
  CSwitchInstrument* s = Switch(screen, 1);
  ASSERT_NE(s, nullptr);
  Run(*s, {"start", "60"});
  // Normally off means normal position 1, so an active channel now stands for 0. The command only
  // stores that; the next 60 sends {1, 0} although the channel is on as before.
  s->SendMessage(WM_COMMAND, CSwitchInstrument::kNormallyOff, 0);
  EXPECT_EQ(screen.sent.size(), 1u);
  Run(*s, {"60"});
  EXPECT_EQ(screen.sent.back(), std::make_pair(1, 0));
  CRecSwitch row(&screen.ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_TRUE(row.NormalPosition);
}

TEST_F(SwitchInstrument, ItsMenuLocksTheNormalPositionWhileASessionRunsOrIsReviewed) {
  AddSwitch(1, 1, 1, false, 0);
  CSwitchHost& screen = Load();
  CSwitchInstrument* s = Switch(screen, 1);
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* name;
    int mode;
    bool running, paused;
    Item on, off;
  } cases[] = {
      {"stopped", kSessionLive, false, false, Item::Enabled, Item::Checked},
      {"running", kSessionLive, true, false, Item::Greyed, Item::Greyed},
      {"paused", kSessionLive, true, true, Item::Enabled, Item::Checked},
      {"review", kSessionReview, false, false, Item::Greyed, Item::Greyed},
  };
  // A paused session has both running and paused set and unlocks the entries again, while review
  // locks them with neither set. Each case writes all three fields, so nothing carries over from
  // the one before.
  for (const Case& c : cases) {
    ReviewState& state = TheReviewState();
    state.sessionMode = c.mode;
    state.running = c.running;
    state.paused = c.paused;
    CMenu menu;
    const HMENU popup = s->BuildContextMenu(menu);
    EXPECT_EQ(ItemOf(popup, CSwitchInstrument::kNormallyOn), c.on) << c.name;
    EXPECT_EQ(ItemOf(popup, CSwitchInstrument::kNormallyOff), c.off) << c.name;
    EXPECT_EQ(ItemOf(popup, CSwitchInstrument::kHide), Item::Enabled) << c.name;
  }
}

}  // namespace

