// The screen diagram on a private X server, worked with real X input: the
// Layout menu by its keys re-arranges the boxes top to bottom, the red
// arrows and green heads show on the screen, and Escape ends the dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "AwaitShown.h"
#include "DialogsOnScreen.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "XvfbServer.h"
#include "charts/FlowChart.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ScreenRecords.h"
#include "display/DisplayHost.h"
#include "display/PopupMenuWindow.h"
#include "display/ScreenCapture.h"
#include "reports/CScreenReport.h"
#include "testsupport/DatabaseRows.h"

namespace diagramonscreen {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ScreenDiagramOnScreen, TheLayoutMenuByItsKeysArrangesTopToBottomAndEscapeEnds) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  sessiontest::FreshDataRoot();
  const fs::path folder = sessiontest::DataRoot() / "Screens" / "set";
  fs::create_directories(folder);
  fs::copy_file(sessiontest::AppFolder() / "Screens.emp", folder / "Main.scr");
  const CString screen = sessiontest::SuitePath(folder / "Main.scr");
  // Splitter 40 fed by instruments 1, 2 and 3.
  fixture::AddRow<CRecControlInfo>(screen, [](CRecControlInfo& r) {
    r.ControlID = 40;
    r.Type = 13;
  });
  fixture::AddRow<CRecBand>(screen, [](CRecBand& r) {
    r.ControlID = 40;
    r.InstrumentIDCh1 = 1;
    r.InstrumentIDCh2 = 2;
    r.InstrumentIDCh3 = 3;
  });
  ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screen, true));
  ASSERT_EQ(display::StartDisplayHost(), "");

  CScreenReport dialog;
  dialog.m_screenFile = screen;
  double splitterTop = -1, inputTop = -1;
  int red = 0, green = 0;
  bool escaped = false;
  // Top to bottom puts the splitter a layer (its inputs' height and the gap)
  // below them; left to right, the first layout, puts it beside them.
  const auto topToBottom = [&] {
    const charts::FlowChart* chart = dialog.Diagram();
    return chart && chart->FindBox(40)->top > chart->FindBox(1)->top + 48 + 90;
  };
  std::thread user([&] {
    // Wait for the window and the first (left to right) layout.
    const bool menuShown =
        sessiontest::AwaitShown([&] { return dialog.Diagram() ? dialog.m_hWnd : nullptr; }) &&
        testx::Xdo("mousemove 1000 700 key alt+o") &&
        sessiontest::AwaitShown([] { return FindWindowEx(nullptr, nullptr, display::kPopupMenuClass, nullptr); });
    if (menuShown) {
      // The first item, "De arriba a abajo", is the highlighted one.
      testx::Xdo("key Return");
      for (int i = 0; i < 400 && !topToBottom(); ++i) std::this_thread::sleep_for(50ms);
      dialogsonscreen::AwaitDrawn(dialog.m_hWnd);
      const display::ScreenCapture shot = display::ScreenCapture::Take();
      shot.SavePng(fs::path(AURELON_RENDER_DIR) / "screen-diagram-on-screen.png");
      for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
          red += shot.At(x, y) == RGB(255, 0, 0);
          green += shot.At(x, y) == RGB(0, 187, 0);
        }
      if (const charts::FlowChart* chart = dialog.Diagram()) {
        splitterTop = chart->FindBox(40)->top;
        inputTop = chart->FindBox(1)->top;
      }
    }
    testx::Xdo("mousemove 700 600 click 1");
    display::AwaitInputTaken(dialog.m_hWnd);
    testx::Xdo("key Escape");
    // Should the key not end it, the test ends it rather than hang.
    for (int i = 0; i < 100 && ::IsWindow(dialog.m_hWnd); ++i) std::this_thread::sleep_for(30ms);
    escaped = !::IsWindow(dialog.m_hWnd);
    if (!escaped) ::PostMessage(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  const INT_PTR result = dialog.DoModal();
  user.join();
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(escaped) << "Escape did not end it";
  EXPECT_GT(red, 100) << "no red arrows on the screen";
  EXPECT_GT(green, 20) << "no green heads";
  EXPECT_GT(splitterTop, inputTop + 48 + 90) << "top to bottom: the splitter a layer below its inputs";
  display::StopDisplayHost();
}

}  // namespace diagramonscreen
