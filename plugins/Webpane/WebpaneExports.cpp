// The exports of Webpane: each turns its call into a page script or a change
// of the view.
#include <charconv>
#include <cstring>
#include <string>

#include "WebpaneView.h"
#include "com/Activation.h"
#include "media/WebpaneApi.h"
#include "win32/GlobalMemory.h"
#include "win32/Path.h"
#include "win32/User.h"
#include "win32/Utf.h"

namespace {

// How long a navigation and a page's set-up may take.
constexpr DWORD kPageWaitMs = 5000;

std::string Call(const char* function, const std::string& arguments) {
  return std::string(function) + "(" + arguments + ")";
}

std::string Number(int value) { return std::to_string(value); }

// Six decimals with a dot whatever the user's number format.
std::string Decimal(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

// A script string literal of any text: the text comes from outside (a link
// the user pasted or dropped), so it can never end the literal or the call.
std::string Quoted(std::u16string_view text) {
  std::string literal = "'";
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'\'' && c != u'\\' && c != u'<' && c != u'>') {
      literal += static_cast<char>(c);
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
    literal += escape;
  }
  return literal + "'";
}

std::string Flag(int flag) { return flag ? "true" : "false"; }
std::string LowByteFlag(int flag) { return Flag(flag & 0xFF); }

int ReadInteger(QZR_WEBVIEW view, const char* script) {
  const std::optional<std::string> result = view->Evaluate(script);
  return result ? std::atoi(result->c_str()) : 0;
}

// A file URI of a page file the suite names by its Windows path.
std::string FileUri(LPCTSTR pageFile) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : win32::NativePath(pageFile)) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

int Script(QZR_WEBVIEW view, const std::string& script) {
  if (view) view->Run(script);
  return 0;
}

}  // namespace

extern "C" {

int QZR_WEBPANE_Init() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return 0;
}

int QZR_WEBPANE_Release() { return 0; }

int QZR_WEBPANE_CreateView(HWND parent, QZR_WEBVIEW* view, void*, HWND notify, LPARAM callbackValue, UINT message,
                           void*, int loadFlag) {
  *view = new WebpaneView(parent, notify, message, callbackValue, loadFlag);
  SetWindowLongPtr(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(*view));
  return 0;
}

int QZR_WEBPANE_InitView(QZR_WEBVIEW view, int left, int top, int right, int bottom) {
  if (view) view->Init(RECT{left, top, right, bottom});
  return 0;
}

int QZR_WEBPANE_Navigate(QZR_WEBVIEW view, LPCTSTR url) {
  return view && url && view->Navigate(win32::ToUtf8(url), kPageWaitMs) ? 1 : 0;
}

int QZR_WEBPANE_GetDimensions(QZR_WEBVIEW view, int* width, int* height) {
  if (!view) return 0;
  *height = ReadInteger(view, "GetNominalHeight()");
  *width = ReadInteger(view, "GetNominalWidth()");
  return 0;
}

int QZR_WEBPANE_GetFrames(QZR_WEBVIEW view, int* count) {
  if (view) *count = ReadInteger(view, "GetFramesCount()");
  return 0;
}

int QZR_WEBPANE_SetLoop(QZR_WEBVIEW view, int flag) { return Script(view, Call("SetLoop", LowByteFlag(flag))); }
int QZR_WEBPANE_SetPause(QZR_WEBVIEW view, int flag) { return Script(view, Call("SetPause", LowByteFlag(flag))); }
int QZR_WEBPANE_SetReverse(QZR_WEBVIEW view, int flag) { return Script(view, Call("SetReverse", LowByteFlag(flag))); }
int QZR_WEBPANE_SetMute(QZR_WEBVIEW view, int flag) { return Script(view, Call("SetMute", Flag(flag))); }
int QZR_WEBPANE_SetSpeed(QZR_WEBVIEW view, int speed) { return Script(view, Call("SetSpeed", Decimal(speed / 100.0))); }
int QZR_WEBPANE_GotoFrame(QZR_WEBVIEW view, int frame) { return Script(view, Call("SetCurrentFrame", Number(frame + 1))); }

int QZR_WEBPANE_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom) {
  if (view) view->SetBounds(RECT{left, top, right, bottom});
  return 0;
}

