// The window class of the 2-D chart.
#include "charts/ChartWindow.h"
#include "gdi/Gdi.h"

namespace charts {
namespace {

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
// anything it follows from changes (Chart2D::BackdropState).
class Chart2DControl final : public ChartControl {
 public:
  explicit Chart2DControl(HWND hwnd) : ChartControl(hwnd) { chart_.SetView(this); }
  ~Chart2DControl() override {
    DropKept();
    DropBackdrop();
  }

  Chart2D& Chart() { return chart_; }

  void Invalidate(const RECT* area) override {
    const RECT whole{0, 0, chart_.ClientSize().cx, chart_.ClientSize().cy};
    UnionRect(&stale_, &stale_, area ? area : &whole);
    ChartControl::Invalidate(area);
  }

  void Paint(HDC hdc, const RECT& clip) override {
    if (BringKeptUpToDate()) {
      BitBlt(hdc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, keptDc_, clip.left, clip.top,
             SRCCOPY);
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
    if (!kept_ || size.cx != keptSize_.cx || size.cy != keptSize_.cy) {
      DropKept();
      keptDc_ = CreateCompatibleDC(nullptr);
      kept_ = CreateCompatibleBitmap(keptDc_, size.cx, size.cy);
      unkept_ = SelectObject(keptDc_, kept_);
      keptSize_ = size;
      stale_ = whole;
    }
    RECT area;
    if (IntersectRect(&area, &stale_, &whole)) {
      BringBackdropUpToDate(size);
      const int saved = SaveDC(keptDc_);
      IntersectClipRect(keptDc_, area.left, area.top, area.right, area.bottom);
      chart_.PaintChart(keptDc_, area, backdropDc_);
      RestoreDC(keptDc_, saved);
    }
    SetRectEmpty(&stale_);
    return true;
  }

  void BringBackdropUpToDate(SIZE size) {
    Chart2D::BackdropState state = chart_.Backdrop();
    if (backdropDc_ && size.cx == backdropSize_.cx && size.cy == backdropSize_.cy && state == backdropState_) return;
    if (!backdropDc_ || size.cx != backdropSize_.cx || size.cy != backdropSize_.cy) {
      DropBackdrop();
      backdropDc_ = CreateCompatibleDC(nullptr);
      backdrop_ = CreateCompatibleBitmap(backdropDc_, size.cx, size.cy);
      unbackdrop_ = SelectObject(backdropDc_, backdrop_);
      backdropSize_ = size;
    }
    const int saved = SaveDC(backdropDc_);
    chart_.PaintBackdrop(backdropDc_);
    RestoreDC(backdropDc_, saved);
    backdropState_ = std::move(state);
  }

  void DropBackdrop() {
    if (!backdropDc_) return;
    SelectObject(backdropDc_, unbackdrop_);
    DeleteObject(backdrop_);
    DeleteDC(backdropDc_);
    backdropDc_ = nullptr;
    backdrop_ = nullptr;
  }

  void DropKept() {
    if (!keptDc_) return;
    SelectObject(keptDc_, unkept_);
    DeleteObject(kept_);
    DeleteDC(keptDc_);
    keptDc_ = nullptr;
    kept_ = nullptr;
  }

  Chart2D chart_;
  HDC keptDc_ = nullptr;
  HBITMAP kept_ = nullptr;
  HGDIOBJ unkept_ = nullptr;
  SIZE keptSize_{};
  // What of the kept picture no longer shows the chart (client pixels).
  RECT stale_{};
  HDC backdropDc_ = nullptr;
  HBITMAP backdrop_ = nullptr;
  HGDIOBJ unbackdrop_ = nullptr;
  SIZE backdropSize_{};
  Chart2D::BackdropState backdropState_;
};

}  // namespace

Chart2D* Chart2DOf(HWND hwnd) { return ChartModelOf<Chart2DControl>(hwnd, kChart2DClass); }

void RegisterChart2DClass() { RegisterChartClass(kChart2DClass, ChartClassProc<Chart2DControl>); }

}  // namespace charts
