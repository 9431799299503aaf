// One Webpane view: the page's backend, where its events go, and the flags
// the waits of the exports watch.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "WebViewBackend.h"

struct WebpaneView final : webpane::PageEvents {
  WebpaneView(HWND parent, HWND notify, UINT message, LPARAM callbackValue, int loadFlag);

  // Makes the backend's view; a view that cannot be made stays not ready.
  void Init(const RECT& bounds);
  bool Ready() const { return backend != nullptr; }
  // Starts a navigation and waits, running the thread's messages, until it
  // completes or timeoutMs pass; true when it completed.
  bool Navigate(const std::string& uri, DWORD timeoutMs);
  // Runs the script's call and waits for "YTLOADED" in the same way.
  bool RunAndAwaitLoaded(const std::string& script, DWORD timeoutMs);
  void Run(const std::string& script);
  std::optional<std::string> Evaluate(const std::string& script);
  void SetBounds(const RECT& bounds);
  void SetVisible(bool visible);

  void OnDocumentLoaded() override;
  void OnWebMessage(const std::string& text) override;

  const HWND parent;
  const HWND notify;
  const UINT message;
  const LPARAM callbackValue;
  const int loadFlag;
  std::unique_ptr<webpane::WebViewBackend> backend;

 private:
  std::atomic<bool> navigated_{false};
  std::atomic<bool> pageLoaded_{false};
};

namespace webpane {

// The event a page's web message stands for: false for a message that is
// no event. progress messages "YTDATA,position,duration" give 1000 with
// duration << 16 | position & 0xFFFF.
bool PageEventOf(const std::string& text, WPARAM& code, LPARAM& data);

using BackendFactory = std::function<std::unique_ptr<WebViewBackend>()>;
// The backend of new views: the tests' fakes when set, else WebKitGTK while
// the display host runs, else none.
std::unique_ptr<WebViewBackend> MakeBackend();
// Null puts the real backend back.
void SetBackendFactoryForTesting(BackendFactory factory);

}  // namespace webpane
