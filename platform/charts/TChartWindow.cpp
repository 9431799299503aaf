// The window class of the TChart stand-in.
#include "charts/ChartWindow.h"
#include "charts/TChart.h"

namespace charts {
namespace {

// Ties a chart to its window: painting, resizing and mouse events go straight to the chart, which
// gets the control as its view in the constructor. The chart is held by value, so it lives exactly
// as long as the control.
class TChartControl final : public ChartControl {
 public:
  explicit TChartControl(HWND hwnd) : ChartControl(hwnd) { chart_.SetView(this); }

  TChart& Chart() { return chart_; }

  void Paint(HDC hdc, const RECT& clip) override { chart_.Paint(hdc, clip); }
  void Resize(int width, int height) override { chart_.SetClientSize(width, height); }
  void MouseDown(int button, int shift, POINT point) override { chart_.MouseDown(button, shift, point); }
  void MouseMove(int button, int shift, POINT point) override { chart_.MouseMove(button, shift, point); }
  void MouseUp(int button, int shift, POINT point) override { chart_.MouseUp(button, shift, point); }
  HCURSOR CursorAt(POINT) const override { return nullptr; }
  bool WantsKeys() const override { return chart_.WantsKeys(); }

 private:
  TChart chart_;
};

}  // namespace

TChart* TChartOf(HWND hwnd) { return ChartModelOf<TChartControl>(hwnd, kTChartClass); }

// Must register the same class name that the lookup above passes, with the same control type.
void RegisterTChartClass() { RegisterChartClass(kTChartClass, ChartClassProc<TChartControl>); }

}  // namespace charts
