/*
 * Drives one web view for the exports: requests go down to the backend, and the page's news comes
 * back through OnDocumentLoaded and OnWebMessage, which may run on any thread. Those two set
 * atomic flags and post window messages, while the calling thread keeps pumping its messages until
 * a flag or a future is ready. Init has to succeed first, since without a backend the requests
 * fail or do nothing. Because pumping can re-enter the host, deletion goes through Release, which
 * counts the Waits still held.
 */
#include "WebpaneView.h"

#include <chrono>
#include <cstdio>

#include "media/WebpaneApi.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace {

constexpr DWORD kAnswerWaitMs = 5000;

// What the future brings, waited for up to 5 s while the thread's messages
// run; nothing when it failed or did not come in time. The future outlives
// the backend, which a host may delete meanwhile.
template <class T>
std::optional<T> AwaitPumping(const std::shared_future<T>& answer) {
  // A zero wait only polls, so the thread stays free to run messages between looks.
  const bool answered = win32::PumpMessagesUntil(
      [&answer] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kAnswerWaitMs);
  if (!answered) return std::nullopt;
  try {
    // get() rethrows an exception the backend stored, and the handler turns it into the same empty
    // answer as a timeout.
    return answer.get();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

WebpaneView::WebpaneView(HWND parentWindow, HWND notifyWindow, UINT notifyMessage, LPARAM value, bool pageMessage)
    : parent(parentWindow),
      notify(notifyWindow),
      message(notifyMessage),
      callbackValue(value),
      completeOnPageMessage(pageMessage) {}

bool WebpaneView::Init(const RECT& bounds) {
  backend.reset();
  std::unique_ptr<webpane::WebViewBackend> made = webpane::MakeBackend();
  if (!made || !made->Create(parent, bounds, this)) return false;
  backend = std::move(made);
  webpane::DisableWidgetWindows(parent);
  Notify(kWebpaneReady);
  return true;
}

void WebpaneView::Notify(int code) {
  if (notify != nullptr) PostMessage(notify, message, static_cast<WPARAM>(code), 0);
}

bool WebpaneView::Navigate(const std::string& uri, DWORD timeoutMs) {
  if (!backend) return false;
  // Cleared before the backend starts, because a backend may report the load from inside its
  // Navigate; clearing later would lose that report and wait out the whole time.
  pageLoaded_ = false;
  backend->Navigate(uri);
  return PumpUntilSet(pageLoaded_, timeoutMs);
}

// Leaves videoLoaded_ as it finds it, so the caller clears it first; a flag still set would end
// the wait at once. The script's own result is dropped.
bool WebpaneView::RunAndAwaitVideoLoaded(const std::string& script, DWORD timeoutMs) {
  if (!backend) return false;
  backend->Evaluate(script);
  return PumpUntilSet(videoLoaded_, timeoutMs);
}

bool WebpaneView::PumpUntilSet(const std::atomic<bool>& flag, DWORD timeoutMs) {
  return win32::PumpMessagesUntil([&flag] { return flag.load(); }, timeoutMs == 0 ? INFINITE : timeoutMs);
}

bool WebpaneView::Run(const std::string& script) {
  if (!backend) return false;
  backend->RunScript(script);
  return true;
}

std::optional<std::string> WebpaneView::Evaluate(const std::string& script) {
  if (!backend) return std::nullopt;
  return AwaitPumping(backend->Evaluate(script));
}

std::vector<uint8_t> WebpaneView::Snapshot(int width, int height) {
  if (!backend) return {};
  return AwaitPumping(backend->Snapshot(width, height)).value_or(std::vector<uint8_t>());
}

void WebpaneView::SetBounds(const RECT& bounds) {
  if (backend) backend->SetBounds(bounds);
}

void WebpaneView::SetVisible(bool visible) {
  if (backend) backend->SetVisible(visible);
}

void WebpaneView::OnDocumentLoaded() {
  // A failed navigation counts as loaded too.
  if (completeOnPageMessage) return;
  pageLoaded_ = true;
  Notify(kWebpaneLoaded);
}

void WebpaneView::OnWebMessage(const std::string& text) {
  if (completeOnPageMessage && text == "MediaLoaded") {
    pageLoaded_ = true;
    Notify(kWebpaneLoaded);
  }
  if (text == "YTLOADED") {
    videoLoaded_ = true;
    return;
  }
  WPARAM code = 0;
  LPARAM data = 0;
  if (videoNotify != nullptr && webpane::PageEventOf(text, code, data)) PostMessage(videoNotify, videoMessage, code, data);
}

WebpaneView::Wait::Wait(WebpaneView* view) : view_(view) {
  if (view_) ++view_->waits_;
}

WebpaneView::Wait::~Wait() {
  // Waits nest: GetDimensions holds one across two questions, so the count runs 1, 2, 1, 2, 1, 0.
  // A view released during the first question lives through the second, which finds no backend and
  // yields 0.
  if (view_ && --view_->waits_ == 0 && view_->released_) delete view_;
}

void WebpaneView::Release(WebpaneView* view) {
  if (view->waits_ > 0) {
    // Freed when the waiting call returns; its page goes now.
    view->released_ = true;
    view->backend.reset();
    return;
  }
  delete view;
}

namespace webpane {

// On false, code is untouched and data is 0.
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
  // As a scanned pattern reads it: two numbers after the word, whatever
  // follows them.
  int position = 0, duration = 0;
  // "YTDATA,7,11" gives 11 << 16 | 7 = 720903; "YTDATA,7" fills one number and is no event.
  if (std::sscanf(text.c_str(), "YTDATA,%d,%d", &position, &duration) != 2) return false;
  code = kPageProgress;
  // Each number keeps its low 16 bits, as in a 32-bit message parameter.
  data = static_cast<LPARAM>((duration & 0xFFFF) << 16 | (position & 0xFFFF));
  return true;
}

namespace {

BOOL CALLBACK DisableWidget(HWND child, LPARAM) {
  // Zeroed, so a failed name lookup leaves an empty name that matches nothing.
  char16_t name[260] = {};
  GetClassName(child, name, 260);
  if (std::u16string_view(name).find(u"Widget") != std::u16string_view::npos) EnableWindow(child, FALSE);
  return TRUE;
}

}  // namespace

// Every child window at any depth is visited.
void DisableWidgetWindows(HWND parent) { EnumChildWindows(parent, DisableWidget, 0); }

}  // namespace webpane
