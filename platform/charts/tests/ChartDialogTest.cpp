// Charts placed on a dialog template by class name and control id, as the
// instruments' templates place them, and a 3-D waterfall in the 3-D
// spectrum's own view.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"
#include "charts/TChart.h"

namespace {

// Puts charts into real windows, renders the windows to bitmaps and judges them by single pixels
// or by counts of pixels in a colour. One test creates a dialog from a template built in memory
// and finds its two controls again by their ids; the other fills a surface series in a chart
// window of its own. Both set up the chart through the object looked up from its window handle,
// and render only after that. The dialog procedure answers FALSE throughout, which leaves the
// messages to the default handling.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(ChartDialog, TemplatesPlaceChartsByClassAndControlId) {
  // The classes must exist before the dialog is created, as a template that names an unknown
  // control class fails to create.
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | DS_SETFONT;
  dialog.cx = 200;
  dialog.cy = 100;
  dialog.items.push_back(win32::DialogItemTemplate{8006, charts::kChart2DClass, u"", WS_VISIBLE, 0, 0, 0, 100, 100});
  dialog.items.push_back(win32::DialogItemTemplate{8005, charts::kTChartClass, u"", WS_VISIBLE, 0, 100, 0, 100, 100});
  HWND hwnd = CreateDialogIndirectParam(nullptr, &dialog, nullptr, NoDialogProc, 0);
  ASSERT_NE(hwnd, nullptr);
  charts::Chart2D* chart = charts::Chart2DOf(GetDlgItem(hwnd, 8006));
  charts::TChart* tchart = charts::TChartOf(GetDlgItem(hwnd, 8005));
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(tchart, nullptr);
  chart->EditArea().plotBackground = RGB(0, 255, 255);
  tchart->SetPanelColor(RGB(255, 0, 255));
  RECT plot = chart->PlotRect();
  // Template places are in dialog units, so the control's pixels are measured from the window and
  // not taken from the template's numbers.
  const RECT place = charttest::PlaceOf(hwnd, GetDlgItem(hwnd, 8006));
  charttest::Probe picture(RenderWindowToBitmap(hwnd));
  EXPECT_EQ(picture.At(place.left + (plot.left + plot.right) / 2, place.top + (plot.top + plot.bottom) / 2), RGB(0, 255, 255));
  const RECT other = charttest::PlaceOf(hwnd, GetDlgItem(hwnd, 8005));
  EXPECT_EQ(picture.At(other.left + 2, other.top + 2), RGB(255, 0, 255));
  DestroyWindow(hwnd);
}

// The spectrum colours from violet at the bottom to red at the top.
COLORREF Spectrum(double f) {
  // Five bands of 255 steps each: f = 0.5 gives hue 637, step 2 and within 127, so RGB(0, 255,
  // 128). Keep f below 1; the largest used, 255/256, gives step 4 and RGB(255, 5, 0).
  const int hue = static_cast<int>(f * 5 * 255);
  const int step = hue / 255, within = hue % 255;
  switch (step) {
    case 0: return RGB(128 - within / 2, 0, 255);
    case 1: return RGB(0, within, 255);
    case 2: return RGB(0, 255, 255 - within);
    case 3: return RGB(within, 255, 0);
  }
  return RGB(255, std::max(0, 255 - within), 0);
}

TEST(ChartDialog, AWaterfallInTheSpectrumViewShowsItsPeakInTheTopColour) {
  charttest::ChartWindow window(charts::kTChartClass, 320, 240);
  charts::TChart& chart = *charts::TChartOf(window.hwnd());
  chart.SetPanelColor(RGB(0, 0, 0));
  const std::pair<charts::TAxisId, const char16_t*> titles[] = {
      {charts::TAxisId::Depth, u"Hora"}, {charts::TAxisId::Bottom, u"Frecuencia"}, {charts::TAxisId::Left, u"Amplitud"}};
  for (const auto& [id, title] : titles) {
    chart.EditAxis(id).title = title;
    chart.EditAxis(id).lineColor = chart.EditAxis(id).labelColor = RGB(255, 255, 255);
  }
  chart.EditAxis(charts::TAxisId::Bottom).SetMinMax(1, 30);
  chart.EditAxis(charts::TAxisId::Left).SetMinMax(0, 100);
  chart.EditAxis(charts::TAxisId::Depth).SetMinMax(0, 5);
  charts::TView3D& view = chart.EditView3D();
  view = charts::TView3D{true, 327, 334, 70, 4, -10};
  const int surface = chart.AddSeries(charts::TSeriesKind::Surface);
  charts::TSeries& series = chart.EditSeries(surface);
  for (int n = 255; n >= 1; --n) series.palette.Add(100.0 * (n + 1) / 256, Spectrum(n / 256.0));
  // Repainting is held back while the 1200 points go in, and must be on again before the picture
  // is taken.
  chart.SetAutoRepaint(false);
  // Matches the 30 bins added for each row below.
  series.cellsX = 30;
  for (int row = 0; row < 40; ++row)
    for (int bin = 1; bin <= 30; ++bin) {
      // The ridge is at bin 10, where the height swings between about 22 and 98; far from it only
      // the floor of 3 is left.
      const double alpha = 95 * std::exp(-std::pow((bin - 10) / 2.0, 2)) * (0.6 + 0.4 * std::sin(row / 4.0));
      series.Add(bin, alpha + 3, row * 0.125);
    }
  chart.SetAutoRepaint(true);
  const auto picture = window.Render("tchart_waterfall");
  int hot = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // Full red without blue comes only from the last band of Spectrum, since the band before it
      // stops at red 254.
      const COLORREF c = picture->At(x, y);
      hot += GetRValue(c) == 255 && GetBValue(c) == 0;
    }
  EXPECT_GT(hot, 20) << "the peaks reach the top fifth of the palette";
  EXPECT_GT(picture->Count(RECT{0, 0, 320, 240}, series.palette.ColorOf(3.0)), 500) << "the floor's violet";
}

}  // namespace
