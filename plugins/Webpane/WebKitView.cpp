#include "WebKitView.h"

#include <webkit2/webkit2.h>

#include <cstring>
#include <mutex>

#include "display/DisplayHost.h"
#include "display/GtkThread.h"
#include "gdi/FreeImageApi.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/User.h"

namespace webpane {

struct WebKitView::Shared {
  std::mutex lock;
  PageEvents* events = nullptr;  // null once the view is gone
  // GTK thread only: the web view, and what was asked of it before it was
  // made.
  WebKitWebView* view = nullptr;
  std::string pendingUri;
  std::vector<std::string> pendingScripts;

  void Tell(const std::function<void(PageEvents&)>& call) {
    std::lock_guard<std::mutex> guard(lock);
    if (events) call(*events);
  }
};

namespace {

using Shared = WebKitView::Shared;

void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // Pages talk in strings: a number or an object is no message.
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  const std::string message = text ? text : "";
  g_free(text);
  (*static_cast<std::shared_ptr<Shared>*>(data))->Tell([&](PageEvents& events) { events.OnWebMessage(message); });
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  (*static_cast<std::shared_ptr<Shared>*>(data))->Tell([](PageEvents& events) { events.OnDocumentLoaded(); });
}

void OnDestroyed(GtkWidget*, gpointer data) { (*static_cast<std::shared_ptr<Shared>*>(data))->view = nullptr; }

void ReleaseShared(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Shared>*>(data); }

// Each signal holds its own reference to the shared part, released with the
// signal.
void Connect(gpointer instance, const char* signal, GCallback callback, const std::shared_ptr<Shared>& shared) {
  g_signal_connect_data(instance, signal, callback, new std::shared_ptr<Shared>(shared), ReleaseShared,
                        GConnectFlags(0));
}

void RunInPage(WebKitWebView* view, const std::string& script, GAsyncReadyCallback done, gpointer data) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, done, data);
}

// The suite's data root, where the web view keeps its data.
std::string DataRoot() {
  char16_t folder[MAX_PATH] = {};
  SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, folder);
  return win32::NativePath(std::u16string(folder) + u"\\Veltrane\\aurelon");
}

// The library's own web context, made on the GTK thread and kept for the
// life of the process: WebKit's default context is released by an exit
// handler on the main thread, which WebKit refuses when it was made on the
// display host's thread.
WebKitWebContext* Context() {
  static WebKitWebContext* const context = [] {
    const std::string root = DataRoot();
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", root.c_str(),
                                                                     "base-cache-directory", root.c_str(), nullptr);
    WebKitWebContext* made = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    return made;
  }();
  return context;
}

// Pages post their messages as the suite's pages expect to:
// window.chrome.webview.postMessage, strings only.
constexpr const char* kMessageChannel =
    "window.chrome = window.chrome || {};"
    "window.chrome.webview = { postMessage: function (message) {"
    "  if (typeof message === 'string') window.webkit.messageHandlers.host.postMessage(message); } };";

// No menu of the web view's own.
gboolean RefuseContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;
}

GtkWidget* MakeWebView(const std::shared_ptr<Shared>& shared) {
  // WebKit takes the host's thread for its main thread and cannot end with
  // it: its thread state waits, as the thread exits, for its IPC threads,
  // which wait for that thread.
  display::KeepHostThreadAtStop();
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "host");
  WebKitUserScript* channel =
      webkit_user_script_new(kMessageChannel, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, channel);
  webkit_user_script_unref(channel);
  Connect(content, "script-message-received::host", G_CALLBACK(OnScriptMessage), shared);
  GtkWidget* widget = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", Context(), "user-content-manager", content, nullptr));
  g_object_unref(content);
  WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  // Pages of the program folder may load the page's own neighbours.
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  g_signal_connect(view, "context-menu", G_CALLBACK(RefuseContextMenu), nullptr);
  // The view shows the page; the user's mouse and keys go to the suite.
  gtk_widget_set_sensitive(widget, FALSE);
  Connect(view, "load-changed", G_CALLBACK(OnLoadChanged), shared);
  Connect(view, "destroy", G_CALLBACK(OnDestroyed), shared);
  shared->view = view;
  if (!shared->pendingUri.empty()) webkit_web_view_load_uri(view, shared->pendingUri.c_str());
  for (const std::string& script : shared->pendingScripts) RunInPage(view, script, nullptr, nullptr);
  shared->pendingScripts.clear();
  return widget;
}

void OnEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
  auto* promise = static_cast<std::shared_ptr<std::promise<std::string>>*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value == nullptr) {
    // A script the page ran and that threw was still taken by the view:
    // its caller gets the answer null, as for a script without a value.
    // Any other error (the view going away) is a call that failed.
    const bool threw = g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR, WEBKIT_JAVASCRIPT_ERROR_SCRIPT_FAILED);
    g_clear_error(&error);
    if (threw)
      (*promise)->set_value("null");
    else
      (*promise)->set_exception(std::make_exception_ptr(std::runtime_error("script failed")));
  } else {
    // The value's JSON text, as the suite's scripts expect it; undefined
    // answers null.
    gchar* text = jsc_value_to_json(value, 0);
    (*promise)->set_value(text ? text : "null");
    g_free(text);
    g_object_unref(value);
  }
  delete promise;
}

