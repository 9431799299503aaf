// What the benchmarks of the designer's graph previews share: a designer's
// screen with its data root in a folder of its own, the points a chart's
// groups hold, and the chart layer alone putting such points into the
// chart and painting it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BenchScreenHost.h"
#include "charts/Chart2D.h"
#include "datafiles/ProgramTexts.h"
#include "win32/Path.h"

namespace preview_bench {

namespace fs = std::filesystem;

class PreviewScreen {
 public:
  PreviewScreen() {
    std::string pattern = (fs::temp_directory_path() / "designer-previews-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    fs::create_directories(folder_ / "Templates");
    g_strDataRoot = CString(std::u16string_view(win32::WindowsPath(folder_.string())));
    screen_ = new BenchScreenHost(u"Home.chs", 1.0 / 256);
    screen_->m_designMode = true;
    screen_->Create(nullptr, u"Screen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700));
    screen_->CreateClientWindow();
    screen_->LayoutClientWindow(true);
    // Only a shown window paints.
    screen_->ShowWindow(SW_SHOW);
    screen_->ClientWindow()->ShowWindow(SW_SHOW);
  }
  ~PreviewScreen() {
    screen_->DestroyWindow();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  PreviewScreen(const PreviewScreen&) = delete;
  PreviewScreen& operator=(const PreviewScreen&) = delete;
  CScreen* screen() const { return screen_; }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  BenchScreenHost* screen_;
};

// The points of each series of a chart group, as the instrument left them.
struct GroupPoints {
  int group;
  std::vector<std::vector<std::pair<double, double>>> series;
};

inline GroupPoints Snapshot(const charts::Chart2D& chart, int group) {
  GroupPoints points{group, {}};
  const charts::ChartData& data = chart.Data(group);
  for (int s = 1; s <= data.SeriesCount(); ++s) {
    points.series.emplace_back();
    for (int i = 1; i <= data.Points(s); ++i) points.series.back().emplace_back(data.X(s, i), data.Y(s, i));
  }
  return points;
}

// The chart layer alone: the points put into the chart's data, then the
// chart painted.
inline void SetAndPaint(charts::Chart2D& chart, HWND window, const std::vector<GroupPoints>& groups) {
  chart.SetBatched(true);
  for (const GroupPoints& group : groups) {
    charts::ChartData& data = chart.Data(group.group);
    for (size_t s = 0; s < group.series.size(); ++s) {
      const int series = int(s) + 1;
      data.SetPoints(series, int(group.series[s].size()));
      for (size_t i = 0; i < group.series[s].size(); ++i) {
        data.SetX(series, int(i) + 1, group.series[s][i].first);
        data.SetY(series, int(i) + 1, group.series[s][i].second);
      }
    }
  }
  chart.SetBatched(false);
  UpdateWindow(window);
}

}  // namespace preview_bench
