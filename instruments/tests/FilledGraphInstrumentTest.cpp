// The filled graph: its row, decimation and allocation, the area cut at the
// threshold with the exact crossing points, moving paper against trace,
// automatic and constant-range scaling, and the threshold drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "BarChildProbe.h"
#include "MenuProbe.h"
#include "RenderProbe.h"
#include "RunStateSetup.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "instruments/CFilledGraphInstrument.h"
#include "instruments/CShowConnectedChannels.h"
#include "instruments/InstrumentRows.h"

namespace {

// Drives a filled graph the way a session does and checks what comes out. A test describes the
// graph's row, Load writes it to a screen file, opens the screen and starts the graph, and the
// test then feeds blocks, mouse events or commands and reads the chart's points, its pixels or the
// saved row. Chart data 1 holds the areas, chart data 2 the threshold and template lines. The
// review state is global: settings go in before Load, or after it with a call that makes the graph
// read them again. Table tests call Restart between cases, which ends the use of earlier graph
// references.
constexpr COLORREF kLineColor = RGB(0, 0, 255);
// Differs from the line colour and from the white background, so one pixel tells which area, if
// any, covers a spot.
constexpr COLORREF kConditionColor = RGB(0, 170, 0);

// Reads the points between the series' first and last point, both included, which is the part in
// use and not the allocated size. An empty range gives an empty vector.
std::vector<double> DrawnYs(const charts::ChartData& data, int series) {
  std::vector<double> ys;
  for (int point = data.FirstPoint(series); point <= data.LastPoint(series); ++point) ys.push_back(data.Y(series, point));
  return ys;
}

// Builds one screen with one filled graph per case. The members below write the rows and files a
// graph is loaded from, so they have to run before Load opens the screen.
class FilledGraphInstrument : public ScreenFileTest {
 protected:
  // The pixel positions and page limits in the tests are worked out for this two-second window.
  // Tests that need another one set it themselves after this has run.
  void SetUp() override {
    ScreenFileTest::SetUp();
    TheReviewState().timeWindow = 2.0;
  }
  void TearDown() override {
    // The hover flag is static, shared by all graphs, and would otherwise still be set when the
    // next test begins.
    CFilledGraphInstrument::ThresholdHover() = false;
    ScreenFileTest::TearDown();
  }
  // A fresh screen for the next case of a table.
  void Restart() {
    // Goes through the fixture's own TearDown and SetUp, so the TearDown that the framework runs
    // at the end of the test again has a matching SetUp. References to the old graph, its chart or
    // its data must not be used afterwards.
    TearDown();
    host = nullptr;
    SetUp();
  }
  // `more` adds the instruments listed after the graph.
  CFilledGraphInstrument& Load(const std::function<void(CRecFilledGraph&)>& fill = {},
                               const std::function<void()>& more = {}) {
    // All rows have to be in the files before the screen is opened, because the instruments are
    // built from them.
    AddPhysical(1, u"EMG");
    AddControl(1, CFilledGraphInstrument::kType, 0, 0, 400, 200);
    AddRow<CRecFilledGraph>(screenPath, [&](CRecFilledGraph& r) {
      r.ControlID = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = kLineColor;
      r.ConditionColor = kConditionColor;
      r.YMin = 0;
      r.YMax = 10;
      // Runs after the defaults, so a test overrides just the fields it names.
      if (fill) fill(r);
    });
    if (more) more();
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    // An ASSERT macro would need a void function, and this one returns a reference. The exception
    // fails the test before the list is indexed.
    if (screen.Instruments().empty()) throw std::runtime_error("no filled graph");
    // The graph is the first instrument because its control is added first; those added by `more`
    // follow it.
    auto* graph = static_cast<CFilledGraphInstrument*>(screen.Instruments()[0]);
    // Started here so that blocks are drawn at once. Further instruments are not started and the
    // test has to do that.
    graph->StartDisplay();
    return *graph;
  }
  // The time is that of the block's first sample and the samples after it lie one period apart. At
  // the default rate, 16 samples from time 1.0 end at 1.0 + 15/256.
  static BlockHeader Block(double time, std::uint32_t rate = 256) {
    BlockHeader header;
    header.time = time;
    header.period = 1.0 / rate;
    header.effectiveRate = rate;
    return header;
  }
  // Returns a function for Load, which a test can also call on a row inside a filler of its own,
  // as in WithThreshold(2.5)(r).
  static auto WithThreshold(double value) {
    return [value](CRecFilledGraph& r) {
      r.Threshold = TRUE;
      r.ThresholdValue = value;
      r.OutputAbove = TRUE;
    };
  }
  // Layout of a template file: a 32-bit count of points, then a time and a value per point as
  // doubles. {0, 1, 2, 3, 4, 1} is three points and takes 4 + 48 bytes. The file must exist before
  // Load, which reads it.
  void WriteTemplate(const char* name, const std::vector<double>& pairs) {
    std::filesystem::create_directories(dir.path() / "Templates");
    std::ofstream out(dir.path() / "Templates" / name, std::ios::binary);
    const std::int32_t count = static_cast<std::int32_t>(pairs.size() / 2);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(pairs.data()), static_cast<std::streamsize>(pairs.size() * 8));
  }
  // `more` runs last and may change what is set here. It is captured by value, because the
  // returned function outlives the argument.
  static auto WithTemplate(const char16_t* name, const std::function<void(CRecFilledGraph&)>& more = {}) {
    return [name, more](CRecFilledGraph& r) {
      r.Template = TRUE;
      r.TemplateName = name;
      r.TemplateColor = RGB(255, 0, 255);
      if (more) more(r);
    };
  }
  // Points are numbered from 1, as everywhere in the chart data.
  static std::vector<double> Xs(const charts::ChartData& data, int series) {
    std::vector<double> xs;
    for (int point = 1; point <= data.Points(series); ++point) xs.push_back(data.X(series, point));
    return xs;
  }
  // The pixel row of value v on the threshold line's axis.
  static int RowOf(CFilledGraphInstrument& graph, double v) {
    int x = 0, y = 0;
    // The threshold line is horizontal, so the time 1.0, the middle of the default window, serves
    // for all columns.
    EXPECT_TRUE(graph.Chart()->DataToPixel(2, 1.0, v, x, y));
    return y;
  }
};

