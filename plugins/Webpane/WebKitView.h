// A Webpane view over WebKitGTK: a child window of the view's parent whose
// place shows a WebKitWebView through the display host's native slots. The
// web view lives on the host's GTK thread; calls from the user-interface
// thread are queued there, and the page's messages ("host" handler) and
// load events come back through PageEvents.
#pragma once

#include <memory>

#include "WebViewBackend.h"

namespace webpane {

class WebKitView final : public WebViewBackend {
 public:
  WebKitView();
  ~WebKitView() override;

  bool Create(HWND parent, const RECT& bounds, PageEvents* events) override;
  void Navigate(const std::string& uri) override;
  void RunScript(const std::string& script) override;
  std::shared_future<std::string> Evaluate(const std::string& script) override;
  void SetBounds(const RECT& bounds) override;
  void SetVisible(bool visible) override;
  std::shared_future<std::vector<uint8_t>> Snapshot(int width, int height) override;

  // What the GTK thread shares with this object (internal).
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  HWND child_ = nullptr;
};

}  // namespace webpane
