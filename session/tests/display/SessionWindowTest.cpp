// The session window's host operations, its delivery list and processor
// load check, its tool bars and menu, its placement over the monitors and
// its hardware commands, on a channel set of the fake bridge.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "DialogsOnScreen.h"
#include "HandlerWindowProc.h"
#include "SessionEnvironment.h"
#include "ProbeInstrument.h"
#include "ScopedEnvironment.h"
#include "SessionWindowSupport.h"
#include "SteppedClock.h"
#include "TestSet.h"
#include "VideoDvdSystem.h"
#include "XvfbServer.h"
#include "acquisition/CGenConstantChannel.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/LanguageTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "db/SettingsRecords.h"
#include "datafiles/TVirtChannelSettings.h"
#include "instruments/CTextInstrument.h"
#include "testsupport/DatabaseRows.h"
#include "gdi/WindowDc.h"
#include "instruments/CInstrument.h"
#include "datafiles/SessionEventStore.h"
#include "session/CpuLoadMeter.h"
#include "session/DeliveryList.h"
#include "datafiles/GlobalOptions.h"
#include "session/ScreenBufferList.h"
#include "review/CReplayJumpTo.h"
#include "review/SessionWindowIds.h"
#include "sound/PlaySound.h"
#include "sound/tests/SoundProbe.h"
#include "dialogs/CVCRControl.h"
#include "dialogs/CVCSettings.h"
#include "win32/Responder.h"
#include "win32/Time.h"
#include "win32/UserMonitors.h"
#include "win32/Utf.h"
#include "acquisition/AcquisitionValues.h"

namespace {

using namespace sessionwnd;

class SessionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheReviewState() = ReviewState{};
    TheSessionWindowGlobals() = SessionWindowGlobals{};
    TheDeliveryList().Clear();
    TheScreenBufferList().Clear();
    TheHiddenInstruments().clear();
    ClearSessionEventList();
    ClearSessionSegmentList();
    acq::Acquisition().m_values.reviewDuration = 0.0f;
    acqtest::AddEncoder(set, 1, {{1, 256}, {2, 2048}});
    auto constant = std::make_unique<CGenConstantChannel>(501, u"constant", 2.0f);
    ASSERT_TRUE(set.AddConstantChannel(constant));
    using acqtest::FakeComputation;
    acqtest::AddVirtual(set, {101, FakeComputation::kSum, 1, 0, 256});    // one input: no second operand
    acqtest::AddVirtual(set, {102, FakeComputation::kSum, 1, 2, 256});    // two inputs
    acqtest::AddVirtual(set, {103, FakeComputation::kSum, 1, 501, 256});  // one input and a constant
    acqtest::ConnectLive(set);
  }
  void TearDown() override {
    TheReviewState() = ReviewState{};
    acq::Acquisition().m_values.reviewDuration = 0.0f;
    ClearSessionEventList();
    ClearSessionSegmentList();
  }

  // A window of the mode with its bars, as creation leaves it.
  CMainFrame* OpenWindow(int mode, bool openDisplay = true, float recordedSeconds = 0.0f) {
    acq::Acquisition().m_values.reviewDuration = recordedSeconds;
    CMainFrame* frame = NewSessionWindow(mode, openDisplay);
    EXPECT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                              MAKEINTRESOURCE(kMenu)));
    EXPECT_TRUE(frame->CreateSessionBars());
    return frame;
  }

  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound{set};
};

// ---- Instrument inputs and the delivery tick ----

TEST_F(SessionWindowTest, InputsOfOneChannelShareABufferPerScreenAndABarWithoutY1UsesY2) {
  TestSessionWindow frame;
  CProbeInstrument first(&frame, 2, {1});
  CProbeInstrument second(&frame, 2, {1});
  CProbeInstrument bar(&frame, 5, {-1, 2});  // no Y1: input 1 still connects
  ASSERT_TRUE(frame.ConnectScreenInstruments(u"One.scr"));
  ASSERT_TRUE(frame.ConnectScreenInstruments(u"Two.scr"));
  EXPECT_EQ(set.ConsumerCount(), 2u);
  const auto& entries = TheScreenBufferList().Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].screenName, u"One.scr");
  EXPECT_EQ(entries[2].screenName, u"Two.scr");
  EXPECT_EQ(entries[0].buffer, entries[2].buffer);
  EXPECT_EQ(entries[1].buffer->channel->number, 2u);
}

TEST_F(SessionWindowTest, ABarGraphsFirstInputReadsTheBlockValueOrTheSecondInputOfItsVirtualChannel) {
  TestSessionWindow frame;
  CProbeInstrument single(&frame, 5, {101});
  CProbeInstrument pair(&frame, 5, {102});
  CProbeInstrument physical(&frame, 5, {1});
  ASSERT_TRUE(frame.ConnectScreenInstruments(u"One.scr"));
  const auto buffers = TheScreenBufferList().BuffersOf(u"One.scr");
  ASSERT_EQ(buffers.size(), 3u);
  EXPECT_EQ(buffers[0]->channel->number, 101u);
  EXPECT_EQ(buffers[0]->BlockRateFlag(), 1);
  EXPECT_EQ(buffers[0]->Rate(), set.blockRate);
  EXPECT_EQ(buffers[1]->channel->number, 2u);  // the pair's second input
  EXPECT_EQ(buffers[1]->Rate(), 2048u);
  EXPECT_EQ(buffers[2]->channel->number, 1u);
}

TEST_F(SessionWindowTest, AReviewGivesAnEvokedPotentialInstrumentNoBuffer) {
  TestSessionWindow frame(kSessionReview);
  CProbeInstrument evoked(&frame, 31, {1});
  ASSERT_TRUE(frame.ConnectScreenInstruments(u"One.scr"));
  EXPECT_TRUE(TheScreenBufferList().Entries().empty());
  EXPECT_EQ(set.ConsumerCount(), 0u);
}

TEST(DeliveryListTest, TheListHoldsFiveHundredTwelveItemsAndRefusesMore) {
  DeliveryList list;
  for (int i = 1; i <= DeliveryList::kCapacity; ++i) ASSERT_EQ(list.Add(nullptr, nullptr, nullptr, 0, nullptr), i);
  EXPECT_EQ(list.Add(nullptr, nullptr, nullptr, 0, nullptr), 0);
  EXPECT_EQ(list.Count(), DeliveryList::kCapacity);
  list.Clear();
  EXPECT_EQ(list.Add(nullptr, nullptr, nullptr, 0, nullptr), 1);
}

TEST(CpuLoadMeterTest, TheLoadIsTheShareOfBusyTimeNotSpentIdle) {
  ProcessorTimes times;
  ASSERT_TRUE(ParseProcessorTimes("cpu  100 0 50 800 50 0 0 0 0 0\n", times));
  EXPECT_EQ(times.idle, 850u);
  EXPECT_EQ(times.kernel, 900u);
  EXPECT_EQ(times.user, 100u);
  EXPECT_FALSE(ParseProcessorTimes("intr 1 2 3", times));
  ProcessorTimes system;
  EXPECT_TRUE(ReadSystemProcessorTimes(system));
  EXPECT_GT(system.kernel + system.user, 0u);
}

// The processor-load check of the block tick, against a stepped clock and
// a meter whose times are set by the test.
class CpuLoadCheckTest : public SessionWindowTest {
 protected:
  static inline ProcessorTimes s_times;
  static bool FakeTimes(ProcessorTimes& times) {
    times = s_times;
    return true;
  }
  // The next interval of 10000 busy units has this load (the kernel's
  // time is all idle time).
  static void NextLoad(double load) {
    const auto busy = static_cast<std::uint64_t>(std::llround(load * 10000.0));
    s_times.user += busy;
    s_times.idle += 10000 - busy;
    s_times.kernel = s_times.idle;
  }

  void SetUp() override {
    SessionWindowTest::SetUp();
    clock.emplace(std::chrono::seconds(1000));
    s_times = ProcessorTimes{};
    TheCpuLoadMeter().Open(&FakeTimes);
    set.fixedTimeMode = 1;
  }
  void TearDown() override {
    clock.reset();
    TheCpuLoadMeter().Close();
    SessionWindowTest::TearDown();
  }
  // One tick at session time t, the clock dt milliseconds on; whether the
  // warning was posted.
  bool Tick(CMainFrame& frame, double t, int dtMs, double load) {
    clock->Advance(std::chrono::milliseconds(dtMs));
    set.fixedTime = t;
    TheCpuLoadMeter().Open(&FakeTimes);  // the interval starts here
    NextLoad(load);
    frame.CheckCpuLoad();
    MSG message;
    return PeekMessage(&message, frame.m_hWnd, kProcessorLoadWarning, kProcessorLoadWarning, PM_REMOVE) != FALSE;
  }
  std::optional<testsupport::SteppedClock> clock;
};

