// One top-level window on the screen (internal): a GTK window whose drawing
// area shows a back buffer that the window's own thread composes from the
// window tree, and whose input goes back to the window as device input.
//
// Compose runs on any thread (the one that painted); everything else on
// the host's GTK thread. The back buffer is the only state both touch.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SharedImage.h"

#include "win32/UserConstants.h"

namespace display {

// What the screen shows of a top-level window, read from the window system.
struct Placement {
  bool visible = false;
  bool minimized = false;
  bool active = false;
  RECT rect{};
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND owner = nullptr;
  std::u16string title;
  std::u16string className;
  // The dialog template's number, which names the window's role (0: none).
  UINT dialogNumber = 0;
  // The window's icon, and its picture as a packed DIB (empty for none).
  HICON icon = nullptr;
  std::vector<BYTE> iconPicture;
  // The window holds the pointer while it shows: every press, also on
  // other programs' windows, comes to it.
  bool grabsPointer = false;
};

Placement ReadPlacement(HWND top);

class ScreenWindow {
 public:
  explicit ScreenWindow(HWND hwnd);
  ~ScreenWindow();
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // Any thread: draws the window tree into the back buffer, all of it or
  // an area in window coordinates, as the headless rendering draws it.
  void Compose(const RECT* area);

  // Any thread, after composing `area`: adds it to the damage the next
  // present sends. True when no present was pending, and the caller is to
  // have one run on the GTK thread: the paints of one block, however many
  // windows they were, go to the server in one present.
  bool AddDamage(const RECT& area);

  // GTK thread.
  void Apply(const Placement& placement, GtkWindow* owner);
  // Takes the window off the screen for good.
  void Close();
  // Sends part of the back buffer (window coordinates) to the server.
  void Present(const RECT& area);
  // Sends the damage collected since the last present, in one copy.
  void PresentDamage();
  // Shows a slot (a GTK widget with a window of its own) at `place`, in
  // window coordinates, or hides it.
  void PlaceSlot(GtkWidget* slot, const RECT& place, bool visible);
  // Shows a standard cursor shape (a resource number of UserCursor.h; 0
  // hides the cursor) while the pointer is over the window.
  void ShowCursorShape(UINT_PTR shape);
  GtkWindow* Window() const { return GTK_WINDOW(window_); }
  // The shown window's GDK window; null while it is not shown.
  GdkWindow* Shown() const { return shown_ ? gtk_widget_get_window(window_) : nullptr; }
  // GTK thread: whether the X server shows the window now (mapped and
  // viewable), whatever GDK's state says.
  bool OnScreen() const;
  unsigned long XWindow() const;

 private:
  void Create(const Placement& placement, GtkWindow* owner);
  void ShowIcon(const Placement& placement);
  void Connect();
  void GrabPointer(bool grab);
  void Paint(cairo_t* cr);
  // With the buffer's lock held.
  void PaintLocked(cairo_t* cr);
  // With the buffer's lock held: puts a pending solid area into the buffer.
  void FillSolidLocked();
  // Copies the region of the back buffer straight into the X window.
  void SendToServer(const cairo_region_t* region);
  // Draws the region of the back buffer into the window through Cairo, for
  // a window whose pixels are not laid out as the buffer's.
  void DrawToServer(GdkWindow* gdkWindow, const cairo_region_t* region);

  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self);
  static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void OnCommit(GtkIMContext*, const char* text, gpointer self);
  static void OnDrop(GtkWidget* widget, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint, guint,
                     gpointer self);

  const HWND hwnd_;
  // The back buffer, of the window's size, and the ones a resize replaced
  // while the server may still hold them (let go on the GTK thread).
  std::mutex bufferMutex_;
  std::unique_ptr<SharedImage> buffer_;
  std::vector<std::unique_ptr<SharedImage>> retired_;
  // The last area composed of one pixel alone, while nothing else was
  // composed over it: presented as a fill. While `solidPending_`, the
  // buffer does not hold it yet: it is filled in only where the buffer's
  // pixels are read, or composed over in part.
  std::optional<SolidArea> solid_;
  bool solidPending_ = false;
  // Composed but not yet presented (window coordinates), and whether a
  // present is on its way to the GTK thread.
  cairo_region_t* damage_ = nullptr;
  bool presentPending_ = false;

  // The X window as a Cairo surface, for a window the buffer does not suit,
  // made when first presented to (GTK thread): presents draw into it
  // directly, without a frame of GDK's own (which would copy the area once
  // more through a pixmap).
  cairo_surface_t* target_ = nullptr;

  GtkWidget* window_ = nullptr;
  GtkWidget* area_ = nullptr;
  GtkWidget* slots_ = nullptr;
  GtkIMContext* inputMethod_ = nullptr;
  // What the input method typed during the key being filtered.
  std::u16string committed_;
  RECT shownRect_{};
  HICON shownIcon_ = nullptr;
  bool shown_ = false;
  bool active_ = false;
  bool grabbed_ = false;
  // Iconified on the X display (by the window manager, or another client).
  bool iconified_ = false;
};

}  // namespace display