// ---- Followers ----

TEST_F(FilledGraphInstrument, ABarChildStandsOnTheGraphsScaleInTheColourOfItsOutput) {
  CFilledGraphInstrument& graph = Load(WithThreshold(2.5), [&] { AddBarChild(2, 1); });
  ASSERT_EQ(host->Instruments().size(), 2u);
  auto& child = *static_cast<CBarChildInstrument*>(host->Instruments()[1]);
  // Load starts the graph alone, so the follower is started before the block arrives.
  child.StartDisplay();
  // 7.5 on the scale from 0 to 10 is the three quarters the check looks for, and it lies above the
  // threshold of 2.5, so the output condition holds.
  const std::vector<float> above(16, 7.5f);
  graph.OnBlock(above.data(), 16, Block(1.0));
  ExpectChildBarAtThreeQuarters(child, RGB(255, 0, 0), "filled_graph_bar_child");
}

// ---- Row ----

TEST_F(FilledGraphInstrument, TheRowGivesTheScaleAndThresholdAndSavingWritesOnlyWhatASessionChanges) {
  // With a constant range the maximum comes from the minimum and the range: 4 + 20 = 24, not the
  // 50 in YMax. RangeIncrement is a percentage of the range, so 25 gives a step of 20 * 25 / 100 =
  // 5.
  CFilledGraphInstrument& graph = Load([](CRecFilledGraph& r) {
    WithThreshold(2.5)(r);
    r.ConstantRange = TRUE;
    r.YMin = 4;
    r.YMax = 50;
    r.Range = 20;
    r.RangeIncrement = 25;
    r.TimePeriod = 2;
  });
  EXPECT_EQ(graph.GetInstrumentType(), 25);
  EXPECT_TRUE(graph.m_dampingOn[0]);
  EXPECT_DOUBLE_EQ(graph.m_dampingPeriod[0], 2);
  // A damped step reaches the graph only part of the way.
  const std::vector<float> low(16, 1.0f), high(16, 10.0f);
  graph.OnBlock(low.data(), 16, Block(1.0));
  // Starts 16 samples after the first block, so the two join without a gap. Undamped, the last
  // point would be 10.
  graph.OnBlock(high.data(), 16, Block(1.0 + 16.0 / 256));
  const charts::ChartData& area = graph.Chart()->Data(1);
  EXPECT_LT(area.Y(1, area.LastPoint(1)), 5.0);
  EXPECT_DOUBLE_EQ(graph.m_scaleMax, 24);  // the constant range wins over YMax
  EXPECT_DOUBLE_EQ(graph.m_rangeStep, 5);
  EXPECT_EQ(graph.m_thresholdType, CInstrument::kFixed);
  EXPECT_EQ(graph.Chart()->Axis(charts::AxisId::Y).origin, charts::OriginPlacement::Minimum);
  EXPECT_EQ(graph.Chart()->Axis(charts::AxisId::Y2).maximum, 24);
  ScaleInfo info;
  graph.GetScaleInfo(info);
  // The maximum follows from the minimum and the range, so it is not offered for editing.
  EXPECT_FALSE(info.maximumEditable[0]);
  EXPECT_FLOAT_EQ(info.thresholds[0][0], 2.5f);

  graph.m_threshold1 = 3.5;
  graph.m_scaleMin = 1;
  graph.m_autoScaling = true;
  // Changed so that the check at the end can tell that saving leaves the name alone: the row still
  // holds the empty name, while threshold, minimum and automatic scaling arrive.
  graph.m_name = u"changed";
  ASSERT_TRUE(graph.SaveToDatabase());
  // A new record set reads the row back from the database, so the checks see what was stored and
  // not the graph's members.
  CRecFilledGraph row(&graph.m_screen->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_DOUBLE_EQ(row.ThresholdValue, 3.5);
  EXPECT_DOUBLE_EQ(row.YMin, 1);
  EXPECT_TRUE(row.AutoScaling);
  EXPECT_EQ(CString(row.Name), CString(u""));
}

// ---- Blocks ----

TEST_F(FilledGraphInstrument, TheDecimationStepAndTheFirstAllocationFollowTheWindow) {
  // A step of n keeps one sample in n: of 16 samples the steps 2, 1 and 8 leave 8, 16 and 2
  // points.
  const struct {
    double window;
    int step, allocated;
  } cases[] = {{5, 2, 1408}, {1, 1, 1408}, {30, 8, 4224}};
  for (const auto& c : cases) {
    CFilledGraphInstrument& graph = Load();
    TheReviewState().timeWindow = c.window;
    // The window is changed after Load, so the graph has to be told to read it again before the
    // first block.
    graph.RefreshFromSettings();
    std::vector<float> block(16, 1.0f);
    graph.OnBlock(block.data(), 16, Block(1.0));
    EXPECT_EQ(graph.DecimationFor(Block(1.0)), c.step) << c.window;
    EXPECT_EQ(graph.m_allocatedPoints, c.allocated) << c.window;
    EXPECT_EQ(graph.m_pointsAdded, 16 / c.step) << c.window;
    // The expected size is that of a first allocation, so a case needs a graph that has not had a
    // block yet.
    Restart();
  }
}

TEST_F(FilledGraphInstrument, TheCutAreaStopsAtTheThresholdAndBothAreasGetTheExactCrossingPoints) {
  CFilledGraphInstrument& graph = Load(WithThreshold(5));
  // Times are counted in sample periods. The first block covers p and 2p, the second 3p to 6p.
  const double p = 1.0 / 256;
  const float first[] = {1, 1};
  graph.OnBlock(first, 2, Block(p));  // one period after the window's start
  // The value passes 5 halfway between 1 and 9, since (5 - 1) / (9 - 1) = 0.5. The rise between 3p
  // and 4p therefore crosses at 3.5p and the fall between 5p and 6p at 5.5p.
  const float crossing[] = {1, 9, 9, 1};
  graph.OnBlock(crossing, 4, Block(3 * p));
  EXPECT_EQ(graph.m_crossingCount, 2);
  const charts::ChartData& data = graph.Chart()->Data(1);
  // Nine points: one at the left edge, six samples and two crossings. The cut area has the same
  // points with 9 lowered to 5, so both areas share their times and the part between them is
  // exactly what lies above the threshold.
  EXPECT_EQ(DrawnYs(data, CFilledGraphInstrument::kValueArea), (std::vector<double>{1, 1, 1, 1, 5, 9, 9, 5, 1}));
  EXPECT_EQ(DrawnYs(data, CFilledGraphInstrument::kCutArea), (std::vector<double>{1, 1, 1, 1, 5, 5, 5, 5, 1}));
  EXPECT_DOUBLE_EQ(data.X(1, 1), 0.0);  // the left edge
  EXPECT_DOUBLE_EQ(data.X(1, 5), 3.5 * p);
  EXPECT_DOUBLE_EQ(data.X(2, 8), 5.5 * p);
  // The state follows the last sample, 1, and not the highest one in the block.
  EXPECT_FALSE(graph.IsOutputCondition(1));
  EXPECT_EQ(graph.GetFeedbackColor(), static_cast<int>(kLineColor));

  ThresholdInfo block;
  graph.GetThresholdBlock(block);
  EXPECT_EQ(block.threshold1, 5);
  EXPECT_EQ(block.scaleMaximum, 10);
  EXPECT_EQ(block.state[0], 0);  // the last value, 1, lies below

  // Paused, the output state follows and no point is added.
  graph.m_paused = true;
  // Continues at 7p, right after the last sample. Both values lie above 5, so the output turns on
  // although the curve keeps its nine points.
  const float high[] = {9, 9};
  graph.OnBlock(high, 2, Block(7 * p));
  EXPECT_TRUE(graph.m_outputActive);
  EXPECT_EQ(data.LastPoint(1), 9);
}

TEST_F(FilledGraphInstrument, TheAreaAboveTheThresholdIsFilledInTheConditionColour) {
  CFilledGraphInstrument& graph = Load(WithThreshold(5));
  std::vector<float> block(256);
  // The first sample is at 1/256, so the 128 low values end at 0.5 s and the 128 high ones at 1.0
  // s. The times 0.25 and 0.75 probed below lie well inside the two halves.
  for (size_t i = 0; i < block.size(); ++i) block[i] = i < 128 ? 2.0f : 8.0f;
  graph.OnBlock(block.data(), 256, Block(1.0 / 256));
  int x = 0, y = 0;
  RenderProbe probe(graph.m_chart.m_hWnd, "filledgraph");
  // 6.5 is between the threshold of 5 and the curve at 8, where the condition colour belongs. The
  // next probe at 3 is below the threshold, where the cut area covers it in the line colour.
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 0.75, 6.5, x, y));
  EXPECT_EQ(probe.At(x, y), kConditionColor);
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 0.75, 3.0, x, y));
  EXPECT_EQ(probe.At(x, y), kLineColor);
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 0.25, 1.0, x, y));
  EXPECT_EQ(probe.At(x, y), kLineColor);
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 0.25, 3.0, x, y));
  EXPECT_EQ(probe.At(x, y), RGB(255, 255, 255));  // above the curve
}

