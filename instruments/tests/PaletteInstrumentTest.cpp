// The palette instrument on the real palette and scale controls: what each
// mode makes of a value (the control's rate and step read back), the
// thresholds of mode 3 kept as steps when the range changes, and the
// snapping and limits of the scale's range.
#include <gtest/gtest.h>

#include <filesystem>

#include "BmpFile.h"
#include "ProgramControls.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/CPaletteInstrument.h"
#include "instruments/InstrumentRows.h"
#include "mfc/CMenu.h"

namespace palette_instrument_test {

// Runs a loaded palette instrument end to end: a database row and a bitmap go in, single samples
// pass through the instrument's own input callback, and the outcome is read back from the palette
// control's properties, its window or the saved row. The fixture registers the controls and writes
// the bitmap before a screen is opened, because the row names that file. Tests then adjust the row
// through a callback, or change members directly and reset the display before delivering. The last
// test swaps in a host that records the scale information it is handed.
enum PaletteProperty : DISPID { kRate = 2, kIndex = 6, kNumColors = 7 };

// Asks for VT_I2 because the output pointer must point at a variable of the requested type, here a
// short.
short ReadShort(CWnd& control, DISPID id) {
  short value = 0;
  control.GetProperty(id, VT_I2, &value);
  return value;
}

class PaletteInstrument : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    ASSERT_GE(RegisterProgramControls(), 1);
    std::filesystem::create_directories(dir.path() / "Palette");
    // A full table of 256 greys, one ring of indices per step.
    std::vector<uint32_t> table(256);
    // The multiplication copies the index into all three colour bytes: 16 becomes 0x101010.
    for (uint32_t i = 0; i < 256; ++i) table[i] = i * 0x010101;
    // Each pixel's index is its squared distance from the corner, wrapped at 256. At (16, 0) the
    // sum is 256, so the index starts again at 0.
    ASSERT_TRUE(testbmp::WriteBmp((dir.path() / "Palette" / "rings.bmp").string(), 32, 32, table,
                                  [](int x, int y) { return uint32_t((x * x + y * y) % 256); }));
  }

  // The template argument picks the host class, so a test can open the same screen on a host that
  // overrides calls.
  template <class Host = CTestHost>
  CPaletteInstrument& Load(const std::function<void(CRecPaletteAnimation&)>& fill = {}) {
    AddPhysical(1, u"EMG");
    AddControl(4, CPaletteInstrument::kType, 0, 0, 300, 200);
    AddRow<CRecPaletteAnimation>(screenPath, [&](CRecPaletteAnimation& r) {
      r.ControlID = 4;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.FileName = u"rings.bmp";
      r.ScaleMin = 0;
      r.ScaleMax = 100;
      r.Mode = 1;
      r.ColorRate = 15;
      r.ShowScale = TRUE;
      // Runs after the defaults, so whatever a test sets here wins.
      if (fill) fill(r);
    });
    Host& screen = OpenScreen<Host>();
    screen.LoadScreenInstruments(false, true);
    auto* palette = dynamic_cast<CPaletteInstrument*>(screen.FindInstrument(-1, 4, true));
    EXPECT_NE(palette, nullptr);
    if (palette) palette->StartDisplay();
    return *palette;
  }

  // Delivers a block of one sample. Period and rate describe the same 256 samples per second and
  // have to be changed together.
  static void Deliver(CPaletteInstrument& palette, float value) {
    InputDescriptor input;
    ASSERT_TRUE(palette.GetDataInput(0, input));
    ConsumerBlockInfo info;
    info.period = 1.0 / 256;
    info.effectiveRate = 256;
    input.callback(&value, &info, 1, input.context);
  }
};

