// The window class of the 2-D chart.
#include "charts/ChartWindow.h"

namespace charts {
namespace {

class Chart2DControl final : public ChartControl {
 public:
  explicit Chart2DControl(HWND hwnd) : ChartControl(hwnd) { chart_.SetView(this); }

  Chart2D& Chart() { return chart_; }

  void Paint(HDC hdc, const RECT& clip) override {
    chart_.Paint(hdc, clip);
    if (chart_.Listener()) chart_.Listener()->OnChartRefresh();
  }
  void Resize(int width, int height) override { chart_.SetClientSize(width, height); }
  void Mouse(MouseEvent event, int button, int shift, POINT point) override {
    ChartListener* listener = chart_.Listener();
    if (!listener) return;
    switch (event) {
      case MouseEvent::Down:
        listener->OnChartMouseDown(button, shift, point.x, point.y);
        return;
      case MouseEvent::Move:
        listener->OnChartMouseMove(button, shift, point.x, point.y);
        return;
      case MouseEvent::Up:
        listener->OnChartMouseUp(button, shift, point.x, point.y);
        return;
    }
  }
  HCURSOR CursorAt(POINT point) const override { return chart_.CursorFor(chart_.HoverAt(point)); }
  bool WantsKeys() const override { return chart_.WantsKeys(); }

 private:
  Chart2D chart_;
};

ChartControl* MakeChart2D(HWND hwnd) { return new Chart2DControl(hwnd); }

LRESULT CALLBACK Chart2DProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ChartWindowProc(hwnd, message, wParam, lParam, MakeChart2D);
}

}  // namespace

Chart2D* Chart2DOf(HWND hwnd) {
  if (!IsChartWindow(hwnd, kChart2DClass)) return nullptr;
  auto* control = static_cast<Chart2DControl*>(ControlOf(hwnd));
  return control ? &control->Chart() : nullptr;
}

void RegisterChart2DClass() { RegisterChartClass(kChart2DClass, Chart2DProc); }

}  // namespace charts
