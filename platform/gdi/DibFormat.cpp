/*
 * Parses bitmap headers into a pixel layout and converts single rows between that layout and
 * 32-bit words with red in bits 16 to 23 and blue lowest. From checks a header, starts from the
 * defaults of Rgb, then overrides the channel masks or loads the colour table. ReadRow and
 * WriteRow pick a path by depth: indices go through the colour table, 16-bit and unusual 32-bit
 * pixels through the masks, and the rest are moved byte by byte. Both take the address of one row,
 * which the caller finds with Row or its own stride, and rely on the buffers covering the
 * requested pixels.
 */
#include "gdi/DibFormat.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace gdi {
namespace {

uint32_t Xrgb(BYTE r, BYTE g, BYTE b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// Scales a masked channel to eight bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
  // An absent channel reads as 0. Going on would shift by 32 and divide by a maximum of 0.
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t raw = (value & mask) >> shift;
  const uint32_t max = (1u << bits) - 1;
  // Adding half the maximum rounds to the nearest value. For five bits, 16 becomes (4080 + 15) /
  // 31 = 132 and 31 becomes 255, so full intensity stays full.
  return (raw * 255 + max / 2) / max;
}

uint32_t Unchannel(uint32_t eight, uint32_t mask) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = (1u << std::popcount(mask)) - 1;
  // The reverse of Channel, again rounded: 132 in a five-bit channel gives (4092 + 127) / 255 =
  // 16, which is then moved up to the position of the mask.
  return ((eight * max + 127) / 255) << shift;
}

}  // namespace

std::optional<DibFormat> DibFormat::From(const BITMAPINFO* info, UINT usage) {
  if (!info) return std::nullopt;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // A negative height is valid and means top-down rows, so just zero is refused, while the width
  // has to be positive.
  if (h.biWidth <= 0 || h.biHeight == 0) return std::nullopt;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return std::nullopt;
  DibFormat format = Rgb(h.biWidth, std::abs(h.biHeight), bpp, h.biHeight < 0);
  const BYTE* afterHeader = reinterpret_cast<const BYTE*>(info) + h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    if (bpp != 16 && bpp != 32) return std::nullopt;
    const DWORD* masks = reinterpret_cast<const DWORD*>(afterHeader);
    for (int i = 0; i < 3; ++i) format.masks_[i] = masks[i];
  }
  if (bpp <= 8) {
    // Zero stands for a full table, 16 entries at 4 bits. A shorter table is allowed; ReadRow
    // shows indices past its end as black.
    const size_t count = h.biClrUsed ? h.biClrUsed : (size_t{1} << bpp);
    format.colors_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      if (usage == DIB_PAL_COLORS) {
        // Spreads the entries evenly from black to white: entry 5 of 16 is 5 * 255 / 15 = 85. The
        // inner test avoids dividing by zero for a table of one entry.
        const BYTE grey = static_cast<BYTE>(i * 255 / (count > 1 ? count - 1 : 1));
        format.colors_[i] = Xrgb(grey, grey, grey);
        continue;
      }
      // Entries are found by biSize and not through bmiColors, so a table behind a longer header
      // is still read from the right place.
      const RGBQUAD& q = reinterpret_cast<const RGBQUAD*>(afterHeader)[i];
      format.colors_[i] = Xrgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
  }
  return format;
}

UINT DibFormat::SetColors(UINT start, UINT count, const RGBQUAD* colors) {
  if (colors == nullptr || start >= colors_.size()) return 0;
  // The check on start above keeps this subtraction from wrapping. In a table of 256, start 250
  // and count 10 set 6 entries.
  const UINT set = std::min<UINT>(count, static_cast<UINT>(colors_.size()) - start);
  for (UINT i = 0; i < set; ++i) colors_[start + i] = Xrgb(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue);
  return set;
}

void DibFormat::SetColorCount(size_t count) { colors_.resize(count, Xrgb(0, 0, 0)); }

// Performs no checks of its own. Depths 4 and 8 come back with an empty colour table, which From
// fills in afterwards.
DibFormat DibFormat::Rgb(int width, int height, int bitsPerPixel, bool topDown) {
  DibFormat format;
  format.width_ = width;
  format.height_ = height;
  format.bpp_ = bitsPerPixel;
  format.topDown_ = topDown;
  // Five bits per channel is the layout of 16-bit pixels that bring no masks; From overwrites
  // these for BI_BITFIELDS.
  if (bitsPerPixel == 16) {
    format.masks_[0] = 0x7C00;
    format.masks_[1] = 0x03E0;
    format.masks_[2] = 0x001F;
  }
  if (bitsPerPixel == 1) format.colors_ = {Xrgb(0, 0, 0), Xrgb(255, 255, 255)};
  return format;
}