int QZR_WEBPANE_SetVisible(QZR_WEBVIEW view, BOOL visible) {
  if (view) view->SetVisible(visible != FALSE);
  return 0;
}

int QZR_WEBPANE_DeleteView(QZR_WEBVIEW view) {
  if (!view) return 0;
  if (reinterpret_cast<QZR_WEBVIEW>(GetWindowLongPtr(view->parent, GWLP_USERDATA)) == view)
    SetWindowLongPtr(view->parent, GWLP_USERDATA, 0);
  delete view;
  return 0;
}

int QZR_YT_Create(HWND parent, QZR_WEBVIEW* view, int loadFlag, int64_t notify, UINT message) {
  QZR_WEBPANE_Init();
  return QZR_WEBPANE_CreateView(parent, view, nullptr, reinterpret_cast<HWND>(static_cast<intptr_t>(notify)), 0,
                                message, nullptr, loadFlag);
}

int QZR_YT_Init(QZR_WEBVIEW view, int left, int top, int width, int height, LPCTSTR pageFile) {
  if (!view || !pageFile) return 1;
  view->Init(RECT{left, top, left + width, top + height});
  if (!view->Navigate(FileUri(pageFile), kPageWaitMs)) return 1;
  return view->RunAndAwaitLoaded(Call("load", Number(width) + "," + Number(height)), kPageWaitMs) ? 0 : 1;
}

int QZR_YT_AddVideo(QZR_WEBVIEW view, LPCTSTR videoId) {
  return Script(view, Call("addVideo", Quoted(videoId ? std::u16string_view(videoId) : std::u16string_view())));
}

int QZR_YT_PlayVideo(QZR_WEBVIEW view) { return Script(view, "playVideo()"); }
int QZR_YT_PauseVideo(QZR_WEBVIEW view) { return Script(view, "pauseVideo()"); }
int QZR_YT_SetPosition(QZR_WEBVIEW view, float seconds) { return Script(view, Call("setPosition", Decimal(seconds))); }
int QZR_YT_SetVolume(QZR_WEBVIEW view, int value) { return Script(view, Call("setVolume", Number(value))); }
int QZR_YT_SetOpacity(QZR_WEBVIEW view, int value) { return Script(view, Call("setOpacity", Number(value))); }
int QZR_YT_SetTunnel(QZR_WEBVIEW view, int value) { return Script(view, Call("setTunnel", Number(value))); }
int QZR_YT_SetBlur(QZR_WEBVIEW view, int value) { return Script(view, Call("setBlur", Number(value))); }
int QZR_YT_SetStretch(QZR_WEBVIEW view, int value) { return Script(view, Call("setStretch", Number(value))); }
int QZR_YT_SetSpeed(QZR_WEBVIEW view, int value) { return Script(view, Call("setSpeed", Number(value))); }

int QZR_YT_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom) {
  return QZR_WEBPANE_SetBounds(view, left, top, right, bottom);
}

int QZR_YT_SetSize(QZR_WEBVIEW view, int width, int height) {
  if (!view) return 0;
  view->SetBounds(RECT{0, 0, width, height});
  return Script(view, Call("setSize", Number(width) + "," + Number(height)));
}

int QZR_YT_SetVisible(QZR_WEBVIEW view, BOOL visible) { return QZR_WEBPANE_SetVisible(view, visible); }
int QZR_YT_Delete(QZR_WEBVIEW view) { return QZR_WEBPANE_DeleteView(view); }

int QZR_YT_CapturePreview(QZR_WEBVIEW view, int width, int height, int, DWORD* size, BYTE** buffer) {
  *size = 0;
  *buffer = nullptr;
  if (!view || !view->backend || width <= 0 || height <= 0) return 0;
  const std::vector<uint8_t> jpeg = view->backend->Snapshot(width, height);
  if (jpeg.empty()) return 0;
  *buffer = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, jpeg.size()));
  if (*buffer == nullptr) return 0;
  std::memcpy(*buffer, jpeg.data(), jpeg.size());
  *size = static_cast<DWORD>(jpeg.size());
  return 0;
}

}  // extern "C"
