#include "charts/FlowChart.h"

#include <algorithm>
#include <cmath>

#include "charts/Chart2D.h"
#include "charts/LayeredLayout.h"
#include "win32/User.h"

namespace charts {
namespace {

constexpr double kZoomStep = 10;
constexpr double kZoomMin = 10;
constexpr double kZoomMax = 1000;
// How near (pixels) an arrow must be to be hit, and how near the window's
// edge a drag scrolls it.
constexpr double kArrowHitPixels = 4;
constexpr int kAutoScrollBand = 8;

DiagramPoint Centre(const DiagramBox& box) { return {box.left + box.width / 2, box.top + box.height / 2}; }

// Where the line from the box's centre towards `towards` leaves the box.
DiagramPoint BorderPoint(const DiagramBox& box, DiagramPoint towards) {
  const DiagramPoint c = Centre(box);
  const double dx = towards.x - c.x, dy = towards.y - c.y;
  const double a = box.width / 2, b = box.height / 2;
  // Without a direction or an area there is no border to find, and the divisions below would fail.
  if ((dx == 0 && dy == 0) || a <= 0 || b <= 0) return c;
  // The share of the way to `towards` at which the border is crossed. For a 100 by 40 box and a
  // target 100 right and 20 down, a rectangle gives min(50/100, 20/20) = 0.5, so the point lies 50
  // right and 10 down of the centre. Rounded rectangles count as plain ones.
  double t;
  if (box.style == BoxStyle::Ellipse)
    t = 1 / std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
  else
    t = std::min(dx != 0 ? a / std::abs(dx) : INFINITY, dy != 0 ? b / std::abs(dy) : INFINITY);
  // A target inside the box is not overshot: the point stops at the target.
  t = std::min(t, 1.0);
  return {c.x + dx * t, c.y + dy * t};
}

double SegmentDistance(DiagramPoint p, DiagramPoint a, DiagramPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // The nearest point of the segment, as a share of its length; clamping keeps it between the
  // ends, and a segment of no length counts as its start point.
  const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Looks an item up by address alone and never dereferences `item`, so a pointer to something
// already deleted or from another diagram just yields null.
template <typename Item>
Item* Owned(const std::vector<std::unique_ptr<Item>>& items, const void* item) {
  for (const auto& owned : items)
    if (owned.get() == item) return owned.get();
  return nullptr;
}

}  // namespace

FlowChart::FlowChart() = default;
FlowChart::~FlowChart() {
  // A preview may have been closed before the diagram goes.
  for (HWND preview : previews_)
    if (IsWindow(preview)) DestroyWindow(preview);
}

void FlowChart::Changed() {
  if (view_) view_->Invalidate(nullptr);
}

FlowChartSettings& FlowChart::EditSettings() {
  // The repaint is requested before the caller writes, so later edits through a kept reference
  // request none.
  Changed();
  return settings_;
}

DiagramBox* FlowChart::CreateBox(double x, double y, double width, double height) {
  auto box = std::make_unique<DiagramBox>();
  box->left = x;
  box->top = y;
  box->width = width;
  box->height = height;
  box->style = settings_.boxStyle;
  box->zIndex = nextZ_++;
  boxes_.push_back(std::move(box));
  GrowDocument();
  Changed();
  return boxes_.back().get();
}

DiagramArrow* FlowChart::CreateArrow(DiagramBox* origin, DiagramBox* destination) {
  if (!Owned(boxes_, origin) || !Owned(boxes_, destination)) return nullptr;
  auto arrow = std::make_unique<DiagramArrow>();
  arrow->origin = origin;
  arrow->destination = destination;
  arrow->zIndex = nextZ_++;
  AttachEnds(*arrow);
  arrows_.push_back(std::move(arrow));
  Changed();
  return arrows_.back().get();
}

// With fewer than two points the route is made anew; otherwise the inner points stay and only the
// two ends move.
void FlowChart::AttachEnds(DiagramArrow& arrow) const {
  auto& points = arrow.points;
  if (points.size() < 2) {
    const DiagramPoint from = Centre(*arrow.origin), to = Centre(*arrow.destination);
    if (arrow.origin == arrow.destination) {
      // A loop out of the right side and back in at the top.
      const DiagramBox& box = *arrow.origin;
      // A 100 by 40 box at (0, 0) gives a loop of 20: (100, 20), (120, 20), (120, -20), (50, -20),
      // (50, 0). Both ends are on the border already, hence the early return.
      const double right = box.left + box.width, loop = box.height / 2;
      points = {{right, from.y}, {right + loop, from.y}, {right + loop, box.top - loop}, {from.x, box.top - loop}, {from.x, box.top}};
      return;
    }
    points = {from, to};
  }
  points.front() = BorderPoint(*arrow.origin, points[1]);
  // With just two points this aims at the front point moved above, which still lies on the line
  // between the centres, so the direction holds.
  points.back() = BorderPoint(*arrow.destination, points[points.size() - 2]);
}

DiagramBox* FlowChart::FindBox(long tag) const {
  for (const auto& box : boxes_)
    if (box->tag == tag) return box.get();
  return nullptr;
}

void FlowChart::ClearAll() {
  selection_.clear();
  dragged_ = nullptr;
  arrows_.clear();
  boxes_.clear();
  nextZ_ = 0;
  Changed();
}

void FlowChart::Renumber() {
  // Gathers pointers to the z-indices so that boxes and arrows sort as one list. Closing the gaps
  // turns 0, 1, 3 into 0, 1, 2, and the next item created gets 3.
  std::vector<int*> order;
  for (const auto& box : boxes_) order.push_back(&box->zIndex);
  for (const auto& arrow : arrows_) order.push_back(&arrow->zIndex);
  std::sort(order.begin(), order.end(), [](const int* a, const int* b) { return *a < *b; });
  nextZ_ = 0;
  for (int* z : order) *z = nextZ_++;
}

void FlowChart::RemoveFromSelection(const void* item) {
  selection_.erase(std::remove(selection_.begin(), selection_.end(), item), selection_.end());
}

void FlowChart::DeleteArrow(DiagramArrow* arrow) {
  RemoveFromSelection(arrow);
  std::erase_if(arrows_, [arrow](const auto& owned) { return owned.get() == arrow; });
  Renumber();
  Changed();
}

void FlowChart::DeleteBox(DiagramBox* box) {
  RemoveFromSelection(box);
  if (dragged_ == box) dragged_ = nullptr;
  // Arrows point at their boxes, so the joined ones must go while the box still exists, each
  // leaving the selection first.
  std::erase_if(arrows_, [this, box](const auto& arrow) {
    const bool joined = arrow->origin == box || arrow->destination == box;
    if (joined) RemoveFromSelection(arrow.get());
    return joined;
  });
  std::erase_if(boxes_, [box](const auto& owned) { return owned.get() == box; });
  Renumber();
  Changed();
}

void FlowChart::DeleteSelection() {
  // Works on a copy because each deletion edits selection_. If a box goes before its selected
  // arrow, the arrow goes with it; Owned then finds nothing and the listener is not asked about
  // it.
  const std::vector<const void*> chosen = selection_;
  for (const void* item : chosen) {
    if (DiagramArrow* arrow = Owned(arrows_, item)) {
      if (!listener_ || listener_->RequestDeleteArrow(*arrow)) DeleteArrow(arrow);
    } else if (DiagramBox* box = Owned(boxes_, item)) {
      if (!listener_ || listener_->RequestDeleteBox(*box)) DeleteBox(box);
    }
  }
}

void FlowChart::UpdateArrow(DiagramArrow*) { Changed(); }

void FlowChart::AddToSelection(const void* item) {
  if (!Owned(boxes_, item) && !Owned(arrows_, item)) return;
  // Removing first keeps entries unique and makes a reselected item the last, hence active, one.
  RemoveFromSelection(item);
  selection_.push_back(item);
  Changed();
}

void FlowChart::ClearSelection() {
  selection_.clear();
  Changed();
}

bool FlowChart::IsSelected(const void* item) const {
  return std::find(selection_.begin(), selection_.end(), item) != selection_.end();
}

DocRect FlowChart::ObjectBounds() const {
  if (boxes_.empty() && arrows_.empty()) return {};
  // Starts inside out, so that the first point added sets all four sides.
  DocRect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
  auto add = [&r](double x, double y) {
    r.left = std::min(r.left, x);
    r.top = std::min(r.top, y);
    r.right = std::max(r.right, x);
    r.bottom = std::max(r.bottom, y);
  };
  for (const auto& box : boxes_) {
    add(box->left, box->top);
    add(box->left + box->width, box->top + box->height);
  }
  for (const auto& arrow : arrows_)
    for (const DiagramPoint& p : arrow->points) add(p.x, p.y);
  return r;
}

void FlowChart::SetDocument(const DocRect& document) {
  document_ = document;
  ScrollTo(scroll_.x, scroll_.y);
  Changed();
}

void FlowChart::FitDocToObjects(double gap) {
  const DocRect r = ObjectBounds();
  SetDocument(DocRect{r.left - gap, r.top - gap, r.right + gap, r.bottom + gap});
}

// Only ever widens the document; moving items back inwards does not shrink it.
void FlowChart::GrowDocument() {
  if (!settings_.autoSizeDoc) return;
  const DocRect r = ObjectBounds();
  document_.left = std::min(document_.left, r.left);
  document_.top = std::min(document_.top, r.top);
  document_.right = std::max(document_.right, r.right);
  document_.bottom = std::max(document_.bottom, r.bottom);
}

void FlowChart::SetZoomFactor(double percent) {
  zoom_ = std::clamp(percent, kZoomMin, kZoomMax);
  ScrollTo(scroll_.x, scroll_.y);
  Changed();
}

void FlowChart::ZoomIn() { SetZoomFactor(zoom_ + kZoomStep); }
void FlowChart::ZoomOut() { SetZoomFactor(zoom_ - kZoomStep); }

void FlowChart::ZoomToFit() {
  const double width = document_.right - document_.left, height = document_.bottom - document_.top;
  if (width <= 0 || height <= 0 || client_.cx <= 0 || client_.cy <= 0) return;
  // Rounding down to a whole per cent keeps the document within the window: 210 by 297 in a 300 by
  // 400 client area gives 134, not 134.7.
  SetZoomFactor(std::floor(std::min(client_.cx / width, client_.cy / height) * 100));
  ScrollTo(document_.left, document_.top);
}

void FlowChart::ScrollTo(double x, double y) {
  const double scale = zoom_ / 100;
  // The last position that still fills the view: a document from 0 to 210 at 200 % in 300 pixels
  // shows 150 units, so x ends at 60. If the document is smaller than the view, max yields its
  // left or top edge, which pins the scroll there and keeps clamp's limits in order.
  const double lastX = std::max(document_.left, document_.right - client_.cx / scale);
  const double lastY = std::max(document_.top, document_.bottom - client_.cy / scale);
  scroll_ = {std::clamp(x, document_.left, lastX), std::clamp(y, document_.top, lastY)};
  Changed();
}

void FlowChart::SetClientSize(int width, int height) {
  client_ = SIZE{width, height};
  ScrollTo(scroll_.x, scroll_.y);
}

POINT FlowChart::ToClient(DiagramPoint point) const {
  const double scale = zoom_ / 100;
  return POINT{static_cast<LONG>(std::lround((point.x - scroll_.x) * scale)),
               static_cast<LONG>(std::lround((point.y - scroll_.y) * scale))};
}

DiagramPoint FlowChart::ToDocument(POINT pixel) const {
  const double scale = zoom_ / 100;
  return {scroll_.x + pixel.x / scale, scroll_.y + pixel.y / scale};
}

bool FlowChart::ArrangeDiagram(const LayeredLayout& layout) {
  if (!layout.Arrange(*this)) return false;
  GrowDocument();
  // The view shows the arranged diagram from its start, its gaps included:
  // the boxes may now lie above or left of where the view was.
  const DocRect bounds = ObjectBounds();
  const DiagramPoint start{bounds.left - layout.xGap, bounds.top - layout.yGap};
  // ScrollTo clamps to the document, so the document must reach the start point first; this
  // applies even with autoSizeDoc off.
  document_.left = std::min(document_.left, start.x);
  document_.top = std::min(document_.top, start.y);
  ScrollTo(start.x, start.y);
  return true;
}

DiagramBox* FlowChart::BoxAt(DiagramPoint p) const {
  // Tests the bounding rectangle, for ellipses too. Left and top edges belong to the box, right
  // and bottom ones do not.
  const DiagramBox* top = nullptr;
  for (const auto& box : boxes_)
    if (p.x >= box->left && p.x < box->left + box->width && p.y >= box->top && p.y < box->top + box->height &&
        (!top || box->zIndex > top->zIndex))
      top = box.get();
  return const_cast<DiagramBox*>(top);
}

DiagramArrow* FlowChart::ArrowAt(DiagramPoint p) const {
  // The reach stays 4 pixels on screen: 2 document units at 200 %, 8 at 50 %.
  const double reach = kArrowHitPixels * 100 / zoom_;
  // Walks backwards so that the newest arrow wins where several are in reach.
  for (auto it = arrows_.rbegin(); it != arrows_.rend(); ++it)
    for (size_t i = 1; i < (*it)->points.size(); ++i)
      if (SegmentDistance(p, (*it)->points[i - 1], (*it)->points[i]) <= reach) return it->get();
  return nullptr;
}

void FlowChart::MouseDown(POINT point, bool extend) {
  const DiagramPoint at = ToDocument(point);
  if (!extend) selection_.clear();
  // Arrows are tried first, so one crossing a box can still be picked. A click on empty ground
  // without `extend` leaves nothing selected.
  if (DiagramArrow* arrow = ArrowAt(at)) {
    AddToSelection(arrow);
  } else if (DiagramBox* box = BoxAt(at)) {
    AddToSelection(box);
    if (settings_.behavior == Behavior::Modify) {
      dragged_ = box;
      dragFrom_ = at;
    }
  }
  Changed();
}

void FlowChart::AutoScrollAt(POINT point) {
  if (!settings_.autoScroll) return;
  // Eight pixels in document units, for each mouse move inside the band.
  const double step = kAutoScrollBand * 100 / zoom_;
  double dx = 0, dy = 0;
  if (point.x < kAutoScrollBand) dx = -step;
  if (point.x >= client_.cx - kAutoScrollBand) dx = step;
  if (point.y < kAutoScrollBand) dy = -step;
  if (point.y >= client_.cy - kAutoScrollBand) dy = step;
  if (dx != 0 || dy != 0) ScrollTo(scroll_.x + dx, scroll_.y + dy);
}

void FlowChart::MouseMove(POINT point, bool buttonDown) {
  if (!dragged_ || !buttonDown) return;
  AutoScrollAt(point);
  const DiagramPoint at = ToDocument(point);
  // Moves by the step since the last event, which keeps the spot where the box was grabbed under
  // the pointer.
  dragged_->left += at.x - dragFrom_.x;
  dragged_->top += at.y - dragFrom_.y;
  dragFrom_ = at;
  // The arrows of a moved box straighten between their boxes.
  for (const auto& arrow : arrows_)
    if (arrow->origin == dragged_ || arrow->destination == dragged_) {
      // Emptying the points makes AttachEnds build a fresh route; bends placed earlier are lost.
      arrow->points.clear();
      AttachEnds(*arrow);
    }
  // Comes after the arrows, since their new points count towards the bounds.
  GrowDocument();
  Changed();
}

void FlowChart::MouseUp(POINT) { dragged_ = nullptr; }

void FlowChart::KeyDown(UINT key) {
  if (key == VK_DELETE && settings_.behavior != Behavior::DoNothing) DeleteSelection();
}

std::u16string FlowChart::ToolTipAt(POINT point) const {
  if (!settings_.showToolTips) return {};
  const DiagramBox* box = BoxAt(ToDocument(point));
  return box ? box->toolTip : std::u16string();
}

}  // namespace charts