// The page picture drawn at the wanted size, as JPEG bytes.
std::vector<uint8_t> JpegOf(cairo_surface_t* page, int width, int height) {
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(scaled);
  const double pageWidth = cairo_image_surface_get_width(page), pageHeight = cairo_image_surface_get_height(page);
  if (pageWidth > 0 && pageHeight > 0) cairo_scale(cr, width / pageWidth, height / pageHeight);
  cairo_set_source_surface(cr, page, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(scaled);
  // Cairo's rows are blue, green, red, unused, top row first, as FreeImage
  // takes 32-bit pixels on this system.
  FIBITMAP* picture32 = FreeImage_ConvertFromRawBits(cairo_image_surface_get_data(scaled), width, height,
                                                     cairo_image_surface_get_stride(scaled), 32, FI_RGBA_RED_MASK,
                                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
  cairo_surface_destroy(scaled);
  FIBITMAP* picture = picture32 ? FreeImage_ConvertTo24Bits(picture32) : nullptr;
  if (picture32) FreeImage_Unload(picture32);
  std::vector<uint8_t> jpeg;
  FIMEMORY* stream = FreeImage_OpenMemory();
  if (picture && FreeImage_SaveToMemory(FIF_JPEG, picture, stream, 0)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_AcquireMemory(stream, &data, &size)) jpeg.assign(data, data + size);
  }
  FreeImage_CloseMemory(stream);
  if (picture) FreeImage_Unload(picture);
  return jpeg;
}

// A snapshot asked for: the size it is wanted at and where its JPEG goes.
struct SnapshotRequest {
  int width = 0;
  int height = 0;
  std::promise<std::vector<uint8_t>> jpeg;
};

// The picture is made into its JPEG here, so that a snapshot that comes
// after its caller gave up leaves nothing behind.
void OnSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<std::shared_ptr<SnapshotRequest>*>(data);
  GError* error = nullptr;
  cairo_surface_t* page = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  g_clear_error(&error);
  (*request)->jpeg.set_value(page ? JpegOf(page, (*request)->width, (*request)->height) : std::vector<uint8_t>());
  if (page) cairo_surface_destroy(page);
  delete request;
}

}  // namespace

WebKitView::WebKitView() : shared_(std::make_shared<Shared>()) {}

WebKitView::~WebKitView() {
  {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->events = nullptr;
  }
  // The slot, and with it the web view, goes with the child window.
  if (child_ != nullptr) DestroyWindow(child_);
}

bool WebKitView::Create(HWND parent, const RECT& bounds, PageEvents* events) {
  child_ = CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, bounds.left, bounds.top,
                          bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr, nullptr, nullptr);
  if (child_ == nullptr) return false;
  shared_->events = events;
  display::HostWidget(child_, [shared = shared_] { return MakeWebView(shared); });
  return true;
}

void WebKitView::Navigate(const std::string& uri) {
  display::RunOnGtk([shared = shared_, uri] {
    if (shared->view == nullptr) {
      shared->pendingUri = uri;
      return;
    }
    webkit_web_view_load_uri(shared->view, uri.c_str());
  });
}

void WebKitView::RunScript(const std::string& script) {
  display::RunOnGtk([shared = shared_, script] {
    if (shared->view == nullptr) {
      shared->pendingScripts.push_back(script);
      return;
    }
    RunInPage(shared->view, script, nullptr, nullptr);
  });
}

std::shared_future<std::string> WebKitView::Evaluate(const std::string& script) {
  auto promise = std::make_shared<std::promise<std::string>>();
  std::shared_future<std::string> answer = promise->get_future().share();
  // Without a web view the promise is dropped, which breaks it.
  display::RunOnGtk([shared = shared_, script, promise] {
    if (shared->view == nullptr) return;
    RunInPage(shared->view, script, OnEvaluated, new std::shared_ptr<std::promise<std::string>>(promise));
  });
  return answer;
}

void WebKitView::SetBounds(const RECT& bounds) {
  MoveWindow(child_, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

void WebKitView::SetVisible(bool visible) { ShowWindow(child_, visible ? SW_SHOW : SW_HIDE); }

std::shared_future<std::vector<uint8_t>> WebKitView::Snapshot(int width, int height) {
  auto request = std::make_shared<SnapshotRequest>();
  request->width = width;
  request->height = height;
  std::shared_future<std::vector<uint8_t>> picture = request->jpeg.get_future().share();
  // Without a web view the request is dropped, which breaks its promise.
  display::RunOnGtk([shared = shared_, request] {
    if (shared->view == nullptr) return;
    webkit_web_view_get_snapshot(shared->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 OnSnapshot, new std::shared_ptr<SnapshotRequest>(request));
  });
  return picture;
}

}  // namespace webpane
