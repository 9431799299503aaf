// Designing value and text instruments on a real X display (a private
// Xvfb), the main window and the canvas built in the test's process with
// the start-up timer held. By real X input the user places a bar graph
// from the tool bar and double-clicks its channel, sets a threshold in the
// settings opened from the bar's context menu, places a numeric read-out
// on a virtual channel, a counter and a child bar of the bar, drags and
// sizes the bar, moves the read-out with the arrow keys, saves the screen
// under a typed name and closes the editor. The main program's screen then opens the
// same instruments, and its picture shows the bar where it was left.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DesignerUser.h"
#include "DisplayDesignerTest.h"
#include "SessionScreen.h"
#include "datafiles/DataFileCheck.h"
#include "db/ChannelSetRecords.h"
#include "designer/settings/CBarChildSettings.h"
#include "designer/settings/CCounterSettings.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "display/DisplayHost.h"
#include "gdi/WindowDc.h"
#include "instruments/CBarChildInstrument.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextInstrument.h"
#include "mfc/CWinThread.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

constexpr UINT kBarGraphTool = 32842, kNumericTool = 32786, kCounterTool = 32785, kChildrenDropDown = 32897;
constexpr int kBarType = 5, kNumericType = 2, kCounterType = 3, kChildBarType = 21;

class DisplayDesignerValues : public DisplayDesignerTest {
 protected:
  void SetUp() override {
    DisplayDesignerTest::SetUp();
    screen = root.AddScreen("Walk.scr", {100, 60, 1000, 700});
    AddRow<CRecControlInfo>(SuitePath(screen), [](CRecControlInfo& r) {
      r.ControlID = 1;
      r.Type = 1;
      r.Left = 600;
      r.Top = 440;
      r.Width = 200;
      r.Height = 60;
    });
    AddRow<CRecTextInstr>(SuitePath(screen), [](CRecTextInstr& r) {
      r.ControlID = 1;
      r.ForeColor = RGB(0, 0, 0);
      r.BackgroundColor = RGB(255, 255, 255);
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRow<CRecLabelInfo>(SuitePath(screen), [](CRecLabelInfo& r) {
      r.ControlID = 1;
      r.Text = u"Relax";
    });
    {
      CADODatabase file;
      ASSERT_TRUE(file.Open(SuitePath(screen)));
      file.Execute(u"UPDATE ScreenInfo SET MaxControlID = 1");
    }
    AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.Description = u"EMG";
    });
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
      r.VChannelNumber = 105;
      r.AlgorithmID = 30;
      r.OutputType = 0;
      r.Input1 = 1;
      r.InputSamplingRate = 256;
      r.Description = u"Alpha";
    });
  }

  static CPoint OnScreen(CWnd* window, CPoint client) {
    window->ClientToScreen(&client);
    return client;
  }
  static CRect ScreenRectOf(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
  }
  static CInstrument* Newest(CEditor& canvas, int type) {
    CInstrument* found = nullptr;
    for (CInstrument* instrument : canvas.Instruments())
      if (instrument->GetInstrumentType() == type) found = instrument;
    return found;
  }

  DataRoot root;
  fs::path screen;
};

struct Kept {
  int type;
  CRect rect;
  std::u16string name;
  bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& k, std::ostream* os) {
  *os << "type " << k.type << " (" << k.rect.left << "," << k.rect.top << "," << k.rect.right << "," << k.rect.bottom
      << ") " << win32::ToUtf8(k.name);
}

std::map<int, Kept> KeptOf(CScreen& screen) {
  std::map<int, Kept> kept;
  for (CInstrument* instrument : screen.Instruments()) {
    CRect rect;
    instrument->GetWindowRect(&rect);
    screen.ClientWindow()->ScreenToClient(&rect);
    kept[instrument->m_controlId] = {instrument->GetInstrumentType(), rect, instrument->m_name.GetString()};
  }
  return kept;
}