TEST_F(CpuLoadCheckTest, ALiveSessionWarnsOnceAtNinetySixPercentAfterFiveSeconds) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  EXPECT_FALSE(Tick(*frame, 1.0, 6000, 1.0)) << "before 5 s of session time";
  EXPECT_FALSE(Tick(*frame, 5.0, 4000, 1.0)) << "4 s after the last check";
  EXPECT_FALSE(Tick(*frame, 6.0, 5000, 0.96)) << "0.96 as a float is below 96 %";
  EXPECT_FALSE(Tick(*frame, 7.0, 1000, 0.99)) << "1 s after the last check";
  EXPECT_TRUE(Tick(*frame, 12.0, 5000, 0.97));
  TheSessionWindowGlobals().loadWarningGiven = true;  // the window's reaction to the warning
  EXPECT_FALSE(Tick(*frame, 20.0, 9000, 1.0)) << "nothing after the warning";
  frame->DestroyWindow();
}

TEST_F(CpuLoadCheckTest, ReplayAndReviewNeverCheckTheLoad) {
  for (int mode : {kSessionReplay, kSessionReview}) {
    CMainFrame* frame = OpenWindow(mode, true, 60.0f);
    EXPECT_FALSE(Tick(*frame, 1.0, 0, 1.0));
    EXPECT_FALSE(Tick(*frame, 10.0, 6000, 1.0)) << mode;
    frame->DestroyWindow();
  }
}

// ---- Host operations ----

TEST_F(SessionWindowTest, SegmentsOfOneSourceAnEighthOfASecondApartMerge) {
  TestSessionWindow frame;
  AddSessionSegment(1.0, 2.0, 3);
  AddSessionSegment(2.125, 3.0, 3);
  AddSessionSegment(3.126, 4.0, 3);
  EXPECT_TRUE(frame.StoreSessionEvents());
  std::vector<TSessionSegment> segments;
  CopySessionSegments(segments);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_DOUBLE_EQ(segments[0].end, 3.0);
  EXPECT_DOUBLE_EQ(segments[1].start, 3.126);
}

TEST_F(SessionWindowTest, LabelKeysWithoutPredefinedTextsShowTheirCharacter) {
  TestSessionWindow frame;
  const struct {
    int id;
    const char16_t* text;
  } cases[] = {{100, u"4"}, {96, u"0"}, {60, u""}, {58, u""}, {65, u"A"}, {57, u"9"}};
  for (const auto& c : cases) EXPECT_EQ(frame.GetEventLabelText(c.id), c.text) << c.id;
}

TEST_F(SessionWindowTest, ChannelInputsResolveToTheChannelOrItsSecondInput) {
  TestSessionWindow frame;
  const struct {
    int channel;
    bool found, own;
    int resolved;
  } cases[] = {{1, true, true, 1},
               {101, true, true, 101},
               {102, true, false, 2},
               {103, true, false, 501},
               {77, false, true, 77}};
  for (const auto& c : cases) {
    bool own = true;
    int resolved = c.channel;
    EXPECT_EQ(frame.ResolveChannelInput(c.channel, own, resolved), c.found) << c.channel;
    if (!c.found) continue;
    EXPECT_EQ(own, c.own) << c.channel;
    EXPECT_EQ(resolved, c.resolved) << c.channel;
  }
}

TEST_F(SessionWindowTest, AParameterQueryWithoutSettingsOrChannelAnswersFalse) {
  TestSessionWindow frame;
  float a = 0.0f, b = 0.0f;
  EXPECT_FALSE(frame.GetVirtChannelParameter(150, 3, a, b));
  EXPECT_FALSE(frame.GetVirtChannelParameter(150, -1, a, b));
  EXPECT_TRUE(frame.GetVirtChannelParameter(101, 3, a, b));
  EXPECT_EQ(a, 1.0f);  // a new block's coefficients
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(frame.GetChannelValue(77, 0.0), 0.0);
}

TEST_F(SessionWindowTest, HiddenInstrumentsBelongToTheirScreen) {
  TestSessionWindow frame;
  frame.m_strScreenName = u"One.scr";
  frame.HideInstrument(7);
  EXPECT_TRUE(frame.IsInstrumentHidden(7));
  EXPECT_FALSE(frame.IsInstrumentHidden(8));
  frame.m_strScreenName = u"one.scr";
  EXPECT_FALSE(frame.IsInstrumentHidden(7));
}

TEST_F(SessionWindowTest, EventNavigationFindsTheNeighbourAndTheStepIndex) {
  TestSessionWindow frame;
  AddSessionEvent(2.0, 1, u"a");
  AddSessionEvent(5.0, 11, u"settings");  // counted only with its setting
  AddSessionEvent(6.0, 12, u"A2");        // never counted
  AddSessionEvent(8.0, 1, u"b");
  TheReviewState().reviewTime = 4.0;
  EXPECT_DOUBLE_EQ(frame.FindNeighbourEventTime(false), 5.0);
  EXPECT_DOUBLE_EQ(frame.FindNeighbourEventTime(true), 2.0);
  frame.m_nEventTotal = 10;
  EXPECT_EQ(frame.GetStepIndex(1), 1);
  EXPECT_EQ(frame.GetStepIndex(-1), 2);
  EXPECT_EQ(frame.GetStepIndex(0), 2);
  TheReviewState().reviewTime = 2.0;
  EXPECT_EQ(frame.GetStepIndex(-1), 1);
  TheReviewState().reviewTime = 9.0;
  EXPECT_EQ(frame.GetStepIndex(0), 3);
  TheSessionWindowGlobals().showSettingsEvents = true;
  EXPECT_EQ(frame.GetStepIndex(0), 4);
}

// The step control opens at the event after the review time: between the
// first and the last it can go either way.
TEST_F(SessionWindowTest, TheEventStepControlOpensAtTheEventAfterTheReviewTime) {
  TheReviewState().sessionMode = kSessionReview;
  TheReviewState().sessionLength = 60.0;
  CMainFrame* frame = OpenWindow(kSessionReview, true, 60.0f);
  for (const double time : {2.0, 8.0, 9.0}) AddSessionEvent(time, 1, u"e");
  TheReviewState().reviewTime = 5.0;
  frame->OpenEventStepControl();
  CVCRControl* control = frame->EventStepControl();
  ASSERT_NE(control, nullptr);
  for (const int button : {CVCRControl::kFirstId, CVCRControl::kPreviousId, CVCRControl::kNextId, CVCRControl::kLastId})
    EXPECT_TRUE(control->GetDlgItem(button)->IsWindowEnabled()) << button;
  frame->DestroyWindow();
}

// The jump-to-event step control walks the same listed events as the jump:
// one control per window, stepping the review from wherever it was moved,
// and forgotten when it closes.
TEST_F(SessionWindowTest, TheEventStepControlStepsTheReviewThroughTheListedEvents) {
  TheReviewState().sessionMode = kSessionReview;
  TheReviewState().sessionLength = 60.0;
  CMainFrame* frame = OpenWindow(kSessionReview, true, 60.0f);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  frame->OpenEventStepControl();
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(LoadLangString(2563).GetString()));
  EXPECT_EQ(frame->EventStepControl(), nullptr);

  AddSessionEvent(2.0, 1, u"a");
  AddSessionEvent(6.0, 12, u"A2");  // never listed
  AddSessionEvent(8.0, 1, u"b");
  AddSessionEvent(9.0, 12, u"A1");  // listed at its time plus the window's offset
  frame->m_dType12Offset = 0.5;
  TheReviewState().reviewTime = 2.0;
  frame->OpenEventStepControl();
  CVCRControl* control = frame->EventStepControl();
  ASSERT_NE(control, nullptr);
  frame->OpenEventStepControl();
  EXPECT_EQ(frame->EventStepControl(), control);  // one control per window
  EXPECT_EQ(control->StepCount(), 3);
  control->Press(CVCRControl::kNextId);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 8.0);
  TheReviewState().reviewTime = 9.5;  // the review moved meanwhile
  control->Press(CVCRControl::kPreviousId);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 8.0);
  control->Press(CVCRControl::kLastId);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 9.5);
  control->SendMessage(WM_CLOSE);
  EXPECT_EQ(frame->EventStepControl(), nullptr);

  // The Jump command asks for the kind first: a kind without events is
  // told with text 2563, one with events gets the control.
  for (const int row : {2, 1}) {  // kinds 2 and 1 of the jump list
    responder.OnDialog(CReplayJumpTo::IDD, [row](HWND hwnd) -> win32::ModalAnswer {
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(hwnd, CReplayJumpTo::kListId, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&state));
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
    const size_t before = responder.Requests().size();
    frame->SendMessage(WM_COMMAND, kJump);
    const bool told = responder.Requests().back().kind == win32::ModalKind::MessageBox && responder.Requests().size() > before;
    EXPECT_EQ(told, row == 2) << row;
    EXPECT_EQ(frame->EventStepControl() != nullptr, row == 1) << row;
  }
  EXPECT_EQ(frame->EventStepControl()->StepCount(), 2);  // kind 1: the events at 2 and 8 s
  frame->DestroyWindow();
}

// ---- Tool bars and menus ----

std::vector<CString> ComboTexts(CComboBox& combo) {
  std::vector<CString> texts;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    texts.push_back(text);
  }
  return texts;
}

TEST_F(SessionWindowTest, AReviewOfFortyFiveSecondsOffersTheTimeFramesItCanFill) {
  for (bool openDisplay : {false, true}) {
    CMainFrame* frame = OpenWindow(kSessionReview, openDisplay, 45.0f);
    const std::vector<CString> texts = ComboTexts(frame->m_wndTimeFrameCombo);
    ASSERT_EQ(texts.size(), openDisplay ? 16u : 17u);
    EXPECT_EQ(texts[0], u"1 " + LoadLangString(1134));
    EXPECT_EQ(texts[13], u"30 " + LoadLangString(1134));
    EXPECT_EQ(texts[14], u"1 " + LoadLangString(656));
    EXPECT_EQ(texts.back(), LoadLangString(643));
    EXPECT_EQ(frame->m_wndTimeFrameCombo.GetCurSel(), 4);
    frame->SetMenuTexts();
    CMenu* menu = frame->GetMenu();
    EXPECT_NE(menu->GetMenuState(33075, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(menu->GetMenuState(33076, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(menu->GetMenuState(kFitToActivity, MF_BYCOMMAND) != static_cast<UINT>(-1), !openDisplay);
    frame->DestroyWindow();
  }
}

TEST_F(SessionWindowTest, TheMenuFollowsTheModeAndTheKindOfSession) {
  const struct {
    int mode;
    bool openDisplay;
    bool activeControlVersion, fitToSession, jumpByActivity;
  } cases[] = {
      {kSessionLive, true, true, false, true},     {kSessionLive, false, true, false, true},
      {kSessionReplay, true, false, false, false}, {kSessionReplay, false, false, false, true},
      {kSessionReview, true, false, true, true},   {kSessionReview, false, false, true, true},
  };
  for (const auto& c : cases) {
    CMainFrame* frame = OpenWindow(c.mode, c.openDisplay, 4000.0f);
    frame->SetMenuTexts();
    CMenu* menu = frame->GetMenu();
    auto has = [menu](UINT command) { return menu->GetMenuState(command, MF_BYCOMMAND) != static_cast<UINT>(-1); };
    const auto where = testing::Message() << "mode " << c.mode << " open display " << c.openDisplay;
    EXPECT_EQ(has(kActiveControlVersion), c.activeControlVersion) << where;
    EXPECT_EQ(has(kFitToSession), c.fitToSession) << where;
    EXPECT_EQ(has(kJumpByActivity), c.jumpByActivity) << where;
    CString text;
    menu->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, LoadLangString(439)) << where;
    menu->GetMenuString(32802, text, MF_BYCOMMAND);
    EXPECT_EQ(text, LoadLangString(440) + u" &3") << where;
    frame->DestroyWindow();
  }
}

TEST_F(SessionWindowTest, AScriptSessionHidesTheScreenButtonsAndAnOpenDisplayGreysThem) {
  for (bool openDisplay : {false, true}) {
    CMainFrame* frame = OpenWindow(kSessionLive, openDisplay);
    CToolBar& bar = frame->m_wndToolBar;
    EXPECT_EQ(bar.IsButtonHidden(kScreen1 + 1) != FALSE, !openDisplay);
    EXPECT_EQ(bar.IsButtonHidden(kRestart) != FALSE, !openDisplay);
    if (openDisplay) EXPECT_FALSE(bar.IsButtonEnabled(kScreen1 + 1));
    EXPECT_TRUE(bar.IsButtonHidden(kJump));
    EXPECT_FALSE(bar.IsButtonEnabled(kStopButton));
    frame->DestroyWindow();
  }
}

// An open-display replay that ends shows the statistics the session has
// configured, over the stored recording: the dialog is handed the rows of
// the replay's working settings; without any it shows none.
TEST_F(SessionWindowTest, TheEndOfAnOpenDisplayReplayShowsItsConfiguredStatistics) {
  struct Shown {
    int32_t mode;
    std::vector<int> channels;
  };
  static std::vector<Shown> shown;
  sessiontest::FreshDataRoot();
  const CString working = sessiontest::SuitePath(sessiontest::DataRoot() / "SettingsTemp.dat");
  std::filesystem::copy_file(sessiontest::AppFolder() / "Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
  for (const bool review : {false, false, false, true})
    fixture::AddRow<CRecODStatistics>(working, [review](CRecODStatistics& r) {
      r.VirtualChannelNumber = 101;
      r.Review = review;
    }, true);
  ASSERT_TRUE(WriteSessionFileTrailer(working, false, true));
  const ActivityStatisticsRunner saved = std::exchange(
      TheActivityStatisticsRunner(),
      [](CWnd*, CStatisticItemList* list, CStatisticItemList**, bool, bool, int, CChannelSet* set) -> INT_PTR {
        Shown seen{set->mode, {}};
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
          seen.channels.push_back(list->GetNext(pos)->channel);
        shown.push_back(seen);
        return IDOK;
      });
  for (const int configured : {0, 3}) {
    SCOPED_TRACE(configured);
    shown.clear();
    CMainFrame* frame = OpenWindow(kSessionReplay, true, 10.0f);
    frame->m_nStatisticsCount = configured;
    frame->EndReplay();
    if (configured) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].mode, acq::kModeStored);
      EXPECT_EQ(shown[0].channels, (std::vector<int>{101, 101, 101})) << "the replay's rows";
    } else {
      EXPECT_TRUE(shown.empty());
    }
    frame->DestroyWindow();
  }
  TheActivityStatisticsRunner() = saved;
}

// A replay applies the session's recorded settings changes as it goes;
// when it has played to its end, the channels are back at the settings the
// session began with, so the next replay starts from them.
TEST_F(SessionWindowTest, TheEndOfAReplayGoesBackToTheSettingsTheSessionBeganWith) {
  sessiontest::FreshDataRoot();
  const CString working = sessiontest::SuitePath(sessiontest::DataRoot() / "SettingsTemp.dat");
  std::filesystem::copy_file(sessiontest::AppFolder() / "Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
  fixture::AddRow<CRecVCSettings>(working, [](CRecVCSettings& r) {
    r.VChannelNumber = 101;
    r.Constant2 = 4.0f;
  });
  ASSERT_TRUE(WriteSessionFileTrailer(working, false, true));
  CVirtChannel& channel = *set.FindVirtChannel(101);
  channel.settableValue = 9.0f;  // the recorded change the replay applied
  ClearMultiSettingsList();
  AddMultiSettingsEntry(1.0, 101, 2, TVirtChannelSettings{}, 9.0f);
  CMainFrame* frame = OpenWindow(kSessionReplay, true, 10.0f);
  constexpr WPARAM kEndOfTheData = 3;
  frame->SendMessage(acq::kMsgReplayEnd, kEndOfTheData, 0);
  EXPECT_FLOAT_EQ(channel.settableValue, 4.0f);
  frame->DestroyWindow();
  ClearMultiSettingsList();
}

TEST_F(SessionWindowTest, TheJumpFieldStaysWithinTheRecordingAndReadsHoursMinutesAndSeconds) {
  CMainFrame* frame = OpenWindow(kSessionReplay, true, 100.0f);
  CString text;
  frame->m_wndJumpEdit.GetWindowText(text);
  EXPECT_EQ(text, u"00:00:00");
  auto spin = [frame](int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = frame->m_wndJumpSpin.m_hWnd;
    change.hdr.idFrom = kJumpSpin;
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = delta;
    frame->SendMessage(WM_NOTIFY, kJumpSpin, reinterpret_cast<LPARAM>(&change));
    return frame->m_nJumpSeconds;
  };
  EXPECT_EQ(spin(-5), 0);
  EXPECT_EQ(spin(1000), 100);
  frame->m_wndJumpEdit.GetWindowText(text);
  EXPECT_EQ(text, u"00:01:40");
  frame->m_wndJumpEdit.SetWindowText(u"00:01:30");  // typed by the user
  frame->m_wndJumpEdit.SetWindowText(u"00:01:30");
  EXPECT_EQ(frame->m_nJumpSeconds, 90);
  frame->m_wndJumpEdit.SetWindowText(u"1:30");
  EXPECT_EQ(frame->m_nJumpSeconds, 90);
  frame->m_wndJumpEdit.SetWindowText(u"00:05:00");  // past the recording
  EXPECT_EQ(frame->m_nJumpSeconds, 90);
  frame->DestroyWindow();
}

TEST_F(SessionWindowTest, AMinimumTypedAboveALimitedMaximumIsReset) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  // The instrument goes before its window, as a screen's own do.
  auto probe = std::make_unique<CProbeInstrument>(frame, 2, std::vector<int>{1});
  CProbeInstrument& instrument = *probe;
  instrument.m_scale.inputs = 1;
  instrument.m_scale.minimum[0] = 10.0f;
  instrument.m_scale.maximum[0] = 50.0f;
  instrument.m_scale.maximumEditable[0] = true;  // the limit
  instrument.m_scale.instrumentWords[0] = 1;     // negative values allowed
  TheReviewState().currentInstrument = &instrument;
  frame->OnInstrumentSelected(nullptr);
  frame->m_wndScaleEdits[0].SetValue(60.0);
  frame->ApplyScaleEdit(0);
  EXPECT_EQ(frame->m_wndScaleEdits[0].GetValue(), 10.0);
  EXPECT_EQ(instrument.m_scale.minimum[0], 10.0f);
  frame->m_wndScaleEdits[0].SetValue(-30.0);  // negative values allowed down to -2000
  frame->ApplyScaleEdit(0);
  EXPECT_EQ(instrument.m_scale.minimum[0], -30.0f);
  frame->m_wndScaleEdits[1].SetValue(5000.0);
  frame->ApplyScaleEdit(1);
  EXPECT_EQ(instrument.m_scale.maximum[0], 2000.0f);
  TheReviewState().currentInstrument = nullptr;
  probe.reset();
  frame->DestroyWindow();
}

// A scale value beyond what the scale takes is shown as the bound the
// instrument took, not as typed.
TEST_F(SessionWindowTest, AScaleValueBeyondItsBoundsShowsTheBoundTaken) {
  struct Case {
    bool negativeAllowed;
    int edit;
    double typed;
    float taken;
  };
  const Case cases[] = {
      {false, 0, -30.0, 0.0f}, {true, 0, -5000.0, -2000.0f}, {true, 0, 3000.0, 2000.0f}, {true, 1, 5000.0, 2000.0f}};
  CMainFrame* frame = OpenWindow(kSessionLive);
  for (const Case& c : cases) {
    auto probe = std::make_unique<CProbeInstrument>(frame, 2, std::vector<int>{1});
    CProbeInstrument& instrument = *probe;
    instrument.m_scale.inputs = 1;
    instrument.m_scale.minimum[0] = -10.0f;
    instrument.m_scale.maximum[0] = 4000.0f;
    instrument.m_scale.maximumEditable[0] = false;  // no limit: the minimum may pass the maximum
    instrument.m_scale.instrumentWords[0] = c.negativeAllowed ? 1 : 0;
    TheReviewState().currentInstrument = &instrument;
    TheSessionWindowGlobals().lastScaleInstrument = nullptr;  // a new instrument, whatever its address
    frame->OnInstrumentSelected(nullptr);
    frame->m_wndScaleEdits[c.edit].SetValue(c.typed);
    frame->ApplyScaleEdit(c.edit);
    const float taken = c.edit == 0 ? instrument.m_scale.minimum[0] : instrument.m_scale.maximum[0];
    EXPECT_EQ(taken, c.taken) << c.typed;
    EXPECT_EQ(frame->m_wndScaleEdits[c.edit].GetValue(), c.taken) << c.typed;
    TheReviewState().currentInstrument = nullptr;
    probe.reset();
  }
  frame->DestroyWindow();
}

TEST_F(SessionWindowTest, ThirteenCdTracksFillTwoColumns) {
  sessiontest::FreshDataRoot();
  const std::filesystem::path drive = sessiontest::DataRoot() / "cd";
  std::filesystem::create_directories(drive);
  for (int i = 1; i <= 13; ++i) std::ofstream(drive / ("Track" + std::to_string(i) + ".cda")) << "cd";
  TheProgramFeedback().audioCdDrive = sessiontest::SuitePath(drive);
  TheSessionWindowGlobals().usesAudioCd = true;
  CMainFrame* frame = OpenWindow(kSessionLive);
  frame->BuildAudioCdMenu();
  CMenu* tracks = frame->GetMenu()->GetSubMenu(5)->GetSubMenu(6);
  ASSERT_NE(tracks, nullptr);
  ASSERT_EQ(tracks->GetMenuItemCount(), 13);
  CString text;
  tracks->GetMenuString(12, text, MF_BYPOSITION);
  CString expected;
  expected.Format(LoadLangString(2418), 13);
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(tracks->GetMenuState(12, MF_BYPOSITION) & MF_MENUBARBREAK);
  EXPECT_FALSE(tracks->GetMenuState(11, MF_BYPOSITION) & MF_MENUBARBREAK);
  EXPECT_EQ(tracks->GetMenuItemID(12), kFirstCdTrack + 12);
  TheSessionWindowGlobals().usesAudioCd = false;
  frame->BuildAudioCdMenu();
  EXPECT_TRUE(frame->GetMenu()->GetSubMenu(5)->GetMenuState(6, MF_BYPOSITION) & MF_GRAYED);
  TheProgramFeedback().audioCdDrive.Empty();
  frame->DestroyWindow();
}

// The channel parameters command shows the session's own channel set: one
// the data root does not hold is named in the warning.
TEST_F(SessionWindowTest, TheChannelParametersCommandViewsTheSessionsChannelSet) {
  sessiontest::FreshDataRoot();
  Program().m_strCurrentChannelSetFile = _T("absent.chs");
  CMainFrame* frame = OpenWindow(kSessionLive);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  frame->SendMessage(WM_COMMAND, kChannelParameters, 0);
  std::vector<std::u16string> boxes;
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), std::u16string((LoadLangString(189) + _T("absent.chs")).GetString()));
  Program().m_strCurrentChannelSetFile.Empty();
  frame->DestroyWindow();
}

