// The line graph: loading and saving its rows, sample intake (gaps, array
// items, decimation, colour change), scaling, moving paper against trace,
// the template curve, review marks and areas, and its menus.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BarChildProbe.h"
#include "MenuProbe.h"
#include "RenderProbe.h"
#include "dialogs/CSelectArrayItem.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Formatting.h"
#include "db/SettingsRecords.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CSoundFileSelect.h"
#include "instruments/CSoundSelect.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/CTemplatedLineInstrument.h"
#include "instruments/CTextInstrument.h"
#include "instruments/InstrumentRows.h"
#include "instruments/TemplateCurve.h"
#include "sound/tests/SoundProbe.h"
#include "win32/Input.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "sound/tests/SoundProbe.h"

namespace {

constexpr COLORREF kTraceColor = RGB(0, 0, 255);
constexpr COLORREF kLineConditionColor = RGB(0, 170, 0);

// The drawn points of a series, holes left out.
// The colour of a trace drawn through (x, y) of a rendered chart: the first
// pixel of the three around it that differs from the background above.
COLORREF TraceColourAt(HWND chart, int x, int y, const char* name) {
  RenderProbe probe(chart, name);
  for (int dy = -1; dy <= 1; ++dy)
    if (probe.At(x, y + dy) != probe.At(x, y - 20)) return probe.At(x, y + dy);
  return probe.At(x, y);
}

std::vector<double> DrawnLineYs(const charts::ChartData& data, int series) {
  std::vector<double> ys;
  for (int point = data.FirstPoint(series); point <= data.LastPoint(series); ++point)
    if (!data.IsHole(data.Y(series, point))) ys.push_back(data.Y(series, point));
  return ys;
}

class LinegraphTest : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    TheReviewState().timeWindow = 2.0;
    std::filesystem::create_directories(dir.path() / "Templates");
  }
  void TearDown() override {
    ClearSessionEventList();
    ClearSessionSegmentList();
    TheLinegraphDrag() = LinegraphDragState{};
    ScreenFileTest::TearDown();
  }

  // "a.wav", a tone of three seconds, in the waves folder, and the program's
  // feedback sounding through `sound`.
  void SoundFeedbackThrough(sound_test::MemorySystem& sound) {
    std::filesystem::create_directories(dir.path() / "Waves");
    sound_test::WriteToneWav((dir.path() / "Waves" / "a.wav").string(), 440, sound_test::kRate, 3 * sound_test::kRate);
    TheProgramFeedback() = ProgramFeedback{};
    TheProgramFeedback().system = sound.system;
    TheProgramFeedback().soundOn = true;
  }

  void AddLine(int id, int channel, const std::function<void(CRecLinegraph&)>& fill = {}) {
    AddControl(id, CLinegraphInstrument::kSingleLine, 0, 0, 400, 200);
    AddRow<CRecLinegraph>(screenPath, [&](CRecLinegraph& r) {
      r.ControlID = short(id);
      r.ChannelNumber = short(channel);
      r.ChannelDescription = u"EMG";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = kTraceColor;
      r.ConditionColor = kLineConditionColor;
      r.YMin = 0;
      r.YMax = 10;
      r.LineWidth = 2;
      if (fill) fill(r);
    });
  }
  void AddMulti(int id, const std::vector<int>& channels, const std::function<void(CRecMultiLine&)>& fill = {}) {
    AddControl(id, CLinegraphInstrument::kMultiLine, 0, 0, 400, 200);
    AddRow<CRecMultiLine>(screenPath, [&](CRecMultiLine& r) {
      r.ControlID = short(id);
      short* numbers[8] = {&r.Channel1Number, &r.Channel2Number, &r.Channel3Number, &r.Channel4Number,
                           &r.Channel5Number, &r.Channel6Number, &r.Channel7Number, &r.Channel8Number};
      int y1 = 0, y2 = 0;
      for (size_t i = 0; i < channels.size(); ++i) {
        *numbers[i] = short(channels[i]);
        if (channels[i] != 0) (i < 4 ? y1 : y2)++;
      }
      r.Y1NumberOfChannels = BYTE(y1);
      r.Y2NumberOfChannels = BYTE(y2);
      r.Y1Max = 100;
      r.Y2Max = 100;
      r.BackgroundColor = RGB(255, 255, 255);
      if (fill) fill(r);
    });
  }
  template <class Host = CTestHost>
  CLinegraphInstrument* Load() {
    CTestHost& screen = OpenScreen<Host>();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().empty()) return nullptr;
    return static_cast<CLinegraphInstrument*>(screen.Instruments()[0]);
  }
  CLinegraphInstrument& LoadOneLine(const std::function<void(CRecLinegraph&)>& fill = {}) {
    AddPhysical(1, u"EMG");
    AddLine(1, 1, fill);
    CLinegraphInstrument* graph = Load();
    if (!graph) throw std::runtime_error("no graph");
    return *graph;
  }
  static BlockHeader Block(double time, std::uint32_t rate = 256) {
    BlockHeader header;
    header.time = time;
    header.period = 1.0 / rate;
    header.effectiveRate = rate;
    return header;
  }
  // A numeric child text (control id) of the instrument `parent`, under it.
  void AddNumericChild(int id, int parent) {
    AddControl(id, CTextInstrument::kNumericChild, 0, 210, 160, 40);
    AddText(id);
    AddRow<CRecNumericChild>(screenPath, [&](CRecNumericChild& r) {
      r.ControlID = short(id);
      r.ParentID = short(parent);
    });
  }
  // In a running session the screen's numeric child of the graph draws the graph's value in the condition colour for `values`
  // (inside, outside the condition), in the trace colour for the other.
  void ExpectChildFollowsCondition(CLinegraphInstrument& graph, std::pair<float, float> values, const std::string& name) {
    CTextInstrument* found = nullptr;
    for (CInstrument* instrument : host->Instruments())
      if (auto* text = dynamic_cast<CTextInstrument*>(instrument)) found = text;
    ASSERT_TRUE(found);
    CTextInstrument& child = *found;
    TheReviewState().running = true;
    graph.StartDisplay();
    child.StartDisplay();
    InputDescriptor clock;
    ASSERT_TRUE(child.GetDataInput(0, clock));
    const struct {
      float value;
      COLORREF colour, other;
      std::string name;
    } cases[] = {{values.first, kLineConditionColor, kTraceColor, name + "_condition"},
                 {values.second, kTraceColor, kLineConditionColor, name + "_line"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<float> block(16, c.value);
      graph.ProcessInputBlock(0, block.data(), 16, Block(1.0));
      clock.callback(nullptr, nullptr, 0, clock.context);
      ExpectTextDrawnIn(child, c.colour, c.other, c.name);
    }
    TheReviewState().running = false;
  }
  // The child's text is drawn in `colour`, with no pixel of `other`.
  static void ExpectTextDrawnIn(CTextInstrument& child, COLORREF colour, COLORREF other, const std::string& name) {
    RenderProbe probe(child.m_hWnd, name);
    // The glyphs' cores carry the colour; their smoothed edges do not.
    int coloured = 0, wrong = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 160; ++x) {
        coloured += probe.At(x, y) == colour;
        wrong += probe.At(x, y) == other;
      }
    EXPECT_GT(coloured, 5);
    EXPECT_EQ(wrong, 0);
  }
  // A live session of one-second blocks at 64 Hz, block s holding
  // `seconds[s]` throughout, the clock stepping after each block; the scale
  // the chart shows at the end.
  static std::pair<double, double> ShownScaleAfter(CLinegraphInstrument& graph, const std::vector<float>& seconds) {
    TheReviewState().running = true;
    graph.StartDisplay();
    graph.RefreshFromSettings();
    for (size_t second = 0; second < seconds.size(); ++second) {
      std::vector<float> block(64, seconds[second]);
      graph.ProcessInputBlock(0, block.data(), 64, Block(static_cast<double>(second), 64));
      graph.ScrollTo(second + 1.0);
    }
    TheReviewState().running = false;
    const charts::ChartAxis& y = graph.Chart()->Axis(charts::AxisId::Y);
    return {y.minimum, y.maximum};
  }
  // The plot lies 3 pixels inside the chart window, above and below, less
  // the margins (left, top, right, bottom) the axis labels keep; the time
  // labels are in the font's size.
  static void ExpectPlotMargins(CLinegraphInstrument& graph, const RECT& margins, bool large) {
    RECT client{};
    ::GetClientRect(graph.m_chart.m_hWnd, &client);
    const RECT plot = graph.Chart()->PlotRect();
    EXPECT_EQ(plot.left, margins.left);
    EXPECT_EQ(plot.top, 3 + margins.top);
    EXPECT_EQ(plot.right, client.right - margins.right);
    EXPECT_EQ(plot.bottom, client.bottom - 3 - margins.bottom);
    EXPECT_DOUBLE_EQ(graph.Chart()->Axis(charts::AxisId::X).fontSize, large ? 14.0 : 8.25);
  }
  void WriteTemplate(const char* name, std::int32_t count, const std::vector<double>& numbers) {
    std::ofstream out(dir.path() / "Templates" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(numbers.data()), static_cast<std::streamsize>(numbers.size() * 8));
  }
};

// ---- Loading and saving ----

TEST_F(LinegraphTest, ASingleLineLoadsItsConstantRangeAndSavesOnlyItsRangeAndThresholds) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.ConstantRange = TRUE;
    r.YMin = 10;
    r.YMax = 50;
    r.Range = 20;
    r.Threshold = TRUE;
    r.ThresholdValue = 15;
  });
  EXPECT_DOUBLE_EQ(graph.m_y1Min, 10);
  EXPECT_DOUBLE_EQ(graph.m_y1Max, 30);
  const charts::ChartAxis& y = graph.Chart()->Axis(charts::AxisId::Y);
  EXPECT_EQ(y.minimum, 10);
  EXPECT_EQ(y.maximum, 30);
  EXPECT_EQ(y.origin, charts::OriginPlacement::Minimum);
  ScaleInfo info;
  graph.GetScaleInfo(info);
  EXPECT_FALSE(info.maximumEditable[0]);  // the maximum follows the minimum
  EXPECT_TRUE(info.thresholdPresent[0][0]);

  // As automatic scaling would leave it.
  graph.m_y1Min = 2;
  graph.m_y1Max = 7;
  graph.m_inputs[0].color = RGB(1, 2, 3);
  EXPECT_TRUE(graph.SaveToDatabase());
  CRecLinegraph row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.YMin, 2);
  EXPECT_EQ(row.YMax, 7);
  EXPECT_EQ(row.ThresholdValue, 15);
  EXPECT_EQ(static_cast<COLORREF>(row.Color), kTraceColor);  // not written
}

TEST_F(LinegraphTest, TheOriginLiesAtTheEndNearerZero) {
  CLinegraphInstrument& graph = LoadOneLine();
  const struct {
    double minimum, maximum;
    charts::OriginPlacement origin;
  } cases[] = {{-5, -1, charts::OriginPlacement::Maximum},
               {1, 5, charts::OriginPlacement::Minimum},
               {-1, 1, charts::OriginPlacement::Automatic}};
  for (const auto& c : cases) {
    graph.m_y1Min = c.minimum;
    graph.m_y1Max = c.maximum;
    graph.ApplyY1Range();
    EXPECT_EQ(graph.Chart()->Axis(charts::AxisId::Y).origin, c.origin) << c.minimum;
  }
}

TEST_F(LinegraphTest, AMultiLineGraphPacksTheChannelsThatExistAndFailsWithoutAny) {
  AddPhysical(1, u"EMG");
  AddPhysical(6, u"HR");
  // Inputs 1, 3 and 6; the channel of input 3 is not in the set.
  AddMulti(1, {1, 0, 3, 0, 0, 6}, [](CRecMultiLine& r) { r.Channel6Color = RGB(0, 99, 0); });
  AddMulti(2, {7, 8, 9, 0, 11});
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);  // the graph of missing channels is dropped
  auto& graph = *static_cast<CLinegraphInstrument*>(screen.Instruments()[0]);
  EXPECT_EQ(graph.m_y1Count, 1);
  EXPECT_EQ(graph.m_y2Count, 1);
  EXPECT_EQ(graph.m_inputs[0].channel, 1);
  EXPECT_EQ(graph.m_inputs[2].channel, 0);
  EXPECT_EQ(graph.m_inputs[4].channel, 6);
  EXPECT_EQ(graph.m_inputs[4].color, RGB(0, 99, 0));  // its look moved with it
  EXPECT_EQ(graph.m_inputs[5].channel, 0);
  EXPECT_TRUE(graph.Chart()->Axis(charts::AxisId::Y2).shown);
}

// Both graphs keep fixed margins for their font; the multi-line graph
// leaves its right axis labels as much room as its left's.
TEST_F(LinegraphTest, ThePlotAreaKeepsItsMarginsForTheFontAndTheKind) {
  const struct {
    int kind;
    bool large;
    RECT margins;  // left, top, right, bottom
  } cases[] = {{CLinegraphInstrument::kSingleLine, false, {45, 16, 25, 21}},
               {CLinegraphInstrument::kSingleLine, true, {72, 21, 45, 38}},
               {CLinegraphInstrument::kMultiLine, false, {45, 16, 45, 21}},
               {CLinegraphInstrument::kMultiLine, true, {72, 21, 72, 38}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << (c.large ? " large" : ""));
    AddPhysical(1, u"EMG");
    AddPhysical(2, u"HR");
    if (c.kind == CLinegraphInstrument::kSingleLine)
      AddLine(1, 1, [&](CRecLinegraph& r) { r.LargeFont = c.large; });
    else
      AddMulti(1, {1, 0, 0, 0, 2}, [&](CRecMultiLine& r) { r.LargeFont = c.large; });
    CLinegraphInstrument* graph = Load();
    ASSERT_TRUE(graph);
    ExpectPlotMargins(*graph, c.margins, c.large);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// The single line graph's name caption stands across the top in the
// designer or when shown; only a shown name pushes the chart down, the
// designer's caption of a hidden name lies over the chart's top margin.
TEST_F(LinegraphTest, OnlyAShownNamePushesTheChartBelowItsCaption) {
  const struct {
    bool design, shown;
    bool below;
  } cases[] = {{false, false, false}, {false, true, true}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.design ? "designer" : "screen") << (c.shown ? " shown" : ""));
    AddPhysical(1, u"EMG");
    AddLine(1, 1, [&](CRecLinegraph& r) {
      r.Name = u"Line";
      r.ShowInFL = c.shown;
    });
    CTestHost& screen = OpenScreen();
    screen.m_designMode = c.design;
    screen.LoadScreenInstruments(false, true);
    ASSERT_EQ(screen.Instruments().size(), 1u);
    auto& graph = *static_cast<CLinegraphInstrument*>(screen.Instruments()[0]);
    CRect chart, caption;
    graph.m_chart.GetWindowRect(&chart);
    graph.ScreenToClient(&chart);
    graph.m_caption.GetWindowRect(&caption);
    EXPECT_EQ((graph.m_caption.GetStyle() & WS_VISIBLE) != 0, c.design || c.shown);
    EXPECT_EQ(chart.top, c.below ? caption.Height() : 0);
    if (c.design || c.shown) {
      // The name is drawn on the white ground, also where it lies over the
      // chart.
      graph.ScreenToClient(&caption);
      RenderProbe probe(graph.m_hWnd, std::string("linegraph_caption") + (c.design ? "_designer" : "") +
                                          (c.shown ? "_shown" : ""));
      EXPECT_LT(probe.Count(RGB(255, 255, 255), caption), caption.Width() * caption.Height());
    }
    screen.m_designMode = false;
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// ---- Intake ----

TEST(LinegraphRules, TheDecimationStepKeepsAWindowAtAbout640Points) {
  TheReviewState() = ReviewState{};
  const struct {
    double window;
    int step;
  } cases[] = {{30, 8}, {5, 2}, {2, 1}, {300, 16}};
  for (const auto& c : cases) EXPECT_EQ(CInstrument::DecimationStep(c.window, 1.0 / 256, 256), c.step) << c.window;
}

// A gap shows no level the encoder never sent: the line goes straight from
// the last sample before it to the first after it.
TEST_F(LinegraphTest, AGapAddsNoPointAndArrayItemsTakeTheirPlaceInEachGroup) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.StartDisplay();
  const float x = acq::kNoData;
  const float block[] = {1, x, x, 4};
  graph.ProcessInputBlock(0, block, 4, Block(1.0, 4));
  const charts::ChartData& data = graph.Chart()->Data(1);
  EXPECT_EQ(DrawnLineYs(data, 1), (std::vector<double>{1, 4}));
  const float missing[] = {x, x};
  graph.ProcessInputBlock(0, missing, 2, Block(2.0, 4));
  EXPECT_EQ(DrawnLineYs(data, 1), (std::vector<double>{1, 4}));
  // Halfway through the gap the line stands halfway, not at the old level.
  int column = 0, halfway = 0, oldLevel = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 1.375, 2.5, column, halfway));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 1.375, 1.0, column, oldLevel));
  {
    RenderProbe probe(graph.m_chart.m_hWnd, "linegraph_gap");
    auto traceNear = [&](int y) {
      for (int dy = -2; dy <= 2; ++dy)
        if (probe.At(column, y + dy) == kTraceColor) return true;
      return false;
    };
    EXPECT_TRUE(traceNear(halfway));
    EXPECT_FALSE(traceNear(oldLevel));
  }

  graph.ResetDisplay();
  graph.m_arrayGroups[0] = CLinegraphInstrument::ArrayGroup{true, 5, 4, 0};
  graph.m_inputs[0].arrayItem = 2;
  std::vector<float> items(64);
  for (int i = 0; i < 64; ++i) items[i] = static_cast<float>(i);
  graph.ProcessInputBlock(0, items.data(), 64, Block(2.0));
  const std::vector<double> ys = DrawnLineYs(data, 1);
  ASSERT_EQ(ys.size(), 16u);
  EXPECT_EQ(ys[0], 2);
  EXPECT_EQ(ys[15], 62);
}

