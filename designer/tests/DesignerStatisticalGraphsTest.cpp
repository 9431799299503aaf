// The trend histogram, correlation, periodic and picture instruments on the
// canvas: their channel rounds, what a new one and a loaded one hold, and
// their previews.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "MenuLines.h"
#include "OfferedChannels.h"
#include "charts/Chart2D.h"
#include "db/ChannelSetRecords.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CLinegraphColors.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/CCorrelationInstrument.h"
#include "designer/design_time/CFFTInstrument.h"
#include "designer/design_time/CHistogramInstrument.h"
#include "designer/design_time/CPeriodicInstrument.h"
#include "designer/design_time/CPictureInstrument.h"
#include "designer/design_time/CSEAInstrument.h"
#include "dialogs/CSelectPicture.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/settings/CScaleSettings.h"
#include "instruments/CSEAInstrument.h"
#include "instruments/ReviewState.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// Selects the rows (by index) of the channel dialog up and presses OK, or
// cancels it for an empty list of rows. The choice must be one the dialog
// takes: it stays up otherwise.
void AnswerChannels(HWND dialog, const std::vector<int>& rows) {
  const HWND list = ::GetDlgItem(dialog, CChannelSelect::kListId);
  // The stored channels come preselected: the user's choice replaces them.
  const int count = int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  // The mask names the selected bit and the state leaves it 0, so each row loses its selection and
  // keeps its other states.
  for (int row = 0; row < count; ++row) {
    LVITEM state{};
    state.stateMask = LVIS_SELECTED;
    ::SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
  // Rows are positions in the list of the current round, not channel numbers: {0} picks 110 where
  // triggers are offered and 120 where coherence is.
  for (const int row : rows) {
    LVITEM state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    ::SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
  testsupport::Click(dialog, rows.empty() ? IDCANCEL : IDOK);
}

// Each test starts with an empty Trend.scr and a channel set holding sensors 1 to 5 and the
// computations 110, 120 and 130. Instruments that a test wants on the canvas are written into the
// screen file first, because the run loads them when it opens the screen.
class DesignerStatisticalGraphs : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    // This global outlives a test, so it is reset here and in TearDown. A test that stops at a
    // failed ASSERT after setting it to 1 would otherwise leave template work switched on for the
    // next one.
    ConversionMode = 0;
    screen = SuitePath(root.AddScreen("Trend.scr"));
    const CString set = SuitePath(root.ChannelSet());
    for (int number = 1; number <= 5; ++number)
      AddRow<CRecPhysChan>(set, [&](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.Description.Format(u"Sensor %d", number);
      });
    // The three differ in algorithm and output type, and the channel rounds tell them apart: 110
    // serves as a trend's control channel, 120 suits the correlation graph and 130 the periodic
    // graph.
    struct Virtual {
      int number, algorithm, outputType;
      const char16_t* name;
    } virtuals[] = {{110, 20, 1, u"Trigger"}, {120, 45, 3, u"Coherence"}, {130, 37, 0, u"Heart period"}};
    for (const Virtual& v : virtuals)
      AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(v.number);
        r.AlgorithmID = BYTE(v.algorithm);
        r.OutputType = BYTE(v.outputType);
        r.Input1 = 1;
        r.InputSamplingRate = 256;
        r.Description = v.name;
      });
  }
  void TearDown() override {
    // The review state is global too; clearing its pointer keeps it from naming an instrument that
    // went away with the test's canvas.
    TheReviewState().currentInstrument = nullptr;
    ConversionMode = 0;
  }

  // The instrument's place on the screen: side by side in one row.
  void AddControlRow(int id, int type) { designertest::AddControlRow(screen, id, type, 10 + 220 * (id - 1)); }

  // An instrument needs two rows with the same id: the general one with its type and place, and
  // its own with its settings. The defaults are set before fill runs, so a test can override any
  // of them, as the loading test does with control channel 0. Id 1 stands at x 10 and id 2 at 230.
  void AddHistogram(int id, const std::function<void(CRecHistogram&)>& fill) {
    // The leading :: picks the global class; the design namespace has a class of the same name.
    AddControlRow(id, ::CHistogramInstrument::kType);
    AddRow<CRecHistogram>(screen, [&](CRecHistogram& r) {
      r.ControlID = short(id);
      r.ControlChannelNumber = 110;
      r.ControlChannelDescription = u"Trigger";
      r.YMin = 0;
      r.YMax = 20;
      r.XMax = 20;
      fill(r);
    });
  }

  // Built like the trend's rows, but without a channel: unless fill says otherwise, the average
  // has just its id and a Y maximum of 10.
  void AddEventAverage(int id, const std::function<void(CRecSEAInstrument&)>& fill) {
    AddControlRow(id, ::CSEAInstrument::kType);
    AddRow<CRecSEAInstrument>(screen, [&](CRecSEAInstrument& r) {
      r.ControlID = short(id);
      r.YMax = 10;
      fill(r);
    });
  }

  // The cast gives null both for an id that is not on the canvas and for an instrument of another
  // type, so callers check the result before using it.
  static design::CHistogramInstrument* Histogram(CEditor* canvas, int id) {
    return dynamic_cast<design::CHistogramInstrument*>(canvas->FindInstrument(-1, id, true));
  }

  DataRoot root;
  CString screen;
};

