#include "TrayIcons.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ClipboardImage.h"
#include "DisplayHost.h"
#include "GtkThread.h"
#include "win32/Message.h"
#include "win32/ShellNotifyIcon.h"
#include "win32/Utf.h"

// GTK keeps its status icon for the XEmbed trays, which is what a tray host
// on X offers; it calls it deprecated only for the desktops without one.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace display {
namespace {

using Key = std::pair<HWND, UINT>;

// GTK thread: the status icons by window and number.
std::map<Key, GtkStatusIcon*>& Shown() {
  static auto* const shown = new std::map<Key, GtkStatusIcon*>;
  return *shown;
}

// The mouse message a button event stands for; 0 for none.
UINT MouseMessage(const GdkEventButton* event) {
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
  static constexpr UINT kDouble[] = {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK};
  if (event->button < 1 || event->button > 3) return 0;
  const size_t button = event->button - 1;
  switch (event->type) {
    case GDK_BUTTON_PRESS: return kDown[button];
    case GDK_BUTTON_RELEASE: return kUp[button];
    case GDK_2BUTTON_PRESS: return kDouble[button];
    default: return 0;
  }
}

// The icon's callback message, read as the icon is at the click: a change
// of the message counts from then on.
gboolean OnButton(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  const Key& key = *static_cast<const Key*>(data);
  const UINT mouse = MouseMessage(event);
  const auto icon = win32::FindNotifyIcon(key.first, key.second);
  if (mouse != 0 && icon && icon->callbackMessage != 0)
    PostMessage(key.first, icon->callbackMessage, static_cast<WPARAM>(key.second), static_cast<LPARAM>(mouse));
  return TRUE;
}

void DeleteKey(gpointer data, GClosure*) { delete static_cast<Key*>(data); }

GtkStatusIcon* Make(const Key& key) {
  GtkStatusIcon* icon = gtk_status_icon_new();
  for (const char* signal : {"button-press-event", "button-release-event"})
    g_signal_connect_data(icon, signal, G_CALLBACK(OnButton), new Key(key), DeleteKey, GConnectFlags(0));
  return icon;
}

void Remove(const Key& key) {
  const auto found = Shown().find(key);
  if (found == Shown().end()) return;
  gtk_status_icon_set_visible(found->second, FALSE);
  g_object_unref(found->second);
  Shown().erase(found);
}

// GTK thread: the icon as given (nothing: gone), with its picture.
void Apply(const Key& key, const std::optional<win32::NotifyIconRecord>& record, const std::vector<BYTE>& dib) {
  if (!record) return Remove(key);
  GtkStatusIcon*& icon = Shown()[key];
  if (!icon) icon = Make(key);
  GdkPixbuf* picture = PixbufOfDib(dib);
  gtk_status_icon_set_from_pixbuf(icon, picture);
  if (picture) g_object_unref(picture);
  if (record->tip.empty())
    gtk_status_icon_set_has_tooltip(icon, FALSE);
  else
    gtk_status_icon_set_tooltip_text(icon, win32::ToUtf8(record->tip).c_str());
}

}  // namespace

void ShowTrayIcon(HWND hwnd, UINT id) {
  auto record = win32::FindNotifyIcon(hwnd, id);
  // The picture is drawn here, on the caller's thread, as window pictures
  // are: the GTK thread touches no GDI object.
  std::vector<BYTE> dib = record ? DibOfIcon(record->icon) : std::vector<BYTE>();
  RunOnGtk([key = Key(hwnd, id), record = std::move(record), dib = std::move(dib)] { Apply(key, record, dib); });
}

void ShowTrayIcons() {
  for (const win32::NotifyIconRecord& icon : win32::NotifyIcons()) ShowTrayIcon(icon.hwnd, icon.id);
}

void RemoveTrayIcons() {
  while (!Shown().empty()) Remove(Shown().begin()->first);
}

bool TrayIconArea(HWND hwnd, UINT id, RECT* area) {
  const auto answer = AwaitGtk<RECT>([key = Key(hwnd, id)](std::shared_ptr<std::promise<RECT>> promise) {
    const auto found = Shown().find(key);
    GdkRectangle shown{};
    if (found == Shown().end() || !gtk_status_icon_is_embedded(found->second) ||
        !gtk_status_icon_get_geometry(found->second, nullptr, &shown, nullptr)) {
      promise->set_value(RECT{});
      return;
    }
    promise->set_value(RECT{shown.x, shown.y, shown.x + shown.width, shown.y + shown.height});
  });
  if (!answer || answer->right <= answer->left) return false;
  *area = *answer;
  return true;
}

}  // namespace display

G_GNUC_END_IGNORE_DEPRECATIONS
