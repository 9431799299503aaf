// The pictures of a session report's graphs. "GraphCapture": one capture as
// the report makes it (the chart copied to the clipboard, saved as a JPEG
// of the highest quality in the report folder under a temporary name) set
// against bare FreeImage writing a JPEG of the same pixels ("vs_freeimage").
// "PagedHourReport": the line graphs of a 1-hour session in pages of 60 s
// with four line graphs, through the graphs section into the report
// document, with each page's data handed to the charts as the replay would;
// its time is set against the hour it covers ("of_hour").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "BenchDatabases.h"
#include "SideBySide.h"
#include "charts/ChartWindow.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "gdi/FreeImageApi.h"
#include "gdi/Gdi.h"
#include "instruments/ReviewState.h"
#include "reports/IReportReplay.h"
#include "reports/ReportCharts.h"
#include "reports/ReportImages.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportGraphs.h"
#include "win32/UserClipboard.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 691;
constexpr int kHeight = 120;
// At 60 s times 32 points this is 1,920. It is both the number of points in a chart's series and
// the end of its X axis, so a page fills the whole width.
constexpr int kPagePoints = 60 * 32;  // a page of 60 s drawn at 32 points a second

// The folder is made on the first call and the same path is returned from then on, so both
// benchmarks write into one place. mkdtemp replaces the X's inside the string itself, which is why
// the pattern is a writable local.
fs::path BenchFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "report-graphs-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
  }();
  return folder;
}

// A line graph's chart window showing one page of a signal.
class PageChart {
 public:
  // The window must exist before its chart can be fetched, and the series needs its point count
  // before ShowPage writes into it. The seed shifts the curve, so charts with different seeds show
  // different pictures.
  explicit PageChart(int seed) : seed_(seed) {
    charts::RegisterChartClasses();
    hwnd_ = CreateWindowEx(0, charts::kChart2DClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                           nullptr, nullptr, nullptr);
    chart_ = charts::Chart2DOf(hwnd_);
    chart_->EditAxis(charts::AxisId::X).maximum = kPagePoints;
    chart_->Data(1).SetSeriesCount(1);
    chart_->Data(1).SetPoints(1, kPagePoints);
    ShowPage(0);
  }
  ~PageChart() { DestroyWindow(hwnd_); }
  // The object owns its window, and a copy would destroy the same one twice.
  PageChart(const PageChart&) = delete;
  PageChart& operator=(const PageChart&) = delete;

  // `start` is in seconds and is turned into points, so that successive pages continue one curve.
  // With seed 0, the page at 0 s ends at sine argument 19.20 (point 1,920), and the page at 60 s
  // begins at 19.21. Values stay between 10 and 90.
  void ShowPage(double start) {
    chart_->SetBatched(true);
    charts::ChartData& data = chart_->Data(1);
    for (int i = 1; i <= kPagePoints; ++i) {
      data.SetX(1, i, i);
      data.SetY(1, i, 50 + 40 * std::sin((start * 32 + i) * 0.01 + seed_));
    }
    chart_->SetBatched(false);
  }
  bool Copy() { return chart_->CopyToClipboard(charts::kClipboardBitmap, hwnd_); }

 private:
  int seed_;
  HWND hwnd_ = nullptr;
  charts::Chart2D* chart_ = nullptr;
};

// The clipboard's bitmap as top-down 32-bit pixels.
std::vector<uint32_t> ClipboardPixels(int& width, int& height) {
  std::vector<uint32_t> pixels;
  // If the clipboard can't be opened, the result is empty and width and height keep the caller's
  // values.
  if (!OpenClipboard(nullptr)) return pixels;
  // The bitmap belongs to the clipboard: it is not deleted here, and its pixels must be read
  // before CloseClipboard.
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP shape{};
  GetObject(bitmap, sizeof shape, &shape);
  width = shape.bmWidth;
  height = shape.bmHeight;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for rows from the top down, matching the TRUE that GraphCapture passes
  // last to FreeImage_ConvertFromRawBits.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // With 32 bits a pixel the rows need no padding, so one uint32_t per pixel holds the whole
  // picture and a row is width * 4 bytes.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  pixels.resize(static_cast<size_t>(width) * height);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  CloseClipboard();
  return pixels;
}

// Only regular files go. The "root" directory made by LayOutScreen stays, with the screen database
// the report needs.
void ClearPictures() {
  for (const auto& entry : fs::directory_iterator(BenchFolder()))
    if (entry.is_regular_file()) fs::remove(entry.path());
}

void GraphCapture(benchmark::State& state) {
  PageChart chart(1);
  // One copy before the timing supplies the pixels for the bare side, so that both sides compress
  // the same picture.
  chart.Copy();
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = ClipboardPixels(width, height);
  const CString folder = SuitePath(BenchFolder()) + _T("\\");
  const std::string barePath = (BenchFolder() / "bare.jpg").string();
  side_by_side::Compare(
      state, ClearPictures,
      [&] {
        chart.Copy();
        SaveClipboardImage(folder, CString(), true, nullptr, nullptr, CString());
        CloseClipboard();
      },
      [&] {
        FIBITMAP* image = FreeImage_ConvertFromRawBits(
            reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels.data())), width, height, width * 4, 32, 0xFF0000,
            0x00FF00, 0x0000FF, TRUE);
        // FreeImage's JPEG writer doesn't take 32-bit bitmaps, hence the step to 24 bits. It
        // yields a second bitmap, and both are unloaded in each run.
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(image);
        FreeImage_Save(FIF_JPEG, rgb, barePath.c_str(), 100);
        FreeImage_Unload(rgb);
        FreeImage_Unload(image);
      });
}
BENCHMARK(GraphCapture)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

