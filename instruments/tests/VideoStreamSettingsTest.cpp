// The video stream settings dialog driven headless: the values it accepts
// and refuses, where it puts the focus, what it keeps of unconnected
// actions, and the connections it does not let the user change.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ActionSettingsRun.h"
#include "DialogDriving.h"
#include "ProgramTextsSetup.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "instruments/CVideoStreamSettings.h"
#include "win32/Responder.h"

namespace {

using testsupport::DialogItemText;
using testsupport::SetItem;
using S = CVideoStreamSettings;

using SettingsRun = ActionSettingsRun;

// Actions 0, 2, 3 and 5 are connected; 1 and 4 have source 0 and serve as the unconnected ones.
// The four transition times stand in the order resize, tunnel, blur, pixelation, so they do not
// share indices with the six actions: the blur time is transitionTimes[2], while the blur action
// is number 4.
VideoStreamSettingsValues ConnectedVideoSettings() {
  VideoStreamSettingsValues values;
  values.controlId = 5;
  values.sources = {1, 0, 1, 2, 0, 1};  // resizing, tunnel, volume, play, blur, pixelation
  values.sourceNames = {u"calm", u"", u"focus", u"bar graph", u"", u"alpha"};
  values.sourceIds = {101, 0, 102, 4, 0, 103};
  values.secondChoice = {true, true, false, true, true, false};
  values.transitionTimes = {3, 4, 5, 6};
  values.lowVolume = 10;
  values.highVolume = 90;
  values.inhibitBy = u"gate";
  return values;
}

constexpr auto DriveSettings = &DriveActionSettings<S>;

// Loads the language texts before each test, since labels and refusal boxes are compared with
// texts looked up by number.
class VideoStreamSettings : public ::testing::Test {
 protected:
  void SetUp() override { LoadProgramTexts(); }
};

TEST_F(VideoStreamSettings, ShowsTheConnectionsWithoutLettingThemChange) {
  DriveSettings(ConnectedVideoSettings(), [](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, S::kIdLabel), testsupport::Text(1447) + u": 5");
    // The loop takes connected and unconnected actions alike: having a source does not make the
    // source controls editable.
    for (const S::ActionItems& a : S::kActionItems)
      for (int id : {a.none, a.channel, a.output, a.combo}) EXPECT_FALSE(testsupport::Enabled(hwnd, id)) << id;
    EXPECT_FALSE(testsupport::Enabled(hwnd, S::kInhibitor));
    // The stored second choice of the tunnel action is true, yet its button must be disabled
    // because source 1 is 0.
    const S::ActionItems& tunnel = S::kActionItems[1];
    EXPECT_FALSE(testsupport::Enabled(hwnd, tunnel.secondChoice)) << "an unconnected action has no choice";
    EXPECT_EQ(IsDlgButtonChecked(hwnd, S::kActionItems[0].channel), BST_CHECKED);
    EXPECT_EQ(DialogItemText(hwnd, S::kActionItems[0].name), u"calm");
    // secondChoice[2] is false, which the dialog shows as the first button being checked.
    EXPECT_EQ(IsDlgButtonChecked(hwnd, S::kActionItems[2].firstChoice), BST_CHECKED);
    EXPECT_EQ(DialogItemText(hwnd, S::kResizeTime), u"3");
    EXPECT_TRUE(RenderWindowToPng(hwnd, std::filesystem::path(AURELON_RENDER_DIR) / "video-stream-settings.png"));
  });
}

