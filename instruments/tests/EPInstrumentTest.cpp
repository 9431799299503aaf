// The evoked-potential instrument on the fake screen host with the stand-in
// stimulus control: what it hands the control from its settings, the check
// of its settings against the channel's generator, the cycles it forwards,
// replays it refuses, its own group pictures beside another instrument's,
// and the review picture by the synchronisation entries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "BmpFile.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/ServerFolder.h"
#include "mfc/COleControlSite.h"
#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "FakeStimulux.h"
#include "HandlerWindowProc.h"
#include "MenuProbe.h"
#include "mfc/CMenu.h"
#include "ScreenFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/TVirtChannelSettings.h"
#include "instruments/CEPInstrument.h"
#include "instruments/InstrumentRows.h"
#include "scripts/ScriptRunValues.h"
#include "vcl/TPrivateData.h"

namespace {

using ep_test::Answers;
using ep_test::FakeCalls;
using E = CEPInstrument;

// The generator settings of the evoked-potential channel.
struct Generator {
  int protocol = kEPDualGoNoGo;
  float itiType = 0.0f, fixedIti = 4.0f, randomLow = 0.0f, isiA = 1.5f, isiB = 1.5f;
};

class EPHost : public CTestHost {
 public:
  bool GetVirtChannelSettings(int channel, void* block, int& algorithm, bool, float&) override {
    if (!hasSettings || channel != 101) return false;
    auto* bytes = static_cast<unsigned char*>(block);
    std::memset(bytes, 0, sizeof(TVirtChannelSettings));
    const auto put = [bytes](int offset, float value) { std::memcpy(bytes + offset, &value, sizeof value); };
    put(4, generator.itiType);
    put(52, generator.fixedIti);
    put(56, generator.randomLow);
    put(68, generator.isiA);
    put(72, generator.isiB);
    bytes[81] = static_cast<unsigned char>(generator.protocol);
    algorithm = 64;
    return true;
  }
  bool IsNormalSpeedReplay() override { return normalSpeed; }
  bool CanEditWithoutWarning() override { return canEdit; }

