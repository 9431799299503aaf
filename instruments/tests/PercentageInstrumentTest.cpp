// The percentage instrument: its sliding window, the level search of the
// threshold calculation, array channels and inhibit, the context menu,
// threshold dragging, and its threshold-calculation settings dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "MenuProbe.h"
#include "RunStateSetup.h"
#include "ScreenFiles.h"
#include "SoundDialogSupport.h"
#include "dialogs/CMAPercentageSettings.h"
#include "instruments/CPercentageInstrument.h"
#include "instruments/ReviewState.h"

namespace {

// Checks the percentage instrument by loading it from a database row, feeding blocks through its
// input callbacks and reading its members, texts, menus and drawn pixels. Samples fill a window
// whose length is whole seconds times the delivered rate, so most tests choose a short window and
// a low rate that a single block can fill. Once it is full, the instrument reports the share of
// samples on the output side of the threshold and can search nearby levels for a target share.
// Table tests that need another row rebuild the fixture between cases. The dialog test uses a
// fixture of its own, and the drawing tests count pixels in the bar's colour.
class PercentageInstrument : public ScreenFileTest {
 protected:
  // A percentage instrument on channel 1 loaded from its row, which `fill`
  // may change, and started.
  CPercentageInstrument& Load(const std::function<void(CRecPercentage&)>& fill = {}) {
    AddPhysical(1, u"EMG");
    AddControl(5, CPercentageInstrument::kType, 0, 0, 90, 200);
    AddRow<CRecPercentage>(screenPath, [&](CRecPercentage& r) {
      r.ControlID = 5;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.YMax = 100;
      r.OutputAbove = TRUE;
      r.ThresholdValue = 10;
      r.SlidingWindow = 30;
      r.NumberOfLevels = 1;
      r.ShowScale = TRUE;
      // Applied last, so a test's values replace the defaults above: threshold 10, output above, a
      // window of 30 seconds and a scale up to 100.
      if (fill) fill(r);
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    auto* instrument = dynamic_cast<CPercentageInstrument*>(screen.FindInstrument(-1, 5, true));
    EXPECT_NE(instrument, nullptr);
    instrument->StartDisplay();
    return *instrument;
  }

  // The rate matters as much as the samples, since it decides how many of them the window holds: a
  // window of 1 second at rate 4 is full after four samples.
  static void Deliver(CPercentageInstrument& instrument, std::vector<float> samples, std::uint32_t rate) {
    InputDescriptor input;
    ASSERT_TRUE(instrument.GetDataInput(0, input));
    ConsumerBlockInfo info;
    info.period = 1.0 / rate;
    info.effectiveRate = rate;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }

  // A fresh screen file for the next case of a table.
  void Restart() {
    // The order matters: the old screen is torn down first, and SetUp comes last so that the
    // framework's own TearDown after the test finds a live fixture.
    TearDown();
    host = nullptr;
    SetUp();
  }

  // Reads the text from the window itself, so tests compare what the user sees. The buffer is
  // zeroed, so no text gives an empty string.
  static std::u16string Percent(CPercentageInstrument& instrument) {
    char16_t text[32] = {};
    instrument.m_percentText.GetWindowText(text, 32);
    return text;
  }
};

TEST_F(PercentageInstrument, NothingShowsUntilTheWholeSecondsOfTheWindowHaveArrived) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) { r.SlidingWindow = 30.9; });
  const std::vector<float> block(16, 20.0f);  // 1/16 s at 256 per second
  // 479 blocks of 16 are 7664 samples, 16 short of the 30 x 256 = 7680 that the window holds.
  for (int i = 0; i < 479; ++i) Deliver(instrument, block, 256);
  // The window has its full size before it is full, so its size says nothing about how much has
  // arrived.
  EXPECT_EQ(instrument.m_window.size(), 7680u);  // 30.9 s counts as 30
  EXPECT_EQ(Percent(instrument), u"");
  Deliver(instrument, std::vector<float>(15, 20.0f), 256);
  EXPECT_EQ(Percent(instrument), u"");  // one sample short
  Deliver(instrument, {20.0f}, 256);
  EXPECT_EQ(Percent(instrument), u"100.00 %");
}

