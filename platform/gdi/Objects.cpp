// Creating, selecting, inspecting and deleting drawing objects.
#include <cstring>

#include "gdi/DeviceContext.h"
#include "gdi/Stock.h"
#include "win32/WinError.h"

using namespace gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  return Make<HPEN, Pen>(static_cast<UINT>(style), width, color);
}

// The width of a LOGPEN is a POINT of which only x counts; y is ignored.
HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) { return Make<HBRUSH, Brush>(BS_SOLID, color); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return Make<HBRUSH, Brush>(BS_HATCHED, color, hatch);
}

// The brush is given the bitmap object itself, not its handle, and so shares in its ownership.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto pattern = LookupAs<Bitmap>(bitmap);
  if (!pattern) return nullptr;
  return Make<HBRUSH, Brush>(BS_PATTERN, RGB(0, 0, 0), 0, pattern);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  // lbHatch is read according to the style: a hatch number for BS_HATCHED, a bitmap handle for
  // BS_PATTERN. A style not listed gives a solid brush of lbColor.
  switch (brush->lbStyle) {
    // This is the shared stock brush, not a new one; DeleteObject reports success for it and
    // leaves it in place.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return CreateSolidBrush(brush->lbColor);
  }
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return nullptr;
  return Make<HFONT, Font>(*font);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCTSTR faceName) {
  // Zeroing the structure also ends the face name, because the copy below writes no terminator.
  LOGFONT font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = static_cast<BYTE>(italic);
  font.lfUnderline = static_cast<BYTE>(underline);
  font.lfStrikeOut = static_cast<BYTE>(strikeOut);
  font.lfCharSet = static_cast<BYTE>(charSet);
  font.lfOutPrecision = static_cast<BYTE>(outPrecision);
  font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) {
    // With LF_FACESIZE at 32, a name of 40 characters is cut to 31 and the last element stays
    // zero. A null name leaves the face name empty.
    const size_t length = std::min<size_t>(std::char_traits<char16_t>::length(faceName), LF_FACESIZE - 1);
    std::char_traits<char16_t>::copy(font.lfFaceName, faceName, length);
  }
  return CreateFontIndirect(&font);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette) return nullptr;
  // The entries are copied out of the caller's array, which must really hold palNumEntries of
  // them; the structure can be freed afterwards.
  std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return Make<HPALETTE, Palette>(std::move(entries));
}

// The last argument, which asks for a background palette, has no effect. The result is the address
// of the palette selected before, or null when there was none.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  auto dc = LookupDc(hdc);
  auto selected = LookupAs<Palette>(palette);
  if (!dc || !selected) return nullptr;
  HPALETTE previous = reinterpret_cast<HPALETTE>(dc->State().palette.get());
  dc->State().palette = selected;
  return previous;
}

// There is no palette to map: a valid DC reports 0 changed entries, an unknown one GDI_ERROR.
UINT RealizePalette(HDC hdc) { return LookupDc(hdc) ? 0 : GDI_ERROR; }

