// The exports of Webpane: each turns its call into a page script or a change
// of the view, and answers the 64-bit status word. The ordinal table names
// them by their fixed numbers.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "WebpaneView.h"
#include "com/Activation.h"
#include "media/WebpaneApi.h"
#include "win32/ClassicLocale.h"
#include "win32/GlobalMemory.h"
#include "win32/Module.h"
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

std::string Flag(bool flag) { return flag ? "true" : "false"; }
// A "bool" flag counts its low byte only; a "BOOL" counts the whole value.
bool LowByte(int flag) { return (flag & 0xFF) != 0; }

constexpr QZR_STATUS Status(int32_t result) {
  return static_cast<QZR_STATUS>(static_cast<uint64_t>(static_cast<uint32_t>(result)) << 32);
}
// The code of a script the view refused or never answered.
constexpr int32_t kScriptFailed = static_cast<int32_t>(0x80004005);
constexpr QZR_STATUS kInitFailed = 0x0000000100000001LL;

// A number answer read as wcstol and wcstof read it: leading blanks, a
// sign, digits up to the first other character; 0 when there is none (a
// JSON null or a quoted string).
long LongOf(const std::optional<std::string>& answer) { return answer ? std::strtol(answer->c_str(), nullptr, 10) : 0; }
// JSON's point is always "."; the program runs with the user's numeric
// locale, under which strtof would stop at the point of "212.5".
float FloatOf(const std::optional<std::string>& answer) {
  return answer ? strtof_l(answer->c_str(), nullptr, win32::ClassicLocale()) : 0;
}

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

// Whether an address starts with a scheme ("about:", "https:"); a drive
// letter ("C:") is none.
bool HasScheme(std::u16string_view address) {
  size_t length = 0;
  while (length < address.size() && address[length] < 128 &&
         (std::isalnum(address[length]) || address[length] == u'+' || address[length] == u'-' || address[length] == u'.'))
    ++length;
  return length >= 2 && length < address.size() && address[length] == u':' && std::isalpha(address[0]);
}

// The URI of a page the suite names by its Windows path, or by an address.
// The suite's own file addresses are "file://" and such a path with forward
// slashes ("file://C:/Anim/Waves/index.html"), never encoded: their path is
// looked up as any other. An address of another scheme goes as it is.
std::string PageUri(LPCTSTR page) {
  const std::u16string_view given(page);
  constexpr std::u16string_view kFileScheme = u"file://";
  if (given.substr(0, kFileScheme.size()) == kFileScheme) return FileUri(page + kFileScheme.size());
  if (HasScheme(given)) return win32::ToUtf8(given);
  return FileUri(page);
}

QZR_STATUS Fire(QZR_WEBVIEW view, const std::string& script) {
  if (view) view->Run(script);
  return 0;
}

// A script's answer, waited for while the thread's messages run; the view
// stays until the wait ends even when a host deletes it meanwhile.
std::optional<std::string> AnswerOf(QZR_WEBVIEW view, const std::string& script) {
  if (!view) return std::nullopt;
  WebpaneView::Wait wait(view);
  return view->Evaluate(script);
}

// Runs a script and waits for the page to finish it.
QZR_STATUS Await(QZR_WEBVIEW view, const std::string& script) {
  AnswerOf(view, script);
  return 0;
}

std::string Statement(const char* function, const std::string& arguments) { return Call(function, arguments) + ";"; }

}  // namespace

extern "C" {

QZR_STATUS QZR_WEBPANE_Init() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  return 0;
}

QZR_STATUS QZR_WEBPANE_Release() { return 0; }

QZR_STATUS QZR_WEBPANE_CreateView(HWND parent, QZR_WEBVIEW* view, void*, HWND notify, LPARAM callbackValue,
                                  UINT message, void*, int loadFlag) {
  *view = new WebpaneView(parent, notify, message, callbackValue, LowByte(loadFlag));
  SetWindowLongPtr(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(*view));
  return 0;
}

QZR_STATUS QZR_WEBPANE_InitView(QZR_WEBVIEW view, int left, int top, int right, int bottom) {
  if (!view) return Status(1);
  return view->Init(RECT{left, top, right, bottom}) ? 0 : Status(1);
}

QZR_STATUS QZR_WEBPANE_Navigate(QZR_WEBVIEW view, LPCTSTR url) {
  if (!view || !url) return Status(1);
  WebpaneView::Wait wait(view);
  return view->Navigate(PageUri(url), kPageWaitMs) ? 0 : Status(1);
}

QZR_STATUS QZR_WEBPANE_SetSize(QZR_WEBVIEW view, int width, int height) {
  if (view) view->SetBounds(RECT{0, 0, width, height});
  return 0;
}

QZR_STATUS QZR_WEBPANE_DeleteView(QZR_WEBVIEW view) {
  if (!view) return 0;
  if (reinterpret_cast<QZR_WEBVIEW>(GetWindowLongPtr(view->parent, GWLP_USERDATA)) == view)
    SetWindowLongPtr(view->parent, GWLP_USERDATA, 0);
  WebpaneView::Release(view);
  return 0;
}

QZR_STATUS QZR_WEBPANE_ExecuteScript(QZR_WEBVIEW view, LPCTSTR script, int wait, LPTSTR* result) {
  if (!view || !script) return Status(kScriptFailed);
  const std::string text = win32::ToUtf8(script);
  if (!LowByte(wait)) return view->Run(text) ? 0 : Status(kScriptFailed);
  const std::optional<std::string> answer = AnswerOf(view, text);
  if (!answer) return Status(kScriptFailed);
  if (result != nullptr) {
    const std::u16string copy = win32::FromUtf8(*answer);
    *result = new char16_t[copy.size() + 1];
    std::copy(copy.c_str(), copy.c_str() + copy.size() + 1, *result);
  }
  return 0;
}

QZR_STATUS QZR_WEBPANE_FreeStringResult(LPTSTR* result) {
  if (result == nullptr || *result == nullptr) return 0;
  delete[] *result;
  *result = nullptr;
  return 0;
}

QZR_STATUS QZR_WEBPANE_GetDimensions(QZR_WEBVIEW view, int* width, int* height) {
  if (!view) return 0;
  WebpaneView::Wait wait(view);  // over both questions
  // The height is kept before the width is asked for.
  *height = static_cast<int>(LongOf(AnswerOf(view, "GetNominalHeight()")));
  *width = static_cast<int>(LongOf(AnswerOf(view, "GetNominalWidth()")));
  return 0;
}

QZR_STATUS QZR_WEBPANE_GetFrames(QZR_WEBVIEW view, int* count) {
  if (view) *count = static_cast<int>(LongOf(AnswerOf(view, "GetFramesCount()")));
  return 0;
}

QZR_STATUS QZR_WEBPANE_GotoFrame(QZR_WEBVIEW view, int frame) {
  return Await(view, Call("SetCurrentFrame", Number(frame + 1)));
}

QZR_STATUS QZR_WEBPANE_SetBGColor(QZR_WEBVIEW view, DWORD colour) {
  const std::string rgb = Number(static_cast<int>(colour / 65536)) + "," + Number(static_cast<int>(colour % 65536 / 256)) +
                          "," + Number(static_cast<int>(colour % 256));
  return Await(view, Call("setBackgroundcolor", "'rgb(" + rgb + ")'"));
}

QZR_STATUS QZR_WEBPANE_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom) {
  if (view) view->SetBounds(RECT{left, top, right, bottom});
  return 0;
}

QZR_STATUS QZR_WEBPANE_SetLoop(QZR_WEBVIEW view, int flag) { return Fire(view, Call("SetLoop", Flag(LowByte(flag)))); }
QZR_STATUS QZR_WEBPANE_SetMute(QZR_WEBVIEW view, BOOL flag) { return Fire(view, Call("SetMute", Flag(flag != FALSE))); }
QZR_STATUS QZR_WEBPANE_SetPause(QZR_WEBVIEW view, int flag) { return Fire(view, Call("SetPause", Flag(LowByte(flag)))); }
QZR_STATUS QZR_WEBPANE_SetReverse(QZR_WEBVIEW view, int flag) {
  return Fire(view, Call("SetReverse", Flag(LowByte(flag))));
}
QZR_STATUS QZR_WEBPANE_SetSpeed(QZR_WEBVIEW view, int speed) {
  return Fire(view, Call("SetSpeed", Decimal(static_cast<float>(speed) / 100.0f)));
}

QZR_STATUS QZR_WEBPANE_SetVisible(QZR_WEBVIEW view, int visible) {
  if (view) view->SetVisible(LowByte(visible));
  return 0;
}

QZR_STATUS QZR_YT_Create(HWND parent, QZR_WEBVIEW* view, int loadFlag, int64_t notify, UINT message) {
  QZR_WEBPANE_Init();
  QZR_WEBPANE_CreateView(parent, view, nullptr, nullptr, 0, 0, nullptr, loadFlag);
  (*view)->videoNotify = reinterpret_cast<HWND>(static_cast<intptr_t>(notify));
  (*view)->videoMessage = message;
  return 0;
}

QZR_STATUS QZR_YT_Init(QZR_WEBVIEW view, int left, int top, int right, int bottom, LPCTSTR pageFile) {
  if (!view || !pageFile) return kInitFailed;
  WebpaneView::Wait wait(view);
  // Only the page this call sets up may say it is ready.
  view->ClearVideoLoaded();
  if (!view->Init(RECT{left, top, right, bottom})) return kInitFailed;
  if (!view->Navigate(PageUri(pageFile), kPageWaitMs)) return kInitFailed;
  return view->RunAndAwaitVideoLoaded(Statement("load", Number(right) + "," + Number(bottom)), kPageWaitMs)
             ? 0
             : kInitFailed;
}

QZR_STATUS QZR_YT_AddVideo(QZR_WEBVIEW view, LPCTSTR videoId) {
  return Await(view, Call("addVideo", Quoted(videoId ? std::u16string_view(videoId) : std::u16string_view())));
}

QZR_STATUS QZR_YT_GetDuration(QZR_WEBVIEW view, float* seconds) {
  if (view && seconds) *seconds = FloatOf(AnswerOf(view, "getDuration()"));
  return 0;
}

QZR_STATUS QZR_YT_PlayVideo(QZR_WEBVIEW view) { return Await(view, "playVideo()"); }
QZR_STATUS QZR_YT_PauseVideo(QZR_WEBVIEW view) { return Await(view, "pauseVideo()"); }
QZR_STATUS QZR_YT_SetPosition(QZR_WEBVIEW view, float seconds) { return Await(view, Call("setPosition", Decimal(seconds))); }
QZR_STATUS QZR_YT_SetVolume(QZR_WEBVIEW view, int value) { return Await(view, Statement("setVolume", Number(value))); }
QZR_STATUS QZR_YT_SetOpacity(QZR_WEBVIEW view, int value) { return Await(view, Statement("setOpacity", Number(value))); }
QZR_STATUS QZR_YT_SetTunnel(QZR_WEBVIEW view, int value) { return Await(view, Statement("setTunnel", Number(value))); }
QZR_STATUS QZR_YT_SetBlur(QZR_WEBVIEW view, int value) { return Await(view, Statement("setBlur", Number(value))); }
QZR_STATUS QZR_YT_SetStretch(QZR_WEBVIEW view, int value) { return Await(view, Statement("setStretch", Number(value))); }
QZR_STATUS QZR_YT_SetSpeed(QZR_WEBVIEW view, int value) { return Await(view, Statement("setSpeed", Number(value))); }

QZR_STATUS QZR_YT_SetSize(QZR_WEBVIEW view, int width, int height) {
  return Await(view, Statement("setSize", Number(width) + "," + Number(height)));
}