// A report prints on white: the graph's white trace is drawn black there,
// and the screen look gives it its colour again.
TEST_F(LinegraphTest, TheReportLookPrintsAWhiteTraceBlackAndTheScreenLookColoursItAgain) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.BackgroundColor = RGB(0, 0, 96);
    r.Color = RGB(255, 255, 255);
    r.LineWidth = 3;
    r.YMin = -10;
    r.YMax = 10;
  });
  graph.StartDisplay();
  std::vector<float> block(256, 0.0f);
  graph.ProcessInputBlock(0, block.data(), 256, Block(1.0));
  graph.ProcessInputBlock(0, block.data(), 256, Block(2.0));
  int x = 0, y = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 1.5, 0.0, x, y));
  const HWND chart = graph.m_chart.m_hWnd;
  EXPECT_EQ(TraceColourAt(chart, x, y, "linegraph_screen"), RGB(255, 255, 255));
  graph.ConfigureChart(CLinegraphInstrument::kReportLook);
  EXPECT_EQ(TraceColourAt(chart, x, y, "linegraph_report"), RGB(0, 0, 0));
  graph.ConfigureChart(CLinegraphInstrument::kScreenLook);
  EXPECT_EQ(TraceColourAt(chart, x, y, "linegraph_screen_again"), RGB(255, 255, 255));
}

// The report prints the time grid grey; the value grid and the screen look
// keep the grid's own colour.
TEST_F(LinegraphTest, TheReportLookPrintsTheTimeGridGreyAndTheScreenLookColoursItAgain) {
  constexpr COLORREF kGrid = RGB(0, 200, 0);
  CLinegraphInstrument& graph = LoadOneLine([&](CRecLinegraph& r) {
    r.BackgroundColor = RGB(0, 0, 0);
    r.Grid = TRUE;
    r.GridColor = kGrid;
  });
  const HWND chart = graph.m_chart.m_hWnd;
  auto count = [&](COLORREF colour, const char* name) {
    RenderProbe probe(chart, name);
    RECT client{};
    ::GetClientRect(chart, &client);
    return probe.Count(colour, client);
  };
  const COLORREF grey = ::GetSysColor(COLOR_BTNFACE);
  const int screen = count(kGrid, "linegraph_grid_screen");
  EXPECT_GT(screen, 20);
  EXPECT_EQ(count(grey, "linegraph_grid_screen_grey"), 0);
  graph.ConfigureChart(CLinegraphInstrument::kReportLook);
  const int report = count(kGrid, "linegraph_grid_report");
  EXPECT_GT(report, 0) << "the value grid keeps its colour";
  EXPECT_LT(report, screen);
  EXPECT_GT(count(grey, "linegraph_grid_report_grey"), 20);
  graph.ConfigureChart(CLinegraphInstrument::kScreenLook);
  EXPECT_EQ(count(kGrid, "linegraph_grid_screen_again"), screen);
}

TEST_F(LinegraphTest, TheFirstThresholdIsDrawnOrangeAndTheSecondGolden) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Threshold = TRUE;
    r.ThresholdValue = 3;
    r.DualThreshold = TRUE;
    r.Threshold2Value = 7;
  });
  const struct {
    double value;
    COLORREF colour;
  } lines[] = {{3, RGB(255, 128, 0)}, {7, RGB(255, 213, 64)}};
  RenderProbe probe(graph.m_chart.m_hWnd, "linegraph_thresholds");
  for (const auto& line : lines) {
    SCOPED_TRACE(line.value);
    int x = 0, y = 0;
    ASSERT_TRUE(graph.Chart()->DataToPixel(1, 1.0, line.value, x, y));
    int coloured = 0;
    for (int dy = -1; dy <= 1; ++dy) coloured += probe.At(x, y + dy) == line.colour;
    EXPECT_GT(coloured, 0);
  }
}

// A threshold dragged with the mouse takes the value under the pointer,
// cut to one decimal, on a scale of any size.
TEST_F(LinegraphTest, ADraggedThresholdStaysUnderThePointerOnALargeScale) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.YMin = 2e9;
    r.YMax = 3e9;
    r.Threshold = TRUE;
    r.ThresholdValue = 2.5e9;
  });
  const RECT plot = graph.Chart()->PlotRect();
  int x = 0, from = 0, to = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 1.0, 2.5e9, x, from));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 1.0, 2.25e9, x, to));
  ASSERT_GT(to, from + 8);
  ASSERT_LT(to, plot.bottom);
  graph.OnChartMouseMoved(0, x, from);
  graph.OnChartLButtonDown(MK_LBUTTON, x, from);
  graph.OnChartMouseMoved(MK_LBUTTON, x, to);
  graph.OnChartLButtonUp(0, x, to);
  RenderProbe probe(graph.m_chart.m_hWnd, "linegraph_dragged_threshold");
  int orange = 0;
  for (int dy = -1; dy <= 1; ++dy) orange += probe.At(x, to + dy) == RGB(255, 128, 0);
  EXPECT_GT(orange, 0) << "the line lies where it was let go";
}

TEST_F(LinegraphTest, AThresholdColourChangeSplitsTheTraceAtTheCrossings) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Threshold = TRUE;
    r.ThresholdValue = 5;
    r.ColorChange = 2;
  });
  graph.StartDisplay();
  const float first[] = {1, 1};
  graph.ProcessInputBlock(0, first, 2, Block(1.0));
  const float crossing[] = {1, 1, 9, 9, 1, 1};
  graph.ProcessInputBlock(0, crossing, 6, Block(1.0 + 2.0 / 256));
  EXPECT_EQ(graph.m_crossingCount, 2);
  const charts::ChartData& data = graph.Chart()->Data(1);
  // The switch points lie on the threshold and belong to both traces, so
  // each line is whole and changes colour where it crosses.
  EXPECT_EQ(DrawnLineYs(data, CLinegraphInstrument::kTrace), (std::vector<double>{1, 1, 1, 1, 5, 5, 1, 1}));
  EXPECT_EQ(DrawnLineYs(data, CLinegraphInstrument::kConditionTrace), (std::vector<double>{5, 9, 9, 5}));
  EXPECT_EQ(graph.Chart()->Style(1, 2).color, kLineConditionColor);
}

TEST_F(LinegraphTest, AnInhibitChannelRecordsItsChangesWithinTheListsRoom) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) { r.ColorChange = 1; });
  graph.m_inhibitByChannel = true;
  TheReviewState().timeWindow = 0.1;  // every sample is walked
  std::vector<float> samples(4096);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = i % 2 ? 80.0f : 10.0f;
  graph.m_inhibitState = 0;
  graph.TrackInhibitState(samples.data(), static_cast<int>(samples.size()), Block(1.0, 4096));
  EXPECT_EQ(graph.m_inhibitChangeCount, CLinegraphInstrument::kMaxChanges);
  EXPECT_TRUE(graph.m_inhibited);  // by the last sample, 80
}

// ---- Scaling ----

// The window's refit takes the observed range with its margin, inside the
// scale as well as past it.
TEST_F(LinegraphTest, AutomaticScalingFitsTheObservedRangeWithAMargin) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.m_lastBlockTime = 2.0;
  const struct {
    double low, high;
    bool twoPolarity;
    double fromMinimum, fromMaximum;
    double minimum, maximum;
  } cases[] = {{0.123, 0.456, false, 0.2, 0.3, 0.02, 0.55}, {-3, -3, false, 0.2, 0.3, 0, 1},
               {10, 10, false, 0.2, 0.3, 8, 12},           {-3, -3, true, 0.2, 0.3, -3.1, -2.9},
               {10, 20, false, 0, 100, 8, 22},             {-3, -3, true, -10, 10, -3.1, -2.9}};
  for (const auto& c : cases) {
    graph.m_y1Min = c.fromMinimum;
    graph.m_y1Max = c.fromMaximum;
    graph.ApplyY1Range();
    graph.m_observedMin[0] = c.low;
    graph.m_observedMax[0] = c.high;
    graph.m_twoPolarity[0] = c.twoPolarity;
    graph.AutoScale();
    EXPECT_NEAR(graph.m_y1Min, c.minimum, 1e-9) << c.low << " from " << c.fromMinimum;
    EXPECT_NEAR(graph.m_y1Max, c.maximum, 1e-9) << c.low << " from " << c.fromMinimum;
    EXPECT_NEAR(graph.Chart()->Axis(charts::AxisId::Y).maximum, c.maximum, 1e-9) << c.low << " from " << c.fromMinimum;
  }
}

// Each block's range step compares the fit with the scale's limits cut to
// hundredths: a limit finer than that does not by itself move the scale.
TEST_F(LinegraphTest, ABlockMovesTheScaleOnlyWhenItsFitPassesTheLimits) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) { r.AutoScaling = TRUE; });
  graph.StartDisplay();
  const struct {
    const char* what;
    double fromMinimum, fromMaximum;
    std::vector<float> block;
    double minimum, maximum;
  } cases[] = {
      {"a fit within the scale", 0, 100, {40, 60}, 0, 100},
      {"a fit at a limit given in thousandths", 0.005, 100, {1, 50}, 0.005, 100},
      {"a fit past the top", 0, 10, {20, 20}, 16, 24},
      {"a gap in the block", 0, 10, {acq::kNoData, 20, acq::kNoData}, 16, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    graph.RefreshFromSettings();
    graph.m_y1Min = c.fromMinimum;
    graph.m_y1Max = c.fromMaximum;
    graph.ApplyY1Range();
    graph.ProcessInputBlock(0, c.block.data(), static_cast<int>(c.block.size()), Block(2.0, 4));
    const charts::ChartAxis& y = graph.Chart()->Axis(charts::AxisId::Y);
    EXPECT_NEAR(y.minimum, c.minimum, 1e-9);
    EXPECT_NEAR(y.maximum, c.maximum, 1e-9);
  }
}

// Loud seconds followed by quiet ones: the refit of each page or window
// fits the values seen since the one before, so the scale closes in on the
// quiet values once a refit has seen only them.
TEST_F(LinegraphTest, AQuietStretchAfterALoudOneIsShownAtItsOwnSizeFromTheNextRefit) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) { r.AutoScaling = TRUE; });
  const std::vector<float> loudThenQuiet = {100, 100, 1, 1, 1, 1, 1, 1};
  const struct {
    int mode;
    size_t seconds;
    double minimum, maximum;
  } cases[] = {
      {1, 4, 0, 119.8},  // the refit at 4 s still saw the last loud value
      {1, 6, 0.8, 1.2},
      {0, 8, 0.8, 1.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.seconds << " s");
    TheReviewState().displayMode = c.mode;
    graph.m_y1Min = 0;
    graph.m_y1Max = 10;
    graph.ApplyY1Range();
    const auto [minimum, maximum] = ShownScaleAfter(graph, {loudThenQuiet.begin(), loudThenQuiet.begin() + c.seconds});
    EXPECT_NEAR(minimum, c.minimum, 1e-9);
    EXPECT_NEAR(maximum, c.maximum, 1e-9);
  }
}

TEST_F(LinegraphTest, AConstantRangeStepsAfterTheValue) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.ConstantRange = TRUE;
    r.YMin = 0;
    r.Range = 20;
    r.RangeIncrement = 25;
  });
  graph.m_inputs[0].lastValue = 31;
  graph.AutoScale();
  EXPECT_DOUBLE_EQ(graph.m_y1Min, 15);
  EXPECT_DOUBLE_EQ(graph.m_y1Max, 35);
}

TEST_F(LinegraphTest, GuideLinesWidenTheirAxesByTheOffset) {
  AddPhysical(1, u"EMG");
  AddPhysical(2, u"HR");
  AddMulti(1, {1, 0, 0, 0, 2}, [](CRecMultiLine& r) {
    r.Y1Threshold1 = TRUE;
    r.Y1Threshold1Value = 120;
    r.Y2Threshold1Value = -30;
    r.TwoPolarityY2 = TRUE;
  });
  CLinegraphInstrument* graph = Load();
  ASSERT_TRUE(graph);
  graph->ScaleToGuideLines();
  EXPECT_DOUBLE_EQ(graph->m_y1Max, 170);
  EXPECT_DOUBLE_EQ(graph->m_y1Min, 0);  // guide 2 at 0 lies on the minimum: 0 - 50 is cut to 0
  EXPECT_DOUBLE_EQ(graph->m_y2Min, -80);
}

// ---- Moving paper and trace ----

TEST_F(LinegraphTest, MovingPaperKeepsTheNewestSampleAtTheRightWhileTraceTurnsWholePages) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.StartDisplay();
  const struct {
    int mode;
    double starts[5];
  } cases[] = {{0, {0, 0, 1, 2, 3}}, {1, {0, 2, 2, 4, 4}}};
  for (const auto& c : cases) {
    TheReviewState().displayMode = c.mode;
    graph.RefreshFromSettings();
    for (int second = 1; second <= 5; ++second) {
      // One block of one second at 64 Hz, then the clock steps.
      std::vector<float> block(64, static_cast<float>(second));
      graph.ProcessInputBlock(0, block.data(), 64, Block(second - 1.0, 64));
      graph.ScrollTo(second);
      EXPECT_DOUBLE_EQ(graph.m_windowStart, c.starts[second - 1]) << c.mode << " " << second;
      const charts::ChartData& data = graph.Chart()->Data(1);
      // Only the last point before the window stays left of it.
      for (int point = 2; point <= data.LastPoint(1); ++point)
        ASSERT_GE(data.X(1, point), graph.m_windowStart) << c.mode << " " << second;
      if (graph.m_windowStart > 0) {
        EXPECT_LT(data.X(1, 1), graph.m_windowStart) << c.mode << " " << second;
        EXPECT_GE(data.X(1, 1), graph.m_windowStart - 1.0 / 64) << c.mode << " " << second;
      }
      EXPECT_EQ(graph.Chart()->Axis(charts::AxisId::X).minimum, graph.m_windowStart);
    }
  }
}

// Moving paper whose window starts between two samples still draws the
// line from the window's left edge.
TEST_F(LinegraphTest, TheScrolledLineReachesTheWindowsLeftEdge) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.StartDisplay();
  TheReviewState().displayMode = 0;
  graph.RefreshFromSettings();
  for (int second = 1; second <= 5; ++second) {
    std::vector<float> block(4, 5.0f);
    graph.ProcessInputBlock(0, block.data(), 4, Block(second - 1.0, 4));
    graph.ScrollTo(second + 0.1);
  }
  ASSERT_NEAR(graph.m_windowStart, 3.1, 1e-9);
  const RECT plot = graph.Chart()->PlotRect();
  int x = 0, y = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 3.1, 5.0, x, y));
  EXPECT_EQ(TraceColourAt(graph.m_chart.m_hWnd, plot.left + 3, y, "linegraph_left_edge"), kTraceColor);
}

// ---- Template curve ----

TEST_F(LinegraphTest, TheTemplateIsLaidOnceCycledOrOverTheWholeSession) {
  WriteTemplate("ramp.tpl", 3, {0, 0, 1, 50, 2, 100});
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"ramp.tpl";
    r.AmplitudeRelative = TRUE;  // per cent of 0 .. 10
    r.ShowAsTwoLines = TRUE;
    r.TemplateWidth = 2;
  });
  const charts::ChartData& data = graph.Chart()->Data(1);
  ASSERT_EQ(data.LastPoint(4), 3);
  EXPECT_DOUBLE_EQ(data.Y(4, 2), 5 - 1);  // 50 % of the range, the lower line
  EXPECT_DOUBLE_EQ(data.Y(5, 2), 5 + 1);
  EXPECT_DOUBLE_EQ(graph.m_templateLength, 2);

  graph.m_cycleTemplate = true;
  graph.m_amplitudeRelative = false;
  TheReviewState().timeWindow = 5;
  graph.ClearTemplate();
  graph.LayTemplateOverWindow(true);
  EXPECT_EQ(graph.m_cycleCount, 3);  // copies end at 2, 4 and 6 s
  EXPECT_EQ(data.LastPoint(4), 9);
  EXPECT_DOUBLE_EQ(data.X(4, 9), 6);
  EXPECT_DOUBLE_EQ(data.Y(4, 8) + 1, 50);

  TheReviewState().sessionLength = 5;
  graph.ClearTemplate();
  graph.LoadTemplateCurve(3, false);
  EXPECT_GE(data.X(4, data.LastPoint(4)), 5);
  EXPECT_LT(data.X(4, data.LastPoint(4) - 1), 5);
}

// A screen whose session clock stands where the test puts it.
struct ClockHost : CTestHost {
  double GetCurrentSessionTime() override { return now; }
  double now = 0.0;
};

// A template that starts with the window is laid at the window's start at
// every reset, also when a session starts again from time 0.
TEST_F(LinegraphTest, ARelativeTemplateIsLaidAtTheWindowsStartAfterEveryReset) {
  WriteTemplate("ramp.tpl", 3, {0, 0, 1, 50, 2, 100});
  AddPhysical(1, u"EMG");
  AddLine(1, 1, [](CRecLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"ramp.tpl";
    r.Relativity = TRUE;
  });
  ClockHost& clock = OpenScreen<ClockHost>();
  clock.LoadScreenInstruments(false, true);
  ASSERT_EQ(clock.Instruments().size(), 1u);
  auto& graph = *static_cast<CLinegraphInstrument*>(clock.Instruments()[0]);
  const charts::ChartData& data = graph.Chart()->Data(1);
  for (double start : {10.0, 0.0}) {
    SCOPED_TRACE(start);
    clock.now = start;
    graph.ResetDisplay();
    ASSERT_EQ(data.LastPoint(4), 3);
    EXPECT_DOUBLE_EQ(data.X(4, 1), start);
    EXPECT_DOUBLE_EQ(data.X(4, 3), start + 2);
  }
}

