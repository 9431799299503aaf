// The filled graph on the canvas: made in the canvas's colours, loaded from
// its row with its template and constant range, set up through its
// settings with the preview drawn again, and its scale kept in steps of
// ten thousandths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "charts/Chart2D.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CTemplateEditor.h"
#include "designer/design_time/CFilledGraphInstrument.h"
#include "designer/design_time/CTemplatedLineInstrument.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "designer/settings/CFilledGraphSettings.h"
#include "designer/settings/FilledGraphValues.h"
#include "gdi/WindowDc.h"
#include "instruments/ReviewState.h"
#include "instruments/TemplateCurve.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// A filled graph whose channel choice answers as the user would.
class CChosenFill : public design::CFilledGraphInstrument {
 public:
  // A channel below 0 stands for a user who cancels the choice.
  CChosenFill(CScreen* canvas, int channel) : design::CFilledGraphInstrument(canvas), m_chosen(channel) {}
  // Replaces the dialog that would ask for a channel. False leaves the fields untouched and makes
  // CreateAtDesignTime report kCreateCancelled; on success the description goes into the new
  // graph's name.
  bool ChooseInputs() override {
    if (m_chosen < 0) return false;
    m_channel = m_chosen;
    m_channelDescription = u"EMG";
    return true;
  }

 private:
  int m_chosen;
};

// A templated line whose channel choice answers as the user would.
class CChosenLine : public design::CTemplatedLineInstrument {
 public:
  explicit CChosenLine(CScreen* canvas) : design::CTemplatedLineInstrument(canvas) {}
  // The templated line keeps its channel in the first input rather than in m_channel. The choice
  // here cannot be cancelled.
  bool ChooseInputs() override {
    m_inputs[0].channel = 5;
    m_inputs[0].description = u"EMG";
    return true;
  }
};

// A pixel of the rendered window.
COLORREF PixelAt(HWND window, int x, int y) {
  // The bitmap is this function's to delete, and it does so after reading the one pixel.
  const HBITMAP bitmap = RenderWindowToBitmap(window);
  const HDC dc = CreateCompatibleDC(nullptr);
  // The old object is kept because a bitmap must be selected out of its device context before it
  // can be deleted.
  const HGDIOBJ old = SelectObject(dc, bitmap);
  // The mask keeps the three colour bytes, so the result compares directly with an RGB value.
  const COLORREF color = GetPixel(dc, x, y) & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return color;
}

class DesignerFilledGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    // Rows are added to this file, and the tests open it again by its name Fill.scr in HeldRun.
    screen = SuitePath(root.AddScreen("Fill.scr"));
    std::filesystem::create_directories(root.Root() / "Templates");
  }
  // The review state outlives a test, so a pointer left in it would lead the next test to an
  // instrument that is gone.
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  // An instrument needs two rows with the same ControlID: one with its type and place, one with
  // its own settings. Call this before HeldRun, which loads the screen from the file.
  void AddGraph(int id, const std::function<void(CRecFilledGraph&)>& fill) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = ::CFilledGraphInstrument::kType;
      // Puts instruments side by side: id 1 starts at 10 and id 2 at 230, which leaves 20 pixels
      // between graphs 200 wide.
      r.Left = 10 + 220 * (id - 1);
      r.Top = 10;
      r.Width = 200;
      r.Height = 150;
    });
    AddRow<CRecFilledGraph>(screen, [&](CRecFilledGraph& r) {
      r.ControlID = short(id);
      r.ChannelNumber = 5;
      r.ChannelDescription = u"EMG";
      r.YMin = 0;
      r.YMax = 100;
      r.Name = u"Fill";
      // Runs last, so a test overrides the defaults above and names just the fields it cares
      // about.
      fill(r);
    });
  }

  void AddLine(int id, const std::function<void(CRecTemplatedLinegraph&)>& fill) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = ::CTemplatedLineInstrument::kType;
      r.Left = 10 + 220 * (id - 1);
      // Below the graphs, which end at 10 + 150 = 160, so lines and graphs with different ids
      // could share a screen.
      r.Top = 200;
      r.Width = 200;
      r.Height = 150;
    });
    AddRow<CRecTemplatedLinegraph>(screen, [&](CRecTemplatedLinegraph& r) {
      r.ControlID = short(id);
      r.ChannelNumber = 5;
      r.ChannelDescription = u"EMG";
      r.YMin = 0;
      r.YMax = 100;
      r.Name = u"Line";
      r.TemplateWidth = 1;
      fill(r);
    });
  }

  static design::CTemplatedLineInstrument* Line(CEditor* canvas, int id) {
    // Null both when no instrument has the id and when it is of another type, so callers assert
    // the result before they use it.
    return dynamic_cast<design::CTemplatedLineInstrument*>(canvas->FindInstrument(-1, id, true));
  }

  static design::CFilledGraphInstrument* Graph(CEditor* canvas, int id) {
    return dynamic_cast<design::CFilledGraphInstrument*>(canvas->FindInstrument(-1, id, true));
  }

  DataRoot root;
  CString screen;
};

