// The engine's one in-memory picture: an owned FreeImage bitmap with the
// conversions the media engine needs (frame copies from the render thread,
// letterboxed thumbnails, pictures carried as text in the media catalogue).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/FreeImageApi.h"

class IStringSerializer;

class CFreeImage {
 public:
  CFreeImage() = default;
  ~CFreeImage() { Free(); }
  CFreeImage(const CFreeImage&) = delete;
  CFreeImage& operator=(const CFreeImage&) = delete;

  // The serializer must outlive the text operations that use it.
  void SetSerializer(IStringSerializer* serializer) { m_serializer = serializer; }
  void Free();

  unsigned GetWidth() const;
  unsigned GetHeight() const;
  // The bottom pixel row first, as FreeImage stores it; null when empty.
  uint8_t* GetBits() const;
  FIBITMAP* Bitmap() const { return m_bitmap; }

  void ConvertTo32Bits();
  // A frame read back from OpenGL (blue, green, red, alpha; bottom row
  // first) becomes a 24-bit picture: rescaled to exactly the target size when
  // both are given, a thumbnail whose longer side is the target width when
  // only that is, the frame's own size when the target width is 0.
  bool SetFromFrame(const uint8_t* pixels, unsigned width, unsigned height, unsigned targetWidth,
                    unsigned targetHeight);
  // A decoded video frame (top row first) letterboxed into a black box of
  // the target size, centred, its aspect ratio kept.
  bool SetFromPixelsFitted(const uint8_t* pixels, unsigned width, unsigned height, unsigned targetWidth,
                           unsigned targetHeight);

  // Decodes the text and loads it when it holds a JPEG or a PNG picture;
  // anything else leaves no picture. Without `pixels`, only the picture's
  // header is read: its size and kind, which is all a check of them needs.
  void LoadFromText(const std::string& text, bool pixels = true);
  // Empty text when there is no picture, no serializer, an unknown format
  // name or the encoding fails.
  std::string SaveToText(const char* formatName) const;
  void LoadFromMemory(const uint8_t* bytes, size_t length, bool pixels = true);
  bool SaveToMemory(FREE_IMAGE_FORMAT format, std::vector<uint8_t>& bytes) const;
  // The format FreeImage sees in the bytes' signature.
  static FREE_IMAGE_FORMAT FormatOfMemory(const uint8_t* bytes, size_t length);

  // A screen bitmap of the picture; the caller deletes it.
  HBITMAP CreateBitmapHandle() const;

 private:
  void Replace(FIBITMAP* bitmap);

  IStringSerializer* m_serializer = nullptr;
  FIBITMAP* m_bitmap = nullptr;
};

// A colour of the visible spectrum for a fraction 0..1 (380 to 780 nm), as a
// colour reference with red in the low byte.
uint32_t SpectrumColor(double fraction);
