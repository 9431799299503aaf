// A multi-line graph made on a real X display (a private Xvfb), the canvas
// built in the test's process with its start-up timer held: placed by a
// click, given two Y1 channels by clicks in the channel dialog, its first
// guide line set by clicks to follow an earlier bar graph's threshold. The
// screen shows the guide in its colour at the threshold's height, and the
// saved screen opened as the main program opens it draws it at the same
// height.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DisplayDesignerTest.h"
#include "SessionScreen.h"
#include "XvfbServer.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/settings/CGuideLineSettings.h"
#include "designer/settings/CLinegraphSettings.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "gdi/WindowDc.h"
#include "mfc/CWinThread.h"
#include "win32/Responder.h"

using namespace designertest;

namespace {

constexpr UINT kMultiLineGraphTool = 32971;
constexpr int kBarThreshold = 60;
constexpr COLORREF kGuideOrange = RGB(255, 128, 0);

CPoint CentreOf(HWND dialog, int id) {
  RECT rect{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
  return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The screen point of the list row that shows the channel.
CPoint RowOf(HWND dialog, int channel) {
  const HWND list = ::GetDlgItem(dialog, CChannelSelect::kListId);
  const int rows = int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    LVITEM data{};
    data.mask = LVIF_PARAM;
    data.iItem = row;
    ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data));
    if (int(data.lParam & 0xFFFF) != channel) continue;
    RECT rect{};
    rect.left = LVIR_LABEL;
    ::SendMessage(list, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect));
    CPoint point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::ClientToScreen(list, &point);
    return point;
  }
  ADD_FAILURE() << "no row for channel " << channel;
  return CPoint();
}

// Looks again until a window of the title is shown (true) or, with
// `shown` false, until none is.
bool WaitFor(const std::string& title, bool shown) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline)
    if (testx::XdoOutput("search --onlyvisible --name \"^" + title + "$\"").empty() != shown) return true;
  return false;
}
bool WaitShown(const std::string& title) { return WaitFor(title, true); }
bool WaitGone(const std::string& title) { return WaitFor(title, false); }

bool Click(CPoint point) { return testx::Xdo("mousemove " + At(point) + " click 1"); }

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

bool NearColour(COLORREF got, COLORREF expected) {
  return std::abs(GetRValue(got) - GetRValue(expected)) <= 16 && std::abs(GetGValue(got) - GetGValue(expected)) <= 16 &&
         std::abs(GetBValue(got) - GetBValue(expected)) <= 16;
}

// Of the rows a little above and below `y`, the one where the guide's colour
// shows at column x; -1 when it shows on none.
template <class Colour>
int GuideRowNear(int x, int y, Colour colourAt) {
  for (int dy = 0; dy <= 2; ++dy)
    for (int row : {y - dy, y + dy})
      if (NearColour(colourAt(x, row), kGuideOrange)) return row;
  return -1;
}

class DisplayDesignerGraphs : public DisplayDesignerTest {
 protected:
  void SetUp() override {
    DisplayDesignerTest::SetUp();
    screen = root.AddScreen("Guided.scr", {60, 60, 960, 760});
    const CString set = SuitePath(root.ChannelSet());
    for (const auto& physical : {std::pair{2, u"EEG"}, std::pair{3, u"EMG"}})
      AddRow<CRecPhysChan>(set, [&](CRecPhysChan& r) {
        r.PChannelNumber = short(physical.first);
        r.Description = physical.second;
      });
    // The earlier bar graph whose threshold the guide follows.
    AddRow<CRecControlInfo>(SuitePath(screen), [](CRecControlInfo& r) {
      r.ControlID = 1;
      r.Type = 5;
      r.Left = 20;
      r.Top = 20;
      r.Width = 80;
      r.Height = 240;
    });
    AddRow<CRecBargraph>(SuitePath(screen), [](CRecBargraph& r) {
      r.ControlID = 1;
      r.ChannelNumber = 2;
      r.ChannelDescription = u"EEG";
      r.Name = u"Pulse bar";
      r.YMax = 100;
      r.Threshold = TRUE;
      r.ThresholdType = 1;
      r.ThresholdValue = kBarThreshold;
    });
  }