TEST_F(FilledGraphInstrument, AfterTheDataRestartTheNewRunsMissingSamplesStayUnfilled) {
  // With a threshold a missing sample is drawn at 0 (without one the area
  // would bridge it).
  CFilledGraphInstrument& graph = Load(WithThreshold(9));
  // At 4 Hz the two samples lie at 0.25 and 0.5 s. The threshold of 9 is above all values used
  // here, so the fill keeps the line colour throughout.
  BlockHeader running = Block(0.25, 4);
  running.startSpan = 0.0f;
  const float before[] = {8, 8};
  graph.OnBlock(before, 2, running);
  // The buffer restarted: its mark is the no-data value until the new run
  // delivers, and the new run has not filled the block's first samples.
  BlockHeader restarted = Block(0.75, 4);
  restarted.startSpan = acq::kNoData;
  // The samples lie at 0.75, 1.0 and 1.25 s, the first two missing. The probe at 0.9 s is between
  // the missing ones, and a height of 4 would be filled if the old value of 8 were carried on.
  const float after[] = {acq::kNoData, acq::kNoData, 3};
  graph.OnBlock(after, 3, restarted);
  RenderProbe probe(graph.m_chart.m_hWnd, "filledgraph-restart");
  int x = 0, y = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 0.4, 4.0, x, y));
  EXPECT_EQ(probe.At(x, y), kLineColor);  // the old run is drawn ...
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 0.9, 4.0, x, y));
  EXPECT_EQ(probe.At(x, y), RGB(255, 255, 255));  // ... but not carried into the new one
}

