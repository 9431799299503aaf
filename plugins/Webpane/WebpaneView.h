// One Webpane view (the library's PaneView): the page's backend, where its
// notifications and video events go, and the flags the waits of the
// exports watch.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WebViewBackend.h"

struct WebpaneView final : webpane::PageEvents {
  WebpaneView(HWND parent, HWND notify, UINT message, LPARAM callbackValue, bool completeOnPageMessage);

  // Brings the backend's view up in the parent's place (dropping one made
  // before); a view that cannot be made stays not ready. Posts
  // notification 1 when ready.
  bool Init(const RECT& bounds);
  bool Ready() const { return backend != nullptr; }
  // Starts a navigation and waits, running the thread's messages, until
  // the page counts as loaded or timeoutMs pass; true when it loaded.
  bool Navigate(const std::string& uri, DWORD timeoutMs);
  // Forgets a "YTLOADED" of an earlier set-up of the video page.
  void ClearVideoLoaded() { videoLoaded_ = false; }
  // Runs the script and waits for "YTLOADED" in the same way.
  bool RunAndAwaitVideoLoaded(const std::string& script, DWORD timeoutMs);
  // Runs a script without waiting; false when the view refused it.
  bool Run(const std::string& script);
  // Runs a script and waits for its answer's text, running the thread's
  // messages, up to 5 s; nothing when the view refused it or it gave no
  // answer in time.
  std::optional<std::string> Evaluate(const std::string& script);
  // The page as a JPEG of this size, waited for in the same way; empty when
  // it cannot be taken.
  std::vector<uint8_t> Snapshot(int width, int height);
  void SetBounds(const RECT& bounds);
  void SetVisible(bool visible);

  void OnDocumentLoaded() override;
  void OnWebMessage(const std::string& text) override;

  // A call that may run the thread's messages holds a wait; a view deleted
  // meanwhile (a host re-entered) is freed when the last wait ends.
  class Wait {
   public:
    explicit Wait(WebpaneView* view);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

   private:
    WebpaneView* view_;
  };
  // Deletes the view now, or when its waits end.
  static void Release(WebpaneView* view);
  // The library's one wait: runs the thread's messages until the flag is
  // set or timeoutMs pass (0 waits without a limit); answers the flag.
  static bool PumpUntilSet(const std::atomic<bool>& flag, DWORD timeoutMs);

  const HWND parent;
  const HWND notify;
  const UINT message;
  const LPARAM callbackValue;
  const bool completeOnPageMessage;
  // Where the video page's events go (QZR_YT_Create).
  HWND videoNotify = nullptr;
  UINT videoMessage = 0;
  std::unique_ptr<webpane::WebViewBackend> backend;

 private:
  void Notify(int code);

  std::atomic<bool> pageLoaded_{false};
  std::atomic<bool> videoLoaded_{false};
  int waits_ = 0;
  bool released_ = false;
};

namespace webpane {

// The event a page's web message stands for: false for a message that is
// no event. progress messages "YTDATA,position,duration" give 1000 with
// duration << 16 | position & 0xFFFF.
bool PageEventOf(const std::string& text, WPARAM& code, LPARAM& data);

// Disables every window of the parent's subtree whose class name holds
// "Widget", so that the web view's own windows take no mouse or keyboard
// input.
void DisableWidgetWindows(HWND parent);

using BackendFactory = std::function<std::unique_ptr<WebViewBackend>()>;
// The backend of new views: the tests' fakes when set, else WebKitGTK while
// the display host runs, else none.
std::unique_ptr<WebViewBackend> MakeBackend();
// Null puts the real backend back.
void SetBackendFactoryForTesting(BackendFactory factory);

}  // namespace webpane
