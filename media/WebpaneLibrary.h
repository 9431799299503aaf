// The web view library Webpane as the folders below it reach it: loaded by
// name at run time and its exports resolved once, for every caller in the
// process (the web video renderer, the players, the HTML5 page functions of
// dialogs/). Webpane sits above media/ and dialogs/, so they never link it.
//
// A library that cannot be found, or that lacks an export, leaves no null
// pointer behind: the export answers kWebpaneMissing (1 in both halves,
// what the library itself answers for a view that could not be brought
// up), so the callers' checks see a failed call and a view handle that
// stays null.
#pragma once

#include "media/WebpaneApi.h"
#include "win32/WinTypes.h"

inline constexpr QZR_STATUS kWebpaneMissing = (QZR_STATUS{1} << 32) | 1;

class WebpaneLibrary {
 public:
  // Loads the library by its Windows name (as LoadLibrary looks for it,
  // then beside the suite's platform libraries) and resolves the exports.
  explicit WebpaneLibrary(LPCTSTR libraryName);
  // The library stays for the life of the process: its views and the web
  // engine's threads may outlive any one caller.
  ~WebpaneLibrary() = default;
  WebpaneLibrary(const WebpaneLibrary&) = delete;
  WebpaneLibrary& operator=(const WebpaneLibrary&) = delete;

  // True when the library was found (its exports may still be missing).
  bool IsLoaded() const { return module_ != nullptr; }

  decltype(&::QZR_WEBPANE_Init) QZR_WEBPANE_Init;
  decltype(&::QZR_WEBPANE_Release) QZR_WEBPANE_Release;
  decltype(&::QZR_WEBPANE_CreateView) QZR_WEBPANE_CreateView;
  decltype(&::QZR_WEBPANE_Navigate) QZR_WEBPANE_Navigate;
  decltype(&::QZR_WEBPANE_SetSize) QZR_WEBPANE_SetSize;
  decltype(&::QZR_WEBPANE_DeleteView) QZR_WEBPANE_DeleteView;
  decltype(&::QZR_WEBPANE_ExecuteScript) QZR_WEBPANE_ExecuteScript;
  decltype(&::QZR_WEBPANE_FreeStringResult) QZR_WEBPANE_FreeStringResult;
  decltype(&::QZR_WEBPANE_GetDimensions) QZR_WEBPANE_GetDimensions;
  decltype(&::QZR_WEBPANE_GetFrames) QZR_WEBPANE_GetFrames;
  decltype(&::QZR_WEBPANE_GotoFrame) QZR_WEBPANE_GotoFrame;
  decltype(&::QZR_WEBPANE_InitView) QZR_WEBPANE_InitView;
  decltype(&::QZR_WEBPANE_SetBGColor) QZR_WEBPANE_SetBGColor;
  decltype(&::QZR_WEBPANE_SetBounds) QZR_WEBPANE_SetBounds;
  decltype(&::QZR_WEBPANE_SetLoop) QZR_WEBPANE_SetLoop;
  decltype(&::QZR_WEBPANE_SetMute) QZR_WEBPANE_SetMute;
  decltype(&::QZR_WEBPANE_SetPause) QZR_WEBPANE_SetPause;
  decltype(&::QZR_WEBPANE_SetReverse) QZR_WEBPANE_SetReverse;
  decltype(&::QZR_WEBPANE_SetSpeed) QZR_WEBPANE_SetSpeed;
  decltype(&::QZR_WEBPANE_SetVisible) QZR_WEBPANE_SetVisible;

  decltype(&::QZR_YT_AddVideo) QZR_YT_AddVideo;
  decltype(&::QZR_YT_CapturePreview) QZR_YT_CapturePreview;
  decltype(&::QZR_YT_Create) QZR_YT_Create;
  decltype(&::QZR_YT_Delete) QZR_YT_Delete;
  decltype(&::QZR_YT_WEBPANE_SetBGColor) QZR_YT_WEBPANE_SetBGColor;
  decltype(&::QZR_YT_GetDuration) QZR_YT_GetDuration;
  decltype(&::QZR_YT_GetPosition) QZR_YT_GetPosition;
  decltype(&::QZR_YT_Init) QZR_YT_Init;
  decltype(&::QZR_YT_PauseVideo) QZR_YT_PauseVideo;
  decltype(&::QZR_YT_PlayVideo) QZR_YT_PlayVideo;
  decltype(&::QZR_YT_SetBlur) QZR_YT_SetBlur;
  decltype(&::QZR_YT_SetBounds) QZR_YT_SetBounds;
  decltype(&::QZR_YT_SetOpacity) QZR_YT_SetOpacity;
  decltype(&::QZR_YT_SetPosition) QZR_YT_SetPosition;
  decltype(&::QZR_YT_SetSize) QZR_YT_SetSize;
  decltype(&::QZR_YT_SetSpeed) QZR_YT_SetSpeed;
  decltype(&::QZR_YT_SetStretch) QZR_YT_SetStretch;
  decltype(&::QZR_YT_SetTunnel) QZR_YT_SetTunnel;
  decltype(&::QZR_YT_SetVisible) QZR_YT_SetVisible;
  decltype(&::QZR_YT_SetVolume) QZR_YT_SetVolume;

 private:
  HMODULE module_;
};

// The process's Webpane, loaded on the first call from whichever thread
// makes it; every later call answers the same exports.
const WebpaneLibrary& WebpaneExports();