// The template editor saves through the one writer of template files: what
// it writes is the curve the templated line lays over the signal.
TEST_F(LinegraphTest, ACurveFromTheTemplateWriterIsTheCurveLaid) {
  const std::vector<TemplatePoint> curve{{0, 2}, {1.5, 8}, {3, 4}};
  ASSERT_TRUE(WriteTemplateCurve(u"drawn.tlt", curve));
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"drawn.tlt";
  });
  graph.ClearTemplate();
  graph.LayTemplateOverWindow(true);
  const charts::ChartData& data = graph.Chart()->Data(1);
  ASSERT_EQ(data.LastPoint(4), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(data.X(4, k + 1), curve[k].time) << k;
    EXPECT_DOUBLE_EQ(data.Y(4, k + 1), curve[k].value) << k;
  }
  EXPECT_TRUE(data.IsShown(4));
}

TEST_F(LinegraphTest, DamagedTemplatesAreRefusedAndACurveWithoutPeriodIsLaidOnce) {
  responder.OnMessageBox(u"", IDOK);
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"flat.tpl";
    r.CycleTemplate = TRUE;
  });
  const charts::ChartData& data = graph.Chart()->Data(1);
  const struct {
    const char* name;
    std::int32_t count;
    std::vector<double> numbers;
    int points;
  } cases[] = {{"short.tpl", 3, {0, 1, 1, 2}, 0},
               {"negative.tpl", -1, {}, 0},
               {"huge.tpl", 2000000, {0, 1}, 0},
               {"flat.tpl", 2, {0, 1, 0, 2}, 2},
               {"empty.tpl", 0, {}, 0}};
  const size_t before = responder.Requests().size();  // flat.tpl is missing while the graph loads
  // The missing curve is told for information, by its name.
  ASSERT_GE(before, 1u);
  const win32::ModalRequest told = responder.Requests().back();
  EXPECT_NE(told.text.find(u"flat.tpl"), std::u16string::npos);
  EXPECT_EQ(told.type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
  for (const auto& c : cases) {
    WriteTemplate(c.name, c.count, c.numbers);
    graph.m_templateName = c.name;
    graph.m_template = true;  // a refused file switches the template off
    graph.ClearTemplate();
    graph.LayTemplateOverWindow(true);  // would never end with a period of 0
    EXPECT_EQ(data.LastPoint(4), c.points) << c.name;
    TheReviewState().sessionLength = 30;
    graph.m_template = true;
    graph.ClearTemplate();
    graph.LoadTemplateCurve(3, false);
    EXPECT_EQ(data.LastPoint(4), c.points) << c.name;
  }
  EXPECT_EQ(responder.Requests().size() - before, 6u);
}

TEST_F(LinegraphTest, ATemplateWhoseFileIsGoneTakesBothItsLinesAwayAndIsToldByName) {
  WriteTemplate("band.tpl", 3, {0, 2, 1, 5, 2, 8});
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"band.tpl";
    r.ShowAsTwoLines = TRUE;
    r.TemplateWidth = 4;
  });
  const charts::ChartData& data = graph.Chart()->Data(1);
  ASSERT_EQ(data.LastPoint(5), 3);
  std::filesystem::remove(dir.path() / "Templates" / "band.tpl");
  // The screen designer forgets the name of a curve it cannot show, but
  // tells it first.
  graph.m_screen->m_designMode = true;
  responder.OnMessageBox(u"", IDOK);
  graph.LoadTemplateCurve(2, false);
  graph.m_screen->m_designMode = false;
  ASSERT_FALSE(responder.Requests().empty());
  EXPECT_NE(responder.Requests().back().text.find(u"band.tpl"), std::u16string::npos);
  for (int series : {4, 5}) {
    EXPECT_EQ(data.Points(series), 0) << series;
    EXPECT_FALSE(data.IsShown(series)) << series;
  }
}

// A curve whose cycle is a nanosecond would need billions of copies to
// cover a window or a session: the copies stop at their limit.
TEST_F(LinegraphTest, ACurveWithATinyCycleIsLaidUpToTheLimitOfCopies) {
  constexpr int kPoints = 2;
  WriteTemplate("tiny.tpl", kPoints, {0, 50, 1e-9, 50});
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"tiny.tpl";
    r.CycleTemplate = TRUE;
  });
  const charts::ChartData& data = graph.Chart()->Data(1);
  const int laid = MaxTemplateCopies(kPoints) * kPoints;
  EXPECT_EQ(data.LastPoint(4), laid) << "live";
  TheReviewState().sessionLength = 30;
  graph.ClearTemplate();
  graph.LoadTemplateCurve(3, false);
  EXPECT_EQ(data.LastPoint(4), laid) << "review";
}

// A numeric child of the line shows its value in the condition's colour
// while the feedback condition holds, in the line's colour otherwise, also
// where the graph's own trace does not change colour with it.
class LinegraphNumericChildTest : public LinegraphTest, public ::testing::WithParamInterface<int> {};

TEST_P(LinegraphNumericChildTest, TakesTheConditionColourWhileTheConditionHolds) {
  AddPhysical(1, u"EMG");
  AddLine(1, 1, [](CRecLinegraph& r) {
    r.Threshold = TRUE;
    r.ThresholdValue = 5;
    r.OutputAbove = TRUE;
    r.ColorChange = GetParam();
  });
  AddNumericChild(2, 1);
  CLinegraphInstrument* graph = Load();
  ASSERT_TRUE(graph);
  ExpectChildFollowsCondition(*graph, {8.0f, 2.0f}, GetParam() ? "child" : "child_no_colour_change");
}

INSTANTIATE_TEST_SUITE_P(ColourChange, LinegraphNumericChildTest, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param ? "WithIt" : "Without"; });

// A bar child of the line stands at the line's value on its left range,
// in its above colour while the graph's colour state is on: the output
// state with colour change 2, the inhibition with 1, never with 0.
TEST_F(LinegraphTest, ABarChildTakesTheGraphsColourStateByItsColourChange) {
  constexpr COLORREF kChildColor = RGB(128, 128, 128), kChildAbove = RGB(255, 0, 0);
  const struct {
    int colorChange;
    bool outputAbove, inhibited;
    COLORREF shown;
    const char* name;
  } cases[] = {
      {2, true, false, kChildAbove, "line_bar_child_output"},
      {2, false, false, kChildColor, "line_bar_child_no_output"},
      {0, true, false, kChildColor, "line_bar_child_no_colour_change"},
      {1, false, true, kChildAbove, "line_bar_child_inhibited"},
      {1, true, false, kChildColor, "line_bar_child_not_inhibited"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    host = nullptr;
    SetUp();
    AddPhysical(1, u"EMG");
    AddLine(1, 1, [&](CRecLinegraph& r) {
      r.Threshold = TRUE;
      r.ThresholdValue = 5;
      r.OutputAbove = c.outputAbove;
      r.ColorChange = BYTE(c.colorChange);
    });
    AddBarChild(2, 1);
    CLinegraphInstrument* graph = Load();
    ASSERT_TRUE(graph);
    ASSERT_EQ(host->Instruments().size(), 2u);
    auto& child = *static_cast<CBarChildInstrument*>(host->Instruments()[1]);
    graph->StartDisplay();
    child.StartDisplay();
    graph->m_inhibitByChannel = c.inhibited;
    graph->m_inhibited = c.inhibited;
    std::vector<float> block(16, 7.5f);
    graph->ProcessInputBlock(0, block.data(), 16, Block(1.0));
    ExpectChildBarAtThreeQuarters(child, c.shown, c.name);
  }
}

// A feedback sound that plays when the graph becomes inhibited goes quiet
// with the inhibition, and sounds again once it ends; a new time window
// ends it.
TEST_F(LinegraphTest, AnInhibitionPausesTheFeedbackSoundThatIsPlaying) {
  using namespace sound_test;
  MemorySystem sound;
  SoundFeedbackThrough(sound);
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) {
    r.Threshold = TRUE;
    r.ThresholdValue = 5;
    r.OutputAbove = TRUE;
  });
  for (int side : {0, 1}) {
    graph.m_feedback.sides[side].kind = kWaveFiles;
    graph.m_feedback.sides[side].fileCount = 1;
    graph.m_feedback.slots[side ? 5 : 0].fileName = u"a.wav";
  }
  graph.LoadFeedbackSounds();
  graph.StartDisplay();
  graph.m_inhibitByChannel = true;
  auto levelAfterBlock = [&](double time, bool inhibited) {
    graph.m_inhibited = inhibited;
    std::vector<float> block(16, 8.0f);
    graph.ProcessFeedbackBlock(block.data(), 16, Block(time));
    return Rms(Side(sound.Render(kRate / 10), 0));
  };
  EXPECT_GT(levelAfterBlock(1.0, false), 0.05);
  EXPECT_LT(levelAfterBlock(1.0625, true), 0.001);
  EXPECT_GT(levelAfterBlock(1.125, false), 0.05);
  // A new time window starts the graph afresh, its sound too.
  graph.OnTimeWindowChanged();
  EXPECT_LT(Rms(Side(sound.Render(kRate / 10), 0)), 0.001);
  graph.StopDisplay();
  graph.ReleaseFeedbackSounds();  // before the sound system goes
  TheProgramFeedback() = ProgramFeedback{};
}

// A graph without a threshold still gives the feedback its sound: the
// sound follows the value rather than a side of a threshold.
TEST_F(LinegraphTest, AGraphWithoutAThresholdSoundsItsFeedback) {
  using namespace sound_test;
  MemorySystem sound;
  SoundFeedbackThrough(sound);
  CLinegraphInstrument& graph = LoadOneLine();
  graph.m_feedback.sides[0].kind = kWaveFiles;
  graph.m_feedback.sides[0].fileCount = 1;
  graph.m_feedback.slots[0].fileName = u"a.wav";
  graph.LoadFeedbackSounds();
  graph.StartDisplay();
  std::vector<float> block(16, 8.0f);
  graph.ProcessFeedbackBlock(block.data(), 16, Block(1.0));
  EXPECT_GT(Rms(Side(sound.Render(kRate / 10), 0)), 0.05);
  graph.StopDisplay();
  graph.ReleaseFeedbackSounds();  // before the sound system goes
  TheProgramFeedback() = ProgramFeedback{};
}

// A graph whose colour follows an inhibition and that has no threshold
// sounds the sample where its block's last decimation step begins: the
// sample the trace draws there. Its volume rises with the value over the
// scale (0 to 10).
TEST_F(LinegraphTest, WithoutAThresholdTheSoundFollowsTheLastDrawnStepOfTheBlock) {
  using namespace sound_test;
  MemorySystem sound;
  SoundFeedbackThrough(sound);
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) { r.ColorChange = 1; });
  graph.m_feedback.sides[0].kind = kWaveFiles;
  graph.m_feedback.sides[0].fileCount = 1;
  graph.m_feedback.sides[0].mode = 1;
  graph.m_feedback.slots[0].fileName = u"a.wav";
  graph.LoadFeedbackSounds();
  graph.StartDisplay();
  // 2048 Hz over the two-second window: blocks of 128 samples drawn every
  // fourth sample, the last step starting at sample 124.
  constexpr int kBlock = 128;
  auto levelAfter = [&](double time, const std::vector<float>& block) {
    graph.ProcessFeedbackBlock(block.data(), kBlock, Block(time, 2048));
    return Rms(Side(sound.Render(kRate / 10), 0));
  };
  const double loud = levelAfter(1.0, std::vector<float>(kBlock, 8.0f));
  std::vector<float> block(kBlock, 8.0f);
  block[124] = 2.0f;
  const double quiet = levelAfter(1.0625, block);
  EXPECT_GT(loud, 0.05);
  EXPECT_NEAR(quiet / loud, 2.0 / 8.0, 0.05);
  graph.StopDisplay();
  graph.ReleaseFeedbackSounds();  // before the sound system goes
  TheProgramFeedback() = ProgramFeedback{};
}

// ---- Review ----

// A screen whose label editor answers the next of its answers (none:
// cancelled) and records what it was asked.
struct LabellingHost : CTestHost {
  struct Ask {
    int type;
    std::int64_t timeMs;
  };
  bool EditMarkerLabel(CWnd*, CString& label, int type, std::int64_t timeMs) override {
    asked.push_back({type, timeMs});
    if (answers.empty()) return false;
    label = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  std::vector<CString> answers;
  std::vector<Ask> asked;
};

class LinegraphReviewTest : public LinegraphTest {
 protected:
  void SetUp() override {
    LinegraphTest::SetUp();
    TheReviewState().sessionMode = kSessionReview;
    TheReviewState().timeWindow = 60;
    TheReviewState().sessionLength = 130;
  }
  void TearDown() override {
    TheReviewState() = ReviewState{};
    LinegraphTest::TearDown();
  }
  CLinegraphInstrument* Load() {
    LabellingHost& screen = OpenScreen<LabellingHost>();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().empty()) return nullptr;
    return static_cast<CLinegraphInstrument*>(screen.Instruments()[0]);
  }
  CLinegraphInstrument& LoadOneLine() {
    AddPhysical(1, u"EMG");
    AddLine(1, 1);
    CLinegraphInstrument* graph = Load();
    if (!graph) throw std::runtime_error("no graph");
    return *graph;
  }
  // One line with a "Tarea" mark at 12 s, and where the mouse finds it: the
  // mark's x and the plot's middle.
  struct MarkedLine {
    CLinegraphInstrument& graph;
    int markX = 0;
    int middle = 0;
  };
  MarkedLine LoadOneLineWithAMark() {
    AddSessionEvent(12, 3, u"Tarea");
    MarkedLine line{LoadOneLine()};
    const RECT plot = line.graph.Chart()->PlotRect();
    line.middle = (plot.top + plot.bottom) / 2;
    int unused = 0;
    EXPECT_TRUE(line.graph.Chart()->DataToPixel(1, 12, 0, line.markX, unused));
    return line;
  }
  LabellingHost& Labels() { return *static_cast<LabellingHost*>(host); }
  using EventList = std::vector<std::pair<int, std::u16string>>;
  // The store's events as (type, label), head to tail.
  static EventList Events() {
    EventList found;
    for (POSITION p = GetSessionEventList().GetHeadPosition(); p;) {
      const auto* event = static_cast<const TSessionEvent*>(GetSessionEventList().GetNext(p));
      found.emplace_back(event->type, std::u16string(EventLabelText(event->label).GetString()));
    }
    return found;
  }
  // The store as a second review finds it: saved, emptied and read back.
  EventList EventsAfterSave() {
    const CString path = g_strDataRoot + u"\\Events.dat";
    EXPECT_TRUE(SaveSessionEventsFile(path));
    ClearSessionEventList();
    EXPECT_TRUE(LoadSessionEventsFile(path));
    return Events();
  }
};

// A screen whose recording holds 7.5 on channel 1 at every time.
struct RecordingHost : CTestHost {
  double GetChannelValue(int channel, double) override { return channel == 1 ? 7.5 : acq::kNoData; }
};

