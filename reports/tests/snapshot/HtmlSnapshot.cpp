// Shows an HTML page in WebKitGTK, the web engine of the suite's web views,
// and writes what it drew as a PNG: html_snapshot <page.html> <out.png>.
// The tests run it on their own X server to look at a report page as a
// user's browser shows it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

namespace {

struct Snapshot {
  const char* output;
  int result = 1;
};

void OnSnapshot(GObject* view, GAsyncResult* result, gpointer data) {
  auto* snapshot = static_cast<Snapshot*>(data);
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (surface) {
    snapshot->result = cairo_surface_write_to_png(surface, snapshot->output) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    cairo_surface_destroy(surface);
  } else {
    std::fprintf(stderr, "snapshot failed: %s\n", error ? error->message : "?");
    g_clear_error(&error);
  }
  gtk_main_quit();
}

void OnLoad(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               OnSnapshot, data);
}

gboolean OnTimeout(gpointer) {
  std::fprintf(stderr, "the page did not load in time\n");
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: html_snapshot <page.html> <out.png>\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  Snapshot snapshot{argv[2]};
  GtkWidget* window = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 800);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoad), &snapshot);
  gtk_widget_show_all(window);
  gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  g_timeout_add_seconds(60, OnTimeout, nullptr);
  gtk_main();
  return snapshot.result;
}