TEST_F(SessionWindowTest, TwoMonitorsSideBySideMakeOneSpanningArea) {
  win32::SetMonitorLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{1920, 0, 3200, 1024}, {1920, 20, 3200, 1024}}});
  TheSessionWindowGlobals().twoMonitors = true;
  CMainFrame* frame = OpenWindow(kSessionLive);
  frame->m_rcDesign = CRect(0, 0, 1024, 768);
  // The screen deletes its instruments with their windows.
  auto* instrument = new CProbeInstrument(frame, 2, {1});
  instrument->CWnd::CreateEx(0, u"Static", u"", WS_CHILD | WS_VISIBLE, CRect(101, 103, 302, 205), frame->ClientWindow(), 1);
  frame->m_monitorWord = 1;  // spread over both
  frame->FitScreensToMonitor();
  CRect window;
  frame->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(0, 20, 3200, 1024));
  CRect place;
  instrument->GetWindowRect(&place);
  frame->ClientWindow()->ScreenToClient(&place);
  EXPECT_EQ(place.left % 4, 0);
  EXPECT_EQ(place.Width() % 4, 0);
  EXPECT_EQ(frame->m_ResizedScreens.size(), 1u);
  frame->m_monitorWord = 0;  // the design fits the primary monitor
  frame->FitScreensToMonitor();
  frame->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(0, 0, 1920, 1040));
  frame->DestroyWindow();
  win32::SetMonitorLayout({});
}

TEST(ScrollStepTest, TheStepSuitsTheWindowLength) {
  const std::pair<double, double> cases[] = {{1, 0.1},  {4, 0.6},   {12, 6.7},   {60, 10.0},
                                             {600, 100.0}, {3600, 600.0}, {45, 9.0}, {11, 2.0}};
  for (const auto& [window, step] : cases) EXPECT_DOUBLE_EQ(CMainFrame::GetScrollStep(window), step) << window;
}

TEST_F(SessionWindowTest, TheTimeFrameComboTakesEffectBeforeTheCommandMap) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  CComboBox& combo = frame->m_wndTimeFrameCombo;
  combo.SetCurSel(9);  // 10 s
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kTimeFrameCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
  EXPECT_EQ(frame->m_nTimeFrameCommand, 33070);
  EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, 10.0);
  frame->SendMessage(WM_COMMAND, 33074, 0);  // the menu's 30 s
  EXPECT_EQ(combo.GetCurSel(), 13);
  frame->DestroyWindow();
}

// ---- Hardware commands ----

struct FakeCalibration {
  static inline int state = 0;
  static inline int applied = 0;
  static inline int dialogs = 0;
  static int32_t Query() { return state; }
  static bool Apply() { return ++applied > 0; }
  static bool Show() { return ++dialogs > 0; }
};