TEST_F(DesignerFilledGraph, ANewGraphTakesTheCanvasColoursAndShowsItsPreview) {
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    // The signal colour is expected to contrast with the canvas: white on black, black on the pale
    // blue.
    COLORREF background, signal;
  } cases[] = {{RGB(0, 0, 0), RGB(255, 255, 255)}, {RGB(200, 200, 255), RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    // Set before the graph is created, because creation is when the canvas's colour is taken over.
    canvas->m_defaultInstrumentColor = c.background;
    auto* graph = new CChosenFill(canvas, 5);
    // The id must be in place before creation, which joins it with the channel's description to
    // form the name 12: EMG.
    graph->m_controlId = 12;
    ASSERT_EQ(graph->CreateAtDesignTime(), CInstrument::kLoaded);
    EXPECT_EQ(graph->m_name, u"12: EMG");
    EXPECT_EQ(graph->m_lineColor, c.signal);
    EXPECT_EQ(graph->m_conditionColor, c.signal);
    if (c.background == RGB(0, 0, 0)) EXPECT_EQ(graph->m_gridColor, RGB(255, 255, 255));
    EXPECT_TRUE(graph->m_outputAbove);
    EXPECT_TRUE(graph->m_inhibitDescription.IsEmpty());
    charts::Chart2D* chart = graph->Chart();
    ASSERT_NE(chart, nullptr);
    // A new graph has no template, so that curve is hidden, while the value area already holds a
    // full preview.
    EXPECT_EQ(chart->Data(2).State(::CFilledGraphInstrument::kTemplateLine), charts::SeriesState::Hidden);
    EXPECT_EQ(chart->Data(1).Points(::CFilledGraphInstrument::kValueArea), ::CFilledGraphInstrument::kPreviewPoints);
    graph->DestroyWindow();
  }
  {
    // A cancelled choice leaves a graph without a window, so there is no window to destroy. The
    // test takes it off the canvas first and then deletes it, so that the canvas keeps no pointer
    // to a deleted object.
    auto* graph = new CChosenFill(canvas, -1);
    EXPECT_EQ(graph->CreateAtDesignTime(), CInstrument::kCreateCancelled);
    EXPECT_EQ(graph->m_hWnd, nullptr);
    canvas->RemoveInstrument(graph);
    delete graph;
  }
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, LoadingKeepsTheRowsChannelRangeAndDampingAndDropsAMissingTemplate) {
  ASSERT_TRUE(WriteTemplateCurve(u"Rise.tlt", {{0.0, 10.0}, {2.0, 60.0}, {4.0, 20.0}}));
  // Gone.tlt is never written, so this row names a template that cannot be found. Its YMax of 90
  // gives way to the constant range: the top becomes 10 + 30 = 40.
  AddGraph(1, [](CRecFilledGraph& r) {
    r.Template = true;
    r.TemplateName = u"Gone.tlt";
    r.ConstantRange = true;
    r.YMin = 10;
    r.YMax = 90;
    r.Range = 30;
  });
  AddGraph(2, [](CRecFilledGraph& r) {
    r.Template = true;
    r.TemplateName = u"Rise.tlt";
    // A period of 0 means no damping, which is checked below through m_dampingOn.
    r.TimePeriod = 0;
    r.ChannelNumber = 333;  // no such channel in the set
  });
  // Set up before the run starts, because the missing template is met while the screen loads and a
  // message box there needs an answer.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* missing = Graph(canvas, 1);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->m_template) << "a template file that is gone switches the template off";
  EXPECT_TRUE(missing->m_templateName.IsEmpty());
  EXPECT_EQ(missing->m_scaleMin, 10.0);
  EXPECT_EQ(missing->m_scaleMax, 40.0) << "a constant range shows YMin to YMin + Range";
  auto* kept = Graph(canvas, 2);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->m_channel, 333) << "the designer keeps a channel the set no longer has";
  EXPECT_TRUE(kept->m_template);
  // The file's three points arrive as three points on the chart, which shows that the curve was
  // read and not just its name kept.
  EXPECT_EQ(kept->Chart()->Data(2).Points(::CFilledGraphInstrument::kTemplateLine), 3);
  EXPECT_EQ(kept->m_dampingOn[0], 0);
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, TheSettingsCommandRedrawsThePreviewAroundTheThreshold) {
  AddGraph(1, [](CRecFilledGraph&) {});
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* graph = Graph(canvas, 1);
  ASSERT_NE(graph, nullptr);
  win32::ScriptedResponder responder;
  // Stands in for the user: switches the threshold on at 100 and widens the scale to 20 to 220, so
  // that the threshold lies inside it.
  responder.OnDialog(CFilledGraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_EQ(testsupport::DialogItemText(d, CFilledGraphSettings::kConnectedTo), u"EMG");
    // CheckDlgButton sets the tick without notifying the dialog. The click after it sends the
    // notification that makes the dialog follow the box.
    CheckDlgButton(d, CFilledGraphSettings::kThreshold, BST_CHECKED);
    ClickButton(d, CFilledGraphSettings::kThreshold);
    testsupport::SetItem(d, CFilledGraphSettings::kValue, u"100");
    testsupport::SetItem(d, CFilledGraphSettings::kMinimum, u"20");
    testsupport::SetItem(d, CFilledGraphSettings::kMaximum, u"220");
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  // SendMessage returns once the settings dialog has closed, so the lines after it see the
  // finished result.
  graph->SendMessage(WM_COMMAND, design::CFilledGraphInstrument::kDesignSettings, 0);
  EXPECT_TRUE(graph->m_thresholdOn);
  EXPECT_EQ(graph->m_threshold1, 100.0);
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_TRUE(graph->m_bReady);
  const charts::ChartData& data = graph->Chart()->Data(1);
  ASSERT_EQ(data.Points(::CFilledGraphInstrument::kCutArea), ::CFilledGraphInstrument::kPreviewPoints);
  // Both must turn true. A preview that stayed on one side would satisfy the checks in the loop
  // without testing the cut.
  bool above = false, below = false;
  // Chart points are numbered from 1, so the loop includes kPreviewPoints itself.
  for (int i = 1; i <= ::CFilledGraphInstrument::kPreviewPoints; ++i) {
    const double y = data.Y(::CFilledGraphInstrument::kValueArea, i);
    EXPECT_GE(y, 20.0);
    EXPECT_LE(y, 220.0) << "the preview keeps within the new scale";
    // The cut area follows the curve up to the threshold and stays flat above it: a value of 150
    // gives 100, a value of 60 stays 60.
    EXPECT_EQ(data.Y(::CFilledGraphInstrument::kCutArea, i), std::min(y, 100.0)) << "cut at the threshold";
    above = above || y > 100.0;
    below = below || y < 100.0;
  }
  EXPECT_TRUE(above && below) << "the preview crosses the threshold, so both fill colours show";
  EXPECT_EQ(data.State(::CFilledGraphInstrument::kCutArea), charts::SeriesState::Shown);
  // On the chart: the area above the threshold in the feedback colour, the
  // rest in the signal colour.
  graph->m_lineColor = RGB(0, 0, 255);
  graph->m_conditionColor = RGB(255, 0, 0);
  graph->m_outputAbove = true;
  // The colours were set directly on the graph, past the settings dialog, so the chart has to be
  // told to take them over.
  graph->RedrawFromSettings();
  const HWND chart = ::GetDlgItem(graph->m_hWnd, ::CFilledGraphInstrument::kChartId);
  // A quarter into the window the curve stands at its top, 200.
  const double quarter = TheReviewState().timeWindow / 4;
  int aboveX = 0, aboveY = 0, belowX = 0, belowY = 0;
  // 150 lies between the threshold at 100 and the curve's 200, and 60 between the scale's 20 and
  // the threshold. Both points are therefore inside a filled area and off its edges.
  ASSERT_TRUE(graph->Chart()->DataToPixel(1, quarter, 150.0, aboveX, aboveY));
  ASSERT_TRUE(graph->Chart()->DataToPixel(1, quarter, 60.0, belowX, belowY));
  EXPECT_EQ(PixelAt(chart, aboveX, aboveY), RGB(255, 0, 0)) << "the feedback colour above the threshold";
  EXPECT_EQ(PixelAt(chart, belowX, belowY), RGB(0, 0, 255)) << "the signal colour below it";
  // A cancelled dialog leaves everything as it was.
  responder.OnDialog(CFilledGraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    // Typed but never accepted: the graph must still start at 20 afterwards, not at 0.
    testsupport::SetItem(d, CFilledGraphSettings::kMinimum, u"0");
    ClickButton(d, IDCANCEL);
    return std::nullopt;
  });
  graph->SendMessage(WM_COMMAND, design::CFilledGraphInstrument::kDesignSettings, 0);
  EXPECT_EQ(graph->m_scaleMin, 20.0);
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, ABackgroundLikeTheGridIsOnlyWarnedAbout) {
  AddGraph(1, [](CRecFilledGraph& r) {
    // The grid is white on a black background, so choosing white for the background makes the two
    // alike and brings up the question.
    r.Grid = true;
    r.GridColor = RGB(255, 255, 255);
    r.Color = RGB(0, 0, 255);
    r.BackgroundColor = RGB(0, 0, 0);
  });
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* graph = Graph(canvas, 1);
  ASSERT_NE(graph, nullptr);
  win32::ScriptedResponder responder;
  responder.OnColorDialog(RGB(255, 255, 255));
  // Answered with No on purpose. The background turns white all the same, which shows that the
  // question warns and does not decide.
  responder.OnMessageBox(PanelsmithText(479).GetString(), IDNO);
  graph->SendMessage(WM_COMMAND, design::DesignTimeMenu::kBackgroundColor, 0);
  EXPECT_EQ(graph->m_backgroundColor, RGB(255, 255, 255));
  EXPECT_EQ(graph->m_gridColor, RGB(255, 255, 255)) << "the grid keeps its colour whatever the answer";
  int questions = 0;
  // The colour dialog is a request too, so message boxes are counted by kind.
  for (const win32::ModalRequest& request : responder.Requests())
    questions += request.kind == win32::ModalKind::MessageBox;
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(graph->Chart()->Area().plotBackground, RGB(255, 255, 255));
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, TheConstantRangeMovesTheTopToTheBottomPlusTheRange) {
  AddGraph(1, [](CRecFilledGraph&) {});
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* graph = Graph(canvas, 1);
  ASSERT_NE(graph, nullptr);
  FilledGraphValues values;
  // Fills the values from the graph first. ApplyValues writes them back as a set, so the fields
  // not changed here should hold what the graph already has.
  graph->TakeValues(values);
  values.constantRange = true;
  values.range = 25;
  // The increment is a percentage of the range: 20 percent of 25 gives the step of 5 expected
  // below.
  values.rangeIncrement = 20;
  values.yMinimum = 5;
  graph->ApplyValues(values);
  graph->RedrawFromSettings();
  // Bottom plus range, 5 + 25, whatever maximum the values still carry from the row.
  EXPECT_EQ(graph->m_scaleMax, 30.0);
  EXPECT_EQ(graph->m_rangeStep, 5.0);
  EXPECT_EQ(graph->Chart()->Axis(charts::AxisId::Y).maximum, 30.0);
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, TheScaleKeepsToStepsOfTenThousandthsWithinItsNarrowAndWideLimits) {
  AddGraph(1, [](CRecFilledGraph&) {});
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* graph = Graph(canvas, 1);
  ASSERT_NE(graph, nullptr);
  struct Case {
    double minimum, maximum, roundedMaximum;
    // Whether the scale may still be narrowed or widened. 0.00016 rounds to two steps, 0.0002, too
    // narrow to halve; 0.0011 is eleven steps and may go either way; 25000 may be halved but not
    // doubled.
    bool mayHalve, mayDouble;
  } cases[] = {
      {0.0, 0.00016, 0.0002, false, true},
      {0.0, 0.0011, 0.0011, true, true},
      {0.0, 25000.0, 25000.0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    // The limits are set directly, and ApplyScale then does the rounding and works out both flags
    // from them.
    graph->m_scaleMin = c.minimum;
    graph->m_scaleMax = c.maximum;
    graph->ApplyScale(true);
    // Compared with a tolerance because ten thousandths have no exact binary form.
    EXPECT_NEAR(graph->m_scaleMax, c.roundedMaximum, 1e-12);
    EXPECT_EQ(graph->m_mayHalve, c.mayHalve);
    EXPECT_EQ(graph->m_mayDouble, c.mayDouble);
  }
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, ANewTemplatedLineStandsOutFromABlackCanvasWithItsTemplateOff) {
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Black is the case in which a dark default would vanish, so the line, its feedback colour and
  // the grid are all expected in white.
  canvas->m_defaultInstrumentColor = RGB(0, 0, 0);
  auto* line = new CChosenLine(canvas);
  line->m_controlId = 14;
  ASSERT_EQ(line->CreateAtDesignTime(), CInstrument::kLoaded);
  EXPECT_EQ(line->m_name, u"14: EMG");
  EXPECT_EQ(line->m_inputs[0].color, RGB(255, 255, 255));
  EXPECT_EQ(line->m_conditionColor, RGB(255, 255, 255));
  EXPECT_EQ(line->m_gridColor, RGB(255, 255, 255));
  EXPECT_FALSE(line->m_template);
  // The width is 1 even with the template off, so switching it on later starts from a usable line.
  EXPECT_EQ(line->m_templateWidth, 1);
  EXPECT_TRUE(line->m_outputAbove);
  EXPECT_EQ(line->Chart()->Data(2).State(1), charts::SeriesState::Hidden) << "no template curve shown";
  line->DestroyWindow();
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, ATemplatedLineLoadsWithoutACurveWhoseFileIsGone) {
  ASSERT_TRUE(WriteTemplateCurve(u"Rise.tlt", {{0.0, 10.0}, {2.0, 60.0}}));
  // The file is never written, while the second line's Rise.tlt is. Loading both on one screen
  // shows that one missing curve does not affect the other.
  AddLine(1, [](CRecTemplatedLinegraph& r) {
    r.Template = true;
    r.TemplateName = u"Gone.tlt";
  });
  AddLine(2, [](CRecTemplatedLinegraph& r) {
    r.Template = true;
    r.TemplateName = u"Rise.tlt";
  });
  // Needed before the run for the same reason as with the filled graph: the lost template is met
  // while loading.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* gone = Line(canvas, 1);
  ASSERT_NE(gone, nullptr);
  EXPECT_FALSE(gone->m_template);
  EXPECT_TRUE(gone->m_templateName.IsEmpty()) << "the designer lets the name go with the curve";
  auto* kept = Line(canvas, 2);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->m_template);
  EXPECT_EQ(kept->Chart()->Data(2).Points(1), 2) << "the curve laid once from its start";
  run.RunToEnd();
}