// In review a bar child of the line stands at the recording's value at the
// review time, not at a value the graph was last given; an element kept in
// the row of a channel without an algorithm does not make it an array.
TEST_F(LinegraphReviewTest, ABarChildShowsTheRecordingsValueAtTheReviewTime) {
  const struct {
    const char* name;
    short arrayItem;
    bool atWindowStart;
  } cases[] = {{"line_bar_child_review", -1, false}, {"line_bar_child_review_kept_item", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddPhysical(1, u"EMG");
    AddLine(1, 1, [&](CRecLinegraph& r) { r.ArrayItem = c.arrayItem; });
    AddBarChild(2, 1);
    CTestHost& screen = OpenScreen<RecordingHost>();
    screen.LoadScreenInstruments(false, true);
    ASSERT_EQ(screen.Instruments().size(), 2u);
    auto& child = *static_cast<CBarChildInstrument*>(screen.Instruments()[1]);
    child.StartDisplay();
    TheReviewState().reviewTime = c.atWindowStart ? screen.m_reviewWindowStart : 3.0;
    ExpectChildBarAtThreeQuarters(child, RGB(128, 128, 128), c.name);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

TEST_F(LinegraphReviewTest, MarkersHideOneAnotherAtTheSameTimeAndUserKindsCanBeHidden) {
  CLinegraphInstrument& graph = LoadOneLine();
  const charts::ChartData& data = graph.Chart()->Data(1);
  graph.AddEventMarkerLine(10, 1, u"");
  graph.AddEventMarkerLine(10, 5, u"");  // hidden under the marker
  EXPECT_TRUE(data.IsShown(7));
  EXPECT_FALSE(data.IsShown(8));
  graph.AddEventMarkerLine(20, 2, u"");
  graph.AddEventMarkerLine(20, 11, u"");  // hides the previous one
  EXPECT_FALSE(data.IsShown(9));
  EXPECT_TRUE(data.IsShown(10));
  EXPECT_EQ(data.Y(7, 1), 20000);
  EXPECT_EQ(data.Y(7, 2), -20000);

  TheReviewState().eventLook.labelColors[0] = RGB(1, 1, 1);
  TheReviewState().eventLook.labelColors[3] = RGB(3, 3, 3);
  graph.AddEventMarkerLine(30, 12, u"a1");
  graph.AddEventMarkerLine(31, 12, u"C");
  EXPECT_EQ(graph.Chart()->Style(1, 11).color, RGB(1, 1, 1));
  EXPECT_EQ(graph.Chart()->Style(1, 12).color, RGB(3, 3, 3));

  graph.EndMarkerEdit();
  graph.m_hideNonSystemEvents = true;
  graph.AddEventMarkerLine(40, 12, u"A");
  graph.AddEventMarkerLine(40, 2, u"");
  EXPECT_EQ(data.SeriesCount(), 7);  // only kind 2
}

TEST_F(LinegraphReviewTest, SegmentsAreBandsOnlyForAllChannelsOrTheGraphsOwn) {
  CLinegraphInstrument& graph = LoadOneLine();
  const charts::ChartData& bands = graph.Chart()->Data(2);
  for (int channel : {-1, 1, 2}) host->BroadcastSegment(5, 8, channel);
  ASSERT_EQ(bands.SeriesCount(), 2);
  EXPECT_EQ(bands.LastPoint(1), 5);
  EXPECT_EQ(bands.X(1, 3), 8);
  EXPECT_EQ(bands.Y(1, 1), 0);  // from 0 without two-polarity
  EXPECT_EQ(bands.Y(1, 2), 20000);
}

// What the session window broadcasts reaches the line graph: a removed
// mark's line goes, unless user kinds are hidden (the line there is
// another mark's); a segment's band goes when it is removed or passed to
// another channel.
TEST_F(LinegraphReviewTest, TheSessionWindowsRemovalsTakeMarkLinesAndBandsOff) {
  CLinegraphInstrument& graph = LoadOneLine();
  const charts::ChartData& lines = graph.Chart()->Data(1);
  const charts::ChartData& bands = graph.Chart()->Data(2);
  const struct {
    const char* what;
    bool hideUserKinds;
    int kindOfLine;
    int removedKind;
    bool lineStays;
  } marks[] = {
      {"area In", false, 9, 9, false},
      {"user event", false, 1, 1, false},
      {"user kind while hidden", true, 2, 9, true},
      {"system kind while hidden", true, 2, 2, false},
  };
  for (const auto& c : marks) {
    SCOPED_TRACE(c.what);
    graph.EndMarkerEdit();
    graph.m_hideNonSystemEvents = c.hideUserKinds;
    graph.AddEventMarkerLine(10, c.kindOfLine, u"A");
    ASSERT_TRUE(lines.IsShown(7));
    host->BroadcastRemoveEventMarker(10, c.removedKind, u"A");
    EXPECT_EQ(lines.IsShown(7), c.lineStays);
  }

  const struct {
    const char* what;
    int channel;           // the segment's channel as the removal gives it
    bool passedToChannel;  // SelectSegment: the segment went to `channel`
    bool bandStays;
  } segments[] = {
      {"removed for all channels", -1, false, false},
      {"removed for this channel", 1, false, false},
      {"removed for another channel", 2, false, true},
      {"passed to another channel", 2, true, false},
      {"passed to this channel", 1, true, true},
  };
  for (const auto& c : segments) {
    SCOPED_TRACE(c.what);
    graph.Chart()->Data(2).SetSeriesCount(0);
    host->BroadcastSegment(5, 8, -1);
    host->BroadcastSegment(10, 12, -1);
    TSessionSegment segment{5, 8, c.channel};
    ReviewState& state = TheReviewState();
    state.segmentStart = 5;
    state.segmentEnd = 8;
    state.segmentChannel = c.channel;
    if (c.passedToChannel) {
      TheLinegraphDrag().rejection = &segment;
      host->BroadcastSelectSegment();
      TheLinegraphDrag().rejection = nullptr;
    } else {
      host->BroadcastRemoveSegment();
    }
    EXPECT_EQ(bands.IsShown(1), c.bandStays);
    EXPECT_TRUE(bands.IsShown(2));
  }
}

// A pair's marks that become an area are drawn in the area's line.
TEST_F(LinegraphReviewTest, AMarkWhoseKindChangesTakesTheNewKindsLine) {
  CLinegraphInstrument& graph = LoadOneLine();
  EventMarkerLook& look = TheReviewState().eventLook;
  look.onColor = RGB(0, 200, 0);
  look.pattern[6] = 2;   // On
  look.pattern[8] = 5;   // area In
  look.width[8] = 3;
  graph.AddEventMarkerLine(4, 7, u"");
  graph.AddEventMarkerLine(6, 1, u"");
  ASSERT_EQ(graph.Chart()->Style(1, 7).color, RGB(0, 200, 0));
  host->BroadcastMarkerLine(4, 7, 9);
  const charts::SeriesStyle in = graph.Chart()->Style(1, 7);
  EXPECT_EQ(in.pattern, static_cast<charts::LinePattern>(5));
  EXPECT_EQ(in.lineWidth, 3);
  EXPECT_EQ(in.color, graph.Chart()->Style(1, 8).color);  // the marks' own colour, as a user event's
  // The line at that time is no On line any more: a second change finds none.
  const charts::SeriesStyle user = graph.Chart()->Style(1, 8);
  host->BroadcastMarkerLine(6, 7, 10);
  EXPECT_EQ(graph.Chart()->Style(1, 8), user);
}

// Clearing the segments on every graph takes the bands and the highlighted
// selection off the picture.
TEST_F(LinegraphReviewTest, ClearingTheSegmentsTakesBandsAndTheSelectionOff) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  host->BroadcastSegment(5, 8, -1);
  const RECT plot = graph.Chart()->PlotRect();
  const int y = (plot.top + plot.bottom) / 2;
  int from = 0, to = 0, unused = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 30, 0, from, unused));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 40, 0, to, unused));
  const HWND chart = graph.m_chart.GetSafeHwnd();
  const COLORREF plain = RenderProbe(chart, "plain").At((from + to) / 2, y);
  graph.OnChartLButtonDown(MK_LBUTTON | MK_SHIFT, from, y);
  graph.OnChartMouseMoved(MK_LBUTTON | MK_SHIFT, to, y);
  ASSERT_NE(RenderProbe(chart, "selected").At((from + to) / 2, y), plain);
  host->BroadcastClearSegmentSelection();
  EXPECT_EQ(RenderProbe(chart, "cleared").At((from + to) / 2, y), plain);
  EXPECT_EQ(graph.Chart()->Data(2).SeriesCount(), 0);
}

TEST_F(LinegraphReviewTest, AnAreaSelectionOpensItsMenuWhereTheButtonIsReleased) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  const RECT plot = graph.Chart()->PlotRect();
  int from = 0, to = 0, unused = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 30, 0, from, unused));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 40, 0, to, unused));
  const int pressed = plot.top + 10, released = plot.top + 20;
  responder.OnPopupMenu(0);
  graph.OnChartLButtonDown(MK_LBUTTON | MK_SHIFT, from, pressed);
  graph.OnChartMouseMoved(MK_LBUTTON | MK_SHIFT, to, released);
  graph.OnChartLButtonUp(MK_SHIFT, to, released);
  ASSERT_FALSE(responder.Requests().empty());
  const win32::ModalRequest menu = responder.Requests().back();
  ASSERT_EQ(menu.kind, win32::ModalKind::PopupMenu);
  CPoint expected(to, released);
  graph.m_chart.ClientToScreen(&expected);
  EXPECT_EQ(menu.point.x, expected.x);
  EXPECT_EQ(menu.point.y, expected.y);
}

TEST_F(LinegraphReviewTest, TheCrossOfAZoomGoesWhenAMoveFindsAltLetGo) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  const RECT plot = graph.Chart()->PlotRect();
  const int x = (plot.left + plot.right) / 2, y = (plot.top + plot.bottom) / 2;
  charts::ChartListener* events = graph.Chart()->Listener();
  ::SendMessage(graph.m_hWnd, WM_SYSKEYDOWN, VK_MENU, 0);
  events->OnChartMouseMove(0, 4, x, y);
  EXPECT_EQ(graph.Chart()->CursorFor(charts::HoverState::Plot), ::LoadCursor(nullptr, IDC_CROSS));
  // ALT was let go over another window: the next move over the chart finds
  // it up.
  events->OnChartMouseMove(0, 0, x, y);
  EXPECT_EQ(graph.Chart()->CursorFor(charts::HoverState::Plot), ::LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(LinegraphReviewTest, ADoubleClickMovesTheReplayCursorAtItsRelease) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  const RECT plot = graph.Chart()->PlotRect();
  int x = 0, unused = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 35, 0, x, unused));
  const POINT at{x, (plot.top + plot.bottom) / 2};
  win32::test::Click(graph.m_chart.m_hWnd, at);
  EXPECT_EQ(TheReviewState().reviewTime, 0.0) << "a single click away from the cursor leaves it";
  win32::test::DoubleClick(graph.m_chart.m_hWnd, at);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, graph.PixelToTime(x));
  EXPECT_NEAR(TheReviewState().reviewTime, 35, 1);
}

// Converting one pair asks its label first; a mark without a partner is
// refused with a message and stays as it was.
TEST_F(LinegraphReviewTest, AnOnOffMarkWithoutAPartnerIsNotConverted) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  const RECT plot = graph.Chart()->PlotRect();
  const struct {
    const char* what;
    std::vector<std::pair<double, int>> marks;
    double hovered;
    EventList after;
    bool refused;
  } cases[] = {
      {"pair from its On", {{10, 7}, {20, 8}}, 10, {{9, u"Tarea"}, {10, u"Tarea"}}, false},
      {"pair from its Off", {{10, 7}, {20, 8}}, 20, {{9, u"Tarea"}, {10, u"Tarea"}}, false},
      {"On alone", {{10, 7}}, 10, {{7, u""}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSessionEventList();
    for (const auto& [time, kind] : c.marks) AddSessionEvent(time, kind, u"");
    int x = 0, unused = 0;
    ASSERT_TRUE(graph.Chart()->DataToPixel(1, c.hovered, 0, x, unused));
    graph.OnChartMouseMoved(0, x, (plot.top + plot.bottom) / 2);
    ASSERT_TRUE(TheLinegraphDrag().hoveredMark);
    Labels().asked.clear();
    Labels().answers = {u"Tarea"};
    win32::ScriptedResponder user;
    user.OnMessageBox(u"", IDOK);
    graph.OnGraphCommand(CLinegraphInstrument::kConvertPair);
    ASSERT_EQ(Labels().asked.size(), 1u);
    EXPECT_EQ(Labels().asked[0].type, 9);  // an area's label, kept unique
    EXPECT_EQ(Events(), c.after);
    const auto requests = user.Requests();
    ASSERT_EQ(requests.size(), c.refused ? 1u : 0u);
    if (c.refused) EXPECT_EQ(requests[0].text, LoadLangString(6136).GetString());
  }
}

TEST_F(LinegraphReviewTest, PixelsGiveTimesWithinTheWindowAndTheSession) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.m_windowStart = 100;
  graph.UpdateTimeAxis();
  const RECT plot = graph.Chart()->PlotRect();
  EXPECT_DOUBLE_EQ(graph.PixelToTime(plot.left - 20), 100);
  EXPECT_LE(graph.PixelToTime(plot.right - 1), 130);
  EXPECT_GT(graph.PixelToTime(plot.right - 1), 128);
  EXPECT_NEAR(graph.PixelToTime(plot.left + (plot.right - plot.left) / 4), 115, 0.5);
}

// A band dragged over the plot shows its times and values, refilled from
// the recording (here a ramp of ten per second at 256 Hz).
TEST_F(LinegraphReviewTest, AZoomBandShowsItsTimesAndValuesFromTheRecording) {
  struct RecordingHost : CTestHost {
    const float* GetChannelBlock(int, double start, double length, int& count, BlockHeader& header, int,
                                 float&) override {
      count = static_cast<int>(length * 256);
      samples.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) samples[static_cast<size_t>(i)] = static_cast<float>(10.0 * (start + (i + 1) / 256.0));
      header.time = start;
      header.period = 1.0 / 256;
      header.effectiveRate = 256;
      return samples.data();
    }
    std::vector<float> samples;
  };
  AddPhysical(1, u"EMG");
  AddLine(1, 1, [](CRecLinegraph& r) {
    r.YMin = 0;
    r.YMax = 1000;
  });
  OpenScreen<RecordingHost>().LoadScreenInstruments(false, true);
  ASSERT_EQ(host->Instruments().size(), 1u);
  auto& graph = *static_cast<CLinegraphInstrument*>(host->Instruments()[0]);
  graph.UpdateTimeAxis();
  charts::Chart2D& chart = *graph.Chart();
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(chart.DataToPixel(1, 20.0, 300.0, left, top));
  ASSERT_TRUE(chart.DataToPixel(1, 40.0, 100.0, right, bottom));
  graph.ZoomToRect(RECT{left, top, right, bottom});
  const charts::ChartAxis& y = chart.EditAxis(charts::AxisId::Y);
  EXPECT_NEAR(y.minimum, 100.0, 5.0);
  EXPECT_NEAR(y.maximum, 300.0, 5.0);
  const charts::ChartData& data = chart.Data(1);
  ASSERT_GT(data.LastPoint(1), 10);
  for (int point : {1, data.LastPoint(1)}) {
    const double t = data.X(1, point);
    EXPECT_GE(t, 19.5) << point;
    EXPECT_LE(t, 40.5) << point;
    EXPECT_NEAR(data.Y(1, point), 10.0 * t, 0.5) << point;
  }
}

TEST_F(LinegraphReviewTest, AreasMayNotNestAndTheirMarksMayNotPassTheirPartners) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  responder.OnMessageBox(u"", IDOK);
  AddSessionEvent(10, 9, u"A");
  AddSessionEvent(20, 10, u"A");
  EXPECT_FALSE(graph.CanPlaceAreaMark(15));
  EXPECT_TRUE(graph.CanPlaceAreaMark(25));
  TheReviewState().areaOpen = true;
  TheReviewState().openAreaLabel = u"B";
  AddSessionEvent(25, 9, u"B");
  EXPECT_FALSE(graph.CanPlaceAreaMark(24));
  EXPECT_TRUE(graph.CanPlaceAreaMark(30));

  // Placing an In mark inside the closed area is refused with 6083.
  TheReviewState().areaOpen = false;
  int x = 0, unused = 0;
  graph.Chart()->DataToPixel(1, 15, 0, x, unused);
  graph.SetEventMarkAt(x);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(LoadLangString(6083).GetString()));

  // Dragging the Out mark of A before its In mark puts it back (6130).
  const RECT plot = graph.Chart()->PlotRect();
  int outX = 0, inX = 0, y = (plot.top + plot.bottom) / 2;
  graph.Chart()->DataToPixel(1, 20, 0, outX, unused);
  graph.Chart()->DataToPixel(1, 10, 0, inX, unused);
  graph.OnChartMouseMoved(0, outX, y);
  ASSERT_TRUE(TheLinegraphDrag().hoveredMark);
  graph.OnChartLButtonDown(MK_LBUTTON, outX, y);
  EXPECT_EQ(TheLinegraphDrag().kind, CLinegraphInstrument::kDragMark);
  graph.OnChartMouseMoved(MK_LBUTTON, inX - 3, y);
  std::vector<double> outTimes;
  for (POSITION p = GetSessionEventList().GetHeadPosition(); p;) {
    const auto* event = static_cast<const TSessionEvent*>(GetSessionEventList().GetNext(p));
    if (event->type == 10 && EventLabelText(event->label) == u"A") outTimes.push_back(event->time);
  }
  EXPECT_EQ(outTimes, std::vector<double>{20});
  EXPECT_FALSE(TheLinegraphDrag().captured);
  ASSERT_EQ(responder.Requests().size(), 2u);
  EXPECT_NE(responder.Requests()[1].text.find(u"10.000"), std::u16string::npos);
}

