// The line graphs and the link on the canvas: what a multi-line row loads
// as, the template work on its inputs, the channel choice of each axis, the
// colours of a new graph, the Y2 axis after its channels are set again, the
// rename question, and a link that is made only with a source, chosen in
// its settings.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "MenuLines.h"
#include "OfferedChannels.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CLinegraphColors.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/design_time/CBargraphInstrument.h"
#include "dialogs/CSelectArrayItem.h"
#include "designer/design_time/CLinkInstrument.h"
#include "designer/design_time/CTemplatedLineInstrument.h"
#include "instruments/CConstantRangeSettings.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/settings/CGuideLineSettings.h"
#include "designer/settings/CLinegraphSettings.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "designer/settings/LinegraphValues.h"
#include "instruments/CLinkSettings.h"
#include "instruments/ReviewState.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// The leading :: picks the main program's class, from which the class of the same name in design::
// derives.
constexpr int kSingle = ::CLinegraphInstrument::kSingleLine;
constexpr int kMulti = ::CLinegraphInstrument::kMultiLine;

using Slots = std::array<int, 8>;

// Gives each test its own Lines.scr and a channel set with physical channels 2 (EEG) and 3 (EMG),
// the array channel 107 and the computed channels 104 and 105. Tests that need a stored graph call
// AddMultiLine before they start the HeldRun, because the canvas loads its instruments when the
// run opens the screen.
class DesignerLineGraphs : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    root.AddScreen("Lines.scr");
    const CString set = SuitePath(root.ChannelSet());
    for (const auto& physical : {std::pair{2, u"EEG"}, std::pair{3, u"EMG"}})
      AddRow<CRecPhysChan>(set, [&](CRecPhysChan& r) {
        r.PChannelNumber = short(physical.first);
        // The sensor type equals the channel number, so channel 2 has sensor class 2. The template
        // tests rely on this when they expect or store 2 as the AlgorithmID of a physical
        // channel's connection.
        r.SensorType = BYTE(physical.first);
        r.Description = physical.second;
      });
    // An array of Z scores, whose items an axis may show.
    AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
      r.VChannelNumber = 107;
      // The array test expects this number back from AxisAlgorithm.
      r.AlgorithmID = 57;
      r.OutputType = 5;
      r.Input1 = 2;
      r.Description = u"Z scores";
    });
    // Both ratios share algorithm 20, so they are two channels of one computation: as a template
    // they collapse into one connection, and one connection can be met by either of them.
    for (const auto& computed : {std::pair{104, u"Ratio A"}, std::pair{105, u"Ratio B"}})
      AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(computed.first);
        r.AlgorithmID = 20;
        r.Input1 = 2;
        r.Description = computed.second;
      });
  }
  // Both values are global and outlive the fixture. A test that stops at a failed ASSERT may leave
  // ConversionMode at 1, and currentInstrument could point to an instrument that is gone.
  void TearDown() override {
    ConversionMode = 0;
    TheReviewState().currentInstrument = nullptr;
  }

  CString Screen() const { return SuitePath(root.ScreensFolder() / "Lines.scr"); }

  // A multi-line row with the channels of its eight slots.
  void AddMultiLine(int id, const Slots& slots, int y1Count, int y2Count) {
    // One instrument takes two rows with the same ControlID: this one holds its type and place,
    // the CRecMultiLine row below its channels and scales.
    AddRow<CRecControlInfo>(Screen(), [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = kMulti;
      r.Left = 10;
      // Ids 1, 2 and 3 give tops of 160, 310 and 460, so graphs 140 high do not overlap.
      r.Top = 10 + 150 * id;
      r.Width = 300;
      r.Height = 140;
    });
    AddRow<CRecMultiLine>(Screen(), [&](CRecMultiLine& r) {
      r.ControlID = short(id);
      // The record has a separate member for each slot. These arrays of pointers into r let the
      // loop reach them by index; they are valid as long as r is.
      short* numbers[8] = {&r.Channel1Number, &r.Channel2Number, &r.Channel3Number, &r.Channel4Number,
                           &r.Channel5Number, &r.Channel6Number, &r.Channel7Number, &r.Channel8Number};
      int* colors[8] = {&r.Channel1Color, &r.Channel2Color, &r.Channel3Color, &r.Channel4Color,
                        &r.Channel5Color, &r.Channel6Color, &r.Channel7Color, &r.Channel8Color};
      CString* descriptions[8] = {&r.Channel1Description, &r.Channel2Description, &r.Channel3Description,
                                  &r.Channel4Description, &r.Channel5Description, &r.Channel6Description,
                                  &r.Channel7Description, &r.Channel8Description};
      // The colour 1000 + k records the slot a trace was stored in, so a test can tell where it
      // came from after it has moved. Empty slots get a colour too, but no description.
      for (int k = 0; k < 8; ++k) {
        *numbers[k] = short(slots[size_t(k)]);
        *colors[k] = 1000 + k;
        if (slots[size_t(k)] != 0) descriptions[k]->Format(u"channel %d", slots[size_t(k)]);
      }
      // The counts are stored as passed and may disagree with the slots, such as 3 for an axis
      // with two channels; the loading test depends on that.
      r.Y1NumberOfChannels = BYTE(y1Count);
      r.Y2NumberOfChannels = BYTE(y2Count);
      r.Y1Max = 100;
      r.Y2Max = 100;
      r.BackgroundColor = int(RGB(255, 255, 255));
    });
  }

  // Gathers the channel numbers into one array so that a test can compare all eight slots, empty
  // ones included, in a single check.
  static Slots ChannelsOf(const ::CLinegraphInstrument& graph) {
    Slots channels{};
    for (int k = 0; k < 8; ++k) channels[size_t(k)] = graph.m_inputs[k].channel;
    return channels;
  }

  DataRoot root;
};

// Answers the canvas's channel dialogs in turn: the channels to select, or
// nothing for Cancel.
class ChannelAnswers {
 public:
  using Answer = std::optional<std::vector<int>>;
  ChannelAnswers(win32::ScriptedResponder& responder, std::vector<Answer> answers) : m_answers(std::move(answers)) {
    // The handler is registered without a count, so it serves each channel dialog in turn. It
    // captures this, so the object must stay alive and in place while its responder can still show
    // such a dialog.
    responder.OnDialog(CChannelSelect::IDD, [this](HWND dialog) -> win32::ModalAnswer {
      char16_t prompt[128] = {};
      ::GetDlgItemText(dialog, CChannelSelect::kPromptId, prompt, 128);
      // The prompt is recorded before the answer is looked up, so Prompts also counts the dialogs
      // that are cancelled.
      m_prompts.push_back(prompt);
      // Running out of answers is treated like an explicit Cancel, so an unexpected extra dialog
      // cannot hang the test; it shows up as one prompt too many.
      if (m_next >= m_answers.size() || !m_answers[m_next]) {
        ++m_next;
        ClickButton(dialog, IDCANCEL);
        return std::nullopt;
      }
      // An empty list is an answer of its own: nothing gets selected, but the dialog is closed
      // with OK. Tests use it to choose no channels, as opposed to declining.
      const std::vector<int>& channels = *m_answers[m_next++];
      const HWND list = ::GetDlgItem(dialog, CChannelSelect::kListId);
      LVITEM none{};
      // Item index -1 addresses all rows at once, and a state of 0 under the selection mask clears
      // them, so what the dialog had preselected does not mix with the answer.
      none.stateMask = LVIS_SELECTED;
      ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&none));
      const int rows = int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
      for (int channel : channels)
        for (int row = 0; row < rows; ++row) {
          // Rows are matched by the channel number in the low 16 bits of their item data, not by
          // position. A channel that is not listed is passed over silently and the dialog is still
          // closed with OK.
          LVITEM data{};
          data.mask = LVIF_PARAM;
          data.iItem = row;
          ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data));
          if (int(data.lParam & 0xFFFF) != channel) continue;
          LVITEM state{};
          state.stateMask = LVIS_SELECTED;
          state.state = LVIS_SELECTED;
          ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
        }
      ClickButton(dialog, IDOK);
      return std::nullopt;
    });
  }
  const std::vector<std::u16string>& Prompts() const { return m_prompts; }

 private:
  std::vector<Answer> m_answers;
  // Index of the next answer; it moves on for cancelled dialogs too, so answers and dialogs stay
  // in step.
  size_t m_next = 0;
  std::vector<std::u16string> m_prompts;
};

