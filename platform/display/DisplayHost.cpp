#include "DisplayHost.h"

#include <unistd.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ChooserDialog.h"
#include "DragPictureWindow.h"
#include "MessageBoxWindow.h"
#include "GtkThread.h"
#include "Monitors.h"
#include "PopupMenuWindow.h"
#include "ScreenWindow.h"
#include "SelectionClipboard.h"
#include "TrayIcons.h"
#include "gdi/FontConfiguration.h"
#include "win32/DisplayHooks.h"
#include "win32/UserClipboard.h"
#include "win32/UserCursor.h"
#include "win32/UserModalWindows.h"
#include "win32/Window.h"

namespace display {
namespace {

gboolean RunQueued(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void DeleteQueued(gpointer data) { delete static_cast<std::function<void()>*>(data); }

class Host {
 public:
  static Host& Instance() {
    static Host host;
    return host;
  }

  std::string Start();
  void Stop();
  bool Running() {
    std::lock_guard lock(mutex_);
    return running_;
  }
  void Flush();
  unsigned long XWindowOf(HWND top);

  void OnWindowChanged(HWND top);
  void OnWindowDestroyed(HWND hwnd);
  void OnPainted(HWND hwnd, const RECT& area);
  void OnCursorChanged();
  SelectionClipboard& Clipboard() { return clipboard_; }
  void HostWidget(HWND child, std::function<GtkWidget*()> make);
  unsigned long NativeSlotWindow(HWND child);
  // GTK thread.
  void KeepThreadAtStop() { keepThread_ = true; }

 private:
  using WindowPtr = std::shared_ptr<ScreenWindow>;

  void RunGtk(std::promise<std::string>& started);
  WindowPtr Find(HWND top);
  WindowPtr FindOrMake(HWND top);
  // GTK thread: the GTK window of a shown owner.
  GtkWindow* OwnerWindow(HWND owner);
  friend GtkWindow* display::GtkWindowOf(HWND top);
  void ShowExistingWindows();
  // Stacks the shown windows on the screen as the window system orders
  // them (topmost ones, owned ones above their owners).
  void Restack();
  // Places the native slots of a top-level window's children as the
  // children are now.
  void RefreshSlots(HWND top);
  // GTK thread: puts `slot` (null: none) in the child's slot, dropping the
  // one it had.
  void ReplaceSlot(HWND child, GtkWidget* slot);

  std::mutex mutex_;
  bool running_ = false;
  std::thread thread_;
  // Set on the GTK thread when a library bound itself to it; the loop's
  // end is then told through `loopEnded_` instead of the thread's end.
  bool keepThread_ = false;
  std::promise<void> loopEnded_;
  GMainLoop* loop_ = nullptr;
  std::map<HWND, WindowPtr> windows_;
  SelectionClipboard clipboard_;
  // The native slots by child window: event boxes the host holds a
  // reference to, touched on the GTK thread only; and the children that
  // have one, as the window threads know them (the GTK thread may not have
  // made the box yet).
  std::map<HWND, GtkWidget*> slots_;
  std::set<HWND> slotted_;
};

// The real pointer, asked of GDK on its own thread.
bool PointerPosition(POINT* screen) {
  auto answer = AwaitGtk<POINT>([](std::shared_ptr<std::promise<POINT>> promise) {
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = display ? gdk_seat_get_pointer(gdk_display_get_default_seat(display)) : nullptr;
    gint x = 0;
    gint y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
    promise->set_value(POINT{x, y});
  });
  if (!answer) return false;
  *screen = *answer;
  return true;
}

const win32::DisplayHooks kHooks{
    [](HWND top) { Host::Instance().OnWindowChanged(top); },
    [](HWND hwnd) { Host::Instance().OnWindowDestroyed(hwnd); },
    [](HWND hwnd, const RECT& area) { Host::Instance().OnPainted(hwnd, area); },
    RunMessageBox,
    [] { Host::Instance().OnCursorChanged(); },
    [](const std::map<UINT, HANDLE>& data) { Host::Instance().Clipboard().Publish(data); },
    [] { return Host::Instance().Clipboard().Elsewhere(); },
    [](UINT format) { return Host::Instance().Clipboard().Offers(format); },
    [](UINT format) { return Host::Instance().Clipboard().Fetch(format); },
    RunPopupMenu,
    RunMenuBar,
    PointerPosition,
    ShowChooser,
    [](HWND child) { return Host::Instance().NativeSlotWindow(child); },
    [](bool open) { return Host::Instance().Clipboard().Hold(open); },
    ShowTrayIcon,
};

void Host::RunGtk(std::promise<std::string>& started) {
  // GDK keeps the string it is given and never frees an earlier one: once
  // per process, however often the host starts.
  static const bool x11Only = (gdk_set_allowed_backends("x11"), true);
  (void)x11Only;
  // GTK's Pango would read fontconfig's configuration on its own.
  gdi::LoadFontConfiguration();
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* name = g_getenv("DISPLAY");
    started.set_value(std::string("Cannot open the X display \"") + (name ? name : "") +
                      "\": set DISPLAY to a running X server.");
    return;
  }
  loop_ = g_main_loop_new(nullptr, FALSE);
  FollowMonitors();
  started.set_value({});
  g_main_loop_run(loop_);
  StopFollowingMonitors();
  g_main_loop_unref(loop_);
  loop_ = nullptr;
  const bool keep = keepThread_;
  loopEnded_.set_value();
  if (keep) for (;;) pause();
}

std::string Host::Start() {
  {
    std::lock_guard lock(mutex_);
    if (running_) return {};
  }
  const char* name = g_getenv("DISPLAY");
  if (!name || !*name) return "No X display: DISPLAY is not set.";
  std::promise<std::string> started;
  auto result = started.get_future();
  keepThread_ = false;
  loopEnded_ = std::promise<void>();
  std::thread thread([this, &started] { RunGtk(started); });
  std::string error = result.get();
  if (!error.empty()) {
    thread.join();
    return error;
  }
  {
    std::lock_guard lock(mutex_);
    thread_ = std::move(thread);
    running_ = true;
  }
  win32::InstallDisplayHooks(&kHooks);
  StartFollowingDragPicture();
  ShowExistingWindows();
  ShowTrayIcons();
  win32::OfferClipboard();
  // A program may end with the host still running: the GTK thread must be
  // stopped (and its windows taken off the screen) before the process's
  // statics go, which an exit handler registered now comes before.
  static const bool stopsAtExit = (std::atexit([] { Instance().Stop(); }), true);
  (void)stopsAtExit;
  return {};
}

void Host::ShowExistingWindows() {
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
    OnWindowChanged(top);
}

void Host::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    running_ = false;
  }
  win32::InstallDisplayHooks(nullptr);
  StopFollowingDragPicture();
  std::map<HWND, WindowPtr> windows;
  {
    std::lock_guard lock(mutex_);
    windows.swap(windows_);
  }
  RunOnGtk([this, windows] {
    for (const auto& [hwnd, window] : windows) window->Close();
    std::map<HWND, GtkWidget*> slots;
    {
      std::lock_guard lock(mutex_);
      slots.swap(slots_);
      slotted_.clear();
    }
    for (const auto& [child, slot] : slots) g_object_unref(slot);
    clipboard_.Release();
    RemoveTrayIcons();
    g_main_loop_quit(loop_);
  });
  loopEnded_.get_future().wait();
  if (keepThread_)
    thread_.detach();
  else
    thread_.join();
}

