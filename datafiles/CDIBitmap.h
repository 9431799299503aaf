// A device-independent bitmap made from a bitmap resource of the program (or
// read from a ".bmp" file), drawn whole, stretched or in sections. Bitmaps of
// 8 bits per pixel or fewer carry their palette.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "mfc/CDC.h"
#include "mfc/CRect.h"

class CBmpPalette;

class CDIBitmap {
 public:
  CDIBitmap();
  virtual ~CDIBitmap();
  CDIBitmap(const CDIBitmap&) = delete;
  CDIBitmap& operator=(const CDIBitmap&) = delete;

  // Loads the program's bitmap resource and keeps it at 24 bits per pixel
  // (or its own depth when that is 8 or fewer); false when the resource is
  // missing or cannot be converted.
  bool LoadResource(LPCTSTR name);
  bool LoadResource(UINT id) { return LoadResource(MAKEINTRESOURCE(id)); }

  // The source rectangle is measured from the top of the picture.
  virtual void DrawSection(CDC* dc, const CRect& destination, const CRect& source);
  virtual void Stretch(CDC* dc, CPoint position, CSize size);
  virtual void Draw(CDC* dc, CPoint position);
  virtual bool LoadFile(LPCTSTR path);
  virtual bool LoadStream(std::istream& stream);
  virtual bool SaveFile(LPCTSTR path) const;
  virtual bool SaveStream(std::ostream& stream) const;

  int GetWidth() const;
  int GetHeight() const;
  int GetBitsPerPixel() const;
  // 2, 16 or 256 for 1, 4 and 8 bits per pixel; else 0.
  int GetPalEntries() const;
  const BITMAPINFO* GetHeaderPtr() const;
  const BYTE* GetPixelPtr() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  const CBmpPalette* GetPalette() const { return m_palette.get(); }

  // The colour-table entries that a header describes: the used-colour count,
  // or 2 to the power of the bit count when that is 0 (none above 8 bits).
  static int ColourTableSize(const BITMAPINFOHEADER& header);

 private:
  void RebuildPalette();
  // Selects and realises the palette for a draw, and puts the old one back.
  class PaletteScope;

  std::vector<BYTE> m_info;    // BITMAPINFOHEADER and the colour table
  std::vector<BYTE> m_pixels;  // bottom row first, rows padded to 32 bits
  std::unique_ptr<CBmpPalette> m_palette;
};