TEST_F(FilledGraphInstrument, MovingPaperSlidesByTheOverhangWhileTraceTurnsAWholePage) {
  // Mode 0 is the moving paper, mode 1 the trace that turns pages.
  for (int mode : {0, 1}) {
    CFilledGraphInstrument& graph = Load();
    TheReviewState().displayMode = mode;
    graph.RefreshFromSettings();
    const double p = 1.0 / 64;
    std::vector<float> block(160);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>(i);
    // 160 samples at 64 Hz run from p to 2.5 s, half a second more than the window holds. The
    // value equals the index, so the final check on 159 shows that dropping old points has not
    // lost the newest one.
    graph.OnBlock(block.data(), 160, Block(p, 64));
    graph.AdvanceTime(2.5 + p);  // half a second past the window
    const charts::ChartData& data = graph.Chart()->Data(1);
    if (mode == 0) {
      // The paper moves by exactly the overhang: 2.5 + p less the window of 2. The first point
      // kept is the first one inside, less than one period from the edge.
      EXPECT_DOUBLE_EQ(graph.m_currentTime, 0.5 + p);
      EXPECT_GE(data.X(1, 1), graph.m_currentTime);
      EXPECT_LT(data.X(1, 1), graph.m_currentTime + p);
    } else {
      // The page starts at a multiple of the window, here 2.0. One point at or before the edge is
      // kept, so that the area begins at the edge itself and not at the next sample.
      EXPECT_DOUBLE_EQ(graph.m_currentTime, 2.0);
      EXPECT_LE(data.X(1, 1), 2.0);
      EXPECT_GT(data.X(1, 2), 2.0);
    }
    EXPECT_EQ(data.Y(1, data.LastPoint(1)), 159) << mode;
    EXPECT_EQ(graph.Chart()->Axis(charts::AxisId::X).minimum, graph.m_currentTime);
    Restart();
  }
}

// A paged graph turns its pages only while it draws: blocks delivered
// while it is paused or stopped leave the page it shows, and the first
// drawn block turns it.
TEST_F(FilledGraphInstrument, APagedGraphTurnsNoPageWhileItDoesNotDraw) {
  CFilledGraphInstrument& graph = Load();
  TheReviewState().displayMode = 1;
  graph.RefreshFromSettings();
  const double window = TheReviewState().timeWindow;
  InputDescriptor scroll;
  // The test calls the callback of this input itself, the way the acquisition side would deliver a
  // block.
  ASSERT_TRUE(graph.GetDataInput(2, scroll));
  // Passes no samples, just a header, since the time alone decides about the page. Returns the
  // left edge of the time axis, which is 0 until a page turns.
  auto deliver = [&](double time) {
    BlockHeader header = Block(time, 64);
    scroll.callback(nullptr, &header, 0, scroll.context);
    return graph.Chart()->Axis(charts::AxisId::X).minimum;
  };
  graph.PauseDisplay();
  // With a window of 2 this is time 4, two pages on, and the edge still stays at 0.
  EXPECT_EQ(deliver(2 * window), 0.0) << "paused";
  graph.ResumeDisplay();
  graph.StopDisplay();
  // The edge being 0 here also shows that resuming did not make up for the page missed during the
  // pause.
  EXPECT_EQ(deliver(3 * window), 0.0) << "stopped";
  graph.StartDisplay();
  EXPECT_GT(deliver(3 * window), 0.0) << "drawing";
}

// ---- Scale ----

TEST_F(FilledGraphInstrument, TheCandidateScaleFollowsTheObservedValuesOrTheConstantRange) {
  CFilledGraphInstrument& graph = Load();
  // The scale leaves room on both sides of the observed values and ends on two decimals: 2.345 to
  // 3.456 gives 2.12 to 3.67. A flat signal at 0.05 still gets a span, 0 to 0.15, and negative
  // values do not pull the minimum below 0.
  const struct {
    double low, high;
    double minimum, maximum;
  } observed[] = {{2.345, 3.456, 2.12, 3.67}, {0.05, 0.05, 0, 0.15}, {-3, -1, 0, 1.0}};
  for (const auto& c : observed) {
    graph.m_observedMin = c.low;
    graph.m_observedMax = c.high;
    const CFilledGraphInstrument::Candidate candidate = graph.CandidateScale();
    EXPECT_NEAR(candidate.minimum, c.minimum, 1e-9) << c.low;
    EXPECT_NEAR(candidate.maximum, c.maximum, 1e-9) << c.low;
  }
  // The constant range keeps its width of 10 and moves in steps of 5 until it holds the last
  // value: from 0 to 10 over 5 to 15 and 10 to 20 to 15 to 25, which contains 23. The observed
  // values play no part in this.
  graph.m_constantRange = true;
  graph.m_range = 10;
  graph.m_rangeStep = 5;
  graph.m_scaleMin = 0;
  graph.m_scaleMax = 10;
  graph.m_lastValue = 23;
  CFilledGraphInstrument::Candidate candidate = graph.CandidateScale();
  EXPECT_DOUBLE_EQ(candidate.minimum, 15);
  EXPECT_DOUBLE_EQ(candidate.maximum, 25);
  // Without a last value there is nothing to follow, and the candidate is marked invalid.
  graph.m_lastValue = acq::kNoData;
  EXPECT_FALSE(graph.CandidateScale().valid);
}