// The channel dialogs come up inside PlaceNewInstrument, so their answers must be registered
// before this is called. Null means that the canvas did not take the graph, as when the first axis
// is declined.
design::CLinegraphInstrument* PlaceGraph(CEditor& canvas, int type) {
  auto* graph = new design::CLinegraphInstrument(&canvas, type);
  if (!canvas.PlaceNewInstrument(graph, CPoint(20, 20))) return nullptr;
  return graph;
}

TEST_F(DesignerLineGraphs, AMultiLineRowLoadsWithTheTracesOfEachAxisPackedFirst) {
  // Packing stays within each axis. In the first case Y1 holds 2, 0, 3 with a count of 3 and loads
  // as 2, 3 with a count of 2. In the last one Y2 holds 0, 3, 0, 104 with a count of 4 and loads
  // as 3, 104 from index 4 on, with a count of 2.
  struct Case {
    const char* what;
    Slots stored;
    int y1Stored, y2Stored;
    Slots loaded;
    int y1Count, y2Count;
  } cases[] = {
      {"slots 1 and 3 of three", {2, 0, 3, 0, 0, 0, 0, 0}, 3, 0, {2, 3, 0, 0, 0, 0, 0, 0}, 2, 0},
      {"no channel at all", {}, 0, 0, {}, 0, 0},
      {"Y2 slots 6 and 8", {2, 0, 0, 0, 0, 3, 0, 104}, 1, 4, {2, 0, 0, 0, 3, 104, 0, 0}, 1, 2},
  };
  // The rows are written before the run starts, so the canvas finds them when it opens the screen.
  for (int i = 0; i < 3; ++i) AddMultiLine(i + 1, cases[i].stored, cases[i].y1Stored, cases[i].y2Stored);
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    auto* graph = dynamic_cast<design::CLinegraphInstrument*>(canvas->FindInstrument(-1, i + 1, true));
    ASSERT_NE(graph, nullptr) << "the designer keeps a graph without channels";
    EXPECT_NE(graph->m_hWnd, nullptr);
    EXPECT_EQ(ChannelsOf(*graph), c.loaded);
    EXPECT_EQ(graph->m_y1Count, c.y1Count);
    EXPECT_EQ(graph->m_y2Count, c.y2Count);
  }
  // The first case once more: channel 3 was stored at index 2 with colour 1000 + 2 and now stands
  // at index 1, still with colour 1002 and its own description. The slot it left has lost its
  // text.
  auto* packed = dynamic_cast<::CLinegraphInstrument*>(canvas->FindInstrument(-1, 1, true));
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed->m_inputs[1].color, COLORREF(1002)) << "the look moves with its channel";
  EXPECT_EQ(packed->m_inputs[1].description, u"channel 3");
  EXPECT_TRUE(packed->m_inputs[2].description.IsEmpty());
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, AScreenBecomingATemplateTurnsEachAxisIntoConnections) {
  // Two ratios of one computation on Y1, a physical channel on Y2.
  AddMultiLine(1, {104, 105, 0, 0, 2, 0, 0, 0}, 2, 1);
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* first = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(first, nullptr);
  first->DestroyWindow();  // loaded again below, in template work
  // Mode and template state have to be set before PlaceInstrument, because that call loads the row
  // and turns its channels into connections on the way.
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  auto* graph = new design::CLinegraphInstrument(canvas, kMulti);
  ASSERT_TRUE(canvas->PlaceInstrument(graph, 1, 10, 10, 300, 140, false));
  // The connections are read back from the canvas's own database. GroupNumber is the axis, 1 for
  // Y1 and 2 for Y2, and sorting by it makes the comparison below independent of the order of
  // writing.
  CADORecordset rows(&canvas->ScreenDatabase());
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery,
                        u"SELECT * FROM InputConnections WHERE ControlID = 1 ORDER BY GroupNumber", true));
  struct Row {
    int group, algorithm, option;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> found;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    Row row{};
    rows.GetFieldInt(u"GroupNumber", row.group);
    rows.GetFieldInt(u"AlgorithmID", row.algorithm);
    rows.GetFieldInt(u"ConnectionOption", row.option);
    found.push_back(row);
  }
  // Channels 104 and 105 both have algorithm 20 and give the single row {1, 20, 1}. Physical
  // channel 2 gives {2, 2, 4}: its sensor type stands in the algorithm column, and option 4 tells
  // it from a computation.
  EXPECT_EQ(found, (std::vector<Row>{{1, 20, 1}, {2, 2, 4}}))
      << "one row for two traces of one computation; the sensor class for a physical channel";
  // The channels are gone, and the counts now stand for connections instead of traces: Y1 falls
  // from 2 to 1 although it had two channels.
  EXPECT_EQ(ChannelsOf(*graph), Slots{});
  EXPECT_EQ(graph->m_y1Count, 1);
  EXPECT_EQ(graph->m_y2Count, 1);
  EXPECT_TRUE(canvas->IsModified());
  // State and mode are put back before RunToEnd, so the run closes in the ordinary mode it started
  // in.
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, EachAxisHasItsOwnChannelChoice) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(866).GetString(), IDNO);
  // A new graph: two Y1 traces switch both Y1 thresholds off.
  ChannelAnswers made(responder, {std::vector<int>{2, 3}, std::vector<int>{104}});
  auto* graph = new design::CLinegraphInstrument(canvas, kMulti);
  // The guides are switched on before placing so that the choice of two Y1 channels has something
  // to switch off. The value is reset as well, from 30 to 0.
  graph->m_guides[0].on = graph->m_guides[1].on = true;
  graph->m_guides[0].value = 30;
  ASSERT_TRUE(canvas->PlaceNewInstrument(graph, CPoint(20, 20)));
  EXPECT_EQ(made.Prompts(), (std::vector<std::u16string>{u"Select up to 4 items to belong to axis Y1.",
                                                          u"Select up to 4 items to belong to axis Y2."}));
  // The Y2 channel stands at index 4 although Y1 fills just two of its four slots.
  EXPECT_EQ(ChannelsOf(*graph), (Slots{2, 3, 0, 0, 104, 0, 0, 0}));
  EXPECT_EQ(graph->m_y1Count, 2);
  EXPECT_EQ(graph->m_y2Count, 1);
  EXPECT_FALSE(graph->m_guides[0].on);
  EXPECT_FALSE(graph->m_guides[1].on);
  EXPECT_EQ(graph->m_guides[0].value, 0.0);
  // Declining Y2 keeps the new Y1 traces and the old Y2 one.
  {
    win32::ScriptedResponder again;
    // The answers are now one Y1 channel and a Cancel for Y2. The cancelled axis keeps channel
    // 104, and ChooseInputs still reports success, because Y1 was answered.
    ChannelAnswers declined(again, {std::vector<int>{105}, std::nullopt});
    EXPECT_TRUE(graph->ChooseInputs());
    EXPECT_EQ(ChannelsOf(*graph), (Slots{105, 0, 0, 0, 104, 0, 0, 0}));
    EXPECT_EQ(graph->m_y1Count, 1);
    EXPECT_EQ(graph->m_y2Count, 1);
  }
  {
    win32::ScriptedResponder cancelled;
    // With Y1 declined the whole choice is given up: the result is false, and the single prompt
    // shows that the Y2 dialog did not come.
    ChannelAnswers none(cancelled, {std::nullopt});
    EXPECT_FALSE(graph->ChooseInputs()) << "Y1 declined";
    EXPECT_EQ(none.Prompts().size(), 1u) << "no Y2 choice after a declined Y1";
  }
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, SettingTheChannelsAgainWithoutY2DropsItsGuidesAndNarrowsTheInset) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  // The first two answers make the graph with channel 2 on Y1 and 3 on Y2; the last two serve Set
  // Channels. The empty list is OK with nothing selected, which clears Y2, whereas a Cancel would
  // have left channel 3 there.
  ChannelAnswers answers(responder, {std::vector<int>{2}, std::vector<int>{3}, std::vector<int>{2},
                                     std::vector<int>{}});
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(graph->HasY2());
  // With a Y2 axis the chart keeps 48 units free on that side; after the axis is dropped it is 2 *
  // 16 = 32.
  EXPECT_EQ(graph->Chart()->Area().y2Space, 3 * 16);
  EXPECT_TRUE(graph->Chart()->Axis(charts::AxisId::Y2).shown);
  // Both guides of Y2 are switched on with values of their own, so the checks below can see the
  // switch and the value of each being reset.
  graph->m_guides[2].on = graph->m_guides[3].on = true;
  graph->m_guides[2].value = 40;
  graph->m_guides[3].value = 60;
  graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSetChannels, 0);
  EXPECT_EQ(graph->m_y2Count, 0);
  EXPECT_FALSE(graph->m_guides[2].on);
  EXPECT_FALSE(graph->m_guides[3].on);
  EXPECT_EQ(graph->m_guides[2].value, 0.0);
  EXPECT_EQ(graph->m_guides[3].value, 0.0);
  EXPECT_EQ(graph->Chart()->Area().y2Space, 2 * 16);
  EXPECT_FALSE(graph->Chart()->Axis(charts::AxisId::Y2).shown);
  // Replacing the channels must leave the graph ready, not stuck in the state of being set up.
  EXPECT_TRUE(graph->m_bReady);
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, ANewGraphTakesColoursThatStandOutFromItsCanvas) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // A black canvas gets white traces, a white one black. Dark blue also gets black, so being dark
  // is not enough for white.
  struct Case {
    COLORREF canvas, trace;
  } cases[] = {{RGB(0, 0, 0), RGB(255, 255, 255)}, {RGB(255, 255, 255), 0}, {RGB(0, 0, 128), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canvas);
    // The colour has to be set before placing, since the graph picks its own colours while it is
    // being created.
    canvas->m_defaultInstrumentColor = c.canvas;
    win32::ScriptedResponder responder;
    ChannelAnswers answers(responder, {std::vector<int>{2}});
    design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kSingle);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->m_name, CString(std::to_string(graph->m_controlId).c_str()) + u": EEG");
    EXPECT_EQ(graph->m_inputs[0].color, c.trace);
    EXPECT_EQ(graph->m_conditionColor, c.trace);
    EXPECT_EQ(graph->m_gridColor, c.trace);
    // A single line asks once, with a prompt of its own, instead of once for each axis.
    EXPECT_EQ(answers.Prompts(), (std::vector<std::u16string>{u"Select a channel (only one)"}));
  }
  // The guides of a new multi-line graph: orange on Y1, yellow on Y2, and
  // back to these after the settings unless custom-coloured.
  canvas->m_defaultInstrumentColor = RGB(255, 255, 255);
  win32::ScriptedResponder responder;
  ChannelAnswers answers(responder, {std::vector<int>{2}, std::vector<int>{3}});
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  const COLORREF orange = RGB(255, 128, 0), yellow = RGB(255, 213, 64);
  EXPECT_EQ(graph->m_guides[0].color, orange);
  EXPECT_EQ(graph->m_guides[1].color, orange);
  EXPECT_EQ(graph->m_guides[2].color, yellow);
  EXPECT_EQ(graph->m_guides[3].color, yellow);
  // Guides 0, 2 and 3 each get a colour that is not their axis's, with a different set of flags:
  // none, custom alone, and custom with customColor. Pressing OK in the settings then shows which
  // flag protects a colour.
  graph->m_guides[0].color = graph->m_guides[2].color = RGB(1, 2, 3);
  graph->m_guides[2].custom = true;  // custom, but not custom-coloured
  graph->m_guides[3].custom = graph->m_guides[3].customColor = true;
  graph->m_guides[3].color = RGB(9, 9, 9);
  responder.OnDialog(CLinegraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSettings, 0);
  // Guide 0 goes back to orange and guide 2 to yellow, as custom alone does not keep a colour.
  // Guide 3 has customColor and keeps RGB(9, 9, 9).
  EXPECT_EQ(graph->m_guides[0].color, orange);
  EXPECT_EQ(graph->m_guides[2].color, yellow);
  EXPECT_EQ(graph->m_guides[3].color, RGB(9, 9, 9));
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, TheSingleLinesSettingsShowTheirThresholdOnTheChart) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  ChannelAnswers answers(responder, {std::vector<int>{104}});
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kSingle);
  ASSERT_NE(graph, nullptr);
  responder.OnDialog(CSingleGraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    // The dialog names the computed channel 104 by its description with an asterisk in front.
    EXPECT_EQ(testsupport::DialogItemText(d, CSingleGraphSettings::kConnectedTo), u"* Ratio A");
    // CB_SETCURSEL does not notify the dialog, so CBN_SELCHANGE is sent by hand. Without it the
    // dialog would not learn that a threshold type was chosen before the value is entered.
    SendDlgItemMessage(d, CSingleGraphSettings::kThresholdType, CB_SETCURSEL, 1, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(CSingleGraphSettings::kThresholdType, CBN_SELCHANGE), 0);
    testsupport::SetItem(d, CSingleGraphSettings::kValue, u"40");
    testsupport::SetItem(d, CSingleGraphSettings::kMaximum, u"80");
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSettings, 0);
  EXPECT_TRUE(graph->m_guides[0].on);
  EXPECT_EQ(graph->m_guides[0].value, 40.0);
  EXPECT_EQ(graph->m_y1Max, 80.0);
  EXPECT_TRUE(graph->HasThreshold());
  // The settings must reach the chart as well as the members: the threshold is a series of its own
  // there, switched to Shown and standing at 40, and the axis ends at the new maximum.
  const charts::ChartData& data = graph->Chart()->Data(1);
  EXPECT_EQ(data.State(::CLinegraphInstrument::kThreshold1), charts::SeriesState::Shown);
  EXPECT_EQ(data.Y(::CLinegraphInstrument::kThreshold1, 1), 40.0);
  EXPECT_EQ(graph->Chart()->Axis(charts::AxisId::Y).maximum, 80.0);
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_TRUE(graph->m_bReady);
  run.RunToEnd();
}