// A new trend asks three times: for Y1, for Y2 and for the control channel. The first answer
// selects five sensors, one too many. A message box refuses the fifth, the axis ends with four,
// and no extra channel dialog comes up, so the count of rounds stays 3. Cancelling the second
// round leaves Y2 empty without giving up the trend.
TEST_F(DesignerStatisticalGraphs, ANewTrendTakesUpToFourChannelsAnAxisAndAControlChannel) {
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Set before the trend is made, because the colours of a new instrument are chosen against this
  // background.
  canvas->m_defaultInstrumentColor = RGB(0, 0, 0);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  int round = 0;
  std::vector<std::u16string> prompts;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
    prompts.push_back(testsupport::DialogItemText(d, CChannelSelect::kPromptId));
    ++round;
    // Five sensors for Y1, none for Y2, the trigger as control channel.
    AnswerChannels(d, round == 1 ? std::vector<int>{0, 1, 2, 3, 4} : round == 2 ? std::vector<int>{} : std::vector<int>{0});
    // The button has already been pressed inside the dialog, so the handler gives no answer of its
    // own.
    return std::nullopt;
  });
  auto* trend = new design::CHistogramInstrument(canvas);
  // The trend is created directly and not through PlaceNewInstrument, so it is given its id by
  // hand.
  trend->m_controlId = 3;
  ASSERT_EQ(trend->CreateAtDesignTime(), CInstrument::kLoaded);
  ASSERT_EQ(round, 3);
  EXPECT_EQ(prompts[0], u"Select up to 4 items to belong to axis Y1.");
  EXPECT_EQ(prompts[1], u"Select up to 4 items to belong to axis Y2.");
  ASSERT_FALSE(responder.Requests().empty());
  // Requests are kept in the order shown: entry 0 is the Y1 channel dialog and entry 1 the box
  // raised while that dialog was up.
  EXPECT_NE(responder.Requests()[1].text.find(u"You can select either a single array channel"), std::u16string::npos)
      << "a fifth channel on one axis is refused";
  // These are counts per axis, not channel numbers. Y1 uses the slots 0 to 3 and Y2 starts at slot
  // 4, which is why slot 4 is the unused one checked for black below.
  EXPECT_EQ(trend->m_groupChannels[0], 4);
  EXPECT_EQ(trend->m_groupChannels[1], 0);
  EXPECT_FALSE(trend->m_twoPolarityY2);
  EXPECT_EQ(trend->m_controlChannel, 110);
  EXPECT_EQ(trend->m_yMax, 20.0);
  EXPECT_EQ(trend->m_yMax2, 20.0);
  EXPECT_EQ(trend->m_xMax, 20.0);
  EXPECT_EQ(trend->m_color[0], RGB(255, 255, 255)) << "used slots stand out from a black canvas";
  EXPECT_EQ(trend->m_color[4], RGB(0, 0, 0)) << "unused slots are black";
  charts::Chart2D* chart = trend->Chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Data(1).SeriesCount(), 4) << "the preview draws one series per channel";
  // The preview has one point per X unit, so the X maximum of 20 gives 20 points.
  EXPECT_EQ(chart->Data(1).Points(1), 20);
  // The test made this trend itself, so it also destroys the window before the run ends.
  trend->DestroyWindow();
  run.RunToEnd();
}

