// The DVD instrument on the fake screen host with a recording player: the
// states its inputs take from their blocks, the player actions they give
// (ramps on a stepped clock, volume, inhibition), loading, its settings
// dialog, the aspect choice and the chapter jump.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "ActionSettingsRun.h"
#include "DialogDriving.h"
#include "HelpKeys.h"
#include "MenuProbe.h"
#include "RecordingDvdPlayer.h"
#include "ScreenFiles.h"
#include "SteppedClock.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/GlobalOptions.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CDVDSettings.h"
#include "instruments/InstrumentRows.h"
#include "media/CChapterdlg.h"
#include "mfc/CMenu.h"

namespace {

using std::chrono::milliseconds;
using V = std::vector<std::string>;

class DvdInstrumentTest : public ScreenFileTest {
 protected:
  void TearDown() override {
    player.reset();
    ScreenFileTest::TearDown();
    GlobalOptions.DVD_Ratio = 0;
  }

  // A [DVD] row of control 1 whose input `input` follows virtual channel
  // 101 with action flag `flag` and ramps of `seconds`.
  void AddDvd(int input, bool flag, short seconds, const std::function<void(CRecDVDInstrument&)>& tune = {}) {
    AddVirtual(101, 1, 1);
    AddVirtual(102, 1, 1);
    AddControl(1, CDVDInstrument::kType, 0, 0, 320, 200);
    AddRow<CRecDVDInstrument>(screenPath, [&](CRecDVDInstrument& r) {
      r.ControlID = 1;
      BYTE* sources[] = {&r.SizeActionSource, &r.ZoomActionSource,       &r.VolumeActionSource,
                         &r.PlayActionSource, &r.BrightnessActionSource, &r.SaturationActionSource};
      short* channels[] = {&r.ChannelSizeNumber, &r.ChannelZoomNumber,       &r.ChannelVolumeNumber,
                           &r.ChannelPlayNumber, &r.ChannelBrightnessNumber, &r.ChannelSaturationNumber};
      rec::Bool* flags[] = {&r.ShrinkSize, &r.ZoomOut, &r.LowVolume, &r.PausePlay, &r.BrightnessAction,
                            &r.SaturationAction};
      *sources[input] = BooleanInput::kChannelSource;
      *channels[input] = 101;
      *flags[input] = flag;
      r.LowVolumeValue = 20;
      r.HighVolumeValue = 80;
      r.SizeStepValue = r.ZoomStepValue = r.BrightnessStepValue = r.SaturationStepValue = seconds;
      if (tune) tune(r);
    });
  }

  // The screen with its player (ready or not) and the DVD instrument.
  template <class Host = CTestHost>
  CDVDInstrument* Load(bool ready = true) {
    Host& screen = OpenScreen<Host>();
    player = std::make_unique<RecordingDvdPlayer>(&screen, ready);
    screen.LoadScreenInstruments(false, true);
    return static_cast<CDVDInstrument*>(screen.FindInstrument(CDVDInstrument::kType, -1, true));
  }
  CDVDInstrument* Running(int input, bool flag, short seconds = 1) {
    AddDvd(input, flag, seconds);
    CDVDInstrument* dvd = Load();
    EXPECT_NE(dvd, nullptr);
    if (!dvd) return nullptr;
    dvd->StartDisplay();
    return dvd;
  }
  // Delivers one block of input `input` and answers the player's calls.
  V Deliver(CDVDInstrument& dvd, int input, std::vector<float> samples) {
    InputDescriptor descriptor;
    EXPECT_TRUE(dvd.GetDataInput(input, descriptor));
    player->calls.clear();
    ConsumerBlockInfo info{};
    descriptor.callback(samples.data(), &info, int(samples.size()), descriptor.context);
    return player->calls;
  }