// What the main program's screen opened of the designed screen: the same
// instruments, and a picture with the bar where it was left, on its own
// background and with its threshold line drawn across it; where the bar
// stood before, the screen's background as in an empty corner.
void CheckOpened(CScreen& session, const std::map<int, Kept>& designed) {
  EXPECT_EQ(KeptOf(session), designed);
  auto* openedBar = dynamic_cast<::CBargraphInstrument*>(session.FindInstrument(kBarType, -1, false));
  auto* openedNumeric = dynamic_cast<::CTextInstrument*>(session.FindInstrument(kNumericType, -1, false));
  auto* openedCounter = dynamic_cast<::CTextInstrument*>(session.FindInstrument(kCounterType, -1, false));
  ASSERT_TRUE(openedBar && openedNumeric && openedCounter);
  EXPECT_EQ(openedBar->m_channel, 1);
  EXPECT_EQ(openedBar->m_channelDescription, CString(u"EMG"));
  EXPECT_TRUE(openedBar->m_thresholdOn);
  EXPECT_EQ(openedBar->m_threshold1, 42.0);
  EXPECT_EQ(openedNumeric->SourceID, 105);
  EXPECT_EQ(openedNumeric->SourceName, CString(u"Alpha"));
  EXPECT_EQ(openedCounter->SourceID, openedBar->m_controlId);
  auto* openedChild = dynamic_cast<::CBarChildInstrument*>(session.FindInstrument(kChildBarType, -1, false));
  ASSERT_NE(openedChild, nullptr);
  EXPECT_EQ(openedChild->m_parentId, openedBar->m_controlId);

  const fs::path render = fs::path(AURELON_RENDER_DIR) / "DisplayDesignerValues.png";
  fs::create_directories(render.parent_path());
  ASSERT_TRUE(RenderWindowToPng(session.m_hWnd, render));
  Picture picture(render);
  ASSERT_TRUE(picture.Loaded());
  CRect frame, clientArea;
  session.GetWindowRect(&frame);
  session.ClientWindow()->GetWindowRect(&clientArea);
  const CSize offset = clientArea.TopLeft() - frame.TopLeft();
  const auto pixel = [&](CPoint client) { return picture.At(client.x + offset.cx, client.y + offset.cy); };
  const CRect keptBar = designed.at(openedBar->m_controlId).rect;
  EXPECT_EQ(pixel(keptBar.TopLeft() + CSize(6, keptBar.Height() - 4)), openedBar->m_backgroundColor);
  int thresholdLine = 0;
  for (int y = keptBar.top; y < keptBar.bottom; ++y)
    for (int x = keptBar.left; x < keptBar.right; ++x) {
      const COLORREF c = pixel(CPoint(x, y));
      thresholdLine += GetRValue(c) > 200 && GetGValue(c) > 80 && GetGValue(c) < 190 && GetBValue(c) < 130;
    }
  EXPECT_GT(thresholdLine, 20) << "the threshold line crosses the bar";
  const CPoint before(44, 44), emptyCorner(clientArea.Width() - 10, clientArea.Height() - 10);
  ASSERT_FALSE(keptBar.PtInRect(before));
  EXPECT_EQ(pixel(before), pixel(emptyCorner)) << "the bar is gone from where it was placed";
  EXPECT_NE(pixel(before), openedBar->m_backgroundColor);
}

