// The screen diagram dialog, headless: boxes in rows before the layout, the
// Graphviz layouts with parallel arrows moved apart, the commands, the
// failures that end it, pictures saved by the chosen type, and its
// rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ScreenDiagramFiles.h"
#include "charts/ChartWindow.h"
#include "charts/LayeredLayout.h"
#include "gdi/FreeImageApi.h"
#include "gdi/WindowDc.h"
#include "reports/CScreenReport.h"
#include "win32/DialogCommon.h"
#include "win32/Path.h"

namespace {

using namespace diagramtest;

// The fixture adds records to a screen file through the base's Add and opens the dialog on a file
// with RunOn. Command and RunLayoutTimer use SendMessage, which returns after the handler has run,
// so a test can check the result on its next line.
class ScreenReport : public ScreenDiagramFiles {
 protected:
  // Splitter 100 fed by instruments 1 to 10 and splitter 101 by 11 to 13:
  // fifteen boxes.
  void AddFifteenBoxes() {
    Add<CRecBand>(100, 13, [](CRecBand& r) {
      short* inputs[] = {&r.InstrumentIDCh1, &r.InstrumentIDCh2, &r.InstrumentIDCh3, &r.InstrumentIDCh4, &r.InstrumentIDCh5,
                         &r.InstrumentIDCh6, &r.InstrumentIDCh7, &r.InstrumentIDCh8, &r.InstrumentIDCh9, &r.InstrumentIDCh10};
      // The ten inputs are separate fields, not an array, so their addresses are gathered first.
      // Index i receives i + 1, which gives instruments 1 to 10.
      for (short i = 0; i < 10; ++i) *inputs[i] = short(i + 1);
    });
    Add<CRecBand>(101, 13, [](CRecBand& r) {
      r.InstrumentIDCh1 = 11;
      r.InstrumentIDCh2 = 12;
      r.InstrumentIDCh3 = 13;
    });
  }
  // Runs the dialog on the screen file; `drive` works the open dialog.
  INT_PTR RunOn(const CString& path, const std::function<void(HWND, CScreenReport&)>& drive = {}) {
    Stamp();
    CScreenReport dialog;
    // Set before Run, because the path decides while the dialog opens whether it stays open at
    // all.
    dialog.m_screenFile = path;
    return Run(dialog, CScreenReport::IDD, [&](HWND hwnd) {
      // Calling an empty std::function throws, so a run without a drive skips the call.
      if (drive) drive(hwnd, dialog);
    });
  }
  static void Command(HWND hwnd, UINT id) { ::SendMessage(hwnd, WM_COMMAND, id, 0); }
  static void RunLayoutTimer(HWND hwnd) { ::SendMessage(hwnd, WM_TIMER, CScreenReport::kLayoutTimerId, 0); }
};

TEST_F(ScreenReport, BoxesStandInRowsOfSevenUntilALayout) {
  AddFifteenBoxes();
  // Stays false if the dialog ends before the lambda runs. An ASSERT inside the lambda returns
  // from the lambda alone, so the test body goes on after it.
  bool checked = false;
  // The first layout comes on a timer that may run before the test looks:
  // opening the file again puts the boxes back in rows, without a layout.
  moreRules = [&](win32::ScriptedResponder& r) { r.OnFileDialog(win32::kOpenDialogName, screen.GetString()); };
  RunOn(screen, [&](HWND hwnd, CScreenReport& dialog) {
    Command(hwnd, CScreenReport::kOpenCommand);
    const charts::FlowChart& chart = *dialog.Diagram();
    ASSERT_EQ(chart.Boxes().size(), 15u);
    for (size_t i = 0; i < 15; ++i) {
      // Columns are 176 apart and rows 64. Box 8 has 8 % 7 = 1 and 8 / 7 = 1 and so stands at
      // (176, 64); box 14 begins the third row at (0, 128). The row number relies on whole-number
      // division before the multiplication.
      EXPECT_EQ(chart.Boxes()[i]->left, 176.0 * (i % 7)) << i;
      EXPECT_EQ(chart.Boxes()[i]->top, 64.0 * (i / 7)) << i;
    }
    EXPECT_EQ(chart.Boxes()[14]->tag, 101);
    // Ten arrows run into splitter 100 and three into splitter 101.
    EXPECT_EQ(chart.Arrows().size(), 13u);
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.right - window.left, 1024);
    EXPECT_EQ(window.bottom - window.top, 768);
    // Runs the layout now instead of waiting for the timer; the checks from here on look at the
    // arranged diagram.
    RunLayoutTimer(hwnd);
    // Left to right last: splitter 100 in a layer right of its inputs.
    const charts::DiagramBox& splitter = *chart.FindBox(100);
    EXPECT_GT(splitter.left, chart.FindBox(1)->left + 144);
    EXPECT_NEAR(chart.FindBox(1)->left, chart.FindBox(10)->left, 1) << "the inputs share a layer";
    Render(hwnd, "screen_report_layout.png");
    HBITMAP picture = RenderWindowToBitmap(hwnd);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The former bitmap is kept so that the picture can be selected out again: GDI does not delete
    // a bitmap that is still selected into a DC.
    HGDIOBJ old = ::SelectObject(dc, picture);
    int red = 0, green = 0, fill = 0;
    for (int y = 0; y < 768; y += 1)
      for (int x = 0; x < 1024; x += 1) {
        // The mask leaves the three colour bytes. A failed read, CLR_INVALID, would turn into
        // white and so count as neither red nor green.
        const COLORREF c = ::GetPixel(dc, x, y) & 0xFFFFFF;
        red += c == RGB(255, 0, 0);
        green += c == RGB(0, 187, 0);
        fill += c == chart.Settings().boxFillColor;
      }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(picture);
    // These are floors, not exact counts, so small changes in drawing do not break the test. The
    // green floor is 130 pixels, ten for each of the 13 arrows, and the fill floor is 24000.
    EXPECT_GT(red, 500) << "the red arrows";
    EXPECT_GT(green, 13 * 10) << "a green head on each";
    EXPECT_GT(fill, 8 * 3000) << "the boxes in view, filled";
    checked = true;
  });
  EXPECT_TRUE(checked);
}

// The menu bar with its four popups sits above the client area, which the
// diagram fills whole.
TEST_F(ScreenReport, TheMenuBarLeavesTheWholeDiagramInView) {
  AddFifteenBoxes();
  int popups = 0;
  // The -1 makes the comparison with an empty list fail if the lambda never runs; the popup count
  // of 0 does the same for its own check.
  std::vector<int> cut{-1};
  RunOn(screen, [&](HWND hwnd, CScreenReport&) {
    popups = ::GetMenuItemCount(::GetMenu(hwnd));
    cut = testsupport::ControlsCutOffAtTheBottom(hwnd);
  });
  EXPECT_EQ(popups, 4);
  EXPECT_EQ(cut, std::vector<int>{});
}

TEST_F(ScreenReport, ParallelArrowsAreSpreadAcrossTheFlow) {
  // Boxes 1 and 2 joined twice (once each way), 3 and 4 three times, 5 and 6
  // once.
  struct Case {
    bool vertical;
    std::vector<int> pairShifts;
    std::vector<int> tripleShifts;
  };
  // The shifts fit a box side of 48 or 144 divided by one more than the number of arrows. Two
  // arrows across a height of 48 lie 16 apart, at -8 and 8 from the middle; three lie 12 apart.
  // Across a width of 144 the steps are 48 and 36.
  const Case cases[] = {{false, {-8, 8}, {-12, 0, 12}}, {true, {-24, 24}, {-36, 0, 36}}};
  for (const Case& c : cases) {
    charts::FlowChart chart;
    std::vector<charts::DiagramBox*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(chart.CreateBox(0, 0, 144, 48));
    chart.CreateArrow(boxes[0], boxes[1]);
    // The second arrow runs the other way, yet it shares a group with the first: both are expected
    // to move, one to each side.
    chart.CreateArrow(boxes[1], boxes[0]);
    for (int i = 0; i < 3; ++i) chart.CreateArrow(boxes[2], boxes[3]);
    chart.CreateArrow(boxes[4], boxes[5]);
    charts::LayeredLayout layout;
    layout.orientation = c.vertical ? charts::LayoutOrientation::Vertical : charts::LayoutOrientation::Horizontal;
    ASSERT_TRUE(chart.ArrangeDiagram(layout));
    std::vector<std::vector<charts::DiagramPoint>> before;
    // The points are copied because SpreadParallelArrows changes them in place, and the shifts are
    // measured against the routes the layout gave.
    for (const auto& arrow : chart.Arrows()) before.push_back(arrow->points);
    CScreenReport::SpreadParallelArrows(chart, c.vertical);
    std::vector<int> shifts;
    for (size_t a = 0; a < chart.Arrows().size(); ++a) {
      const auto& points = chart.Arrows()[a]->points;
      ASSERT_EQ(points.size(), before[a].size());
      // Flow from top to bottom moves arrows in x, flow from left to right in y. The first point
      // gives the shift, and the loop then holds the other points to the same value, so an arrow
      // moves without changing its shape.
      const double shift = c.vertical ? points[0].x - before[a][0].x : points[0].y - before[a][0].y;
      for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(c.vertical ? points[k].x - before[a][k].x : points[k].y - before[a][k].y, shift) << "every point alike";
        EXPECT_EQ(c.vertical ? points[k].y : points[k].x, c.vertical ? before[a][k].y : before[a][k].x) << "only across";
      }
      shifts.push_back(static_cast<int>(shift));
    }
    // The expected list follows the order in which the arrows were created: the pair, the triple,
    // then the single arrow, which must not move. Left to right that is -8, 8, -12, 0, 12, 0.
    std::vector<int> expected = c.pairShifts;
    expected.insert(expected.end(), c.tripleShifts.begin(), c.tripleShifts.end());
    expected.push_back(0);
    EXPECT_EQ(shifts, expected) << (c.vertical ? "top to bottom" : "left to right");
  }
}

