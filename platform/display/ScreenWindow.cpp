#include "ScreenWindow.h"

#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <map>

#include "ClipboardImage.h"
#include "KeyMap.h"
#include "MessageBoxWindow.h"
#include "PopupMenuWindow.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "win32/DisplayHooks.h"
#include "win32/Time.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"
#include "win32/Window.h"
#include "win32/WindowText.h"

namespace display {
namespace {

std::u16string ClassNameOf(HWND hwnd) {
  char16_t name[256] = {};
  const int length = GetClassName(hwnd, name, 256);
  return std::u16string(name, length);
}

// Windows without a caption that pop up over others (menus, dropped lists,
// tooltips) are placed by us alone, past any window manager.
bool IsOverrideRedirect(DWORD style) { return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION; }

UINT MouseKeys(guint state) {
  UINT keys = 0;
  if (state & GDK_BUTTON1_MASK) keys |= MK_LBUTTON;
  if (state & GDK_BUTTON2_MASK) keys |= MK_MBUTTON;
  if (state & GDK_BUTTON3_MASK) keys |= MK_RBUTTON;
  if (state & GDK_SHIFT_MASK) keys |= MK_SHIFT;
  if (state & GDK_CONTROL_MASK) keys |= MK_CONTROL;
  return keys;
}

// An event that arrives at a top-level window now.
win32::DeviceInput InputAt(HWND top, win32::DeviceEvent event) {
  win32::DeviceInput input;
  input.event = event;
  input.top = top;
  input.time = GetTickCount();
  return input;
}

win32::DeviceInput MouseInput(HWND top, win32::DeviceEvent event, double xRoot, double yRoot, guint state) {
  win32::DeviceInput input = InputAt(top, event);
  input.screen = POINT{static_cast<LONG>(xRoot), static_cast<LONG>(yRoot)};
  input.keys = MouseKeys(state);
  return input;
}

// The key's name by its place on the keyboard: what it types unshifted.
unsigned UnshiftedKeyval(const GdkEventKey* event) {
  guint keyval = event->keyval;
  gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_window_get_display(event->window)),
                                      event->hardware_keycode, static_cast<GdkModifierType>(0), event->group, &keyval,
                                      nullptr, nullptr, nullptr);
  return keyval;
}

// The size window icons are shown at: Windows' big icon.
constexpr SIZE kIconSize{32, 32};

// An event of the whole window, which the window's thread turns into its
// messages.
void PostWindowEvent(HWND top, win32::DeviceEvent event) { win32::PostDeviceInput(InputAt(top, event)); }

// Whether a window manager runs that keeps minimised windows as icons.
bool ManagerIconifies() {
  return gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                             gdk_atom_intern_static_string("_NET_WM_STATE_HIDDEN"));
}

}  // namespace

Placement ReadPlacement(HWND top) {
  Placement placement;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(top, GWL_STYLE));
  placement.visible = (style & WS_VISIBLE) != 0;
  placement.minimized = IsIconic(top) != FALSE;
  placement.active = GetForegroundWindow() == top;
  GetWindowRect(top, &placement.rect);
  placement.style = style;
  placement.exStyle = static_cast<DWORD>(GetWindowLongPtr(top, GWL_EXSTYLE));
  placement.owner = GetWindow(top, GW_OWNER);
  placement.title = WindowTextOf(top);
  placement.className = ClassNameOf(top);
  placement.dialogNumber = win32::DialogTemplateNumber(top);
  placement.icon = win32::WindowIcon(top);
  placement.iconPicture = DibOfIcon(placement.icon, &kIconSize);
  // The first menu of a cascade holds the pointer for all of it, so that a
  // press anywhere else reaches the menu and cancels it; not a submenu, as
  // X lets a grab go with its window.
  placement.grabsPointer = placement.className == kPopupMenuClass && ClassNameOf(placement.owner) != kPopupMenuClass;
  return placement;
}

ScreenWindow::ScreenWindow(HWND hwnd) : hwnd_(hwnd) {}

ScreenWindow::~ScreenWindow() {
  if (damage_) cairo_region_destroy(damage_);
  if (target_) cairo_surface_destroy(target_);
}

void ScreenWindow::Close() {
  if (target_) cairo_surface_destroy(target_);
  target_ = nullptr;
  {
    std::lock_guard lock(bufferMutex_);
    buffer_.reset();
    retired_.clear();
  }
  GrabPointer(false);
  if (inputMethod_) g_object_unref(inputMethod_);
  if (window_) gtk_widget_destroy(window_);
  inputMethod_ = nullptr;
  window_ = area_ = slots_ = nullptr;
  shown_ = false;
}