void Host::Flush() {
  if (!Running()) return;
  std::promise<void> done;
  RunOnGtk([&done] {
    // A present waits for the server already: a round trip more is needed
    // only when something was sent since the last reply.
    GdkDisplay* display = gdk_display_get_default();
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    if (XNextRequest(x) - 1 != LastKnownRequestProcessed(x)) gdk_display_sync(display);
    done.set_value();
  });
  done.get_future().wait();
}

Host::WindowPtr Host::Find(HWND top) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(top);
  return it == windows_.end() ? nullptr : it->second;
}

Host::WindowPtr Host::FindOrMake(HWND top) {
  std::lock_guard lock(mutex_);
  WindowPtr& window = windows_[top];
  if (!window) window = std::make_shared<ScreenWindow>(top);
  return window;
}

GtkWindow* Host::OwnerWindow(HWND owner) {
  WindowPtr window = owner ? Find(owner) : nullptr;
  return window ? window->Window() : nullptr;
}

unsigned long Host::XWindowOf(HWND top) {
  WindowPtr window = Find(top);
  if (!window) return 0;
  std::promise<unsigned long> answer;
  RunOnGtk([&answer, window] { answer.set_value(window->XWindow()); });
  return answer.get_future().get();
}

void Host::OnWindowChanged(HWND top) {
  // Children never show by themselves, but their native slots go with them;
  // message-only windows never show.
  if (GetWindowLongPtr(top, GWL_STYLE) & WS_CHILD) return RefreshSlots(GetAncestor(top, GA_ROOT));
  if (GetAncestor(top, GA_PARENT) != GetDesktopWindow()) return;
  const Placement placement = ReadPlacement(top);
  WindowPtr window = placement.visible ? FindOrMake(top) : Find(top);
  if (!window) return;
  if (placement.visible) window->Compose(nullptr);
  const RECT whole{0, 0, placement.rect.right - placement.rect.left, placement.rect.bottom - placement.rect.top};
  const UINT_PTR cursor = win32::ShownCursorShape();
  RunOnGtk([this, window, placement, whole, cursor] {
    window->Apply(placement, OwnerWindow(placement.owner));
    window->ShowCursorShape(cursor);
    if (placement.visible) window->Present(whole);
  });
  Restack();
  RefreshSlots(top);
}