// Both lines of one channel edit their constant range from their settings:
// the range reaches the chart, the row and the next opening of the dialog.
TEST_F(DesignerLineGraphs, TheLineSettingsEditTheConstantRangeOfTheGraph) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  // The first answer is for the single line, the second for the templated line placed below it.
  ChannelAnswers answers(responder, {std::vector<int>{104}, std::vector<int>{105}});
  design::CLinegraphInstrument* single = PlaceGraph(*canvas, kSingle);
  ASSERT_NE(single, nullptr);
  auto* templated = new design::CTemplatedLineInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(templated, CPoint(20, 200)));
  // Pairs each line with the table that holds its row. The templated line derives from the same
  // base, so one loop can drive both through the same command and the same dialogs.
  const std::vector<std::pair<::CLinegraphInstrument*, const char16_t*>> lines = {
      {single, u"Linegraph"}, {templated, u"TemplatedLinegraph"}};
  for (const auto& [line, table] : lines) {
    SCOPED_TRACE(win32::ToUtf8(table));
    std::u16string rangeShown;
    // This dialog is opened from inside the settings dialog. It reads the range field before
    // overwriting it, so a later opening reports what the graph had kept from the one before.
    responder.OnDialog(CConstantRangeSettings::IDD, [&](HWND d) -> win32::ModalAnswer {
      rangeShown = testsupport::DialogItemText(d, CConstantRangeSettings::kRangeId);
      testsupport::CheckAndClick(d, CConstantRangeSettings::kConstantId, true);
      testsupport::SetItem(d, CConstantRangeSettings::kRangeId, u"30");
      testsupport::SetItem(d, CConstantRangeSettings::kOffsetId, u"10");
      ClickButton(d, IDOK);
      return std::nullopt;
    });
    bool maximumShown = true;
    // The minimum is entered before the range dialog is opened, so the top of the axis can be
    // worked out from both. Whether the maximum is visible is noted after that dialog has closed
    // and before OK.
    responder.OnDialog(CSingleGraphSettings::IDD, [&](HWND d) -> win32::ModalAnswer {
      testsupport::SetItem(d, CSingleGraphSettings::kMinimum, u"5");
      testsupport::Click(d, CSingleGraphSettings::kConstantRange);
      maximumShown = testsupport::Visible(d, CSingleGraphSettings::kMaximum);
      ClickButton(d, IDOK);
      return std::nullopt;
    });
    line->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSettings, 0);
    EXPECT_FALSE(maximumShown) << "a constant range hides the maximum";
    // 5 from the settings plus 30 from the range dialog gives 35, so the values of both dialogs
    // are in use.
    EXPECT_EQ(line->Chart()->Axis(charts::AxisId::Y).maximum, 35.0) << "the top is the bottom plus the range";
    // The row is written explicitly, so the query that follows reads what this line stores and not
    // an earlier state.
    ASSERT_TRUE(line->SaveToDatabase());
    CADORecordset row(&canvas->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM %s WHERE ControlID = %d", table, line->m_controlId);
    ASSERT_TRUE(row.Open(CADORecordset::openQuery, sql, true));
    bool constant = false;
    double range = 0, increment = 0;
    row.GetFieldBool(u"ConstantRange", constant);
    row.GetFieldDouble(u"Range", range);
    row.GetFieldDouble(u"RangeIncrement", increment);
    EXPECT_TRUE(constant);
    EXPECT_EQ(range, 30.0);
    EXPECT_EQ(increment, 10.0);
    // The settings are opened again with the same handlers. The first opening put the old range
    // into rangeShown; this one must replace it with the 30 that was kept.
    line->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSettings, 0);
    EXPECT_EQ(rangeShown, u"30") << "the next opening shows the range kept";
  }
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, ANewGraphsRowHoldsWhatTheCanvasShows) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  // The first two answers are for Y1 and Y2 of the multi-line graph, the third for the single
  // line.
  ChannelAnswers answers(responder, {std::vector<int>{2, 104}, std::vector<int>{3}, std::vector<int>{105}});
  design::CLinegraphInstrument* multi = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(multi, nullptr);
  multi->m_guides[0].on = true;
  multi->m_guides[0].value = 35;
  multi->m_guides[2].custom = multi->m_guides[2].customColor = true;
  multi->m_guides[2].color = RGB(10, 20, 30);
  // A guide that follows another instrument stores that instrument's id and name besides the type,
  // so the name can be checked after loading.
  multi->m_guides[2].type = GuideLineValues::kFromParent;
  multi->m_guides[2].parentId = 1;
  multi->m_guides[2].parentName = u"Bar";
  multi->m_y2Min = -10;
  multi->m_twoPolarity[1] = true;
  // The damping setters count axes from 1, while m_dampingPeriod counts from 0: axis 2 here is
  // index 1 in the check below.
  multi->SetDampingPeriod(2, 2.5);
  multi->SetDampingEnabled(2, true);
  design::CLinegraphInstrument* single = PlaceGraph(*canvas, kSingle);
  ASSERT_NE(single, nullptr);
  single->m_guides[0].on = true;
  single->m_guides[0].value = 12;
  single->m_templateName = u"Rise.tlt";
  ASSERT_TRUE(multi->SaveToDatabase());
  ASSERT_TRUE(single->SaveToDatabase());
  ASSERT_TRUE(single->SaveToDatabase()) << "saved again over its own row";
  // A second graph is loaded under the id of the first. It was given no values by the test, so
  // what it holds comes from the saved row.
  auto* multiBack = new design::CLinegraphInstrument(canvas, kMulti);
  ASSERT_TRUE(canvas->PlaceInstrument(multiBack, multi->m_controlId, 10, 300, 300, 140, false));
  EXPECT_EQ(ChannelsOf(*multiBack), (Slots{2, 104, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(multiBack->m_y1Count, 2);
  EXPECT_EQ(multiBack->m_y2Count, 1);
  EXPECT_TRUE(multiBack->m_guides[0].on);
  EXPECT_EQ(multiBack->m_guides[0].value, 35.0);
  EXPECT_EQ(multiBack->m_guides[2].color, RGB(10, 20, 30));
  EXPECT_EQ(multiBack->m_guides[2].parentName, u"Bar");
  // Guide 1 was left as it was, so it comes back in the usual orange of Y1, next to the custom
  // colour of guide 2.
  EXPECT_EQ(multiBack->m_guides[1].color, RGB(255, 128, 0));
  EXPECT_EQ(multiBack->m_y2Min, -10.0);
  EXPECT_TRUE(multiBack->m_twoPolarity[1]);
  EXPECT_EQ(multiBack->m_dampingPeriod[1], 2.5);
  // These are the slots in use: two traces on Y1 and the first slot of Y2.
  for (int k : {0, 1, 4}) EXPECT_EQ(multiBack->m_inputs[k].color, multi->m_inputs[k].color) << k;
  auto* singleBack = new design::CLinegraphInstrument(canvas, kSingle);
  ASSERT_TRUE(canvas->PlaceInstrument(singleBack, single->m_controlId, 10, 460, 300, 140, false));
  EXPECT_EQ(singleBack->m_inputs[0].channel, 105);
  EXPECT_EQ(singleBack->m_name, single->m_name);
  EXPECT_TRUE(singleBack->m_guides[0].on);
  EXPECT_EQ(singleBack->m_guides[0].value, 12.0);
  EXPECT_EQ(singleBack->m_templateName, u"Rise.tlt");
  // The single line was saved twice, so one row here means that the second save edited the row of
  // the first.
  CADORecordset rows(&canvas->ScreenDatabase());
  CString sql;
  sql.Format(u"SELECT * FROM Linegraph WHERE ControlID = %d", single->m_controlId);
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery, sql, true));
  EXPECT_EQ(rows.GetRecordCount(), 1);
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, AGuideFromAnEarlierBarStandsAtItsThreshold) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  ChannelAnswers answers(responder, {std::vector<int>{2}, std::vector<int>{3}, std::vector<int>{2, 3}, std::nullopt});
  auto* bar = new design::CBargraphInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(bar, CPoint(10, 10)));
  // The bar needs a fixed threshold that is switched on: its 60 is the value the guide is to take
  // over.
  bar->m_thresholdOn = true;
  bar->m_thresholdType = CInstrument::kFixed;
  bar->m_threshold1 = 60;
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  responder.OnDialog(CLinegraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    // CheckDlgButton sets the mark without notifying the dialog, so each check is followed by a
    // click notification. The guide is first switched on and then made custom, and after that its
    // button opens the guide line dialog.
    CheckDlgButton(d, CLinegraphSettings::kGuideChecks[0], BST_CHECKED);
    ClickButton(d, CLinegraphSettings::kGuideChecks[0]);
    CheckDlgButton(d, CLinegraphSettings::kGuideCustoms[0], BST_CHECKED);
    ClickButton(d, CLinegraphSettings::kGuideCustoms[0]);
    ClickButton(d, CLinegraphSettings::kGuideButtons[0]);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  responder.OnDialog(CGuideLineSettings::IDD, [&](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(SendDlgItemMessage(d, CGuideLineSettings::kParents, CB_GETCOUNT, 0, 0), 1) << "only the earlier bar";
    // The source is switched to the parent before the list of parents is used, and the choice in
    // that list is announced with CBN_SELCHANGE because CB_SETCURSEL stays silent.
    CheckRadioButton(d, CGuideLineSettings::kLocal, CGuideLineSettings::kFromParent, CGuideLineSettings::kFromParent);
    ClickButton(d, CGuideLineSettings::kFromParent);
    SendDlgItemMessage(d, CGuideLineSettings::kParents, CB_SETCURSEL, 0, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(CGuideLineSettings::kParents, CBN_SELCHANGE), 0);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSettings, 0);
  // The guide keeps the tie to the bar, as type, id and name, and also the bar's threshold as its
  // own value. The test entered no number in either dialog, so 60 can come from nowhere but the
  // bar.
  const ::CLinegraphInstrument::Guide& guide = graph->m_guides[0];
  EXPECT_TRUE(guide.on);
  EXPECT_EQ(guide.type, GuideLineValues::kFromParent);
  EXPECT_EQ(guide.parentId, bar->m_controlId);
  EXPECT_EQ(guide.parentName, bar->m_name);
  EXPECT_EQ(guide.value, 60.0);
  // The same 60 must be visible on the chart, where the guide is a series of its own.
  const charts::ChartData& data = graph->Chart()->Data(1);
  EXPECT_EQ(data.State(::CLinegraphInstrument::kGuide1), charts::SeriesState::Shown);
  EXPECT_EQ(data.Y(::CLinegraphInstrument::kGuide1, 1), 60.0);
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, TheTraceColoursOfAMultiLineGraphAreItsShownTracesInSlotOrder) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  // These answers fill slots 0 and 1 on Y1 and slot 4 on Y2, so the dialog's third entry and the
  // third slot are different traces.
  ChannelAnswers answers(responder, {std::vector<int>{2, 3}, std::vector<int>{104}});
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  std::vector<std::u16string> labels;
  responder.OnDialog(CLinegraphColors::IDD, [&](HWND d) -> win32::ModalAnswer {
    for (int row = 1; row <= 3; ++row) labels.push_back(testsupport::DialogItemText(d, CLinegraphColors::LabelId(row)));
    // There are three traces, so the fourth row of the dialog has to be hidden.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, CLinegraphColors::SwatchId(4))));
    // Width and high frequency are changed for entry 3 alone. If the dialog took entry numbers for
    // slot numbers, the change would land on the empty index 2 instead of index 4.
    SendDlgItemMessage(d, CLinegraphColors::WidthSpinId(3), UDM_SETPOS32, 0, 4);
    CheckDlgButton(d, CLinegraphColors::CheckId(3), BST_CHECKED);
    SendMessage(d, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignGraphColor, 0);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"1: EEG", u"2: EMG", u"3: Ratio A"}));
  EXPECT_EQ(graph->m_inputs[4].width, 4) << "the third entry is the Y2 trace";
  EXPECT_TRUE(graph->m_inputs[4].highFrequency);
  // The chart addresses the trace by axis and place, so slot 4 is trace 1 of axis 2 there.
  EXPECT_EQ(graph->Chart()->Style(2, 1).lineWidth, 4);
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_TRUE(graph->m_bReady);
  run.RunToEnd();
}