void ScreenWindow::Compose(const RECT* area) {
  RECT rect{};
  if (!GetWindowRect(hwnd_, &rect)) return;
  const SIZE size{std::max<LONG>(1, rect.right - rect.left), std::max<LONG>(1, rect.bottom - rect.top)};
  std::lock_guard lock(bufferMutex_);
  if (!buffer_ || size.cx != buffer_->Width() || size.cy != buffer_->Height()) {
    if (buffer_) retired_.push_back(std::move(buffer_));
    buffer_ = std::make_unique<SharedImage>(size.cx, size.cy);
    solid_.reset();
    solidPending_ = false;
    area = nullptr;
  }
  const RECT all{0, 0, size.cx, size.cy};
  RECT composed = all;
  if (area && !IntersectRect(&composed, &all, area)) return;
  const cairo_rectangle_int_t box{composed.left, composed.top, composed.right - composed.left,
                                  composed.bottom - composed.top};
  // What this compose leaves of a pending area must be in the buffer.
  if (solidPending_ && !SolidArea{box, 0}.Holds(solid_->rect)) FillSolidLocked();
  HDC hdc = gdi::CreateDcForSurface(buffer_->Surface(), POINT{0, 0}, all);
  if (area) IntersectClipRect(hdc, area->left, area->top, area->right, area->bottom);
  // What no window covers shows the desktop, as in the headless rendering.
  std::optional<uint32_t> pixel;
  gdi::ComposeOnDesktop(hwnd_, hdc, &pixel);
  DeleteDC(hdc);
  if (pixel) {
    solid_ = SolidArea{box, *pixel};
    solidPending_ = true;
  } else if (solid_) {
    cairo_rectangle_int_t overlap = solid_->rect;
    if (gdk_rectangle_intersect(&overlap, &box, &overlap)) {
      solid_.reset();
      solidPending_ = false;
    }
  }
}

void ScreenWindow::FillSolidLocked() {
  if (!solidPending_ || !buffer_) return;
  buffer_->Fill(*solid_);
  solidPending_ = false;
}

void ScreenWindow::Create(const Placement& placement, GtkWindow* owner) {
  window_ = gtk_window_new(IsOverrideRedirect(placement.style) ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  // Our own caption, borders and menu bar are drawn into the window.
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  const std::string className = win32::ToUtf8(placement.className);
  gtk_window_set_wmclass(GTK_WINDOW(window_), className.c_str(), className.c_str());
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (owner) gtk_window_set_transient_for(GTK_WINDOW(window_), owner);
  // The role tells a window manager which dialog it is, to remember it.
  if (placement.className == kMessageBoxClass) gtk_window_set_role(GTK_WINDOW(window_), "messagebox");
  if (placement.dialogNumber)
    gtk_window_set_role(GTK_WINDOW(window_), std::to_string(placement.dialogNumber).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window_), (placement.style & WS_THICKFRAME) != 0);
  // The window's picture, with a layer above it for the native slots of
  // its children.
  GtkWidget* stack = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(window_), stack);
  area_ = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(stack), area_);
  slots_ = gtk_fixed_new();
  gtk_overlay_add_overlay(GTK_OVERLAY(stack), slots_);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(stack), slots_, TRUE);
  gtk_widget_add_events(window_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                     GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
  inputMethod_ = gtk_im_multicontext_new();
  // Other programs drop file lists and texts (XDND); the window system
  // hands them to the window under the pointer that takes them. A list of
  // files is preferred to its names as text.
  static GtkTargetEntry dropped[] = {{const_cast<gchar*>("text/uri-list"), 0, 0},
                                     {const_cast<gchar*>("text/plain;charset=utf-8"), 0, 1},
                                     {const_cast<gchar*>("UTF8_STRING"), 0, 1},
                                     {const_cast<gchar*>("text/plain"), 0, 1}};
  gtk_drag_dest_set(window_, GTK_DEST_DEFAULT_ALL, dropped, G_N_ELEMENTS(dropped), GDK_ACTION_COPY);
  Connect();
  gtk_widget_realize(window_);
  gtk_im_context_set_client_window(inputMethod_, gtk_widget_get_window(window_));
}