void Host::Restack() {
  std::vector<HWND> tops;
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
    if (IsWindowVisible(top) && Find(top)) tops.push_back(top);
  // A window that runs a modal loop, and what it owns, stays above every
  // other window of the program, also a topmost one it has no part in: the
  // user must see what the program waits for.
  std::stable_partition(tops.begin(), tops.end(), [](HWND top) {
    for (HWND link = top; link; link = GetWindow(link, GW_OWNER))
      if (win32::RunsModalLoop(link)) return true;
    return false;
  });
  std::vector<WindowPtr> order;
  for (HWND top : tops)
    if (WindowPtr window = Find(top)) order.push_back(window);
  // Every time, as presenting an activated window raised it on its own.
  RunOnGtk([order] {
    std::vector<GdkWindow*> stacked;
    for (const auto& window : order)
      if (GdkWindow* shown = window->Shown()) stacked.push_back(shown);
    // Each window goes just below the one above it.
    for (size_t i = 1; i < stacked.size(); ++i) gdk_window_restack(stacked[i], stacked[i - 1], FALSE);
  });
}

void Host::OnCursorChanged() {
  std::vector<WindowPtr> windows;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [hwnd, window] : windows_) windows.push_back(window);
  }
  RunOnGtk([windows, shape = win32::ShownCursorShape()] {
    for (const auto& window : windows) window->ShowCursorShape(shape);
  });
}

void Host::OnWindowDestroyed(HWND hwnd) {
  bool slotted = false;
  {
    std::lock_guard lock(mutex_);
    slotted = slotted_.erase(hwnd) > 0;
  }
  if (slotted) RunOnGtk([this, hwnd] { ReplaceSlot(hwnd, nullptr); });
  WindowPtr window;
  {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    window = std::move(it->second);
    windows_.erase(it);
  }
  RunOnGtk([window] { window->Close(); });
}

void Host::OnPainted(HWND hwnd, const RECT& area) {
  if (IsRectEmpty(&area)) return;
  const HWND top = GetAncestor(hwnd, GA_ROOT);
  WindowPtr window = Find(top);
  if (!window) return;
  // From the painted window's client area to the top-level window's corner.
  RECT topRect{};
  GetWindowRect(top, &topRect);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT damaged = area;
  OffsetRect(&damaged, origin.x - topRect.left, origin.y - topRect.top);
  window->Compose(&damaged);
  if (window->AddDamage(damaged)) RunOnGtk([window] { window->PresentDamage(); });
  // A child that moved or was hidden had its parent repaint.
  RefreshSlots(top);
}

void Host::ReplaceSlot(HWND child, GtkWidget* slot) {
  GtkWidget* old = nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto it = slots_.find(child);
    if (it != slots_.end()) {
      old = it->second;
      slots_.erase(it);
    }
    if (slot) slots_[child] = slot;
  }
  if (!old) return;
  if (GtkWidget* parent = gtk_widget_get_parent(old)) gtk_container_remove(GTK_CONTAINER(parent), old);
  g_object_unref(old);
}

