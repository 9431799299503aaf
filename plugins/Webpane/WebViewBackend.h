// What stands behind a Webpane view: the WebKitGTK view on the display
// host's GTK thread, or a fake that tests drive.
#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

namespace webpane {

// What the page tells its view; called on any thread.
class PageEvents {
 public:
  virtual void OnDocumentLoaded() = 0;
  virtual void OnWebMessage(const std::string& text) = 0;

 protected:
  ~PageEvents() = default;
};

class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  // Makes the view in the parent's place at the bounds (parent client
  // coordinates); false when none can be made.
  virtual bool Create(HWND parent, const RECT& bounds, PageEvents* events) = 0;
  virtual void Navigate(const std::string& uri) = 0;
  // Runs a script without waiting for it.
  virtual void RunScript(const std::string& script) = 0;
  // Runs a script; its result comes as text through the future, which
  // holds an exception instead when the script failed or the view went.
  virtual std::shared_future<std::string> Evaluate(const std::string& script) = 0;
  virtual void SetBounds(const RECT& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  // The page as a JPEG of this size, through the future; empty when it
  // cannot be taken.
  virtual std::shared_future<std::vector<uint8_t>> Snapshot(int width, int height) = 0;
};

}  // namespace webpane