TEST_F(FilledGraphInstrument, ARoundedScaleOffersHalvingAndDoublingOnlyWithinTheirLimits) {
  CFilledGraphInstrument& graph = Load();
  const struct {
    // A scale as narrow as 1.0 to 1.001 may not be halved, and one that reaches 20000 may not be
    // doubled. The other two rows lie between these limits and allow both.
    double minimum, maximum;
    bool mayHalve, mayDouble;
  } cases[] = {{1.0, 1.001, false, true}, {0, 20000, true, false}, {0, 10, true, true}, {0.00001, 5, true, true}};
  for (const auto& c : cases) {
    graph.m_scaleMin = c.minimum;
    graph.m_scaleMax = c.maximum;
    graph.ApplyScale(true);
    EXPECT_EQ(graph.m_mayHalve, c.mayHalve) << c.maximum;
    EXPECT_EQ(graph.m_mayDouble, c.mayDouble) << c.maximum;
  }
  // These two checks read what the table's last row left behind, so new rows have to go in front
  // of it.
  EXPECT_DOUBLE_EQ(graph.m_scaleMin, 0.0001);  // rounded up to the next step
  EXPECT_DOUBLE_EQ(graph.Chart()->Axis(charts::AxisId::Y).maximum, 5);
}

// ---- Threshold drag ----

TEST_F(FilledGraphInstrument, APressWithinThreePixelsOfTheLineGrabsItAndOnlyAPlainLeftPressDoes) {
  CFilledGraphInstrument& graph = Load(WithThreshold(5));
  // The events go straight to the chart's listener, so the test chooses button, shift state and
  // position without real mouse input.
  charts::ChartListener* events = graph.Chart()->Listener();
  ASSERT_NE(events, nullptr);
  const int line = RowOf(graph, 5);
  const struct {
    // The offset is in pixels from the line's row: 3 still grabs, 4 does not, on either side. The
    // last four rows sit exactly on the line, so there it is the button or the shift state that
    // prevents the drag.
    int button, shift, offset;
    bool drags;
  } cases[] = {{1, 0, 3, true}, {1, 0, -3, true}, {1, 0, 4, false}, {1, 0, -4, false},
               {1, 1, 0, false}, {1, 2, 0, false}, {2, 0, 0, false}, {4, 0, 0, false}};
  for (const auto& c : cases) {
    // Cleared by hand so that a failing case does not make the next one fail as well.
    graph.m_dragging = false;
    events->OnChartMouseDown(c.button, c.shift, 17, line + c.offset);
    EXPECT_EQ(graph.m_dragging, c.drags) << c.button << " " << c.shift << " " << c.offset;
    events->OnChartMouseUp(c.button, c.shift, 17, line + c.offset);
    EXPECT_FALSE(graph.m_dragging);
  }
  // The hover check uses the same reach of three pixels as the press. Its flag also chooses the
  // cursor over the plot.
  graph.CheckThresholdHover(line + 3);
  EXPECT_TRUE(CFilledGraphInstrument::ThresholdHover());
  EXPECT_EQ(graph.Chart()->CursorFor(charts::HoverState::Plot), ::LoadCursor(nullptr, IDC_SIZENS));
  graph.CheckThresholdHover(line - 4);
  EXPECT_FALSE(CFilledGraphInstrument::ThresholdHover());
  EXPECT_EQ(graph.Chart()->CursorFor(charts::HoverState::Plot), ::LoadCursor(nullptr, IDC_ARROW));

  // A move counts only while the system's pointer lies over the chart; a
  // drag goes on when it comes back.
  events->OnChartMouseDown(1, 0, 17, line);
  ASSERT_TRUE(graph.m_dragging);
  // SetCursorPos takes screen coordinates, as GetWindowRect returns them, whereas the chart events
  // take positions within the chart. The test moves the real pointer, so it needs a desktop where
  // that is possible.
  CRect window;
  graph.m_chart.GetWindowRect(&window);
  const int target = RowOf(graph, 7);
  ::SetCursorPos(window.right + 10, window.top + target);
  // The event's own position is inside the plot, but the pointer stands ten pixels to the right of
  // the chart, so the threshold stays at 5.
  events->OnChartMouseMove(1, 0, 17, target);
  EXPECT_DOUBLE_EQ(graph.m_threshold1, 5);
  ::SetCursorPos(window.left + 17, window.top + target);
  events->OnChartMouseMove(1, 0, 17, target);
  // The pixel row may stand for slightly less than 7, which the cut to one decimal turns into 6.9.
  // The tolerance allows for that.
  EXPECT_NEAR(graph.m_threshold1, 7, 0.11);
  events->OnChartMouseUp(1, 0, 17, target);
  EXPECT_FALSE(graph.m_dragging);

  // In review a press of any button hides the line.
  TheReviewState().sessionMode = kSessionReview;
  events->OnChartMouseDown(2, 0, 0, 0);
  EXPECT_FALSE(graph.Chart()->Data(2).IsShown(CFilledGraphInstrument::kThresholdLine));
  EXPECT_FALSE(graph.m_dragging);
}

