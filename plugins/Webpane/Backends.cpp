#include "WebKitView.h"
#include "WebpaneView.h"
#include "display/DisplayHost.h"

namespace webpane {

namespace {

BackendFactory& TestFactory() {
  static BackendFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<WebViewBackend> MakeBackend() {
  if (TestFactory()) return TestFactory()();
  // The web view lives on the display host's GTK thread: without the host
  // there is nowhere to make one.
  if (!display::DisplayHostRunning()) return nullptr;
  return std::make_unique<WebKitView>();
}

void SetBackendFactoryForTesting(BackendFactory factory) { TestFactory() = std::move(factory); }

}  // namespace webpane
