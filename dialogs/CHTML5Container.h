// The HTML5 animation player: a local web page that animates itself by
// script, shown in a web view laid over a window of its host. Each player
// operation becomes one or two calls of the web view library, which runs a
// function of the page; those functions are the contract with the content.
// The player has no window of its own.
#pragma once

#include <string>

#include "dialogs/CQZPlayerControl.h"
#include "dialogs/WebpaneFunctions.h"

class CHTML5Container : public CQZPlayerControl {
 public:
  static constexpr UINT kNotifyMessage = 6024;
  // The notification (wParam) telling that the page's frames are known
  // anew: its host reads the frame count again.
  static constexpr WPARAM kFramesChanged = 4;
  static constexpr int kNominalFrameRate = 12000;

  CHTML5Container(UINT notifyMessage, HWND hostWindow, bool ownWindow);
  ~CHTML5Container() override;
  CHTML5Container(const CHTML5Container&) = delete;
  CHTML5Container& operator=(const CHTML5Container&) = delete;

  // Places a visible, empty web view on `host` over the rectangle (client
  // co-ordinates); called before any other operation.
  int CreateView(int unused, int left, int top, int right, int bottom, HWND host);

  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void Open(LPCWSTR path) override;
  int GetFrameCount() override;
  void SetLoop(int loop) override;
  void SetSpeed(int speed) override;
  void GotoFrame(int frame) override;
  int GetFrameRate() override { return kNominalFrameRate; }
  void EnableSound(int enable) override;
  void SetMute(int mute) override;
  void SetBounds(int left, int top, int right, int bottom) override;

  // Places the page in the box (left, top)-(right, bottom) of the host:
  // scaled to fit with its proportions kept, or at its own size, centred.
  void FitView(int right, int bottom, bool fit, int left, int top);

  // The URL a content path opens: a folder gets its "index.html".
  static std::u16string PageUrl(const std::u16string& path);

  const RECT& Bounds() const { return bounds_; }
  UINT NominalWidth() const { return nominalWidth_; }
  UINT NominalHeight() const { return nominalHeight_; }

 private:
  const WebpaneFunctions& Library() const { return *library_; }

  const WebpaneFunctions* library_;
  WebpaneHandle view_ = nullptr;
  UINT nominalWidth_ = 0;
  UINT nominalHeight_ = 0;
  RECT bounds_{0, 0, 0, 0};
  UINT notifyMessage_;
  HWND hostWindow_;
  bool ownWindow_;
};
