// The line template editor on a real X display (a private Xvfb), driven
// with real input: points set by clicks, one dragged, the axis steered with
// Shift, the table shown and left through the menu bar, the template saved
// under a typed name; the file read back as the suite reads templates and
// the screen probed where the curve runs. The same reached as the user
// reaches it, from a graph's settings on the canvas. Then the printout,
// while another program of the suite holds the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DisplayDesignerTest.h"
#include "RecordingOpener.h"
#include "XvfbServer.h"
#include "charts/ChartWindow.h"
#include "designer/CSaveTemplate.h"
#include "designer/CTemplateEditor.h"
#include "designer/design_time/CTemplatedLineInstrument.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "db/ScreenRecords.h"
#include "display/DisplayHost.h"
#include "display/PopupMenuWindow.h"
#include "display/ScreenCapture.h"
#include "instruments/CTemplatedLineInstrument.h"
#include "instruments/TemplateCurve.h"
#include "win32/Responder.h"
#include "win32/HtmlHelp.h"
#include "win32/UserCursor.h"
#include "platform/display/tests/PeerProcess.h"

using namespace designertest;

namespace {

constexpr COLORREF kCurvePurple = RGB(0x80, 0, 0xFF);
constexpr COLORREF kPlotWhite = RGB(255, 255, 255);

// Whether the curve's colour is within two pixels of `p` on the screen.
bool CurveNear(const display::ScreenCapture& shot, CPoint p) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (Near(shot.At(p.x + dx, p.y + dy), kCurvePurple)) return true;
  return false;
}

// A click on the middle of a dialog's control.
bool ClickItem(HWND dialog, int id) {
  CRect rect;
  ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
  return testx::Xdo("mousemove " + At(rect.CenterPoint()) + " click 1");
}

class DisplayDesignerTemplates : public DisplayDesignerTest {
 protected:
  void SetUp() override {
    DisplayDesignerTest::SetUp();
    fs::create_directories(root_.Root() / "Templates");
  }
  void TearDown() override {
    if (editor_.m_hWnd) editor_.DestroyWindow();
  }

  // The editor the helpers work on: the test's own, or the one another
  // window runs.
  CTemplateEditor& Editor() const { return *shown_; }

