#include "WebpaneView.h"

#include <cstdio>

#include "media/WebpaneApi.h"
#include "win32/Message.h"
#include "win32/Message.h"

WebpaneView::WebpaneView(HWND parentWindow, HWND notifyWindow, UINT notifyMessage, LPARAM value, int flag)
    : parent(parentWindow), notify(notifyWindow), message(notifyMessage), callbackValue(value), loadFlag(flag) {}

void WebpaneView::Init(const RECT& bounds) {
  if (backend) return;
  std::unique_ptr<webpane::WebViewBackend> made = webpane::MakeBackend();
  if (made && made->Create(parent, bounds, this)) backend = std::move(made);
}

bool WebpaneView::Navigate(const std::string& uri, DWORD timeoutMs) {
  if (!backend) return false;
  navigated_ = false;
  backend->Navigate(uri);
  return win32::PumpMessagesUntil([this] { return navigated_.load(); }, timeoutMs);
}

bool WebpaneView::RunAndAwaitLoaded(const std::string& script, DWORD timeoutMs) {
  if (!backend) return false;
  pageLoaded_ = false;
  backend->RunScript(script);
  return win32::PumpMessagesUntil([this] { return pageLoaded_.load(); }, timeoutMs);
}

void WebpaneView::Run(const std::string& script) {
  if (backend) backend->RunScript(script);
}

std::optional<std::string> WebpaneView::Evaluate(const std::string& script) {
  if (!backend) return std::nullopt;
  return backend->Evaluate(script);
}

void WebpaneView::SetBounds(const RECT& bounds) {
  if (backend) backend->SetBounds(bounds);
}

void WebpaneView::SetVisible(bool visible) {
  if (backend) backend->SetVisible(visible);
}

void WebpaneView::OnDocumentLoaded() {
  if (loadFlag == 0) navigated_ = true;
}

void WebpaneView::OnWebMessage(const std::string& text) {
  if (text == "MediaLoaded" && loadFlag == 1) navigated_ = true;
  if (text == "YTLOADED") pageLoaded_ = true;
  WPARAM code = 0;
  LPARAM data = 0;
  if (notify != nullptr && message != 0 && webpane::PageEventOf(text, code, data)) PostMessage(notify, message, code, data);
}

namespace webpane {

bool PageEventOf(const std::string& text, WPARAM& code, LPARAM& data) {
  static const struct {
    const char* text;
    int code;
  } events[] = {{"YTENDED", kPageEnded},   {"YTUNSTARTED", kPageUnstarted}, {"YTCUED", kPageCued},
                {"YTPLAY", kPagePlaying}, {"YTPAUSED", kPagePaused},       {"YTERROR", kPageError}};
  data = 0;
  for (const auto& event : events) {
    if (text == event.text) {
      code = static_cast<WPARAM>(static_cast<INT_PTR>(event.code));
      return true;
    }
  }
  int position = 0, duration = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "YTDATA,%d,%d%c", &position, &duration, &end) != 2) return false;
  code = kPageProgress;
  data = static_cast<LPARAM>(static_cast<int64_t>(duration) * 65536 + (position & 0xFFFF));
  return true;
}

}  // namespace webpane