// Each case opens a new dialog on the same starting values. A time of 20 is taken and 21 refused;
// equal volumes of 50 are refused with the focus on the high one. With 101 and 50 the focus goes
// to the low volume, so its own range is judged before the two are compared.
TEST_F(VideoStreamSettings, ChecksTimesAndVolumesInOrder) {
  struct Case {
    const char16_t* resize;
    const char16_t* low;
    const char16_t* high;
    INT_PTR result;
    int refusal;  // language text of the box, 0 for none
    int focus;
  } cases[] = {
      {u"20", u"10", u"90", IDOK, 0, 0},
      {u"21", u"10", u"90", IDCANCEL, 1243, S::kResizeTime},
      {u"-1", u"10", u"90", IDCANCEL, 1243, S::kResizeTime},
      {u"7.9", u"10", u"90", IDOK, 0, 0},
      {u"2", u"50", u"50", IDCANCEL, 1244, S::kHighVolume},
      {u"2", u"101", u"50", IDCANCEL, 1244, S::kLowVolume},
      {u"2", u"0", u"100", IDOK, 0, 0},
  };
  for (const Case& c : cases) {
    const SettingsRun run = DriveSettings(ConnectedVideoSettings(), [&](HWND hwnd) {
      SetItem(hwnd, S::kResizeTime, c.resize);
      SetItem(hwnd, S::kLowVolume, c.low);
      SetItem(hwnd, S::kHighVolume, c.high);
      // 99 is above the limit of 20, so the cases that expect IDOK would fail if this edit were
      // checked.
      SetItem(hwnd, S::kTunnelTime, u"99");  // unconnected: never read
    });
    EXPECT_EQ(run.result, c.result) << std::u16string(c.resize).size();
    if (c.refusal == 0) {
      EXPECT_TRUE(run.boxes.empty());
      continue;
    }
    // Stops the test here when no box came up, because the next line indexes the first one.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0], testsupport::Text(c.refusal));
    EXPECT_EQ(run.focus, c.focus);
  }
}

// 7.9 is stored as 7, cut and not rounded, and 0 is taken as a time. The 99 typed for the
// unconnected tunnel is dropped in favour of the stored 4. The two clicks each reverse a stored
// choice: action 0 starts on its second and action 5 on its first.
TEST_F(VideoStreamSettings, OkTakesConnectedValuesCutToWholeNumbersAndKeepsTheOthers) {
  const SettingsRun run = DriveSettings(ConnectedVideoSettings(), [](HWND hwnd) {
    SetItem(hwnd, S::kResizeTime, u"7.9");
    SetItem(hwnd, S::kPixelationTime, u"0");
    SetItem(hwnd, S::kTunnelTime, u"99");
    testsupport::Click(hwnd, S::kActionItems[0].firstChoice);
    testsupport::Click(hwnd, S::kActionItems[5].secondChoice);
  });
  ASSERT_EQ(run.result, IDOK);
  EXPECT_EQ(run.values.transitionTimes, (std::array<int, 4>{7, 4, 5, 0}));
  EXPECT_FALSE(run.values.secondChoice[0]);
  EXPECT_TRUE(run.values.secondChoice[5]);
  EXPECT_TRUE(run.values.secondChoice[1]) << "unconnected: kept";
  EXPECT_EQ(run.values.lowVolume, 10);
  EXPECT_EQ(run.values.highVolume, 90);
}

// Each time and volume edit takes only what can make a number: a letter, a
// second decimal point or a sign after a digit typed into it never shows,
// and OK stores the numbers shown.
TEST_F(VideoStreamSettings, TheTimeAndVolumeEditsTakeOnlyWhatMakesANumber) {
  const PointSeparators separators;
  VideoStreamSettingsValues values = ConnectedVideoSettings();
  // Connects the tunnel and blur actions as well, so that OK reads all four time edits.
  values.sources = {1, 1, 1, 1, 1, 1};
  // Each row holds the edit, the characters typed and the text that must remain. In "2.5.1" only
  // the second point is dropped and the digit after it stays, giving 2.51.
  const TypedText cases[] = {
      {S::kResizeTime, u"1x2", u"12"},  {S::kTunnelTime, u"b7.9", u"7.9"}, {S::kLowVolume, u"3o0", u"30"},
      {S::kHighVolume, u"8O0%", u"80"}, {S::kBlurTime, u"2.5.1", u"2.51"}, {S::kPixelationTime, u"e5-", u"5"},
  };
  const SettingsRun run = DriveSettings(values, [&](HWND hwnd) {
    ExpectEditsShow(hwnd, cases);
  });
  ASSERT_EQ(run.result, IDOK);
  // The decimals survive in the edits but not in the stored values: 7.9 becomes 7 and 2.51 becomes
  // 2.
  EXPECT_EQ(run.values.transitionTimes, (std::array<int, 4>{12, 7, 2, 5}));
  EXPECT_EQ(run.values.lowVolume, 30);
  EXPECT_EQ(run.values.highVolume, 80);
}

}  // namespace
