/*
 * Holds the process's one list of monitors behind a mutex and answers the Win32 monitor queries
 * from it. The list is never empty and its first entry is the primary monitor. A handle is a
 * position in that list plus one, so after a layout change the same handle can stand for another
 * monitor. The MonitorFrom functions all decide through Choose, which, like the other queries,
 * works on a copy taken under the lock.
 */
#include "win32/UserMonitors.h"

#include <climits>
#include <mutex>
#include <optional>

#include "win32/Message.h"
#include "win32/Window.h"

namespace win32 {
namespace {

const Monitor kHeadless{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080}};

struct LayoutSlot {
  std::mutex mutex;
  std::vector<Monitor> monitors{kHeadless};
};

LayoutSlot& LayoutSlotOf() {
  static LayoutSlot slot;
  return slot;
}

// Position 0 becomes handle 1, which leaves null free to mean no monitor.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// How far a point lies outside a rectangle (0 inside).
long DistanceSquared(const RECT& r, POINT p) {
  // Right and bottom edges are exclusive: with right at 1920, x 1919 gives 0 and x 1920 gives 1.
  const long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  const long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

long Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  if (!IntersectRect(&both, &a, &b)) return 0;
  return static_cast<long>(both.right - both.left) * (both.bottom - both.top);
}

std::optional<size_t> MonitorIndexOf(HMONITOR monitor, const std::vector<Monitor>& monitors) {
  const auto index = reinterpret_cast<uintptr_t>(monitor);
  // A handle from a longer, earlier layout can lie past the end.
  if (index == 0 || index > monitors.size()) return std::nullopt;
  return index - 1;
}

// The monitor sharing most of the rectangle; with none, the nearest one
// (or, as the flags ask, the primary or nothing).
HMONITOR Choose(const RECT& rect, DWORD flags) {
  const auto monitors = MonitorLayout();
  long best = 0;
  std::optional<size_t> found;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const long overlap = Overlap(monitors[i].area, rect);
    // The strict comparison keeps the earlier monitor on a tie and leaves `found` unset when
    // nothing overlaps.
    if (overlap > best) best = overlap, found = i;
  }
  if (found) return HandleOf(*found);
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
  const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  long nearest = LONG_MAX;
  size_t index = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const long distance = DistanceSquared(monitors[i].area, centre);
    if (distance < nearest) nearest = distance, index = i;
  }
  return HandleOf(index);
}

// Order counts too, since moving another monitor to the front changes the primary.
bool SameLayout(const std::vector<Monitor>& a, const std::vector<Monitor>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!EqualRect(&a[i].area, &b[i].area) || !EqualRect(&a[i].work, &b[i].work)) return false;
  return true;
}

}  // namespace

std::vector<Monitor> MonitorLayout() {
  std::lock_guard lock(LayoutSlotOf().mutex);
  return LayoutSlotOf().monitors;
}

MonitorSummary SummariseMonitors() {
  std::lock_guard lock(LayoutSlotOf().mutex);
  const std::vector<Monitor>& monitors = LayoutSlotOf().monitors;
  MonitorSummary summary{monitors.front(), RECT{}, static_cast<int>(monitors.size())};
  // UnionRect ignores an empty rectangle, so the zeroed start adds nothing: areas spanning 0 to
  // 1920 and 1920 to 3840 give 0 to 3840.
  for (const auto& monitor : monitors) UnionRect(&summary.all, &summary.all, &monitor.area);
  return summary;
}

void SetMonitorLayout(std::vector<Monitor> monitors) {
  if (monitors.empty()) monitors = {kHeadless};
  {
    std::lock_guard lock(LayoutSlotOf().mutex);
    // An unchanged layout posts no WM_DISPLAYCHANGE.
    if (SameLayout(LayoutSlotOf().monitors, monitors)) return;
    LayoutSlotOf().monitors = monitors;
  }
  // Reads the parameter, which was copied into the slot and not moved, so the lock need not be
  // held while posting.
  const RECT& primary = monitors.front().area;
  // Not waiting for the windows: the host's thread tells them.
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
    PostMessage(top, WM_DISPLAYCHANGE, 24, MAKELPARAM(primary.right - primary.left, primary.bottom - primary.top));
}

RECT WorkAreaNear(const RECT& rect) {
  const auto monitors = MonitorLayout();
  const auto index = MonitorIndexOf(Choose(rect, MONITOR_DEFAULTTONEAREST), monitors);
  // Choose takes its own, possibly newer copy of the layout; a handle past the end of this one
  // falls back to the primary.
  return monitors[index.value_or(0)].work;
}

}  // namespace win32

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) return nullptr;
  return win32::Choose(*rect, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  // One pixel wide and high, because an empty rectangle would overlap no monitor.
  const RECT pixel{point.x, point.y, point.x + 1, point.y + 1};
  return win32::Choose(pixel, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT rect{};
  // Without a window rectangle there is nothing to be near to, so MONITOR_DEFAULTTONEAREST also
  // gives the primary here.
  if (!GetWindowRect(GetAncestor(hwnd, GA_ROOT), &rect)) return flags == MONITOR_DEFAULTTONULL ? nullptr : win32::Choose(RECT{}, MONITOR_DEFAULTTOPRIMARY);
  return win32::Choose(rect, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  // The caller must set cbSize first; a larger structure is accepted, but only the basic fields
  // are filled.
  if (!info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  const auto monitors = win32::MonitorLayout();
  const auto index = win32::MonitorIndexOf(monitor, monitors);
  if (!index) return FALSE;
  info->rcMonitor = monitors[*index].area;
  info->rcWork = monitors[*index].work;
  info->dwFlags = *index == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
  if (!callback) return FALSE;
  const auto monitors = win32::MonitorLayout();
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT shown = monitors[i].area;
    if (clip && !IntersectRect(&shown, &shown, clip)) continue;
    // No lock is held here, so the callback may call the other monitor functions; its FALSE ends
    // the enumeration and becomes the result.
    if (!callback(win32::HandleOf(i), hdc, &shown, data)) return FALSE;
  }
  return TRUE;
}

// Answers only the primary monitor's work area; any other action returns FALSE and leaves the
// buffer untouched.
BOOL SystemParametersInfo(UINT action, UINT, PVOID pvParam, UINT) {
  if (action != SPI_GETWORKAREA || !pvParam) return FALSE;
  *static_cast<RECT*>(pvParam) = win32::MonitorLayout().front().work;
  return TRUE;
}
