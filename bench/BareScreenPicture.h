// The designer's picture of a screen made in bare FreeImage: the window's
// client area between its bars (a fill of the screen's colour: the floor
// paints no window) framed black and white on a white desktop of two
// monitors, the desktop scaled to the picture's size, the line between the
// monitors and the border drawn, and the JPEG saved.
#pragma once

#include <string>

#include "acquisition/SharedHelpers.h"
#include "designer/CScreenCapture.h"
#include "gdi/FreeImageApi.h"
#include "win32/Window.h"

// The monitors' size and where the window's client strip lies among them.
struct BarePictureLayout {
  BarePictureLayout(HWND window, int topMargin, int bottomMargin) {
    bool primaryIsLeft = true;
    GetMonitorLayout(monitorWidth, monitorHeight, primaryIsLeft);
    ::GetClientRect(window, &strip);
    POINT origin{};
    ::ClientToScreen(window, &origin);
    strip.bottom -= topMargin + bottomMargin;
    OffsetRect(&strip, origin.x + (primaryIsLeft ? 0 : monitorWidth), origin.y);
  }
  int monitorWidth = 0, monitorHeight = 0;
  RECT strip{};
};

// A pixel of a 24-bit picture.
inline void SetPicturePixel(FIBITMAP* picture, int x, int y, RGBQUAD colour) {
  BYTE* pixel = FreeImage_GetScanLine(picture, y) + 3 * x;
  pixel[0] = colour.rgbBlue;
  pixel[1] = colour.rgbGreen;
  pixel[2] = colour.rgbRed;
}

// A framed rectangle of a 24-bit picture: its border pixels set.
inline void FramePictureRect(FIBITMAP* picture, int left, int top, int width, int height, RGBQUAD colour) {
  for (int x = left; x < left + width; ++x)
    for (int y : {top, top + height - 1}) SetPicturePixel(picture, x, y, colour);
  for (int y = top; y < top + height; ++y)
    for (int x : {left, left + width - 1}) SetPicturePixel(picture, x, y, colour);
}

// The picture of the window laid out so, `width` pixels wide, saved as JPEG.
inline void BareScreenPicture(const BarePictureLayout& layout, int width, const std::string& file) {
  const RECT& client = layout.strip;
  const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
  FIBITMAP* strip = FreeImage_Allocate(clientWidth, clientHeight, 24);
  const RGBQUAD blue{255, 0, 0, 0}, black{0, 0, 0, 0}, white{255, 255, 255, 0};
  FreeImage_FillBackground(strip, &blue);
  FramePictureRect(strip, 0, 0, clientWidth, clientHeight, black);
  FramePictureRect(strip, 1, 1, clientWidth - 2, clientHeight - 2, white);
  FIBITMAP* desktop = FreeImage_Allocate(2 * layout.monitorWidth, layout.monitorHeight, 24);
  FreeImage_FillBackground(desktop, &white);
  FreeImage_Paste(desktop, strip, client.left, client.top, 256);
  FreeImage_Unload(strip);
  const int height = CScreenCapture::ThumbnailHeight(width);
  FIBITMAP* picture = FreeImage_Rescale(desktop, width, height, FILTER_BILINEAR);
  FreeImage_Unload(desktop);
  for (int y = 0; y < height; ++y) {
    SetPicturePixel(picture, width / 2, y, black);
    SetPicturePixel(picture, width / 2 + 1, y, white);
  }
  FramePictureRect(picture, 0, 0, width, height, black);
  FreeImage_Save(FIF_JPEG, picture, file.c_str(), JPEG_QUALITYSUPERB);
  FreeImage_Unload(picture);
}