// A template that is switched off is not read: its name stays in the row
// through a load and a save, though its file is gone.
TEST_F(DesignerFilledGraph, ATemplatedLineKeepsTheNameOfATemplateSwitchedOff) {
  // The same missing file as in the test before, but with the template off, so its name must not
  // be cleared on loading.
  AddLine(1, [](CRecTemplatedLinegraph& r) {
    r.Template = false;
    r.TemplateName = u"Gone.tlt";
  });
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(Line(canvas, 1), nullptr);
  // The row is read after this save, so it shows what the instrument wrote and not merely what the
  // test put there.
  ASSERT_TRUE(canvas->SaveScreen(true, u"Fill.scr"));
  CRecTemplatedLinegraph row(&canvas->ScreenDatabase());
  ASSERT_TRUE(row.Open(CADORecordset::openQuery, u"SELECT * FROM TemplatedLinegraph WHERE ControlID = 1", true));
  ASSERT_FALSE(row.IsEOF());
  EXPECT_EQ(row.Template, 0);
  EXPECT_EQ(CString(row.TemplateName), u"Gone.tlt");
  row.Close();
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, TheTemplatedLinesSettingsOpenTheTemplateEditorAndKeepTheChoice) {
  ASSERT_TRUE(WriteTemplateCurve(u"Rise.tlt", {{0.0, 10.0}, {2.0, 60.0}}));
  AddLine(1, [](CRecTemplatedLinegraph& r) {
    r.Template = true;
    r.TemplateName = u"Rise.tlt";
  });
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* line = Line(canvas, 1);
  ASSERT_NE(line, nullptr);
  win32::ScriptedResponder responder;
  // Answers the editor opened from within the settings dialog. It saves a curve and still returns
  // IDCANCEL, which must not keep the list from being refreshed.
  responder.OnDialog(CTemplateEditor::IDD, [](HWND) -> win32::ModalAnswer {
    EXPECT_TRUE(WriteTemplateCurve(u"Fresh.tlt", {{0.0, 1.0}, {1.0, 2.0}}));
    return IDCANCEL;
  });
  responder.OnDialog(CSingleGraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_TRUE(testsupport::Enabled(d, CSingleGraphSettings::kTemplateEditor));
    testsupport::Click(d, CSingleGraphSettings::kTemplateEditor);
    // Rise.tlt from before and Fresh.tlt from the editor.
    EXPECT_EQ(SendDlgItemMessage(d, CSingleGraphSettings::kTemplateList, CB_GETCOUNT, 0, 0), 2);
    // Accepting the dialog writes its choice back to the line, so the check after it would catch a
    // selection lost while the list was refilled.
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  line->SendMessage(WM_COMMAND, design::CTemplatedLineInstrument::kDesignSettings, 0);
  EXPECT_EQ(line->m_templateName, u"Rise.tlt") << "the curve chosen before stays chosen";
  run.RunToEnd();
}

TEST_F(DesignerFilledGraph, TheTemplatedLinesSettingsMoveTheConstantTopAndResetTheSoundBelow) {
  // The stored top comes from the range: 5 + 40 = 45 on loading. The threshold is on so that the
  // dialog has something to clear.
  AddLine(1, [](CRecTemplatedLinegraph& r) {
    r.Threshold = true;
    r.ThresholdValue = 30;
    r.ConstantRange = true;
    r.Range = 40;
    r.RangeIncrement = 10;
    r.YMin = 5;
  });
  // A feedback row tied to the line by its ControlID, with a sound for the state below the
  // threshold. It should disappear when the threshold does.
  AddRow<CRecFeedback>(screen, [](CRecFeedback& r) {
    r.ControlID = 1;
    r.AudioBelow = 3;
  });
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* line = Line(canvas, 1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_y1Max, 45.0);
  win32::ScriptedResponder responder;
  responder.OnDialog(CSingleGraphSettings::IDD, [](HWND d) -> win32::ModalAnswer {
    testsupport::SetItem(d, CSingleGraphSettings::kMinimum, u"20");
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the message after it tells the dialog about the
    // choice. The first entry turns the threshold off, as m_guides shows afterwards.
    SendDlgItemMessage(d, CSingleGraphSettings::kThresholdType, CB_SETCURSEL, 0, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(CSingleGraphSettings::kThresholdType, CBN_SELCHANGE), 0);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  line->SendMessage(WM_COMMAND, design::CTemplatedLineInstrument::kDesignSettings, 0);
  EXPECT_EQ(line->m_y1Min, 20.0);
  // The range of 40 is kept while the bottom moves from 5 to 20, so the top moves from 45 to 60.
  EXPECT_EQ(line->m_y1Max, 60.0) << "the top follows the bottom by the range";
  // Ten percent of the range of 40.
  EXPECT_EQ(line->m_rangeStep, 4.0);
  EXPECT_EQ(line->Chart()->Axis(charts::AxisId::Y).maximum, 60.0);
  EXPECT_FALSE(line->m_guides[0].on);
  CRecFeedback sound(&canvas->ScreenDatabase());
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&sound, true));
  // Looks in the canvas's database, since the sound is a row of its own and not a field of the
  // line.
  EXPECT_FALSE(sound.Find(u"ControlID = 1")) << "the sound below the threshold went with it";
  run.RunToEnd();
}

// The templated line keeps its large font in its row; the Large Font item
// switches it, on the chart's time labels at once and in the row saved.
TEST_F(DesignerFilledGraph, TheTemplatedLinesLargeFontIsLoadedSwitchedAndSaved) {
  // One line starts with the large font and one without, so that both directions of the switch are
  // tested.
  for (int id : {1, 2}) AddLine(id, [id](CRecTemplatedLinegraph& r) { r.LargeFont = id == 1; });
  HeldRun run(u"Fill.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    int id;
    bool stored;
  } cases[] = {{1, true}, {2, false}};
  // Reads the size from the chart's time axis, which shows whether the switch reached the drawing
  // and not just the flag.
  const auto fontOf = [](design::CTemplatedLineInstrument* line) {
    return line->Chart()->Axis(charts::AxisId::X).fontSize;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* line = Line(canvas, c.id);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_largeFont, c.stored);
    // Read before the command, as the switch changes the chart at once and the old size would be
    // lost.
    const double loadedFont = fontOf(line);
    line->SendMessage(WM_COMMAND, design::DesignTimeMenu::kLargeFont, 0);
    EXPECT_EQ(line->m_largeFont, !c.stored);
    EXPECT_GT(c.stored ? loadedFont : fontOf(line), c.stored ? fontOf(line) : loadedFont)
        << "the large font draws the marks larger";
  }
  // Saved once, after both lines have been switched, so each row must now hold the opposite of
  // what was stored.
  ASSERT_TRUE(canvas->SaveScreen(true, u"Fill.scr"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CRecTemplatedLinegraph row(&canvas->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM TemplatedLinegraph WHERE ControlID = %d", c.id);
    ASSERT_TRUE(row.Open(CADORecordset::openQuery, sql, true));
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(row.LargeFont != 0, !c.stored);
  }
  run.RunToEnd();
}

}  // namespace
