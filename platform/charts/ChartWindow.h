// Chart controls as windows of the window system: a class per chart kind,
// placed on dialog templates by class name like any control. The window owns
// its chart model, paints it in WM_PAINT, passes mouse input to the chart's
// listener, shows the cursor the chart asks for and, when the chart wants
// keys, asks for all of them (WM_GETDLGCODE) and hands them to its parent.
#pragma once

#include "charts/Chart2D.h"
#include "win32/User.h"

namespace charts {

class TChart;
class FlowChart;

inline constexpr const char16_t* kChart2DClass = u"Chart2D";
inline constexpr const char16_t* kTChartClass = u"TChart";
inline constexpr const char16_t* kFlowChartClass = u"FlowChart";

// Registers the classes (the charts, the grid and the diagram) once per
// process (also done when the library is loaded).
void RegisterChartClasses();

// The model of a chart window, or null for another window.
Chart2D* Chart2DOf(HWND hwnd);
TChart* TChartOf(HWND hwnd);
FlowChart* FlowChartOf(HWND hwnd);

// What a chart window needs of its model.
class ChartControl : public ChartView {
 public:
  explicit ChartControl(HWND hwnd) : hwnd_(hwnd) {}
  HWND Window() const { return hwnd_; }

  virtual void Paint(HDC hdc, const RECT& clip) = 0;
  virtual void Resize(int width, int height) = 0;
  virtual void MouseDown(int button, int shift, POINT point) = 0;
  virtual void MouseMove(int button, int shift, POINT point) = 0;
  virtual void MouseUp(int button, int shift, POINT point) = 0;
  // The second press of a double click, before it is told as a press; only
  // a class registered to take double clicks hears of it.
  virtual void DoubleClick(int /*button*/, int /*shift*/, POINT /*point*/) {}
  virtual HCURSOR CursorAt(POINT point) const = 0;
  virtual bool WantsKeys() const = 0;

  void Invalidate(const RECT* area) override { InvalidateRect(hwnd_, area, FALSE); }
  void Update() override { UpdateWindow(hwnd_); }

  // Where the mouse last was over the window, for WM_SETCURSOR.
  POINT LastMouse() const { return lastMouse_; }
  void SetLastMouse(POINT point) { lastMouse_ = point; }

 private:
  HWND hwnd_;
  POINT lastMouse_{-1, -1};
};

// The procedure of a chart class over the control `Make` builds.
LRESULT ChartWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, ChartControl* (*make)(HWND));
// The control of a chart window, or null.
ChartControl* ControlOf(HWND hwnd);

// Used by the chart kinds' own window files.
void RegisterChartClass(const char16_t* name, WNDPROC proc, UINT style = 0);
bool IsChartWindow(HWND hwnd, const char16_t* className);
void RegisterChart2DClass();
void RegisterTChartClass();
void RegisterFlowChartClass();

// The class procedure over a control type, and the model of a window of
// that class.
template <typename Control>
LRESULT CALLBACK ChartClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ChartWindowProc(hwnd, message, wParam, lParam, [](HWND window) -> ChartControl* { return new Control(window); });
}
template <typename Control>
auto* ChartModelOf(HWND hwnd, const char16_t* className) {
  auto* control = IsChartWindow(hwnd, className) ? static_cast<Control*>(ControlOf(hwnd)) : nullptr;
  return control ? &control->Chart() : nullptr;
}

}  // namespace charts