// The block 5, 10, 15, 20 fills the window of one second exactly. Above 10 lie 15 and 20, two of
// four, giving 50 %; below it lies only 5, giving 25 %. The sample equal to the threshold counts
// on neither side, so the two shares need not add up to 100.
TEST_F(PercentageInstrument, ThePercentageCountsTheOutputSideWithoutTheThresholdItself) {
  struct Case {
    bool above;
    const char16_t* shown;
  } cases[] = {{true, u"50.00 %"}, {false, u"25.00 %"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    CPercentageInstrument& instrument = Load([&](CRecPercentage& r) {
      r.SlidingWindow = 1;
      r.OutputAbove = c.above;
    });
    Deliver(instrument, {5, 10, 15, 20}, 4);
    EXPECT_EQ(Percent(instrument), c.shown);
    Restart();
  }
}

// The candidates are the threshold 10 and two steps of 1 either way, 8 to 12. For the window 8 to
// 12 the shares above them are 80, 60, 40, 20 and 0 %, so 9 and 10 are equally near a target of 50
// and the higher wins. With output below, the shares run 0, 20, 40, 60, 80 %, so 10 and 11 tie and
// the lower wins. In the last three cases every candidate gives 100 %, and the choice depends on
// whether the target is already met.
TEST_F(PercentageInstrument, TheLevelSearchTakesTheCandidateNearestTheTarget) {
  struct Case {
    const char* what;
    bool above;
    std::vector<float> window;
    double target;
    float level;
  } cases[] = {
      {"two candidates equally near, output above takes the higher", true, {8, 9, 10, 11, 12}, 50, 10.0f},
      {"two candidates equally near, output below keeps the lower", false, {8, 9, 10, 11, 12}, 50, 10.0f},
      {"all candidates alike, target below them: the highest", true, {900, 900, 900, 900, 900}, 80, 12.0f},
      {"all candidates alike, target met: the threshold", true, {900, 900, 900, 900, 900}, 100, 10.0f},
      {"all candidates alike, output below, target below them: the lowest", false, {-9, -9, -9, -9, -9}, 80, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPercentageInstrument& instrument = Load([&](CRecPercentage& r) {
      r.SlidingWindow = 1;
      r.OutputAbove = c.above;
      r.CalculationType = 1;
      r.OriginalCalculationType = 1;
      r.NumberOfLevels = 2;
      r.DeltaThresholdValue = 1;
      r.TargetValue = c.target;
    });
    Deliver(instrument, c.window, 5);
    EXPECT_FLOAT_EQ(instrument.m_computedLevel, c.level);
    if (c.above && c.window[0] == 8) {
      // The table runs from the lowest candidate to the highest: entry 0 belongs to level 8, with
      // four of five samples above it, and entry 4 to level 12, with none.
      EXPECT_EQ(instrument.m_levelTable[0], 80.0f);
      EXPECT_EQ(instrument.m_levelTable[4], 0.0f);
    }
    Restart();
  }
}

// Five levels either side of 2 in steps of 4 make eleven entries, from -18 to 22, with the
// threshold at index 5. Used as they are, the negative candidates would have all four samples
// above them, even the -1, and give 100 %. Counted as 0 they give 75 %.
TEST_F(PercentageInstrument, LevelsAreLimitedToFiveAndANegativeCandidateCountsAsZeroWithoutTwoPolarity) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) {
    r.SlidingWindow = 1;
    r.CalculationType = 1;
    r.NumberOfLevels = 9;  // beyond the level table
    r.DeltaThresholdValue = 4;
    r.ThresholdValue = 2;
    r.TargetValue = 100;
  });
  EXPECT_EQ(instrument.m_numberOfLevels, 5);
  Deliver(instrument, {-1, 1, 3, 5}, 4);
  // Candidates -18 .. -2 count as 0: three of four samples lie above.
  EXPECT_FLOAT_EQ(instrument.m_levelTable[0], 75.0f);
  EXPECT_FLOAT_EQ(instrument.m_levelTable[4], 75.0f);
  EXPECT_FLOAT_EQ(instrument.m_levelTable[5], 50.0f);  // the threshold itself
}