// The stored trend has sensor 1 on Y1 and sensor 2 in the fifth slot, the first of Y2. Row 2 in
// the first round is sensor 3, the second round is cancelled and the third takes the trigger. Slot
// 0 goes from 1 to 3 while slot 4 keeps 2. Cancelling a round therefore means no change for that
// axis, and the rounds after it still come.
TEST_F(DesignerStatisticalGraphs, ACancelledY2RoundKeepsTheY2Channels) {
  AddHistogram(1, [](CRecHistogram& r) {
    r.SignalChannelNumber = 1;
    r.SignalChannelDescription = u"Sensor 1";
    r.SignalChannelNumber5 = 2;
    r.SignalChannelDescription5 = u"Sensor 2";
  });
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* trend = Histogram(canvas, 1);
  ASSERT_NE(trend, nullptr);
  ASSERT_EQ(trend->m_groupChannels[1], 1);
  win32::ScriptedResponder responder;
  int round = 0;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
    ++round;
    AnswerChannels(d, round == 1 ? std::vector<int>{2} : round == 2 ? std::vector<int>{} : std::vector<int>{0});
    return std::nullopt;
  });
  // The command runs its dialogs before SendMessage returns, so all rounds are over when the
  // checks begin.
  trend->SendMessage(WM_COMMAND, design::DesignTimeMenu::kSetChannels, 0);
  EXPECT_EQ(round, 3);
  EXPECT_EQ(trend->m_channel[4], 2) << "the Y2 channel stays";
  EXPECT_EQ(trend->m_groupChannels[1], 1);
  EXPECT_EQ(trend->m_channel[0], 3) << "Y1 took the new choice";
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// While a template is applied, each round of a trend's channel choice
// offers what its own group's input connections accept.
TEST_F(DesignerStatisticalGraphs, ATrendsRoundsOfferTheChannelsOfTheirTemplateGroups) {
  {
    // The block closes the channel set again before more rows are added to it and before the run
    // opens it.
    CADODatabase set;
    ASSERT_TRUE(set.Open(SuitePath(root.ChannelSet())));
    // Sensor 2 alone gets this type, so the Y2 round can be expected to offer exactly one channel.
    set.Execute(u"UPDATE PhysicalChannels SET SensorType = 7 WHERE PChannelNumber = 2");
  }
  // A second trigger of another computation, which the control group leaves out.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    // It has the output type of channel 110 but algorithm 21 instead of 20. Its absence from the
    // third round shows that the computation is compared and not merely the kind of output.
    r.VChannelNumber = 111;
    r.AlgorithmID = 21;
    r.OutputType = 1;
    r.Input1 = 1;
    r.InputSamplingRate = 256;
    r.Description = u"Other trigger";
  });
  AddHistogram(1, [](CRecHistogram& r) {
    r.SignalChannelNumber = 1;
    r.SignalChannelDescription = u"Sensor 1";
  });
  // Y1: the heart period's computation; Y2: the sensor class of sensor 2;
  // the control channel: the trigger's computation.
  for (const auto& connection : {std::tuple{1, 37, 1}, std::tuple{2, 7, 4}, std::tuple{3, 20, 1}})
    AddRow<CRecInputConnections>(screen, [&](CRecInputConnections& r) {
      // The tuple holds group, algorithm and option. With option 1 the AlgorithmID column names a
      // computation: 37 is that of channel 130 and 20 that of channel 110. With option 4 the same
      // column holds a sensor type, so {2, 7, 4} lets in sensor 2, whose SensorType was set to 7
      // above.
      r.ControlID = 1;
      r.GroupNumber = short(std::get<0>(connection));
      r.AlgorithmID = short(std::get<1>(connection));
      r.ConnectionOption = short(std::get<2>(connection));
    });
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* trend = Histogram(canvas, 1);
  ASSERT_NE(trend, nullptr);
  // Template work is switched on after the screen is loaded, so the trend comes up as an ordinary
  // one with its channel. Both switches go back to 0 before the run ends.
  ConversionMode = 1;
  canvas->SetTemplateState(2);
  win32::ScriptedResponder responder;
  std::vector<std::vector<int>> offered;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
    // The list has to be read before Cancel closes the dialog. Although every round is cancelled,
    // all three come up, so each group's offer gets recorded.
    offered.push_back(OfferedChannels(d));
    ClickButton(d, IDCANCEL);
    return std::nullopt;
  });
  trend->SendMessage(WM_COMMAND, design::DesignTimeMenu::kSetChannels, 0);
  EXPECT_EQ(offered, (std::vector<std::vector<int>>{{130}, {2}, {110}}));
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// Channels stored with gaps move to the front of their axis. Slots 2 and 4 hold sensors 2 and 4,
// slots 1 and 3 are empty, and after loading the slots read 2, 4, 0 with a count of 2.
TEST_F(DesignerStatisticalGraphs, LoadingPacksEachAxisAndStartsStackedBarsFromZero) {
  AddHistogram(1, [](CRecHistogram& r) {
    r.SignalChannelNumber2 = 2;
    r.SignalChannelDescription2 = u"Sensor 2";
    r.SignalChannelNumber4 = 4;
    r.SignalChannelDescription4 = u"Sensor 4";
    // Type 1 draws stacked bars. Bars that are added up need 0 as their base, so the stored
    // minimum of 5 next to it is not taken over.
    r.LineGraphType = 1;
    r.YMin = 5;
    r.TwoPolarityY2 = true;
  });
  // This second trend has neither signal channels nor a control channel, and must still appear on
  // the canvas.
  AddHistogram(2, [](CRecHistogram& r) { r.ControlChannelNumber = 0; });
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* trend = Histogram(canvas, 1);
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(trend->m_channel[0], 2);
  EXPECT_EQ(trend->m_channel[1], 4);
  EXPECT_EQ(trend->m_channel[2], 0);
  EXPECT_EQ(trend->m_groupChannels[0], 2);
  EXPECT_EQ(trend->m_yMin, 0.0) << "stacked bars grow from 0";
  EXPECT_EQ(trend->Chart()->Axis(charts::AxisId::Y).minimum, 0.0);
  EXPECT_FALSE(trend->m_twoPolarityY2) << "the Y2 switch waits for the scale dialog";
  // Stacking adds the two series at each point, so it is their sum, not each value, that must stay
  // below the Y maximum of 20 set by AddHistogram.
  for (int i = 1; i <= trend->Chart()->Data(1).Points(1); ++i)
    EXPECT_LE(trend->Chart()->Data(1).Y(1, i) + trend->Chart()->Data(1).Y(2, i), 20.0) << "stacked within the scale";
  EXPECT_NE(Histogram(canvas, 2), nullptr) << "the designer keeps a trend without its channels";
  run.RunToEnd();
}