TEST_F(LinegraphReviewTest, EventCommandsChangeTheStoreAndEveryGraphRedrawsItsMarks) {
  AddPhysical(1, u"EMG");
  AddLine(1, 1);
  AddMulti(2, {1});
  CLinegraphInstrument* first = Load();
  ASSERT_TRUE(first);
  auto& second = *static_cast<CLinegraphInstrument*>(host->Instruments()[1]);
  AddSessionEvent(1, 1, u"");
  AddSessionEvent(2, 7, u"");
  AddSessionEvent(3, 8, u"");
  AddSessionEvent(4, 9, u"X");
  AddSessionEvent(5, 10, u"X");
  TheReviewState().areaOpen = true;
  auto kinds = [] {
    std::vector<int> found;
    for (POSITION p = GetSessionEventList().GetHeadPosition(); p;)
      found.push_back(static_cast<TSessionEvent*>(GetSessionEventList().GetNext(p))->type);
    return found;
  };
  responder.OnMessageBox(u"", IDYES);
  Labels().answers = {u"T"};
  first->OnGraphCommand(CLinegraphInstrument::kConvertTemporary);
  EXPECT_EQ(kinds(), (std::vector<int>{1, 1, 1, 9, 10}));
  EXPECT_EQ(second.Chart()->Data(1).SeriesCount(), 6 + 5);  // the other graph shows them too
  first->OnGraphCommand(CLinegraphInstrument::kDeleteAreaMarks);
  EXPECT_EQ(kinds(), (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(TheReviewState().areaOpen);
  first->OnGraphCommand(CLinegraphInstrument::kDeleteUserEvents);
  EXPECT_TRUE(kinds().empty());
  EXPECT_EQ(first->Chart()->Data(1).SeriesCount(), 6);

  AddSessionSegment(1, 2, 1);
  AddSessionSegment(3, 4, -1);
  host->BroadcastRefreshSegments(-1);
  EXPECT_EQ(first->Chart()->Data(2).SeriesCount(), 2);
  first->OnGraphCommand(CLinegraphInstrument::kDeleteAllRejections);
  EXPECT_EQ(first->Chart()->Data(2).SeriesCount(), 0);
}

// Every bulk delete asks its question first: No leaves the store as it
// was, Yes removes what the command names and the bands show it.
TEST_F(LinegraphReviewTest, BulkDeletesAskTheirQuestionAndActOnlyOnYes) {
  using G = CLinegraphInstrument;
  CLinegraphInstrument& graph = LoadOneLine();
  const std::vector<int> allKinds = {1, 9, 10};
  const struct {
    const char* what;
    int command;
    int question;
    std::vector<int> kindsOnYes;
    int segmentsOnYes;
  } cases[] = {
      {"all rejections", G::kDeleteAllRejections, 1028, allKinds, 0},
      {"the channel's rejections", G::kDeleteChannelRejections, 1450, allKinds, 1},
      {"user events", G::kDeleteUserEvents, 6138, {9, 10}, 2},
      {"area marks", G::kDeleteAreaMarks, 6184, {1}, 2},
  };
  for (const auto& c : cases)
    for (const INT_PTR answer : {IDNO, IDYES}) {
      SCOPED_TRACE(std::string(c.what) + (answer == IDYES ? ", yes" : ", no"));
      ClearSessionEventList();
      ClearSessionSegmentList();
      AddSessionEvent(1, 1, u"");
      AddSessionEvent(4, 9, u"X");
      AddSessionEvent(5, 10, u"X");
      AddSessionSegment(1, 2, 1);
      AddSessionSegment(3, 4, -1);
      host->BroadcastRefreshSegments(-1);
      win32::ScriptedResponder user;
      user.OnMessageBox(u"", answer);
      graph.OnGraphCommand(c.command);
      ASSERT_EQ(user.Requests().size(), 1u);
      EXPECT_EQ(user.Requests()[0].text, std::u16string(LoadLangString(c.question).GetString()));
      EXPECT_EQ(user.Requests()[0].type & MB_TYPEMASK, UINT(MB_YESNO));
      std::vector<int> kinds;
      for (const auto& [kind, label] : Events()) kinds.push_back(kind);
      const bool yes = answer == IDYES;
      EXPECT_EQ(kinds, yes ? c.kindsOnYes : allKinds);
      EXPECT_EQ(GetSessionSegmentCount(), yes ? c.segmentsOnYes : 2);
      EXPECT_EQ(graph.Chart()->Data(2).SeriesCount(), yes ? c.segmentsOnYes : 2);
    }
}

// The bulk conversions ask their question, then one label (of a temporary
// marker, at no time), and number the marks they change from 1 in list
// order; a No or a cancelled label changes nothing. The converted marks,
// no longer temporary, are saved and a second review reads them back.
TEST_F(LinegraphReviewTest, BulkConversionsNumberTheirMarksUnderOneLabel) {
  using G = CLinegraphInstrument;
  CLinegraphInstrument& graph = LoadOneLine();
  const struct {
    const char* what;
    int command;
    int question;
    std::vector<std::pair<double, int>> marks;
    CString label;
    EventList converted;
  } cases[] = {
      {"pairs to areas", G::kConvertAllPairs, 6137, {{1, 7}, {2, 8}, {3, 7}, {4, 8}, {5, 7}, {6, 8}}, u"Base",
       {{9, u"Base1"}, {10, u"Base1"}, {9, u"Base2"}, {10, u"Base2"}, {9, u"Base3"}, {10, u"Base3"}}},
      {"temporary markers to user events", G::kConvertTemporary, 6140, {{1, 1}, {2, 7}, {3, 8}, {4, 7}}, u"Mark",
       {{1, u""}, {1, u"Mark1"}, {1, u"Mark2"}, {1, u"Mark3"}}},
  };
  enum class Reply { No, YesButCancel, YesAndLabel };
  for (const auto& c : cases)
    for (const Reply reply : {Reply::No, Reply::YesButCancel, Reply::YesAndLabel}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(static_cast<int>(reply)));
      ClearSessionEventList();
      for (const auto& [time, kind] : c.marks) AddSessionEvent(time, kind, u"");
      const EventList before = Events();
      Labels().asked.clear();
      Labels().answers.clear();
      if (reply == Reply::YesAndLabel) Labels().answers = {c.label};
      win32::ScriptedResponder user;
      user.OnMessageBox(LoadLangString(c.question).GetString(), reply == Reply::No ? IDNO : IDYES, 1);
      graph.OnGraphCommand(c.command);
      EXPECT_EQ(user.Requests().size(), 1u);
      ASSERT_EQ(Labels().asked.size(), reply == Reply::No ? 0u : 1u);
      if (reply != Reply::No) {
        EXPECT_EQ(Labels().asked[0].type, 7);
        EXPECT_EQ(Labels().asked[0].timeMs, -1);
      }
      if (reply != Reply::YesAndLabel) {
        EXPECT_EQ(Events(), before);
        continue;
      }
      EXPECT_EQ(Events(), c.converted);
      EXPECT_EQ(EventsAfterSave(), c.converted);
    }
}

// Converting all pairs leaves an On mark without its Off as it is, and says
// that it could not be converted.
TEST_F(LinegraphReviewTest, ConvertingAllPairsTellsOfAnOnMarkWithoutItsOff) {
  CLinegraphInstrument& graph = LoadOneLine();
  for (const auto& [time, kind] : std::vector<std::pair<double, int>>{{1, 7}, {2, 8}, {3, 7}})
    AddSessionEvent(time, kind, u"");
  Labels().answers = {u"Base"};
  win32::ScriptedResponder user;
  user.OnMessageBox(LoadLangString(6137).GetString(), IDYES, 1);
  user.OnMessageBox(u"", IDOK);
  graph.OnGraphCommand(CLinegraphInstrument::kConvertAllPairs);
  ASSERT_EQ(user.Requests().size(), 2u);
  EXPECT_EQ(user.Requests()[1].text, std::u16string(LoadLangString(6136).GetString()));
  EXPECT_EQ(Events(), (EventList{{9, u"Base1"}, {10, u"Base1"}, {7, u""}}));
}

// The event mark command asks the label of a user event at the click's time
// and adds (and shows) the event only when the label is confirmed.
TEST_F(LinegraphReviewTest, AnEventMarkIsAddedOnlyWithAConfirmedLabel) {
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  const charts::ChartData& marks = graph.Chart()->Data(1);
  const int drawn = marks.SeriesCount();
  int x = 0, unused = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 30, 0, x, unused));
  const double time = graph.PixelToTime(x);
  const CPoint click(x, 10);
  graph.OnGraphCommand(CLinegraphInstrument::kAddEventMark, click);
  ASSERT_EQ(Labels().asked.size(), 1u);
  EXPECT_EQ(Labels().asked[0].type, 1);
  EXPECT_EQ(Labels().asked[0].timeMs, static_cast<std::int64_t>(time * 1000));
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(marks.SeriesCount(), drawn);
  Labels().answers = {u"Tarea"};
  graph.OnGraphCommand(CLinegraphInstrument::kAddEventMark, click);
  EXPECT_EQ(Events(), (EventList{{1, u"Tarea"}}));
  EXPECT_EQ(marks.SeriesCount(), drawn + 1);
  EXPECT_EQ(EventsAfterSave(), (EventList{{1, u"Tarea"}}));
}

// An area stays whole: a new name for its In names its Out too, and
// deleting the In of an open area closes it, so that the next mark starts
// a new area.
TEST_F(LinegraphReviewTest, AnAreaKeepsItsPairAcrossRenameAndDelete) {
  using G = CLinegraphInstrument;
  CLinegraphInstrument& graph = LoadOneLine();
  graph.UpdateTimeAxis();
  const RECT plot = graph.Chart()->PlotRect();
  const int middle = (plot.top + plot.bottom) / 2;
  auto hover = [&](double time) {
    int x = 0, unused = 0;
    EXPECT_TRUE(graph.Chart()->DataToPixel(1, time, 0, x, unused));
    graph.OnChartMouseMoved(0, x, middle);
    EXPECT_TRUE(TheLinegraphDrag().hoveredMark) << time;
    return x;
  };
  AddSessionEvent(10, 9, u"A");
  AddSessionEvent(20, 10, u"A");
  hover(10);
  Labels().answers = {u"Basal"};
  graph.OnGraphCommand(G::kEditLabel);
  EXPECT_EQ(Events(), (EventList{{9, u"Basal"}, {10, u"Basal"}}));
  const int outX = hover(20);
  EXPECT_EQ(PoppedTipText(graph.MarkerTipWindow(), graph.m_chart.GetSafeHwnd(), outX, middle), u"Salida: Basal");

  // An open area renamed keeps its In findable for the Out to come.
  ReviewState& state = TheReviewState();
  state.multiSettingsSession = true;
  state.areaOpen = true;
  state.openAreaLabel = u"C";
  AddSessionEvent(30, 9, u"C");
  const int inX = hover(30);
  EXPECT_EQ(PoppedTipText(graph.MarkerTipWindow(), graph.m_chart.GetSafeHwnd(), inX, middle), u"Entrada: C");
  Labels().answers = {u"Tarea"};
  graph.OnGraphCommand(G::kEditLabel);
  EXPECT_EQ(state.openAreaLabel, u"Tarea");
  int x = 0, unused = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 40, 0, x, unused));
  EXPECT_TRUE(graph.CanPlaceAreaMark(graph.PixelToTime(x)));

  hover(30);
  graph.OnGraphCommand(G::kDeleteMark);
  EXPECT_FALSE(state.areaOpen);
  Labels().answers = {u"D"};
  graph.SetEventMarkAt(x);  // a new In, not the refusal of a nested area
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_EQ(Events(), (EventList{{9, u"Basal"}, {10, u"Basal"}, {9, u"D"}}));
  EXPECT_TRUE(state.areaOpen);
}

TEST_F(LinegraphReviewTest, AMarkUnderTheMouseShowsItsLabelAsTheChartsTip) {
  const auto [graph, markX, middle] = LoadOneLineWithAMark();
  ASSERT_TRUE(graph.MarkerTipWindow());
  auto tipAt = [&](int x) {
    graph.OnChartMouseMoved(0, x, middle);
    return PoppedTipText(graph.MarkerTipWindow(), graph.m_chart.GetSafeHwnd(), x, middle);
  };
  EXPECT_EQ(tipAt(markX + 1), u"Tarea");
  EXPECT_TRUE(TheLinegraphDrag().hoveredMark);
  EXPECT_EQ(tipAt(markX + 30), u"");
  EXPECT_EQ(tipAt(markX), u"Tarea");
  graph.HideMarkerTip();
  EXPECT_FALSE(TheLinegraphDrag().hoveredMark);
  EXPECT_FALSE(IsWindowVisible(graph.MarkerTipWindow()));
}

// A settings-change mark shows, line and tip, only while the session replays
// its changes; then a rejection mark of its time shows the settings mark's
// line and the tip names it, otherwise the tip names the rejection.
TEST_F(LinegraphReviewTest, ASettingsMarkHasALineAndATipOnlyWhileTheSessionReplaysItsChanges) {
  AddSessionEvent(12, 5, u"Rechazo");
  AddSessionEvent(12, 11, u"(V101) Ganancia");
  AddSessionEvent(30, 11, u"(V102) Filtro");
  CLinegraphInstrument& graph = LoadOneLine();
  const RECT plot = graph.Chart()->PlotRect();
  const int middle = (plot.top + plot.bottom) / 2;
  int at12 = 0, at30 = 0, unused = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 12, 0, at12, unused));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 30, 0, at30, unused));
  const auto tipAt = [&](int x) {
    graph.OnChartMouseMoved(0, x, middle);
    return PoppedTipText(graph.MarkerTipWindow(), graph.m_chart.GetSafeHwnd(), x, middle);
  };
  const struct {
    bool replaying;
    const char16_t *tipAt12, *tipAt30;
  } cases[] = {{true, u"(V101) Ganancia", u"(V102) Filtro"}, {false, u"Rechazo", u""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replaying ? "replaying" : "not replaying");
    TheReviewState().multiSettingsSession = c.replaying;
    // Hiding the user's marks and showing them again redraws every mark.
    for (int i = 0; i < 2; ++i) graph.OnGraphCommand(CLinegraphInstrument::kHideNonSystemEvents, CPoint(0, 0));
    EXPECT_EQ(tipAt(at12), c.tipAt12);
    EXPECT_EQ(tipAt(at30), c.tipAt30);
    graph.HideMarkerTip();
    RenderProbe probe(graph.m_chart.m_hWnd, c.replaying ? "settings_mark_replayed" : "settings_mark_hidden");
    const COLORREF background = probe.At(at30 + 15, middle);
    const RECT column{at30, plot.top + 1, at30 + 1, plot.bottom - 1};
    const int marked = (column.bottom - column.top) - probe.Count(background, column);
    if (c.replaying) EXPECT_GT(marked, 0);
    else EXPECT_EQ(marked, 0);
  }
}

// A refresh of the review window, which may move the marks, takes the tip
// of the mark under the mouse away.
TEST_F(LinegraphReviewTest, ARefreshOfTheReviewWindowHidesTheMarksTip) {
  const auto [graph, markX, middle] = LoadOneLineWithAMark();
  graph.OnChartMouseMoved(0, markX + 1, middle);
  ASSERT_EQ(PoppedTipText(graph.MarkerTipWindow(), graph.m_chart.GetSafeHwnd(), markX + 1, middle), u"Tarea");
  graph.RefreshFromSettings();
  EXPECT_FALSE(IsWindowVisible(graph.MarkerTipWindow()));
  EXPECT_FALSE(TheLinegraphDrag().hoveredMark);
}

// The report prints the event marks black, all but a setting mark, whose
// colour tells its label; back on the screen each mark has its colour again.
TEST_F(LinegraphReviewTest, TheReportPrintsTheMarksBlackButASettingMarkAndTheScreenColoursThemAgain) {
  AddPhysical(1, u"EMG");
  AddLine(1, 1, [](CRecLinegraph& r) { r.BackgroundColor = RGB(0, 0, 0); });
  CLinegraphInstrument& graph = *Load();
  constexpr COLORREF kLabelA = RGB(0, 200, 0), kOn = RGB(255, 128, 0), kBlack = RGB(0, 0, 0);
  TheReviewState().eventLook.labelColors[0] = kLabelA;
  TheReviewState().eventLook.onColor = kOn;
  const struct {
    double time;
    int kind;
    const char16_t* label;
    COLORREF screen, report;
  } marks[] = {{20, 1, u"", ContrastColor(RGB(0, 0, 0)), kBlack},
               {30, 12, u"A", kLabelA, kLabelA},
               {40, 7, u"", kOn, kBlack}};
  for (const auto& mark : marks) AddSessionEvent(mark.time, mark.kind, mark.label);
  graph.RedrawEventMarks();
  auto colourShown = [&](double time, COLORREF colour, const char* name) {
    int x = 0, top = 0, bottom = 0;
    EXPECT_TRUE(graph.Chart()->DataToPixel(1, time, 10, x, top));
    EXPECT_TRUE(graph.Chart()->DataToPixel(1, time, 0, x, bottom));
    RenderProbe probe(graph.m_chart.m_hWnd, name);
    return probe.Count(colour, RECT{x, top + 2, x + 1, bottom - 2});
  };
  for (const auto& mark : marks) {
    SCOPED_TRACE(mark.kind);
    EXPECT_GT(colourShown(mark.time, mark.screen, "linegraph_marks_screen"), 5);
    graph.ConfigureChart(CLinegraphInstrument::kReportLook);
    EXPECT_GT(colourShown(mark.time, mark.report, "linegraph_marks_report"), 5);
    graph.ConfigureChart(CLinegraphInstrument::kReportLook);  // a second report before the screen look
    graph.ConfigureChart(CLinegraphInstrument::kScreenLook);
    EXPECT_GT(colourShown(mark.time, mark.screen, "linegraph_marks_screen_again"), 5);
  }
}

// The bands of a line graph are the stored segments: a rejection that an
// older segment covers draws nothing, one that overlaps it shows as one
// band from the first start to the last end.
TEST_F(LinegraphReviewTest, ARejectedAreaShowsTheStoredSegmentsItJoins) {
  const struct {
    const char* name;
    double start, end;
    std::vector<double> edges, noEdges;  // seconds where a band's side shows, and where none does
  } cases[] = {{"covered", 2, 3, {1, 5}, {2, 3}},
               {"overlapping", 4, 8, {1, 8}, {4, 5}},
               {"apart", 10, 12, {1, 5, 10, 12}, {}}};
  CLinegraphInstrument& graph = LoadOneLine();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSessionSegmentList();
    AddSessionSegment(1, 5, 1);
    host->BroadcastRefreshSegments(1);
    graph.m_selectionStart = c.start;
    graph.m_selectionEnd = c.end;
    graph.SetRejectedArea();
    const RECT plot = graph.Chart()->PlotRect();
    auto greyAt = [&](double time) {
      int x = 0, unused = 0;
      EXPECT_TRUE(graph.Chart()->DataToPixel(1, time, 0, x, unused));
      RenderProbe probe(graph.m_chart.m_hWnd, "linegraph_rejection");
      return probe.Count(CLinegraphInstrument::kBandColor, RECT{x - 1, plot.top + 2, x + 2, plot.bottom - 2});
    };
    for (double edge : c.edges) EXPECT_GT(greyAt(edge), 5) << edge;
    for (double edge : c.noEdges) EXPECT_EQ(greyAt(edge), 0) << edge;
  }
}

TEST_F(LinegraphReviewTest, AMultiLineGraphRefusesRejectedAreas) {
  AddPhysical(1, u"EMG");
  AddMulti(1, {1});
  CLinegraphInstrument* graph = Load();
  ASSERT_TRUE(graph);
  responder.OnMessageBox(u"", IDOK);
  graph->m_selectionStart = 10;
  graph->m_selectionEnd = 20;
  graph->SetRejectedArea();
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, std::u16string(LoadLangString(1024).GetString()));
  EXPECT_EQ(GetSessionSegmentCount(), 0);
  graph->AddSegment();
  EXPECT_EQ(graph->Chart()->Data(2).SeriesCount(), 6);  // no band either
}

