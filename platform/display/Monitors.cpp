/*
 * Builds the list of monitors, each with its full area and its work area, and hands it whole to
 * the window system. FollowMonitors starts watching the root window and the GDK display, then
 * reads once; from then on each change runs ReadMonitors again from scratch, so nothing is kept
 * here between reads. StopFollowingMonitors ends the watching and leaves an empty layout.
 */
#include "Monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xinerama.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <optional>

#include "win32/UserMonitors.h"
#include "win32/Window.h"

namespace display {
namespace {

RECT RectOf(const GdkRectangle& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

// The work area the desktop announces on its root window, if it does.
std::optional<RECT> AnnouncedWorkArea(Display* x) {
  const Atom property = XInternAtom(x, "_NET_WORKAREA", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(x, DefaultRootWindow(x), property, 0, 4, False, XA_CARDINAL, &type, &format,
                                        &count, &after, &data);
  std::optional<RECT> area;
  // Xlib hands out format 32 data as an array of long, even where long is 64 bits wide, hence the
  // cast below. The four values are x, y, width and height, so 0, 30, 1920, 1050 becomes the edges
  // 0, 30, 1920, 1080.
  if (status == Success && data && format == 32 && count >= 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    area = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[0] + values[2]),
                static_cast<LONG>(values[1] + values[3])};
  }
  if (data) XFree(data);
  return area;
}

// Screens joined by Xinerama are monitors GDK does not see (it asks RandR,
// which a server running Xinerama does not offer); the first is primary.
std::vector<RECT> XineramaMonitors(Display* x) {
  std::vector<RECT> areas;
  if (!XineramaIsActive(x)) return areas;
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(x, &count);
  for (int i = 0; i < count; ++i)
    areas.push_back(RECT{screens[i].x_org, screens[i].y_org, screens[i].x_org + screens[i].width,
                         screens[i].y_org + screens[i].height});
  if (screens) XFree(screens);
  return areas;
}

// The monitors GDK knows, the primary first.
std::vector<RECT> GdkMonitors(GdkDisplay* display) {
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  std::vector<RECT> areas;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    // The primary goes to the front and the others keep GDK's order: A, B, C with B primary gives
    // B, A, C. With no primary set, no monitor matches and the order stays as it is.
    areas.insert(monitor == primary ? areas.begin() : areas.end(), RectOf(geometry));
  }
  return areas;
}

void ReadMonitors() {
  GdkDisplay* display = gdk_display_get_default();
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  std::vector<RECT> areas = XineramaMonitors(x);
  if (areas.empty()) areas = GdkMonitors(display);
  const std::optional<RECT> announced = AnnouncedWorkArea(x);
  std::vector<win32::Monitor> monitors;
  for (const RECT& area : areas) {
    win32::Monitor entry{area, area};
    RECT narrowed{};
    // The announced area can span several monitors, so each takes only its own share; one that it
    // doesn't touch keeps its full area as work area.
    if (announced && IntersectRect(&narrowed, &area, &*announced)) entry.work = narrowed;
    monitors.push_back(entry);
  }
  win32::SetMonitorLayout(std::move(monitors));
}

GdkFilterReturn WatchRoot(GdkXEvent* native, GdkEvent*, gpointer) {
  const auto* event = static_cast<XEvent*>(native);
  if (event->type == PropertyNotify &&
      event->xproperty.atom == XInternAtom(event->xproperty.display, "_NET_WORKAREA", False))
    ReadMonitors();
  return GDK_FILTER_CONTINUE;
}

void OnMonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer) { ReadMonitors(); }

}  // namespace

void FollowMonitors() {
  GdkDisplay* display = gdk_display_get_default();
  GdkWindow* root = gdk_get_default_root_window();
  // The property bit is added to the events already selected, since setting it alone would drop
  // the others.
  gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root, WatchRoot, nullptr);
  g_signal_connect(display, "monitor-added", G_CALLBACK(OnMonitorsChanged), nullptr);
  g_signal_connect(display, "monitor-removed", G_CALLBACK(OnMonitorsChanged), nullptr);
  // Read last, so that a change after this first read is already being watched for.
  ReadMonitors();
}

void StopFollowingMonitors() {
  GdkDisplay* display = gdk_display_get_default();
  gdk_window_remove_filter(gdk_get_default_root_window(), WatchRoot, nullptr);
  // Matches on function and data, so this one call disconnects both signals.
  g_signal_handlers_disconnect_by_func(display, reinterpret_cast<gpointer>(OnMonitorsChanged), nullptr);
  win32::SetMonitorLayout({});
}

}  // namespace display