// Mode 1 scales the value over 0 to 100. As a speed it reaches twice the row's rate of 15, so 50
// gives 15 and 100 gives 30; as a step, 50 gives 0.5 x 255 = 127.5, cut to 127. Mode 2 takes the
// value itself as the step, cutting 7.9 to 7 and limiting 300 to 255. Mode 0 plays forwards above
// the threshold and backwards below it. The direction flag turns each result round.
TEST_F(PaletteInstrument, EachModeGivesTheControlARateOrAStep) {
  CPaletteInstrument& palette = Load();
  ASSERT_EQ(ReadShort(palette.m_palette, kNumColors), 256);
  // Lies between the 40 and 60 that the mode 0 cases deliver, so they fall on either side of it.
  palette.m_threshold1 = 50.0;
  struct Case {
    int mode;
    bool toSpeed, direction, bothWays;
    float value;
    DISPID property;
    short expected;
  } cases[] = {
      {1, true, false, false, 0.0f, kRate, 0},      {1, true, false, false, 100.0f, kRate, 30},
      {1, true, false, false, 50.0f, kRate, 15},    {1, true, true, false, 0.0f, kRate, 30},
      {1, true, true, false, 100.0f, kRate, 0},     {1, false, false, false, 0.0f, kIndex, 0},
      {1, false, false, false, 100.0f, kIndex, 255}, {1, false, true, false, 0.0f, kIndex, 255},
      {1, false, true, false, 100.0f, kIndex, 0},   {3, false, false, false, 50.0f, kIndex, 127},
      {3, false, false, false, 100.0f, kIndex, 255}, {3, false, true, false, 100.0f, kIndex, 0},
      {2, false, false, false, 7.9f, kIndex, 7},    {2, false, false, false, 300.0f, kIndex, 255},
      {0, false, false, true, 60.0f, kRate, 15},    {0, false, false, true, 40.0f, kRate, -15},
      {0, false, true, true, 40.0f, kRate, 15},
  };
  for (const Case& c : cases) {
    palette.m_mode = static_cast<std::uint8_t>(c.mode);
    palette.m_toSpeed = c.toSpeed;
    palette.m_direction = c.direction;
    palette.m_playBothWays = c.bothWays;
    // The cases share one instrument, so the display is reset after the settings change and before
    // the next value arrives.
    palette.ResetDisplay();
    Deliver(palette, c.value);
    EXPECT_EQ(ReadShort(palette.m_palette, c.property), c.expected) << "mode " << c.mode << " value " << c.value;
  }
}

// The settings entry reads the same whether the mode has thresholds or not.
TEST_F(PaletteInstrument, TheSettingsEntryReadsTheSameInEveryMode) {
  for (const BYTE mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(int(mode));
    CPaletteInstrument& palette = Load([&](CRecPaletteAnimation& r) { r.Mode = mode; });
    CMenu menu;
    const HMENU popup = palette.BuildContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    CString text;
    CMenu::FromHandle(popup)->GetMenuString(CValueAnimation::kSettings, text, MF_BYCOMMAND);
    EXPECT_EQ(text, LoadLangString(1078));
    // The mode comes from the stored row, so each pass needs a new screen file. Ending with SetUp
    // leaves the fixture ready for the TearDown that the framework calls itself.
    TearDown();
    host = nullptr;
    SetUp();
  }
}

TEST_F(PaletteInstrument, ThePictureFillsTheRoomBesideTheScale) {
  CPaletteInstrument& palette = Load([](CRecPaletteAnimation& r) { r.Stretch = TRUE; });
  CRect scale, picture, client;
  palette.m_scale.GetWindowRect(&scale);
  palette.m_palette.GetWindowRect(&picture);
  palette.GetClientRect(&client);
  // Both rectangles are in screen coordinates, so their edges compare without conversion.
  EXPECT_EQ(picture.left, scale.right);
  EXPECT_EQ(picture.Width() + scale.Width(), client.Width());
  // Drawn: greys of the picture's table inside the palette's room.
  RenderProbe probe(palette.m_hWnd, "palette_instrument");
  int greys = 0;
  for (int y = 0; y < client.Height(); y += 2)
    for (int x = scale.Width(); x < client.Width(); x += 2) {
      const COLORREF c = probe.At(x, y);
      // A grey has three equal channels. White is left out so that a blank background does not
      // count, which also drops the table's last entry.
      greys += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && c != RGB(255, 255, 255);
    }
  EXPECT_GT(greys, 1000);
}

