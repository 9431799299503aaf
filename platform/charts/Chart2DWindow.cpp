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
  void MouseDown(int button, int shift, POINT point) override {
    if (ChartListener* listener = chart_.Listener()) listener->OnChartMouseDown(button, shift, point.x, point.y);
  }
  void MouseMove(int button, int shift, POINT point) override {
    if (ChartListener* listener = chart_.Listener()) listener->OnChartMouseMove(button, shift, point.x, point.y);
  }
  void MouseUp(int button, int shift, POINT point) override {
    if (ChartListener* listener = chart_.Listener()) listener->OnChartMouseUp(button, shift, point.x, point.y);
  }
  HCURSOR CursorAt(POINT point) const override { return chart_.CursorFor(chart_.HoverAt(point)); }
  bool WantsKeys() const override { return chart_.WantsKeys(); }

 private:
  Chart2D chart_;
};

}  // namespace

Chart2D* Chart2DOf(HWND hwnd) { return ChartModelOf<Chart2DControl>(hwnd, kChart2DClass); }

void RegisterChart2DClass() { RegisterChartClass(kChart2DClass, ChartClassProc<Chart2DControl>); }

}  // namespace charts