TEST_F(PercentageInstrument, AnArrayChannelGivesOneItemPerFrameAndAStrideWithoutTheItemGivesNothing) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) { r.SlidingWindow = 30; });
  instrument.m_arrayItemMode = true;
  instrument.m_itemStride = 4;
  instrument.m_arrayItem = 2;
  std::vector<float> frames(40);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<float>(i);
  Deliver(instrument, frames, 40);
  // 30 seconds at rate 40, one item per frame: the rate counts frames here, not the single floats
  // of the block.
  EXPECT_EQ(instrument.m_window.size(), 1200u);
  // 40 floats at a stride of 4 are ten frames, so ten items were written.
  EXPECT_EQ(instrument.m_writePosition, 10);
  // The item index counts from 0: 9 x 4 + 2 = 38.
  EXPECT_FLOAT_EQ(instrument.m_lastShown, 38.0f);  // the tenth frame's item 2
  for (int stride : {0, 2}) {  // no items, or item 2 beyond them
    instrument.m_itemStride = stride;
    Deliver(instrument, frames, 40);
    // The position has not moved, so a block that cannot supply the item adds nothing, not even a
    // zero that would change the percentage.
    EXPECT_EQ(instrument.m_writePosition, 10);
  }
}

TEST_F(PercentageInstrument, AnInhibitSampleAbove50Inhibits) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) {
    r.InhibitByChannel = TRUE;
    // With InhibitByChannel set, this number names the inhibiting channel.
    r.InhibitByControlID = 1;
    r.InhibitBy = u"EMG";
  });
  InputDescriptor input;
  // Input 0 carries the measured values; the inhibit signal arrives on input 1.
  ASSERT_TRUE(instrument.GetDataInput(1, input));
  struct Case {
    std::vector<float> block;
    bool inhibited;
  } cases[] = {{{50.1f}, true}, {{50.0f, acq::kNoData}, false}, {{acq::kNoData}, false}, {{60.0f, 50.0f}, false}};
  for (Case& c : cases) {
    // No block information is passed, so this callback has to work from the samples alone.
    input.callback(c.block.data(), nullptr, static_cast<int>(c.block.size()), input.context);
    EXPECT_EQ(instrument.IsInhibited(), c.inhibited);
  }
}

TEST_F(PercentageInstrument, AutomaticMovementJumpsToTheLevelAtTheFirstFillAndEveryPeriod) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) {
    r.SlidingWindow = 2;
    r.CalculationType = 1;
    r.ThresholdMovement = 1;
    r.Period = 1;
    r.NumberOfLevels = 1;
    r.DeltaThresholdValue = 5;
    r.TargetValue = 0;
  });
  // The window holds 2 x 4 = 8 samples, so these five leave it unfilled. A level is computed
  // already, but the threshold stays at 10 until the window is full.
  Deliver(instrument, {20, 20, 20, 20, 20}, 4);
  EXPECT_FLOAT_EQ(instrument.m_computedLevel, 20.0f);  // the last second's mean before the window fills
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 10.0);
  // Filled: the threshold takes that level, and as the period has passed
  // moves on to the level nearest 0 %, the highest of 15, 20 and 25.
  Deliver(instrument, {20, 20, 20}, 4);
  // From 20 with a step of 5, the level 15 has every sample above it, while 20 and 25 have none,
  // as a sample equal to the level does not count. Both meet the target of 0 %, and output above
  // takes the higher.
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 25.0);
  // The last sample, 20, lies below the new threshold of 25, so the output still reflects the
  // threshold that applied before the move.
  EXPECT_TRUE(instrument.IsOutputActive());  // the threshold moved for the last value
}

