// The charts' events, reaching their owner. Buttons are 1 left, 2 right and
// 4 middle; the shift state adds 1 for Shift, 2 for Ctrl and 4 for Alt;
// positions are pixels of the chart's client area.
#pragma once

namespace charts {

class ChartListener {
 public:
  virtual ~ChartListener() = default;
  virtual void OnChartMouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  virtual void OnChartMouseMove(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  virtual void OnChartMouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  // The press was the second of a double click: it is told as a press
  // (OnChartMouseDown) right after this.
  virtual void OnChartDoubleClick(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  // The chart was repainted after a change: the owner's drawings that
  // depend on it are to be refreshed.
  virtual void OnChartRefresh() {}
  // A cursor tool was moved by the mouse to the axis values (x, y).
  virtual void OnChartCursorMoved(int /*tool*/, double /*x*/, double /*y*/) {}
};

}  // namespace charts