  Generator generator;
  bool hasSettings = true;
  bool normalSpeed = true;
  bool canEdit = true;
};

class EPScreenTest : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    TheEPProgramState() = EPProgramState{};
    std::filesystem::create_directories(dir.path() / "Stims");
  }
  void TearDown() override {
    ScreenFileTest::TearDown();
    ClearAVSyncList();
  }

  // A dual go/no-go instrument: A1 a tone and two alternating pictures at
  // 5 Hz, A2 the same as A1, B1 one of a group of two at random, B2 clicks.
  void AddEP(int id, const std::function<void(CRecEPInstrument&)>& tune = {}) {
    AddControl(id, E::kType, 0, 0, 120, 80);
    AddRow<CRecEPInstrument>(screenPath, [&](CRecEPInstrument& r) {
      r.ControlID = short(id);
      r.ChannelNumber = 101;
      r.ChannelDescription = u"virtual";
      r.BackgroundColor = 0xFFFFFF;
      r.StimProtocolType = kEPDualGoNoGo;
      r.ASame = true;
      r.StimTypeA1 = 2, r.StimTypeA2 = 2, r.StimTypeB1 = 1, r.StimTypeB2 = 0;
      r.AudioTypeA1 = 2, r.ToneFrequencyA1 = 1000, r.AudioDurationA1 = 0.5f;
      r.AudioTypeA2 = 2, r.ToneFrequencyA2 = 1000, r.AudioDurationA2 = 0.5f;
      r.VisualStimOptionA1 = 1, r.FrequencyA1 = 5, r.NumberOfCyclesA1 = 3, r.StimDurationA1 = 1.0f;
      r.VisualA1Bitmap1 = u"a1.bmp", r.VisualA1Bitmap2 = u"a1b.bmp";
      r.VisualA2Bitmap1 = u"own-a2.bmp";
      r.VisualStimOptionB1 = 2, r.VisualStimSelectionB1 = 1, r.StimDurationB1 = 0.8f;
      r.AudioTypeB2 = 1, r.AudioDurationB2 = 1.0f, r.AudioFrequencyB2 = 20;
      r.FocusBitmap = u"focus.bmp";
      r.StartWithFullScreen = true;
      r.DelayPeriod = 5.0f;
      if (tune) tune(r);
    });
  }
  void AddGroupPicture(int id, int stim, int sequence, const char16_t* name) {
    AddRow<CRecEPGroupImages>(screenPath, [&](CRecEPGroupImages& r) {
      r.ControlID = short(id);
      r.Stim = short(stim);
      r.Sequence = short(sequence);
      r.FileName = name;
    });
  }

  EPHost& Open() {
    AddVirtual(101, 64, 7);
    EPHost& screen = OpenScreen<EPHost>();
    return screen;
  }
  E* Load(EPHost& screen, int id = 1) {
    screen.LoadScreenInstruments(false, true);
    return static_cast<E*>(screen.FindInstrument(E::kType, id, true));
  }

  // One block of the channel: a cycle record in a unit of 60 values.
  static void Deliver(E& instrument, std::uint32_t number, bool last, bool target, float iti, float isi,
                      ConsumerBlockInfo* block = nullptr, int count = E::kUnitValues) {
    std::vector<float> values(E::kUnitValues * 2, 0.0f);
    std::memcpy(&values[0], &number, 4);
    const std::uint32_t lastWord = last ? 1 : 0, targetWord = target ? 1 : 0;
    std::memcpy(&values[1], &lastWord, 4);
    std::memcpy(&values[2], &targetWord, 4);
    values[3] = iti;
    values[4] = isi;
    ConsumerBlockInfo none{};
    InputDescriptor input;
    ASSERT_TRUE(instrument.GetDataInput(0, input));
    input.callback(values.data(), block ? block : &none, count, input.context);
  }
  static std::vector<std::string> CallsFrom(size_t first) {
    return {FakeCalls().begin() + static_cast<long>(first), FakeCalls().end()};
  }
};

class EPInstrumentTest : public EPScreenTest {
 protected:
  ep_test::FakeStimuluxClass stimulux;
};

