// The picture of a screen that lies beside its file as "<name>.jpg": the
// two-monitor desktop in miniature, two primary monitors wide and one high,
// white, with the screen window's client area where it lies on the desktop,
// a divider between the halves and a black border. Lists of the suite show
// it as the screen's thumbnail.
#pragma once

#include <cstdint>

#include "gdi/GdiTypes.h"
#include "mfc/CString.h"
#include "win32/WinTypes.h"

class CScreenCapture {
 public:
  struct Request {
    HWND window = nullptr;
    CString baseName;  // the path without ".jpg"
    int thumbnailWidth = 356;
    int topMargin = 0;     // rows at the top of the client area left out
    int bottomMargin = 0;  // and at its bottom
  };

  CScreenCapture();
  virtual ~CScreenCapture();
  CScreenCapture(const CScreenCapture&) = delete;
  CScreenCapture& operator=(const CScreenCapture&) = delete;

  // The picture from what the window paints itself; the file is written
  // whole or nothing is.
  void CaptureWindow(Request request);
  // The picture from what the desktop shows where the window's client area
  // lies (a window whose contents another surface draws).
  void CaptureDesktop(Request request);

  static int ThumbnailHeight(int width) { return ((width / 2) * 3) / 4; }

 private:
  // The canvas of the whole desktop as a bitmap, scaled, lined and saved.
  void SaveThumbnail(HBITMAP desktop, const Request& request);

  ULONG_PTR m_token = 0;
};