// Both kinds of line graph offer their large font on the menu, checked
// while it is on; the item draws the axis labels larger at once and the
// row saved keeps it.
TEST_F(DesignerLineGraphs, TheLargeFontItemSwitchesTheAxisLabelsAndTheRowKeepsIt) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  for (int type : {kSingle, kMulti}) {
    SCOPED_TRACE(type);
    design::CLinegraphInstrument* graph = nullptr;
    {
      win32::ScriptedResponder responder;
      ChannelAnswers answers(responder, {std::vector<int>{2}, std::nullopt});
      graph = PlaceGraph(*canvas, type);
    }
    ASSERT_NE(graph, nullptr);
    // Opens the context menu and returns the line of the large font item, or an empty string when
    // no menu or no such line came up. The recorder is new for each call, so shown[0] is the menu
    // of this call.
    const auto item = [graph] {
      MenuRecorder menus(graph);
      graph->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(graph->m_hWnd), MAKELPARAM(300, 200));
      std::string found;
      if (!menus.shown.empty())
        for (const std::string& line : menus.shown[0].lines)
          if (line.rfind("8590 ", 0) == 0) found = line;
      return found;
    };
    EXPECT_EQ(item(), "8590 Large Font");
    // The size is compared with the one before, not with a fixed number, so the check does not
    // depend on the actual font sizes.
    const double small = graph->Chart()->Axis(charts::AxisId::Y).fontSize;
    graph->SendMessage(WM_COMMAND, design::DesignTimeMenu::kLargeFont, 0);
    EXPECT_EQ(item(), "8590 Large Font (checked)");
    EXPECT_GT(graph->Chart()->Axis(charts::AxisId::Y).fontSize, small);
    ASSERT_TRUE(graph->SaveToDatabase());
    CString criterion;
    criterion.Format(u"ControlID = %d", graph->m_controlId);
    bool stored = false;
    // The two types are stored in different tables, each with its own record class, so the flag is
    // read through the class that fits the graph.
    if (type == kSingle) {
      CRecLinegraph row(&canvas->ScreenDatabase());
      ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
      ASSERT_TRUE(row.Find(criterion));
      stored = row.LargeFont != 0;
    } else {
      CRecMultiLine row(&canvas->ScreenDatabase());
      ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
      ASSERT_TRUE(row.Find(criterion));
      stored = row.LargeFont != 0;
    }
    EXPECT_TRUE(stored);
  }
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, OnlyTheMultiLineGraphsMenuScalesToItsGuideLinesAndOnlyTheSingleLineSounds) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    int type;
    std::u16string caption;  // empty: no such item
    bool soundGreyed;
  } cases[] = {{kMulti, u"Scale To Guide Lines", true}, {kSingle, u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    design::CLinegraphInstrument* graph = nullptr;
    {
      win32::ScriptedResponder responder;
      ChannelAnswers answers(responder, {std::vector<int>{2}, std::nullopt});
      graph = PlaceGraph(*canvas, c.type);
    }
    ASSERT_NE(graph, nullptr);
    // The first pass switches the item on, the second switches it off again.
    for (bool expected : {true, false}) {
      std::u16string caption;
      UINT state = 0, sound = 0;
      // Stands in for the user at the menu: while the menu is open, it reads the caption and the
      // states and then returns the item to pick. It writes to locals of this pass, so the
      // previous responder has to be put back before they go out of scope.
      const win32::ModalResponder previous = win32::SetModalResponder([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
        char16_t text[64] = {};
        ::GetMenuString(request.menu, design::CLinegraphInstrument::kDesignScaleToGuides, text, 64, MF_BYCOMMAND);
        caption = text;
        state = ::GetMenuState(request.menu, design::CLinegraphInstrument::kDesignScaleToGuides, MF_BYCOMMAND);
        sound = ::GetMenuState(request.menu, ::CLinegraphInstrument::kDesignEditSound, MF_BYCOMMAND);
        // GetMenuState returns -1 for an item that is not in the menu; in that case 0 is returned,
        // which picks nothing.
        return state == UINT(-1) ? 0 : INT_PTR(design::CLinegraphInstrument::kDesignScaleToGuides);
      });
      // The position -1, -1 is how Windows reports a context menu opened from the keyboard.
      graph->SendMessage(WM_CONTEXTMENU, WPARAM(graph->m_hWnd), MAKELPARAM(-1, -1));
      // The pick arrives as a posted command.
      for (MSG msg; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&msg);
      win32::SetModalResponder(previous);
      EXPECT_EQ(caption, c.caption);
      EXPECT_EQ((sound & MF_GRAYED) != 0, c.soundGreyed);
      // For the single line there is nothing to switch, so the second pass is skipped once the
      // item is known to be absent and the flag still off.
      if (c.caption.empty()) {
        EXPECT_EQ(state, UINT(-1));
        EXPECT_FALSE(graph->m_scalesToGuides);
        break;
      }
      // The mark was read before the pick took effect, so it shows the state of the pass before:
      // unmarked when this pass switches on, marked when it switches off.
      EXPECT_EQ((state & MF_CHECKED) != 0, !expected) << "checked while on";
      EXPECT_EQ(graph->m_scalesToGuides, expected);
    }
  }
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, ANewMultiLineGraphOfATemplateTakesEachAxissComputations) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The mode is switched after the screen has been opened, so just the graphs placed below are
  // made as parts of a template and ask for computations instead of channels.
  ConversionMode = 1;
  struct Case {
    const char* what;
    std::vector<INT_PTR> answers;  // the computations dialog of Y1, then Y2
    bool made;
    int y2Count;
  } cases[] = {
      {"both axes", {IDOK, IDOK}, true, 1},
      {"Y2 declined", {IDOK, IDCANCEL}, true, 0},
      {"Y1 declined", {IDCANCEL}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The next graph will take the id after the highest one in use. Working it out beforehand
    // makes it possible to write a connection row for a graph that does not exist yet.
    const int id = canvas->m_maxControlId + 1;
    // What the dialog may have written before it was declined.
    CString sql;
    sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
               u"VALUES (%d, 1, 20, 1)", id);
    canvas->ScreenDatabase().Execute(sql);
    win32::ScriptedResponder responder;
    // Each answer serves one dialog. Declining Y1 ends the creation, so that case lists one
    // answer, and the count of requests confirms that no Y2 dialog followed.
    for (INT_PTR answer : c.answers) responder.OnDialog(CShowComputations::IDD, answer, 1);
    design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
    EXPECT_EQ(responder.Requests().size(), c.answers.size());
    EXPECT_EQ(graph != nullptr, c.made);
    CADORecordset rows(&canvas->ScreenDatabase());
    sql.Format(u"SELECT * FROM InputConnections WHERE ControlID = %d", id);
    ASSERT_TRUE(rows.Open(CADORecordset::openQuery, sql, true));
    // The row written above stays when the graph is made and must be removed when it is declined;
    // otherwise it would be left to the next instrument with this id.
    EXPECT_EQ(rows.IsEOF(), !c.made) << "a declined graph leaves no connections";
    if (!graph) continue;
    // On creation an accepted dialog counts as one connection for its axis. No row of group 2 was
    // written here, and Y2 still gets 1 after OK and 0 after Cancel.
    EXPECT_EQ(graph->m_y1Count, 1);
    EXPECT_EQ(graph->m_y2Count, c.y2Count);
    EXPECT_EQ(ChannelsOf(*graph), Slots{});
  }
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, AnAxisOfAnArrayChannelShowsOneItemPerSlot) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  ChannelAnswers answers(responder, {std::vector<int>{107}, std::nullopt});
  // Choosing the array channel 107 brings up a second dialog for its items. Rows 0 and 2 are
  // picked with a gap, so the items cannot be confused with the slots they end up in.
  responder.OnDialog(CSelectArrayItem::IDD, [](HWND d) -> win32::ModalAnswer {
    for (int row : {0, 2}) {
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      SendDlgItemMessage(d, CSelectArrayItem::kListId, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
    }
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  // The channel number is repeated, once for each item. Slot 1 shows item 2, and -1 marks a slot
  // that has no item.
  EXPECT_EQ(ChannelsOf(*graph), (Slots{107, 107, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(graph->m_inputs[0].arrayItem, 0);
  EXPECT_EQ(graph->m_inputs[1].arrayItem, 2);
  EXPECT_EQ(graph->m_inputs[2].arrayItem, -1);
  EXPECT_EQ(graph->m_y1Count, 2);
  EXPECT_TRUE(graph->IsArrayAxis(1));
  EXPECT_EQ(graph->AxisAlgorithm(1), 57);
  // Item index 2 could be chosen, so the array has at least three items. The count is that of the
  // array, not that of the two traces shown.
  EXPECT_GT(graph->AxisItemCount(1), 2);
  EXPECT_FALSE(graph->IsArrayAxis(2));
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, ARefusedSettingsOkThenCancelLeavesTheGraphAsItWas) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  ChannelAnswers answers(responder, {std::vector<int>{2}, std::vector<int>{3}});
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  // Placing the graph may have set the flag, so it is cleared here; the check at the end then sees
  // just what the settings did.
  graph->m_bModified = false;
  // The starting value of Y2 is remembered instead of assumed, as the test enters 40 there and
  // must find the old value again.
  const double y2Max = graph->m_y2Max;
  responder.OnMessageBox(PanelsmithText(483).GetString(), IDOK);
  responder.OnDialog(CLinegraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    // Everything before the refused guide value would pass.
    CheckDlgButton(d, CLinegraphSettings::kHideUserEvents, BST_CHECKED);
    testsupport::SetItem(d, CLinegraphSettings::kY1Max, u"80");
    testsupport::SetItem(d, CLinegraphSettings::kY2Max, u"40");
    CheckDlgButton(d, CLinegraphSettings::kGrid, BST_CHECKED);
    ClickButton(d, CLinegraphSettings::kGrid);
    CheckDlgButton(d, CLinegraphSettings::kGuideChecks[2], BST_CHECKED);
    ClickButton(d, CLinegraphSettings::kGuideChecks[2]);
    testsupport::SetItem(d, CLinegraphSettings::kGuideValues[2], u"-100001");
    // The guide value -100001 makes OK fail with text 483 and leaves the dialog open, so the
    // Cancel after it is what closes the dialog.
    ClickButton(d, IDOK);
    ClickButton(d, IDCANCEL);
    return std::nullopt;
  });
  graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSettings, 0);
  size_t refusals = 0;
  // Exactly one message box means that OK stopped at the first refused field and that Cancel asked
  // nothing.
  for (const win32::ModalRequest& request : responder.Requests())
    refusals += request.kind == win32::ModalKind::MessageBox;
  EXPECT_EQ(refusals, 1u);
  // The fields entered before the refused one were valid by themselves, such as 80 for the Y1
  // maximum, which is still 100 here. The settings therefore have to check everything before they
  // write anything to the graph.
  EXPECT_FALSE(graph->m_hideNonSystemEvents);
  EXPECT_EQ(graph->m_y1Max, 100.0);
  EXPECT_EQ(graph->m_y2Max, y2Max);
  EXPECT_FALSE(graph->m_grid);
  EXPECT_FALSE(graph->m_guides[2].on);
  EXPECT_FALSE(graph->m_bModified);
  EXPECT_TRUE(graph->m_bReady);
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, SettingTheComputationsOfATemplatesGraphCountsItsAxesConnections) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder made;
  ChannelAnswers answers(made, {std::vector<int>{2}, std::vector<int>{3}});
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  // The graph was made in ordinary mode with one channel on each axis; from here on the same graph
  // is treated as part of a template.
  ConversionMode = 1;
  struct Case {
    const char* what;
    std::vector<int> groupsWithRows;
    int y1Count, y2Count;
  } cases[] = {{"no rows", {}, 0, 0}, {"Y1 only", {1}, 1, 0}, {"both axes", {1, 2}, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CString sql;
    // All cases share one graph, so the connections of the case before have to go first.
    sql.Format(u"DELETE FROM InputConnections WHERE ControlID = %d", graph->m_controlId);
    canvas->ScreenDatabase().Execute(sql);
    for (int group : c.groupsWithRows) {
      sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                 u"VALUES (%d, %d, 20, 1)", graph->m_controlId, group);
      canvas->ScreenDatabase().Execute(sql);
    }
    win32::ScriptedResponder responder;
    // Both dialogs are closed with OK without touching the rows. The counts must then come from
    // the table: with rows for group 1 alone, Y1 gets 1 and Y2 gets 0 although its dialog was
    // accepted too.
    responder.OnDialog(CShowComputations::IDD, IDOK);
    graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSetChannels, 0);
    EXPECT_EQ(responder.Requests().size(), 2u) << "one computations dialog per axis";
    EXPECT_EQ(graph->m_y1Count, c.y1Count);
    EXPECT_EQ(graph->m_y2Count, c.y2Count);
    // The Y2 axis of the chart follows the new count, so it disappears with the first case and
    // comes back with the last.
    EXPECT_EQ(graph->Chart()->Axis(charts::AxisId::Y2).shown, c.y2Count == 1);
  }
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, ADeletedGraphOrLinkTakesItsRowWithIt) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder responder;
  // The single line takes the first answer; the multi-line graph takes channel 2 for Y1 and
  // declines Y2.
  ChannelAnswers answers(responder, {std::vector<int>{2}, std::vector<int>{2}, std::nullopt});
  responder.OnDialog(CLinkSettings::IDD, IDOK);
  // Text 540 is the question asked on deleting; without the Yes the instrument would stay.
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  design::CLinegraphInstrument* single = PlaceGraph(*canvas, kSingle);
  design::CLinegraphInstrument* multi = PlaceGraph(*canvas, kMulti);
  ASSERT_TRUE(single && multi);
  auto* link = new design::CLinkInstrument(canvas);
  link->m_inputIds[0] = single->m_controlId;
  ASSERT_TRUE(canvas->PlaceNewInstrument(link, CPoint(600, 20)));
  // The rows have to be in the database before the deletions, or the count of 0 afterwards would
  // prove nothing.
  ASSERT_TRUE(canvas->SaveScreen(true, u"Lines.scr"));
  struct Case {
    CInstrument* instrument;
    const char16_t* table;
  } cases[] = {{link, u"Link"}, {multi, u"MultiLine"}, {single, u"Linegraph"}};
  // The link is deleted first and its source, the single line, last, so the link is not left
  // without its source along the way.
  for (const Case& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.table));
    // The id is read before the deletion, because the instrument is not to be touched after it.
    const int id = c.instrument->m_controlId;
    // Each call opens a new recordset, so the second count sees the table as it is after the
    // deletion.
    const auto rows = [&] {
      CADORecordset found(&canvas->ScreenDatabase());
      CString sql;
      sql.Format(u"SELECT * FROM %s WHERE ControlID = %d", c.table, id);
      EXPECT_TRUE(found.Open(CADORecordset::openQuery, sql, true));
      return found.GetRecordCount();
    };
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(c.instrument->DeleteAtDesignTime());
    EXPECT_EQ(canvas->FindInstrument(-1, id, true), nullptr);
    EXPECT_EQ(rows(), 0);
  }
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, ATemplateAppliedToTheSetGivesEachAxisItsChannel) {
  // A template's graph has no channels but a count of 1 for each axis; the connections below say
  // what each axis accepts.
  AddMultiLine(1, Slots{}, 1, 1);
  struct Connection {
    short group, algorithm, option;
  };
  // Y1 accepts a physical channel of sensor class 2 (option 4), Y2 a computation with algorithm 20
  // (option 1).
  for (const Connection& connection : {Connection{1, 2, 4}, Connection{2, 20, 1}})
    AddRow<CRecInputConnections>(Screen(), [&](CRecInputConnections& r) {
      r.ControlID = 1;
      r.GroupNumber = connection.group;
      r.AlgorithmID = connection.algorithm;
      r.ConnectionOption = connection.option;
    });
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* first = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(first, nullptr);
  first->DestroyWindow();  // loaded again below, while the template is applied
  ConversionMode = 1;
  // State 2 applies the template to the channel set, the reverse of state 1, which turns channels
  // into connections. It must be set before PlaceInstrument, which fills the slots while loading.
  canvas->SetTemplateState(2);
  auto* graph = new design::CLinegraphInstrument(canvas, kMulti);
  ASSERT_TRUE(canvas->PlaceInstrument(graph, 1, 10, 10, 300, 140, false));
  // Sensor class 2 leads to channel 2. Algorithm 20 fits both 104 and 105, and the axis takes the
  // first of them.
  EXPECT_EQ(ChannelsOf(*graph), (Slots{2, 0, 0, 0, 104, 0, 0, 0}));
  EXPECT_EQ(graph->m_inputs[4].description, u"Ratio A");
  EXPECT_EQ(graph->m_y1Count, 1);
  EXPECT_EQ(graph->m_y2Count, 1);
  EXPECT_TRUE(canvas->IsModified());
  // Each axis's channel choice offers what its group accepts; the Y1 choice
  // is kept for the Y2 one to follow.
  {
    win32::ScriptedResponder responder;
    std::vector<std::vector<int>> offered;
    responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
      offered.push_back(OfferedChannels(d));
      // OK on the first dialog keeps Y1 as it is and lets the Y2 dialog follow; a Cancel there
      // would end the choice with one list instead of two.
      ClickButton(d, offered.size() == 1 ? IDOK : IDCANCEL);
      return std::nullopt;
    });
    graph->ChooseInputs();
    // Channel 3 is missing for Y1 because its sensor type is 3, and Y2 lists both ratios, as they
    // share algorithm 20.
    EXPECT_EQ(offered, (std::vector<std::vector<int>>{{2}, {104, 105}}));
  }
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, TheRenameQuestionComesOnlyForTheSingleLineAndANewName) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    const char* what;
    int type;
    int newChannel;
    size_t questions;
  } cases[] = {
      {"single line, another channel", kSingle, 3, 1},
      {"single line, the same channel", kSingle, 2, 0},
      {"multi-line, another channel", kMulti, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithText(866).GetString(), IDYES);
    // Each graph starts with channel 2, so its automatic name ends in EEG. The multi-line graph
    // needs one more answer, a Cancel for its Y2 dialog.
    std::vector<ChannelAnswers::Answer> made{std::vector<int>{2}};
    if (c.type == kMulti) made.push_back(std::nullopt);
    ChannelAnswers answers(responder, made);
    design::CLinegraphInstrument* graph = PlaceGraph(*canvas, c.type);
    ASSERT_NE(graph, nullptr);
    const CString before = graph->m_name;
    // A second responder is used for the change, so its list of requests holds nothing from the
    // creation of the graph and the questions can simply be counted.
    win32::ScriptedResponder again;
    again.OnMessageBox(PanelsmithText(866).GetString(), IDYES);
    std::vector<ChannelAnswers::Answer> chosen{std::vector<int>{c.newChannel}};
    if (c.type == kMulti) chosen.push_back(std::nullopt);
    ChannelAnswers answersAgain(again, chosen);
    graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSetChannels, 0);
    size_t questions = 0;
    for (const win32::ModalRequest& request : again.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ++questions;
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(graph->m_inputs[0].channel, c.newChannel);
    // Channel 3 is EMG, so after a Yes the name is the id followed by that description. Choosing
    // channel 2 again would give the same name, which is why no question comes then.
    if (c.questions == 1) {
      EXPECT_EQ(graph->m_name, CString(std::to_string(graph->m_controlId).c_str()) + u": EMG");
    } else {
      EXPECT_EQ(graph->m_name, before);
    }
  }
  run.RunToEnd();
}