  // The editor as a window of its own on the screen.
  void Open() {
    ASSERT_TRUE(editor_.Create(CTemplateEditor::IDD, nullptr));
    editor_.ShowWindow(SW_SHOW);
    const HWND window = editor_.m_hWnd;
    ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
    display::FlushDisplay();
  }
  HWND Item(int id) const { return ::GetDlgItem(Editor().m_hWnd, id); }
  charts::Chart2D& Chart() const { return *charts::Chart2DOf(Item(CTemplateEditor::kChartId)); }
  // Where a data point of the chart is on the screen.
  CPoint ScreenOf(double time, double value) const {
    int x = 0, y = 0;
    EXPECT_TRUE(Chart().DataToPixel(1, time, value, x, y));
    CPoint point(x, y);
    ::ClientToScreen(Item(CTemplateEditor::kChartId), &point);
    return point;
  }
  // The pointer one row above a point: the editor takes the chart's row
  // below the pointer, so the press lands on the point itself.
  static CPoint PointerFor(CPoint point) { return CPoint(point.x, point.y - 1); }
  CPoint CentreOf(int id) const {
    CRect rect;
    ::GetWindowRect(Item(id), &rect);
    return rect.CenterPoint();
  }
  // Whether a drop-down menu of this process is on the screen.
  static bool MenuShown() {
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
      TCHAR name[64] = {};
      GetClassName(top, name, 64);
      if (std::u16string(name) == display::kPopupMenuClass && IsWindowVisible(top) && display::XWindowOf(top))
        return true;
    }
    return false;
  }
  // Waits on another thread for a drop-down menu to show.
  static bool AwaitMenu() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!MenuShown()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    display::FlushDisplay();
    return true;
  }
  // Real keys on the menu bar from a second thread (the bar runs its own
  // loop on this one): `open` drops a menu, `pick` chooses in it; then the
  // messages run until `done`.
  bool MenuKeys(const std::string& open, const std::string& pick, const std::function<bool()>& done) {
    std::thread user([&] {
      testx::Xdo("key " + open);
      if (AwaitMenu()) testx::Xdo("key --delay 60 " + pick);
    });
    const bool finished = PumpUntil(done);
    user.join();
    return finished;
  }
  const std::vector<TemplatePoint>& Points() const { return Editor().Drawing().Points(); }
  // Points set by real clicks in "Set New Points", each seen by the editor
  // before the next.
  void ClickPoints(std::initializer_list<std::pair<double, double>> points) {
    const size_t before = Points().size();
    for (const auto& [time, value] : points) {
      ASSERT_TRUE(testx::Xdo("mousemove " + At(PointerFor(ScreenOf(time, value))) + " click 1"));
      const size_t count = Points().size() + 1;
      ASSERT_TRUE(PumpUntil([&] { return Points().size() == count; })) << time;
    }
    ASSERT_EQ(Points().size(), before + points.size());
  }
  // "Move Points" clicked, then the point at `index` dragged to a new value.
  void DragPoint(size_t index, double value) {
    const HWND window = Editor().m_hWnd;
    ASSERT_TRUE(testx::Xdo("mousemove " + At(CentreOf(CTemplateEditor::kMovePointId)) + " click 1"));
    ASSERT_TRUE(PumpUntil([&] { return IsDlgButtonChecked(window, CTemplateEditor::kMovePointId) == BST_CHECKED; }));
    const TemplatePoint point = Points()[index];
    ASSERT_TRUE(Drag(PointerFor(ScreenOf(point.time, point.value)), PointerFor(ScreenOf(point.time, value))));
    ASSERT_TRUE(PumpUntil([&] { return std::abs(Points()[index].value - value) < 1; })) << Points()[index].value;
  }
  // File, Save As, the name typed into the save dialog on the screen; then
  // the file is there and the drawing saved.
  void SaveAsTyped(const std::string& name) {
    std::thread user([&name] {
      testx::Xdo("key alt+f");
      if (AwaitMenu()) testx::Xdo("key --delay 60 Down Down Down Return");
      testx::Xdo("search --sync --name \"Save Line Template As\"");
      // A click into the name field, where the typing goes.
      ClickItem(::FindWindow(nullptr, u"Save Line Template As"), CSaveTemplate::kFileNameId);
      testx::Xdo("type --delay 40 " + name);
      testx::Xdo("key Return");
    });
    const fs::path saved = root_.Root() / "Templates" / (name + ".tlt");
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(saved) && !Editor().Drawing().Modified(); }));
    user.join();
  }
  // Points set as the chart's mouse events set them.
  void SetPoints(std::initializer_list<std::pair<double, double>> points) {
    const HWND chart = Item(CTemplateEditor::kChartId);
    for (const auto& [time, value] : points) {
      int x = 0, y = 0;
      ASSERT_TRUE(Chart().DataToPixel(1, time, value, x, y));
      SendMessage(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y - 1));
      SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 1));
    }
    ASSERT_EQ(Points().size(), points.size());
  }
  // The printout's folder of the prefix under the data root's "temp".
  fs::path TempFolder(const std::string& prefix) const {
    const fs::path temp = root_.Root() / "temp";
    if (fs::exists(temp))
      for (const auto& entry : fs::directory_iterator(temp))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
    return {};
  }
  static std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
  }

  // A templated line on the screen with its template on, `name` chosen.
  static void AddTemplatedLine(const fs::path& screen, const char16_t* name) {
    AddRow<CRecControlInfo>(SuitePath(screen), [](CRecControlInfo& r) {
      r.ControlID = 1;
      r.Type = ::CTemplatedLineInstrument::kType;
      r.Left = 40;
      r.Top = 40;
      r.Width = 300;
      r.Height = 200;
    });
    AddRow<CRecTemplatedLinegraph>(SuitePath(screen), [name](CRecTemplatedLinegraph& r) {
      r.ControlID = 1;
      r.ChannelNumber = 5;
      r.ChannelDescription = u"EMG";
      r.YMin = 0;
      r.YMax = 100;
      r.Name = u"Line";
      r.TemplateWidth = 1;
      r.Template = true;
      r.TemplateName = name;
    });
  }
  // The user's side of the settings, on another thread: once the editor
  // has come and gone, reads their template list as it shows then and
  // clicks OK. An editor that never comes is answered with Cancel, so the
  // test fails rather than waits.
  static std::vector<std::u16string> ListAfterEditing(HWND settings, const std::atomic<HWND>& editor) {
    const auto awaited = [](const std::function<bool()>& done, int seconds) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return done();
    };
    if (!awaited([&] { return editor.load() != nullptr; }, 20)) {
      ClickItem(settings, IDCANCEL);
      return {};
    }
    awaited([&] { return !::IsWindow(editor.load()); }, 60);
    std::vector<std::u16string> listed;
    const HWND list = ::GetDlgItem(settings, CSingleGraphSettings::kTemplateList);
    const auto count = ::SendMessage(list, CB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; ++k) {
      TCHAR text[MAX_PATH] = {};
      ::SendMessage(list, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(text));
      listed.emplace_back(text);
    }
    display::FlushDisplay();
    ClickItem(settings, IDOK);
    return listed;
  }

  DataRoot root_;
  CTemplateEditor editor_{nullptr};
  CTemplateEditor* shown_ = &editor_;
};

TEST_F(DisplayDesignerTemplates, PointsClickedDraggedAndSavedAreWhatTheFileAndTheScreenShow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const HWND window = editor_.m_hWnd;

  // Over the plot the pointer shows the cursor of setting points; over the
  // buttons the arrow.
  ASSERT_TRUE(testx::Xdo("mousemove " + At(ScreenOf(20, 60)) + " mousemove " + At(ScreenOf(21, 61))));
  EXPECT_TRUE(PumpUntil([] { return win32::ShownCursorShape() == reinterpret_cast<UINT_PTR>(IDC_CROSS); }));
  ASSERT_TRUE(testx::Xdo("mousemove " + At(CentreOf(IDCANCEL))));
  EXPECT_TRUE(PumpUntil([] { return win32::ShownCursorShape() == reinterpret_cast<UINT_PTR>(IDC_ARROW); }));

  // The frame's corner dragged 120 pixels wider: the chart takes the room.
  CRect frame;
  ::GetWindowRect(window, &frame);
  CRect chartBefore;
  ::GetWindowRect(Item(CTemplateEditor::kChartId), &chartBefore);
  const CPoint corner(frame.right - 2, frame.bottom - 2);
  ASSERT_TRUE(Drag(corner, corner + CSize(120, 0)));
  ASSERT_TRUE(PumpUntil([&] {
    CRect chart;
    ::GetWindowRect(Item(CTemplateEditor::kChartId), &chart);
    return chart.Width() == chartBefore.Width() + 120;
  }));

  // F1 opens the editor's help topic.
  std::vector<win32::HelpRequest> help;
  const win32::HelpRequestHook previous =
      win32::SetHelpRequestHook([&help](const win32::HelpRequest& request) { help.push_back(request); });
  ASSERT_TRUE(testx::Xdo("key F1"));
  EXPECT_TRUE(PumpUntil([&] { return !help.empty(); }));
  win32::SetHelpRequestHook(previous);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].data, DWORD_PTR(14));

  // Three clicks in "Set New Points", out of order in time.
  ASSERT_NO_FATAL_FAILURE(ClickPoints({{50, 40}, {10, 20}, {30, 80}}));
  ASSERT_NEAR(Points()[0].time, 10, 0.2);
  ASSERT_NEAR(Points()[1].time, 30, 0.2);
  ASSERT_NEAR(Points()[2].time, 50, 0.2);

  // "Move Points" clicked, and the middle point dragged down to 60.
  ASSERT_NO_FATAL_FAILURE(DragPoint(1, 60));

  // Shift+Down twice lowers Y maximum from 100 to 98; Shift+Up raises it
  // again by one.
  ASSERT_TRUE(testx::Xdo("key --delay 60 shift+Down shift+Down shift+Up"));
  ASSERT_TRUE(PumpUntil([&] { return editor_.Drawing().Axes().yMaximum == 99; }))
      << editor_.Drawing().Axes().yMaximum;

  // View, Table and back to View, Graph through the menu bar: each return
  // widens the ranges by half a unit.
  ASSERT_TRUE(MenuKeys("alt+v", "Down Return", [&] { return IsWindowVisible(Item(CTemplateEditor::kTableId)) != 0; }));
  EXPECT_EQ(SendMessage(Item(CTemplateEditor::kTableId), LVM_GETITEMCOUNT, 0, 0), 3);
  ASSERT_TRUE(MenuKeys("alt+v", "Return", [&] { return IsWindowVisible(Item(CTemplateEditor::kChartId)) != 0; }));
  EXPECT_EQ(editor_.Drawing().Axes().yMaximum, 99.5);
  EXPECT_EQ(editor_.Drawing().Axes().xMaximum, 60.5);

  // File, Save As, the name typed into the save dialog on the screen.
  ASSERT_NO_FATAL_FAILURE(SaveAsTyped("Gamma"));
  const fs::path saved = root_.Root() / "Templates" / "Gamma.tlt";

  // The file holds the editor's points as the suite reads templates.
  const auto read = ReadTemplateCurve(u"Gamma.tlt");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  EXPECT_EQ(ReadBytes(saved).size(), 52u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ((*read)[k].time, Points()[k].time) << k;
    EXPECT_EQ((*read)[k].value, Points()[k].value) << k;
  }
  const double expected[][2] = {{10, 20}, {30, 60}, {50, 40}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR((*read)[k].time, expected[k][0], 0.3) << k;
    EXPECT_NEAR((*read)[k].value, expected[k][1], 1) << k;
  }

  // "Lines Only" clicked: the screen shows the curve through the points
  // and halfway between them, and the plot white away from it.
  ASSERT_TRUE(testx::Xdo("mousemove " + At(CentreOf(CTemplateEditor::kLinesOnlyId)) + " click 1"));
  ASSERT_TRUE(PumpUntil([&] { return IsDlgButtonChecked(window, CTemplateEditor::kLinesOnlyId) == BST_CHECKED; }));
  ASSERT_TRUE(testx::Xdo("mousemove 5 5"));
  display::FlushDisplay();
  const display::ScreenCapture shot = display::ScreenCapture::Take();
  fs::create_directories(AURELON_RENDER_DIR);
  shot.SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerTemplates.png");
  for (const TemplatePoint& p : *read) {
    EXPECT_TRUE(CurveNear(shot, ScreenOf(p.time, p.value))) << p.time;
  }
  const CPoint first = ScreenOf((*read)[0].time, (*read)[0].value);
  const CPoint second = ScreenOf((*read)[1].time, (*read)[1].value);
  EXPECT_TRUE(CurveNear(shot, CPoint((first.x + second.x) / 2, (first.y + second.y) / 2))) << "the line between them";
  const CPoint empty = ScreenOf(20, 90);
  EXPECT_TRUE(Near(shot.At(empty.x, empty.y), kPlotWhite, 8)) << std::hex << shot.At(empty.x, empty.y);

}

// The road a user takes to the editor: a templated line's settings opened
// on the held canvas, "Design Template" clicked. Each modal run asks the
// responder once it has gone idle, and the test drives it from there with
// real input; inside the editor the responder is let go, so that its menu
// bar and save dialog come on the screen for the user.
TEST_F(DisplayDesignerTemplates, TheEditorOpenedFromAGraphsSettingsAddsTheTemplateItSavedToTheirList) {
  ASSERT_TRUE(WriteTemplateCurve(u"Rise.tlt", {{0.0, 10.0}, {2.0, 60.0}}));
  AddTemplatedLine(root_.AddScreen("Calm.scr", {100, 100, 740, 580}), u"Rise.tlt");
  HeldRun run(u"Calm.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* line = dynamic_cast<design::CTemplatedLineInstrument*>(canvas->FindInstrument(-1, 1, true));
  ASSERT_NE(line, nullptr);
  const HWND canvasWindow = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([canvasWindow] { return display::XWindowOf(canvasWindow) != 0; }));

  HWND settings = nullptr;
  std::atomic<HWND> editor{nullptr};
  std::vector<std::u16string> listed;
  std::thread user;
  double yMaximum[2] = {};
  std::vector<TemplatePoint> edited;
  std::optional<display::ScreenCapture> shot;
  std::vector<CPoint> pointsOnScreen;
  CPoint emptyOnScreen;
  win32::ScriptedResponder responder;
  responder.OnDialog(
      CSingleGraphSettings::IDD,
      [&](HWND dialog) -> win32::ModalAnswer {
        settings = dialog;
        EXPECT_TRUE(PumpUntil([dialog] { return display::XWindowOf(dialog) != 0; }));
        display::FlushDisplay();
        if (!ClickItem(dialog, CSingleGraphSettings::kTemplateEditor)) return IDCANCEL;
        user = std::thread([&listed, &editor, dialog] { listed = ListAfterEditing(dialog, editor); });
        return std::nullopt;
      },
      1);
  responder.OnDialog(
      CTemplateEditor::IDD,
      [&](HWND window) -> win32::ModalAnswer {
        win32::SetModalResponder({});
        editor = window;
        shown_ = dynamic_cast<CTemplateEditor*>(CWnd::FromHandlePermanent(window));
        [&] {
          ASSERT_NE(shown_, nullptr);
          ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
          display::FlushDisplay();
          ASSERT_NO_FATAL_FAILURE(ClickPoints({{50, 30}, {10, 70}, {30, 50}}));
          ASSERT_NO_FATAL_FAILURE(DragPoint(1, 85));
          // Shift+Down lowers Y maximum a unit below its end, Shift+Up raises
          // it back.
          ASSERT_TRUE(testx::Xdo("key shift+Down"));
          ASSERT_TRUE(PumpUntil([&] { return Editor().Drawing().Axes().yMaximum < 100; }));
          yMaximum[0] = Editor().Drawing().Axes().yMaximum;
          ASSERT_TRUE(testx::Xdo("key shift+Up"));
          ASSERT_TRUE(PumpUntil([&] { return Editor().Drawing().Axes().yMaximum > yMaximum[0]; }));
          yMaximum[1] = Editor().Drawing().Axes().yMaximum;
          ASSERT_NO_FATAL_FAILURE(SaveAsTyped("Delta"));
          edited = Points();
          ASSERT_TRUE(testx::Xdo("mousemove 5 5"));
          display::FlushDisplay();
          shot = display::ScreenCapture::Take();
          for (const TemplatePoint& p : edited) pointsOnScreen.push_back(ScreenOf(p.time, p.value));
          emptyOnScreen = ScreenOf(20, 20);
        }();
        const CPoint close = CentreOf(IDCANCEL);
        shown_ = &editor_;
        if (HasFatalFailure() || !testx::Xdo("mousemove " + At(close) + " click 1")) return IDCANCEL;
        return std::nullopt;
      },
      1);
  line->PostMessage(WM_COMMAND, design::CTemplatedLineInstrument::kDesignSettings, 0);
  EXPECT_TRUE(PumpUntil([&] { return settings && !::IsWindow(settings); })) << "the settings closed with OK";
  if (user.joinable()) user.join();
  ASSERT_NE(editor.load(), nullptr) << "Design Template opened the editor";

  // Where the user left the points: in ascending time, the middle one
  // dragged up to 85.
  ASSERT_EQ(edited.size(), 3u);
  const double expected[][2] = {{10, 70}, {30, 85}, {50, 30}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(edited[k].time, expected[k][0], 0.3) << k;
    EXPECT_NEAR(edited[k].value, expected[k][1], 1) << k;
  }
  EXPECT_EQ(yMaximum[0], 99.0);
  EXPECT_EQ(yMaximum[1], 100.0) << "Shift+Up raised Y maximum";

  // The file holds them as the suite reads templates: three points in
  // 52 bytes.
  EXPECT_EQ(ReadBytes(root_.Root() / "Templates" / "Delta.tlt").size(), 52u);
  const auto read = ReadTemplateCurve(u"Delta.tlt");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ((*read)[k].time, edited[k].time) << k;
    EXPECT_EQ((*read)[k].value, edited[k].value) << k;
  }

  // The screen showed the curve where the points were set.
  fs::create_directories(AURELON_RENDER_DIR);
  ASSERT_TRUE(shot);
  shot->SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerTemplatesFromSettings.png");
  for (size_t k = 0; k < pointsOnScreen.size(); ++k) EXPECT_TRUE(CurveNear(*shot, pointsOnScreen[k])) << k;
  EXPECT_TRUE(Near(shot->At(emptyOnScreen.x, emptyOnScreen.y), kPlotWhite, 8))
      << std::hex << shot->At(emptyOnScreen.x, emptyOnScreen.y);

  // Once the editor had closed the settings listed the new template beside
  // the old, and their OK kept the curve chosen before.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"Delta.tlt", u"Rise.tlt"}));
  EXPECT_EQ(line->m_templateName, u"Rise.tlt");
  run.RunToEnd();
}

