// A JPEG's bytes made a bitmap as the lists show their pictures, through the
// libraries alone: decoded by FreeImage, made 32-bit and handed to GDI as a
// device-independent bitmap.
#pragma once

#include <cstddef>

#include "gdi/FreeImageApi.h"
#include "gdi/Gdi.h"

// Null when the bytes hold no picture of the size asked.
inline HBITMAP BareBitmapOfJpeg(BYTE* bytes, size_t length, unsigned width, unsigned height) {
  FIMEMORY* stream = FreeImage_OpenMemory(bytes, static_cast<DWORD>(length));
  FIBITMAP* decoded = FreeImage_LoadFromMemory(FIF_JPEG, stream, 0);
  FreeImage_CloseMemory(stream);
  if (!decoded) return nullptr;
  if (FreeImage_GetWidth(decoded) != width || FreeImage_GetHeight(decoded) != height) {
    FreeImage_Unload(decoded);
    return nullptr;
  }
  FIBITMAP* picture = FreeImage_ConvertTo32Bits(decoded);
  FreeImage_Unload(decoded);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, FreeImage_GetInfoHeader(picture), CBM_INIT, FreeImage_GetBits(picture),
                                  FreeImage_GetInfo(picture), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  FreeImage_Unload(picture);
  return bitmap;
}
