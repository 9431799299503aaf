// The 2-D chart: a retained model of a chart area with axes x, y and y2, two
// chart groups of series, a vertical marker, and the repaint batching that
// lets callers change many points for one repaint.
//
// The model paints into any device context (Paint) and tells its view which
// part needs repainting; the chart window (Chart2DWindow) is the usual view,
// and a report may render the model off screen. Settings are edited through
// the Edit... accessors, each of which asks for one repaint (held back while
// a batch runs); data objects repaint for themselves, a completion only over
// its new points.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/ChartAxis.h"
#include "charts/ChartData.h"
#include "charts/ChartDrawing.h"
#include "charts/ChartListener.h"
#include "gdi/GdiTypes.h"

namespace charts {

class ChartProjection;

// A series' look. Its colour draws its line and fills its bars and areas.
struct SeriesStyle {
  LinePattern pattern = LinePattern::Solid;
  COLORREF color = 0;
  int lineWidth = 1;
  SymbolShape symbol = SymbolShape::None;
  COLORREF symbolColor = 0;
  int symbolSize = 5;
  bool operator==(const SeriesStyle&) const = default;
};

struct ChartGroupSettings {
  ChartType type = ChartType::Plot;
  // The axis the group is drawn against: y or y2.
  AxisId axis = AxisId::Y;
  bool operator==(const ChartGroupSettings&) const = default;
};

// Plot margins in pixels, each -1 while the chart chooses it.
struct PlotMargins {
  int top = -1;
  int bottom = -1;
  int left = -1;
  int right = -1;
};

struct ChartArea {
  // In the chart's client area; an empty rectangle means all of it.
  RECT location{};
  PlotMargins margins;
  COLORREF plotBackground = RGB(255, 255, 255);
  // Swaps the axes: x runs up the plot and y across (horizontal bars).
  bool horizontal = false;
  bool barOutline = false;
  // Per cent of a point's slot filled by its bars.
  int clusterWidth = 80;
  // The bars' 3-D look: depth in per cent of a bar's width, elevation and
  // rotation in degrees; depth 0 draws flat bars.
  int depth = 0;
  int elevation = 0;
  int rotation = 0;
  // Pixels kept right of the plot for the y2 axis labels (0: the chart's).
  int y2Space = 0;
};

// The legend: a sample of each labelled series' line beside its label,
// one label a row (Vertical) or all in one row (Horizontal), on its own
// background with its top left corner at `location` in the client area.
enum class LegendOrientation : short { Horizontal = 0, Vertical = 1 };

struct ChartLegend {
  bool shown = false;
  COLORREF background = RGB(255, 255, 255);
  POINT location{0, 0};
  LegendOrientation orientation = LegendOrientation::Vertical;
  double fontSize = 8;
};

struct ChartMarker {
  MarkerMethod method = MarkerMethod::None;
  bool shown = false;
  double position = 0;
  LinePattern pattern = LinePattern::Solid;
  int width = 1;
  COLORREF color = RGB(255, 0, 0);
};

// Where the model sends its repaints.
class ChartView {
 public:
  virtual ~ChartView() = default;
  // Null: everything.
  virtual void Invalidate(const RECT* area) = 0;
  // Paints what is invalid now.
  virtual void Update() = 0;
};

// Where the mouse is, for the cursor shown.
enum class HoverState { Outside = 0, Plot = 1 };

class Chart2D : private DataSink {
 public:
  // Called after the chart drew, with the plot rectangle: owners draw their
  // own bands and selections over it.
  using Overlay = std::function<void(HDC hdc, const RECT& plot)>;

  Chart2D();
  ~Chart2D() override;
  Chart2D(const Chart2D&) = delete;
  Chart2D& operator=(const Chart2D&) = delete;

  void SetView(ChartView* view) { view_ = view; }
  void SetListener(ChartListener* listener) { listener_ = listener; }
  ChartListener* Listener() const { return listener_; }
  void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

  // Batches nest; when the outermost ends one repaint follows a change.
  void SetBatched(bool batched);
  bool IsBatched() const { return batch_.Active(); }
  // Repaints now.
  void Refresh();
  // Asks for one repaint (held back while a batch runs), for owners whose
  // overlay drawing changed.
  void RequestRepaint() { Changed(); }

  COLORREF Background() const { return background_; }
  void SetBackground(COLORREF color);

  void SetClientSize(int width, int height);
  SIZE ClientSize() const { return clientSize_; }

  const ChartArea& Area() const { return area_; }
  ChartArea& EditArea();
  // The margins in use, the chart's own choice where none was set.
  PlotMargins Margins() const;
  RECT PlotRect() const;
  // The part of the plot that no axis line is drawn over: what the series,
  // the grids and the marker alone decide. A change of the data that moves
  // no axis repaints only this.
  RECT ContentRect() const;