TEST_F(FilledGraphInstrument, InReviewAThresholdSetOnTheScaleShowsItsLineUntilAPressHidesIt) {
  // Set before Load, so the graph is already loaded as one in review.
  TheReviewState().sessionMode = kSessionReview;
  CFilledGraphInstrument& graph = Load(WithThreshold(5));
  ScaleInfo info;
  graph.GetScaleInfo(info);
  // Scale settings are changed by reading the whole record, altering one field and handing it
  // back.
  info.thresholds[0][0] = 7.0f;
  graph.SetScaleInfo(info);
  const int row = RowOf(graph, 7);
  // Counts pixels in the threshold colour across the full width, in the line's row and the rows
  // above and below; the rectangle's bottom, row + 2, is excluded. A new probe per call looks at
  // the chart as it is then.
  auto lineColoured = [&](const char* name) {
    RenderProbe probe(graph.m_chart.m_hWnd, name);
    CRect client;
    graph.m_chart.GetClientRect(&client);
    return probe.Count(CFilledGraphInstrument::kThresholdColor, RECT{0, row - 1, client.right, row + 2});
  };
  EXPECT_GT(lineColoured("filledgraph-review-threshold"), 0);
  // Pressed at the corner, far from the line: in review the position does not matter.
  graph.Chart()->Listener()->OnChartMouseDown(1, 0, 0, 0);
  EXPECT_EQ(lineColoured("filledgraph-review-threshold-pressed"), 0);
}

TEST_F(FilledGraphInstrument, ADragCutsTheThresholdToOneDecimalWithinTheScale) {
  const struct {
    // Digits are cut towards zero, so 3.47 gives 3.4 and -12.37 gives -12.3. Targets outside end
    // at the nearer limit: 9 on the scale 3 to 4 gives 4. The last row's values do not fit into a
    // 32-bit integer, so the cut must not go through one.
    double minimum, maximum, target, threshold;
  } cases[] = {{3, 4, 3.47, 3.4}, {3, 4, 9, 4}, {3, 4, -9, 3}, {-13, -12, -12.37, -12.3}, {-3e9, 3e9, 2.9e9, 2.9e9}};
  for (const auto& c : cases) {
    CFilledGraphInstrument& graph = Load([&](CRecFilledGraph& r) {
      // The threshold starts at the minimum, so cases that end higher prove that the drag moved
      // it.
      WithThreshold(c.minimum)(r);
      r.YMin = c.minimum;
      r.YMax = c.maximum;
    });
    int x = 0, y = 0;
    // Targets outside the scale are dragged to the plot's edge or beyond.
    const double target = std::clamp(c.target, c.minimum - 1, c.maximum + 1);
    ASSERT_TRUE(graph.Chart()->DataToPixel(2, 1.0, target, x, y));
    graph.DragThreshold(x, y);
    // On the widest scale a single pixel stands for tens of millions, so the result can only be
    // near the target, within one percent.
    EXPECT_NEAR(graph.m_threshold1, c.threshold, std::abs(c.threshold) * 1e-2 + 1e-9) << c.target;
    // On a scale one unit high a pixel is far finer than a tenth, and the targets keep clear of
    // the tenths, so the result must be exact.
    if (c.maximum - c.minimum <= 1) EXPECT_DOUBLE_EQ(graph.m_threshold1, c.threshold) << c.target;
    // The drawn line has to move together with the stored threshold.
    EXPECT_EQ(graph.Chart()->Data(2).Y(CFilledGraphInstrument::kThresholdLine, 2), graph.m_threshold1);
    Restart();
  }
}

// ---- Template curve ----

TEST_F(FilledGraphInstrument, ACycleTemplateRepeatsEveryLengthFromTheSessionsStart) {
  WriteTemplate("steps.tpl", {0, 1, 2, 3, 4, 1});
  // The template is laid out during Load, so the window must be set before it.
  TheReviewState().timeWindow = 10;
  CFilledGraphInstrument& graph = Load(WithTemplate(u"steps.tpl", [](CRecFilledGraph& r) { r.CycleTemplate = TRUE; }));
  const charts::ChartData& lines = graph.Chart()->Data(2);
  EXPECT_TRUE(lines.IsShown(CFilledGraphInstrument::kTemplateLine));
  EXPECT_FALSE(lines.IsShown(CFilledGraphInstrument::kTemplateUpper));
  // The template is 4 seconds long, so its copies start at 0, 4 and 8 and the third one reaches
  // past the window's 10. The times 4 and 8 appear twice, as the last point of one copy and the
  // first of the next.
  EXPECT_EQ(Xs(lines, 2), (std::vector<double>{0, 2, 4, 4, 6, 8, 8, 10, 12}));
  EXPECT_EQ(graph.m_cyclesDrawn, 3);
}

TEST_F(FilledGraphInstrument, ARelativeTemplateStartsAtTheWindowOfItsReset) {
  WriteTemplate("ramp.tpl", {0, 1, 5, 2});
  CFilledGraphInstrument& graph = Load(WithTemplate(u"ramp.tpl", [](CRecFilledGraph& r) { r.Relativity = TRUE; }));
  // The reset takes the window's start as the template's origin: the times 0 and 5 become 30 and
  // 35.
  graph.m_screen->m_reviewWindowStart = 30;
  graph.ResetDisplay();
  const charts::ChartData& lines = graph.Chart()->Data(2);
  EXPECT_EQ(Xs(lines, 2), (std::vector<double>{30, 35}));
}