QZR_STATUS QZR_YT_SetVisible(QZR_WEBVIEW view, BOOL visible) {
  if (view) view->SetVisible(visible != FALSE);
  return 0;
}

QZR_STATUS QZR_YT_CapturePreview(QZR_WEBVIEW view, int width, int height, int, DWORD* size, BYTE** buffer) {
  *size = 0;
  *buffer = nullptr;
  if (!view || width <= 0 || height <= 0) return 0;
  WebpaneView::Wait wait(view);
  const std::vector<uint8_t> jpeg = view->Snapshot(width, height);
  if (jpeg.empty()) return 0;
  *buffer = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, jpeg.size()));
  if (*buffer == nullptr) return 0;
  std::memcpy(*buffer, jpeg.data(), jpeg.size());
  *size = static_cast<DWORD>(jpeg.size());
  return 0;
}

// The four pairs that share one entry.
QZR_STATUS QZR_YT_GetPosition() __attribute__((alias("QZR_WEBPANE_Release")));
QZR_STATUS QZR_YT_Delete(QZR_WEBVIEW view) __attribute__((alias("QZR_WEBPANE_DeleteView")));
QZR_STATUS QZR_YT_WEBPANE_SetBGColor(QZR_WEBVIEW view, DWORD colour) __attribute__((alias("QZR_WEBPANE_SetBGColor")));
QZR_STATUS QZR_YT_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom)
    __attribute__((alias("QZR_WEBPANE_SetBounds")));

// The fixed ordinals: the main program takes 1 to 5 by number.
const AurelonOrdinalEntry* AurelonOrdinalTable() {
  static const AurelonOrdinalEntry table[] = {
      {1, "QZR_WEBPANE_Init"},           {2, "QZR_WEBPANE_Release"},        {3, "QZR_WEBPANE_CreateView"},
      {4, "QZR_WEBPANE_Navigate"},       {5, "QZR_WEBPANE_SetSize"},        {6, "QZR_WEBPANE_DeleteView"},
      {7, "QZR_WEBPANE_ExecuteScript"},  {8, "QZR_WEBPANE_FreeStringResult"}, {9, "QZR_WEBPANE_GetDimensions"},
      {10, "QZR_WEBPANE_GetFrames"},     {11, "QZR_WEBPANE_GotoFrame"},     {12, "QZR_WEBPANE_InitView"},
      {13, "QZR_WEBPANE_SetBGColor"},    {14, "QZR_WEBPANE_SetBounds"},     {15, "QZR_WEBPANE_SetLoop"},
      {16, "QZR_WEBPANE_SetMute"},       {17, "QZR_WEBPANE_SetPause"},      {18, "QZR_WEBPANE_SetReverse"},
      {19, "QZR_WEBPANE_SetSpeed"},      {20, "QZR_WEBPANE_SetVisible"},    {21, "QZR_YT_AddVideo"},
      {22, "QZR_YT_CapturePreview"},     {23, "QZR_YT_Create"},             {24, "QZR_YT_Delete"},
      {25, "QZR_YT_WEBPANE_SetBGColor"}, {26, "QZR_YT_GetDuration"},        {27, "QZR_YT_GetPosition"},
      {28, "QZR_YT_Init"},               {29, "QZR_YT_PauseVideo"},         {30, "QZR_YT_PlayVideo"},
      {31, "QZR_YT_SetBlur"},            {32, "QZR_YT_SetBounds"},          {33, "QZR_YT_SetOpacity"},
      {34, "QZR_YT_SetPosition"},        {35, "QZR_YT_SetSize"},            {36, "QZR_YT_SetSpeed"},
      {37, "QZR_YT_SetStretch"},         {38, "QZR_YT_SetTunnel"},          {39, "QZR_YT_SetVisible"},
      {40, "QZR_YT_SetVolume"},          {0, nullptr},
  };
  return table;
}

}  // extern "C"