// Another program of the suite keeps the clipboard open: the printout
// waits its five seconds for it, then prints the page without the chart.
TEST_F(DisplayDesignerTemplates, APrintoutGivesUpAClipboardHeldElsewhereAfterFiveSeconds) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(SetPoints({{10, 20}, {30, 80}}));
  displaytest::PeerProcess holder({"hold"});
  ASSERT_TRUE(holder.Ready());
  RecordingOpener opener;
  const auto start = std::chrono::steady_clock::now();
  editor_.SendMessage(WM_COMMAND, CTemplateEditor::kPrint, 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const fs::path page = TempFolder("QZR_PANELSMITH_LINE_TEMPLATE_HTML");
  ASSERT_FALSE(page.empty());
  const std::string html = ReadBytes(page / "REPORT.HTML");
  EXPECT_NE(html.find("LINE TEMPLATE PRINTOUT"), std::string::npos);
  EXPECT_EQ(html.find("src=\"grh"), std::string::npos) << "no picture";
  EXPECT_TRUE(FilesIn(TempFolder("PANELSMITH_LINE_TEMPLATE")).empty());
  EXPECT_EQ(opener.Arguments(), (page / "REPORT.HTML").string() + "\n");
}

// The other program ends while the printout waits: the chart's picture
// goes on the page.
TEST_F(DisplayDesignerTemplates, APrintoutTakesTheClipboardOnceTheProgramHoldingItLetsGo) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(SetPoints({{10, 20}, {30, 80}, {50, 40}}));
  displaytest::PeerProcess holder({"hold"});
  ASSERT_TRUE(holder.Ready());
  RecordingOpener opener;
  // The picture folder is made first: then the chart is about to be copied.
  std::thread release([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (TempFolder("PANELSMITH_LINE_TEMPLATE").empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    holder.Kill();
  });
  editor_.SendMessage(WM_COMMAND, CTemplateEditor::kPrint, 0);
  release.join();
  const std::vector<fs::path> pictures = FilesIn(TempFolder("PANELSMITH_LINE_TEMPLATE"));
  ASSERT_EQ(pictures.size(), 1u);
  const fs::path page = TempFolder("QZR_PANELSMITH_LINE_TEMPLATE_HTML");
  const std::string html = ReadBytes(page / "REPORT.HTML");
  EXPECT_NE(html.find("src=\"" + pictures[0].filename().string() + "\""), std::string::npos);
  // The chart's own picture, with its curve in the representation colour.
  Picture jpeg(pictures[0]);
  ASSERT_TRUE(jpeg.Loaded());
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(pictures[0], fs::path(AURELON_RENDER_DIR) / "DisplayDesignerTemplatesPrintout.jpg",
                fs::copy_options::overwrite_existing);
  CRect chart;
  ::GetClientRect(Item(CTemplateEditor::kChartId), &chart);
  EXPECT_EQ(jpeg.Width(), chart.Width());
  EXPECT_EQ(jpeg.Height(), chart.Height());
  int x = 0, y = 0;
  ASSERT_TRUE(Chart().DataToPixel(1, 20, 50, x, y));
  // A JPEG keeps a thin line's brightness but spreads its colour: the
  // curve is where blue and red stand well above green.
  const auto purplish = [](COLORREF c) {
    return GetBValue(c) > GetGValue(c) + 80 && GetRValue(c) > GetGValue(c) + 30;
  };
  bool curve = false;
  for (int dy = -3; dy <= 3 && !curve; ++dy)
    for (int dx = -3; dx <= 3 && !curve; ++dx) curve = purplish(jpeg.At(x + dx, y + dy));
  EXPECT_TRUE(curve) << "halfway between the first two points";
  EXPECT_TRUE(jpeg.Near(x, y - 60, kPlotWhite, 16));
}

}  // namespace