TEST_F(LinegraphReviewTest, GuidesFollowAConstantsHistoryOrAChannelsSamplesInAMultiSettingsReview) {
  CopyTemplate("Settings.emp", "SettingsTemp.dat");
  const CString settingsPath = g_strDataRoot + u"\\SettingsTemp.dat";
  AddRow<CRecVCSettings>(settingsPath, [](CRecVCSettings& r) {
    r.VChannelNumber = 101;
    r.Constant2 = 40;
  });
  AddRow<CRecGeneralConstant>(settingsPath, [](CRecGeneralConstant& r) {
    r.ConstantNumber = 501;
    r.Value = 7;
  });
  ASSERT_TRUE(WriteSessionFileTrailer(settingsPath, false, true));
  const struct {
    int number;
    int code;
    float value;
  } reads[] = {{101, 0, 40}, {501, 0, 7}, {102, 5, 0}, {502, 3, 0}};
  for (const auto& read : reads) {
    float value = 0;
    EXPECT_EQ(CLinegraphInstrument::ReadLinkedSettingValue(read.number, value), read.code) << read.number;
    if (read.code == 0) EXPECT_EQ(value, read.value) << read.number;
  }

  // Channel 101 as recorded: 3, a gap, then 4, two samples a second.
  struct RecordingHost : CTestHost {
    const float* GetChannelBlock(int channel, double, double, int& count, BlockHeader& header, int,
                                 float&) override {
      if (channel != 101) return nullptr;
      count = static_cast<int>(samples.size());
      header.time = 0.0;
      header.period = 0.5;
      return samples.data();
    }
    std::vector<float> samples = {3.0f, acq::kNoData, 4.0f};
  };
  // An instrument on screen that reads general constant 501.
  struct ConstantReader : CTestInstrument {
    using CTestInstrument::CTestInstrument;
    int GetChannelNumber() override { return 501; }
  };
  AddPhysical(1, u"EMG");
  AddVirtual(101, 12);
  AddLine(2, 101);
  AddMulti(1, {1, 0, 0, 0, 1}, [](CRecMultiLine& r) {
    r.Y1Threshold1 = r.Y1Threshold2 = r.Y2Threshold1 = r.Y2Threshold2 = TRUE;
    r.ShowInReviewY1Guide1 = r.ShowInReviewY2Guide1 = r.ShowInReviewY2Guide2 = TRUE;
    r.Y1Guide1Type = 2;  // follows the constant that control 3 reads
    r.Y1Guide1ParentID = 3;
    r.Y2Guide2Type = 2;  // follows the channel that control 2 reads
    r.Y2Guide2ParentID = 2;
    r.Y1Threshold1Value = 45;
    r.Y2Threshold1Value = 12;
  });
  RecordingHost& screen = OpenScreen<RecordingHost>();
  screen.LoadScreenInstruments(false, true);
  AddTestInstrument<ConstantReader>(3);
  auto* graph = static_cast<CLinegraphInstrument*>(screen.FindInstrument(-1, 1, true));
  ASSERT_TRUE(graph);
  TVirtChannelSettings block{};
  AddMultiSettingsEntry(10, 501, kMultiSettingsValue, block, 60);
  AddMultiSettingsEntry(20, 501, kMultiSettingsBlock, block, 0);
  AddMultiSettingsEntry(25, 502, kMultiSettingsValue, block, 99);
  AddMultiSettingsEntry(30, 501, kMultiSettingsBoth, block, 50);
  const charts::ChartData& y1 = graph->Chart()->Data(1);
  const charts::ChartData& y2 = graph->Chart()->Data(2);

  graph->ApplyGuideLines();  // not a multi-settings session: left as they are
  EXPECT_FALSE(y1.IsShown(CLinegraphInstrument::kGuide1));
  TheReviewState().multiSettingsSession = true;
  graph->ApplyGuideLines();
  const std::vector<std::pair<double, double>> steps = {{0, 7},   {10, 7},  {10, 60},
                                                        {30, 60}, {30, 50}, {CLinegraphInstrument::kLineEnd, 50}};
  ASSERT_TRUE(y1.IsShown(CLinegraphInstrument::kGuide1));
  ASSERT_EQ(y1.Points(CLinegraphInstrument::kGuide1), int(steps.size()));
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(y1.X(CLinegraphInstrument::kGuide1, int(i) + 1), steps[i].first) << i;
    EXPECT_EQ(y1.Y(CLinegraphInstrument::kGuide1, int(i) + 1), steps[i].second) << i;
  }
  EXPECT_FALSE(y1.IsShown(CLinegraphInstrument::kGuide2));  // not shown in review
  EXPECT_TRUE(y2.IsShown(CLinegraphInstrument::kGuide1));   // a fixed guide at its value
  EXPECT_EQ(y2.Y(CLinegraphInstrument::kGuide1, 2), 12);
  // The guide that follows a channel draws its valid samples at their times.
  ASSERT_EQ(y2.Points(CLinegraphInstrument::kGuide2), 2);
  EXPECT_EQ(y2.X(CLinegraphInstrument::kGuide2, 1), 0.0);
  EXPECT_EQ(y2.Y(CLinegraphInstrument::kGuide2, 1), 3.0);
  EXPECT_EQ(y2.X(CLinegraphInstrument::kGuide2, 2), 1.0);
  EXPECT_EQ(y2.Y(CLinegraphInstrument::kGuide2, 2), 4.0);

  // Without the working copy the source cannot be read: reported, drawn at 0.
  std::filesystem::remove(dir.path() / "SettingsTemp.dat");
  responder.OnMessageBox(u"", IDOK);
  graph->ApplyGuideLines();
  ASSERT_FALSE(responder.Requests().empty());  // the open reports the missing file first
  EXPECT_NE(responder.Requests().back().text.find(u"Error 1."), std::u16string::npos);
  EXPECT_EQ(y1.Y(CLinegraphInstrument::kGuide1, 1), 0);
  EXPECT_EQ(y1.Y(CLinegraphInstrument::kGuide1, 3), 60);
  ClearMultiSettingsList();
  TheReviewState().multiSettingsSession = false;
}

// ---- Menus and commands ----

namespace menus {

using G = CLinegraphInstrument;

struct MenuCase {
  const char* what;
  int kind;
  std::function<void(G&, ReviewState&)> state;
  std::vector<std::pair<UINT, Item>> items;
  std::vector<std::pair<UINT, int>> texts;
};

class LinegraphMenuTest : public LinegraphTest {
 protected:
  // One graph of each kind on virtual channel 101 and physical channel 1.
  void CheckMenus(const std::vector<MenuCase>& cases) {
    AddPhysical(1, u"EMG");
    AddVirtual(101, 2);
    AddLine(1, 1);
    AddMulti(2, {101, 1});
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    ASSERT_EQ(screen.Instruments().size(), 2u);
    ReviewState& review = TheReviewState();
    for (const MenuCase& c : cases) {
      SCOPED_TRACE(c.what);
      G& graph = *static_cast<G*>(screen.Instruments()[c.kind == G::kSingleLine ? 0 : 1]);
      graph.m_running = graph.m_paused = graph.m_autoScaling = graph.m_template = false;
      graph.m_selectionShown = false;
      graph.OnChannelSetChanged(0, 0);
      review = ReviewState{};
      review.timeWindow = 2.0;
      c.state(graph, review);
      CMenu loaded;
      const RECT plot = graph.Chart()->PlotRect();
      const HMENU menu = graph.BuildContextMenu(loaded, CPoint(plot.left + 5, plot.top + 5));
      ASSERT_NE(menu, nullptr);
      for (const auto& [id, expected] : c.items) EXPECT_EQ(ItemOf(menu, id), expected) << "item " << id;
      for (const auto& [id, text] : c.texts) {
        CString shown;
        CMenu::FromHandle(menu)->GetMenuString(id, shown, MF_BYCOMMAND);
        EXPECT_EQ(shown, LoadLangString(text)) << "item " << id;
      }
    }
  }
};

TEST_F(LinegraphMenuTest, TheLiveMenuOffersItsItemsByKindAndSessionState) {
  CheckMenus({
      {"one channel, stopped, with a threshold", G::kSingleLine,
       [](G& g, ReviewState&) { g.m_guides[0].on = true; },
       {{G::kShowConnection, Item::Enabled}, {G::kEditVirtualSettings, Item::Greyed}, {8084, Item::Absent},
        {G::kSettings, Item::Enabled}, {G::kEditSound, Item::Enabled}, {G::kOutputAbove, Item::Checked},
        {G::kMute, Item::Greyed}, {G::kRange, Item::Enabled}, {G::kTemplateWidth, Item::Greyed},
        {G::kIncreaseScale, Item::Enabled}, {G::kSelectItem, Item::Greyed}},
       {{G::kSettings, 1078}, {G::kOutputAbove, 1122}, {G::kRange, 1433}, {G::kMute, 2212}}},
      {"one channel beside a MIDI splitter", G::kSingleLine,
       [](G& g, ReviewState& session) {
         g.m_guides[0].on = true;
         session.splitterPresent = true;
       },
       {{G::kSettings, Item::Enabled}, {G::kEditSound, Item::Greyed}}, {}},
      {"one channel, two thresholds, started and paused", G::kSingleLine,
       [](G& g, ReviewState& session) {
         g.m_guides[0].on = g.m_guides[1].on = true;
         session.running = session.paused = g.m_running = g.m_paused = g.m_template = true;
       },
       {{G::kSettings, Item::Enabled}, {G::kRange, Item::Enabled}, {G::kTemplateWidth, Item::Enabled},
        {G::kEditSound, Item::Greyed}},
       {{G::kOutputAbove, 1148}, {G::kOutputBelow, 1149}}},
      // A pause that goes on processing leaves the graph running.
      {"one channel, paused with processing on", G::kSingleLine,
       [](G& g, ReviewState& session) {
         session.running = session.paused = g.m_running = g.m_template = true;
       },
       {{G::kSettings, Item::Enabled}, {G::kRange, Item::Enabled}, {G::kTemplateWidth, Item::Enabled},
        {G::kEditSound, Item::Greyed}},
       {}},
      // A replay stopped in its pause may leave the graph paused.
      {"one channel running, the graph left paused", G::kSingleLine,
       [](G& g, ReviewState& session) { session.running = g.m_running = g.m_paused = g.m_template = true; },
       {{G::kSettings, Item::Greyed}, {G::kRange, Item::Greyed}, {G::kTemplateWidth, Item::Greyed}}, {}},
      {"one channel, running with automatic scaling", G::kSingleLine,
       [](G& g, ReviewState& session) {
         g.m_guides[0].on = false;
         session.running = g.m_running = g.m_autoScaling = true;
       },
       {{G::kOutputAbove, Item::Absent}, {G::kAutoScale, Item::Checked}, {G::kIncreaseScale, Item::Greyed},
        {G::kDecreaseScale, Item::Greyed}, {G::kSettings, Item::Greyed}},
       {{G::kSettings, 1083}}},
      {"several channels with a virtual one", G::kMultiLine,
       [](G& g, ReviewState&) { g.m_scalesToGuides = true; },
       {{G::kEditVirtualSettings, Item::Absent}, {8084, Item::Enabled}, {8085, Item::Greyed}, {8086, Item::Absent},
        {G::kEditSound, Item::Absent}, {G::kOutputAbove, Item::Absent}, {G::kMute, Item::Absent},
        {G::kRange, Item::Checked}, {G::kTemplateWidth, Item::Absent}},
       {{G::kRange, 6276}}},
      {"several channels while running", G::kMultiLine,
       [](G& g, ReviewState& session) { session.running = g.m_running = true; },
       {{G::kEditVirtualSettings, Item::Greyed}, {8084, Item::Absent}}, {}},
  });
}

// In a session the channel set's records decide which inputs of a
// multi-line graph open their virtual channel's settings; a single line
// leaves its one channel to the screen.
TEST_F(LinegraphMenuTest, TheSessionsChannelSetDecidesWhichInputsOfferTheirSettings) {
  const VirtualChannelLookup holds101 = [](int channel) -> std::optional<VirtualChannelRecord> {
    if (channel != 101) return std::nullopt;
    return VirtualChannelRecord{0, 2};
  };
  const VirtualChannelLookup holdsNone = [](int) -> std::optional<VirtualChannelRecord> { return std::nullopt; };
  CheckMenus({
      {"the set holds the virtual input", G::kMultiLine,
       [&](G& g, ReviewState&) { EXPECT_TRUE(g.TakeVirtualChannels(holds101)); },
       {{G::kEditVirtualSettings, Item::Absent}, {8084, Item::Enabled}, {8085, Item::Greyed}}, {}},
      {"the set lacks it", G::kMultiLine, [&](G& g, ReviewState&) { EXPECT_TRUE(g.TakeVirtualChannels(holdsNone)); },
       {{G::kEditVirtualSettings, Item::Greyed}, {8084, Item::Absent}}, {}},
      {"one line", G::kSingleLine, [&](G& g, ReviewState&) { EXPECT_FALSE(g.TakeVirtualChannels(holds101)); },
       {{G::kEditVirtualSettings, Item::Greyed}}, {}},
  });
}

TEST_F(LinegraphMenuTest, TheReviewMenusOfferMarkAreaAndRejectionItemsByTheStore) {
  CheckMenus({
      {"review, nothing stored", G::kSingleLine,
       [](G&, ReviewState& r) { r.sessionMode = kSessionReview; },
       {{G::kAddEventMark, Item::Enabled}, {G::kAreaMark, Item::Greyed}, {G::kEditLabel, Item::Greyed},
        {G::kDeleteAllRejections, Item::Greyed}, {G::kDeleteChannelRejections, Item::Greyed},
        {G::kRange, Item::Enabled}, {G::kHideNonSystemEvents, Item::Enabled}},
       {{G::kAreaMark, 6079}, {G::kAddEventMark, 1013}}},
      {"review, an open area and the channel's rejection", G::kSingleLine,
       [](G& g, ReviewState& r) {
         r.sessionMode = kSessionReview;
         r.multiSettingsSession = r.areaOpen = true;
         g.m_hideNonSystemEvents = true;
         AddSessionSegment(1, 2, 1);
         AddSessionEvent(3, 1, u"");
       },
       {{G::kAreaMark, Item::Enabled}, {G::kDeleteAllRejections, Item::Enabled},
        {G::kDeleteChannelRejections, Item::Enabled}, {G::kDeleteUserEvents, Item::Enabled},
        {G::kHideNonSystemEvents, Item::Checked}},
       {{G::kAreaMark, 6080}}},
      {"review, several channels", G::kMultiLine, [](G&, ReviewState& r) { r.sessionMode = kSessionReview; },
       {{G::kRange, Item::Absent}, {G::kReviewTemplateWidth, Item::Absent}, {8084, Item::Enabled}}, {}},
      {"review, an area selected on several channels", G::kMultiLine,
       [](G& g, ReviewState& r) {
         r.sessionMode = kSessionReview;
         g.m_selectionShown = true;
       },
       {{G::kAreaStatistics, Item::Enabled}, {G::kAreaReject, Item::Greyed}, {G::kAreaZoom, Item::Enabled},
        {G::kAddEventMark, Item::Absent}},
       {{G::kAreaReject, 1027}}},
  });
}

TEST_F(LinegraphTest, ReviewMenusOpenOnlyInsideThePlot) {
  CLinegraphInstrument& graph = LoadOneLine();
  TheReviewState().sessionMode = kSessionReview;
  CMenu loaded;
  EXPECT_EQ(graph.BuildContextMenu(loaded, CPoint(-5, -5)), nullptr);
}

TEST_F(LinegraphTest, CommandsWriteTheirColumnsAtOnceAndReportAMissingRow) {
  CLinegraphInstrument& graph = LoadOneLine([](CRecLinegraph& r) { r.OutputAbove = TRUE; });
  auto row = [&] {
    CRecLinegraph record(&host->ScreenDatabase());
    EXPECT_EQ(OpenInstrumentRow(record, 1), CInstrument::kLoaded);
    return std::make_pair(bool(record.OutputAbove), bool(record.MuteSound));
  };
  graph.OnGraphCommand(G::kOutputBelow);
  EXPECT_FALSE(row().first);
  {
    CADODatabase& database = host->ScreenDatabase();
    CRecLinegraph record(&database);
    ASSERT_EQ(OpenInstrumentRow(record, 1, false), CInstrument::kLoaded);
    record.OutputAbove = TRUE;  // changed behind the graph's back
    record.Update();
  }
  graph.OnGraphCommand(G::kOutputBelow);  // already below: nothing written
  EXPECT_TRUE(row().first);

  // The sound dialog's OK sets the feedback flag and writes it at once.
  responder.OnDialog(CSoundFileSelect::IDD, IDCANCEL);
  responder.OnDialog(CSoundSelect::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    HWND list = GetDlgItem(hwnd, CSoundSelect::kAboveKindId);
    SendMessage(list, CB_SETCURSEL, 1, 0);  // MIDI songs; their chooser is cancelled
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CSoundSelect::kAboveKindId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    auto* dialog = static_cast<CSoundSelect*>(CWnd::FromHandlePermanent(hwnd));
    dialog->Sides[CSoundSelect::kAbove].files[0] = u"tune.mid";
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  }, 1);
  graph.OnGraphCommand(G::kEditSound);
  EXPECT_TRUE(graph.m_audioFeedback);
  {
    CRecLinegraph record(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(record, 1), CInstrument::kLoaded);
    EXPECT_TRUE(record.AudioFeedback);
  }
  graph.OnGraphCommand(G::kMute);
  EXPECT_TRUE(row().second);

  host->ScreenDatabase().Execute(u"DELETE FROM Linegraph");
  responder.OnMessageBox(u"", IDOK);
  graph.OnGraphCommand(G::kMute);
  ASSERT_EQ(responder.Requests().size(), 3u);  // the sound dialog, its file chooser, then the missing row
  EXPECT_EQ(responder.Requests()[2].text, std::u16string(LoadLangString(1036).GetString()));
}