TEST_F(ScreenReport, EnterKeepsItOpenDeletingIsRefusedAndOnlyScreensOpen) {
  AddInhibitedGraph(20, 21, false, u"");
  const std::filesystem::path notes = sessiontest::DataRoot() / "notes.txt";
  // The file really exists, so the refusal comes from its kind and not from a failed open. The
  // temporary stream closes at the end of the statement, before the dialog runs.
  std::ofstream(notes) << "x";
  moreRules = [&](win32::ScriptedResponder& r) {
    r.OnFileDialog(win32::kOpenDialogName, notes.u16string());
  };
  RunOn(screen, [&](HWND hwnd, CScreenReport& dialog) {
    Command(hwnd, IDOK);
    EXPECT_TRUE(dialog.ContinueModal()) << "Enter does not close";
    charts::FlowChart& chart = *dialog.Diagram();
    // A box and an arrow are both selected, so the Delete key has something of each sort to
    // remove.
    chart.AddToSelection(chart.Boxes()[0].get());
    chart.AddToSelection(chart.Arrows()[0].get());
    ::SendMessage(::GetDlgItem(hwnd, CScreenReport::kDiagramId), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(chart.Boxes().size(), 2u);
    EXPECT_EQ(chart.Arrows().size(), 1u);
    Command(hwnd, CScreenReport::kOpenCommand);
    EXPECT_EQ(chart.Boxes().size(), 2u) << "the diagram is unchanged";
    EXPECT_EQ(std::u16string(dialog.m_screenFile.GetString()), notes.u16string()) << "but the chosen path is kept";
    Command(hwnd, CScreenReport::kCopyCommand);
    Command(hwnd, CScreenReport::kPreviewCommand);
    // The preview is still a window after its command has returned, so its title and size can be
    // read here while the report dialog stays open.
    HWND preview = dialog.PreviewWindow();
    ASSERT_TRUE(::IsWindow(preview));
    char16_t title[128] = {};
    ::GetWindowText(preview, title, 128);
    EXPECT_EQ(std::u16string(title), Text(6039) + u": notes.txt") << "named after the last chosen file";
    ::GetDlgItemText(preview, 9, title, 128);
    EXPECT_EQ(std::u16string(title), Text(1004));
    RECT place{};
    ::GetWindowRect(preview, &place);
    EXPECT_EQ(place.right - place.left, 1024);
    Render(preview, "screen_report_preview.png");
  });
  // These are the message boxes recorded during the run, not diagram boxes. The count is asserted
  // first because the next lines index into the list.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], Text(6058));
  EXPECT_EQ(boxes[1], Text(6055));
}

TEST_F(ScreenReport, OpeningAScreenRebuildsItInRows) {
  AddInhibitedGraph(20, 21, false, u"");
  // Copied now, because FreshScreen makes `screen` name another file.
  const CString first = screen;
  Stamp();
  FreshScreen("Other.scr");
  AddFifteenBoxes();
  Stamp();
  const CString other = screen;
  moreRules = [&](win32::ScriptedResponder& r) { r.OnFileDialog(win32::kOpenDialogName, other.GetString()); };
  RunOn(first, [&](HWND hwnd, CScreenReport& dialog) {
    // The first diagram is laid out on purpose, so the rows found after Open show that the new
    // diagram does not take over the earlier arrangement.
    RunLayoutTimer(hwnd);
    Command(hwnd, CScreenReport::kOpenCommand);
    const charts::FlowChart& chart = *dialog.Diagram();
    ASSERT_EQ(chart.Boxes().size(), 15u);
    // Box 8 is the second box of the second row, hence 176 and 64.
    EXPECT_EQ(chart.Boxes()[8]->left, 176) << "no layout after Open";
    EXPECT_EQ(chart.Boxes()[8]->top, 64);
    char16_t title[128] = {};
    ::GetWindowText(hwnd, title, 128);
    EXPECT_EQ(std::u16string(title), Text(6039) + u": Other.scr");
  });
}

TEST_F(ScreenReport, TheFileDecidesWhetherItOpensAtAll) {
  AddInhibitedGraph(20, 3, true, u"EMG");
  AddInhibitedGraph(22, 21, false, u"");
  Stamp();
  // A template written in capitals: no channels and no arrows from them.
  const std::filesystem::path templ = sessiontest::DataRoot() / "Screens" / "set" / "Main.STL";
  // The same content is opened under both extensions, so the difference in the number of boxes
  // comes from the file name. Boxes 20, 21 and 22 show in both, and channel 3 is the fourth box in
  // the screen file.
  std::filesystem::copy_file(win32::NativePath(screen.GetString()), templ);
  size_t shown = 0;
  EXPECT_EQ(RunOn(win32::WindowsPath(templ.string()).c_str(),
                  [&](HWND, CScreenReport& dialog) { shown = dialog.Diagram()->Boxes().size(); }),
            IDCANCEL);
  EXPECT_EQ(shown, 3u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(RunOn(screen, [&](HWND, CScreenReport& dialog) { shown = dialog.Diagram()->Boxes().size(); }), IDCANCEL);
  EXPECT_EQ(shown, 4u) << "a screen file shows its channels";

  // Run gives IDCANCEL both for a dialog that was open and for one that ended itself, so this flag
  // is what tells the two apart.
  bool opened = false;
  EXPECT_EQ(RunOn(_T("C:\\Screens\\NoDot"), [&](HWND, CScreenReport&) { opened = true; }), IDCANCEL);
  EXPECT_TRUE(boxes.empty()) << "a path without a dot ends it silently";
  FreshScreen("Empty.scr");
  EXPECT_EQ(RunOn(screen, [&](HWND, CScreenReport&) { opened = true; }), IDCANCEL);
  EXPECT_FALSE(opened);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(6056)}) << "no input relation at all";
}

