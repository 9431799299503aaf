// The stimulus display: a back buffer (a 32-bit DIB section) into which the
// control draws each frame, and its presentation, stretched into the
// control's window or copied onto the full-screen "Stim Window". Present
// draws into the window's surface on the caller's thread and tells the
// screen at once, so the protocol thread's frames need no round trip
// through the user-interface thread.
#pragma once

#include <memory>
#include <string>

#include "controls/Stimulux/media/CStimPicture.h"

class CStimDisplay {
 public:
  CStimDisplay() = default;
  virtual ~CStimDisplay() { DestroyObjects(); }
  CStimDisplay(const CStimDisplay&) = delete;
  CStimDisplay& operator=(const CStimDisplay&) = delete;

  // Covers `monitor` with `window` and makes a back buffer of its size.
  HRESULT CreateFullScreen(HWND window, HMONITOR monitor);
  // A back buffer of width by height, shown stretched over the window's
  // client area.
  HRESULT CreateWindowed(HWND window, int width, int height);
  void UpdateBounds();
  HRESULT Present();
  // Fills the back buffer with a GDI colour (0x00BBGGRR), converted through
  // the back buffer's red, green and blue masks.
  HRESULT Clear(COLORREF colour);
  // The bitmap file `name`, stretched to width by height (0: its own size).
  // The name is a file only: the host programs on this platform are plain
  // executables with no bitmap resources to look a name up in.
  HRESULT CreatePicture(std::unique_ptr<CStimPicture>* picture, const std::u16string& name, int width, int height);
  virtual HRESULT DestroyObjects();

  // Drawing on the back buffer.
  HRESULT BltPicture(const CStimPicture& picture, const RECT& target);
  HRESULT ColorFill(const RECT& target, DWORD pixel);

  bool Windowed() const { return windowed_; }
  HWND Window() const { return window_; }

 private:
  HRESULT MakeBackBuffer(int width, int height);

  HWND window_ = nullptr;
  bool windowed_ = true;
  HBITMAP back_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  SIZE size_{0, 0};
  RECT windowRect_{};
};