TEST_F(PercentageInstrument, JumpBeforeAnyLevelWasComputedKeepsTheThreshold) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) {
    r.SlidingWindow = 1;
    // The instrument was designed for calculation but its current type is left at manual, which is
    // the state the jump command has to switch.
    r.OriginalCalculationType = 1;
  });
  Deliver(instrument, {1, 2, 3, 4}, 4);  // filled in manual mode: no level yet
  // SendMessage returns only after the command has been handled, so the members can be checked at
  // once.
  SendMessage(instrument.m_hWnd, WM_COMMAND, CPercentageInstrument::kJump, 0);
  EXPECT_EQ(instrument.m_calculationType, 1);
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 10.0);
  // The new type is read back from the database: the command stores it without a separate save.
  CRecPercentage row(&host->ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 5"));
  EXPECT_EQ(row.CalculationType, 1);
}

// The original type decides whether the calculation entries exist at all, and the current type
// decides their state: in manual mode the manual entry is checked and the settings are greyed.
// Review removes them all, and the mute entry as well.
TEST_F(PercentageInstrument, TheMenuOffersTheCalculationEntriesOnlyToAnInstrumentDesignedForThem) {
  struct Case {
    int original, type, mode;
    Item jump, settings, manual, mute;
  } cases[] = {
      {0, 0, kSessionLive, Item::Absent, Item::Absent, Item::Absent, Item::Greyed},
      {1, 0, kSessionLive, Item::Enabled, Item::Greyed, Item::Checked, Item::Greyed},
      {1, 1, kSessionLive, Item::Enabled, Item::Enabled, Item::Enabled, Item::Greyed},
      {1, 1, kSessionReview, Item::Absent, Item::Absent, Item::Absent, Item::Absent},
  };
  CPercentageInstrument& instrument = Load();
  for (const Case& c : cases) {
    TheReviewState().sessionMode = c.mode;
    instrument.m_originalCalculationType = static_cast<std::int16_t>(c.original);
    instrument.m_calculationType = static_cast<std::int16_t>(c.type);
    CMenu menu;
    const HMENU popup = instrument.BuildContextMenu(menu);
    EXPECT_EQ(ItemOf(popup, CPercentageInstrument::kJump), c.jump);
    EXPECT_EQ(ItemOf(popup, CPercentageInstrument::kCalculationSettings), c.settings);
    EXPECT_EQ(ItemOf(popup, CPercentageInstrument::kManual), c.manual);
    EXPECT_EQ(ItemOf(popup, CPercentageInstrument::kMute), c.mute);
  }
}

// The session's flags lock the settings, whatever the instrument's own say:
// a pause that goes on processing leaves it running, and a replay stopped
// in its pause may leave it paused.
TEST_F(PercentageInstrument, TheSessionsPauseOpensTheSettingsThatARunningSessionLocks) {
  // The entries are greyed while the session runs and is not paused, or is frozen. The fourth flag
  // is the instrument's own pause, and changing it alone makes no difference: compare the two
  // paused rows and the two running ones.
  struct Case {
    const char* name;
    bool running, paused, frozen, instrumentPaused;
    Item settings;
  } cases[] = {
      {"stopped", false, false, false, false, Item::Enabled},
      {"running", true, false, false, false, Item::Greyed},
      {"paused", true, true, false, true, Item::Enabled},
      {"paused, processing on", true, true, false, false, Item::Enabled},
      {"frozen", true, true, true, true, Item::Greyed},
      {"running, the instrument left paused", true, false, false, true, Item::Greyed},
  };
  CPercentageInstrument& instrument = Load();
  instrument.m_editableVirtualChannel = true;
  instrument.m_arrayItemMode = true;
  for (const Case& c : cases) {
    SetRunState(instrument, c.running, c.paused, c.frozen, c.instrumentPaused);
    CMenu menu;
    const HMENU popup = instrument.BuildContextMenu(menu);
    for (const UINT id : {CPercentageInstrument::kEditVirtualSettings, CPercentageInstrument::kDamping,
                          CPercentageInstrument::kSelectItem})
      EXPECT_EQ(ItemOf(popup, id), c.settings) << c.name << " " << id;
  }
}