TEST_F(ScreenReport, APictureIsSavedWithTheExtensionOfTheChosenType) {
  AddInhibitedGraph(20, 21, false, u"");
  const std::filesystem::path folder = sessiontest::DataRoot() / "pictures";
  std::filesystem::create_directories(folder);
  // The type entry (1-based) and the name typed.
  const std::pair<int, const char*> saves[] = {{3, "diagram.png"}, {6, "diagram"}, {7, "chart.bmp"}};
  int next = 0;
  moreRules = [&](win32::ScriptedResponder& r) {
    r.OnCommonDialog(win32::kSaveDialogName, [&](HWND save) -> win32::ModalAnswer {
      // Each Save command must open exactly one dialog, since `next` moves to the following entry
      // on each call. The list's selection counts from 0, hence entry - 1.
      const auto& [entry, name] = saves[next++];
      ::SendDlgItemMessage(save, cmb1, CB_SETCURSEL, entry - 1, 0);
      ::SetDlgItemText(save, edt1, (folder / name).u16string().c_str());
      return IDOK;
    });
  };
  RunOn(screen, [&](HWND hwnd, CScreenReport&) {
    for (size_t i = 0; i < std::size(saves); ++i) Command(hwnd, CScreenReport::kSaveImageCommand);
  });
  // FreeImage reads the signature inside the file, so this checks the written format as well as
  // the name. The .png name typed first ends as diagram.jpeg; the diagram.png below comes from the
  // second save, whose name had no extension.
  EXPECT_EQ(FreeImage_GetFileType((folder / "diagram.jpeg").c_str(), 0), FIF_JPEG) << "JEPG entry over a .png name";
  EXPECT_EQ(FreeImage_GetFileType((folder / "diagram.png").c_str(), 0), FIF_PNG);
  EXPECT_TRUE(std::filesystem::exists(folder / "chart.emf"));
  // The typed .bmp must be replaced, not kept beside the new extension.
  EXPECT_FALSE(std::filesystem::exists(folder / "chart.bmp"));
}

}  // namespace
