// The window class of the diagram control: it owns its diagram, paints it,
// passes the mouse and the Delete key to it, scrolls it with the wheel and
// shows the tool tip of the box under the mouse.
#include "charts/ChartToolTip.h"
#include "charts/ChartWindow.h"
#include "charts/FlowChart.h"

namespace charts {
namespace {

class FlowChartControl final : public ChartControl {
 public:
  explicit FlowChartControl(HWND hwnd) : ChartControl(hwnd) { chart_.SetView(this); }

  FlowChart& Chart() { return chart_; }

  void Paint(HDC hdc, const RECT&) override { chart_.Paint(hdc); }
  void Resize(int width, int height) override { chart_.SetClientSize(width, height); }
  void MouseDown(int button, int shift, POINT point) override {
    if (button == 1) chart_.MouseDown(point, (shift & 3) != 0);
    // The keys come to the control once it was clicked.
    SetFocus(Window());
  }
  void MouseMove(int button, int, POINT point) override {
    chart_.MouseMove(point, (button & 1) != 0);
    ShowTip(point);
  }
  void MouseUp(int, int, POINT point) override { chart_.MouseUp(point); }
  HCURSOR CursorAt(POINT) const override { return nullptr; }
  bool WantsKeys() const override { return false; }

 private:
  void ShowTip(POINT point) {
    if (!tip_.IsCreated() && !tip_.Create(CWnd::FromHandle(Window()), Window())) return;
    const std::u16string text = chart_.ToolTipAt(point);
    const DiagramBox* box = chart_.BoxAt(chart_.ToDocument(point));
    if (text.empty() || !box) {
      tip_.Hide();
    } else {
      const POINT a = chart_.ToClient({box->left, box->top});
      const POINT b = chart_.ToClient({box->left + box->width, box->top + box->height});
      tip_.ShowAt(RECT{a.x, a.y, b.x, b.y}, text.c_str());
    }
    tip_.RelayMouseMove(point.x, point.y);
  }

  FlowChart chart_;
  ChartToolTip tip_;
};

LRESULT CALLBACK FlowChartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = IsChartWindow(hwnd, kFlowChartClass) ? static_cast<FlowChartControl*>(ControlOf(hwnd)) : nullptr;
  if (control && message == WM_KEYDOWN) {
    control->Chart().KeyDown(static_cast<UINT>(wParam));
    return 0;
  }
  if (control && message == WM_MOUSEWHEEL) {
    FlowChart& chart = control->Chart();
    const double step = static_cast<short>(HIWORD(wParam)) / 120.0 * 48 * 100 / chart.ZoomFactor();
    chart.ScrollTo(chart.ScrollPosition().x, chart.ScrollPosition().y - step);
    return 0;
  }
  return ChartClassProc<FlowChartControl>(hwnd, message, wParam, lParam);
}

}  // namespace

FlowChart* FlowChartOf(HWND hwnd) { return ChartModelOf<FlowChartControl>(hwnd, kFlowChartClass); }

void RegisterFlowChartClass() { RegisterChartClass(kFlowChartClass, FlowChartProc); }

}  // namespace charts
