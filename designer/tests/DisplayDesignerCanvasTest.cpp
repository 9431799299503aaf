// The canvas on a real X display (a private Xvfb): the main window and the
// canvas built in the test's process show the screen's instruments, and
// once the held start-up timer runs the canvas closes itself and the main
// window's run ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "DesignerFixture.h"
#include "DisplayDesignerTest.h"
#include "DesignerRun.h"
#include "XvfbServer.h"
#include "instruments/CInstrument.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "instruments/CInstrument.h"

using namespace designertest;

namespace {

constexpr COLORREF kScreenBlue = RGB(0, 0, 255);

class DisplayDesignerCanvas : public DisplayDesignerTest {
 protected:
  static COLORREF ScreenAt(int x, int y) {
    display::FlushDisplay();
    return display::ScreenCapture::Take().At(x, y);
  }
  // How many pixels of a window's rectangle (its own client coordinates)
  // show the colour on the screen.
  static int CountOnScreen(CWnd& window, CRect rect, COLORREF colour) {
    window.ClientToScreen(&rect);
    return DisplayDesignerTest::CountOnScreen(rect, [colour](COLORREF pixel) { return pixel == colour; });
  }

  DataRoot root;
};

TEST_F(DisplayDesignerCanvas, TheCanvasShowsItsInstrumentsAndClosesItselfOnItsTimer) {
  const fs::path screen = root.AddScreen("Calm.scr", {100, 100, 740, 580});
  AddRow<CRecControlInfo>(SuitePath(screen), [](CRecControlInfo& r) {
    r.ControlID = 1;
    r.Type = 1;
    r.Left = 40;
    r.Top = 40;
    r.Width = 240;
    r.Height = 80;
  });
  AddRow<CRecTextInstr>(SuitePath(screen), [](CRecTextInstr& r) {
    r.ControlID = 1;
    r.ForeColor = RGB(0, 0, 0);
    r.BackgroundColor = RGB(255, 255, 255);
    r.LogfonHeight = -24;
    r.LogfonFaceName = u"DejaVu Sans";
  });
  AddRow<CRecLabelInfo>(SuitePath(screen), [](CRecLabelInfo& r) {
    r.ControlID = 1;
    r.Text = u"Relax";
  });
  HeldRun run(u"Calm.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  CInstrument* label = canvas->FindInstrument(-1, 1, true);
  ASSERT_NE(label, nullptr);
  CRect labelRect;
  label->GetWindowRect(&labelRect);
  CRect client;
  canvas->ClientWindow()->GetWindowRect(&client);
  // The screen's blue beside the label, the label's white inside its
  // sizing frame.
  const CPoint background(labelRect.right + 60, labelRect.bottom + 60);
  ASSERT_TRUE(client.PtInRect(background));
  EXPECT_TRUE(PumpUntil([&] { return ScreenAt(background.x, background.y) == kScreenBlue; }))
      << std::hex << ScreenAt(background.x, background.y);
  EXPECT_EQ(ScreenAt(labelRect.left + 6, labelRect.bottom - 6), RGB(255, 255, 255));
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerCanvas.png");
  // The tool bar's buttons show their images: the red cross of "Close
  // Editor" first, the blue bars of the bar graph after the separator.
  CToolBar& bar = canvas->InstrumentToolBar();
  CRect close, bars;
  bar.GetItemRect(0, &close);
  bar.GetItemRect(bar.CommandToIndex(32842), &bars);
  EXPECT_GT(CountOnScreen(bar, close, RGB(200, 0, 0)), 15);
  EXPECT_EQ(CountOnScreen(bar, close, RGB(0, 64, 224)), 0);
  EXPECT_GT(CountOnScreen(bar, bars, RGB(0, 64, 224)), 15);
  // The status bar's position and size panes carry their pictures.
  CEditorStatusBar& status = canvas->StatusBar();
  for (int pane : {CEditorStatusBar::kPositionPane, CEditorStatusBar::kSizePane}) {
    CRect item;
    status.GetRect(pane, &item);
    item.right = item.left + 20;
    EXPECT_GT(CountOnScreen(status, item, RGB(0, 0, 128)), 10) << "pane " << pane;
  }

  run.RunToEnd();
  EXPECT_TRUE(run.Dialog().HasEnded());
  EXPECT_EQ(run.Canvas(), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return ScreenAt(background.x, background.y) != kScreenBlue; }))
      << "the canvas is gone from the screen";
  EXPECT_EQ(root.ExchangedName(), u"Calm.scr");
  EXPECT_TRUE(fs::exists(root.ScreensFolder() / "Calm.jpg"));
}

}  // namespace
