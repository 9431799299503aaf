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
// On a moving-paper x axis the kept content moves with the paper: a paint
// whose chart differs from the kept picture's (Chart2D::PaperState) only
// by the paper's move and points at the runs' ends moves the content by
// whole pixels and draws the uncovered strip and those points; every
// other change (the events above, a y range, a style, a series shown or
// hidden, data changed inside a run) fails that comparison and paints as
// before. Likewise a change of nothing but new points of the trace drawn
// last (Chart2D::Growth) draws those points' lines into the kept content,
// over what is there, as a paint of the whole content would draw them.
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
  void DoubleClick(int button, int shift, POINT point) override {
    if (ChartListener* listener = chart_.Listener()) listener->OnChartDoubleClick(button, shift, point.x, point.y);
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
    if (kept_.Fit(size)) {
      stale_ = whole;
      paper_.kept = false;
    }
    RECT area;
    if (IntersectRect(&area, &stale_, &whole)) {
      Chart2D::PaperMove move;
      Chart2D::Growth growth;
      if (chart_.PaperMoved(paper_, move)) {
        MoveKept(area, move, size);
      } else if (!chart_.Framed(area) && chart_.Grew(growth)) {
        chart_.PaintGrowth(kept_.Dc(), growth);
      } else {
        BringBackdropUpToDate(size);
        HDC frame = chart_.Framed(area) ? BringFrameUpToDate(size) : nullptr;
        const RECT content = chart_.ContentRect();
        if (!frame && (area.left > content.left || area.right < content.right))
          PaintStretch(area, backdrop_.Dc(), size);
        else
          PaintKept(area, area, backdrop_.Dc(), frame);
      }
      chart_.KeepPaper(paper_);
    }
    SetRectEmpty(&stale_);
    return true;
  }

  // Paints `area` of the kept picture, clipped to `clip`.
  void PaintKept(const RECT& area, const RECT& clip, HDC backdrop, HDC frame) {
    HDC kept = kept_.Dc();
    const int saved = SaveDC(kept);
    IntersectClipRect(kept, clip.left, clip.top, clip.right, clip.bottom);
    chart_.PaintChart(kept, area, backdrop, frame);
    RestoreDC(kept, saved);
  }

  // Moves the kept content along with the paper and draws only what the
  // move uncovered or changed, the plot's background and grids too (their
  // kept bitmap, which the move leaves behind, is drawn again at the next
  // paint that needs it); what is stale around the content comes from the
  // kept frame.
  void MoveKept(const RECT& area, const Chart2D::PaperMove& move, SIZE size) {
    HDC kept = kept_.Dc();
    const RECT content = chart_.ContentRect();
    if (chart_.Framed(area)) {
      HDC frame = BringFrameUpToDate(size);
      const RECT around[] = {{0, 0, size.cx, content.top},
                             {0, content.bottom, size.cx, size.cy},
                             {0, content.top, content.left, content.bottom},
                             {content.right, content.top, size.cx, content.bottom}};
      for (const RECT& part : around) {
        RECT copied;
        if (frame && IntersectRect(&copied, &part, &area))
          BitBlt(kept, copied.left, copied.top, copied.right - copied.left, copied.bottom - copied.top, frame,
                 copied.left, copied.top, SRCCOPY);
      }
    }
    if (move.shift > 0)
      BitBlt(kept, content.left, content.top, content.right - content.left - move.shift, content.bottom - content.top,
             kept, content.left + move.shift, content.top, SRCCOPY);
    for (int i = 0; i < move.count; ++i) PaintStretch(move.redrawn[i], nullptr, size);
  }

  // Paints columns of the kept content. A fill clipped at a column draws
  // the clip's first and last columns otherwise than a fill running across
  // them: the stretch is drawn with a column more either side, which are
  // then put back as they were.
  void PaintStretch(const RECT& redrawn, HDC backdrop, SIZE size) {
    HDC kept = kept_.Dc();
    edge_.Fit(SIZE{2, size.cy});
    const RECT clip{redrawn.left - 1, redrawn.top, redrawn.right + 1, redrawn.bottom};
    const int height = redrawn.bottom - redrawn.top;
    const int columns[] = {static_cast<int>(clip.left), static_cast<int>(clip.right) - 1};
    for (int side : {0, 1}) BitBlt(edge_.Dc(), side, clip.top, 1, height, kept, columns[side], clip.top, SRCCOPY);
    PaintKept(redrawn, clip, backdrop, nullptr);
    for (int side : {0, 1}) BitBlt(kept, columns[side], clip.top, 1, height, edge_.Dc(), side, clip.top, SRCCOPY);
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
  // What the kept content was drawn for, to move it along a moving-paper
  // axis.
  Chart2D::PaperState paper_;
  // The columns either side of a stretch, put back after it is drawn.
  KeptBitmap edge_;
};

}  // namespace

Chart2D* Chart2DOf(HWND hwnd) { return ChartModelOf<Chart2DControl>(hwnd, kChart2DClass); }

// Its owners may tell a double click from two presses.
void RegisterChart2DClass() { RegisterChartClass(kChart2DClass, ChartClassProc<Chart2DControl>, CS_DBLCLKS); }

}  // namespace charts