  const ChartAxis& Axis(AxisId id) const { return axes_[static_cast<int>(id)]; }
  ChartAxis& EditAxis(AxisId id);
  // An axis's range and its origin's placement; what it already has
  // changes nothing (instruments set them every block).
  void SetAxisRange(AxisId id, double minimum, double maximum);
  void SetOriginPlacement(AxisId id, OriginPlacement origin);
  // The axis as drawn: with an automatic range, the extent of the drawn
  // points of the shown series against it (its own range while there are
  // none).
  ChartAxis AxisInUse(AxisId id) const;

  // Groups 1 and 2; an out-of-range number answers group 1.
  const ChartGroupSettings& Group(int group) const { return groups_[GroupIndex(group)].settings; }
  ChartGroupSettings& EditGroup(int group);
  ChartData& Data(int group) { return *groups_[GroupIndex(group)].data; }
  const ChartData& Data(int group) const { return *groups_[GroupIndex(group)].data; }
  // A series' style, made when first asked for.
  SeriesStyle Style(int group, int series) const;
  SeriesStyle& EditStyle(int group, int series);

  // The labels of a group's series, series 1 first; a series without one
  // is left out of the legend.
  const std::vector<std::u16string>& SeriesLabels(int group) const { return groups_[GroupIndex(group)].labels; }
  std::vector<std::u16string>& EditSeriesLabels(int group);
  const ChartLegend& Legend() const { return legend_; }
  ChartLegend& EditLegend();

  const ChartMarker& Marker() const { return marker_; }
  ChartMarker& EditMarker();

  // Conversions for the current layout, against the group's y axis; false
  // for a degenerate axis range.
  bool DataToPixel(int group, double x, double y, int& px, int& py) const;
  bool PixelToData(int group, int px, int py, double& x, double& y) const;

  void SetCursorFor(HoverState state, HCURSOR cursor) { cursors_[static_cast<int>(state)] = cursor; }
  HCURSOR CursorFor(HoverState state) const { return cursors_[static_cast<int>(state)]; }
  HoverState HoverAt(POINT point) const;
  void SetWantsKeys(bool wants) { wantsKeys_ = wants; }
  bool WantsKeys() const { return wantsKeys_; }