TEST_F(EPInstrumentTest, LiveLoadingHandsTheControlEverySettingInOrder) {
  AddEP(1);
  AddGroupPicture(1, 3, 0, u"g1.bmp");
  AddGroupPicture(1, 3, 1, u"g2.bmp");
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  const std::vector<std::string> expected = {
      "GetDirectXError", "ReinitDirectSound 1", "ProtocolType 3", "StimType 1 2", "StimType 2 2", "StimType 3 1",
      "StimType 4 0", "DelayPeriod 5", "BgColor 16777215", "SetSessionMode 0", "GeneratedSound 1 2 1000 500 0",
      "GeneratedSound 2 2 1000 500 0", "GeneratedSound 4 1 0 1000 20", "SetFileName 99 StimuluxLogFile.txt",
      "SetFileName 0 focus.bmp", "SetFileName 1 a1.bmp", "SetFileName 2 a1b.bmp", "NumberOfCycles 1 3",
      "NumberOfCycles 3 0", "VisualStimOption 1 1", "VisualStimOption 3 2", "SetNumberOfGroupImages 1 0",
      "SetNumberOfGroupImages 2 0", "SetNumberOfGroupImages 3 2", "SetNumberOfGroupImages 4 0",
      "SetGroupFileName 3 0 g1.bmp", "SetGroupFileName 3 1 g2.bmp", "SetVisualStimSelection 1 0",
      "SetVisualStimSelection 2 0", "SetVisualStimSelection 3 1", "SetVisualStimSelection 4 0",
      // Alternating at 5 Hz: each picture shows for 0.1 s, whatever is stored.
      "StimDuration 1 0.1", "StimDuration 3 0.8",
      // A2 repeats A1 (its own picture is not offered); B2 keeps its own.
      "VisualStimOption 2 1", "StimDuration 2 0.1", "NumberOfCycles 2 3", "SetFileName 3 a1.bmp",
      "SetFileName 4 a1b.bmp", "VisualStimOption 4 0", "StimDuration 4 0", "NumberOfCycles 4 0",
      "SetStartInFullScreen 1",
      // The visual device check, as a slot has pictures.
      "GetDirectXError", "SystemMemUsed 1"};
  EXPECT_EQ(FakeCalls(), expected);
  EXPECT_FALSE(ep->m_audioOnly);
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(EPInstrumentTest, ARefusedPictureIsToldOnceAndTheRestAreNotOffered) {
  AddEP(1);
  Answers().refusedFiles = {u"a1.bmp"};
  responder.OnMessageBox(u"", IDOK);
  EPHost& screen = Open();
  ASSERT_NE(Load(screen), nullptr);
  int pictureLoads = 0;
  for (const std::string& call : FakeCalls()) pictureLoads += call.rfind("SetFileName", 0) == 0 && call.find(" 99 ") == std::string::npos;
  EXPECT_EQ(pictureLoads, 2) << "the focus picture and the refused one";
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_NE(responder.Requests()[0].text.find(u"a1.bmp"), std::u16string::npos);
}

struct ProtocolCase {
  const char* name;
  Generator generator;
  int slot;
  float pictureDuration, audioDuration;
  bool passes;
  const char16_t* limitText;  // the limit the refusal names
};

class EPProtocolCheck : public EPInstrumentTest, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(EPProtocolCheck, DurationsFitTheChannelsIntervals) {
  const ProtocolCase& c = GetParam();
  EPHost& screen = Open();
  screen.generator = c.generator;
  E ep(&screen);
  ep.m_channel = 101;
  ep.m_settings.protocolType = c.generator.protocol;
  ep.m_settings.slots[c.slot].pictureDuration = c.pictureDuration;
  ep.m_settings.slots[c.slot].audioDuration = c.audioDuration;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(ep.CheckChannelProtocol(), c.passes);
  if (c.passes) {
    EXPECT_TRUE(responder.Requests().empty());
    return;
  }
  ASSERT_EQ(responder.Requests().size(), 1u);
  const std::u16string text = responder.Requests()[0].text;
  EXPECT_NE(text.find(EPSlotName(c.slot)), std::u16string::npos) << win32::ToUtf8(text);
  EXPECT_NE(text.find(c.limitText), std::u16string::npos) << win32::ToUtf8(text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EPProtocolCheck,
    ::testing::Values(
        ProtocolCase{"SingleWithinIti", {kEPSingle}, kSlotA1, 3.5f, 3.5f, true, u""},
        ProtocolCase{"SinglePictureOverIti", {kEPSingle}, kSlotA1, 3.6f, 0, false, u"3.500"},
        ProtocolCase{"RandomItiTakesTheLowerLimit", {kEPSingle, 1.0f, 9.0f, 2.0f}, kSlotA1, 1.6f, 0, false, u"1.500"},
        ProtocolCase{"DualB1", {kEPDual}, kSlotB1, 0, 3.7f, false, u"3.500"},
        // The first picture of a pair may last the whole inter-stimulus
        // interval; its sound must end 0.5 s before.
        ProtocolCase{"GoNoGoA1PictureAsLongAsTheInterval", {kEPSingleGoNoGo}, kSlotA1, 1.5f, 1.0f, true, u""},
        ProtocolCase{"GoNoGoA1SoundTooLong", {kEPSingleGoNoGo}, kSlotA1, 0, 1.01f, false, u"1.000"},
        ProtocolCase{"GoNoGoA2", {kEPSingleGoNoGo}, kSlotA2, 3.6f, 0, false, u"3.500"},
        ProtocolCase{"DualGoNoGoB1Picture", {kEPDualGoNoGo, 0, 4, 0, 1.5f, 2.0f}, kSlotB1, 2.0f, 0, true, u""},
        ProtocolCase{"DualGoNoGoB2", {kEPDualGoNoGo}, kSlotB2, 0, 3.6f, false, u"3.500"}),
    [](const ::testing::TestParamInfo<ProtocolCase>& info) { return std::string(info.param.name); });

TEST_F(EPInstrumentTest, AMismatchedOrMissingChannelProtocolFailsLoading) {
  AddEP(1);
  EPHost& screen = Open();
  screen.generator.protocol = kEPSingle;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(Load(screen), nullptr);
  ASSERT_FALSE(responder.Requests().empty());
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(LoadLangString(1169).GetString()));
  E ep(&screen);
  ep.m_channel = 101;
  screen.hasSettings = false;
  EXPECT_FALSE(ep.CheckChannelProtocol());
  EXPECT_EQ(responder.Requests().back().text, std::u16string(LoadLangString(6125).GetString()));
}

TEST_F(EPInstrumentTest, CyclesGoToTheControlOnlyWithGrowingNumbersWhenItIsReady) {
  AddEP(1);
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  Deliver(*ep, 1, false, false, 4, 1.5f);
  ep->StartDisplay();
  size_t mark = FakeCalls().size();
  Deliver(*ep, 1, false, true, 4, 1.5f);
  Deliver(*ep, 1, false, false, 9, 9);  // not a new cycle
  Deliver(*ep, 2, false, false, 9, 9, nullptr, 59);  // not whole units
  EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"SetCycleData 0 1 4 1.5"}));
  // Not ready: the cycle waits, and later ones are not taken meanwhile.
  Answers().status = false;
  Deliver(*ep, 3, true, false, 5, 2);
  Deliver(*ep, 4, false, false, 9, 9);
  EXPECT_EQ(FakeCalls().size(), mark + 1);
  Answers().status = true;
  Deliver(*ep, 4, false, false, 9, 9);
  EXPECT_EQ(FakeCalls().back(), "SetCycleData 1 0 5 2");
  // After a reset numbering starts again.
  ep->ResetDisplay();
  mark = FakeCalls().size();
  Deliver(*ep, 1, false, false, 6, 1);
  EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"SetCycleData 0 0 6 1"}));
}

