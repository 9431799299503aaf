// The exports of the web view library Webpane (plugins/Webpane), which the
// main program links: a web page in a child window's place, driven by page
// scripts, whose web messages come back as posted window messages. Declared
// here, below the library, because the web video renderer of this folder
// calls them. Every export answers 0 unless it says otherwise; a view that
// could not be made (no display host) answers as one that is not ready:
// scripts go nowhere, waits run out, captures are empty.
#pragma once

#include <cstdint>

#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

struct WebpaneView;
using QZR_WEBVIEW = WebpaneView*;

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

int QZR_WEBPANE_Init();
int QZR_WEBPANE_Release();
// loadFlag 1: a navigation completes when the page sends "MediaLoaded";
// 0: when the document has loaded.
int QZR_WEBPANE_CreateView(HWND parent, QZR_WEBVIEW* view, void* reserved, HWND notify, LPARAM callbackValue,
                           UINT message, void* reserved2, int loadFlag);
int QZR_WEBPANE_InitView(QZR_WEBVIEW view, int left, int top, int right, int bottom);
// Not 0 when the navigation completed within 5000 ms.
int QZR_WEBPANE_Navigate(QZR_WEBVIEW view, LPCTSTR url);
int QZR_WEBPANE_GetDimensions(QZR_WEBVIEW view, int* width, int* height);
int QZR_WEBPANE_GetFrames(QZR_WEBVIEW view, int* count);
int QZR_WEBPANE_SetLoop(QZR_WEBVIEW view, int flag);
int QZR_WEBPANE_SetPause(QZR_WEBVIEW view, int flag);
int QZR_WEBPANE_SetReverse(QZR_WEBVIEW view, int flag);
int QZR_WEBPANE_SetMute(QZR_WEBVIEW view, int flag);
int QZR_WEBPANE_SetSpeed(QZR_WEBVIEW view, int speed);
int QZR_WEBPANE_GotoFrame(QZR_WEBVIEW view, int frame);
int QZR_WEBPANE_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom);
int QZR_WEBPANE_SetVisible(QZR_WEBVIEW view, BOOL visible);
int QZR_WEBPANE_DeleteView(QZR_WEBVIEW view);

int QZR_YT_Create(HWND parent, QZR_WEBVIEW* view, int loadFlag, int64_t notify, UINT message);
// 0 when the page loaded and set itself up ("YTLOADED") in time.
int QZR_YT_Init(QZR_WEBVIEW view, int left, int top, int width, int height, LPCTSTR pageFile);
int QZR_YT_AddVideo(QZR_WEBVIEW view, LPCTSTR videoId);
int QZR_YT_PlayVideo(QZR_WEBVIEW view);
int QZR_YT_PauseVideo(QZR_WEBVIEW view);
int QZR_YT_SetPosition(QZR_WEBVIEW view, float seconds);
int QZR_YT_SetVolume(QZR_WEBVIEW view, int value);
int QZR_YT_SetOpacity(QZR_WEBVIEW view, int value);
int QZR_YT_SetTunnel(QZR_WEBVIEW view, int value);
int QZR_YT_SetBlur(QZR_WEBVIEW view, int value);
int QZR_YT_SetStretch(QZR_WEBVIEW view, int value);
int QZR_YT_SetSpeed(QZR_WEBVIEW view, int value);
int QZR_YT_SetBounds(QZR_WEBVIEW view, int left, int top, int right, int bottom);
int QZR_YT_SetSize(QZR_WEBVIEW view, int width, int height);
int QZR_YT_SetVisible(QZR_WEBVIEW view, BOOL visible);
int QZR_YT_Delete(QZR_WEBVIEW view);
// The view as a JPEG of width x height in a LocalAlloc block the caller
// frees with LocalFree; size 0 and no block when nothing was captured.
int QZR_YT_CapturePreview(QZR_WEBVIEW view, int width, int height, int ignored, DWORD* size, BYTE** buffer);

}  // extern "C"