  testsupport::SteppedClock clock;
  std::unique_ptr<RecordingDvdPlayer> player;
};

TEST_F(DvdInstrumentTest, TheNewestValidValueOfABlockGivesTheState) {
  struct Case {
    int input;
    bool flag;
    std::vector<float> samples;
    V calls;
  } cases[] = {
      // The first block also ends the neutral inhibition state: Play.
      {CDVDInstrument::kVolume, true, {20.0f, 80.0f, acq::kNoData}, V{"Play", "SetVolume(80)"}},
      {CDVDInstrument::kVolume, true, {80.0f, 20.0f}, V{"Play", "SetVolume(20)"}},
      {CDVDInstrument::kVolume, true, {50.0f}, V{"Play", "SetVolume(20)"}},
      {CDVDInstrument::kVolume, false, {50.1f}, V{"Play", "SetVolume(20)"}},
      {CDVDInstrument::kVolume, true, {acq::kNoData, acq::kNoData}, V{}},
      {CDVDInstrument::kPlay, true, {0.0f}, V{"Play", "Pause"}},
      {CDVDInstrument::kPlay, false, {0.0f}, V{"Play"}},  // playing already
      // Ramps start at 0: normal picture.
      {CDVDInstrument::kSize, true, {100.0f}, V{"Play", "SetZoomFactor(1)"}},
      {CDVDInstrument::kBrightness, false, {100.0f}, V{"Play", "SetBrightness(0.5)"}},
      {CDVDInstrument::kSaturation, true, {100.0f}, V{"Play", "SetVideoAdjustment(0.5)"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    CDVDInstrument* dvd = Running(c.input, c.flag);
    ASSERT_NE(dvd, nullptr);
    EXPECT_EQ(Deliver(*dvd, c.input, c.samples), c.calls) << c.input << " " << c.samples[0];
  }
}

TEST_F(DvdInstrumentTest, ABlockWithoutDataAppliesTheLastStateAgain) {
  CDVDInstrument* dvd = Running(CDVDInstrument::kVolume, true);
  ASSERT_NE(dvd, nullptr);
  Deliver(*dvd, CDVDInstrument::kVolume, {80.0f});
  EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kVolume, {acq::kNoData}), V{"SetVolume(80)"});
}

TEST_F(DvdInstrumentTest, InputsWaitForThePlayerToOpenItsDisc) {
  AddDvd(CDVDInstrument::kVolume, true, 1);
  CDVDInstrument* dvd = Load(false);
  ASSERT_NE(dvd, nullptr);
  dvd->StartDisplay();
  EXPECT_TRUE(Deliver(*dvd, CDVDInstrument::kVolume, {80.0f}).empty());
}

TEST_F(DvdInstrumentTest, TheSizeRampShrinksThePictureOverItsStep) {
  CDVDInstrument* dvd = Running(CDVDInstrument::kSize, false, 2);  // "shrink": a true input shrinks
  ASSERT_NE(dvd, nullptr);
  struct Step {
    int ms;
    float value;
    const char* call;
  } steps[] = {{0, 100, "SetZoomFactor(1)"},     {1000, 100, "SetZoomFactor(0.55)"},
               {1000, 100, "SetZoomFactor(0.1)"}, {1000, 100, "SetZoomFactor(0.1)"},
               {500, 0, "SetZoomFactor(0.325)"},   {1500, 0, "SetZoomFactor(1)"}};
  for (const Step& s : steps) {
    clock.Advance(milliseconds(s.ms));
    EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kSize, {s.value}).back(), s.call) << s.ms;
  }
}

TEST_F(DvdInstrumentTest, StepsOfZeroJumpToTheEnd) {
  CDVDInstrument* dvd = Running(CDVDInstrument::kZoom, false, 0);
  ASSERT_NE(dvd, nullptr);
  Deliver(*dvd, CDVDInstrument::kZoom, {100.0f});
  clock.Advance(milliseconds(1));
  EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kZoom, {100.0f}).back(), "SetZoomFactor(3)");
}