void ScreenWindow::Connect() {
  g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(OnButton), this);
  g_signal_connect(window_, "button-release-event", G_CALLBACK(OnButton), this);
  g_signal_connect(window_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(window_, "scroll-event", G_CALLBACK(OnScroll), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(OnFocus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(OnFocus), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(inputMethod_, "commit", G_CALLBACK(OnCommit), this);
  g_signal_connect(window_, "drag-data-received", G_CALLBACK(OnDrop), this);
}

void ScreenWindow::Apply(const Placement& placement, GtkWindow* owner) {
  if (!window_) Create(placement, owner);
  gtk_window_set_title(GTK_WINDOW(window_), win32::ToUtf8(placement.title).c_str());
  ShowIcon(placement);
  const RECT& r = placement.rect;
  const int width = std::max<LONG>(1, r.right - r.left), height = std::max<LONG>(1, r.bottom - r.top);
  if (width != shownRect_.right - shownRect_.left || height != shownRect_.bottom - shownRect_.top) {
    gtk_widget_set_size_request(area_, width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
  }
  gtk_window_move(GTK_WINDOW(window_), r.left, r.top);
  shownRect_ = r;
  // A minimised window goes to the window manager's icons; with no window
  // manager to keep it there, off the screen (unless some other client
  // took it off already).
  const bool offScreen = !placement.visible || (placement.minimized && !iconified_ && !ManagerIconifies());
  if (offScreen) {
    GrabPointer(false);
    gtk_widget_hide(window_);
    shown_ = active_ = false;
    return;
  }
  if (!shown_) gtk_widget_show_all(window_);
  shown_ = true;
  if (placement.minimized && !iconified_) gtk_window_iconify(GTK_WINDOW(window_));
  if (!placement.minimized && iconified_) gtk_window_deiconify(GTK_WINDOW(window_));
  GrabPointer(placement.grabsPointer);
  if (placement.active && !active_) gtk_window_present(GTK_WINDOW(window_));
  active_ = placement.active;
}

void ScreenWindow::GrabPointer(bool grab) {
  if (grab == grabbed_ || !window_) return;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
  grabbed_ = false;
  if (!grab) return gdk_seat_ungrab(seat);
  // Our own windows still get what happens over them (owner events).
  grabbed_ = gdk_seat_grab(seat, gtk_widget_get_window(window_), GDK_SEAT_CAPABILITY_POINTER, TRUE, nullptr, nullptr,
                           nullptr, nullptr) == GDK_GRAB_SUCCESS;
}

void ScreenWindow::ShowIcon(const Placement& placement) {
  if (placement.icon == shownIcon_) return;
  shownIcon_ = placement.icon;
  GdkPixbuf* picture = PixbufOfDib(placement.iconPicture);
  gtk_window_set_icon(GTK_WINDOW(window_), picture);
  if (picture) g_object_unref(picture);
}

void ScreenWindow::Paint(cairo_t* cr) {
  std::lock_guard lock(bufferMutex_);
  PaintLocked(cr);
}

void ScreenWindow::PaintLocked(cairo_t* cr) {
  if (!buffer_) return;
  FillSolidLocked();
  cairo_surface_t* surface = buffer_->Surface();
  cairo_surface_flush(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
}

void ScreenWindow::Present(const RECT& area) {
  const cairo_rectangle_int_t box{area.left, area.top, area.right - area.left, area.bottom - area.top};
  cairo_region_t* region = cairo_region_create_rectangle(&box);
  SendToServer(region);
  cairo_region_destroy(region);
}

bool ScreenWindow::AddDamage(const RECT& area) {
  const cairo_rectangle_int_t box{area.left, area.top, area.right - area.left, area.bottom - area.top};
  std::lock_guard lock(bufferMutex_);
  if (!damage_) damage_ = cairo_region_create();
  cairo_region_union_rectangle(damage_, &box);
  const bool schedule = !presentPending_;
  presentPending_ = true;
  return schedule;
}

void ScreenWindow::PresentDamage() {
  cairo_region_t* region = nullptr;
  {
    std::lock_guard lock(bufferMutex_);
    presentPending_ = false;
    std::swap(region, damage_);
  }
  if (!region) return;
  SendToServer(region);
  cairo_region_destroy(region);
}

void ScreenWindow::SendToServer(const cairo_region_t* region) {
  if (!window_ || !gtk_widget_get_mapped(window_)) return;  // the first expose draws it all
  GdkWindow* gdkWindow = gtk_widget_get_window(window_);
  std::lock_guard lock(bufferMutex_);
  retired_.clear();
  if (!buffer_) return;
  if (!SharedImage::Suits(gdkWindow)) return DrawToServer(gdkWindow, region);
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region, &extents);
  if (solidPending_ && !solid_->Holds(extents)) FillSolidLocked();
  buffer_->Put(gdkWindow, region, solid_ ? &*solid_ : nullptr);
}

void ScreenWindow::DrawToServer(GdkWindow* gdkWindow, const cairo_region_t* region) {
  const int width = gdk_window_get_width(gdkWindow), height = gdk_window_get_height(gdkWindow);
  if (!target_)
    target_ = cairo_xlib_surface_create(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow),
                                        GDK_VISUAL_XVISUAL(gdk_window_get_visual(gdkWindow)), width, height);
  else if (cairo_xlib_surface_get_width(target_) != width || cairo_xlib_surface_get_height(target_) != height)
    cairo_xlib_surface_set_size(target_, width, height);
  cairo_t* cr = cairo_create(target_);
  gdk_cairo_region(cr, region);
  cairo_clip(cr);
  PaintLocked(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target_);
  gdk_display_flush(gdk_window_get_display(gdkWindow));
}

void ScreenWindow::PlaceSlot(GtkWidget* slot, const RECT& place, bool visible) {
  if (!slots_) return;
  if (gtk_widget_get_parent(slot) != slots_) {
    if (GtkWidget* other = gtk_widget_get_parent(slot)) gtk_container_remove(GTK_CONTAINER(other), slot);
    gtk_fixed_put(GTK_FIXED(slots_), slot, place.left, place.top);
  } else {
    gtk_fixed_move(GTK_FIXED(slots_), slot, place.left, place.top);
  }
  gtk_widget_set_size_request(slot, std::max<LONG>(1, place.right - place.left), std::max<LONG>(1, place.bottom - place.top));
  if (!visible || IsRectEmpty(&place)) return gtk_widget_hide(slot);
  gtk_widget_show_all(slot);
  // An X window of its own, which the server keeps out of the window's
  // picture when that is presented.
  gdk_window_ensure_native(gtk_widget_get_window(slot));
}

void ScreenWindow::ShowCursorShape(UINT_PTR shape) {
  GdkWindow* gdkWindow = window_ ? gtk_widget_get_window(window_) : nullptr;
  if (!gdkWindow) return;
  static const std::map<UINT_PTR, const char*> names{
      {reinterpret_cast<UINT_PTR>(IDC_ARROW), "default"},    {reinterpret_cast<UINT_PTR>(IDC_IBEAM), "text"},
      {reinterpret_cast<UINT_PTR>(IDC_WAIT), "wait"},        {reinterpret_cast<UINT_PTR>(IDC_CROSS), "crosshair"},
      {reinterpret_cast<UINT_PTR>(IDC_SIZEALL), "move"},     {reinterpret_cast<UINT_PTR>(IDC_NO), "not-allowed"},
      {reinterpret_cast<UINT_PTR>(IDC_HAND), "pointer"},     {reinterpret_cast<UINT_PTR>(IDC_APPSTARTING), "progress"},
      {reinterpret_cast<UINT_PTR>(IDC_SIZENWSE), "nwse-resize"}, {reinterpret_cast<UINT_PTR>(IDC_SIZENESW), "nesw-resize"},
      {reinterpret_cast<UINT_PTR>(IDC_SIZEWE), "ew-resize"},  {reinterpret_cast<UINT_PTR>(IDC_SIZENS), "ns-resize"},
  };
  GdkDisplay* display = gdk_window_get_display(gdkWindow);
  const auto it = names.find(shape);
  GdkCursor* cursor = it == names.end() ? gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR)
                                        : gdk_cursor_new_from_name(display, it->second);
  gdk_window_set_cursor(gdkWindow, cursor);
  if (cursor) g_object_unref(cursor);
}

bool ScreenWindow::OnScreen() const {
  GdkWindow* gdkWindow = window_ ? gtk_widget_get_window(window_) : nullptr;
  if (!gdkWindow) return false;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

unsigned long ScreenWindow::XWindow() const {
  if (!window_ || !shown_) return 0;
  GdkWindow* gdkWindow = gtk_widget_get_window(window_);
  return gdkWindow ? GDK_WINDOW_XID(gdkWindow) : 0;
}

gboolean ScreenWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<ScreenWindow*>(self)->Paint(cr);
  return TRUE;
}

gboolean ScreenWindow::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
  // Double clicks are told apart on the window's thread, by its class.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  if (event->button < 1 || event->button > 3) return TRUE;
  const auto kind = event->type == GDK_BUTTON_PRESS ? win32::DeviceEvent::ButtonDown : win32::DeviceEvent::ButtonUp;
  auto input = MouseInput(static_cast<ScreenWindow*>(self)->hwnd_, kind, event->x_root, event->y_root, event->state);
  // X numbers the middle button 2 and the right one 3, as we do.
  input.button = static_cast<int>(event->button);
  win32::PostDeviceInput(std::move(input));
  return TRUE;
}

