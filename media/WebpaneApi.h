// The exports of the web view library Webpane: a web page in a child
// window's place, driven by page scripts, whose web messages come back as
// posted window messages. The library (plugins/Webpane) defines them; the
// web video renderer, the players and the HTML5 page functions of this
// folder and of dialogs/ sit below it and reach them by name at run time
// through WebpaneExports() (WebpaneLibrary.h), never by linking it. Every
// export answers a 64-bit status word whose low half is 0; the high half
// carries a result where the export says so (StatusOf reads it). A view
// that could not be made (no display host) answers as one that is not
// ready: scripts are refused at once, captures are empty.
// The exports keep fixed ordinals (the library's AurelonOrdinalTable);
// four pairs share one entry: Release and YT_GetPosition, DeleteView and
// YT_Delete, SetBGColor and YT_WEBPANE_SetBGColor, SetBounds and
// YT_SetBounds.
#pragma once

#include <cstdint>

#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

struct WebpaneView;
using QZR_WEBVIEW = WebpaneView*;
using QZR_STATUS = int64_t;

// The result an export put in its status word's high half.
constexpr int32_t StatusOf(QZR_STATUS status) { return static_cast<int32_t>(static_cast<uint64_t>(status) >> 32); }

// The notifications a view posts to its notify window (wParam; lParam 0).
enum : int { kWebpaneReady = 1, kWebpaneLoaded = 2 };

// The events a video page posts (wParam; lParam is 0 but for progress).
enum : int {
  kPageUnstarted = -1,
  kPageEnded = 0,
  kPagePlaying = 1,
  kPagePaused = 2,
  kPageCued = 5,
  kPageError = 100,
  kPageProgress = 1000,  // lParam: duration seconds << 16 | position seconds
};

extern "C" {

QZR_STATUS QZR_WEBPANE_Init();                                               // 1
QZR_STATUS QZR_WEBPANE_Release();                                            // 2
// loadFlag (low byte): a navigation completes when the page sends
// "MediaLoaded"; clear: when the document has loaded (a failed load too).
QZR_STATUS QZR_WEBPANE_CreateView(HWND parent, QZR_WEBVIEW* view, void* reserved, HWND notify, LPARAM callbackValue,
                                  UINT message, void* reserved2, int loadFlag);  // 3
// High half 0 when the page loaded within 5000 ms, else 1.
QZR_STATUS QZR_WEBPANE_Navigate(QZR_WEBVIEW view, LPCTSTR url);                 // 4
QZR_STATUS QZR_WEBPANE_SetSize(QZR_WEBVIEW view, int width, int height);        // 5
QZR_STATUS QZR_WEBPANE_DeleteView(QZR_WEBVIEW view);                            // 6
// High half: 0 when the view took the script (and, waiting, answered it
// within 5000 ms), else non-zero. With wait and result, *result gets the
// answer's JSON text, freed with QZR_WEBPANE_FreeStringResult.
QZR_STATUS QZR_WEBPANE_ExecuteScript(QZR_WEBVIEW view, LPCTSTR script, int wait, LPTSTR* result);  // 7
QZR_STATUS QZR_WEBPANE_FreeStringResult(LPTSTR* result);                       // 8
QZR_STATUS QZR_WEBPANE_GetDimensions(QZR_WEBVIEW view, int* width, int* height);  // 9
QZR_STATUS QZR_WEBPANE_GetFrames(QZR_WEBVIEW view, int* count);                 // 10
QZR_STATUS QZR_WEBPANE_GotoFrame(QZR_WEBVIEW view, int frame);                  // 11
// High half 1 when no view could be brought up.
QZR_STATUS QZR_WEBPANE_InitView(QZR_WEBVIEW view, int left, int top, int right, int bottom);  // 12
QZR_STATUS QZR_WEBPANE_SetBGColor(QZR_WEBVIEW view, DWORD colour);              // 13
QZR_STATUS QZR_WEBPANE_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom);  // 14
QZR_STATUS QZR_WEBPANE_SetLoop(QZR_WEBVIEW view, int flag);                     // 15
QZR_STATUS QZR_WEBPANE_SetMute(QZR_WEBVIEW view, BOOL flag);                    // 16
QZR_STATUS QZR_WEBPANE_SetPause(QZR_WEBVIEW view, int flag);                    // 17
QZR_STATUS QZR_WEBPANE_SetReverse(QZR_WEBVIEW view, int flag);                  // 18
QZR_STATUS QZR_WEBPANE_SetSpeed(QZR_WEBVIEW view, int speed);                   // 19
QZR_STATUS QZR_WEBPANE_SetVisible(QZR_WEBVIEW view, int visible);               // 20

QZR_STATUS QZR_YT_AddVideo(QZR_WEBVIEW view, LPCTSTR videoId);                  // 21
// The view as a JPEG of exactly width x height in a LocalAlloc block the
// caller frees with LocalFree; size 0 and no block when nothing was
// captured (at once for a view that is not ready).
QZR_STATUS QZR_YT_CapturePreview(QZR_WEBVIEW view, int width, int height, int ignored, DWORD* size,
                                 BYTE** buffer);                                // 22
QZR_STATUS QZR_YT_Create(HWND parent, QZR_WEBVIEW* view, int loadFlag, int64_t notify, UINT message);  // 23
QZR_STATUS QZR_YT_Delete(QZR_WEBVIEW view);                                     // 24
QZR_STATUS QZR_YT_WEBPANE_SetBGColor(QZR_WEBVIEW view, DWORD colour);           // 25
QZR_STATUS QZR_YT_GetDuration(QZR_WEBVIEW view, float* seconds);                // 26
QZR_STATUS QZR_YT_GetPosition();                                                // 27
// Status 0 when the page loaded and set itself up ("YTLOADED") in time,
// else 1 in both halves.
QZR_STATUS QZR_YT_Init(QZR_WEBVIEW view, int left, int top, int right, int bottom, LPCTSTR pageFile);  // 28
QZR_STATUS QZR_YT_PauseVideo(QZR_WEBVIEW view);                                 // 29
QZR_STATUS QZR_YT_PlayVideo(QZR_WEBVIEW view);                                  // 30
QZR_STATUS QZR_YT_SetBlur(QZR_WEBVIEW view, int value);                         // 31
QZR_STATUS QZR_YT_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom);  // 32
QZR_STATUS QZR_YT_SetOpacity(QZR_WEBVIEW view, int value);                      // 33
QZR_STATUS QZR_YT_SetPosition(QZR_WEBVIEW view, float seconds);                 // 34
QZR_STATUS QZR_YT_SetSize(QZR_WEBVIEW view, int width, int height);             // 35
QZR_STATUS QZR_YT_SetSpeed(QZR_WEBVIEW view, int value);                        // 36
QZR_STATUS QZR_YT_SetStretch(QZR_WEBVIEW view, int value);                      // 37
QZR_STATUS QZR_YT_SetTunnel(QZR_WEBVIEW view, int value);                       // 38
QZR_STATUS QZR_YT_SetVisible(QZR_WEBVIEW view, BOOL visible);                   // 39
QZR_STATUS QZR_YT_SetVolume(QZR_WEBVIEW view, int value);                       // 40

}  // extern "C"