TEST_F(SessionWindowTest, CalibrationAtCreationAppliesTheStoredOneUnlessTheUserWantsTheDialog) {
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  table.QuerySensorCalibration = &FakeCalibration::Query;
  table.ApplySensorCalibration = &FakeCalibration::Apply;
  table.ShowCalibrationDialog = &FakeCalibration::Show;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(2119)), IDNO).OnMessageBox(u"", IDOK);
  const struct {
    int state;
    bool created;
    int applied, dialogs;
    size_t questions;
  } cases[] = {{0, false, 1, 0, 0}, {1, false, 1, 0, 1}, {0, true, 0, 1, 0}, {1, true, 0, 1, 0}};
  for (const auto& c : cases) {
    FakeCalibration::state = c.state;
    FakeCalibration::applied = FakeCalibration::dialogs = 0;
    const size_t before = responder.Requests().size();
    CMainFrame* frame = OpenWindow(kSessionLive);
    frame->m_bInitialised = c.created;
    frame->OnCalibration();
    EXPECT_EQ(FakeCalibration::applied, c.applied) << c.state << c.created;
    EXPECT_EQ(FakeCalibration::dialogs, c.dialogs) << c.state << c.created;
    size_t questions = 0;
    const auto requests = responder.Requests();
    for (size_t i = before; i < requests.size(); ++i)
      if (requests[i].text.find(std::u16string(LoadLangString(2119))) != std::u16string::npos) ++questions;
    EXPECT_EQ(questions, c.questions) << c.state << c.created;
    frame->DestroyWindow();
  }
  table = DeviceFunctionTable{};
}

}  // namespace

namespace {

// The bars of a replay window, rendered for a look: the scale groups, the
// time-frame and speed lists and the jump field side by side in the bar.
TEST_F(SessionWindowTest, TheReplayToolBarShowsItsControlsInOrder) {
  CMainFrame* frame = OpenWindow(kSessionReplay, true, 600.0f);
  frame->SetMenuTexts();
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::filesystem::path folder(AURELON_RENDER_DIR);
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(RenderWindowToPng(frame->m_hWnd, folder / "session_window_replay.png"));
  CWnd* controls[] = {&frame->m_wndScaleLabels[0], &frame->m_wndScaleSpins[3], &frame->m_wndTimeFrameCombo,
                      &frame->m_wndSpeedCombo, &frame->m_wndJumpSpin};
  RECT coefficient{};
  frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(kScaleCoefficient), &coefficient);
  int previousRight = coefficient.right;
  for (CWnd* control : controls) {
    CRect rect;
    control->GetWindowRect(&rect);
    frame->m_wndToolBar.ScreenToClient(&rect);
    EXPECT_GE(rect.left, previousRight);
    previousRight = rect.right;
  }
  RECT jump{};
  frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(kJump), &jump);
  EXPECT_LE(previousRight, jump.left) << "the controls stay in the separator's room";
  CString speed;
  frame->m_wndSpeedCombo.GetLBText(frame->m_wndSpeedCombo.GetCurSel(), speed);
  EXPECT_EQ(speed, u"1 x");
  frame->DestroyWindow();
}

// A replay window narrower than its bar's row (900 pixels: the wide
// separator with its controls, then the buttons) wraps the bar: every shown
// button lies inside the window, the controls stay on their separator, the
// screen area starts under the bar's last row and the buttons' tips follow
// them.
TEST_F(SessionWindowTest, AReplayWindowOfNineHundredPixelsKeepsEveryToolBarButtonInside) {
  CMainFrame* frame = OpenWindow(kSessionReplay, true, 600.0f);
  // The instruments' window below the bar, as creation makes it.
  ASSERT_TRUE(frame->CreateClientWindow());
  frame->m_controlBar = &frame->m_wndToolBar;
  frame->MoveWindow(0, 0, 900, 700);
  CSessionToolBar& bar = frame->m_wndToolBar;
  CRect barRect;
  bar.GetWindowRect(&barRect);
  frame->ScreenToClient(&barRect);
  ASSERT_GT(bar.GetRows(), 1);
  EXPECT_EQ(barRect.Height(), bar.GetRows() * bar.GetButtonSize().cy + 4);
  for (int i = 0; i < bar.GetButtonCount(); ++i) {
    TBBUTTON button{};
    bar.GetButton(i, &button);
    if (button.fsState & TBSTATE_HIDDEN) continue;
    CRect item;
    bar.GetItemRect(i, &item);
    EXPECT_LE(item.right, barRect.Width()) << "item " << i;
    EXPECT_LE(item.bottom, barRect.Height()) << "item " << i;
  }
  CRect room;
  bar.GetItemRect(3, &room);
  for (CWnd* control : {static_cast<CWnd*>(&frame->m_wndScaleLabels[0]), static_cast<CWnd*>(&frame->m_wndJumpSpin)}) {
    CRect rect;
    control->GetWindowRect(&rect);
    bar.ScreenToClient(&rect);
    EXPECT_GE(rect.left, room.left);
    EXPECT_LE(rect.right, room.right);
  }
  CRect area;
  frame->ClientWindow()->GetWindowRect(&area);
  frame->ScreenToClient(&area);
  EXPECT_EQ(area.top, barRect.bottom) << "the screen area starts under the bar";

  TTTOOLINFO tip{};
  tip.cbSize = sizeof tip;
  tip.hwnd = bar.m_hWnd;
  tip.uId = kRestart;
  ASSERT_TRUE(frame->m_pToolTip->SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&tip)));
  CRect restart;
  bar.GetItemRect(bar.CommandToIndex(kRestart), &restart);
  EXPECT_EQ(CRect(tip.rect), restart) << "the tip follows its button";
  frame->SetMenuTexts();
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::filesystem::path folder(AURELON_RENDER_DIR);
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(RenderWindowToPng(frame->m_hWnd, folder / "session_window_replay_900.png"));
  frame->DestroyWindow();
}

}  // namespace

namespace {

// The replay window at 900 pixels on an X display of the test's own: the
// bar shows its second row with the wrapped buttons, the screen area starts
// under it, and a wrapped button takes the user's click.
class SessionWindowOnScreenTest : public SessionWindowTest {
 protected:
  void SetUp() override {
    SessionWindowTest::SetUp();
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  void TearDown() override {
    display::StopDisplayHost();
    SessionWindowTest::TearDown();
  }

  // The replay window with its bars, shown at the width given.
  CMainFrame* ShowReplayWindow(int width) {
    CMainFrame* frame = OpenWindow(kSessionReplay, true, 600.0f);
    if (!frame->CreateClientWindow()) return nullptr;
    frame->m_controlBar = &frame->m_wndToolBar;
    frame->SetMenuTexts();
    frame->MoveWindow(0, 0, width, 700);
    frame->ShowWindow(SW_SHOW);
    return frame;
  }

  // Waits for the frame's X window, which stands where the display host
  // put it.
  bool AwaitOnScreen(CMainFrame* frame) {
    return dialogsonscreen::Pump([&] {
      const unsigned long x = display::XWindowOf(frame->m_hWnd);
      if (x) geometry = focuslinex::GeometryOf(std::to_string(x));
      return geometry.has_value();
    });
  }

  // A point of the frame's tool bar on the X screen.
  POINT OnScreen(CMainFrame* frame, POINT point) const {
    frame->m_wndToolBar.ClientToScreen(&point);
    CRect outer;
    frame->GetWindowRect(&outer);
    return POINT{geometry->x + point.x - outer.left, geometry->y + point.y - outer.top};
  }

  // The user's input given to xdotool, from a thread of the user's own
  // while this one runs the window, until the window has taken it.
  static bool UserDoes(CMainFrame* frame, const std::string& input) {
    std::atomic<int> done{-1};
    std::thread user([&] { done = testx::Xdo(input) && display::AwaitInputTaken(frame->m_hWnd) ? 1 : 0; });
    dialogsonscreen::Pump([&] { return done.load() >= 0; });
    user.join();
    return done == 1;
  }

  // A click on the field of a list of the tool bar, which drops the list
  // and gives it the focus.
  std::string ClickOnField(CMainFrame* frame, CComboBox& combo) const {
    CRect rect;
    combo.GetWindowRect(&rect);
    frame->m_wndToolBar.ScreenToClient(&rect);
    const POINT at = OnScreen(frame, POINT{rect.left + 20, rect.top + 8});
    return "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click --delay 0 1";
  }

  testx::XvfbServer server;
  std::optional<focuslinex::ScreenRect> geometry;
};

TEST_F(SessionWindowOnScreenTest, TheReplayBarAtNineHundredPixelsShowsItsSecondRowAndTakesClicksThere) {
  CMainFrame* frame = ShowReplayWindow(900);
  ASSERT_TRUE(frame);
  CSessionToolBar& bar = frame->m_wndToolBar;
  ASSERT_GT(bar.GetRows(), 1);
  CRect restart, barRect;
  bar.GetItemRect(bar.CommandToIndex(kRestart), &restart);
  ASSERT_GT(restart.top, 0) << "the last button is on the second row";
  bar.GetClientRect(&barRect);

  ASSERT_TRUE(AwaitOnScreen(frame)) << "the window is not on the screen";
  const auto onScreen = [&](int x, int y) { return OnScreen(frame, POINT{x, y}); };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The wrapped button on the screen: its face and its picture on it; then
  // the empty rest of the second row and the screen area under the bar.
  const auto buttonShown = [&](const display::ScreenCapture& shot) {
    int facePixels = 0, picturePixels = 0;
    for (int y = restart.top + 3; y < restart.bottom - 3; ++y)
      for (int x = restart.left + 3; x < restart.right - 3; ++x) {
        const POINT at = onScreen(x, y);
        (shot.At(at.x, at.y) == face ? facePixels : picturePixels) += 1;
      }
    return facePixels > 10 && picturePixels > 10;
  };
  display::ScreenCapture shot;
  ASSERT_TRUE(dialogsonscreen::Pump([&] {
    display::FlushDisplay();
    shot = display::ScreenCapture::Take();
    return buttonShown(shot);
  })) << "the wrapped button is not on the screen";
  dialogsonscreen::Shot("session-window-replay-900");
  const POINT rowRest = onScreen(barRect.right - 20, (restart.top + restart.bottom) / 2);
  EXPECT_EQ(shot.At(rowRest.x, rowRest.y), face) << "the bar's second row";
  const POINT below = onScreen(barRect.right / 2, barRect.bottom + 3);
  EXPECT_NE(shot.At(below.x, below.y), face) << "the screen area starts under the bar";

  // The restart button, on the second row, restarts the processing, which
  // sets the review time to the session's.
  TheReviewState().reviewTime = 1234.5;
  const POINT click = onScreen(restart.CenterPoint().x, restart.CenterPoint().y);
  ASSERT_TRUE(focuslinex::ClickAt(click.x, click.y));
  EXPECT_TRUE(dialogsonscreen::Pump([] { return TheReviewState().reviewTime != 1234.5; }))
      << "the wrapped button took no click";
  frame->DestroyWindow();
}

// A tool bar button's tip shows under the pointer that rests on it, on the
// tips' own background and as wide as its text.
TEST_F(SessionWindowOnScreenTest, AToolBarButtonShowsItsTipUnderThePointerRestingOnIt) {
  CMainFrame* frame = ShowReplayWindow(1200);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(AwaitOnScreen(frame)) << "the window is not on the screen";
  CSessionToolBar& bar = frame->m_wndToolBar;
  CRect coefficient;
  bar.GetItemRect(bar.CommandToIndex(kScaleCoefficient), &coefficient);
  const POINT rest = OnScreen(frame, coefficient.CenterPoint());
  ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(rest.x) + " " + std::to_string(rest.y)));

