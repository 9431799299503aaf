// Colours on a real X display (a private Xvfb), the canvas built in the
// test's process with its start-up timer held: the user gives instruments
// of the classes that paint through their controls or their chart a new
// colour from their context menus and the colour chooser on the screen,
// and the canvas shows it at once; the Lissajous plot shows the grid colour
// its row stores, its settings' grid and its axes' titles.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DesignerUser.h"
#include "DisplayDesignerTest.h"
#include "charts/ChartWindow.h"
#include "db/ChannelSetRecords.h"
#include "designer/settings/CLissajousSettings.h"
#include "display/DisplayHost.h"
#include "instruments/CBarChildInstrument.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CGrowingShapeInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CPacerInstrument.h"
#include "instruments/CPercentageInstrument.h"
#include "instruments/CScaleInstrument.h"
#include "instruments/CSettingsInstrument.h"
#include "instruments/tests/ProgramControls.h"

using namespace designertest;

namespace {

constexpr COLORREF kGridRed = RGB(255, 0, 0);
// The items of the graph menu and of the text menu that edit a colour.
const std::string kGraphBackground = "Down Return", kGraphSignal = "Down Down Return";
const std::string kTextBackground = "Down Down Down Down Down Return";
const std::string kGraphSettings = "Down Down Down Return";

// "#rrggbb" of a colour, as the chooser's editor takes it.
std::string HexOf(COLORREF colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

class DisplayDesignerColours : public DisplayDesignerTest {
 protected:
  void SetUp() override {
    DisplayDesignerTest::SetUp();
    ASSERT_GE(RegisterProgramControls(), 1);
    screen = SuitePath(root.AddScreen("Colours.scr", {40, 40, 1040, 740}));
    AddRow<CRecGeneralConstant>(SuitePath(root.ChannelSet()), [](CRecGeneralConstant& r) {
      r.ConstantNumber = 501;
      r.Description = u"Target level";
      r.Value = 7;
    });
    Place(1, 1, {20, 20, 180, 60});
    AddRow<CRecTextInstr>(screen, [](CRecTextInstr& r) {
      r.ControlID = 1;
      r.BackgroundColor = kWhite;
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRow<CRecLabelInfo>(screen, [](CRecLabelInfo& r) {
      r.ControlID = 1;
      r.Text = u"Calm";
    });
    PlaceOnChannel(2, ::CBargraphInstrument::kType, {220, 20, 100, 220}, &CRecBargraph::YMax);
    PlaceOnChannel(3, ::CScaleInstrument::kType, {340, 20, 100, 220}, &CRecScale::Max);
    PlaceOnChannel(4, ::CGrowingShapeInstrument::kType, {460, 20, 160, 220}, &CRecGrowingShape::YMax);
    Place(5, CSettingsInstrument::kType, {20, 120, 180, 60});
    AddRow<CRecSettingsInstr>(screen, [](CRecSettingsInstr& r) {
      r.ControlID = 5;
      r.SettingsType = CSettingsInstrument::kGeneralConstant;
      r.ChannelNumber = 501;
      r.ChannelDescription = u"Target level";
      r.BackgroundColor = kWhite;
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    PlaceOnChannel(7, 4, {20, 340, 300, 180}, &CRecLinegraph::YMax);
    PlaceOnChannel(8, ::CPercentageInstrument::kType, {340, 340, 140, 180}, &CRecPercentage::YMax);
    Place(9, ::CPacerInstrument::kType, {500, 340, 220, 180});
    AddRow<CRecPacer>(screen, [](CRecPacer& r) {
      r.ControlID = 9;
      r.BackgroundColor = kWhite;
      r.TargetRate = 6.0;
      r.InDuration = 4.0;
      r.StableBreathing = TRUE;
      r.LineWidth = 2;
      r.SymbolSize = 8;
    });
    Place(10, ::CBarChildInstrument::kType, {740, 340, 100, 180});
    AddRow<CRecBarChild>(screen, [](CRecBarChild& r) {
      r.ControlID = 10;
      r.InstrumentID = 2;
    });
    Place(6, ::CLissajousInstrument::kType, {640, 20, 320, 300});
    AddRow<CRecLissajous>(screen, [](CRecLissajous& r) {
      r.ControlID = 6;
      r.ConnectionType = ::CLissajousInstrument::kTwoChannels;
      r.Channel1Number = 1;
      r.Channel2Number = 1;
      r.BackgroundColor = kWhite;
      r.ScaleMax = 100;
      r.Grid = TRUE;
      r.GridColor = kGridRed;
      r.LineWidth = 1;
      r.Period = 1;
    });
  }

  // An instrument of the set's channel 1, scaled up to 100.
  template <class Record>
  void PlaceOnChannel(int controlId, int type, CRect rect, double Record::*top) {
    Place(controlId, type, rect);
    AddRow<Record>(screen, [&](Record& r) {
      r.ControlID = short(controlId);
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.*top = 100;
    });
  }

  void Place(int controlId, int type, CRect rect) {
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(controlId);
      r.Type = BYTE(type);
      r.Left = rect.left;
      r.Top = rect.top;
      r.Width = rect.right;
      r.Height = rect.bottom;
    });
  }

  static CRect ScreenRectOf(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
  }
  static int CountOf(const CRect& rect, COLORREF colour) {
    return CountOnScreen(rect, [colour](COLORREF pixel) { return pixel == colour; });
  }
  // The Lissajous chart's plot, on the screen.
  static CRect PlotOnScreen(::CLissajousInstrument& plot) {
    const HWND chart = ::GetDlgItem(plot.m_hWnd, ::CLissajousInstrument::kChartId);
    CRect rect(charts::Chart2DOf(chart)->PlotRect());
    ::MapWindowPoints(chart, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  // The user's right click on the instrument (its middle, or its caption
  // above a control that keeps right clicks to itself), the menu's item by
  // its keys, the colour typed into the chooser.
  static bool Recolour(CInstrument& instrument, bool onCaption, const std::string& item, COLORREF colour) {
    const CRect rect = ScreenRectOf(&instrument);
    const CPoint at = onCaption ? CPoint(rect.CenterPoint().x, rect.top + 4) : rect.CenterPoint();
    return User::Click(at, 3) && User::AwaitMenu() && User::Keys(item) && User::ChooseColor(HexOf(colour));
  }

  DataRoot root;
  CString screen;
};

TEST_F(DisplayDesignerColours, AColourChosenFromAnInstrumentsMenuShowsAtOnceWhereItPaints) {
  HeldRun run(u"Colours.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_TRUE(ShownOnScreen(canvas));
  ASSERT_EQ(canvas->Instruments().size(), 10u);

  // Each class paints the new colour where it draws it: the label's and the
  // settings instrument's texts, the graphs' charts and the scale's control
  // on their backgrounds, the growing shape's shape and the pacer's curve
  // in their signal colours.
  struct Case {
    const char* what;
    int controlId;
    const std::string& item;
    COLORREF colour;
    bool onCaption;
    int share;  // of the instrument's pixels, at least 1 in this many
  } cases[] = {
      {"label background", 1, kTextBackground, RGB(0xE0, 0xA0, 0x30), false, 2},
      {"bar background", 2, kGraphBackground, RGB(0x30, 0xA0, 0xE0), false, 2},
      {"scale background", 3, kGraphBackground, RGB(0xA0, 0xE0, 0x30), true, 3},
      {"shape signal", 4, kGraphSignal, RGB(0xE0, 0x30, 0xA0), false, 10},
      {"settings background", 5, kTextBackground, RGB(0x60, 0x40, 0xC0), false, 2},
      {"line graph background", 7, kGraphBackground, RGB(0x40, 0xC0, 0x60), false, 2},
      {"percentage background", 8, kGraphBackground, RGB(0xC0, 0x60, 0x40), false, 3},
      {"pacer curve", 9, kGraphSignal, RGB(0x90, 0x20, 0xB0), false, 120},
      {"child bar background", 10, kGraphBackground, RGB(0x50, 0x90, 0x90), false, 2},
  };
  for (const Case& c : cases) {
    CInstrument* instrument = canvas->FindInstrument(-1, c.controlId, true);
    ASSERT_NE(instrument, nullptr) << c.what;
    const CRect rect = ScreenRectOf(instrument);
    const int wanted = rect.Width() * rect.Height() / c.share;
    EXPECT_LT(CountOf(rect, c.colour), wanted) << c.what << ": not there before";
    EXPECT_TRUE(Step([&] { return Recolour(*instrument, c.onCaption, c.item, c.colour); },
                     [&] { return CountOf(rect, c.colour) >= wanted; }))
        << c.what << ": " << CountOf(rect, c.colour) << " of " << wanted;
  }
  // The bar's and the line graph's name captions above their charts stand
  // on their backgrounds, inside the instruments' sizing frames.
  for (const Case* graph : {&cases[1], &cases[5]}) {
    CRect rect;
    CInstrument* instrument = canvas->FindInstrument(-1, graph->controlId, true);
    instrument->GetClientRect(&rect);
    instrument->ClientToScreen(&rect);
    const CRect caption(rect.left + 2, rect.top + 2, rect.right - 2, rect.top + 8);
    EXPECT_EQ(CountOf(caption, graph->colour), caption.Width() * caption.Height()) << graph->what << ": its caption";
  }

  // The Lissajous plot: the grid in the row's colour, not the background's
  // contrast.
  auto* plot = dynamic_cast<::CLissajousInstrument*>(canvas->FindInstrument(-1, 6, true));
  ASSERT_NE(plot, nullptr);
  const CRect area = PlotOnScreen(*plot);
  EXPECT_GT(CountOf(area, kGridRed), 20) << "the stored grid colour";
  // Its settings without a grid: the grid goes from the plot.
  EXPECT_TRUE(Step(
      [&] {
        if (!User::Click(ScreenRectOf(plot).CenterPoint(), 3) || !User::AwaitMenu() || !User::Keys(kGraphSettings))
          return false;
        const HWND settings = User::AwaitWindow(PanelsmithText(607));
        return settings && User::Click(User::CentreOf(settings, CLissajousSettings::kGrid)) &&
               User::Click(User::CentreOf(settings, IDOK)) && User::AwaitGone(settings);
      },
      [&] { return CountOf(area, kGridRed) == 0; }))
      << "the grid is still drawn";
  // A new background: the plot takes it, and the axes' titles beyond their
  // ends the background's contrast.
  const COLORREF background = RGB(0x20, 0x30, 0x60);
  EXPECT_TRUE(Step([&] { return Recolour(*plot, false, kGraphBackground, background); },
                   [&] { return CountOf(area, background) > area.Width() * area.Height() / 2; }))
      << "the plot's background";
  const COLORREF contrast = RGB(0xDF, 0xCF, 0x9F);
  const CRect xTitle(area.right + 1, area.bottom - 18, area.right + 16, area.bottom - 2);
  const CRect yTitle(area.left + 1, area.top - 18, area.left + 16, area.top - 1);
  for (const CRect& title : {xTitle, yTitle}) {
    EXPECT_GT(CountOnScreen(title, [&](COLORREF pixel) { return pixel != background; }), 3) << "a title is drawn";
    EXPECT_GT(CountOnScreen(title, [&](COLORREF pixel) { return Near(pixel, contrast, 64); }), 0)
        << "in the background's contrast";
  }
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "DisplayDesignerColours.png");
  run.RunToEnd();
}

}  // namespace