TEST_F(FilledGraphInstrument, APercentTemplateFollowsTheScaleAndTwoLinesMarkABand) {
  WriteTemplate("half.tpl", {0, 50, 1, 50});
  CFilledGraphInstrument& graph = Load(WithTemplate(u"half.tpl", [](CRecFilledGraph& r) {
    // Template values are percentages of the scale. 50 is drawn at 100 while the maximum is 200,
    // and at 50 once the scale goes down to 100, so the points must be worked out again when the
    // scale changes.
    r.AmplitudeRelative = TRUE;
    r.YMax = 200;
  }));
  const charts::ChartData& lines = graph.Chart()->Data(2);
  EXPECT_EQ(lines.Y(2, 1), 100);
  ScaleInfo info;
  graph.GetScaleInfo(info);
  info.maximum[0] = 100;
  graph.SetScaleInfo(info);
  EXPECT_EQ(lines.Y(2, 1), 50);
  // The graph and its chart data above are gone after this, which is why the second half uses
  // names of its own.
  Restart();

  WriteTemplate("level.tpl", {0, 40, 1, 40});
  CFilledGraphInstrument& band = Load(WithTemplate(u"level.tpl", [](CRecFilledGraph& r) {
    r.ShowAsTwoLines = TRUE;
    r.TemplateWidth = 10;
  }));
  const charts::ChartData& bandLines = band.Chart()->Data(2);
  // The band lies evenly around the template: a width of 10 around 40 gives 35 for the lower line
  // and 45 for the upper.
  EXPECT_EQ(bandLines.Y(2, 1), 35);
  EXPECT_EQ(bandLines.Y(3, 1), 45);
  EXPECT_EQ(band.Chart()->Style(2, 2).lineWidth, 2);
  EXPECT_EQ(band.Chart()->Style(2, 3).lineWidth, 2);
  EXPECT_TRUE(bandLines.IsShown(3));
}