TEST_F(PercentageInstrument, APressWithin3PixelsOfTheLineDragsItToOneDecimal) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) { r.ThresholdValue = 50; });
  charts::Chart2D* chart = instrument.m_chart.GetChart();
  ASSERT_NE(chart, nullptr);
  int px = 0, py = 0;
  // Finds the pixel at which the threshold line is drawn, so the offsets below count from the line
  // itself.
  ASSERT_TRUE(chart->DataToPixel(2, 1.0, 50.0, px, py));
  // There is no release between the presses, so a press 4 pixels away must also clear the flag
  // that the press before it set.
  for (int offset : {3, -3, 4, -4}) {
    instrument.OnChartMouseDown(1, 0, px, py + offset);
    EXPECT_EQ(instrument.m_dragging, std::abs(offset) < 4) << offset;
  }
  instrument.OnChartMouseDown(1, 0, px, py);
  double x = 0, y = 0;
  int targetX = 0, targetY = 0;
  ASSERT_TRUE(chart->DataToPixel(2, 1.0, 37.0, targetX, targetY));
  // A pixel seldom falls exactly on 37, so the pixel is turned back into a value first. The
  // expected threshold is that value cut to one decimal, not rounded: 37.18 would become 37.1.
  ASSERT_TRUE(chart->PixelToData(2, targetX, targetY, x, y));
  instrument.DragThresholdTo(targetX, targetY);
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, std::trunc(y * 10) / 10);
  ASSERT_TRUE(chart->DataToPixel(2, 1.0, 100.0, targetX, targetY));
  // A position above the scale is limited to its maximum of 100.
  instrument.DragThresholdTo(targetX, targetY - 20);  // above the scale
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 100.0);
  instrument.m_calculationType = 1;  // a calculated threshold is not dragged
  // Ends the drag begun above; otherwise the flag could still be set from that press and the next
  // check would prove nothing.
  instrument.OnChartMouseUp(1, 0, 0, 0);
  instrument.OnChartMouseDown(1, 0, px, py);
  EXPECT_FALSE(instrument.m_dragging);
}

class PercentageSettings : public sound_dialogs::SoundDialogTest {};

TEST_F(PercentageSettings, TargetsFrom0To100AreTakenAndThePeriodOnlyWithAutomaticSteps) {
  using namespace testsupport;
  // The period starts at 10 and every case sets the spin control to 25. Only the first case takes
  // it over: the second is accepted without automatic steps, and the last two are refused for a
  // target just outside 0 to 100.
  struct Case {
    const char16_t* target;
    int automatic;
    bool accepted;
    double period;
  } cases[] = {{u"0", 1, true, 25}, {u"100", 0, true, 10}, {u"-0.1", 1, false, 10}, {u"100.1", 1, false, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.target));
    CMAPercentageSettings dialog(nullptr, 5);
    dialog.TargetValue = 50;
    dialog.AutomaticStep = c.automatic;
    const INT_PTR result = Run(dialog, CMAPercentageSettings::IDD, [&](HWND hwnd) {
      // Checked as the dialog opens, before anything is entered, so the state follows from
      // AutomaticStep alone.
      EXPECT_EQ(Enabled(hwnd, CMAPercentageSettings::kPeriodEditId), c.automatic == 1);
      SetItem(hwnd, CMAPercentageSettings::kTargetId, c.target);
      SendDlgItemMessage(hwnd, CMAPercentageSettings::kPeriodSpinId, UDM_SETPOS32, 0, 25);
      Click(hwnd, IDOK);
    });
    // A refused target does not end the dialog with IDOK, and its period stays unchanged.
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    EXPECT_DOUBLE_EQ(dialog.Period, c.period);
    if (c.accepted) continue;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(2096));
    // The type also carries the button flags, so the mask picks out the icon before comparing.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  }
}

}  // namespace

#include "RenderProbe.h"