  // The tip's background in a row under the pointer, along the width its
  // text needs ("Coeficiente de escala" takes well over 80 pixels).
  const COLORREF tip = GetSysColor(COLOR_INFOBK);
  const auto tipShown = [&](const display::ScreenCapture& shot) {
    int tipPixels = 0;
    for (int x = rest.x + 2; x < rest.x + 80; ++x) tipPixels += shot.At(x, rest.y + 22) == tip;
    return tipPixels > 60;
  };
  display::ScreenCapture shot;
  EXPECT_TRUE(dialogsonscreen::Pump([&] {
    display::FlushDisplay();
    shot = display::ScreenCapture::Take();
    return tipShown(shot);
  })) << "no tip under the pointer";
  dialogsonscreen::Shot("session-window-button-tip");
  int textPixels = 0;
  for (int y = rest.y + 20; y < rest.y + 40; ++y)
    for (int x = rest.x + 2; x < rest.x + 80; ++x) textPixels += shot.At(x, y) == GetSysColor(COLOR_INFOTEXT);
  EXPECT_GT(textPixels, 20) << "the tip shows no text";
  frame->DestroyWindow();
}

// Arrow keys pressed in the time-frame or the speed list, which the user
// opened with a click, leave the time frame and the replay speed as they
// were; Tab in the time-frame list makes the screen's next instrument the
// current one, as it does on the screen.
TEST_F(SessionWindowOnScreenTest, TheToolBarListsLeaveTheirItemsToTheMouseAndTabToTheScreen) {
  CMainFrame* frame = ShowReplayWindow(1200);
  ASSERT_TRUE(frame);
  auto* first = new CProbeInstrument(frame, 2, {1});
  auto* second = new CProbeInstrument(frame, 2, {1});
  for (CProbeInstrument* probe : {first, second}) probe->CreateProbeWindow(frame->ClientWindow());
  ASSERT_TRUE(AwaitOnScreen(frame)) << "the window is not on the screen";
  for (CComboBox* combo : {static_cast<CComboBox*>(&frame->m_wndTimeFrameCombo),
                           static_cast<CComboBox*>(&frame->m_wndSpeedCombo)}) {
    const int selected = combo->GetCurSel();
    const double timeWindow = TheReviewState().timeWindow;
    const int speed = frame->m_nReplaySpeed;
    ASSERT_TRUE(UserDoes(frame, ClickOnField(frame, *combo)));
    ASSERT_EQ(::GetFocus(), combo->m_hWnd);
    ASSERT_TRUE(UserDoes(frame, "key --delay 40 Down Up Down End"));
    EXPECT_EQ(combo->GetCurSel(), selected);
    EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, timeWindow);
    EXPECT_EQ(frame->m_nReplaySpeed, speed);
  }

  first->SelectInstrument();
  ASSERT_TRUE(UserDoes(frame, ClickOnField(frame, frame->m_wndTimeFrameCombo)));
  ASSERT_EQ(::GetFocus(), frame->m_wndTimeFrameCombo.m_hWnd);
  ASSERT_TRUE(UserDoes(frame, "key Tab"));
  EXPECT_EQ(TheReviewState().currentInstrument, second);
  EXPECT_EQ(::GetFocus(), second->m_hWnd);
  frame->DestroyWindow();
}

// Screen files of the session in a fresh data root: each shows one numeric
// read-out of channel 1.
class SessionScreensTest : public SessionWindowTest {
 protected:
  void SetUp() override {
    SessionWindowTest::SetUp();
    sessiontest::FreshDataRoot();
    const std::filesystem::path root = sessiontest::DataRoot();
    std::filesystem::create_directories(root / "Channels");
    std::filesystem::create_directories(root / "Screens" / "Session");
    Program().m_strCurrentChannelSetFile = u"Session.chs";
    const CString setPath = Copy("ChannelSets.emp", root / "Channels" / "Session.chs");
    fixture::AddRow<CRecPhysChan>(setPath, [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.EncoderNumber = 1;
      r.Description = u"input";
    });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", root / "SettingsTemp.dat"), false, true));
    for (const char* name : {"One.scr", "Two.scr"}) {
      const CString screenPath = Copy("Screens.emp", root / "Screens" / "Session" / name);
      fixture::AddRow<CRecControlInfo>(screenPath, [](CRecControlInfo& r) {
        r.ControlID = 3;
        r.Type = CTextInstrument::kNumeric;
        r.Width = 120;
        r.Height = 30;
      });
      fixture::AddRow<CRecTextInstr>(screenPath, [](CRecTextInstr& r) { r.ControlID = 3; });
      fixture::AddRow<CRecNumericInfo>(screenPath, [](CRecNumericInfo& r) {
        r.ControlID = 3;
        r.ChannelNumber = 1;
        r.ChannelDescription = u"input";
      });
      ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
    }
  }
  void TearDown() override {
    Program().m_strCurrentChannelSetFile.Empty();
    GlobalOptions.ScreenAutoResizing = 1;
    win32::SetMonitorLayout({});
    SessionWindowTest::TearDown();
  }
  static CString Copy(const char* name, const std::filesystem::path& target) {
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / name, target);
    return sessiontest::SuitePath(target);
  }
};

TEST_F(SessionScreensTest, EveryScreenIsConnectedOnceAndItsInstrumentsGoAgain) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  const CString screens[] = {u"One.scr", u"Two.scr"};
  ASSERT_TRUE(frame->ConnectSessionScreens(screens, 2));
  EXPECT_TRUE(frame->Instruments().empty());
  const auto& entries = TheScreenBufferList().Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].screenName, u"One.scr");
  EXPECT_EQ(entries[1].screenName, u"Two.scr");
  EXPECT_EQ(entries[0].buffer, entries[1].buffer);
  EXPECT_EQ(set.ConsumerCount(), 1u);
  frame->DestroyWindow();
}

// Screen names come from settings copies of other sessions: one that
// leaves the channel set's screen folder is an unreadable file.
TEST_F(SessionScreensTest, AScreenNameWithAPathIsRefusedAsUnreadable) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(189)), IDOK);
  for (const char16_t* name : {u"..\\Session\\One.scr", u"Session/One.scr", u"Missing.scr"}) {
    const CString screens[] = {u"One.scr", name};
    EXPECT_FALSE(frame->ConnectSessionScreens(screens, 2)) << win32::ToUtf8(name);
  }
  EXPECT_EQ(responder.Requests().size(), 3u);
  frame->DestroyWindow();
}

