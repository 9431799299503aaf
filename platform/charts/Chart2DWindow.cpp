// The window class of the 2-D chart.
#include "charts/ChartWindow.h"
#include "gdi/Gdi.h"

namespace charts {
namespace {

// A bitmap of the client's size selected into a memory DC.
class KeptBitmap {
 public:
  KeptBitmap() = default;
  ~KeptBitmap() { Drop(); }
  KeptBitmap(const KeptBitmap&) = delete;
  KeptBitmap& operator=(const KeptBitmap&) = delete;

  HDC Dc() const { return dc_; }
  // Made anew, its pixels undefined, when it is missing or of another size:
  // answers whether it was.
  bool Fit(SIZE size) {
    if (dc_ && size.cx == size_.cx && size.cy == size_.cy) return false;
    Drop();
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, size.cx, size.cy);
    unselected_ = SelectObject(dc_, bitmap_);
    size_ = size;
    return true;
  }

 private:
  void Drop() {
    if (!dc_) return;
    SelectObject(dc_, unselected_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ unselected_ = nullptr;
  SIZE size_{};
};

// The chart's own picture is kept in a bitmap of the client's size. Every
// change of the model reaches the window through the view's Invalidate
// (data set or appended, a range, a colour, a style, the marker, a new
// client size, a batch ended, Refresh), which marks that area of the kept
// picture stale; a paint brings the stale area up to date (a completion
// strokes only its new points there) and copies what the window asks for.
// So a window repainted for any other reason (a parent redrawn, an
// exposure) copies pixels instead of drawing the chart again. The owner's
// overlay depends on the owner, not on the chart: it is drawn over the
// copy on every paint and never kept. What lies under the points (the
// plot's background and grids) is kept apart too, so that a completion
// copies it instead of drawing the grid lines again; it is drawn anew when
// anything it follows from changes (Chart2D::BackdropState). So is what
// lies around the plot's content (the background, the axes, their ticks
// and labels): a paint that reaches outside the content (a scrolled time
// axis, a new range) copies it and draws only the content, and it is drawn
// anew when its ticks, their labels, the chart's colour or size change
// (Chart2D::FrameState). The events that change what the kept layers show
// (a resize, a range or scale, a colour, a setting, a seek that moves the
// labels) all reach the window as an Invalidate and each layer compares
// its state at the next paint, so none of them needs dropping by hand.
class Chart2DControl final : public ChartControl {
 public:
  explicit Chart2DControl(HWND hwnd) : ChartControl(hwnd) { chart_.SetView(this); }

  Chart2D& Chart() { return chart_; }

  void Invalidate(const RECT* area) override {
    const RECT whole{0, 0, chart_.ClientSize().cx, chart_.ClientSize().cy};
    UnionRect(&stale_, &stale_, area ? area : &whole);
    ChartControl::Invalidate(area);
  }

  void Paint(HDC hdc, const RECT& clip) override {
    if (BringKeptUpToDate()) {
      BitBlt(hdc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, kept_.Dc(), clip.left,
             clip.top, SRCCOPY);
      chart_.PaintOverlay(hdc);
    } else {
      chart_.Paint(hdc, clip);
    }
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
  // Paints the stale area of the kept picture, made anew (all stale) for a
  // new client size; false while the chart has no size yet.
  bool BringKeptUpToDate() {
    const SIZE size = chart_.ClientSize();
    if (size.cx <= 0 || size.cy <= 0) return false;
    const RECT whole{0, 0, size.cx, size.cy};
    if (kept_.Fit(size)) stale_ = whole;
    RECT area;
    if (IntersectRect(&area, &stale_, &whole)) {
      BringBackdropUpToDate(size);
      HDC frame = chart_.Framed(area) ? BringFrameUpToDate(size) : nullptr;
      HDC kept = kept_.Dc();
      const int saved = SaveDC(kept);
      IntersectClipRect(kept, area.left, area.top, area.right, area.bottom);
      chart_.PaintChart(kept, area, backdrop_.Dc(), frame);
      RestoreDC(kept, saved);
    }
    SetRectEmpty(&stale_);
    return true;
  }

  void BringBackdropUpToDate(SIZE size) {
    Chart2D::BackdropState state = chart_.Backdrop();
    if (!backdrop_.Fit(size) && state == backdropState_) return;
    HDC backdrop = backdrop_.Dc();
    const int saved = SaveDC(backdrop);
    chart_.PaintBackdrop(backdrop);
    RestoreDC(backdrop, saved);
    backdropState_ = std::move(state);
  }

  // The kept frame, null for a chart whose axes reach into the content.
  HDC BringFrameUpToDate(SIZE size) {
    if (!chart_.Frame(frameFound_)) return nullptr;
    if (frame_.Fit(size) || !(frameFound_ == frameState_)) {
      HDC frame = frame_.Dc();
      const int saved = SaveDC(frame);
      chart_.PaintFrame(frame);
      RestoreDC(frame, saved);
      // The old state's buffers hold the next paint's.
      std::swap(frameFound_, frameState_);
    }
    return frame_.Dc();
  }

  Chart2D chart_;
  KeptBitmap kept_;
  // What of the kept picture no longer shows the chart (client pixels).
  RECT stale_{};
  KeptBitmap backdrop_;
  Chart2D::BackdropState backdropState_;
  KeptBitmap frame_;
  Chart2D::FrameState frameState_;
  Chart2D::FrameState frameFound_;
};

}  // namespace

Chart2D* Chart2DOf(HWND hwnd) { return ChartModelOf<Chart2DControl>(hwnd, kChart2DClass); }

void RegisterChart2DClass() { RegisterChartClass(kChart2DClass, ChartClassProc<Chart2DControl>); }

}  // namespace charts