TEST_F(EPInstrumentTest, TheGeneratorIsToldOnceTheControlHasInitialised) {
  AddEP(1);
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  ep->StartDisplay();
  TPrivateData state;
  ConsumerBlockInfo block{};
  block.privateData = &state;
  Deliver(*ep, 0, false, false, 0, 0, &block);
  EXPECT_EQ(state.secondResetRequest, 0);
  Answers().initialised = true;
  Deliver(*ep, 0, false, false, 0, 0, &block);
  EXPECT_EQ(state.secondResetRequest, 1);
}

TEST_F(EPInstrumentTest, AReplayNotAtNormalSpeedStopsOnceWithTheNotice) {
  AddEP(1);
  EPHost& screen = Open();
  TheReviewState().sessionMode = kSessionReplay;
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  screen.normalSpeed = false;
  ep->StartDisplay();
  EXPECT_FALSE(ep->m_running);
  ASSERT_NE(TheReviewState().connectedChannelsWindow, nullptr) << "text 1423 is shown";
  CInstrument::CloseConnectedChannelsWindow();
  ep->StartDisplay();
  EXPECT_EQ(TheReviewState().connectedChannelsWindow, nullptr) << "the notice shows once";
  // At 1x from the start it runs; the cycles wait for the onset delay.
  screen.normalSpeed = true;
  ep->StartDisplay();
  EXPECT_TRUE(ep->m_running);
  EXPECT_FALSE(TheEPProgramState().replayNoticeShown);
  ConsumerBlockInfo early{};
  early.time = 1.0;
  const size_t mark = FakeCalls().size();
  Deliver(*ep, 1, false, false, 4, 1, &early);
  Deliver(*ep, 2, false, false, 4, 1, &early);
  ConsumerBlockInfo late{};
  late.time = 5.0;
  Deliver(*ep, 2, false, false, 4, 1, &late);
  EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{"SetCycleData 0 0 4 1"}));
}