// A script step names its screen: the window loads it once, wires its
// inputs, refuses a name that leaves the screen folder, and answers whether
// a screen holds an evoked-potential instrument without showing it: a
// screen does when its file has stimulus settings rows, whatever its
// control list says.
TEST_F(SessionScreensTest, AScriptSwitchesScreensByNameAndAsksForEvokedPotentials) {
  const CString epPath = Copy("Screens.emp", sessiontest::DataRoot() / "Screens" / "Session" / "Ep.scr");
  fixture::AddRow<CRecEPInstrument>(epPath, [](CRecEPInstrument& r) { r.StimTypeA1 = 1; });
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, epPath, true));
  const CString controlOnlyPath = Copy("Screens.emp", sessiontest::DataRoot() / "Screens" / "Session" / "Bare.scr");
  fixture::AddRow<CRecControlInfo>(controlOnlyPath, [](CRecControlInfo& r) {
    r.ControlID = 4;
    r.Type = 31;
  });
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, controlOnlyPath, true));
  CMainFrame* frame = OpenWindow(kSessionLive);
  IScriptWindow& window = *frame;
  ASSERT_TRUE(window.SwitchToScreen(u"Two.scr"));
  EXPECT_EQ(frame->GetScreenName(), u"Two.scr");
  ASSERT_EQ(frame->Instruments().size(), 1u);
  EXPECT_EQ(frame->WiredInputCount(), 1);
  CInstrument* shown = frame->Instruments().front();
  ASSERT_TRUE(window.SwitchToScreen(u"two.scr"));
  EXPECT_EQ(frame->Instruments().front(), shown) << "the shown screen is not loaded again";
  EXPECT_FALSE(window.ScreenHasEPInstrument(u"Two.scr"));
  EXPECT_TRUE(window.ScreenHasEPInstrument(u"Ep.scr"));
  EXPECT_FALSE(window.ScreenHasEPInstrument(u"Bare.scr"));
  EXPECT_FALSE(window.ScreenHasEPInstrument(u"..\\Session\\Ep.scr"));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(189)), IDOK);
  EXPECT_FALSE(window.SwitchToScreen(u"..\\Session\\One.scr"));
  EXPECT_EQ(responder.Requests().size(), 1u);
  frame->DestroyWindow();
}

// The user sizes the window by its corner while a script step changes the
// screen: the new screen takes its own place, but the window is not laid
// out over the monitors under the user's hand, and it ends where the user
// let it go; the screen the script shows after the drag is laid out again.
TEST_F(SessionScreensTest, AScreenChangedWhileTheUserSizesTheWindowIsNotFittedToTheMonitors) {
  const CString dragPath = Copy("Screens.emp", sessiontest::DataRoot() / "Screens" / "Session" / "Drag.scr");
  const CRect designed(0, 0, 1200, 800);
  fixture::AddRow<CRecScreenInfo>(dragPath, [&](CRecScreenInfo& r) {
    r.Right = designed.right;
    r.Bottom = designed.bottom;
  }, true);
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, dragPath, true));
  GlobalOptions.ScreenAutoResizing = 0;
  win32::SetMonitorLayout({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{1920, 0, 3200, 1024}, {1920, 20, 3200, 1024}}});
  TheSessionWindowGlobals().twoMonitors = true;
  CMainFrame* frame = OpenWindow(kSessionLive);
  IScriptWindow& script = *frame;
  ASSERT_TRUE(script.SwitchToScreen(u"One.scr"));
  CRect fitted;
  frame->GetWindowRect(&fitted);

  // The script's step change comes while the size loop runs, between the
  // user's move and the release of the button.
  WNDCLASSEX scriptClass{};
  scriptClass.cbSize = sizeof scriptClass;
  scriptClass.lpfnWndProc = testwindow::HandlerProc;
  scriptClass.lpszClassName = u"Script Step";
  RegisterClassEx(&scriptClass);
  CRect dragged, changed;
  auto* step = new testwindow::Handler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_APP) return std::nullopt;
    frame->GetWindowRect(&dragged);
    script.SwitchToScreen(u"Drag.scr");
    frame->GetWindowRect(&changed);
    return 0;
  });
  const HWND stepWindow =
      CreateWindowEx(0, u"Script Step", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, step);
  ASSERT_TRUE(stepWindow);
  const POINT corner{fitted.right - 2, fitted.bottom - 2};
  POINT to{corner.x - 300, corner.y - 200};
  frame->ScreenToClient(&to);
  frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  PostMessage(stepWindow, WM_APP, 0, 0);
  frame->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  frame->SendMessage(WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, MAKELPARAM(corner.x, corner.y));
  EXPECT_EQ(frame->GetScreenName(), u"Drag.scr");
  EXPECT_EQ(dragged, CRect(fitted.left, fitted.top, fitted.right - 300, fitted.bottom - 200)) << "the user's drag";
  EXPECT_EQ(changed, designed) << "the new screen was laid out over the monitors under the user's hand";
  CRect released;
  frame->GetWindowRect(&released);
  EXPECT_EQ(released, dragged);

  ASSERT_TRUE(script.SwitchToScreen(u"One.scr"));
  CRect next;
  frame->GetWindowRect(&next);
  EXPECT_EQ(next, fitted) << "once the drag is over, a new screen is laid out again";
  DestroyWindow(stepWindow);
  frame->DestroyWindow();
}

// A step's prompt: its text goes to every prompt instrument of the shown
// screen (a read-out keeps its own), and its voice plays from the Prompts
// folder while the step goes on; a voice named with a path plays nothing.
TEST_F(SessionScreensTest, AStepsPromptReachesThePromptInstrumentsAndItsVoicePlays) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  const CString path = Copy("Screens.emp", sessiontest::DataRoot() / "Screens" / "Session" / "Prompt.scr");
  for (short id : {1, 2}) {
    fixture::AddRow<CRecControlInfo>(path, [id](CRecControlInfo& r) {
      r.ControlID = id;
      r.Type = CTextInstrument::kPrompt;
      r.Width = 200;
      r.Height = 30;
    });
    fixture::AddRow<CRecTextInstr>(path, [id](CRecTextInstr& r) { r.ControlID = id; });
    fixture::AddRow<CRecPromptInfo>(path, [id](CRecPromptInfo& r) { r.ControlID = id; });
  }
  fixture::AddRow<CRecControlInfo>(path, [](CRecControlInfo& r) {
    r.ControlID = 3;
    r.Type = CTextInstrument::kNumeric;
  });
  fixture::AddRow<CRecTextInstr>(path, [](CRecTextInstr& r) { r.ControlID = 3; });
  fixture::AddRow<CRecNumericInfo>(path, [](CRecNumericInfo& r) {
    r.ControlID = 3;
    r.ChannelNumber = 1;
  });
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, path, true));
  std::filesystem::create_directories(sessiontest::DataRoot() / "Prompts");
  sound_test::WriteToneWav((sessiontest::DataRoot() / "Prompts" / "breathe.wav").string(), 440.0, sound_test::kRate,
                           sound_test::kRate * 20);
  const std::u16string other = win32::FromUtf8((sessiontest::DataRoot() / "other.wav").string());
  sound_test::WriteToneWav(win32::ToUtf8(other), 440.0, sound_test::kRate, 480);

  CMainFrame* frame = OpenWindow(kSessionLive);
  IScriptWindow& window = *frame;
  ASSERT_TRUE(window.SwitchToScreen(u"Prompt.scr"));
  ASSERT_EQ(frame->Instruments().size(), 3u);
  window.SendPromptText(u"Breathe out slowly");
  for (CInstrument* instrument : frame->Instruments()) {
    const CString& shown = static_cast<CTextInstrument*>(instrument)->Text();
    if (instrument->GetInstrumentType() == CTextInstrument::kPrompt) EXPECT_EQ(shown, u"Breathe out slowly");
    else EXPECT_NE(shown, u"Breathe out slowly");
  }

  window.PlayPromptSound(u"breathe.wav");
  EXPECT_FALSE(PlaySound(other.c_str(), nullptr, SND_ASYNC | SND_NOSTOP)) << "the voice is playing";
  PlaySound(nullptr, nullptr, 0);
  std::filesystem::copy_file(sessiontest::DataRoot() / "Prompts" / "breathe.wav", sessiontest::DataRoot() / "loud.wav");
  window.PlayPromptSound(u"..\\loud.wav");
  EXPECT_TRUE(PlaySound(other.c_str(), nullptr, SND_ASYNC | SND_NOSTOP)) << "nothing played";
  PlaySound(nullptr, nullptr, 0);
  frame->DestroyWindow();
}

}  // namespace