TEST_F(DvdInstrumentTest, InhibitionPausesAndFreezesAndItsEndResumes) {
  AddDvd(CDVDInstrument::kBrightness, true, 2, [](CRecDVDInstrument& r) {
    r.InhibitByChannel = true;
    r.InhibitByControlID = 102;
  });
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  dvd->StartDisplay();
  InputDescriptor inhibit;
  ASSERT_TRUE(dvd->GetDataInput(CDVDInstrument::kInputCount, inhibit));
  EXPECT_EQ(inhibit.channel, 102);
  auto setInhibit = [&](float value) {
    ConsumerBlockInfo info{};
    inhibit.callback(&value, &info, 1, inhibit.context);
  };
  Deliver(*dvd, CDVDInstrument::kBrightness, {100.0f});
  clock.Advance(milliseconds(1000));
  EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kBrightness, {100.0f}).back(), "SetBrightness(0.75)");

  setInhibit(100.0f);
  EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kBrightness, {100.0f}), V{"Pause"});
  clock.Advance(milliseconds(5000));
  EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kBrightness, {100.0f}), V{}) << "paused already";

  setInhibit(0.0f);
  EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kBrightness, {100.0f}), (V{"Play", "SetBrightness(0.75)"}))
      << "the ramp went on from where it froze";
  clock.Advance(milliseconds(1000));
  EXPECT_EQ(Deliver(*dvd, CDVDInstrument::kBrightness, {100.0f}), V{"SetBrightness(1)"});
}

TEST_F(DvdInstrumentTest, SizeAndZoomTogetherLoadWithoutZoom) {
  AddDvd(CDVDInstrument::kSize, true, 1, [](CRecDVDInstrument& r) {
    r.ZoomActionSource = BooleanInput::kChannelSource;
    r.ChannelZoomNumber = 102;
    r.ZoomStepValue = 4;
  });
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  EXPECT_EQ(dvd->m_inputs[CDVDInstrument::kZoom].source, BooleanInput::kNoSource);
  EXPECT_EQ(dvd->m_inputs[CDVDInstrument::kZoom].channel, 0);
  EXPECT_EQ(dvd->m_zoomStep, 0);
  InputDescriptor zoom;
  ASSERT_TRUE(dvd->GetDataInput(CDVDInstrument::kZoom, zoom));
  EXPECT_EQ(zoom.callback, nullptr);
  CRecDVDInstrument row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.ChannelZoomNumber, 102) << "the row keeps the zoom input";
}

TEST_F(DvdInstrumentTest, LoadingSetsUpThePlayerAndShowsThePlaceMat) {
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = win32::WindowsPath(AURELON_PROGRAM_DIR).c_str();
  AddDvd(CDVDInstrument::kVolume, true, 1);
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  EXPECT_EQ(player->Of("SetVolume"), (V{"SetVolume(80)", "SetVolume(80)"}));
  EXPECT_EQ(player->Of("SetZoomFactor"), V{"SetZoomFactor(1)"});
  EXPECT_EQ(dvd->m_child, &dvd->m_placeMat);
  EXPECT_TRUE(dvd->m_placeMat.m_Picture.HasPicture());
  g_strAppFolder = appFolder;
}

TEST_F(DvdInstrumentTest, TheReadyTimerShowsThePlayerOnceItPlays) {
  AddDvd(CDVDInstrument::kVolume, true, 1);
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  player->playbackReady = false;
  dvd->StartDisplay();
  EXPECT_EQ(dvd->m_child, &dvd->m_waitPicture);
  TheReviewState().running = true;
  GlobalOptions.DVD_Ratio = 1;
  dvd->SendMessage(WM_TIMER, CDVDInstrument::kReadyTimer, 0);
  EXPECT_EQ(dvd->m_child, &dvd->m_waitPicture) << "not ready yet";
  player->playbackReady = true;
  player->calls.clear();
  dvd->SendMessage(WM_TIMER, CDVDInstrument::kReadyTimer, 0);
  EXPECT_EQ(dvd->m_child, player.get());
  EXPECT_EQ(player->Of("SetAspect4To3"), V{"SetAspect4To3(1)"});
  EXPECT_EQ(::GetParent(player->m_hWnd), dvd->m_hWnd);
}

TEST_F(DvdInstrumentTest, TheAspectChoiceIsKeptProgramWide) {
  AddDvd(CDVDInstrument::kVolume, true, 1);
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  dvd->SendMessage(WM_COMMAND, CDVDInstrument::kAspect43, 0);
  EXPECT_EQ(GlobalOptions.DVD_Ratio, 1);
  EXPECT_EQ(player->Of("SetAspect4To3"), V{"SetAspect4To3(1)"});
  CMenu loaded;
  const HMENU menu = dvd->BuildContextMenu(loaded);
  EXPECT_EQ(ItemOf(menu, CDVDInstrument::kAspect43), Item::Checked);
  EXPECT_EQ(ItemOf(menu, CDVDInstrument::kAspect169), Item::Enabled);
  // Every entry of the menu, the aspect submenu and the root menu among
  // them, has its text.
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (::GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) continue;
    TCHAR text[128] = {};
    EXPECT_GT(::GetMenuString(menu, i, text, 128, MF_BYPOSITION), 0) << "entry " << i;
  }
}

TEST_F(DvdInstrumentTest, AChosenChapterPlaysAtOnce) {
  AddDvd(CDVDInstrument::kVolume, true, 1);
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  dvd->StartDisplay();
  player->chapter = 3;
  win32::ScriptedResponder answers;
  std::u16string shown;
  answers.OnDialog(CChapterdlg::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    shown = testsupport::DialogItemText(hwnd, CChapterdlg::kChapterEdit);
    const HWND edit = GetDlgItem(hwnd, CChapterdlg::kChapterEdit);
    for (int i = 0; i < 4; ++i) PostMessage(edit, WM_KEYDOWN, VK_UP, 1);
    PostMessage(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
    return std::nullopt;
  });
  dvd->SendMessage(WM_COMMAND, CDVDInstrument::kChapterSelection, 0);
  EXPECT_EQ(shown, u"3");
  EXPECT_EQ(player->Of("SetChapter"), V{"SetChapter(7)"});
}

TEST_F(DvdInstrumentTest, AStoppedDiscWithoutBookmarkOffersNoChapters) {
  AddDvd(CDVDInstrument::kVolume, true, 1);
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  CMenu loaded;
  EXPECT_EQ(ItemOf(dvd->BuildContextMenu(loaded), CDVDInstrument::kChapterSelection), Item::Greyed);
  player->hasBookmark = true;
  CMenu again;
  EXPECT_EQ(ItemOf(dvd->BuildContextMenu(again), CDVDInstrument::kChapterSelection), Item::Enabled);
}

// The session hands the instrument its channel set's records: each input
// that follows a virtual channel has an entry in the virtual-channel
// submenu, which opens that channel's settings when the channel belongs to
// a setting group. The submenu is offered while no session runs or a
// paused one shows live data; a review offers none.
TEST_F(DvdInstrumentTest, EachInputsEntryOpensItsVirtualChannelsSettings) {
  using D = CDVDInstrument;
  AddPhysical(1, u"EMG");
  AddDvd(D::kSize, true, 1, [](CRecDVDInstrument& r) {
    r.VolumeActionSource = BooleanInput::kChannelSource;
    r.ChannelVolumeNumber = 102;
    r.PlayActionSource = BooleanInput::kChannelSource;
    r.ChannelPlayNumber = 1;
  });
  CDVDInstrument* dvd = Load<CVirtualSettingsHost>();
  ASSERT_NE(dvd, nullptr);
  const VirtualChannelLookup groups = [](int channel) -> std::optional<VirtualChannelRecord> {
    if (channel == 101) return VirtualChannelRecord{3, 20};
    if (channel == 102) return VirtualChannelRecord{0, 1};
    return std::nullopt;
  };
  const VirtualChannelLookup none = [](int) -> std::optional<VirtualChannelRecord> { return std::nullopt; };
  const int size = D::kFirstVirtualSettings, zoom = size + int(D::kZoom), volume = size + int(D::kVolume),
            play = size + int(D::kPlay);
  struct Case {
    const char* what;
    const VirtualChannelLookup* set;
    ReviewState state;
    std::vector<std::pair<int, Item>> items;
  };
  const auto state = [](int mode, bool running, bool paused, bool frozen) {
    ReviewState s;
    s.sessionMode = mode;
    s.running = running;
    s.paused = paused;
    s.frozen = frozen;
    return s;
  };
  const Case cases[] = {
      {"before the start, the set's groups", &groups, state(kSessionLive, false, false, false),
       {{size, Item::Enabled}, {volume, Item::Greyed}, {play, Item::Greyed}, {zoom, Item::Absent},
        {D::kEditAllVirtualSettings, Item::Absent}}},
      {"a set without the channels", &none, state(kSessionLive, false, false, false),
       {{size, Item::Greyed}, {volume, Item::Greyed}, {play, Item::Greyed}}},
      {"running", &groups, state(kSessionLive, true, false, false),
       {{size, Item::Absent}, {D::kEditAllVirtualSettings, Item::Greyed}}},
      {"paused on live data", &groups, state(kSessionLive, true, true, false), {{size, Item::Enabled}}},
      {"paused and frozen", &groups, state(kSessionLive, true, true, true),
       {{size, Item::Absent}, {D::kEditAllVirtualSettings, Item::Greyed}}},
      {"a review", &groups, state(kSessionReview, false, false, false),
       {{size, Item::Absent}, {D::kEditAllVirtualSettings, Item::Absent}, {D::kHide, Item::Enabled}}},
  };
  for (const Case& c : cases) {
    TheReviewState() = c.state;
    EXPECT_TRUE(dvd->TakeVirtualChannels(*c.set)) << c.what;
    CMenu loaded;
    const HMENU menu = dvd->BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr) << c.what;
    for (const auto& [id, item] : c.items) EXPECT_EQ(ItemOf(menu, UINT(id)), item) << c.what << " " << id;
  }
  // The size entry picked from the menu the right click opens.
  TheReviewState() = ReviewState{};
  ASSERT_TRUE(dvd->TakeVirtualChannels(groups));
  responder.OnPopupMenu(size, 1);
  CRect frame;
  dvd->GetWindowRect(&frame);
  dvd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dvd->m_hWnd),
                   MAKELPARAM(frame.CenterPoint().x, frame.CenterPoint().y));
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_EQ(static_cast<CVirtualSettingsHost*>(host)->requests, std::vector<int>{101});
}

// ---- Settings dialog ----

using SettingsRun = ActionSettingsRun;

SettingsRun DriveDvdSettings(const std::function<void(HWND)>& edit) {
  ActionSettingsValues values;
  values.controlId = 3;
  values.sources = {1, 1, 1, 0, 2, 0};
  values.transitionTimes = {1, 2, 3, 4};
  values.lowVolume = 10;
  values.highVolume = 90;
  return DriveActionSettings<CDVDSettings>(values, edit);
}

TEST_F(DvdInstrumentTest, TheSettingsDialogChecksTimesAndVolumes) {
  using S = CDVDSettings;
  struct Case {
    const char16_t* zoom;
    const char16_t* low;
    const char16_t* high;
    INT_PTR result;
    int refusal;
    int focus;
  } cases[] = {
      {u"0", u"10", u"90", IDOK, 0, 0},         {u"20", u"0", u"100", IDOK, 0, 0},
      {u"21", u"10", u"90", IDCANCEL, 1243, S::kZoomTime},
      {u"5", u"40", u"40", IDCANCEL, 1244, S::kHighVolume},
      {u"5", u"101", u"40", IDCANCEL, 1244, S::kLowVolume},
  };
  for (const Case& c : cases) {
    const SettingsRun run = DriveDvdSettings([&](HWND hwnd) {
      EXPECT_EQ(testsupport::DialogItemText(hwnd, S::kBrightnessTime), u"3");
      SetDlgItemText(hwnd, S::kZoomTime, c.zoom);
      SetDlgItemText(hwnd, S::kLowVolume, c.low);
      SetDlgItemText(hwnd, S::kHighVolume, c.high);
      SetDlgItemText(hwnd, S::kSaturationTime, u"99");  // unconnected: never read
    });
    EXPECT_EQ(run.result, c.result);
    if (c.refusal == 0) {
      EXPECT_TRUE(run.boxes.empty());
      EXPECT_EQ(run.values.transitionTimes[3], 4) << "unconnected saturation keeps its step";
      continue;
    }
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0], testsupport::Text(c.refusal));
    EXPECT_EQ(run.focus, c.focus);
  }
}

// The connected inputs' time and volume edits take only what can make a
// number, and OK stores the numbers shown.
TEST_F(DvdInstrumentTest, TheSettingsEditsTakeOnlyWhatMakesANumber) {
  using S = CDVDSettings;
  const PointSeparators separators;
  const TypedText cases[] = {
      {S::kSizeTime, u"1s5", u"15"},  {S::kZoomTime, u"x2.0.", u"2.0"},   {S::kLowVolume, u"2a0", u"20"},
      {S::kHighVolume, u"6-0", u"60"}, {S::kBrightnessTime, u"9z", u"9"},
  };
  const SettingsRun run = DriveDvdSettings([&](HWND hwnd) {
    ExpectEditsShow(hwnd, cases);
  });
  ASSERT_EQ(run.result, IDOK);
  EXPECT_EQ(run.values.transitionTimes, (std::array<int, 4>{15, 2, 9, 4}));
  EXPECT_EQ(run.values.lowVolume, 20);
  EXPECT_EQ(run.values.highVolume, 60);
}

// An unconnected input's time or volume labels are grey with their edits.
TEST_F(DvdInstrumentTest, TheLabelsOfAnUnconnectedInputAreGrey) {
  const int labels[] = {8284, 8289, CDVDSettings::kLowVolumeLabel, CDVDSettings::kHighVolumeLabel, 8607, 8612};
  for (int source : {0, 1, 2}) {
    SCOPED_TRACE(source);
    ActionSettingsValues values;
    values.sources = {source, source, source, source, source, source};
    DriveActionSettings<CDVDSettings>(values, [&](HWND hwnd) {
      for (int label : labels) EXPECT_EQ(testsupport::Enabled(hwnd, label), source != 0) << label;
    });
  }
}

// F1 in the settings opens the help file at the DVD instrument's topic.
TEST_F(DvdInstrumentTest, TheSettingsAskTheirHelpTopic) {
  testsupport::HelpRequests help;
  DriveDvdSettings([&](HWND hwnd) {
    ::SetFocus(::GetNextDlgTabItem(hwnd, nullptr, FALSE));
    testsupport::PressF1(hwnd, hwnd, [&] { return !help.seen.empty(); });
  });
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, 98u);
  EXPECT_EQ(help.seen[0].file, std::u16string(g_strHelpFilePath.GetString()));
}

TEST_F(DvdInstrumentTest, SettingsTakenAreSavedAndRetimeTheRamps) {
  AddDvd(CDVDInstrument::kSize, true, 1);
  CDVDInstrument* dvd = Load();
  ASSERT_NE(dvd, nullptr);
  win32::ScriptedResponder answers;
  answers.OnDialog(CDVDSettings::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    SetDlgItemText(hwnd, CDVDSettings::kSizeTime, u"0");
    testsupport::Click(hwnd, CDVDSettings::kActionItems[0].firstChoice);
    testsupport::ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  dvd->SendMessage(WM_COMMAND, CDVDInstrument::kEditSettings, 0);
  EXPECT_EQ(dvd->m_ramps[CDVDInstrument::kSizeRamp].m_nRampTime, 1);
  CRecDVDInstrument row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.SizeStepValue, 0);
  EXPECT_FALSE(bool(row.ShrinkSize));
}

}  // namespace
