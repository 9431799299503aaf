// The evoked-potential settings dialog and the audio stimulus dialog driven
// as a user would: their limits, what OK writes back, the pair that repeats
// its first stimulus, and the trial play through the stand-in stimulus
// control with and without the synchronisation sensor.
#include <gtest/gtest.h>

#include "DialogDriving.h"
#include "FakeStimulux.h"
#include "ScopedEnvironment.h"
#include "ScreenSupport.h"
#include "ProgramTextsSetup.h"
#include "dialogs/CAudioStimSet.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CEPSettings.h"
#include "sound/AudioDevice.h"
#include "win32/Utf.h"

namespace {

using ep_test::FakeCalls;
using testsupport::ClickButton;
using testsupport::RunDriven;
using testsupport::SetItem;
using testsupport::Text;

bool Contains(const std::vector<std::u16string>& boxes, const std::u16string& part) {
  for (const std::u16string& box : boxes)
    if (box.find(part) != std::u16string::npos) return true;
  return false;
}

class EPDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static ScopedEnvironment env;
    env.Set("SDL_AUDIODRIVER", "dummy");
  }
  void SetUp() override {
    LoadProgramTexts();
    sound::AudioDevice::SetOutputNamesForTesting(&noDevices);
    instrument.m_controlId = 4;
    instrument.m_intervals = {4.0f, 4.0f, 4.0f, 4.0f};
    EPSlotSettings& a1 = instrument.m_settings.slots[kSlotA1];
    a1.stimType = 0;
    a1.audioType = 1;
    a1.audioDuration = 1.0f;
    a1.repetitionFrequency = 10.0f;
  }
  void TearDown() override { sound::AudioDevice::SetOutputNamesForTesting(nullptr); }

  // Runs the settings dialog; drive works it before OK is pressed.
  INT_PTR RunSettings(const std::function<void(HWND)>& drive, std::vector<std::u16string>& boxes) {
    responder.OnMessageBox(u"", IDOK);
    CEPSettings dialog(instrument.m_settings.protocolType, &instrument);
    return RunDriven(responder, dialog, CEPSettings::IDD,
                     [&](HWND hwnd) {
                       drive(hwnd);
                       ClickButton(hwnd, IDOK);
                     },
                     boxes);
  }
  static void SelectType(HWND dialog, int slot, int type) {
    const int list = CEPSettings::kSlotItems[slot].typeList;
    SendDlgItemMessage(dialog, list, CB_SETCURSEL, type, 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, list)));
  }

  std::vector<std::string> noDevices;
  win32::ScriptedResponder responder;
  ep_test::FakeStimuluxClass stimulux;
  CTestHost host;
  CEPInstrument instrument{&host};
};

// A pair box sits in its group below the pair's second frame, clear of the
// group's edge, which would otherwise strike through its text.
TEST_F(EPDialogTest, ThePairBoxesLieInsideTheirGroups) {
  instrument.m_settings.protocolType = kEPDualGoNoGo;
  std::vector<std::u16string> boxes;
  RunSettings(
      [](HWND hwnd) {
        const auto place = [hwnd](int id) {
          RECT rect{};
          ::GetWindowRect(::GetDlgItem(hwnd, id), &rect);
          return rect;
        };
        const struct {
          int box, group, frame;
        } pairs[] = {{CEPSettings::kPairASame, CEPSettings::kGroupA, CEPSettings::kFrameA2},
                     {CEPSettings::kPairBSame, CEPSettings::kGroupB, CEPSettings::kFrameB2}};
        for (const auto& pair : pairs) {
          const RECT box = place(pair.box), group = place(pair.group), frame = place(pair.frame);
          EXPECT_GE(box.top, frame.bottom) << pair.box;
          EXPECT_LT(box.bottom, group.bottom - 1) << pair.box;
          EXPECT_GT(box.left, group.left) << pair.box;
          EXPECT_LT(box.right, group.right) << pair.box;
        }
      },
      boxes);
}

TEST_F(EPDialogTest, TheOnsetDelayLiesBetween5And30Seconds) {
  const std::pair<const char16_t*, bool> table[] = {
      {u"5", true}, {u"30", true}, {u"4.9", false}, {u"30.1", false}, {u"", false}};
  for (const auto& [text, accepted] : table) {
    const char16_t* delay = text;  // clang 14 lets no lambda capture a structured binding
    std::vector<std::u16string> boxes;
    const INT_PTR result = RunSettings([&](HWND hwnd) { SetItem(hwnd, CEPSettings::kDelay, delay); }, boxes);
    EXPECT_EQ(result == IDOK, accepted) << win32::ToUtf8(delay);
    if (!accepted) EXPECT_TRUE(Contains(boxes, u"5.0") && Contains(boxes, u"30.0")) << win32::ToUtf8(delay);
  }
}