namespace {

// The review dialogs reach the window through ISessionWindow: an edit of a
// virtual channel's settings runs the window's command with the dialog as
// its owner, and clears that again.
class CommandRecordingWindow : public TestSessionWindow {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kEditVcSettings) {
      seenFromDialog = m_bVcEditFromDialog;
      seenChannel = m_nVcEditChannel;
      seenContext = m_pVcEditContext;
    }
    return TestSessionWindow::OnCommand(wParam, lParam);
  }
  bool seenFromDialog = false;
  int seenChannel = -1;
  void* seenContext = nullptr;
};

TEST_F(SessionWindowTest, AReviewDialogEditsChannelSettingsThroughTheWindow) {
  auto* frame = new CommandRecordingWindow;
  ASSERT_TRUE(frame->Create(nullptr, u"Session"));
  // The command opens the settings editor, which is left at once (it says
  // that this bare window has no working settings copy).
  win32::ScriptedResponder responder;
  responder.OnDialog(CVCSettings::IDD, IDCANCEL);
  responder.OnMessageBox(u"", IDOK);
  CWnd owner;
  ISessionWindow& session = *frame;
  session.EditVirtChannelSettingsFromDialog(103, &owner);
  EXPECT_TRUE(frame->seenFromDialog);
  EXPECT_EQ(frame->seenChannel, 103);
  EXPECT_EQ(frame->seenContext, &owner);
  EXPECT_FALSE(frame->m_bVcEditFromDialog);
  EXPECT_EQ(frame->m_pVcEditContext, nullptr);
  frame->EditVirtChannelSettings(-1);  // from an instrument: no channel chosen
  EXPECT_FALSE(frame->seenFromDialog);
  EXPECT_EQ(frame->seenChannel, 0);
  int index = 1;
  CString label;
  EXPECT_FALSE(session.GetActivityLabel(index, label)) << "no script runs";
  frame->DestroyWindow();
}

}  // namespace

namespace {

// Without a video DVD the user chooses whether the session goes on; the
// end of the session's DVD use greys the start options.
TEST_F(SessionWindowTest, WithoutAVideoDvdTheUserDecidesAndTheEndGreysTheStartOptions) {
  sessiontest::FreshDataRoot();
  DvdSystem& sources = DvdSystemSources();
  const DvdSystem saved = sources;
  const std::filesystem::path none = sessiontest::DataRoot() / "none";
  sources.cdromInfo = sources.blockDevices = sources.mounts = none.string();
  CMainFrame* frame = OpenWindow(kSessionLive);
  for (INT_PTR answer : {IDYES, IDNO}) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(std::u16string(LoadLangString(711)), answer);
    EXPECT_EQ(frame->PrepareDvdDrive(), answer == IDYES);
    EXPECT_EQ(responder.Requests().size(), 1u);
  }
  frame->m_bUsesDvd = true;
  frame->ReleaseDvd();
  EXPECT_FALSE(frame->m_bUsesDvd);
  EXPECT_TRUE(frame->GetMenu()->GetSubMenu(5)->GetMenuState(3, MF_BYPOSITION) & MF_GRAYED);
  frame->DestroyWindow();
  sources = saved;
}

// A drive that went away with its tray locked leaves no lock behind that
// would keep the tray of the drive now holding the video DVD free.
TEST_F(SessionWindowTest, TheVideoDvdFoundForTheSessionIsLockedAfterALockedDriveWentAway) {
  sessiontest::FreshDataRoot();
  const std::filesystem::path root = sessiontest::DataRoot();
  CMainFrame* frame = OpenWindow(kSessionLive);
  {
    testsupport::VideoDvdSystem gone(root / "gone");
    LockDvdTray(1);
    ASSERT_TRUE(IsDvdTrayLocked());
    DvdSystem& sources = DvdSystemSources();
    sources.cdromInfo = sources.blockDevices = sources.mounts = (root / "none").string();
  }
  testsupport::VideoDvdSystem computer(root / "computer");
  EXPECT_TRUE(frame->PrepareDvdDrive());
  EXPECT_EQ(testsupport::VideoDvdSystem::TrayRequests(), std::vector<bool>{true}) << "the tray now in use is locked";
  frame->DestroyWindow();
}

struct FakeBridgeRelease {
  static inline std::vector<int> calls;
  static void Release() { calls.push_back(56); }
  static void Close() { calls.push_back(1); }
};

// Closing the window releases the sensor calibration before the devices,
// forgets the bridge, and keeps the display mode and sound switch.
TEST_F(SessionWindowTest, TheWindowReleasesTheBridgeOnlyWhenOneIsLoaded) {
  FakeBridgeRelease::calls.clear();
  {
    TestSessionWindow frame;  // no bridge loaded
  }
  EXPECT_TRUE(FakeBridgeRelease::calls.empty());
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  table.ReleaseSensorCalibration = &FakeBridgeRelease::Release;
  table.CloseDevices = &FakeBridgeRelease::Close;
  int notAModule = 0;
  acq::Acquisition().m_values.bridgeModule = reinterpret_cast<HMODULE>(&notAModule);
  {
    TestSessionWindow frame;
    frame.SetDisplayMode(0);
  }
  EXPECT_EQ(FakeBridgeRelease::calls, (std::vector<int>{56, 1}));
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, nullptr);
  EXPECT_EQ(table.CloseDevices, nullptr);
  EXPECT_EQ(GlobalOptions.TraceMode, 0);
  GlobalOptions.TraceMode = 1;
}

}  // namespace

namespace {

class KeyRecordingWindow : public TestSessionWindow {
 public:
  bool HandleKey(UINT key, UINT, UINT) override {
    keys.push_back(key);
    return key == VK_TAB;
  }
  std::vector<UINT> keys;
};

// Every scale edit, the minimum and maximum as well as the thresholds,
// offers its keys to the screen first.
TEST_F(SessionWindowTest, TheScaleEditsOfferTheirKeysToTheScreen) {
  auto* frame = new KeyRecordingWindow;
  ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                            MAKEINTRESOURCE(kMenu)));
  ASSERT_TRUE(frame->CreateSessionBars());
  // Each edit's own letter: A for the minimum, D for the second threshold.
  for (int edit : {0, 1, 2, 3}) {
    frame->m_wndScaleEdits[edit].SendMessage(WM_KEYDOWN, VK_TAB, 1);
    frame->m_wndScaleEdits[edit].SendMessage(WM_KEYDOWN, 'A' + edit, 1);
  }
  EXPECT_EQ(frame->keys, (std::vector<UINT>{VK_TAB, 'A', VK_TAB, 'B', VK_TAB, 'C', VK_TAB, 'D'}));
  frame->DestroyWindow();
}

}  // namespace

namespace {

TEST_F(SessionWindowTest, PauseAndFreezeFollowTheSessionAndTheAutomaticPause) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  CToolBar& bar = frame->m_wndToolBar;
  frame->m_bPaused = frame->m_bFrozen = true;
  frame->EnablePauseFreeze(true);
  EXPECT_FALSE(frame->m_bPaused || frame->m_bFrozen);
  EXPECT_TRUE(bar.IsButtonEnabled(kPause));
  EXPECT_TRUE(bar.IsButtonEnabled(kFreeze));
  EXPECT_FALSE(bar.IsButtonIndeterminate(kFreeze));
  frame->EnablePauseFreeze(false);
  EXPECT_TRUE(bar.IsButtonIndeterminate(kPause));
  EXPECT_TRUE(bar.IsButtonIndeterminate(kFreeze));
  frame->m_bAutoPauseArmed = true;
  frame->EnablePauseFreeze(true);
  EXPECT_FALSE(bar.IsButtonIndeterminate(kPause));
  EXPECT_TRUE(bar.IsButtonIndeterminate(kFreeze)) << "the automatic pause keeps Freeze";
  frame->DestroyWindow();
}

}  // namespace

namespace {

TEST_F(SessionWindowTest, StatisticsTakeTheLatestValueOfTheirChannels) {
  TestSessionWindow frame;
  frame.m_statisticLists[0] = new CStatisticItemList;
  for (int16_t channel : {1, 77}) {
    auto* item = new TStatisticItem;
    item->channel = channel;
    item->value = -1.0f;
    frame.m_statisticLists[0]->AddTail(item);
  }
  std::vector<uint8_t> data(1 << 20);
  set.SetDataBuffer(data.data(), data.size());
  ASSERT_TRUE(set.Start(true));
  acqtest::FakeBridge::Instance().Produce(1);
  ASSERT_EQ(set.AcquireBlock(false, false), 0);
  EXPECT_EQ(frame.SampleStatisticItems(), 0);
  EXPECT_EQ(frame.m_statisticLists[0]->GetHead()->value, acqtest::FakeBridge::Sample(1, 15));
  EXPECT_EQ(frame.m_statisticLists[0]->GetTail()->value, -1.0f) << "no such channel";
  set.Stop(true);
}

}  // namespace