  // Draws the chart (the part inside `clip`, in client coordinates): its
  // own picture, then the owner's overlay.
  void Paint(HDC hdc, const RECT& clip) const;
  // The two halves of Paint: the chart's picture, which depends on the
  // chart alone (a window keeps it), and the owner's overlay over it,
  // which depends on the owner and is drawn afresh every time.
  // With a `backdrop` (a DC of the client's size without mapping that
  // holds what PaintBackdrop drew for the current BackdropState), the plot's
  // background and grids are copied from it instead of drawn again.
  // With a `frame` as well (a DC of the client's size that holds what
  // PaintFrame drew for the current FrameState), what lies outside the
  // plot's content (the background, the axes with their ticks and labels)
  // is copied from it, and only the content is drawn.
  void PaintChart(HDC hdc, const RECT& clip, HDC backdrop = nullptr, HDC frame = nullptr) const;
  void PaintOverlay(HDC hdc) const;
  // What lies under the groups' points: the plot's background and grids.
  void PaintBackdrop(HDC hdc) const;
  // Everything the backdrop's pixels follow from; a kept backdrop is drawn
  // again when it differs: the client size and margins (the plot), the
  // plot's colour, a turned chart, the axes' ranges, spacing and grids (also
  // the ranges that follow the data), y2 shown and group 1's value axis.
  struct BackdropState {
    RECT plot{};
    COLORREF background = 0;
    bool horizontal = false;
    AxisId group1Axis = AxisId::Y;
    bool y2Shown = false;
    std::array<ChartAxis, 3> axes;
    bool operator==(const BackdropState& other) const;
  };
  BackdropState Backdrop() const;
  // What lies around the plot's content: the chart's background and the
  // axes (the lines along the plot's edges, ticks and labels).
  void PaintFrame(HDC hdc) const;
  // Everything the frame's pixels follow from; a kept frame is drawn again
  // when it differs: the client size, the chart's colour, the plot (its
  // margins, a turned chart), and for each axis drawn its edge and its look
  // (colour, font, annotation, time base, decimals, spacing, reversal) and
  // the pixel and value of each tick. An axis's range is in it only through
  // its ticks, so a time axis that scrolls without moving a tick by a pixel
  // (every block but the few that move its labels) leaves the frame as it
  // is, and a change of scale, of a colour, a resize or a seek that moves
  // the labels draws it again.
  struct FrameState {
    struct Marks {
      bool drawn = false;
      Edge edge = Edge::Bottom;
      // The plot the axis is drawn along (for an x axis crossing at the
      // value origin, cut at that row).
      RECT along{};
      // The axis without its range.
      ChartAxis look;
      // The labelled ticks, then the plain ones.
      std::vector<int> at;
      std::vector<double> values;
      size_t labelled = 0;
      bool operator==(const Marks& other) const;
    };
    SIZE client{};
    COLORREF background = 0;
    RECT plot{};
    std::array<Marks, 3> axes;
    bool operator==(const FrameState& other) const;
  };
  // Fills `state` in place (a state compared at every paint reuses its
  // buffers); false when an axis is drawn inside the plot's content (an x
  // axis crossing at the value axis's origin), which a kept frame cannot
  // hold: such a chart draws its axes at every paint.
  bool Frame(FrameState& state) const;
  // Whether a paint of `clip` draws outside the plot's content (and so
  // needs the frame).
  bool Framed(const RECT& clip) const;
  // A kept picture of the plot's content on a moving-paper x axis
  // (ChartAxis::paper) is moved along instead of drawn again while only
  // the range's start moved: the scale, the plot, the grids and every look
  // the same, the data changed only by points dropped before a run and
  // points added after it. Anything else (a scale, a size, a colour, a
  // style, a seek, a y range, a range that follows the data, an axis
  // inside the content, the marker, the legend, bars, a dashed trace) draws
  // the content whole. What a kept picture was drawn for:
  struct PaperState {
    // False for a picture that cannot be moved.
    bool kept = false;
    RECT plot{};
    RECT content{};
    COLORREF plotBackground = 0;
    // The x axis without its range.
    std::array<ChartAxis, 3> axes;
    std::array<ChartGroupSettings, 2> groups;
    std::array<std::vector<SeriesStyle>, 2> styles;
    double scale = 0;
    // The paper pixel of the x minimum.
    double origin = 0;
    // The columns of the x grid's lines.
    std::vector<int> gridColumns;
    // All but where the paper is.
    bool SameLook(const PaperState& other) const;
  };
  // Notes what a kept picture shows now that it is up to date, and marks
  // the data drawn into it.
  void KeepPaper(PaperState& state);
  // A kept picture takes the new points of the trace drawn last (a
  // Lissajous trail, a scope's sweep) drawn over it, instead of being drawn
  // again, while nothing else changed since it was drawn: no look, no
  // range, no point it drew. The trace is one of thin solid lines without
  // symbols, on an x axis that is not paper, with nothing drawn over the
  // points (no legend, marker or axis in the content, no other trace that
  // has points after it) and no bars or areas. What grew: the series, and
  // the point its new stretch starts from.
  struct Growth {
    int group = 0;
    int series = 0;
    int from = 0;
  };
  // False when the content must be drawn again.
  bool Grew(Growth& growth) const;
  // Draws the new stretch into the kept picture, clipped to the content.
  void PaintGrowth(HDC hdc, const Growth& growth) const;
  // How many paints drew only a trace's new stretch.
  int GrowthCount() const { return growths_; }
  // How a picture kept for `kept` comes to show the chart now: its content
  // moved `shift` pixels left, then the columns of each of the `count`
  // rectangles in `redrawn` drawn again (the newly uncovered strip with the
  // new points, the dropped points' stretch at the left). False when the
  // content must be drawn whole.
  struct PaperMove {
    int shift = 0;
    std::array<RECT, 2> redrawn{};
    int count = 0;
  };
  bool PaperMoved(const PaperState& kept, PaperMove& move) const;
  // How many paints moved a kept picture.
  int PaperMoveCount() const { return paperMoves_; }
  int PaintCount() const { return paintCount_; }
  // The chart laid out for `size` (its client size when empty) in a new
  // bitmap, for reports and the clipboard.
  HBITMAP Render(SIZE size = SIZE{0, 0});
  // Format 1 puts the picture on the clipboard as a bitmap; answers success.
  bool CopyToClipboard(short format, HWND owner);

 private:
  struct GroupState {
    ChartGroupSettings settings;
    std::unique_ptr<ChartData> data;
    std::vector<SeriesStyle> styles;
    std::vector<std::u16string> labels;
  };

  // The area the plot and its margins take: the area's location, else the
  // whole client.
  RECT AreaRect() const;
  // The room beside the plot that a vertical axis's labels take over
  // `length` pixels: its widest label with its tick and their gap, at
  // least `least`.
  int VerticalLabelRoom(AxisId id, int length, int least) const;
  // The last room measured for an axis, kept while its look and length do
  // not change (the margins are asked for at every conversion).
  struct MeasuredLabelRoom {
    ChartAxis look;
    int length = -1;
    int least = 0;
    int room = 0;
  };
  mutable std::array<MeasuredLabelRoom, 3> labelRooms_;