TEST_F(DesignerStatisticalGraphs, TheTrendsScaleDialogSetsAxesAndRedrawsThePreview) {
  AddHistogram(1, [](CRecHistogram& r) {
    r.SignalChannelNumber = 1;
    r.SignalChannelDescription = u"Sensor 1";
  });
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* trend = Histogram(canvas, 1);
  ASSERT_NE(trend, nullptr);
  win32::ScriptedResponder responder;
  responder.OnDialog(design::CScaleSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    // The first value field must open with the trend's present X maximum, the 20 from
    // AddHistogram.
    EXPECT_EQ(testsupport::DialogItemText(d, design::CScaleSettings::kFirstValueId), u"20");
    testsupport::SetItem(d, design::CScaleSettings::kFirstValueId, u"40");
    testsupport::SetItem(d, design::CScaleSettings::kMaximumId, u"80");
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  trend->SendMessage(WM_COMMAND, design::CHistogramInstrument::kDesignSettings, 0);
  EXPECT_EQ(trend->m_xMax, 40.0);
  EXPECT_EQ(trend->m_yMax, 80.0);
  // The axis runs half a unit past the last point: 40 points give a maximum of 40.5.
  EXPECT_EQ(trend->Chart()->Axis(charts::AxisId::X).maximum, 40.5);
  EXPECT_EQ(trend->Chart()->Data(1).Points(1), 40) << "the preview follows the points";
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// Both graphs take a single channel, and both answers pick row 0. The results still differ, 120
// and 130, because each dialog lists the computations that fit its own graph.
TEST_F(DesignerStatisticalGraphs, NewCorrelationAndPeriodicGraphsKeepTheirOwnNames) {
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  canvas->m_defaultInstrumentColor = RGB(255, 255, 255);
  win32::ScriptedResponder responder;
  std::vector<std::u16string> offered;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
    char16_t text[64] = {};
    LVITEM item{};
    // Column 1 of the list holds the channel's description. The message takes the row as its
    // parameter, here row 0, and copies the text into the buffer named in the item.
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = 64;
    ::SendDlgItemMessage(d, CChannelSelect::kListId, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    offered.push_back(text);
    AnswerChannels(d, {0});
    return std::nullopt;
  });
  auto* correlation = new design::CCorrelationInstrument(canvas);
  correlation->m_controlId = 4;
  ASSERT_EQ(correlation->CreateAtDesignTime(), CInstrument::kLoaded);
  EXPECT_EQ(correlation->m_channel, 120);
  EXPECT_TRUE(correlation->m_name.IsEmpty()) << "no name built from the channel";
  EXPECT_EQ(correlation->Chart()->Data(1).Points(1), ::CCorrelationInstrument::kPreviewPoints);
  EXPECT_EQ(correlation->Chart()->Data(1).X(1, 1), ::CCorrelationInstrument::kPreviewStart);
  auto* periodic = new design::CPeriodicInstrument(canvas);
  periodic->m_controlId = 5;
  ASSERT_EQ(periodic->CreateAtDesignTime(), CInstrument::kLoaded);
  EXPECT_EQ(periodic->m_channel, 130);
  EXPECT_TRUE(periodic->m_name.IsEmpty());
  EXPECT_EQ(periodic->m_color, RGB(0, 0, 0)) << "the white curve stands out from a white canvas";
  // The order follows the creation above: first the correlation's dialog, then the periodic
  // graph's.
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"Coherence", u"Heart period"})) << "each offers its own kind";
  correlation->DestroyWindow();
  periodic->DestroyWindow();
  run.RunToEnd();
}