TEST_F(EPInstrumentTest, EachInstrumentKeepsItsOwnGroupPictures) {
  AddEP(1);
  AddEP(2);
  AddGroupPicture(1, 3, 0, u"one.bmp");
  AddGroupPicture(2, 3, 0, u"two-a.bmp");
  AddGroupPicture(2, 3, 1, u"two-b.bmp");
  EPHost& screen = Open();
  screen.LoadScreenInstruments(false, true);
  auto* first = static_cast<E*>(screen.FindInstrument(E::kType, 1, true));
  auto* second = static_cast<E*>(screen.FindInstrument(E::kType, 2, true));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->m_settings.slots[kSlotB1].group, (std::vector<CString>{u"one.bmp"}));
  EXPECT_EQ(second->m_settings.slots[kSlotB1].group, (std::vector<CString>{u"two-a.bmp", u"two-b.bmp"}));
  first->m_settings.slots[kSlotB1].group = {u"new.bmp"};
  ASSERT_TRUE(first->SaveSettings());
  ASSERT_TRUE(second->SaveSettings());
  // Each reads its rows again as a new instrument of its id would.
  const auto reread = [&screen](int id) {
    auto* again = new E(&screen);
    again->m_controlId = id;
    EXPECT_EQ(again->LoadFromDatabase(id), CInstrument::kLoaded);
    std::vector<CString> group = again->m_settings.slots[kSlotB1].group;
    again->DestroyWindow();  // deletes itself
    return group;
  };
  EXPECT_EQ(reread(1), (std::vector<CString>{u"new.bmp"}));
  EXPECT_EQ(reread(2), (std::vector<CString>{u"two-a.bmp", u"two-b.bmp"}));
}

TEST_F(EPInstrumentTest, ReviewShowsThePictureOnScreenAtTheReviewTime) {
  // Pictures of different widths tell which one the place mat holds.
  const std::pair<const char*, int> pictures[] = {{"focus.bmp", 10}, {"p1.bmp", 20}, {"p2.bmp", 30}, {"p3.bmp", 40}};
  for (const auto& [name, width] : pictures)
    ASSERT_TRUE(testbmp::WriteBmp((dir.path() / "Stims" / name).string(), width, 8, {}, [](int, int) { return 0x808080u; }));
  AddAVSyncEntry(101, 2.0, u"A1", u"p1.bmp");
  AddAVSyncEntry(101, 4.0, u"B1", u"p2.bmp");
  AddAVSyncEntry(101, 6.0, u"A1", u"p3.bmp");
  AddEP(1);
  EPHost& screen = Open();
  TheReviewState().sessionMode = kSessionReview;
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  EXPECT_TRUE(FakeCalls().empty()) << "review configures nothing";
  const std::pair<double, int> table[] = {{1.0, 10}, {2.0, 20}, {5.9, 30}, {60.0, 40}};
  for (const auto& [time, width] : table) {
    TheReviewState().reviewTime = time;
    ep->RefreshValue();
    EXPECT_EQ(ep->m_placeMat.m_Picture.GetSize().cx, width) << "at " << time;
  }
}