void Host::RefreshSlots(HWND top) {
  std::vector<HWND> children;
  {
    std::lock_guard lock(mutex_);
    children.assign(slotted_.begin(), slotted_.end());
  }
  WindowPtr window = Find(top);
  if (!window || children.empty()) return;
  RECT topRect{};
  GetWindowRect(top, &topRect);
  struct Place {
    HWND child;
    RECT rect;
    bool visible;
  };
  std::vector<Place> places;
  for (HWND child : children) {
    if (!IsWindow(child) || GetAncestor(child, GA_ROOT) != top) continue;
    // The child's rectangle, cut to its parent's client area.
    RECT rect{}, parent{};
    GetWindowRect(child, &rect);
    const HWND parentWindow = GetParent(child);
    GetClientRect(parentWindow, &parent);
    MapWindowPoints(parentWindow, nullptr, reinterpret_cast<POINT*>(&parent), 2);
    IntersectRect(&rect, &rect, &parent);
    OffsetRect(&rect, -topRect.left, -topRect.top);
    places.push_back(Place{child, rect, IsWindowVisible(child) != FALSE});
  }
  RunOnGtk([this, window, places] {
    for (const Place& place : places) {
      GtkWidget* slot = nullptr;
      {
        std::lock_guard lock(mutex_);
        const auto it = slots_.find(place.child);
        if (it != slots_.end()) slot = it->second;
      }
      if (slot) window->PlaceSlot(slot, place.rect, place.visible);
    }
  });
}

void Host::HostWidget(HWND child, std::function<GtkWidget*()> make) {
  if (!Running()) return;
  {
    std::lock_guard lock(mutex_);
    if (make)
      slotted_.insert(child);
    else
      slotted_.erase(child);
  }
  RunOnGtk([this, child, make] {
    GtkWidget* slot = nullptr;
    if (make) {
      // The box gives the widget a window of its own whatever the widget.
      slot = gtk_event_box_new();
      g_object_ref_sink(slot);
      gtk_container_add(GTK_CONTAINER(slot), make());
    }
    ReplaceSlot(child, slot);
  });
  RefreshSlots(GetAncestor(child, GA_ROOT));
}

unsigned long Host::NativeSlotWindow(HWND child) {
  if (!Running()) return 0;
  HostWidget(child, [] { return gtk_drawing_area_new(); });
  std::promise<unsigned long> answer;
  RunOnGtk([this, child, &answer] {
    GtkWidget* slot = nullptr;
    {
      std::lock_guard lock(mutex_);
      const auto it = slots_.find(child);
      if (it != slots_.end()) slot = it->second;
    }
    GdkWindow* shown = slot && gtk_widget_get_realized(slot) ? gtk_widget_get_window(slot) : nullptr;
    const bool native = shown && gdk_window_ensure_native(shown);
    // The window must be on the server before another connection draws
    // into it.
    if (native) gdk_display_sync(gdk_window_get_display(shown));
    answer.set_value(native ? GDK_WINDOW_XID(shown) : 0);
  });
  return answer.get_future().get();
}

}  // namespace

void RunOnGtk(std::function<void()> work) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, RunQueued, new std::function<void()>(std::move(work)), DeleteQueued);
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

GtkWindow* GtkWindowOf(HWND top) { return Host::Instance().OwnerWindow(top); }

std::string StartDisplayHost() { return Host::Instance().Start(); }
void StopDisplayHost() { Host::Instance().Stop(); }
bool DisplayHostRunning() { return Host::Instance().Running(); }
void FlushDisplay() { Host::Instance().Flush(); }
unsigned long XWindowOf(HWND top) { return Host::Instance().XWindowOf(top); }
void HostWidget(HWND child, std::function<GtkWidget*()> make) { Host::Instance().HostWidget(child, std::move(make)); }
void KeepHostThreadAtStop() { Host::Instance().KeepThreadAtStop(); }
unsigned long NativeSlotWindow(HWND child) { return Host::Instance().NativeSlotWindow(child); }

}  // namespace display
