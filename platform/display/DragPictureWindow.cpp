#include "DragPictureWindow.h"

#include <mutex>

#include "GtkThread.h"
#include "gdi/Gdi.h"
#include "win32/Ctl.h"
#include "win32/ImageListDragFollower.h"
#include "win32/User.h"

namespace display {
namespace {

// GTK thread only: the window showing the picture, and the picture.
struct Shown {
  GtkWidget* window = nullptr;
  cairo_surface_t* picture = nullptr;
};

Shown& OnScreen() {
  static Shown shown;
  return shown;
}

// Window threads: the drag whose picture the screen has, by its list copy
// (each drag makes a new one), so a move does not copy the picture again.
struct Followed {
  std::mutex lock;
  HIMAGELIST list = nullptr;
};

Followed& Following() {
  static Followed followed;
  return followed;
}

void Hide() {
  Shown& shown = OnScreen();
  if (shown.window) gtk_widget_destroy(shown.window);
  if (shown.picture) cairo_surface_destroy(shown.picture);
  shown = Shown{};
}

gboolean DrawPicture(GtkWidget*, cairo_t* cr, gpointer) {
  if (OnScreen().picture == nullptr) return FALSE;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, OnScreen().picture, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

// A copy of the dragged image's pixels, taken on the dragging thread while
// the list that owns its bitmap is sure to live.
cairo_surface_t* CopyPicture(HIMAGELIST list) {
  IMAGEINFO info{};
  if (!ImageList_GetImageInfo(list, 0, &info) || info.hbmImage == nullptr) return nullptr;
  cairo_surface_t* source = gdi::BitmapSurface(info.hbmImage);
  if (source == nullptr) return nullptr;
  const int width = info.rcImage.right - info.rcImage.left, height = info.rcImage.bottom - info.rcImage.top;
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, source, -info.rcImage.left, -info.rcImage.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  return copy;
}

void Show(cairo_surface_t* picture, POINT at) {
  Shown& shown = OnScreen();
  if (picture != nullptr) {
    Hide();
    shown.picture = picture;
    shown.window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_widget_set_app_paintable(shown.window, TRUE);
    gtk_window_set_default_size(GTK_WINDOW(shown.window), cairo_image_surface_get_width(picture),
                                cairo_image_surface_get_height(picture));
    g_signal_connect(shown.window, "draw", G_CALLBACK(DrawPicture), nullptr);
    gtk_widget_realize(shown.window);
    // The pointer's events reach the windows under the picture, as they
    // do on Windows, where the picture is drawn onto the screen.
    cairo_region_t* none = cairo_region_create();
    gtk_widget_input_shape_combine_region(shown.window, none);
    cairo_region_destroy(none);
  }
  if (shown.window == nullptr) return;
  gtk_window_move(GTK_WINDOW(shown.window), at.x, at.y);
  gtk_widget_show(shown.window);
}

// Called on the dragging thread after each change of the picture.
void Follow() {
  const win32::ImageListDrag drag = win32::ImageListDragState();
  const bool shown = drag.dragging && win32::ImageListDragShown();
  cairo_surface_t* picture = nullptr;
  {
    std::lock_guard guard(Following().lock);
    const HIMAGELIST wanted = shown ? drag.list : nullptr;
    if (wanted != Following().list && wanted != nullptr) picture = CopyPicture(wanted);
    Following().list = wanted;
  }
  if (!shown) {
    RunOnGtk(Hide);
    return;
  }
  // The point is in the locked window's coordinates, or the screen's.
  POINT at{drag.position.x - drag.hotspot.x, drag.position.y - drag.hotspot.y};
  RECT window{};
  if (drag.lock != nullptr && GetWindowRect(drag.lock, &window)) {
    at.x += window.left;
    at.y += window.top;
  }
  RunOnGtk([picture, at] { Show(picture, at); });
}

}  // namespace

void StartFollowingDragPicture() { win32::SetImageListDragFollower(Follow); }

void StopFollowingDragPicture() {
  win32::SetImageListDragFollower(nullptr);
  {
    std::lock_guard guard(Following().lock);
    Following().list = nullptr;
  }
  RunOnGtk(Hide);
}

}  // namespace display