// The replay of the session window: each page handed to the four charts.
class PageReplay : public IReportReplay {
 public:
  explicit PageReplay(std::vector<std::unique_ptr<PageChart>>& charts) : m_charts(charts) {}
  CScreen* ShownScreen() override { return nullptr; }
  CString GetCurrentScreenFile() override { return _T("hour.scr"); }
  UINT GetTimeFrameCommand() override { return 33075; }  // 60 s
  void SetTimeFrame(UINT, bool) override {}
  // The end of the range is ignored, because a page here always has the same number of points.
  // PageCharts holds the same vector, so what is filled here is what CopyChart then copies.
  void SetTimeRange(double start, double) override {
    for (auto& chart : m_charts) chart->ShowPage(start);
  }
  void RedrawReview() override {}
  void LetReviewSettle() override {}
  void ShowReplayTime(double) override {}
  void ShowReviewSpan(double, double) override {}
  void RewindReview(UINT) override {}

 private:
  std::vector<std::unique_ptr<PageChart>>& m_charts;
};

class PageCharts : public IReportCharts {
 public:
  explicit PageCharts(std::vector<std::unique_ptr<PageChart>>& charts) : m_charts(charts) {}
  // The ids accepted are the ControlIDs that LayOutScreen inserts. CopyChart relies on this range,
  // since it takes id - 1 as an index unchecked: id 4 is m_charts[3].
  bool Has(int type, int id) override { return type == kReportLineGraph && id >= 1 && id <= 4; }
  void SetScreenLook(int, int, bool) override {}
  bool CopyChart(int, int id) override { return m_charts[id - 1]->Copy(); }
  void ShowHistogramStep(int, int) override {}
  int HistogramStepCount(int) override { return 0; }
  void SetReviewOption(std::uint8_t) override {}

 private:
  std::vector<std::unique_ptr<PageChart>>& m_charts;
};

// The data root with the channel set's screen of four line graphs.
void LayOutScreen() {
  const fs::path root = BenchFolder() / "root";
  fs::create_directories(root / "Screens" / "hour");
  g_strDataRoot = SuitePath(root);
  g_strAppFolder = SuitePath(AURELON_PROGRAM_DIR);
  Program().m_strCurrentChannelSetFile = _T("hour.chs");
  const fs::path screen = root / "Screens" / "hour" / "hour.scr";
  // Overwriting starts each call from the empty template, so the rows inserted below are not added
  // to those of an earlier call.
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Screens.emp", screen, fs::copy_options::overwrite_existing);
  CADODatabase database;
  database.Open(SuitePath(screen));
  database.Execute(_T("INSERT INTO ScreenInfo (ChannelSet, Description) VALUES ('hour.chs', 'Hour')"));
  for (int id = 1; id <= 4; ++id) {
    CString row;
    row.Format(_T("INSERT INTO ControlInfo (ControlID, Type, [Top], [Left]) VALUES (%d, 4, %d, 0)"), id, id * 100);
    database.Execute(row);
    row.Format(_T("INSERT INTO Linegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) ")
               _T("VALUES (%d, %d, 'Channel %d', 0, -1)"),
               id, id, id);
    database.Execute(row);
  }
  database.Close();
}

void PagedHourReport(benchmark::State& state) {
  LayOutScreen();
  std::vector<std::unique_ptr<PageChart>> charts;
  for (int i = 0; i < 4; ++i) charts.push_back(std::make_unique<PageChart>(i));
  PageReplay replay(charts);
  PageCharts pageCharts(charts);
  // 3,600 s in pages of 60 s gives 60 pages, or 240 pictures for four graphs.
  TheReviewState().sessionLength = 3600;
  g_AcquisitionConfig.ReportFormat = 0;
  GraphsRequest request;
  request.lineGraphMode = 1;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Clearing the pictures and loading an empty document, both untimed, keep one run's output
    // from adding to the next.
    ClearPictures();
    SessionReportState& report = ReportGenerator();
    report.document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
    report.reportFolder = SuitePath(BenchFolder()) + _T("\\");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    WriteGraphsSection(true, _T("hour.scr"), request, replay, pageCharts, nullptr);
    // Overwritten in each iteration, so the counters below describe the last run alone. A run of
    // 36 s would give 0.01 as "of_hour".
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["report_s"] = seconds;
  state.counters["of_hour"] = seconds / 3600;
  // The 1 taken off is the "root" directory, which lies in the same folder as the pictures: 241
  // entries would mean 240 pictures.
  state.counters["pictures"] = static_cast<double>(std::distance(fs::directory_iterator(BenchFolder()),
                                                                 fs::directory_iterator{}) - 1);
}
BENCHMARK(PagedHourReport)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace
