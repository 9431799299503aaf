/*
 * Each way to create or load a bitmap passes the new handle to Attach and returns its answer, so
 * callers test one BOOL for the whole step.
 */
#pragma once

#include "mfc/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
 public:
  // Bitmap resources come from gdi::SetImageResourceLoader.
  BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
  BOOL LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(nullptr, name)); }
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  // The const GetObject call fills only the header fields, such as size and depth, not the pixels.
  int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
};