gboolean ScreenWindow::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  win32::PostDeviceInput(MouseInput(static_cast<ScreenWindow*>(self)->hwnd_, win32::DeviceEvent::MouseMove,
                                    event->x_root, event->y_root, event->state));
  return TRUE;
}

gboolean ScreenWindow::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
  int delta = 0;
  if (event->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
  if (event->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
  if (event->direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(-event->delta_y * WHEEL_DELTA);
  if (!delta) return TRUE;
  auto input = MouseInput(static_cast<ScreenWindow*>(self)->hwnd_, win32::DeviceEvent::Wheel, event->x_root,
                          event->y_root, event->state);
  input.wheelDelta = delta;
  win32::PostDeviceInput(std::move(input));
  return TRUE;
}

gboolean ScreenWindow::OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<ScreenWindow*>(data);
  const bool press = event->type == GDK_KEY_PRESS;
  self->committed_.clear();
  gtk_im_context_filter_keypress(self->inputMethod_, event);
  VirtualKey key = VirtualKeyOf(UnshiftedKeyval(event));
  if (!key.code) key = VirtualKeyOf(event->keyval);
  if (!key.code && press && self->committed_.empty()) return TRUE;  // a dead key, or one we cannot name
  win32::DeviceInput input = InputAt(self->hwnd_, press ? win32::DeviceEvent::KeyDown : win32::DeviceEvent::KeyUp);
  input.virtualKey = key.code ? key.code : VK_PACKET;
  // X key codes are the PC scan codes moved up by 8.
  input.scanCode = static_cast<WORD>(event->hardware_keycode >= 8 ? event->hardware_keycode - 8 : 0);
  input.extended = key.extended;
  input.alt = (event->state & GDK_MOD1_MASK) != 0 || (press && key.code == VK_MENU);
  if (press) input.text = std::move(self->committed_);
  win32::PostDeviceInput(std::move(input));
  return TRUE;
}

gboolean ScreenWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  // The window decides: the close box and Alt+F4 of a window manager become
  // SC_CLOSE, and GTK never destroys the window itself.
  PostWindowEvent(static_cast<ScreenWindow*>(self)->hwnd_, win32::DeviceEvent::Close);
  return TRUE;
}

