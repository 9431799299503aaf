// The report's view of a screen's graph instruments, on a real histogram
// loaded from a screen file: found by type and control only, its steps
// counted and shown, and its chart copied in the report look (no screen
// background left in the picture) and back in the screen look.
#include <gtest/gtest.h>

#include <vector>

#include "ScreenFiles.h"
#include "gdi/Gdi.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/ReviewState.h"
#include "reports/ReportCharts.h"
#include "win32/UserClipboard.h"

namespace report_charts_test {

// A dark blue that ties the fixture to the check: LoadHistogram gives it to the histogram as its
// background, and counting its pixels in the copied picture tells the two looks apart, none in the
// report look and over 1000 in the screen look.
constexpr COLORREF kScreenBackground = RGB(0, 0, 128);

// The clipboard picture's pixels of one colour.
int ClipboardPixelsOf(COLORREF color) {
  // -1 fails both kinds of check in the test, equal to 0 and greater than 1000, so a clipboard
  // that won't open can't pass for a missing colour.
  if (!OpenClipboard(nullptr)) return -1;
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP shape{};
  GetObject(bitmap, sizeof shape, &shape);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = shape.bmWidth;
  info.bmiHeader.biHeight = -shape.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // At 32 bits a pixel the rows need no padding, so width times height values hold the whole
  // picture.
  std::vector<uint32_t> pixels(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, shape.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  CloseClipboard();
  // COLORREF keeps red in its low byte while the bitmap's pixels keep blue there, so the bytes are
  // swapped: RGB(0, 0, 128) is 0x800000 as a COLORREF and 0x000080 here.
  const uint32_t wanted = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  int count = 0;
  for (uint32_t pixel : pixels) count += (pixel & 0xFFFFFF) == wanted;
  return count;
}

class ReportChartsTest : public ScreenFileTest {
 protected:
  CHistogramInstrument* LoadHistogram() {
    AddPhysical(1, u"EMG");
    AddVirtual(101, 5, 1, 1, 0, u"Switch");
    AddControl(1, CHistogramInstrument::kType, 0, 0, 240, 160);
    AddRow<CRecHistogram>(screenPath, [](CRecHistogram& row) {
      row.ControlID = 1;
      row.BackgroundColor = kScreenBackground;
      row.Color = RGB(255, 255, 0);
      row.SignalChannelNumber = 1;
      row.SignalChannelDescription = u"EMG";
      row.ControlChannelNumber = 101;
      row.ControlChannelDescription = u"Switch";
      row.YMax = 100;
      row.XMax = 10;
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    // The cast below is unchecked and relies on the one control added above being the only
    // instrument loaded.
    if (screen.Instruments().size() != 1) return nullptr;
    auto* histogram = static_cast<CHistogramInstrument*>(screen.Instruments()[0]);
    histogram->m_running = true;
    return histogram;
  }
  // Steps, each on a rising edge of the control channel.
  static void TakeSteps(CHistogramInstrument& h, int n) {
    for (int i = 0; i < n; ++i) {
      // Every control block starts again at 0 before going to 60, so each pass brings a new rising
      // edge; the signal carries the step's number, 1 for the first.
      std::vector<float> signal{float(i + 1), float(i + 1)}, control{0.0f, 60.0f};
      ConsumerBlockInfo info;
      info.effectiveRate = 8;
      for (int index : {0, 8, 9}) {
        InputDescriptor input;
        ASSERT_TRUE(h.GetDataInput(index, input));
        std::vector<float>& samples = index == 0 ? signal : control;
        if (index == 9)
          input.callback(nullptr, &info, 0, input.context);
        else
          input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
      }
    }
  }
};

TEST_F(ReportChartsTest, AHistogramStepByStepInTheReportLook) {
  TheReviewState().sessionMode = kSessionReview;
  CHistogramInstrument* h = LoadHistogram();
  ASSERT_NE(h, nullptr);
  TakeSteps(*h, 25);
  ScreenReportCharts charts(*host);
  EXPECT_TRUE(charts.Has(kReportHistogram, 1));
  EXPECT_FALSE(charts.Has(kReportLineGraph, 1)) << "the type must match too";
  EXPECT_FALSE(charts.Has(kReportHistogram, 2));
  EXPECT_FALSE(charts.CopyChart(kReportHistogram, 2));
  // These steps are spans of XMax on the axis, not the 25 taken above: 25 over 10 makes 10, 10 and
  // 5, so three.
  EXPECT_EQ(charts.HistogramStepCount(1), 3);
  EXPECT_EQ(charts.HistogramStepCount(2), 0);

  charts.ShowHistogramStep(1, 3);
  // Steps count from 1, so the third starts at (3 - 1) * 10 = 20.
  EXPECT_DOUBLE_EQ(h->m_chart.GetChart()->Axis(charts::AxisId::X).minimum, 20.0);
  charts.SetScreenLook(kReportHistogram, 1, false);
  ASSERT_TRUE(charts.CopyChart(kReportHistogram, 1));
  EXPECT_EQ(ClipboardPixelsOf(kScreenBackground), 0);
  EXPECT_GT(ClipboardPixelsOf(RGB(255, 255, 255)), 1000);
  charts.SetScreenLook(kReportHistogram, 1, true);
  ASSERT_TRUE(charts.CopyChart(kReportHistogram, 1));
  EXPECT_GT(ClipboardPixelsOf(kScreenBackground), 1000);
}

}  // namespace report_charts_test