TEST_F(LinegraphTest, TheTemplateWidthIsWrittenAtOnceAndWidensASingleTemplateLine) {
  WriteTemplate("wave.tpl", 2, {0, 1, 1, 2});
  AddPhysical(1, u"EMG");
  for (const int id : {1, 2})
    AddLine(id, 1, [&](CRecLinegraph& r) {
      r.Template = TRUE;
      r.TemplateName = u"wave.tpl";
      r.TemplateWidth = 2;
      r.ShowAsTwoLines = id == 2;
    });
  ASSERT_TRUE(Load());
  for (const int id : {1, 2}) {
    const bool twoLines = id == 2;
    SCOPED_TRACE(twoLines);
    auto& graph = *static_cast<CLinegraphInstrument*>(host->Instruments()[id - 1]);
    std::u16string label;
    responder.OnDialog(CTemplateTestOptions::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      char16_t text[96] = {};
      GetDlgItemText(hwnd, CTemplateTestOptions::kWidthLabelId, text, 96);
      label = text;
      SendDlgItemMessage(hwnd, CTemplateTestOptions::kWidthSpinId, UDM_SETPOS32, 0, 7);
      SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
    graph.OnGraphCommand(G::kReviewTemplateWidth);
    EXPECT_EQ(label, std::u16string(LoadLangString(twoLines ? 6188 : 6189).GetString()));
    EXPECT_EQ(graph.m_templateWidth, 7);
    EXPECT_EQ(graph.Chart()->Style(1, G::kTemplate).lineWidth, twoLines ? 2 : 7);
    CRecLinegraph row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, id), CInstrument::kLoaded);
    EXPECT_EQ(row.TemplateWidth, 7);
  }
}

// A multi-line graph with inputs on its second axis damps each axis: the
// damping dialog shows both periods and the row keeps both.
TEST_F(LinegraphTest, TheDampingOfBothAxesIsEditedAndStored) {
  AddPhysical(1, u"EMG");
  AddPhysical(2, u"EKG");
  AddMulti(1, {1, 0, 0, 0, 2}, [](CRecMultiLine& r) {
    r.TimePeriod1 = 1.5;
    r.TimePeriod2 = 2.0;
  });
  using G = CLinegraphInstrument;
  CLinegraphInstrument* graph = Load();
  ASSERT_NE(graph, nullptr);
  std::u16string labels[2], periods[2];
  bool secondShown = false;
  responder.OnDialog(CDampingSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    labels[0] = DialogItemText(hwnd, CDampingSettings::kPeriod1LabelId);
    labels[1] = DialogItemText(hwnd, CDampingSettings::kPeriod2LabelId);
    periods[0] = DialogItemText(hwnd, CDampingSettings::kPeriod1Id);
    periods[1] = DialogItemText(hwnd, CDampingSettings::kPeriod2Id);
    secondShown = ::IsWindowVisible(::GetDlgItem(hwnd, CDampingSettings::kPeriod2Id));
    ::SetDlgItemText(hwnd, CDampingSettings::kPeriod2Id, u"3.5");
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  }, 1);
  graph->OnGraphCommand(G::kSettings);
  const std::u16string period = LoadLangString(1081).GetString();
  EXPECT_TRUE(secondShown);
  EXPECT_EQ(labels[0], period + u": Y1");
  EXPECT_EQ(labels[1], period + u": Y2");
  EXPECT_EQ(periods[0], u"1.5");
  EXPECT_EQ(periods[1], u"2");
  CRecMultiLine row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_DOUBLE_EQ(row.TimePeriod1, 1.5);
  EXPECT_DOUBLE_EQ(row.TimePeriod2, 3.5);
}

TEST_F(LinegraphTest, ScaleStepsDoubleAndHalveTheRangeAroundItsCentre) {
  CLinegraphInstrument& graph = LoadOneLine();
  const struct {
    bool increase, twoPolarity;
    double minimum, maximum;
  } cases[] = {{true, true, -5, 15}, {true, false, 0, 20}, {false, false, 2.5, 7.5}};
  for (const auto& c : cases) {
    graph.m_y1Min = 0;
    graph.m_y1Max = 10;
    graph.m_twoPolarity[0] = c.twoPolarity;
    graph.OnGraphCommand(c.increase ? G::kIncreaseScale : G::kDecreaseScale);
    EXPECT_DOUBLE_EQ(graph.m_y1Min, c.minimum);
    EXPECT_DOUBLE_EQ(graph.m_y1Max, c.maximum);
    EXPECT_EQ(graph.Chart()->Axis(charts::AxisId::Y).maximum, c.maximum);
  }
}

}  // namespace menus

namespace templated {

using T = CTemplatedLineInstrument;
using G = CLinegraphInstrument;

class TemplatedLineTest : public LinegraphTest {
 protected:
  // `more` adds what the screen holds beside the graph; `Host` is the
  // screen.
  template <class Host = CTestHost>
  T& LoadTemplated(const std::function<void(CRecTemplatedLinegraph&)>& fill = {},
                   const std::function<void()>& more = {}) {
    AddPhysical(1, u"EMG");
    AddControl(1, T::kType, 0, 0, 400, 200);
    AddRow<CRecTemplatedLinegraph>(screenPath, [&](CRecTemplatedLinegraph& r) {
      r.ControlID = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = kTraceColor;
      r.ConditionColor = kLineConditionColor;
      r.YMin = -10;
      r.YMax = 10;
      r.LineWidth = 2;
      if (fill) fill(r);
    });
    if (more) more();
    CLinegraphInstrument* graph = Load<Host>();
    if (!graph || graph->GetInstrumentType() != T::kType) throw std::runtime_error("no templated line");
    return static_cast<T&>(*graph);
  }
};

// The report prints the time grid grey; back on the screen it takes the
// background's contrast, while the value grid keeps the stored colour.
TEST_F(TemplatedLineTest, TheTimeGridIsGreyInTheReportAndTheBackgroundsContrastAfterIt) {
  constexpr COLORREF kGrid = RGB(0, 200, 0);
  T& graph = LoadTemplated([&](CRecTemplatedLinegraph& r) {
    r.BackgroundColor = RGB(0, 0, 0);
    r.Grid = TRUE;
    r.GridColor = kGrid;
  });
  const HWND chart = graph.m_chart.m_hWnd;
  auto count = [&](COLORREF colour, const char* name) {
    RenderProbe probe(chart, name);
    RECT client{};
    ::GetClientRect(chart, &client);
    return probe.Count(colour, client);
  };
  const int loaded = count(kGrid, "templated_grid_screen");
  const int loadedWhite = count(RGB(255, 255, 255), "templated_grid_screen_white");
  EXPECT_GT(loaded, 20);
  graph.SetReportLook(G::kReportLook);
  EXPECT_GT(count(::GetSysColor(COLOR_BTNFACE), "templated_grid_report"), 20);
  graph.SetReportLook(G::kScreenLook);
  const int after = count(kGrid, "templated_grid_after_report");
  EXPECT_GT(after, 0);
  EXPECT_LT(after, loaded);
  EXPECT_GT(count(RGB(255, 255, 255), "templated_grid_after_report_white"), loadedWhite);
}

// Over its template too the trace goes straight across a gap.
TEST_F(TemplatedLineTest, AGapAddsNoPoint) {
  T& graph = LoadTemplated();
  graph.StartDisplay();
  const float x = acq::kNoData;
  const float block[] = {1, x, x, 4};
  graph.ProcessInputBlock(0, block, 4, Block(1.0, 4));
  EXPECT_EQ(DrawnLineYs(graph.Chart()->Data(1), G::kTrace), (std::vector<double>{1, 4}));
}

// With the threshold's colour change the trace takes the condition colour
// where it crosses the threshold, on the way up as on the way down.
TEST_F(TemplatedLineTest, TheTraceChangesColourWhereItCrossesTheThreshold) {
  T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) {
    r.Threshold = TRUE;
    r.ThresholdValue = 5;
    r.OutputAbove = TRUE;
    r.ColorChange = 2;
  });
  graph.StartDisplay();
  const float before[] = {1, 1};
  graph.ProcessInputBlock(0, before, 2, Block(0.25, 4));
  const float pulse[] = {1, 9, 9, 1};  // up between 0.75 s and 1 s, down between 1.25 s and 1.5 s
  graph.ProcessInputBlock(0, pulse, 4, Block(0.75, 4));
  const struct {
    double time, value;
    COLORREF colour, notColour;
  } points[] = {{0.8125, 3, kTraceColor, kLineConditionColor},
                {0.9375, 7, kLineConditionColor, kTraceColor},
                {1.3125, 7, kLineConditionColor, kTraceColor},
                {1.4375, 3, kTraceColor, kLineConditionColor}};
  RenderProbe probe(graph.m_chart.m_hWnd, "templated_crossing_colours");
  for (const auto& point : points) {
    SCOPED_TRACE(testing::Message() << point.time << " s, " << point.value);
    int x = 0, y = 0;
    ASSERT_TRUE(graph.Chart()->DataToPixel(1, point.time, point.value, x, y));
    const RECT around{x - 2, y - 2, x + 3, y + 3};
    EXPECT_GT(probe.Count(point.colour, around), 0);
    EXPECT_EQ(probe.Count(point.notColour, around), 0);
  }
}

// A cycled template in per cent of the range keeps its cycles where they
// began when the range changes: the course stays in step with the session
// instead of starting again at the window.
TEST_F(TemplatedLineTest, ANewRangeKeepsTheCyclesOfTheTemplateInStep) {
  constexpr COLORREF kTemplate = RGB(255, 0, 255);
  WriteTemplate("saw.tlt", 2, {0, 0, 1.5, 100});  // rises over each 1.5 s cycle
  T& graph = LoadTemplated([&](CRecTemplatedLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"saw.tlt";
    r.TemplateColor = kTemplate;
    r.TemplateWidth = 2;
    r.Relativity = TRUE;
    r.CycleTemplate = TRUE;
    r.AmplitudeRelative = TRUE;
  });
  TheReviewState().displayMode = 1;
  graph.StartDisplay();
  graph.ScrollTo(2.5);  // the next page, 2 .. 4 s, where a cycle begins at 3 s
  graph.OnGraphCommand(G::kIncreaseScale);
  const double minimum = graph.m_y1Min, span = graph.m_y1Max - graph.m_y1Min;
  ASSERT_GT(span, 20);
  auto templateNear = [&](double time, double share, const char* name) {
    int x = 0, y = 0;
    EXPECT_TRUE(graph.Chart()->DataToPixel(2, time, minimum + share * span, x, y));
    RenderProbe probe(graph.m_chart.m_hWnd, name);
    return probe.Count(kTemplate, RECT{x - 2, y - 2, x + 3, y + 3});
  };
  EXPECT_GT(templateNear(3.3, 0.2, "templated_cycles_in_step"), 0);
  EXPECT_EQ(templateNear(3.3, 0.867, "templated_cycles_restarted"), 0);  // a cycle laid from 2 s
}

// In review the replay position is a red dashed line across the plot.
TEST_F(TemplatedLineTest, InReviewTheReplayPositionIsARedDashedLine) {
  TheReviewState().sessionMode = kSessionReview;
  T& graph = LoadTemplated();
  TheReviewState().reviewTime = 40;
  graph.RefreshValue();
  int x = 0, top = 0, bottom = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 40, 10, x, top));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 40, -10, x, bottom));
  RenderProbe probe(graph.m_chart.m_hWnd, "templated_review_marker");
  const int red = probe.Count(RGB(255, 0, 0), RECT{x, top + 2, x + 1, bottom - 2});
  EXPECT_GT(red, (bottom - top) / 3);
  EXPECT_LT(red, bottom - top - 4) << "a solid line";
}

// A report's time slice shorter than the window is pictured at the left of
// a full window, as every other slice, where the line graph zooms to it.
TEST_F(TemplatedLineTest, ATimeRangeShowsAtTheLeftOfAFullWindow) {
  TheReviewState().sessionMode = kSessionReview;
  TheReviewState().timeWindow = 30;
  T& graph = LoadTemplated();
  TheReviewState().timeRangeStart = 100;
  TheReviewState().timeRangeEnd = 102;
  graph.SetTimeRange();
  const RECT plot = graph.Chart()->PlotRect();
  int start = 0, end = 0, full = 0, y = 0;
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 100, 0, start, y));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 102, 0, end, y));
  ASSERT_TRUE(graph.Chart()->DataToPixel(1, 130, 0, full, y));
  EXPECT_NEAR(start, plot.left, 1);
  EXPECT_NEAR(full, plot.right, 2) << "the window's length from the range's start";
  EXPECT_NEAR(end - start, (full - start) / 15.0, 2) << "two seconds of thirty";
}

// Each report slice, refilled from the recording, is scaled to its own
// values, paging or on moving paper, whether the slices lie a window apart
// or closer: a quiet slice after a loud one is pictured at its own size.
TEST_F(TemplatedLineTest, EachReportSliceIsScaledToItsOwnValues) {
  // The recording at 64 Hz: a burst of 50 inside the slices from 100 s and
  // from 200 s, 1 everywhere else.
  struct SliceHost : CTestHost {
    const float* GetChannelBlock(int, double start, double length, int& count, BlockHeader& header, int,
                                 float&) override {
      count = static_cast<int>(length * 64);
      samples.assign(static_cast<size_t>(count), 1.0f);
      if (start == 100 || start == 200) std::fill(samples.begin() + count / 4, samples.begin() + count / 2, 50.0f);
      header.time = start;
      header.period = 1.0 / 64;
      header.effectiveRate = 64;
      return samples.data();
    }
    std::vector<float> samples;
  };
  TheReviewState().sessionMode = kSessionReview;
  TheReviewState().timeWindow = 30;
  T& graph = LoadTemplated<SliceHost>([](CRecTemplatedLinegraph& r) { r.AutoScaling = TRUE; });
  const struct {
    double start, minimum, maximum;
  } slices[] = {{100, 0, 59.8}, {110, 0.8, 1.2}, {200, 0, 59.8}, {300, 0.8, 1.2}};
  for (int mode : {1, 0}) {
    TheReviewState().displayMode = mode;
    for (const auto& slice : slices) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", slice from " << slice.start << " s");
      TheReviewState().timeRangeStart = slice.start;
      TheReviewState().timeRangeEnd = slice.start + 2;
      graph.SetTimeRange();
      const charts::ChartAxis& y = graph.Chart()->Axis(charts::AxisId::Y);
      EXPECT_NEAR(y.minimum, slice.minimum, 1e-9);
      EXPECT_NEAR(y.maximum, slice.maximum, 1e-9);
    }
  }
}

// A trace whose first block begins a sample after the window's start, at
// a live start or in a review window over recorded data, is drawn from
// the window's left edge.
TEST_F(TemplatedLineTest, TheFirstBlockIsDrawnFromTheWindowsLeftEdge) {
  const struct {
    int mode;
    double windowStart;
  } cases[] = {{kSessionLive, 0}, {kSessionReview, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TheReviewState().sessionMode = c.mode;
    T& graph = LoadTemplated();
    graph.StartDisplay();
    graph.MoveTimeWindow(c.windowStart);
    BlockHeader header = Block(c.windowStart + 0.25, 4);
    header.startSpan = 0;  // the recording has data from its start
    const float block[] = {5, 5, 5, 5};
    graph.ProcessInputBlock(0, block, 4, header);
    const RECT plot = graph.Chart()->PlotRect();
    int x = 0, y = 0;
    ASSERT_TRUE(graph.Chart()->DataToPixel(1, c.windowStart, 5.0, x, y));
    EXPECT_EQ(TraceColourAt(graph.m_chart.m_hWnd, plot.left + 3, y, "templated_left_edge"), kTraceColor);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// The plot area keeps fixed margins, wider with the large font, inside the
// chart area that starts 3 pixels down.
// Paging, each block fits the scale to the values since the page began, so
// the first quiet block of a page after a loud one shows at its own size;
// moving paper closes in only at its refit of a window.
TEST_F(TemplatedLineTest, AutoScalingFitsEachPageToItsOwnValues) {
  T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) { r.AutoScaling = TRUE; });
  const struct {
    int mode;
    std::vector<float> seconds;
    double minimum, maximum;
  } cases[] = {
      {1, {100, 100, 1, 1, 1}, 0.8, 1.2},
      {1, {100, 100, 1, 1, 50}, 0, 59.8},  // a loud block of the page widens it again
      {0, {100, 100, 1, 1, 1}, 0, 119.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " ending on " << c.seconds.back());
    TheReviewState().displayMode = c.mode;
    graph.m_y1Min = -10;
    graph.m_y1Max = 10;
    graph.ApplyY1Range();
    const auto [minimum, maximum] = ShownScaleAfter(graph, c.seconds);
    EXPECT_NEAR(minimum, c.minimum, 1e-9);
    EXPECT_NEAR(maximum, c.maximum, 1e-9);
    EXPECT_EQ(graph.Chart()->Axis(charts::AxisId::Y2).maximum, maximum);
  }
}

TEST_F(TemplatedLineTest, ThePlotAreaKeepsItsMarginsForTheFont) {
  const struct {
    bool large;
    RECT margins;  // left, top, right, bottom
  } cases[] = {{false, {45, 16, 25, 21}}, {true, {72, 21, 45, 38}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.large);
    ExpectPlotMargins(LoadTemplated([&](CRecTemplatedLinegraph& r) { r.LargeFont = c.large; }), c.margins, c.large);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// The name shows above the graph on the designer's canvas and, when the
// graph says so, in the session; only in the session does the graph make
// room for it, so that the canvas shows the graph at its session size.
struct DesignCanvas : CTestHost {
  DesignCanvas() { m_designMode = true; }
};

TEST_F(TemplatedLineTest, TheGraphMakesRoomForItsNameOnlyWhenTheSessionShowsIt) {
  const struct {
    bool design, showName, nameShown, roomMade;
  } cases[] = {{false, false, false, false}, {true, false, true, false}, {false, true, true, true}, {true, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.design << c.showName);
    auto fill = [&](CRecTemplatedLinegraph& r) {
      r.ShowInFL = c.showName;
      r.Name = u"EMG line";
    };
    T& graph = c.design ? LoadTemplated<DesignCanvas>(fill) : LoadTemplated(fill);
    CRect chart, caption;
    graph.m_chart.GetWindowRect(&chart);
    graph.ScreenToClient(&chart);
    graph.m_caption.GetWindowRect(&caption);
    EXPECT_EQ((graph.m_caption.GetStyle() & WS_VISIBLE) != 0, c.nameShown);
    EXPECT_EQ(chart.top, c.roomMade ? caption.Height() : 0);
    // Shown, the name is written in the middle, in front of the graph.
    RenderProbe probe(graph.m_hWnd, "templated_name_" + std::to_string(c.design) + std::to_string(c.showName));
    int dark = 0;
    for (int y = 0; y < caption.Height(); ++y)
      for (int x = caption.Width() / 3; x < caption.Width() * 2 / 3; ++x) dark += GetGValue(probe.At(x, y)) < 100;
    EXPECT_EQ(dark > 0, c.nameShown);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// An element the templated line is refused is told in one sentence, and
// the line keeps its element.
TEST_F(TemplatedLineTest, ANoElementChoiceIsRefusedInOneSentence) {
  T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) { r.ArrayItem = 2; });
  responder.OnDialog(CSelectArrayItem::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    static_cast<CSelectArrayItem*>(CWnd::FromHandlePermanent(hwnd))->Items[0] = -1;
    return IDOK;
  }, 1);
  responder.OnMessageBox(u"", IDOK, 1);
  EXPECT_TRUE(graph.OnGraphCommand(T::kSelectItem));
  ASSERT_FALSE(responder.Requests().empty());
  EXPECT_EQ(responder.Requests().back().text, std::u16string(LoadLangString(1118).GetString()));
  EXPECT_EQ(graph.m_inputs[0].arrayItem, 2);
}

TEST_F(TemplatedLineTest, TheTemplateLiesOnTheRightAxisWithTheSignalsRangeAndTheRowKeepsItsColumns) {
  WriteTemplate("course.tlt", 2, {0, 50, 4, 100});
  T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) {
    r.Template = TRUE;
    r.TemplateName = u"course.tlt";
    r.AmplitudeRelative = TRUE;
    r.TemplateColor = RGB(255, 0, 255);
    r.ConstantRange = TRUE;
    r.Range = 20;
    r.YMax = 99;  // never read with a constant range
    r.Threshold = TRUE;
    r.ThresholdValue = 2;
  });
  EXPECT_DOUBLE_EQ(graph.m_y1Max, 10);
  const charts::Chart2D& chart = *graph.Chart();
  EXPECT_EQ(chart.Group(2).axis, charts::AxisId::Y2);
  EXPECT_EQ(chart.Axis(charts::AxisId::Y2).minimum, -10);
  EXPECT_EQ(chart.Axis(charts::AxisId::Y2).maximum, 10);
  ASSERT_EQ(chart.Data(2).LastPoint(1), 2);
  EXPECT_DOUBLE_EQ(chart.Data(2).Y(1, 1), 0.0);  // 50 % of -10 .. 10
  EXPECT_EQ(chart.Data(1).SeriesCount(), 4);
  EXPECT_TRUE(chart.Data(1).IsShown(3));  // threshold line 1
  EXPECT_FALSE(chart.Data(1).IsShown(4));

  graph.m_y1Min = -4;
  graph.m_guides[1].on = true;
  EXPECT_TRUE(graph.SaveToDatabase());
  CRecTemplatedLinegraph row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.YMin, -4);
  EXPECT_TRUE(row.DualThreshold);
  EXPECT_EQ(static_cast<COLORREF>(row.TemplateColor), RGB(255, 0, 255));
}

