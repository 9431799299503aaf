// The chart of the spectral instruments: series of points on a bottom, left
// and depth axis, drawn flat (colour grids, fast lines, horizontal lines)
// or as a 3-D surface seen through a rotatable view, with colour palettes,
// custom axis labels and cursor tools.
//
// Settings change through the Edit... accessors; with automatic repainting
// on (the default) each asks for a repaint, and callers that add many
// points switch it off and call Repaint once.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "charts/ChartCodes.h"
#include "charts/ChartListener.h"
#include "gdi/GdiTypes.h"

namespace charts {

class ChartView;

enum class TAxisId { Left = 0, Top = 1, Right = 2, Bottom = 3, Depth = 4 };

struct TCustomLabel {
  double value;
  std::u16string text;
  COLORREF color;
};

struct TAxis {
  double minimum = 0;
  double maximum = 100;
  // Each end follows the data of the series drawn against the axis.
  bool automaticMinimum = false;
  bool automaticMaximum = false;
  // Between labels; 0 lets the chart choose by the room it has.
  double increment = 0;
  bool visible = true;
  // The line along the plot; the ticks and labels show without it.
  bool lineVisible = true;
  bool labelsVisible = true;
  bool gridVisible = false;
  COLORREF gridColor = RGB(128, 128, 128);
  COLORREF lineColor = 0;
  COLORREF labelColor = 0;
  double fontSize = 8;
  std::u16string title;
  // While there are any, they replace the value labels.
  std::vector<TCustomLabel> customLabels;

  void SetMinMax(double low, double high) {
    minimum = low;
    maximum = high;
    automaticMinimum = automaticMaximum = false;
  }
  void SetAutomatic(bool on) { automaticMinimum = automaticMaximum = on; }
  void Scroll(double delta) {
    minimum += delta;
    maximum += delta;
  }
};

enum class TSeriesKind { ColorGrid, FastLine, HorizontalLine, Line, Surface };

struct TPoint {
  double x, y, z;
};

// A palette of steps: a value takes the colour of the lowest level at or
// above it, and values above every level the colour of the highest.
class TPalette {
 public:
  void Clear() { steps_.clear(); }
  void Add(double level, COLORREF color);
  bool Empty() const { return steps_.empty(); }
  int Size() const { return static_cast<int>(steps_.size()); }
  COLORREF ColorOf(double value) const;

 private:
  std::vector<std::pair<double, COLORREF>> steps_;  // ascending levels
};

struct TSeries {
  TSeriesKind kind = TSeriesKind::FastLine;
  bool active = true;
  COLORREF color = RGB(255, 0, 0);
  int penWidth = 1;
  bool penVisible = true;
  LinePattern pattern = LinePattern::Solid;
  std::vector<TPoint> points;
  TPalette palette;
  // Colour grids: cells across (x) and in depth (z); surfaces: bins across
  // and rows in depth. Informative: cells and rows follow the points.
  int cellsX = 0;
  int cellsZ = 0;
  // Where a flat series stands in a 3-D chart (a depth-axis value).
  double depth = 0;

  void Clear() { points.clear(); }
  int Add(double x, double y, double z = 0) {
    points.push_back(TPoint{x, y, z});
    return static_cast<int>(points.size()) - 1;
  }
  // Removes `count` points from `start` (0-based); false when out of range.
  bool Delete(int start, int count);
  // A whole grid in one call: cell i is at (x[i], z[i]) with value[i].
  bool SetGrid(const std::vector<double>& x, const std::vector<double>& value, const std::vector<double>& z);
};

enum class TCursorStyle { Vertical = 1, Horizontal = 2, Both = 3 };

struct TCursorTool {
  TCursorStyle style = TCursorStyle::Both;
  bool active = true;
  double x = 0;
  double y = 0;
  COLORREF color = 0;
  LinePattern pattern = LinePattern::Dotted;
};

struct TView3D {
  bool enabled = false;
  int rotation = 345;
  int elevation = 345;
  // Per cent.
  int zoom = 100;
  int horizontalOffset = 0;
  int verticalOffset = 0;
};

// Margins of the plot in per cent of the chart's size.
struct TMargins {
  int left = 3;
  int top = 4;
  int right = 3;
  int bottom = 4;
};

class TChart {
 public:
  TChart() = default;
  TChart(const TChart&) = delete;
  TChart& operator=(const TChart&) = delete;

  void SetView(ChartView* view) { view_ = view; }
  void SetListener(ChartListener* listener) { listener_ = listener; }
  ChartListener* Listener() const { return listener_; }

  bool AutoRepaint() const { return autoRepaint_; }
  void SetAutoRepaint(bool on) { autoRepaint_ = on; }
  // A chart that wants the keys hands them to the window that holds it.
  bool WantsKeys() const { return wantsKeys_; }
  void SetWantsKeys(bool wants) { wantsKeys_ = wants; }
  // Repaints now.
  void Repaint();

  void SetClientSize(int width, int height);
  SIZE ClientSize() const { return clientSize_; }

  COLORREF PanelColor() const { return panel_; }
  void SetPanelColor(COLORREF color);
  const TMargins& Margins() const { return margins_; }
  TMargins& EditMargins();

  const TAxis& Axis(TAxisId id) const { return axes_[static_cast<int>(id)]; }
  TAxis& EditAxis(TAxisId id);
  // The range in use: the data's where an end is automatic.
  double CurrentMinimum(TAxisId id) const;
  double CurrentMaximum(TAxisId id) const;

  // Series and tools count from 0; adding answers the new index.
  int AddSeries(TSeriesKind kind);
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  // An out-of-range index answers an empty series that belongs to nothing.
  const TSeries& Series(int index) const;
  TSeries& EditSeries(int index);

  int AddCursorTool(TCursorStyle style);
  int ToolCount() const { return static_cast<int>(tools_.size()); }
  const TCursorTool& Tool(int index) const;
  TCursorTool& EditTool(int index);

  const TView3D& View3D() const { return view3D_; }
  TView3D& EditView3D();

  // The plot rectangle of the flat chart, inside margins and axis labels.
  RECT PlotRect() const;
  // Axis values at a pixel of the flat chart (bottom and left axes), and
  // back; false for an empty range.
  bool PixelToValue(POINT pixel, double& x, double& y) const;
  bool ValueToPixel(double x, double y, POINT& pixel) const;

  // The mouse, from the window: events to the listener; the left button
  // drags the first active cursor tool.
  void MouseDown(int button, int shift, POINT point);
  void MouseMove(int button, int shift, POINT point);
  void MouseUp(int button, int shift, POINT point);

  void Paint(HDC hdc, const RECT& clip) const;
  int PaintCount() const { return paintCount_; }

 private:
  void Changed();
  void DataRange(TAxisId id, double& low, double& high) const;
  void MoveCursor(POINT point);
  void PaintFlat(HDC hdc) const;
  void PaintSurface(HDC hdc) const;

  ChartView* view_ = nullptr;
  ChartListener* listener_ = nullptr;
  bool autoRepaint_ = true;
  bool wantsKeys_ = false;
  SIZE clientSize_{0, 0};
  COLORREF panel_ = RGB(255, 255, 255);
  TMargins margins_;
  std::array<TAxis, 5> axes_;
  std::vector<TSeries> series_;
  std::vector<TCursorTool> tools_;
  TView3D view3D_;
  int draggedTool_ = -1;
  mutable int paintCount_ = 0;
};

}  // namespace charts
