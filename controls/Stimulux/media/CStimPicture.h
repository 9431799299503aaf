// A stimulus picture: a 32-bit surface holding a bitmap drawn at the size
// the control asked for, with its name and colour key.
#pragma once

#include <string>

#include "gdi/Gdi.h"
#include "win32/HResult.h"

class CStimPicture {
 public:
  CStimPicture(int width, int height);
  ~CStimPicture();
  CStimPicture(const CStimPicture&) = delete;
  CStimPicture& operator=(const CStimPicture&) = delete;

  bool HasSurface() const { return dc_ != nullptr; }
  // Stretches the bitmap's rectangle (x, y, width, height; 0 for the
  // bitmap's own size) over the whole surface.
  HRESULT DrawBitmap(HBITMAP bitmap, int x, int y, int width, int height);
  HRESULT SetColorKey(COLORREF colour);
  // The surface's pixel value for a GDI colour (0xFFFFFFFF for CLR_INVALID).
  DWORD ConvertColor(COLORREF colour) const;

  HDC Dc() const { return dc_; }
  SIZE Size() const { return size_; }
  std::u16string name;

 private:
  HBITMAP surface_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  SIZE size_{0, 0};
  bool colorKeyed_ = false;
  DWORD colorKey_ = 0;
};