TEST_F(EPInstrumentTest, ALiveStartDrawsANewSeedAndAReplayKeepsTheStoredOne) {
  AddEP(1);
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  TheScriptRunValues().stimulusScreenSeed = -1;
  screen.StartInstruments();
  const std::int32_t seed = TheScriptRunValues().stimulusScreenSeed;
  EXPECT_TRUE(seed >= 0 && seed <= 0xFFFFF) << seed;
  EXPECT_EQ(FakeCalls().back(), "Play");
  EXPECT_EQ(FakeCalls()[FakeCalls().size() - 2], "SetRandomSeed 1 " + std::to_string(seed));
  screen.StopInstruments();
  TheReviewState().sessionMode = kSessionReplay;
  TheScriptRunValues().stimulusScreenSeed = 1234;
  screen.m_newSeed = true;
  ep->StartDisplay();
  EXPECT_EQ(FakeCalls()[FakeCalls().size() - 2], "SetRandomSeed 1 1234");
}

TEST_F(EPInstrumentTest, FullScreenIsAskedOnlyWhileRunningUnpausedAndARefusalIsTold) {
  AddEP(1);
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  const size_t mark = FakeCalls().size();
  ep->RunStimulation(true);
  EXPECT_EQ(FakeCalls().size(), mark) << "not running";
  ep->StartDisplay();
  ep->PauseDisplay();
  ep->RunStimulation(true);
  EXPECT_EQ(FakeCalls().back(), "Pause");
  ep->ResumeDisplay();
  Answers().fullScreen = false;
  responder.OnMessageBox(std::u16string(LoadLangString(1097).GetString()), IDOK);
  ep->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(FakeCalls().back(), "SetFullScreenMode 1");
  ASSERT_EQ(responder.Requests().size(), 1u);
}

// The control's stimulus window leaves full screen on its Escape key: a
// running instrument's stop sends it that key, one not running sends none.
TEST_F(EPInstrumentTest, AStopSendsTheStimulusWindowItsEscapeKey) {
  AddEP(1);
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  WNDCLASSEX windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = testwindow::HandlerProc;
  windowClass.lpszClassName = u"Stim Window";
  ASSERT_NE(RegisterClassEx(&windowClass), 0);
  std::vector<WPARAM> keys;
  auto* handler = new testwindow::Handler([&keys](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN) keys.push_back(wParam);
    return std::nullopt;
  });
  const HWND stimulus = CreateWindowEx(WS_EX_TOPMOST, u"Stim Window", u"Stim Window", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, handler);
  ASSERT_NE(stimulus, nullptr);
  const auto pump = [] {
    MSG message;
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
  };
  ep->RunStimulation(false);
  pump();
  EXPECT_TRUE(keys.empty()) << "not running";
  ep->StartDisplay();
  ep->RunStimulation(false);
  pump();
  EXPECT_EQ(keys, std::vector<WPARAM>{VK_ESCAPE});
  DestroyWindow(stimulus);
  UnregisterClass(u"Stim Window", nullptr);
}

