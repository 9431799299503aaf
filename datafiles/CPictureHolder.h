// Owns one loaded picture (BMP, JPEG, GIF, PNG, ICO: what the image decoder
// reads) and renders it into a rectangle of a device context.
#pragma once

#include "mfc/CBitmap.h"
#include "mfc/CDC.h"
#include "mfc/CRect.h"

class CPictureHolder {
 public:
  // The picture resource of type "IMAGE" with that number, from the
  // program's image resources; the previous picture is released first.
  bool LoadFromResource(UINT id);
  // Read with writing by others denied; false when the file cannot be
  // opened or holds no picture.
  bool LoadFromFile(LPCTSTR path);
  bool HasPicture() const { return m_picture.GetSafeHandle() != nullptr; }
  void Release() { m_picture.DeleteObject(); }

  // The picture's size in device pixels; (0, 0) without a picture.
  CSize GetSize(CDC* dc = nullptr) const;
  // Draws the picture into the rectangle (its own size at (0, 0) for an
  // all-zero rectangle). Without a picture the rectangle is filled with the
  // active-caption colour and the answer is false.
  bool Render(CDC* dc, const CRect& rect) const;

 private:
  bool Take(HANDLE bitmap);

  CBitmap m_picture;
};