TEST_F(DesignerLineGraphs, ALinkIsMadeOnlyThroughItsSettingsAndWithASource) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // A Cancel ends the creation without a word, even though a source is set. OK without a source
  // ends it too, but with one message box.
  struct Case {
    const char* what;
    int source;
    INT_PTR answer;
    int result;
    size_t boxes;
  } cases[] = {
      {"settings cancelled", 3, IDCANCEL, CInstrument::kCreateCancelled, 0},
      {"no source", 0, IDOK, CInstrument::kCreateCancelled, 1},
      {"a source", 3, IDOK, CInstrument::kLoaded, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithText(269).GetString(), IDOK);
    responder.OnDialog(CLinkSettings::IDD, [&](HWND d) -> win32::ModalAnswer {
      ClickButton(d, c.answer);
      return std::nullopt;
    });
    // The link is created directly, without PlaceNewInstrument, so the test sees the exact result
    // code and has to supply the id itself.
    auto* link = new design::CLinkInstrument(canvas);
    link->m_controlId = 9;
    // The screen has no instrument with id 3. For the creation it is enough that the source id is
    // not 0.
    link->m_inputIds[0] = c.source;
    link->m_inputNames[0] = u"Bar";
    EXPECT_EQ(link->CreateAtDesignTime(), c.result);
    size_t boxes = 0;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ++boxes;
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(link->m_hWnd != nullptr, c.result == CInstrument::kLoaded) << "a window only for a made link";
    if (c.result == CInstrument::kLoaded) {
      // Once made, the link depends on its source and takes over a new name for it, matching the
      // source by id and not by the old name.
      EXPECT_FALSE(link->IsIndependentOf(3));
      link->OnSourceRenamed(3, u"Renamed bar");
      EXPECT_EQ(link->m_inputNames[0], u"Renamed bar");
    }
    // The link is taken from the canvas first. A made link also has a window; with m_autoDelete
    // off, destroying that window leaves the object alone, so the one delete below serves both the
    // made and the refused links.
    canvas->RemoveInstrument(link);
    if (link->m_hWnd) {
      link->m_autoDelete = false;
      link->DestroyWindow();
    }
    delete link;
  }
  run.RunToEnd();
}

}  // namespace

