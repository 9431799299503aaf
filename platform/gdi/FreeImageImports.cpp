// The forwarders that gdi/FreeImageApi.h renames FreeImage's functions to.
// Each finds its function the first time it is called; the first of them
// opens the library. Without the library no picture is read, written or
// made: every call answers as FreeImage does for a picture it cannot read
// (no bitmap, no format, nothing done).
#include <atomic>
#include <type_traits>

#include "gdi/FreeImageApi.h"
#include "win32/SystemLibrary.h"

namespace {

const win32::SystemLibrary& Library() {
  static const win32::SystemLibrary library(AURELON_FREEIMAGE_LIBRARY);
  return library;
}

template <class Result>
Result Missing() {
  if constexpr (std::is_same_v<Result, FREE_IMAGE_FORMAT>) {
    return FIF_UNKNOWN;
  } else if constexpr (!std::is_void_v<Result>) {
    return Result{};
  }
}

}  // namespace

// name: the suite's name of the function, which the header renames to the
// forwarder's; #name stays the library's own.
#define AURELON_FREEIMAGE_IMPORT(Result, name, parameters, arguments)   \
  extern "C" Result DLL_CALLCONV name parameters {                      \
    static const auto function = Library().Find<decltype(name)>(#name); \
    if (function == nullptr) return Missing<Result>();                  \
    return function arguments;                                          \
  }

AURELON_FREEIMAGE_IMPORT(BOOL, FreeImage_AcquireMemory, (FIMEMORY * stream, BYTE** data, DWORD* size),
                         (stream, data, size))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_Allocate,
                         (int width, int height, int bpp, unsigned red, unsigned green, unsigned blue),
                         (width, height, bpp, red, green, blue))
AURELON_FREEIMAGE_IMPORT(void, FreeImage_CloseMemory, (FIMEMORY * stream), (stream))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_ColorQuantize, (FIBITMAP * dib, FREE_IMAGE_QUANTIZE quantize),
                         (dib, quantize))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_ConvertFromRawBits,
                         (BYTE * bits, int width, int height, int pitch, unsigned bpp, unsigned red,
                          unsigned green, unsigned blue, BOOL topDown),
                         (bits, width, height, pitch, bpp, red, green, blue, topDown))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_ConvertTo24Bits, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_ConvertTo32Bits, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(BOOL, FreeImage_FIFSupportsReading, (FREE_IMAGE_FORMAT format), (format))
AURELON_FREEIMAGE_IMPORT(BOOL, FreeImage_FillBackground, (FIBITMAP * dib, const void* color, int options),
                         (dib, color, options))
AURELON_FREEIMAGE_IMPORT(unsigned, FreeImage_GetBPP, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(BYTE*, FreeImage_GetBits, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(FREE_IMAGE_COLOR_TYPE, FreeImage_GetColorType, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(unsigned, FreeImage_GetColorsUsed, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(FREE_IMAGE_FORMAT, FreeImage_GetFIFFromFilename, (const char* filename), (filename))
AURELON_FREEIMAGE_IMPORT(FREE_IMAGE_FORMAT, FreeImage_GetFIFFromFormat, (const char* format), (format))
AURELON_FREEIMAGE_IMPORT(FREE_IMAGE_FORMAT, FreeImage_GetFileType, (const char* filename, int size),
                         (filename, size))
AURELON_FREEIMAGE_IMPORT(FREE_IMAGE_FORMAT, FreeImage_GetFileTypeFromHandle,
                         (FreeImageIO * io, fi_handle handle, int size), (io, handle, size))
AURELON_FREEIMAGE_IMPORT(FREE_IMAGE_FORMAT, FreeImage_GetFileTypeFromMemory, (FIMEMORY * stream, int size),
                         (stream, size))
AURELON_FREEIMAGE_IMPORT(unsigned, FreeImage_GetHeight, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(FREE_IMAGE_TYPE, FreeImage_GetImageType, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(BITMAPINFO*, FreeImage_GetInfo, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(BITMAPINFOHEADER*, FreeImage_GetInfoHeader, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(RGBQUAD*, FreeImage_GetPalette, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(unsigned, FreeImage_GetPitch, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(BOOL, FreeImage_GetPixelColor, (FIBITMAP * dib, unsigned x, unsigned y, RGBQUAD* value),
                         (dib, x, y, value))
AURELON_FREEIMAGE_IMPORT(BYTE*, FreeImage_GetScanLine, (FIBITMAP * dib, int scanline), (dib, scanline))
AURELON_FREEIMAGE_IMPORT(unsigned, FreeImage_GetWidth, (FIBITMAP * dib), (dib))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_Load, (FREE_IMAGE_FORMAT format, const char* filename, int flags),
                         (format, filename, flags))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_LoadFromHandle,
                         (FREE_IMAGE_FORMAT format, FreeImageIO* io, fi_handle handle, int flags),
                         (format, io, handle, flags))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_LoadFromMemory,
                         (FREE_IMAGE_FORMAT format, FIMEMORY* stream, int flags), (format, stream, flags))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_MakeThumbnail, (FIBITMAP * dib, int maxPixelSize, BOOL convert),
                         (dib, maxPixelSize, convert))
AURELON_FREEIMAGE_IMPORT(FIMEMORY*, FreeImage_OpenMemory, (BYTE * data, DWORD size), (data, size))
AURELON_FREEIMAGE_IMPORT(BOOL, FreeImage_Paste, (FIBITMAP * destination, FIBITMAP* source, int left, int top,
                                                 int alpha),
                         (destination, source, left, top, alpha))
AURELON_FREEIMAGE_IMPORT(FIBITMAP*, FreeImage_Rescale, (FIBITMAP * dib, int width, int height,
                                                        FREE_IMAGE_FILTER filter),
                         (dib, width, height, filter))
AURELON_FREEIMAGE_IMPORT(BOOL, FreeImage_Save, (FREE_IMAGE_FORMAT format, FIBITMAP* dib, const char* filename,
                                                int flags),
                         (format, dib, filename, flags))
AURELON_FREEIMAGE_IMPORT(BOOL, FreeImage_SaveToMemory, (FREE_IMAGE_FORMAT format, FIBITMAP* dib,
                                                        FIMEMORY* stream, int flags),
                         (format, dib, stream, flags))
AURELON_FREEIMAGE_IMPORT(void, FreeImage_Unload, (FIBITMAP * dib), (dib))

// The library starts itself when it is opened and shuts when the process
// ends. A program's own start and shut, which count up and down on top of
// that, are passed on only while the library is open: a program that starts
// it and never reads a picture does not open it for that.
namespace {

// The program's starts passed on and not yet shut.
std::atomic<int> startsPassedOn{0};

}  // namespace

extern "C" void DLL_CALLCONV FreeImage_Initialise(BOOL localPluginsOnly) {
  if (!Library().IsOpen()) return;
  static const auto function = Library().Find<decltype(FreeImage_Initialise)>("FreeImage_Initialise");
  if (function == nullptr) return;
  function(localPluginsOnly);
  ++startsPassedOn;
}

extern "C" void DLL_CALLCONV FreeImage_DeInitialise() {
  int passedOn = startsPassedOn.load();
  do {
    if (passedOn == 0) return;
  } while (!startsPassedOn.compare_exchange_weak(passedOn, passedOn - 1));
  static const auto function = Library().Find<decltype(FreeImage_DeInitialise)>("FreeImage_DeInitialise");
  function();
}