  static int GroupIndex(int group) { return group == 2 ? 1 : 0; }
  int GroupOf(const ChartData& data) const { return &data == groups_[1].data.get() ? 2 : 1; }
  void DataChanged(ChartData& data) override;
  // Repaints for a change of a group's data.
  void ShowDataChange(int group);
  void PointsAppended(ChartData& data, int series, int first, int last) override;
  void Changed();
  // Whether the drawn range of a shown axis follows the data.
  bool AxesFollowData() const;
  ChartProjection Projection(int group) const;
  void PaintGrids(HDC hdc) const;
  // The columns of the x grid's lines (rows of a turned chart).
  void AppendXGridColumns(std::vector<int>& columns) const;
  bool GridsShown() const;
  void PaintGroup(HDC hdc, const RECT& clip, int group) const;
  void PaintLines(HDC hdc, const RECT& clip, int group) const;
  // The lines of a series' points `from` to `to` (a drawn run) that reach
  // into `reach`, in the pen selected.
  void StrokeRun(HDC hdc, int group, int series, const ChartProjection& projection, const SeriesStyle& style,
                 const RECT& reach, int from, int to) const;
  // Whether the drawn traces allow a kept picture to grow (Growth).
  bool TracesGrowOver() const;
  // A bar as drawn: its series, its rectangle and the width of the bars.
  struct PlacedBar {
    int series = 0;
    RECT rect{};
    int width = 0;
  };
  // The bars of a bar group as the chart lays them out now.
  void PlaceBars(int group, std::vector<PlacedBar>& bars) const;
  void PaintBars(HDC hdc, int group) const;
  // Invalidates what a bar group's bars changed by since the last change of
  // its data placed them; false when that is not known (the first change,
  // anything else changed since, bars in depth).
  bool InvalidateChangedBars(int group, const RECT& content);
  // Anything but the data changed: the next change of the bars repaints
  // the content.
  void ForgetBars();
  // Invalidates the columns an area group's runs grew into since the kept
  // picture was drawn (nothing when only points past the runs were
  // written); false when anything else of the group changed.
  bool InvalidateGrownAreas(int group, const RECT& content);
  void PaintAreas(HDC hdc, const RECT& clip, int group) const;
  void PaintMarker(HDC hdc) const;
  void PaintAxes(HDC hdc) const;
  // Whether the x axis is drawn across the plot's content, where it crosses
  // the value axis's origin.
  bool AxisInContent() const;
  // The axes' ticks as drawn (drawn false for an axis that is not).
  void PlaceAxes(std::array<FrameState::Marks, 3>& axes) const;
  void PaintLegend(HDC hdc) const;
  void Invalidate(const RECT* area) const;
  // Whether the chart's content can be kept and moved as paper.
  bool PaperScrolls() const;
  void FillPaper(PaperState& state) const;
  // Whether the drawn points of a group allow the move; widens the
  // stretches drawn again at either end for them.
  bool PaperDataMoved(int group, LONG& leftEnd, LONG& rightStart) const;

  ChartView* view_ = nullptr;
  ChartListener* listener_ = nullptr;
  Overlay overlay_;
  RepaintBatch batch_;
  // What the open batch holds: a change of the look, changes of each
  // group's data.
  bool heldLook_ = false;
  std::array<bool, 2> heldData_{};
  // Whether anything but the data changed since a kept picture was last
  // brought up to date (KeepPaper), which marks the data drawn.
  bool lookChanged_ = true;
  COLORREF background_ = RGB(255, 255, 255);
  SIZE clientSize_{0, 0};
  ChartArea area_;
  std::array<ChartAxis, 3> axes_;
  std::array<GroupState, 2> groups_;
  ChartMarker marker_;
  ChartLegend legend_;
  std::array<HCURSOR, 2> cursors_{};
  bool wantsKeys_ = false;
  mutable int paintCount_ = 0;
  // The points of the run being drawn, kept between paints.
  mutable std::vector<POINT> runPoints_;
  // The shown series of the bar group being drawn, kept between paints.
  mutable std::vector<int> barSeries_;
  // The bars being drawn, kept between paints.
  mutable std::vector<PlacedBar> placedBars_;
  // Each group's bars as the last change of its data placed them, and
  // whether nothing else changed since.
  struct NotedBars {
    bool known = false;
    std::vector<PlacedBar> bars;
  };
  std::array<NotedBars, 2> notedBars_;
  // The state a paint compares with the kept one, its buffers reused.
  mutable PaperState paperNow_;
  mutable int paperMoves_ = 0;
  mutable int growths_ = 0;
};

}  // namespace charts