const uint8_t* DibFormat::Row(const void* bits, int row) const {
  // Bottom-up memory starts with the lowest picture row, so in a 10-row DIB the top row is memory
  // row 9.
  const int memoryRow = topDown_ ? row : height_ - 1 - row;
  return static_cast<const uint8_t*>(bits) + Stride() * memoryRow;
}

uint8_t* DibFormat::Row(void* bits, int row) const {
  return const_cast<uint8_t*>(Row(static_cast<const void*>(bits), row));
}

uint32_t DibFormat::FromMasked(uint32_t value) const {
  return 0xFF000000u | (Channel(value, masks_[0]) << 16) | (Channel(value, masks_[1]) << 8) |
         Channel(value, masks_[2]);
}

uint32_t DibFormat::ToMasked(uint32_t xrgb) const {
  // Bits outside the three masks come out as zero, so the fourth byte of the input is lost on this
  // path.
  return Unchannel((xrgb >> 16) & 0xFF, masks_[0]) | Unchannel((xrgb >> 8) & 0xFF, masks_[1]) |
         Unchannel(xrgb & 0xFF, masks_[2]);
}

// Compares squared distances over blue, green and red and ignores the top byte. On a tie the
// lowest index wins, and an empty table gives 0. The whole table is walked for each pixel written.
uint8_t DibFormat::NearestIndex(uint32_t xrgb) const {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < colors_.size(); ++i) {
    long distance = 0;
    for (int shift : {0, 8, 16}) {
      const long d = static_cast<long>((xrgb >> shift) & 0xFF) - static_cast<long>((colors_[i] >> shift) & 0xFF);
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = static_cast<int>(i);
  }
  return static_cast<uint8_t>(best);
}

void DibFormat::ReadRow(const uint8_t* source, uint32_t* xrgb, int first, int count) const {
  for (int i = 0; i < count; ++i) {
    const int x = first + i;
    switch (bpp_) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp_;
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 has shift 4 and pixel 3
        // has shift 0, both in byte 1.
        const int shift = 8 - bpp_ * (x % perByte + 1);
        const size_t index = (source[x / perByte] >> shift) & ((1 << bpp_) - 1);
        xrgb[i] = index < colors_.size() ? colors_[index] : Xrgb(0, 0, 0);
        break;
      }
      case 16:
        xrgb[i] = FromMasked(source[x * 2] | (source[x * 2 + 1] << 8));
        break;
      case 24:
        xrgb[i] = Xrgb(source[x * 3 + 2], source[x * 3 + 1], source[x * 3]);
        break;
      default: {
        uint32_t value;
        // Copied instead of read through a pointer cast, because nothing guarantees that the row
        // is aligned for a 32-bit load.
        __builtin_memcpy(&value, source + x * 4, 4);
        // Plain 32-bit rows keep their fourth byte: it is the alpha that
        // AlphaBlend reads.
        xrgb[i] = masks_[0] == 0xFF0000 && masks_[1] == 0xFF00 && masks_[2] == 0xFF ? value : FromMasked(value);
      }
    }
  }
}

void DibFormat::WriteRow(const uint32_t* xrgb, uint8_t* dest, int first, int count) const {
  for (int i = 0; i < count; ++i) {
    const int x = first + i;
    switch (bpp_) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp_;
        const int shift = 8 - bpp_ * (x % perByte + 1);
        const uint8_t mask = static_cast<uint8_t>(((1 << bpp_) - 1) << shift);
        // Several pixels share a byte, so it is read, the bits of this pixel are cleared, and the
        // new index is put in. Neighbours outside the requested range keep their value.
        dest[x / perByte] = static_cast<uint8_t>((dest[x / perByte] & ~mask) | (NearestIndex(xrgb[i]) << shift));
        break;
      }
      case 16: {
        const uint32_t value = ToMasked(xrgb[i]);
        dest[x * 2] = value & 0xFF;
        dest[x * 2 + 1] = (value >> 8) & 0xFF;
        break;
      }
      case 24:
        dest[x * 3] = xrgb[i] & 0xFF;
        dest[x * 3 + 1] = (xrgb[i] >> 8) & 0xFF;
        dest[x * 3 + 2] = (xrgb[i] >> 16) & 0xFF;
        break;
      default: {
        const uint32_t value =
            masks_[0] == 0xFF0000 && masks_[1] == 0xFF00 && masks_[2] == 0xFF ? xrgb[i] : ToMasked(xrgb[i]);
        __builtin_memcpy(dest + x * 4, &value, 4);
      }
    }
  }
}

}  // namespace gdi