TEST_F(EPInstrumentTest, TheSettingsCommandSavesAndConfiguresAgainAfterTheQuestion) {
  AddEP(1);
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  screen.canEdit = false;
  responder.OnMessageBox(std::u16string(LoadLangString(1424).GetString()), IDNO, 1);
  ep->SendMessage(WM_COMMAND, E::kEditSettings, 0);
  EXPECT_EQ(responder.Requests().size(), 1u) << "No opens nothing";
  responder.OnMessageBox(std::u16string(LoadLangString(1424).GetString()), IDYES, 1);
  responder.OnDialog(7043, [](HWND dialog) -> win32::ModalAnswer {
    SetDlgItemText(dialog, 8164, u"12");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  const size_t mark = FakeCalls().size();
  ep->SendMessage(WM_COMMAND, E::kEditSettings, 0);
  EXPECT_FLOAT_EQ(ep->m_settings.delay, 12.0f);
  const std::vector<std::string> after = CallsFrom(mark);
  EXPECT_NE(std::find(after.begin(), after.end(), "DelayPeriod 12"), after.end());
  CRecEPInstrument row(&screen.ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_FLOAT_EQ(row.DelayPeriod, 12.0f);
}

TEST_F(EPInstrumentTest, TheMenuGreysWhatTheSessionForbids) {
  AddEP(1);
  EPHost& screen = Open();
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr);
  struct Row {
    int mode;
    bool running;
    bool audioOnly;
    Item settings, hide;
  };
  const Row table[] = {{kSessionLive, false, false, Item::Enabled, Item::Greyed},
                       {kSessionLive, true, true, Item::Greyed, Item::Enabled},
                       {kSessionReplay, false, false, Item::Greyed, Item::Enabled},
                       {kSessionReview, false, false, Item::Greyed, Item::Enabled}};
  for (const Row& row : table) {
    TheReviewState().sessionMode = row.mode;
    TheReviewState().running = row.running;
    ep->m_audioOnly = row.audioOnly;
    CMenu menu;
    const HMENU popup = ep->BuildContextMenu(menu);
    EXPECT_EQ(ItemOf(popup, E::kShowConnections), Item::Enabled);
    EXPECT_EQ(ItemOf(popup, E::kEditVirtualSettings), Item::Greyed) << "no editable channel";
    EXPECT_EQ(ItemOf(popup, E::kEditSettings), row.settings) << row.mode << row.running;
    EXPECT_EQ(ItemOf(popup, E::kHide), row.hide) << row.mode << row.audioOnly;
  }
}

// The real stimulus control of the program folder, registered into a
// registry of the test's own, takes the same configuration.
class EPRealControlTest : public EPScreenTest {
 protected:
  static void SetUpTestSuite() {
    static TempDir registry;
    static ScopedEnvironment environment;
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    environment.Set("SDL_AUDIODRIVER", "dummy");
    registered = com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  }
  static inline int registered = 0;
};

TEST_F(EPRealControlTest, TheStimulusControlHoldsTheInstrumentsSettings) {
  ASSERT_GE(registered, 1);
  for (const char* name : {"focus.bmp", "a1.bmp", "a1b.bmp"})
    ASSERT_TRUE(testbmp::WriteBmp((dir.path() / "Stims" / name).string(), 16, 16, {}, [](int, int) { return 0x336699u; }));
  AddEP(1);
  EPHost& screen = Open();
  TheReviewState().sessionMode = kSessionReplay;
  responder.OnMessageBox(u"", IDOK);
  E* ep = Load(screen);
  ASSERT_NE(ep, nullptr) << (responder.Requests().empty() ? "" : win32::ToUtf8(responder.Requests()[0].text));
  CComQIPtr<IQZStimulux2> control(ep->m_control.GetControlSite()->Dispatch());
  ASSERT_TRUE(control);
  SHORT protocol = -1, option = -1, cycles = -1;
  FLOAT a1 = 0, a2 = 0, b1 = 0;
  control->get_ProtocolType(&protocol);
  control->get_StimDuration(1, &a1);
  control->get_StimDuration(2, &a2);
  control->get_StimDuration(3, &b1);
  control->get_VisualStimOption(2, &option);
  control->get_NumberOfCycles(2, &cycles);
  EXPECT_EQ(protocol, kEPDualGoNoGo);
  EXPECT_FLOAT_EQ(a1, 0.1f);
  EXPECT_FLOAT_EQ(a2, 0.1f) << "A2 repeats A1";
  EXPECT_FLOAT_EQ(b1, 0.8f);
  EXPECT_EQ(option, 1);
  EXPECT_EQ(cycles, 3);
  for (const auto& [index, name] : std::vector<std::pair<SHORT, std::u16string>>{
           {0, u"focus.bmp"}, {1, u"a1.bmp"}, {3, u"a1.bmp"}, {4, u"a1b.bmp"}}) {
    BSTR path = nullptr;
    control->GetFileName(index, &path);
    const std::u16string text = path ? path : u"";
    SysFreeString(path);
    EXPECT_TRUE(text.size() >= name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0)
        << index << " " << win32::ToUtf8(text);
  }
}

}  // namespace