  DataRoot root;
  fs::path screen;
  std::vector<std::thread> users;
};

TEST_F(DisplayDesignerGraphs, AGuideFollowingAnEarlierBarShowsAtItsThresholdOnScreenAndInTheSavedScreen) {
  HeldRun run(u"Guided.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const HWND window = canvas->m_hWnd;
  ASSERT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
  ASSERT_NE(canvas->FindInstrument(-1, 1, true), nullptr);
  canvas->m_maxControlId = 1;  // the bar's, as a saved screen keeps it

  win32::ScriptedResponder responder;
  // Y1: EEG, then EMG with Ctrl held; Y2 declined.
  responder.OnDialog(
      CChannelSelect::IDD,
      [&](HWND d) -> win32::ModalAnswer {
        const CPoint first = RowOf(d, 2), second = RowOf(d, 3), ok = CentreOf(d, IDOK);
        users.emplace_back([=] {
          WaitShown("Channel select");
          testx::Xdo("mousemove " + At(first) + " click 1 keydown ctrl mousemove " + At(second) +
                     " click 1 keyup ctrl");
          Click(ok);
        });
        return std::nullopt;
      },
      1);
  responder.OnDialog(
      CChannelSelect::IDD,
      [&](HWND d) -> win32::ModalAnswer {
        const CPoint cancel = CentreOf(d, IDCANCEL);
        users.emplace_back([=] {
          WaitShown("Channel select");
          Click(cancel);
        });
        return std::nullopt;
      },
      1);
  CRect client;
  canvas->ClientWindow()->GetWindowRect(&client);
  canvas->SendMessage(WM_COMMAND, kMultiLineGraphTool, 0);
  ASSERT_TRUE(Click(CPoint(client.left + 160, client.top + 40)));
  design::CLinegraphInstrument* graph = nullptr;
  const bool madeGraph = PumpUntil([&] {
    for (CInstrument* instrument : canvas->Instruments())
      if (instrument->GetInstrumentType() == ::CLinegraphInstrument::kMultiLine)
        graph = dynamic_cast<design::CLinegraphInstrument*>(instrument);
    return graph && graph->IsWindowVisible();
  });
  if (!madeGraph) {
    display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerGraphsDebug.png");
    for (const auto& r : responder.Requests()) ADD_FAILURE() << win32::DescribeModalRequest(r);
  }
  ASSERT_TRUE(madeGraph);
  EXPECT_EQ(graph->m_inputs[0].channel, 2);
  EXPECT_EQ(graph->m_inputs[1].channel, 3);
  EXPECT_EQ(graph->m_y1Count, 2);
  EXPECT_EQ(graph->m_y2Count, 0);

  // Guide 1 ticked and made custom, its dialog set to follow the bar.
  CPoint settingsOk;
  responder.OnDialog(
      CLinegraphSettings::IDD,
      [&](HWND d) -> win32::ModalAnswer {
        const CPoint check = CentreOf(d, CLinegraphSettings::kGuideChecks[0]);
        const CPoint custom = CentreOf(d, CLinegraphSettings::kGuideCustoms[0]);
        const CPoint button = CentreOf(d, CLinegraphSettings::kGuideButtons[0]);
        settingsOk = CentreOf(d, IDOK);
        users.emplace_back([=] {
          WaitShown("Multi Line Graph Settings");
          Click(check);
          Click(custom);
          Click(button);
        });
        return std::nullopt;
      },
      1);
  responder.OnDialog(
      CGuideLineSettings::IDD,
      [&](HWND d) -> win32::ModalAnswer {
        // The parent list's one entry is chosen first; the radio click
        // then takes it.
        EXPECT_EQ(SendDlgItemMessage(d, CGuideLineSettings::kParents, CB_GETCOUNT, 0, 0), 1);
        SendDlgItemMessage(d, CGuideLineSettings::kParents, CB_SETCURSEL, 0, 0);
        const CPoint fromParent = CentreOf(d, CGuideLineSettings::kFromParent), ok = CentreOf(d, IDOK);
        const CPoint outerOk = settingsOk;
        users.emplace_back([=] {
          WaitShown("Y1 Guide 1 Settings");
          Click(fromParent);
          Click(ok);
          WaitGone("Y1 Guide 1 Settings");
          Click(outerOk);
        });
        return std::nullopt;
      },
      1);
  responder.OnMessageBox(u"", IDOK);
  graph->PostMessage(WM_COMMAND, design::CLinegraphInstrument::kDesignSettings, 0);
  ASSERT_TRUE(PumpUntil([&] { return graph->m_guides[0].on && graph->m_bReady; }));
  EXPECT_EQ(graph->m_guides[0].type, GuideLineValues::kFromParent);
  EXPECT_EQ(graph->m_guides[0].parentId, 1);
  EXPECT_EQ(graph->m_guides[0].value, double(kBarThreshold));

  // On the screen: the guide's orange at the threshold's height.
  charts::Chart2D* chart = graph->Chart();
  ASSERT_NE(chart, nullptr);
  const RECT plot = chart->PlotRect();
  int px = 0, py = 0;
  ASSERT_TRUE(chart->DataToPixel(1, 0.0, kBarThreshold, px, py));
  px = (plot.left + plot.right) / 2;
  CPoint onScreen(px, py);
  graph->m_chart.ClientToScreen(&onScreen);
  int shownRow = -1;
  EXPECT_TRUE(PumpUntil([&] {
    display::FlushDisplay();
    const display::ScreenCapture shot = display::ScreenCapture::Take();
    shownRow = GuideRowNear(onScreen.x, onScreen.y, [&](int x, int y) { return shot.At(x, y); });
    return shownRow >= 0;
  })) << "no guide near row " << onScreen.y;
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerGraphs.png");
  const display::ScreenCapture shot = display::ScreenCapture::Take();
  EXPECT_FALSE(NearColour(shot.At(onScreen.x, onScreen.y - 20), kGuideOrange)) << "a line, not a band";
  for (std::thread& user : users) user.join();
  users.clear();

  // Saved, then opened as the main program opens it: the guide follows the
  // bar's threshold to the same row of its chart.
  ASSERT_TRUE(canvas->SaveScreen(true, u"Guided.scr"));
  CRect placed;
  graph->GetWindowRect(&placed);
  canvas->ClientWindow()->ScreenToClient(&placed);
  const int controlId = graph->m_controlId;
  run.RunToEnd();

  OpenInMainProgram(
      screen,
      [&](CScreen& session) {
        auto* loaded = dynamic_cast<::CLinegraphInstrument*>(session.FindInstrument(-1, controlId, true));
        ASSERT_NE(loaded, nullptr);
        CRect loadedRect;
        loaded->GetWindowRect(&loadedRect);
        session.ClientWindow()->ScreenToClient(&loadedRect);
        EXPECT_EQ(loadedRect.Size(), placed.Size());
        // The session's guide clock takes the bar's threshold.
        loaded->UpdateLinkedGuideLines();
        EXPECT_EQ(loaded->m_guides[0].value, double(kBarThreshold));
        int lx = 0, ly = 0;
        ASSERT_TRUE(loaded->Chart()->DataToPixel(1, 0.0, kBarThreshold, lx, ly));
        // The canvas's sizing frame leaves its chart shorter than the
        // session's thin ring does: the threshold stands as high in each plot.
        const RECT loadedPlot = loaded->Chart()->PlotRect();
        const auto share = [](const RECT& r, int y) { return double(r.bottom - y) / double(r.bottom - r.top); };
        EXPECT_NEAR(share(loadedPlot, ly), share(plot, py), 0.02) << "the same height as on the canvas";
        const HBITMAP drawn = RenderWindowToBitmap(loaded->m_chart.m_hWnd);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(GuideRowNear(px, ly, [&](int x, int y) { return PixelOf(drawn, x, y); }) - ly,
                  shownRow - onScreen.y)
            << "drawn on the row the canvas showed";
        DeleteObject(drawn);
      },
      u"Guided.scr");
}

}  // namespace