gboolean ScreenWindow::OnFocus(GtkWidget*, GdkEventFocus* event, gpointer data) {
  auto* self = static_cast<ScreenWindow*>(data);
  if (!event->in) {
    gtk_im_context_focus_out(self->inputMethod_);
    return FALSE;
  }
  gtk_im_context_focus_in(self->inputMethod_);
  PostWindowEvent(self->hwnd_, win32::DeviceEvent::Activate);
  return FALSE;
}

gboolean ScreenWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  if (!(event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
  auto* self = static_cast<ScreenWindow*>(data);
  const bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  // With no window manager GDK takes every unmapping it did not ask for as
  // an iconify: the late notice of a hide that was followed at once by a
  // show arrives while the window is on the screen again. Such a window was
  // not minimised (relaying it would show a hidden window again later).
  if (iconified && self->OnScreen()) return FALSE;
  self->iconified_ = iconified;
  PostWindowEvent(self->hwnd_, iconified ? win32::DeviceEvent::Minimize : win32::DeviceEvent::Restore);
  return FALSE;
}

void ScreenWindow::OnDrop(GtkWidget* widget, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint, guint,
                          gpointer self) {
  win32::DeviceInput input = InputAt(static_cast<ScreenWindow*>(self)->hwnd_, win32::DeviceEvent::Drop);
  gchar** uris = gtk_selection_data_get_uris(data);
  const bool fileList = uris != nullptr;
  for (gchar** uri = uris; uri && *uri; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      input.files.push_back(win32::FromUtf8(path));
      g_free(path);
    }
  }
  g_strfreev(uris);
  if (!fileList) {
    if (guchar* text = gtk_selection_data_get_text(data)) {
      input.text = win32::FromUtf8(reinterpret_cast<const char*>(text));
      g_free(text);
    }
  }
  if (input.files.empty() && input.text.empty()) return;
  gint left = 0, top = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &left, &top);
  input.screen = POINT{left + x, top + y};
  win32::PostDeviceInput(std::move(input));
}

void ScreenWindow::OnCommit(GtkIMContext*, const char* text, gpointer self) {
  static_cast<ScreenWindow*>(self)->committed_ += win32::FromUtf8(text);
}

}  // namespace display
