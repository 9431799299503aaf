/*
 * Fills one table of function pointers with captureless lambdas, each forwarding to the matching
 * library export and reducing its status word to the int the player expects. Callers fetch the
 * table through Webpane() and pass the opaque handle back in; View() turns it into the library's
 * own type. A single file-wide pointer decides whether that table or a substitute answers.
 */
#include "dialogs/WebpaneFunctions.h"

#include "media/WebpaneLibrary.h"

namespace {

QZR_WEBVIEW View(WebpaneHandle view) { return static_cast<QZR_WEBVIEW>(view); }

// The exports answer a status word whose low half is the call's own
// result.
int Result(QZR_STATUS status) { return static_cast<int>(static_cast<uint64_t>(status) & 0xFFFFFFFFu); }

// The web view library, loaded by name, as the player calls it.
const WebpaneFunctions kLoadedLibrary = {
    [] { return Result(WebpaneExports().QZR_WEBPANE_Init()); },
    [] { return Result(WebpaneExports().QZR_WEBPANE_Release()); },
    [](HWND parent, WebpaneHandle* view, int, HWND notify, void* callbackValue, UINT message, int, int loadFlag) {
      // Starts null because *view is written whatever the status says: a call that makes no view
      // hands back null, not a stray value.
      QZR_WEBVIEW made = nullptr;
      // The two reserved ints are dropped and null goes in their places; the callback pointer
      // travels as an LPARAM.
      const QZR_STATUS status = WebpaneExports().QZR_WEBPANE_CreateView(
          parent, &made, nullptr, notify, reinterpret_cast<LPARAM>(callbackValue), message, nullptr, loadFlag);
      *view = made;
      return Result(status);
    },
    [](WebpaneHandle view, int left, int top, int right, int bottom) {
      return Result(WebpaneExports().QZR_WEBPANE_InitView(View(view), left, top, right, bottom));
    },
    // The library tells a navigation that did not complete in its status
    // word's high half; the player's table answers non-zero for one that did.
    [](WebpaneHandle view, LPCWSTR url) {
      // The sense is inverted here: a zero high half gives 1, anything else 0.
      return StatusOf(WebpaneExports().QZR_WEBPANE_Navigate(View(view), url)) == 0 ? 1 : 0;
    },
    [](WebpaneHandle view, UINT* width, UINT* height) {
      // The export writes ints while the table promises UINTs, so a negative size would come out
      // huge: -1 becomes 4294967295.
      int w = 0, h = 0;
      const QZR_STATUS status = WebpaneExports().QZR_WEBPANE_GetDimensions(View(view), &w, &h);
      *width = static_cast<UINT>(w);
      *height = static_cast<UINT>(h);
      return Result(status);
    },
    [](WebpaneHandle view, int* count) { return Result(WebpaneExports().QZR_WEBPANE_GetFrames(View(view), count)); },
    [](WebpaneHandle view, int flag) { return Result(WebpaneExports().QZR_WEBPANE_SetLoop(View(view), flag)); },
    [](WebpaneHandle view, int flag) { return Result(WebpaneExports().QZR_WEBPANE_SetPause(View(view), flag)); },
    [](WebpaneHandle view, int flag) { return Result(WebpaneExports().QZR_WEBPANE_SetReverse(View(view), flag)); },
    [](WebpaneHandle view, int flag) { return Result(WebpaneExports().QZR_WEBPANE_SetMute(View(view), flag)); },
    [](WebpaneHandle view, int speed) { return Result(WebpaneExports().QZR_WEBPANE_SetSpeed(View(view), speed)); },
    [](WebpaneHandle view, int frame) { return Result(WebpaneExports().QZR_WEBPANE_GotoFrame(View(view), frame)); },
    [](WebpaneHandle view, int left, int top, int right, int bottom) {
      return Result(WebpaneExports().QZR_WEBPANE_SetBounds(View(view), left, top, right, bottom));
    },
    [](WebpaneHandle view, BOOL visible) {
      return Result(WebpaneExports().QZR_WEBPANE_SetVisible(View(view), visible));
    },
    [](WebpaneHandle view) { return Result(WebpaneExports().QZR_WEBPANE_DeleteView(View(view))); },
};

// Not owned: a table set here must outlive its use.
const WebpaneFunctions* g_webpane = nullptr;

}  // namespace

// Chosen afresh at each call, so a pointer kept from earlier does not follow a later SetWebpane.
const WebpaneFunctions* Webpane() { return g_webpane != nullptr ? g_webpane : &kLoadedLibrary; }

void SetWebpane(const WebpaneFunctions* functions) { g_webpane = functions; }
