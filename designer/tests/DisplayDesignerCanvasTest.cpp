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
#include "DesignerRun.h"
#include "FileLock.h"
#include "XvfbServer.h"
#include "instruments/CInstrument.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"

using namespace designertest;

namespace {

constexpr COLORREF kScreenBlue = RGB(0, 0, 255);

class DisplayDesignerCanvas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testx::XvfbServer();
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  static void TearDownTestSuite() {
    display::StopDisplayHost();
    delete server_;
  }
  void SetUp() override { LoadDesignerTexts(); }

  // Runs the messages until `done`, looking again after each round.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  static COLORREF ScreenAt(int x, int y) {
    display::FlushDisplay();
    return display::ScreenCapture::Take().At(x, y);
  }

  static testx::XvfbServer* server_;
  // A designer on a display is seen by every program that looks for one.
  testx::FileLock designers{testx::ScreenDesignerLockFile()};
  DataRoot root;
};

testx::XvfbServer* DisplayDesignerCanvas::server_ = nullptr;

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
  // The screen's blue beside the label, the label's white inside it.
  const CPoint background(labelRect.right + 60, labelRect.bottom + 60);
  ASSERT_TRUE(client.PtInRect(background));
  EXPECT_TRUE(PumpUntil([&] { return ScreenAt(background.x, background.y) == kScreenBlue; }))
      << std::hex << ScreenAt(background.x, background.y);
  EXPECT_EQ(ScreenAt(labelRect.left + 4, labelRect.bottom - 4), RGB(255, 255, 255));
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerCanvas.png");

  run.RunToEnd();
  EXPECT_TRUE(run.Dialog().HasEnded());
  EXPECT_EQ(run.Canvas(), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return ScreenAt(background.x, background.y) != kScreenBlue; }))
      << "the canvas is gone from the screen";
  EXPECT_EQ(root.ExchangedName(), u"Calm.scr");
  EXPECT_TRUE(fs::exists(root.ScreensFolder() / "Calm.jpg"));
}

}  // namespace