TEST_F(PaletteInstrument, ScaleIndependentThresholdsKeepTheirStepWhenTheRangeChanges) {
  CPaletteInstrument& palette = Load([](CRecPaletteAnimation& r) {
    r.Mode = 3;
    r.ThresholdValue = 128;  // a step of 256
  });
  // 128 of 256 steps over a range of 0 to 100 is 50.
  EXPECT_DOUBLE_EQ(palette.m_threshold1, 50.0);
  ScaleInfo info;
  palette.GetScaleInfo(info);
  info.maximum[0] = 200.0f;
  palette.SetScaleInfo(info);
  // The same 128 steps over 0 to 200 give 100. A threshold kept as a plain value would have stayed
  // at 50.
  EXPECT_DOUBLE_EQ(palette.m_threshold1, 100.0);
  // Saved as the step again.
  ASSERT_TRUE(palette.SaveToDatabase());
  CRecPaletteAnimation row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 4), CInstrument::kLoaded);
  EXPECT_EQ(row.ThresholdValue, 128.0);
  EXPECT_EQ(row.ScaleMax, 200.0);
}

TEST_F(PaletteInstrument, TheRangeSnapsToWholeStepsAndLimitsItsCommands) {
  CPaletteInstrument& palette = Load();
  struct Case {
    double minimum, maximum;
    bool twoPolarity;
    double snappedMinimum, snappedMaximum;
    bool mayHalve, mayDouble;
  } cases[] = {
      {0.00003, 0.0001, false, 0.0, 0.0001, false, true},
      {0.0, 0.0007, false, 0.0, 0.0007, false, true},
      {0.0, 25000.0, false, 0.0, 25000.0, true, false},
      {0.0, 25000.0, true, 0.0, 25000.0, true, true},
  };
  for (const Case& c : cases) {
    palette.m_twoPolarity = c.twoPolarity;
    ScaleInfo info;
    palette.GetScaleInfo(info);
    info.minimum[0] = static_cast<float>(c.minimum);
    info.maximum[0] = static_cast<float>(c.maximum);
    palette.SetScaleInfo(info);
    // The limits travel as floats, and the tolerance absorbs the rounding of 0.0007 while still
    // telling a minimum of 0.00003 from the snapped 0.
    EXPECT_NEAR(palette.m_minimum, c.snappedMinimum, 1e-9) << c.maximum;
    EXPECT_NEAR(palette.m_maximum, c.snappedMaximum, 1e-9) << c.maximum;
    EXPECT_EQ(palette.m_mayHalve, c.mayHalve) << c.maximum;
    EXPECT_EQ(palette.m_mayDouble, c.mayDouble) << c.maximum;
  }
}

class ScaleHost : public CTestHost {
 public:
  // Keeps each call's information, so a test can check both the number of calls and their content.
  void ShowScaleInfo(const ScaleInfo& info) override { shown.push_back(info); }
  std::vector<ScaleInfo> shown;
};

class PaletteScaleSource : public PaletteInstrument, public ::testing::WithParamInterface<std::uint8_t> {};

// A palette driven by a channel offers the session window its scale; one
// driven by another instrument's on/off output offers none.
TEST_P(PaletteScaleSource, OnlyAValueSourceGivesTheSessionWindowAScale) {
  const std::uint8_t source = GetParam();
  CPaletteInstrument& palette = Load<ScaleHost>([source](CRecPaletteAnimation& r) {
    r.FromCounter = source;
    r.Mode = 0;
    r.ScaleMin = 10;
    r.ScaleMax = 60;
    r.ThresholdValue = 30;
  });
  palette.SyncScaleInfo();
  const auto& shown = static_cast<ScaleHost*>(host)->shown;
  // Exactly one entry also shows that loading had not already reported a scale.
  ASSERT_EQ(shown.size(), 1u);
  const bool value = source == CValueAnimation::kChannelInput;
  EXPECT_EQ(shown[0].inputs, value ? 1 : 0);
  // Without a value source the row's 10 to 60 is not passed on: the range reads 0 to 100 and no
  // threshold is present.
  EXPECT_EQ(shown[0].minimum[0], value ? 10.0f : 0.0f);
  EXPECT_EQ(shown[0].maximum[0], value ? 60.0f : 100.0f);
  EXPECT_EQ(shown[0].thresholdPresent[0][0], value);
}

INSTANTIATE_TEST_SUITE_P(Sources, PaletteScaleSource,
                         ::testing::Values(CValueAnimation::kChannelInput, CValueAnimation::kBooleanOutput));

}  // namespace palette_instrument_test