namespace {

TEST_F(PercentageInstrument, DrawsTheBarTheThresholdLineAndThePercentage) {
  CPercentageInstrument& instrument = Load([](CRecPercentage& r) {
    // One second at rate 4: the single block of four samples fills the window, and all of them lie
    // above 30.
    r.SlidingWindow = 1;
    r.Color = RGB(200, 0, 0);
    r.ThresholdValue = 30;
    r.BackgroundColor = RGB(255, 255, 255);
  });
  instrument.MoveWindow(0, 0, 90, 200, TRUE);
  Deliver(instrument, {60, 60, 60, 60}, 4);
  ASSERT_EQ(Percent(instrument), u"100.00 %");
  RenderProbe probe(instrument.m_hWnd, "percentage");
  CRect chart;
  instrument.m_chart.GetWindowRect(&chart);
  // The chart's rectangle comes in screen coordinates, while the probe is read in the instrument's
  // client coordinates.
  instrument.ScreenToClient(&chart);
  int bar = 0, line = 0;
  // The search stays inside the chart because the percentage text has the bar's colour too and
  // would otherwise be counted as bar.
  for (int y = chart.top; y < chart.bottom; ++y) {
    for (int x = chart.left; x < chart.right; ++x) {
      bar += probe.At(x, y) == RGB(200, 0, 0);
      line += probe.At(x, y) == CPercentageInstrument::kThresholdColor;
    }
  }
  EXPECT_GT(bar, 100);
  EXPECT_GT(line, 10);
  int text = 0;  // the percentage is drawn in the bar's colour above the chart
  for (int y = 0; y < chart.top; ++y)
    for (int x = 0; x < 90; ++x) text += probe.At(x, y) == RGB(200, 0, 0);
  EXPECT_GT(text, 20);
}

// A bar at the scale's maximum runs the whole value axis, which lies inside
// the chart window below the texts (standing bar) or right of them (lying
// bar): both of its ends are seen.
TEST_F(PercentageInstrument, ABarAtTheScalesMaximumEndsInsideTheChartWindowInEitherOrientation) {
  const struct {
    bool horizontal;
    int width, height;
    const char* name;
  } cases[] = {{false, 90, 200, "percentage_full_standing"}, {true, 300, 90, "percentage_full_lying"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    CPercentageInstrument& instrument = Load([&](CRecPercentage& r) {
      r.Horizontal = c.horizontal;
      r.SlidingWindow = 1;
      r.Color = RGB(200, 0, 0);
      r.BackgroundColor = RGB(255, 255, 255);
    });
    instrument.MoveWindow(0, 0, c.width, c.height, TRUE);
    Deliver(instrument, {100, 100, 100, 100}, 4);
    ASSERT_EQ(Percent(instrument), u"100.00 %");
    RenderProbe probe(instrument.m_hWnd, c.name);
    CRect chart;
    instrument.m_chart.GetWindowRect(&chart);
    instrument.ScreenToClient(&chart);
    // -1 stands for no bar pixel found. The check after the loops needs it, since -1 would pass
    // the comparisons with the chart's edges.
    int lowest = -1, rightmost = -1;
    for (int y = chart.top; y < chart.bottom; ++y)
      for (int x = chart.left; x < chart.right; ++x)
        if (probe.At(x, y) == RGB(200, 0, 0)) {
          lowest = std::max(lowest, y);
          rightmost = std::max(rightmost, x);
        }
    ASSERT_GE(lowest, 0);
    // The lying bar is checked at its right end and the standing bar at its foot. Either must
    // leave at least three pixels to the edge of the chart window.
    if (c.horizontal)
      EXPECT_LT(rightmost, chart.right - 3);
    else
      EXPECT_LT(lowest, chart.bottom - 3);
  }
}

// The bar stands on the scale's minimum unless the range spans zero or
// lies wholly below it: a range that ends at zero from below grows its bar
// up from the bottom, one wholly below zero hangs it from the top.
TEST_F(PercentageInstrument, TheBarGrowsFromTheScalesMinimumUnlessTheRangeSpansOrLiesBelowZero) {
  // Each value lies a fifth of the range from the end where its bar starts: -80 is 20 of 100 above
  // -100, and -60 is 10 of 50 below -50. The bar therefore stays within one half of the chart, and
  // the half shows its origin.
  const struct {
    double minimum, maximum;
    float value;
    bool fromBottom;
    const char* name;
  } cases[] = {
      {-100, 0, -80, true, "percentage_origin_ends_at_zero"},
      {0, 100, 20, true, "percentage_origin_starts_at_zero"},
      {-100, -50, -60, false, "percentage_origin_below_zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    CPercentageInstrument& instrument = Load([&](CRecPercentage& r) {
      r.YMin = c.minimum;
      r.YMax = c.maximum;
      r.TwoPolarity = TRUE;
      r.SlidingWindow = 1;
      r.Color = RGB(200, 0, 0);
      r.BackgroundColor = RGB(255, 255, 255);
    });
    instrument.MoveWindow(0, 0, 90, 200, TRUE);
    Deliver(instrument, {c.value, c.value, c.value, c.value}, 4);
    RenderProbe probe(instrument.m_hWnd, c.name);
    CRect chart;
    instrument.m_chart.GetWindowRect(&chart);
    instrument.ScreenToClient(&chart);
    // Splits the chart window in two; bar pixels are counted separately above and below this row.
    const int middle = (chart.top + chart.bottom) / 2;
    int upper = 0, lower = 0;
    for (int y = chart.top; y < chart.bottom; ++y)
      for (int x = chart.left; x < chart.right; ++x)
        if (probe.At(x, y) == RGB(200, 0, 0)) (y < middle ? upper : lower) += 1;
    if (c.fromBottom) {
      EXPECT_GT(lower, 100);
      // Not one bar pixel may appear in the other half, which a bar drawn from the wrong end would
      // fill.
      EXPECT_EQ(upper, 0);
    } else {
      EXPECT_GT(upper, 100);
      EXPECT_EQ(lower, 0);
    }
  }
}

}  // namespace