TEST_F(TemplatedLineTest, ANumericChildTakesTheConditionColourInsideTheBand) {
  T& graph = LoadTemplated(
      [](CRecTemplatedLinegraph& r) {
        r.Threshold = TRUE;
        r.ThresholdValue = 5;
        r.DualThreshold = TRUE;
        r.Threshold2Value = 2;
        r.OutputAbove = TRUE;
        r.ColorChange = 1;
      },
      [this] { AddNumericChild(2, 1); });
  ExpectChildFollowsCondition(graph, {3.0f, 8.0f}, "templated_child");
}

// The line's one condition flag colours both its followers alike: a
// numeric child's text and a bar child's bar take their condition colours
// while the threshold's condition holds for the current value and the
// trace changes colour at all, by the threshold (2) or by an inhibiting
// source (1) whatever that source says; with a fixed trace colour (0)
// neither does.
TEST_F(TemplatedLineTest, BothFollowersShowTheLinesOwnConditionWhileItsTraceChangesColour) {
  constexpr COLORREF kBarColor = RGB(128, 128, 128), kBarAbove = RGB(255, 0, 0);
  const struct {
    int colorChange;
    bool outputAbove, inhibited, condition;
    const char* name;
  } cases[] = {
      {2, true, false, true, "templated_followers_output"},
      {2, false, false, false, "templated_followers_no_output"},
      {1, true, false, true, "templated_followers_not_inhibited"},
      {1, false, true, false, "templated_followers_inhibited"},
      {0, true, false, false, "templated_followers_no_colour_change"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    host = nullptr;
    SetUp();
    T& graph = LoadTemplated(
        [&](CRecTemplatedLinegraph& r) {
          r.YMin = 0;
          r.Threshold = TRUE;
          r.ThresholdValue = 5;
          r.OutputAbove = c.outputAbove;
          r.ColorChange = BYTE(c.colorChange);
        },
        [this] {
          AddNumericChild(2, 1);
          AddBarChild(3, 1);
        });
    CTextInstrument* text = nullptr;
    CBarChildInstrument* bar = nullptr;
    for (CInstrument* instrument : host->Instruments()) {
      if (auto* found = dynamic_cast<CTextInstrument*>(instrument)) text = found;
      if (auto* found = dynamic_cast<CBarChildInstrument*>(instrument)) bar = found;
    }
    ASSERT_TRUE(text && bar);
    TheReviewState().running = true;
    graph.StartDisplay();
    text->StartDisplay();
    bar->StartDisplay();
    graph.m_inhibitByChannel = c.inhibited;
    graph.m_inhibited = c.inhibited;
    std::vector<float> block(16, 7.5f);
    graph.ProcessInputBlock(0, block.data(), 16, Block(1.0));
    InputDescriptor clock;
    ASSERT_TRUE(text->GetDataInput(0, clock));
    clock.callback(nullptr, nullptr, 0, clock.context);
    ExpectTextDrawnIn(*text, c.condition ? kLineConditionColor : kTraceColor,
                      c.condition ? kTraceColor : kLineConditionColor, std::string(c.name) + "_text");
    ExpectChildBarAtThreeQuarters(*bar, c.condition ? kBarAbove : kBarColor, std::string(c.name) + "_bar");
    TheReviewState().running = false;
  }
}

TEST_F(TemplatedLineTest, ABandRewardsOnlyValuesStrictlyInsideIt) {
  T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) {
    r.Threshold = TRUE;
    r.ThresholdValue = 5;
    r.DualThreshold = TRUE;
    r.Threshold2Value = 2;
    r.OutputAbove = TRUE;
  });
  const struct {
    bool above;
    float value;
    bool on;
  } cases[] = {{true, 3, true}, {true, 5, false}, {true, 2, false}, {false, 1, true}, {false, 5, false}};
  for (const auto& c : cases) {
    graph.m_outputAbove = c.above;
    EXPECT_EQ(graph.IsOutputCondition(c.value), c.on) << c.above << " " << c.value;
  }
}

// A time-above counter of the line shows the share of blocks whose newest
// value lies above the line's threshold, and starts again when the
// threshold moves.
TEST_F(TemplatedLineTest, ATimeAboveCounterShowsTheShareAboveTheThresholdAndStartsAgainWhenItMoves) {
  T& graph = LoadTemplated(
      [](CRecTemplatedLinegraph& r) {
        r.Threshold = TRUE;
        r.ThresholdValue = 5;
        r.OutputAbove = TRUE;
      },
      [this] {
        AddControl(2, CTextInstrument::kTimeAbove, 0, 210, 160, 40);
        AddText(2);
        AddRow<CRecTimeAboveCounter>(screenPath, [](CRecTimeAboveCounter& r) {
          r.ControlID = 2;
          r.InputInstrumentID = 1;
        });
      });
  ASSERT_EQ(host->Instruments().size(), 2u);
  auto& counter = *static_cast<CTextInstrument*>(host->Instruments()[1]);
  graph.StartDisplay();
  counter.StartDisplay();
  InputDescriptor clock;
  ASSERT_TRUE(counter.GetDataInput(0, clock));
  double time = 1.0;
  auto block = [&](float value) {
    std::vector<float> samples(16, value);
    graph.ProcessInputBlock(0, samples.data(), 16, Block(time));
    clock.callback(nullptr, nullptr, 0, clock.context);
    time += 16.0 / 256;
    return counter.Text();
  };
  // The first block finds the loaded threshold new and starts the count.
  std::vector<CString> shown;
  for (float value : {1.0f, 8.0f, 1.0f, 8.0f}) shown.push_back(block(value));
  EXPECT_EQ(shown, (std::vector<CString>{u"0.0 %", u"100.0 %", u"50.0 %", u"66.7 %"}));
  ScaleInfo info;
  graph.GetScaleInfo(info);
  info.thresholds[0][0] = 6.0f;
  graph.SetScaleInfo(info);
  EXPECT_EQ(block(8.0f), CString(u"0.0 %"));
  EXPECT_EQ(block(8.0f), CString(u"100.0 %"));
}

// The scale controls move a templated line's thresholds during a session,
// while its threshold lines are shown, and not in review.
TEST_F(TemplatedLineTest, TheScaleControlsMoveTheThresholdsOnlyOutsideReview) {
  const struct {
    int mode;
    double stored;
  } cases[] = {{kSessionLive, 6}, {kSessionReview, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    host = nullptr;
    SetUp();
    TheReviewState().sessionMode = c.mode;
    T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) {
      r.Threshold = TRUE;
      r.ThresholdValue = 2;
    });
    ScaleInfo info;
    graph.GetScaleInfo(info);
    info.thresholds[0][0] = 6.0f;
    graph.SetScaleInfo(info);
    ASSERT_TRUE(graph.SaveToDatabase());
    CRecTemplatedLinegraph row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
    EXPECT_EQ(row.ThresholdValue, c.stored);
    TheReviewState().sessionMode = kSessionLive;
  }
}

// Both line kinds keep their feedback sound silent while the inhibiting
// instrument's output is on, though that instrument answers IsOutputActive
// with "thresholds not moved" as a bar graph does.
TEST_F(TemplatedLineTest, AnInhibitingInstrumentsOutputKeepsTheFeedbackSilent) {
  const struct {
    const char* name;
    std::function<CLinegraphInstrument&()> load;
  } cases[] = {
      {"line graph",
       [this]() -> CLinegraphInstrument& {
         return LoadOneLine([](CRecLinegraph& r) {
           r.Threshold = TRUE;
           r.ThresholdValue = 5;
           r.OutputAbove = TRUE;
           r.InhibitByControlID = 2;
         });
       }},
      {"templated line",
       [this]() -> CLinegraphInstrument& {
         return LoadTemplated([](CRecTemplatedLinegraph& r) {
           r.Threshold = TRUE;
           r.ThresholdValue = 5;
           r.OutputAbove = TRUE;
           r.InhibitByControlID = 2;
         });
       }},
  };
  sound_test::MemorySystem sound;
  auto level = [&] {
    const std::vector<float> mix = sound.Render(sound_test::kRate / 10);
    return sound_test::Rms(sound_test::Side(mix, 0)) + sound_test::Rms(sound_test::Side(mix, 1));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TheProgramFeedback() = ProgramFeedback{};
    TheProgramFeedback().system = sound.system;
    std::filesystem::create_directories(dir.path() / "Waves");
    sound_test::WriteToneWav((dir.path() / "Waves" / "tone.wav").string(), 440, sound_test::kRate, sound_test::kRate);
    CLinegraphInstrument& graph = c.load();
    CInstrument* inhibitor = AddTestInstrument(2, 5);  // its IsOutputActive answers false
    FeedbackSide& above = graph.m_feedback.sides[0];
    above.kind = kWaveFiles;
    graph.m_feedback.slots[0].fileName = u"tone.wav";
    above.fileCount = 1;
    graph.LoadFeedbackSounds();
    graph.StartDisplay();
    std::vector<float> samples(16, 8.0f);
    inhibitor->m_outputActive = true;
    graph.ProcessInputBlock(0, samples.data(), 16, Block(1.0));
    EXPECT_LT(level(), 0.01);
    inhibitor->m_outputActive = false;
    graph.ProcessInputBlock(0, samples.data(), 16, Block(1.0 + 16.0 / 256));
    EXPECT_GT(level(), 0.05);  // the same block sounds once the inhibition ends
    TearDown();
    host = nullptr;
    SetUp();
  }
  TheProgramFeedback() = ProgramFeedback{};
}

TEST_F(TemplatedLineTest, InReviewItKeepsTheValueMenuWithoutSessionItemsOrMarks) {
  WriteTemplate("course.tlt", 2, {0, 50, 4, 100});
  T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) {
    r.Threshold = TRUE;
    r.AudioFeedback = TRUE;
    r.OutputAbove = TRUE;
    r.Template = TRUE;
    r.TemplateName = u"course.tlt";
  });
  CMenu live;
  HMENU menu = graph.BuildContextMenu(live, CPoint(0, 0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ItemOf(menu, G::kOutputThird), Item::Absent);
  EXPECT_EQ(ItemOf(menu, G::kOutputAbove), Item::Checked);
  EXPECT_EQ(ItemOf(menu, G::kMute), Item::Enabled);

  TheReviewState().sessionMode = kSessionReview;
  CMenu review;
  menu = graph.BuildContextMenu(review, CPoint(-5, -5));  // anywhere: no review menu of its own
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ItemOf(menu, G::kMute), Item::Absent);
  EXPECT_EQ(ItemOf(menu, G::kOutputAbove), Item::Absent);
  EXPECT_EQ(ItemOf(menu, G::kSettings), Item::Greyed);
  // The range and the template's width may be changed while reviewing.
  EXPECT_EQ(ItemOf(menu, G::kRange), Item::Enabled);
  EXPECT_EQ(ItemOf(menu, G::kTemplateWidth), Item::Enabled);
  EXPECT_EQ(ItemOf(menu, G::kAddEventMark), Item::Absent);
  graph.AddEventMarkerLine(1, 1, u"");
  EXPECT_EQ(graph.Chart()->Data(1).SeriesCount(), 4);
}

// A multi-line graph steps both axes' scales at once: either axis that may
// not go further takes the step off the menu.
TEST_F(LinegraphTest, AMultiLineGraphOffersAScaleStepOnlyWhileBothAxesAllowIt) {
  const struct {
    double y2Maximum;
    Item increase, decrease;
  } cases[] = {{100, Item::Enabled, Item::Enabled}, {30000, Item::Greyed, Item::Enabled},
               {0.0005, Item::Enabled, Item::Greyed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y2Maximum);
    AddPhysical(1, u"EMG");
    AddPhysical(2, u"HR");
    AddMulti(1, {1, 0, 0, 0, 2}, [&](CRecMultiLine& r) { r.Y2Max = c.y2Maximum; });
    CLinegraphInstrument* graph = Load();
    ASSERT_TRUE(graph);
    CMenu loaded;
    const HMENU menu = graph->BuildContextMenu(loaded, CPoint(0, 0));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ItemOf(menu, G::kIncreaseScale), c.increase);
    EXPECT_EQ(ItemOf(menu, G::kDecreaseScale), c.decrease);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// Two polarities do not let the templated line's scale double past a span
// of 20000, as one polarity does not.
TEST_F(TemplatedLineTest, TheScaleDoublesUpToASpanOf20000WhateverThePolarity) {
  const struct {
    double minimum, maximum;
    Item doubling;
  } cases[] = {{-5000, 5000, Item::Enabled}, {-10000, 10000, Item::Greyed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    T& graph = LoadTemplated([&](CRecTemplatedLinegraph& r) {
      r.TwoPolarity = TRUE;
      r.YMin = c.minimum;
      r.YMax = c.maximum;
    });
    CMenu loaded;
    const HMENU menu = graph.BuildContextMenu(loaded, CPoint(0, 0));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ItemOf(menu, G::kIncreaseScale), c.doubling);
    EXPECT_EQ(ItemOf(menu, G::kDecreaseScale), Item::Enabled);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

TEST_F(TemplatedLineTest, TheReportLookPrintsAWhiteTraceBlackAndTheScreenLookColoursItAgain) {
  T& graph = LoadTemplated([](CRecTemplatedLinegraph& r) {
    r.BackgroundColor = RGB(0, 0, 96);
    r.Color = RGB(255, 255, 255);
    r.LineWidth = 3;
  });
  graph.StartDisplay();
  std::vector<float> block(64, 0.0f);
  graph.ProcessInputBlock(0, block.data(), 64, Block(1.0, 64));
  graph.ProcessInputBlock(0, block.data(), 64, Block(1.5, 64));
  const charts::Chart2D& chart = *graph.Chart();
  int x = 0, y = 0;
  ASSERT_TRUE(chart.DataToPixel(1, 1.5, 0.0, x, y));
  auto traceColour = [&](const char* name) { return TraceColourAt(graph.m_chart.m_hWnd, x, y, name); };
  EXPECT_EQ(traceColour("templated_screen"), RGB(255, 255, 255));
  graph.SetReportLook(CLinegraphInstrument::kReportLook);
  EXPECT_EQ(traceColour("templated_report"), RGB(0, 0, 0));
  {
    RenderProbe probe(graph.m_chart.m_hWnd, "templated_report_background");
    EXPECT_EQ(probe.At(x, y - 20), RGB(255, 255, 255));
  }
  graph.SetReportLook(CLinegraphInstrument::kScreenLook);
  EXPECT_EQ(traceColour("templated_screen_again"), RGB(255, 255, 255));
}

}  // namespace templated

}  // namespace