TEST_F(DisplayDesignerValues, ValueAndTextInstrumentsDesignedByHandOpenInTheMainProgram) {
  HeldRun run(u"Walk.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  CWnd* client = canvas->ClientWindow();

  // The bar graph: its button, a click on the canvas, its channel.
  const CPoint barButton = User::ToolButton(*canvas, kBarGraphTool);
  const CPoint barPlace = OnScreen(client, CPoint(40, 40));
  ASSERT_TRUE(Step([&] { return User::Click(barButton) && User::Click(barPlace) && User::ChooseChannel(0); },
                   [&] { return Newest(*canvas, kBarType) != nullptr; }))
      << "the bar graph was placed on its channel";
  auto* bar = dynamic_cast<::CBargraphInstrument*>(Newest(*canvas, kBarType));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_channel, 1);
  EXPECT_EQ(bar->m_name, CString(u"2: EMG"));

  // Its settings from its context menu, a manual threshold typed in.
  const CPoint barMiddle = ScreenRectOf(bar).CenterPoint();
  ASSERT_TRUE(Step(
      [&] {
        if (!User::Click(barMiddle, 3) || !User::AwaitMenu()) return false;
        if (!User::Keys("Down Down Down Return")) return false;
        const HWND settings = User::AwaitWindow(PanelsmithText(200));
        if (!settings || !User::PickItem(settings, CSingleGraphSettings::kThresholdType, "Down")) return false;
        return User::Click(User::CentreOf(settings, CSingleGraphSettings::kValue)) && User::Keys("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace") &&
               User::Type("42") && User::Click(User::CentreOf(settings, IDOK)) && User::AwaitGone(settings);
      },
      [&] { return bar->m_thresholdOn; }))
      << "the threshold was set";
  EXPECT_EQ(bar->m_thresholdType, CInstrument::kFixed);
  EXPECT_EQ(bar->m_threshold1, 42.0);

  // A numeric read-out on the virtual channel, the second row.
  const CPoint numericButton = User::ToolButton(*canvas, kNumericTool);
  const CPoint numericPlace = OnScreen(client, CPoint(420, 40));
  ASSERT_TRUE(Step([&] { return User::Click(numericButton) && User::Click(numericPlace) && User::ChooseChannel(1); },
                   [&] { return Newest(*canvas, kNumericType) != nullptr; }));
  auto* numeric = dynamic_cast<::CTextInstrument*>(Newest(*canvas, kNumericType));
  ASSERT_NE(numeric, nullptr);
  EXPECT_EQ(numeric->SourceID, 105);

  // A counter of the bar graph, named in its settings.
  const CPoint counterButton = User::ToolButton(*canvas, kCounterTool);
  const CPoint counterPlace = OnScreen(client, CPoint(420, 200));
  ASSERT_TRUE(Step(
      [&] {
        if (!User::Click(counterButton) || !User::Click(counterPlace)) return false;
        const HWND settings = User::AwaitWindow(PanelsmithText(298));
        if (!settings) return false;
        return User::Click(User::CentreOf(settings, CCounterSettings::kName)) && User::Type("Breaths") &&
               User::PickItem(settings, CCounterSettings::kInputs, "Home Down") &&
               User::Click(User::CentreOf(settings, IDOK)) && User::AwaitGone(settings);
      },
      [&] { return Newest(*canvas, kCounterType) != nullptr; }))
      << "the counter was placed";
  auto* counter = dynamic_cast<::CTextInstrument*>(Newest(*canvas, kCounterType));
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->SourceID, bar->m_controlId) << "it counts the bar's threshold";
  EXPECT_EQ(counter->CounterName, CString(u"Breaths"));

  // A child bar of the bar graph, from the children's drop-down button.
  const CPoint childrenButton = User::ToolButton(*canvas, kChildrenDropDown);
  const CPoint childPlace = OnScreen(client, CPoint(200, 320));
  std::string stage = "button";  // how far the user came, for a failure
  ASSERT_TRUE(Step(
      [&] {
        if (!User::Click(childrenButton)) return false;
        stage = "menu";
        if (!User::AwaitMenu() || !User::Keys("Down Return")) return false;
        stage = "place";
        if (!User::Click(childPlace)) return false;
        stage = "settings";
        const HWND settings = User::AwaitWindow(PanelsmithText(591));
        return settings && User::PickItem(settings, CBarChildSettings::kParents, "Home Down") &&
               User::Click(User::CentreOf(settings, IDOK)) && User::AwaitGone(settings);
      },
      [&] { return Newest(*canvas, kChildBarType) != nullptr; }))
      << "the child bar was placed; the user's last stage: " << stage;
  auto* child = dynamic_cast<::CBarChildInstrument*>(Newest(*canvas, kChildBarType));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->m_parentId, bar->m_controlId);

  // The bar dragged by its chart and sized by its lower right corner.
  const CRect start = ScreenRectOf(bar);
  ASSERT_TRUE(Step([&] { return Drag(start.CenterPoint(), start.CenterPoint() + CSize(60, 40)); },
                   [&] { return ScreenRectOf(bar).TopLeft() == start.TopLeft() + CSize(60, 40); }))
      << "moved to " << ScreenRectOf(bar).left << "," << ScreenRectOf(bar).top;
  const CRect moved = ScreenRectOf(bar);
  ASSERT_TRUE(Step([&] { return Drag(moved.BottomRight() - CSize(2, 2), moved.BottomRight() + CSize(30, 20)); },
                   [&] { return ScreenRectOf(bar).Size() == moved.Size() + CSize(32, 22); }))
      << "sized to " << ScreenRectOf(bar).Width() << "x" << ScreenRectOf(bar).Height();

  // The read-out chosen with a click and moved with the arrow keys.
  const CRect numericStart = ScreenRectOf(numeric);
  ASSERT_TRUE(Step([&] { return User::Click(numericStart.CenterPoint()) && User::Keys("Right Right Down"); },
                   [&] { return ScreenRectOf(numeric).TopLeft() != numericStart.TopLeft() &&
                                ScreenRectOf(numeric).top > numericStart.top; }))
      << "the arrow keys moved the read-out";
  EXPECT_GT(ScreenRectOf(numeric).left, numericStart.left);

  // Save As, the name typed into its dialog.
  std::map<int, Kept> designed = KeptOf(*canvas);
  ASSERT_EQ(designed.size(), 5u);
  canvas->PostMessage(WM_COMMAND, CEditor::kSaveAsCommand, 0);
  const fs::path saved = root.ScreensFolder() / "Walked.scr";
  ASSERT_TRUE(Step(
      [] {
        return User::AwaitWindow(u"Save Screen As") && User::Type("Walked") && User::Keys("Return");
      },
      [&] { return fs::exists(saved) && !canvas->IsModified(); }))
      << "saved under the typed name";

  // Close Editor, the tool bar's first button.
  CToolBar& tools = canvas->InstrumentToolBar();
  CRect closeRect;
  tools.GetItemRect(0, &closeRect);
  const CPoint closeButton = OnScreen(&tools, closeRect.CenterPoint());
  ASSERT_TRUE(Step([&] { return User::Click(closeButton); }, [&] { return run.Canvas() == nullptr; }))
      << "the editor closed";
  EXPECT_TRUE(fs::exists(root.ScreensFolder() / "Walked.jpg"));
  EXPECT_TRUE(fs::exists(root.ExchangeFile()));
  EXPECT_EQ(root.ExchangedName(), u"Walked.scr");

  // The main program opens what was designed, and its picture shows the
  // bar where it was left.
  OpenInMainProgram(saved, [&](CScreen& session) { CheckOpened(session, designed); }, u"Walked.scr");
}

}  // namespace