TEST_F(DesignerStatisticalGraphs, TheScaleDialogsPeriodicFormRedrawsTheGraph) {
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
    AnswerChannels(d, {0});
    return std::nullopt;
  });
  auto* periodic = new design::CPeriodicInstrument(canvas);
  // Placing through the canvas runs the channel dialog and leaves the graph with a control id,
  // which the label text below needs. That text can therefore be built only after this line.
  ASSERT_TRUE(canvas->PlaceNewInstrument(periodic, CPoint(10, 10)));
  const std::u16string idText = (PanelsmithText(1447) + u": " + [&] {
                                  CString id;
                                  id.Format(u"%d", periodic->m_controlId);
                                  return id;
                                }()).GetString();
  responder.OnDialog(design::CScaleSettings::IDD, [&](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(testsupport::DialogItemText(d, design::CScaleSettings::kInstrumentLabelId), idText);
    testsupport::SetItem(d, design::CScaleSettings::kFirstValueId, u"30");
    // CheckDlgButton changes the mark without telling the dialog. The click that follows lets the
    // dialog react to the new graph type before OK is pressed.
    CheckDlgButton(d, design::CScaleSettings::kBarsId, BST_UNCHECKED);
    CheckDlgButton(d, design::CScaleSettings::kSecondTypeId, BST_CHECKED);
    ClickButton(d, design::CScaleSettings::kSecondTypeId);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  periodic->SendMessage(WM_COMMAND, design::CPeriodicInstrument::kDesignSettings, 0);
  EXPECT_EQ(periodic->m_xMax, 30.0);
  EXPECT_EQ(periodic->m_graphType, ::CPeriodicInstrument::kCycleLine);
  // Switching from bars to the cycle line has to reach the chart itself, whose group changes to
  // the Plot type.
  EXPECT_EQ(periodic->Chart()->Group(1).type, charts::ChartType::Plot);
  EXPECT_EQ(periodic->Chart()->Data(1).Points(1), 30) << "the preview follows the points";
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

TEST_F(DesignerStatisticalGraphs, ACorrelationBecomingATemplateKeepsOnlyAKnownComputation) {
  // Rows without a place on the screen: only the test loads them.
  for (const auto& row : {std::pair{7, 120}, std::pair{8, 199}}) {
    AddRow<CRecCorrelation>(screen, [&](CRecCorrelation& r) {
      r.ControlID = short(row.first);
      // Channel 120 is in the channel set with algorithm 45; channel 199 is not there, so no
      // computation can be found for it.
      r.ChannelNumber = short(row.second);
      r.ChannelDescription = u"Coherence";
    });
  }
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The switches are set once the run is up, so they affect the instruments placed below and not
  // the opening of the screen.
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  struct Case {
    int id;
    // The number of connection rows expected: one for the known computation and none for the
    // unknown one.
    int rows;
  } cases[] = {{7, 1}, {8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* correlation = new design::CCorrelationInstrument(canvas);
    // PlaceInstrument loads the stored row with this id. In template work the graph gives up its
    // channel, so channel and description are empty in both cases, and what it needs is kept as a
    // connection.
    ASSERT_TRUE(canvas->PlaceInstrument(correlation, c.id, 10, 10, 160, 100, false))
        << "the load goes on without a computation";
    EXPECT_EQ(correlation->m_channel, 0);
    EXPECT_TRUE(correlation->m_description.IsEmpty());
    CString sql;
    sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d", c.id);
    // The query goes to the canvas's own database, since that is where the conversion writes the
    // connections.
    CADORecordset rows(&canvas->ScreenDatabase());
    ASSERT_TRUE(rows.Open(CADORecordset::openQuery, sql, true));
    int count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      int algorithm = 0;
      rows.GetFieldInt(u"AlgorithmID", algorithm);
      EXPECT_EQ(algorithm, 45);
      ++count;
    }
    EXPECT_EQ(count, c.rows);
  }
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerStatisticalGraphs, ATrendBecomingATemplateTurnsEachGroupIntoConnections) {
  // Rows without a place on the screen: only the test loads them.
  AddRow<CRecHistogram>(screen, [](CRecHistogram& r) {
    // Signal slots 1 and 2 name the same channel, so Y1 yields a single connection. The trend
    // becomes {1, 37} for Y1, {2, 45} for Y2 and {3, 20} for the control channel, with group
    // number first and algorithm second.
    r.ControlID = 7;
    r.SignalChannelNumber = 130;
    r.SignalChannelNumber2 = 130;  // the same computation again
    r.SignalChannelNumber5 = 120;
    r.ControlChannelNumber = 110;
    r.XMax = 20;
    r.YMax = 20;
  });
  AddRow<CRecHistogram>(screen, [](CRecHistogram& r) {
    r.ControlID = 8;
    // Channel 199 is missing from the channel set, so there is no algorithm to store for it.
    r.SignalChannelNumber = 199;  // no such computation in the set
    r.ControlChannelNumber = 110;
  });
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  auto* trend = new design::CHistogramInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceInstrument(trend, 7, 10, 10, 200, 150, false));
  EXPECT_EQ(trend->m_channel[0], 0);
  EXPECT_EQ(trend->m_controlChannel, 0);
  // After the conversion the counts stand for connections: two equal channels on Y1 have become
  // one.
  EXPECT_EQ(trend->m_groupChannels[0], 1);
  EXPECT_EQ(trend->m_groupChannels[1], 1);
  CADORecordset rows(&canvas->ScreenDatabase());
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery,
                        u"SELECT * FROM InputConnections WHERE ControlID = 7 ORDER BY GroupNumber", true));
  std::vector<std::pair<int, int>> connections;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    int group = 0, algorithm = 0;
    rows.GetFieldInt(u"GroupNumber", group);
    rows.GetFieldInt(u"AlgorithmID", algorithm);
    connections.emplace_back(group, algorithm);
  }
  EXPECT_EQ(connections, (std::vector<std::pair<int, int>>{{1, 37}, {2, 45}, {3, 20}}));
  // A trend is stricter here than a correlation graph, which loads without a connection when its
  // computation is unknown.
  EXPECT_FALSE(canvas->PlaceInstrument(new design::CHistogramInstrument(canvas), 8, 10, 200, 200, 150, false))
      << "a channel with no computation behind it cannot become a connection";
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerStatisticalGraphs, ATrendsBackgroundIsCheckedAgainstEveryChannelsColour) {
  AddHistogram(1, [](CRecHistogram& r) {
    r.SignalChannelNumber = 1;
    // No description is given for either channel; the test needs only their colours. Blue belongs
    // to the first and red to the second, and the user will ask for red, so a check of the first
    // channel alone would raise no question.
    r.SignalChannelNumber2 = 2;
    r.Color = RGB(0, 0, 255);
    r.Color2 = RGB(255, 0, 0);
    r.BackgroundColor = RGB(255, 255, 255);
  });
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* trend = Histogram(canvas, 1);
  ASSERT_NE(trend, nullptr);
  // No has to come before Yes: the canvas stays modified after a Yes, and the check that a No
  // leaves it unmodified would then fail.
  for (const INT_PTR answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    win32::ScriptedResponder responder;
    responder.OnColorDialog(RGB(255, 0, 0));
    responder.OnMessageBox(PanelsmithText(479).GetString(), answer);
    trend->SendMessage(WM_COMMAND, design::DesignTimeMenu::kBackgroundColor, 0);
    EXPECT_EQ(trend->m_backgroundColor, answer == IDYES ? RGB(255, 0, 0) : RGB(255, 255, 255))
        << "the second channel's red is asked about";
    EXPECT_EQ(canvas->IsModified(), answer == IDYES);
  }
  run.RunToEnd();
}