namespace {

// The link's sources are chosen in its own settings on the canvas: an input
// picked, then the earlier instrument whose output it follows.
TEST_F(DesignerLineGraphs, ALinksSourceIsChosenInItsSettingsOnTheCanvas) {
  using testsupport::Click;
  using testsupport::ChooseEntry;
  using testsupport::DialogItemText;
  using testsupport::Enabled;
  using testsupport::Visible;
  using S = CLinkSettings;
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  int gateId = 0;
  {
    win32::ScriptedResponder responder;
    responder.OnDialog(S::IDD, IDOK);
    // This link is there to be offered as a source to the links made later. It gets a source id by
    // hand, as it could not be created without one.
    auto* gate = new design::CLinkInstrument(canvas);
    gate->m_name = u"Gate";
    gate->m_inputIds[0] = 1;
    ASSERT_TRUE(canvas->PlaceNewInstrument(gate, CPoint(20, 20)));
    gateId = gate->m_controlId;
  }
  struct Case {
    const char* what;
    bool chosen;
    size_t boxes;
  } cases[] = {{"an input without a source", false, 1}, {"the earlier link as input 2's source", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithText(269).GetString(), IDOK);
    responder.OnDialog(S::IDD, [&](HWND d) -> win32::ModalAnswer {
      EXPECT_TRUE(Visible(d, S::kSourceComboId));
      const int editable[] = {S::kFirstInputRadioId + 4, S::kNotIds[1], S::kOperandId, S::kNameId, S::kLimitedId};
      for (int id : editable)
        EXPECT_TRUE(Enabled(d, id)) << id << " is the designer's to change";
      // The source list belongs to the input that is picked, so input 2 is selected before the
      // list is read.
      Click(d, S::kFirstInputRadioId + 1);
      const int shown = testsupport::ChosenEntry(d, S::kSourceComboId);
      EXPECT_EQ(shown, 0) << "input 2 has no source yet";
      char16_t none[64] = {};
      SendDlgItemMessage(d, S::kSourceComboId, CB_GETLBTEXT, WPARAM(shown), reinterpret_cast<LPARAM>(none));
      EXPECT_EQ(CString(none), PanelsmithText(1224)) << "the designer's own word";
      // The entry is searched by its exact text from the start of the list (-1), so the test does
      // not depend on the order of the instruments.
      const auto gateItem = SendDlgItemMessage(d, S::kSourceComboId, CB_FINDSTRINGEXACT, WPARAM(-1),
                                               reinterpret_cast<LPARAM>(u"Gate"));
      EXPECT_NE(gateItem, CB_ERR) << "the earlier link is offered";
      if (c.chosen) {
        // Choosing the entry must also put the gate's name beside input 2. The click after it
        // negates that input, which is checked later as InputNot2.
        ChooseEntry(d, S::kSourceComboId, static_cast<int>(gateItem));
        EXPECT_EQ(DialogItemText(d, S::kFirstInputNameId + 1), u"Gate");
        Click(d, S::kNotIds[1]);
      }
      ClickButton(d, IDOK);
      return std::nullopt;
    });
    auto* link = new design::CLinkInstrument(canvas);
    // The dialog is answered inside this call. Without a source it brings up text 269 and the
    // canvas does not take the link, so the rest of the loop is skipped.
    const bool placed = canvas->PlaceNewInstrument(link, CPoint(120, 20));
    EXPECT_EQ(placed, c.chosen);
    size_t boxes = 0;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ++boxes;
    EXPECT_EQ(boxes, c.boxes) << "text 269 only without a source";
    if (!placed) continue;
    ASSERT_TRUE(canvas->SaveScreen(true, u"Lines.scr"));
    CRecLinkInfo row(&canvas->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM Link WHERE ControlID = %d", link->m_controlId);
    ASSERT_TRUE(row.Open(CADORecordset::openQuery, sql, true));
    ASSERT_FALSE(row.IsEOF());
    // The source stays with the input it was chosen for: input 1 keeps 0 and input 2 holds the
    // gate. Unlike the traces of a graph, inputs are not moved up to fill a gap.
    EXPECT_EQ(row.InstrumentIDCh1, 0);
    EXPECT_EQ(row.InstrumentIDCh2, gateId);
    EXPECT_EQ(row.InstrumentNameCh2, CString(u"Gate"));
    EXPECT_TRUE(row.InputNot2);
    EXPECT_FALSE(link->IsIndependentOf(gateId));
  }
  run.RunToEnd();
}

// A template's working file that cannot tell the axes' connections ends
// Set Computations of a two-axis graph after its dialogs: the second
// axis keeps its guide lines, and the saved row still holds them.
TEST_F(DesignerLineGraphs, TemplateComputationsOnAFileWithoutConnectionsKeepTheSecondAxissGuides) {
  HeldRun run(u"Lines.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  win32::ScriptedResponder made;
  ChannelAnswers answers(made, {std::vector<int>{2}, std::vector<int>{3}});
  design::CLinegraphInstrument* graph = PlaceGraph(*canvas, kMulti);
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(graph->HasY2());
  // Both Y2 guides get values of their own, so that a reset, as happens when Y2 loses its
  // channels, could not go unnoticed in the saved row.
  graph->m_guides[2].on = graph->m_guides[3].on = true;
  graph->m_guides[2].value = 40;
  graph->m_guides[3].value = 60;
  ConversionMode = 1;
  // With the table gone, the connections of the axes can no longer be counted after the dialog.
  // That must not be taken for a count of 0, which would drop the Y2 axis and its guides.
  canvas->ScreenDatabase().Execute(u"DROP TABLE InputConnections");
  win32::ScriptedResponder responder;
  responder.OnDialog(CShowComputations::IDD, IDCANCEL);
  graph->SendMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSetChannels, 0);
  EXPECT_EQ(responder.Requests().size(), 1u) << "the first axis's dialog, then the end";
  EXPECT_TRUE(graph->Chart()->Axis(charts::AxisId::Y2).shown) << "the chart as it was";
  // The mode is put back before saving, so the graph is saved as an ordinary one with its
  // channels.
  ConversionMode = 0;
  ASSERT_TRUE(graph->SaveToDatabase());
  CRecMultiLine row(&canvas->ScreenDatabase());
  ASSERT_TRUE(FindControlRow(row, graph->m_controlId));
  // The row is read from the database and not from the graph, which shows that switches and values
  // were not only kept in memory but also written.
  EXPECT_TRUE(row.Y2Threshold1);
  EXPECT_TRUE(row.Y2Threshold2);
  EXPECT_EQ(row.Y2Threshold1Value, 40.0);
  EXPECT_EQ(row.Y2Threshold2Value, 60.0);
  run.RunToEnd();
}

}  // namespace