TEST_F(EPDialogTest, ASlotThatStopsSoundingLosesItsSoundButKeepsItsAudioType) {
  EPSlotSettings& a1 = instrument.m_settings.slots[kSlotA1];
  a1.stimType = 2;
  a1.pictures[0] = u"p.bmp";
  a1.pictureDuration = 1.0f;
  instrument.m_settings.focusPicture = u"f.bmp";
  std::vector<std::u16string> boxes;
  EXPECT_EQ(RunSettings([](HWND hwnd) { SelectType(hwnd, kSlotA1, 1); }, boxes), IDOK) << win32::ToUtf8(boxes.empty() ? u"" : boxes[0]);
  EXPECT_EQ(a1.stimType, 1);
  EXPECT_EQ(a1.audioType, 1);
  EXPECT_EQ(a1.audioDuration, 0.0f);
  EXPECT_EQ(a1.repetitionFrequency, 0.0f);
  EXPECT_EQ(a1.pictures[0], CString(u"p.bmp"));
}

TEST_F(EPDialogTest, AWaveFileSlotHasNoDurationAndIsRefused) {
  EPSlotSettings& a1 = instrument.m_settings.slots[kSlotA1];
  a1.audioType = 0;
  a1.waveFile = u"beep.wav";
  a1.audioDuration = 0.0f;
  std::vector<std::u16string> boxes;
  EXPECT_EQ(RunSettings([](HWND) {}, boxes), IDCANCEL);
  CString check = LoadLangString(6180);
  check.Replace(u"%1", u"A1");
  EXPECT_TRUE(Contains(boxes, std::u16string(check.GetString())));
  EXPECT_EQ(a1.waveFile, CString(u"beep.wav")) << "Cancel leaves the instrument as it was";
}

TEST_F(EPDialogTest, WithThePairBoxTheSecondStimulusFollowsTheFirstsSound) {
  instrument.m_settings.protocolType = kEPSingleGoNoGo;
  instrument.m_settings.aSame = true;
  instrument.m_settings.slots[kSlotA2].stimType = 0;
  responder.OnDialog(CAudioStimSet::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    ClickButton(hwnd, CAudioStimSet::kBursts);
    SetItem(hwnd, CAudioStimSet::kTone, u"800");
    SetItem(hwnd, CAudioStimSet::kDuration, u"0.25");
    SetItem(hwnd, CAudioStimSet::kRepetition, u"40");
    ClickButton(hwnd, IDOK);
    return std::nullopt;
  });
  std::vector<std::u16string> boxes;
  ASSERT_EQ(RunSettings([](HWND hwnd) { ClickButton(hwnd, CEPSettings::kSlotItems[kSlotA1].audioButton); }, boxes),
            IDOK);
  for (int slot : {kSlotA1, kSlotA2}) {
    const EPSlotSettings& s = instrument.m_settings.slots[slot];
    EXPECT_EQ(s.audioType, 3) << slot;
    EXPECT_FLOAT_EQ(s.toneFrequency, 800.0f) << slot;
    EXPECT_FLOAT_EQ(s.audioDuration, 0.25f) << slot;
    EXPECT_FLOAT_EQ(s.repetitionFrequency, 40.0f) << slot;
  }
}

struct AudioCase {
  const char* name;
  int kind;
  const char16_t *duration, *tone, *repetition;
  bool accepted;
  const char16_t* told;  // a part of the refusal
};

class AudioStimLimits : public EPDialogTest, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AudioStimLimits, OKChecksDurationAndFrequencies) {
  const AudioCase& c = GetParam();
  responder.OnMessageBox(u"", IDOK);
  CAudioStimSet dialog(nullptr);
  dialog.DurationLimit = 2.0f;
  std::vector<std::u16string> boxes;
  const INT_PTR result = RunDriven(responder, dialog, CAudioStimSet::IDD,
                                   [&](HWND hwnd) {
                                     ClickButton(hwnd, CAudioStimSet::kWave + c.kind);
                                     SetItem(hwnd, CAudioStimSet::kDuration, c.duration);
                                     SetItem(hwnd, CAudioStimSet::kTone, c.tone);
                                     SetItem(hwnd, CAudioStimSet::kRepetition, c.repetition);
                                     ClickButton(hwnd, IDOK);
                                   },
                                   boxes);
  EXPECT_EQ(result == IDOK, c.accepted);
  if (!c.accepted) {
    EXPECT_TRUE(Contains(boxes, c.told)) << (boxes.empty() ? "" : win32::ToUtf8(boxes[0]));
    return;
  }
  // A kind keeps only the values it uses.
  EXPECT_EQ(dialog.ToneFrequency == 0.0f, c.kind == CAudioStimSet::kClickKind);
  EXPECT_EQ(dialog.RepetitionFrequency == 0.0f, c.kind == CAudioStimSet::kContinuousTone);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioStimLimits,
    ::testing::Values(AudioCase{"TenThousandHertz", 3, u"1", u"10000", u"10000", true, u""},
                      AudioCase{"ToneOverTenThousand", 2, u"1", u"10000.1", u"5", false, u"10000.000"},
                      AudioCase{"RepetitionOverTenThousand", 1, u"1", u"0", u"10000.1", false, u"10000.000"},
                      AudioCase{"DurationAtTheLimit", 1, u"1.5", u"0", u"5", true, u""},
                      AudioCase{"ZeroDuration", 2, u"0", u"500", u"0", false, u"1.500"},
                      AudioCase{"ContinuousToneHasNoRepetition", 2, u"1", u"440", u"30", true, u""}),
    [](const ::testing::TestParamInfo<AudioCase>& info) { return std::string(info.param.name); });