// Cancelling the choice of a picture is reported as a cancelled creation, not as a failure, and no
// window has been made by then.
TEST_F(DesignerStatisticalGraphs, APictureIsMadeOnlyWithAChosenPicture) {
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  responder.OnDialog(CSelectPicture::IDD, IDCANCEL);
  auto* picture = new design::CPictureInstrument(canvas);
  EXPECT_EQ(picture->CreateAtDesignTime(), CInstrument::kCreateCancelled);
  EXPECT_EQ(picture->m_hWnd, nullptr);
  // The canvas must let go of the instrument before it is deleted, or it would be left with a
  // dangling pointer.
  canvas->RemoveInstrument(picture);
  delete picture;
  run.RunToEnd();
}

// The coherence graph's and the picture's menus offer only what they have:
// no settings, sound or scaling for the coherence graph; the picture its
// background, its picture, its deletion and its copy.
TEST_F(DesignerStatisticalGraphs, TheCoherenceGraphAndThePictureOfferOnlyTheirOwnItems) {
  // The rows set their own size of 200 by 150. With a step of 220 the two instruments stand side
  // by side without touching, at x 10 and 230.
  const auto place = [this](int id, int type) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = 10 + 220 * (id - 1);
      r.Top = 10;
      r.Width = 200;
      r.Height = 150;
    });
  };
  place(1, ::CCorrelationInstrument::kType);
  AddRow<CRecCorrelation>(screen, [](CRecCorrelation& r) {
    r.ControlID = 1;
    r.ChannelNumber = 120;
    r.ChannelDescription = u"Coherence";
    r.YMax = 1;
    r.XMax = 30;
  });
  place(2, ::CPictureInstrument::kType);
  AddRow<CRecPictureInstrument>(screen, [](CRecPictureInstrument& r) { r.ControlID = 2; });
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  using Lines = std::vector<std::string>;
  struct Case {
    // The expected menu, one string per line: the command number and its text, or "-" for a
    // separator. The comparison covers the order as well, so an added, missing or moved item fails
    // it.
    int id;
    Lines lines;
  } cases[] = {
      {1,
       {"6001 Background Color", "6000 Default Signal Color(s)", "8590 Large Font", "-", "6003 Set Channel(s)",
        "6004 Show Connected Channel(s)", "-", "6007 Delete Instrument", "6020 Duplicate Instrument"}},
      {2,
       {"6001 Background Color", "6002 Instrument Settings", "-", "6007 Delete Instrument",
        "6020 Duplicate Instrument"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CInstrument* instrument = canvas->FindInstrument(-1, c.id, true);
    ASSERT_NE(instrument, nullptr);
    // The recorder is set up before the menu is asked for and lives for one pass, so each
    // instrument has its own list of menus.
    MenuRecorder menus(instrument);
    instrument->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(instrument->m_hWnd), MAKELPARAM(300, 200));
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].lines, c.lines);
  }
  run.RunToEnd();
}