// Both handles are looked up before anything changes, so a bad one leaves the DC as it was. The
// slots of the DC state hold shared pointers, so a selected object is kept alive by the DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  auto dc = LookupDc(hdc);
  auto object = Lookup(handle);
  if (!dc || !object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DcState& state = dc->State();
  auto swap = [](auto& slot, auto replacement) -> HGDIOBJ {
    // The old address must be read before the slot is overwritten, because it is what the caller
    // later selects back.
    HGDIOBJ previous = slot.get();
    slot = std::move(replacement);
    return previous;
  };
  switch (object->Type()) {
    case OBJ_PEN: return swap(state.pen, std::static_pointer_cast<Pen>(object));
    case OBJ_BRUSH: return swap(state.brush, std::static_pointer_cast<Brush>(object));
    case OBJ_FONT: return swap(state.font, std::static_pointer_cast<Font>(object));
    case OBJ_BITMAP:
      // Only a memory DC can take a bitmap; for others the result is null and the last error is
      // not set here.
      if (!dc->IsMemory()) return nullptr;
      return swap(state.bitmap, std::static_pointer_cast<Bitmap>(object));
    case OBJ_REGION:
      // For a region the result is the code SelectClipRgn returns, cast to a handle. It is not an
      // earlier region and must not be selected back.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = LookupDc(hdc);
  if (!dc) return nullptr;
  const DcState& state = dc->State();
  switch (type) {
    case OBJ_PEN: return state.pen.get();
    case OBJ_BRUSH: return state.brush.get();
    case OBJ_FONT: return state.font.get();
    case OBJ_PAL: return state.palette.get();
    // An empty bitmap slot is reported as the stock bitmap, so a DC without a bitmap of its own
    // still gives a handle.
    case OBJ_BITMAP: return state.bitmap ? state.bitmap.get() : StockBitmap().get();
    default: return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto object = Lookup(handle);
  if (!object) return FALSE;
  // Stock objects are shared, so deleting one does nothing but counts as success.
  if (object->IsStock()) return TRUE;
  // Device contexts go with DeleteDC.
  if (object->Type() == OBJ_DC || object->Type() == OBJ_MEMDC) return FALSE;
  object.reset();  // held here, it could not be kept for reuse
  return Unregister(handle) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  auto object = Lookup(handle);
  return object ? object->Type() : 0;
}

namespace {

template <class T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  // Without a buffer the caller is asking how much room the value needs. With one, the smaller of
  // the two sizes is copied and returned: a palette's two-byte count asked for with a size of 64
  // gives 2.
  if (!buffer) return sizeof(T);
  const int count = std::min<int>(size, sizeof(T));
  std::memcpy(buffer, &value, count);
  return count;
}

// Answers with a BITMAP, or with a DIBSECTION when the bitmap is a DIB and the caller's buffer has
// room for all of it.
int BitmapInfo(Bitmap& bitmap, int size, LPVOID buffer) {
  BITMAP info{};
  info.bmType = 0;
  info.bmWidth = bitmap.Width();
  info.bmHeight = bitmap.Height();
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(bitmap.BitsPixel());
  if (const DibFormat* dib = bitmap.Dib()) {
    info.bmWidthBytes = static_cast<LONG>(dib->Stride());
    info.bmBits = bitmap.DibBits();
  } else {
    // Rows of a bitmap that is not a DIB are counted in whole 16-bit words. At 1 bit per pixel, 17
    // pixels give (17 + 15) / 16 = 2 words, so 4 bytes.
    info.bmWidthBytes = ((bitmap.Width() * bitmap.BitsPixel() + 15) / 16) * 2;
  }
  // A null buffer takes this way too, so a size query reports sizeof(BITMAP) even for a DIB.
  if (!bitmap.Dib() || size < static_cast<int>(sizeof(DIBSECTION)) || !buffer) return CopyOut(info, size, buffer);
  DIBSECTION section{};
  section.dsBm = info;
  BITMAPINFOHEADER& h = section.dsBmih;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bitmap.Width();
  // A negative height is how the header says that the first row in memory is the top one.
  h.biHeight = bitmap.Dib()->TopDown() ? -bitmap.Height() : bitmap.Height();
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bitmap.BitsPixel());
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(bitmap.Dib()->ImageSize());
  return CopyOut(section, size, buffer);
}

}  // namespace

int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = Lookup(handle);
  if (!object) return 0;
  switch (object->Type()) {
    case OBJ_PEN: {
      auto& pen = static_cast<Pen&>(*object);
      return CopyOut(LOGPEN{pen.FullStyle(), POINT{pen.Width(), 0}, pen.Color()}, size, buffer);
    }
    case OBJ_BRUSH: {
      auto& brush = static_cast<Brush&>(*object);
      // A pattern brush gives its bitmap in the hatch field, the same field CreateBrushIndirect
      // reads it from.
      const ULONG_PTR hatch = brush.Style() == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(brush.Pattern().get())
                                                          : static_cast<ULONG_PTR>(brush.Hatch());
      return CopyOut(LOGBRUSH{brush.Style(), brush.Color(), hatch}, size, buffer);
    }
    case OBJ_FONT: return CopyOut(static_cast<Font&>(*object).Log(), size, buffer);
    case OBJ_BITMAP: return BitmapInfo(static_cast<Bitmap&>(*object), size, buffer);
    case OBJ_PAL: {
      // For a palette the answer is the number of entries, not the entries themselves.
      const WORD count = static_cast<WORD>(static_cast<Palette&>(*object).Entries().size());
      return CopyOut(count, size, buffer);
    }
    default: return 0;
  }
}