// A review lays a cyclic template over the recorded session: copied until
// past its end, or, when one cycle is longer than the session, up to its
// first point at or past the end and no further.
TEST_F(FilledGraphInstrument, AReviewLaysTheCycleOverTheWholeSession) {
  const struct {
    const char* file;
    const char16_t* name;
    // The first template repeats every 6 seconds: 0, 3, 6, 6, 9, 12, 12, 15, 18, 18, 21, where the
    // eleventh point is the first past 20. The second is longer than its session and stops after
    // 0, 10, 20, its third point, since 20 is past 15.
    std::vector<double> points;
    double session;
    int lastPoint;
    double lastX;
  } cases[] = {
      {"six.tpl", u"six.tpl", {0, 1, 3, 2, 6, 1}, 20, 11, 21},
      {"long.tpl", u"long.tpl", {0, 1, 10, 2, 20, 3, 30, 4}, 15, 3, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Placed at the head of the loop, so the template file, the mode and the session length below
    // belong to the new case. All three are needed by Load.
    Restart();
    WriteTemplate(c.file, c.points);
    TheReviewState().sessionMode = kSessionReview;
    TheReviewState().sessionLength = c.session;
    CFilledGraphInstrument& graph =
        Load(WithTemplate(c.name, [](CRecFilledGraph& r) { r.CycleTemplate = TRUE; }));
    const charts::ChartData& lines = graph.Chart()->Data(2);
    EXPECT_EQ(lines.LastPoint(2), c.lastPoint);
    EXPECT_EQ(lines.X(2, lines.LastPoint(2)), c.lastX);
  }
}

TEST_F(FilledGraphInstrument, AMissingTemplateIsReportedAndTurnedOff) {
  // The answer is prepared before Load, because the message appears while the graph is loading and
  // would otherwise find no reply.
  responder.OnMessageBox(u"gone.tpl", IDOK, 1);
  CFilledGraphInstrument& graph = Load(WithTemplate(u"gone.tpl"));
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_FALSE(graph.m_template);
  EXPECT_FALSE(graph.Chart()->Data(2).IsShown(CFilledGraphInstrument::kTemplateLine));
}

// ---- Menu and commands ----

// A selector channel's item is named by the array of the channel it selects
// from: the selector has no item names of its own.
TEST_F(FilledGraphInstrument, TheConnectionWindowNamesASelectorsItemByItsInputsArray) {
  CFilledGraphInstrument& graph = Load(
      [](CRecFilledGraph& r) {
        // This filler runs after the defaults, so the graph is connected to the selector 102
        // instead of channel 1.
        r.ChannelNumber = 102;
        r.ChannelDescription = u"Pick";
        r.AlgorithmID = 96;
        r.ArrayItem = 1;
      },
      [this] {
        // Channel 101 has the array and 102 selects from it. Both must be in the file before the
        // screen opens.
        AddVirtual(101, 86, 5);
        AddVirtual(102, 96, 5, 101, 0, u"Pick");
      });
  // SendMessage returns after the command has been handled, so the window can be looked up on the
  // next line.
  graph.SendMessage(WM_COMMAND, CFilledGraphInstrument::kShowConnection);
  auto* window = static_cast<CShowConnectedChannels*>(TheReviewState().connectedChannelsWindow);
  ASSERT_NE(window, nullptr);
  // The item name is asked for with 86, the algorithm of the input channel, and not with the
  // selector's 96.
  EXPECT_EQ(window->Text(), LoadLangString(1055) + FormatChannelLabel(102) + u"Pick:\n\t" +
                                GetArrayItemName(86, 1, false) + u"\n");
  // Closes the window through its OK button, so it does not stay open for later tests.
  window->SendMessage(WM_COMMAND, CShowConnectedChannels::kOkId);
}

TEST_F(FilledGraphInstrument, TheMenuLocksSettingsWhileTheSessionRunsAndDropsSessionItemsInReview) {
  CFilledGraphInstrument& graph = Load(WithThreshold(5));
  // These members are set directly, without matching rows, so that the menu has cause to offer the
  // entries checked below.
  graph.m_editableVirtualChannel = true;
  graph.m_template = true;
  graph.m_arrayItemSelectable = true;
  graph.m_audioFeedback = TRUE;
  using C = CFilledGraphInstrument;
  // The order matters: items[i] in the table below is the expected state of ids[i], so the two
  // lists change together.
  const UINT ids[] = {C::kEditVirtualSettings, C::kDamping, C::kEditSound, C::kRange, C::kTemplateWidth,
                      C::kSelectItem,          C::kMute,    C::kDoubleScale, C::kHalveScale, C::kOutputAbove};
  // The output entries carry the radio mark of the side chosen.
  constexpr Item E = Item::Enabled, G = Item::Greyed, A = Item::Absent, R = Item::Checked;
  // The session's flags decide, whatever the graph's own say: a pause that
  // goes on processing leaves the graph running, and a replay stopped in
  // its pause may leave it paused.
  const struct {
    // While running, the first six entries are locked; a pause opens them again except the sound
    // settings, and freezing locks them as running does. Scaling stays available in all rows. In
    // review mute and the output side are gone, not merely greyed.
    const char* name;
    bool review, running, paused, frozen, graphPaused;
    Item items[10];
  } cases[] = {
      {"stopped", false, false, false, false, false, {E, E, E, E, E, E, E, E, E, R}},
      {"running", false, true, false, false, false, {G, G, G, G, G, G, E, E, E, R}},
      {"paused", false, true, true, false, true, {E, E, G, E, E, E, E, E, E, R}},
      {"paused, processing on", false, true, true, false, false, {E, E, G, E, E, E, E, E, E, R}},
      {"frozen", false, true, true, true, true, {G, G, G, G, G, G, E, E, E, R}},
      {"running, the graph left paused", false, true, false, false, true, {G, G, G, G, G, G, E, E, E, R}},
      {"review", true, false, false, false, false, {E, G, G, E, E, E, A, E, E, A}},
  };
  for (const auto& c : cases) {
    TheReviewState().sessionMode = c.review ? kSessionReview : kSessionLive;
    SetRunState(graph, c.running, c.paused, c.frozen, c.graphPaused);
    CMenu loaded;
    // The menu is examined while `loaded` is still in scope, because a CMenu destroys its menu
    // when it goes away.
    const HMENU menu = graph.BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(ItemOf(menu, ids[i]), c.items[i]) << c.name << " " << ids[i];
    EXPECT_EQ(ItemOf(menu, C::kFirstVirtualEntry), Item::Absent) << c.name;
  }
  // A fixed scale cannot be doubled or halved.
  TheReviewState() = ReviewState{};
  graph.m_constantRange = true;
  CMenu loaded;
  const HMENU menu = graph.BuildContextMenu(loaded);
  EXPECT_EQ(ItemOf(menu, C::kDoubleScale), Item::Greyed);
  EXPECT_EQ(ItemOf(menu, C::kHalveScale), Item::Greyed);
}

TEST_F(FilledGraphInstrument, TheOutputSideAndMuteAreWrittenAtOnceAndAScaleWidensNoLowerThanZero) {
  CFilledGraphInstrument& graph = Load(WithThreshold(5));
  // Opens the row anew on each call, so a check sees what is in the database at that moment. The
  // record lives until the end of the statement that uses it.
  auto row = [&] {
    auto record = std::make_unique<CRecFilledGraph>(&graph.m_screen->ScreenDatabase());
    EXPECT_EQ(OpenInstrumentRow(*record, 1), CInstrument::kLoaded);
    return record;
  };
  graph.OnGraphCommand(CFilledGraphInstrument::kOutputAbove);  // already above: nothing written
  // Needed for the mute check further down, since the flag is not kept without audio feedback.
  graph.m_audioFeedback = TRUE;
  graph.OnGraphCommand(CFilledGraphInstrument::kOutputBelow);
  EXPECT_FALSE(row()->OutputAbove);
  EXPECT_TRUE(row()->AudioFeedback);
  // With the output below the threshold, the condition holds in the part under the line, so the
  // cut area takes the condition colour.
  EXPECT_EQ(graph.Chart()->Style(1, CFilledGraphInstrument::kCutArea).color, kConditionColor);
  graph.OnGraphCommand(CFilledGraphInstrument::kMute);
  EXPECT_TRUE(row()->MuteSound);
  // Without audio feedback a muted flag is not kept.
  graph.m_audioFeedback = FALSE;
  graph.SaveOutputSettings();
  EXPECT_FALSE(row()->MuteSound);
  // Saving also clears the flag in the graph, so the row and the graph agree.
  EXPECT_EQ(graph.m_muted, 0);

  // The lower end must stop at exactly 0 when the scale 1 to 3 is doubled. The upper end is only
  // required to grow.
  graph.m_scaleMin = 1;
  graph.m_scaleMax = 3;
  graph.OnGraphCommand(CFilledGraphInstrument::kDoubleScale);
  EXPECT_EQ(graph.m_scaleMin, 0);
  EXPECT_GT(graph.m_scaleMax, 3);
}

}  // namespace