// A template working file that lacks its connections table (a file of an
// older kind) cannot answer which groups are connected: the template
// commands that ask end there, and the designer goes on with the screen.
// The outdated-file notice names no upgrade tool for a template working
// file, so the user is shown nothing beyond the computations dialogs.
TEST_F(DesignerStatisticalGraphs, TemplateCommandsOnAFileWithoutConnectionsEndAndKeepTheScreen) {
  // Both instruments are in the screen file before the run starts, so they load while the
  // connections table is still there.
  AddHistogram(1, [](CRecHistogram& r) { r.SignalChannelNumber = 130; });
  AddEventAverage(2, [](CRecSEAInstrument&) {});
  ConversionMode = 1;
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->FindInstrument(-1, 1, true), nullptr);
  ASSERT_NE(canvas->FindInstrument(-1, 2, true), nullptr);
  // The table goes after loading, so it is the commands that meet the missing table and not the
  // opening of the screen.
  canvas->ScreenDatabase().Execute(u"DROP TABLE InputConnections");
  struct Case {
    int controlId, command;
    // How many dialogs come up before the command ends: three for the trend, for Y1, Y2 and the
    // control channel, and two for the event average, one per axis. The colour command needs the
    // connections before it can show anything, so its count is 0.
    size_t computationsDialogs;
    const char* what;
  } cases[] = {{1, design::DesignTimeMenu::kSetChannels, 3, "trend: Set Computations"},
               {1, design::DesignTimeMenu::kSignalColor, 0, "trend: signal colours"},
               {2, design::DesignTimeMenu::kSetChannels, 2, "event average: Set Computations"}};
  for (const Case& c : cases) {
    win32::ScriptedResponder responder;
    responder.OnDialog(CShowComputations::IDD, [](HWND d) -> win32::ModalAnswer {
      ClickButton(d, IDCANCEL);
      return std::nullopt;
    });
    // No message box is expected. With an answer at hand an unexpected one would still be
    // recorded, and the count and the kind check below would fail.
    responder.OnMessageBox(u"", IDOK);
    canvas->FindInstrument(-1, c.controlId, true)->SendMessage(WM_COMMAND, WPARAM(c.command), 0);
    // Only the computations dialogs were shown: no colour dialog, no
    // message, and no notice of the designer giving up the screen.
    const std::vector<win32::ModalRequest>& shown = responder.Requests();
    EXPECT_EQ(shown.size(), c.computationsDialogs) << c.what;
    for (const win32::ModalRequest& request : shown) {
      EXPECT_EQ(request.kind, win32::ModalKind::Dialog) << c.what;
      EXPECT_EQ(request.templateId, UINT(CShowComputations::IDD)) << c.what;
    }
    // The instrument is looked up again after the command, because a canvas that had given up its
    // screen would no longer find it.
    EXPECT_NE(canvas->FindInstrument(-1, c.controlId, true), nullptr) << c.what << ": the screen stays";
  }
  ConversionMode = 0;
  run.RunToEnd();
}

// A new trend, event average or spectrum given up at its first computations dialog
// on a working file without its connections table is given up as the
// user asked: the file is reported as outdated, never the instrument as
// one that could not be made.
TEST_F(DesignerStatisticalGraphs, ANewTemplateGraphGivenUpOnAFileWithoutConnectionsIsNotReportedAsFailed) {
  ConversionMode = 1;
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Dropping the table while no instrument is on the canvas leaves the new graphs as the first to
  // ask for connections.
  canvas->ScreenDatabase().Execute(u"DROP TABLE InputConnections");
  const std::u16string notice = LoadLangString(1052).GetString();
  // An empty notice would make the starts-with check below true for any text, so the test stops
  // here if the language text is missing.
  ASSERT_FALSE(notice.empty());
  // Factories instead of finished objects, so each graph is constructed in its own pass, just
  // before it is placed.
  const std::function<CInstrument*()> makers[] = {
      [canvas] { return new design::CHistogramInstrument(canvas); },
      [canvas] { return new design::CSEAInstrument(canvas); },
      [canvas] { return new design::CFFTInstrument(canvas); },
  };
  for (const auto& make : makers) {
    CInstrument* graph = make();
    SCOPED_TRACE(graph->GetInstrumentType());
    win32::ScriptedResponder responder;
    // The user gives up at the first computations dialog, so the placement must return false
    // without a second message about a failed instrument.
    responder.OnDialog(CShowComputations::IDD, IDCANCEL);
    responder.OnMessageBox(u"", IDOK);
    EXPECT_FALSE(canvas->PlaceNewInstrument(graph, CPoint(10, 10)));
    std::vector<std::u16string> boxes;
    // The requests include the dialogs, so the message boxes are picked out before they are
    // counted.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match at the very start or not at all, so this asks
    // whether the box begins with the notice; more text may follow it.
    EXPECT_EQ(boxes[0].rfind(notice, 0), 0u) << "the outdated-file notice, not the failure";
  }
  ConversionMode = 0;
  run.RunToEnd();
}