namespace {

// A host whose channel 1 holds 40 in review.
class CReviewValueHost : public CTestHost {
 public:
  // The time is ignored, so channel 1 gives the same value at any review time, and every other
  // channel answers with no data.
  double GetChannelValue(int channel, double) override { return channel == 1 ? 40.0 : acq::kNoData; }
};

// Builds its screen without Load because it needs its own host class and the review mode set
// before the instruments are loaded.
TEST_F(PercentageInstrument, ReviewMovesTheBarOnlyAndShowsAMissingValueAsZero) {
  AddPhysical(1, u"EMG");
  AddControl(5, CPercentageInstrument::kType, 0, 0, 90, 200);
  AddRow<CRecPercentage>(screenPath, [](CRecPercentage& r) {
    r.ControlID = 5;
    r.ChannelNumber = 1;
    r.ChannelDescription = u"EMG";
    r.YMax = 100;
    r.ThresholdValue = 10;
    r.OutputAbove = TRUE;
    r.SlidingWindow = 1;
    r.CalculationType = 1;
  });
  TheReviewState().sessionMode = kSessionReview;
  CReviewValueHost& screen = OpenScreen<CReviewValueHost>();
  screen.LoadScreenInstruments(false, true);
  auto& instrument = dynamic_cast<CPercentageInstrument&>(*screen.FindInstrument(-1, 5, true));
  instrument.StartDisplay();
  Deliver(instrument, {50, 50, 50, 50}, 4);  // a replayed block still fills the window
  EXPECT_TRUE(instrument.m_windowFull);
  TheReviewState().reviewTime = 2.0;
  instrument.RefreshValue();
  // 40 comes from the host's channel value, not from the block of 50s in the window.
  EXPECT_EQ(instrument.m_chart.GetChart()->Data(1).Y(1, 1), 40.0);
  // The window is full and all its samples lie above the threshold of 10, which in a live session
  // would show 100 %.
  EXPECT_EQ(Percent(instrument), u"");
  // 40 is above the threshold as well, so outside review the output would be active.
  EXPECT_FALSE(instrument.m_outputActive);  // no decision in review
  // The host has no value for channel 9, so the bar drops to 0 instead of keeping the 40 or
  // drawing the no-data value.
  instrument.m_channel = 9;  // no data there
  instrument.RefreshValue();
  EXPECT_EQ(instrument.m_chart.GetChart()->Data(1).Y(1, 1), 0.0);
}

}  // namespace
