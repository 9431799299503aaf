// The window class of the TChart stand-in.
#include "charts/ChartWindow.h"
#include "charts/TChart.h"

namespace charts {
namespace {

class TChartControl final : public ChartControl {
 public:
  explicit TChartControl(HWND hwnd) : ChartControl(hwnd) { chart_.SetView(this); }

  TChart& Chart() { return chart_; }

  void Paint(HDC hdc, const RECT& clip) override { chart_.Paint(hdc, clip); }
  void Resize(int width, int height) override { chart_.SetClientSize(width, height); }
  void Mouse(MouseEvent event, int button, int shift, POINT point) override {
    switch (event) {
      case MouseEvent::Down:
        chart_.MouseDown(button, shift, point);
        return;
      case MouseEvent::Move:
        chart_.MouseMove(button, shift, point);
        return;
      case MouseEvent::Up:
        chart_.MouseUp(button, shift, point);
        return;
    }
  }
  HCURSOR CursorAt(POINT) const override { return nullptr; }
  bool WantsKeys() const override { return false; }

 private:
  TChart chart_;
};

ChartControl* MakeTChart(HWND hwnd) { return new TChartControl(hwnd); }

LRESULT CALLBACK TChartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ChartWindowProc(hwnd, message, wParam, lParam, MakeTChart);
}

}  // namespace

TChart* TChartOf(HWND hwnd) {
  if (!IsChartWindow(hwnd, kTChartClass)) return nullptr;
  auto* control = static_cast<TChartControl*>(ControlOf(hwnd));
  return control ? &control->Chart() : nullptr;
}

void RegisterTChartClass() { RegisterChartClass(kTChartClass, TChartProc); }

}  // namespace charts