// A trial play sends the control only the values the kind uses: clicks
// have no tone, a continuous tone repeats nothing, whatever the hidden
// edit still holds.
TEST_F(EPDialogTest, APlayGivesTheControlNoValueTheKindDoesNotUse) {
  const std::vector<std::string> withSensor = {"USB Audio CODEC  Analog Stereo"};
  sound::AudioDevice::SetOutputNamesForTesting(&withSensor);
  const struct {
    int kind;
    std::string played;
  } cases[] = {{CAudioStimSet::kClickKind, "PlayGeneratedSound 1 0 1000 30"},
               {CAudioStimSet::kContinuousTone, "PlayGeneratedSound 2 440 1000 0"}};
  for (const auto& c : cases) {
    CAudioStimSet dialog(nullptr);
    dialog.DurationLimit = 2.0f;
    std::vector<std::u16string> boxes;
    FakeCalls().clear();
    RunDriven(responder, dialog, CAudioStimSet::IDD,
              [&](HWND hwnd) {
                SetItem(hwnd, CAudioStimSet::kDuration, u"1");
                SetItem(hwnd, CAudioStimSet::kTone, u"440");
                SetItem(hwnd, CAudioStimSet::kRepetition, u"30");
                ClickButton(hwnd, CAudioStimSet::kWave + c.kind);
                ClickButton(hwnd, CAudioStimSet::kPlay);
                ClickButton(hwnd, IDCANCEL);
              },
              boxes);
    EXPECT_TRUE(boxes.empty()) << c.kind;
    EXPECT_EQ(std::count(FakeCalls().begin(), FakeCalls().end(), c.played), 1) << c.played;
  }
}

TEST_F(EPDialogTest, WithoutTheSensorTheFirstPlayAfterContinuePlaysNothing) {
  responder.OnMessageBox(Text(1192), IDCONTINUE, 1);
  CAudioStimSet dialog(nullptr);
  dialog.DurationLimit = 2.0f;
  dialog.Duration = 1.0f;
  dialog.RepetitionFrequency = 10.0f;
  std::vector<std::string> afterFirst, afterSecond;
  std::vector<std::u16string> boxes;
  RunDriven(responder, dialog, CAudioStimSet::IDD,
            [&](HWND hwnd) {
              ClickButton(hwnd, CAudioStimSet::kPlay);
              afterFirst = FakeCalls();
              ClickButton(hwnd, CAudioStimSet::kPlay);
              afterSecond = FakeCalls();
              ClickButton(hwnd, IDOK);
            },
            boxes);
  EXPECT_EQ(boxes.size(), 1u) << "asked once";
  EXPECT_EQ(std::count(afterFirst.begin(), afterFirst.end(), "PlayGeneratedSound 1 0 1000 10"), 0);
  EXPECT_EQ(std::count(afterFirst.begin(), afterFirst.end(), "ReinitDirectSound 0"), 1);
  EXPECT_EQ(std::count(afterSecond.begin(), afterSecond.end(), "PlayGeneratedSound 1 0 1000 10"), 1);
  EXPECT_TRUE(dialog.UseDefaultDevice);
  // With the sensor plugged in, playing asks nothing and plays on it.
  const std::vector<std::string> withSensor = {"Speakers", "USB Audio CODEC  Analog Stereo"};
  sound::AudioDevice::SetOutputNamesForTesting(&withSensor);
  CAudioStimSet again(nullptr);
  again.DurationLimit = 2.0f;
  again.Duration = 1.0f;
  again.RepetitionFrequency = 10.0f;
  again.UseDefaultDevice = true;
  FakeCalls().clear();
  RunDriven(responder, again, CAudioStimSet::IDD,
            [&](HWND hwnd) {
              ClickButton(hwnd, CAudioStimSet::kPlay);
              ClickButton(hwnd, IDOK);
            },
            boxes);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(std::count(FakeCalls().begin(), FakeCalls().end(), "ReinitDirectSound 1"), 1);
  EXPECT_EQ(std::count(FakeCalls().begin(), FakeCalls().end(), "PlayGeneratedSound 1 0 1000 10"), 1);
}

}  // namespace