// In template work Set Computations on an event average gives the first
// slot of each axis that has connections the contrast colour when it had
// the background's colour, so the saved template draws that axis visibly;
// an axis without connections keeps its colour.
TEST_F(DesignerStatisticalGraphs, TemplateComputationsOfAnEventAverageMakeAChosenAxisVisible) {
  constexpr COLORREF kBackground = RGB(255, 255, 255);
  // Average 2 has a connection on its first axis and average 3 on its second, so each case also
  // shows what happens to an axis without one.
  struct Case {
    int controlId, connectedGroup;
  } cases[] = {{2, 1}, {3, 2}};
  for (const Case& c : cases) {
    AddEventAverage(c.controlId, [](CRecSEAInstrument& r) {
      r.BackgroundColor = int(kBackground);
      // ForeColor belongs to the first slot of the first axis and ForeColor5 to the first slot of
      // the second. Both start in the background's white, where a line could not be seen.
      r.ForeColor = int(kBackground);
      r.ForeColor5 = int(kBackground);
    });
  }
  ConversionMode = 1;
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controlId);
    CString sql;
    sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
               u"VALUES (%d, %d, 37, 1)",
               c.controlId, c.connectedGroup);
    // The connection is inserted into the database of the running canvas, before the command that
    // reads it.
    canvas->ScreenDatabase().Execute(sql);
    CInstrument* average = canvas->FindInstrument(-1, c.controlId, true);
    ASSERT_NE(average, nullptr);
    win32::ScriptedResponder responder;
    responder.OnDialog(CShowComputations::IDD, [](HWND d) -> win32::ModalAnswer {
      // The dialogs are cancelled, so the change of colour comes from the stored connection and
      // not from a new choice made here.
      ClickButton(d, IDCANCEL);
      return std::nullopt;
    });
    average->SendMessage(WM_COMMAND, WPARAM(design::DesignTimeMenu::kSetChannels), 0);
    EXPECT_EQ(responder.Requests().size(), 2u) << "one computations dialog per axis";
    // The colours are checked in the saved row, not in the instrument's memory, so the instrument
    // has to be written out first.
    ASSERT_TRUE(average->SaveToDatabase());
    CRecSEAInstrument row(&canvas->ScreenDatabase());
    ASSERT_TRUE(FindControlRow(row, c.controlId));
    // For average 2 this expects the contrast colour of white in ForeColor and white in
    // ForeColor5; for average 3 it is the other way round.
    const COLORREF expected[] = {c.connectedGroup == 1 ? ContrastColor(kBackground) : kBackground,
                                 c.connectedGroup == 2 ? ContrastColor(kBackground) : kBackground};
    EXPECT_EQ(COLORREF(row.ForeColor), expected[0]) << "the first axis";
    EXPECT_EQ(COLORREF(row.ForeColor5), expected[1]) << "the second axis";
  }
  ConversionMode = 0;
  run.RunToEnd();
}

// In template work the line colours of an event average are offered per
// axis: the first axis's line, and the second's only when that axis has
// connections; what is chosen there is saved in the axis's first line.
TEST_F(DesignerStatisticalGraphs, TemplateLineColoursOfAnEventAverageOfferEachConnectedAxis) {
  // Average 2 gets no connection at all and is still offered its first axis's line. Average 3 has
  // one on its second axis, which adds the second entry.
  struct Case {
    int controlId;
    bool secondAxisConnected;
  } cases[] = {{2, false}, {3, true}};
  for (const Case& c : cases) {
    AddEventAverage(c.controlId, [](CRecSEAInstrument& r) {
      r.BackgroundColor = int(RGB(255, 255, 255));
      // Both widths start at 1, so a 4 in the saved row can only come from the dialog.
      r.LineWidth = 1;
      r.LineWidth5 = 1;
    });
  }
  ConversionMode = 1;
  HeldRun run(u"Trend.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controlId);
    if (c.secondAxisConnected) {
      CString sql;
      sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                 u"VALUES (%d, 2, 37, 1)",
                 c.controlId);
      canvas->ScreenDatabase().Execute(sql);
    }
    CInstrument* average = canvas->FindInstrument(-1, c.controlId, true);
    ASSERT_NE(average, nullptr);
    // The number of the last entry offered, which is the one the dialog handler changes.
    const int entries = c.secondAxisConnected ? 2 : 1;
    std::vector<bool> shown;
    win32::ScriptedResponder responder;
    responder.OnDialog(CLinegraphColors::IDD, [&](HWND d) -> win32::ModalAnswer {
      // Rows 1 to 3 are looked at while the dialog is up. The third must stay hidden in both
      // cases, because an event average has two axes.
      for (int row = 1; row <= 3; ++row) shown.push_back(IsWindowVisible(GetDlgItem(d, CLinegraphColors::SwatchId(row))));
      // The entry's number is not the number of the line it changes: entry 2 is the second axis,
      // whose first line is the fifth, so the 4 set here for average 3 ends up in LineWidth5. For
      // average 2 entry 1 leads to LineWidth.
      SendDlgItemMessage(d, CLinegraphColors::WidthSpinId(entries), UDM_SETPOS32, 0, 4);
      SendMessage(d, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    average->SendMessage(WM_COMMAND, WPARAM(design::DesignTimeMenu::kSignalColor), 0);
    ASSERT_EQ(responder.Requests().size(), 1u) << "the colours dialog";
    EXPECT_EQ(shown, (std::vector<bool>{true, c.secondAxisConnected, false}));
    // Saving and reading the row back shows that the width chosen in the dialog reached the right
    // column and not just the instrument.
    ASSERT_TRUE(average->SaveToDatabase());
    CRecSEAInstrument row(&canvas->ScreenDatabase());
    ASSERT_TRUE(FindControlRow(row, c.controlId));
    EXPECT_EQ(int(c.secondAxisConnected ? row.LineWidth5 : row.LineWidth), 4) << "the last entry's line";
  }
  ConversionMode = 0;
  run.RunToEnd();
}

}  // namespace
