/*
 * Changes frames of three bytes per pixel in place: ApplyEffects either blanks the frame or runs
 * blur, brightness and contrast in that order. Each effect skips the padding at the end of a row.
 * The blur needs work space reserved beforehand for the frame size; without it the frame goes on
 * unblurred to the other two.
 */
#include "VideoFrameEffects.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace videofilter {

namespace {

uint8_t Clamp(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Calls change(byte) for each pixel byte of the frame within length.
template <class Change>
void ForEachPixelByte(uint8_t* frame, int width, int height, size_t length, Change change) {
  const size_t stride = Stride(width), rowBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    const size_t start = stride * static_cast<size_t>(y);
    // A short buffer ends the walk here, and the row it breaks off in is changed only as far as it
    // goes.
    if (start >= length) return;
    uint8_t* row = frame + start;
    const size_t count = std::min(rowBytes, length - start);
    for (size_t i = 0; i < count; ++i) row[i] = change(row[i]);
  }
}

}  // namespace

// Rounds up to a multiple of four: 5 pixels take 15 bytes and give 16.
size_t Stride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }

// The width is made odd so that the box has a centre pixel: 50 gives 20 and then 21, 100 gives 41,
// and 1 gives 1, which BoxBlur turns away.
int BlurKernel(int blur) {
  const int k = std::clamp(blur, 1, 100) * 40 / 100;
  return k % 2 == 0 ? k + 1 : k;
}

bool BlurWork::Reserve(int width, int height) {
  // Emptied first, so that after a failed call BoxBlur finds too little space and declines.
  rowSums.clear();
  columnSums.clear();
  if (width <= 0 || height <= 0) return false;
  const uint64_t rowBytes = static_cast<uint64_t>(width) * 3;
  const uint64_t cells = rowBytes * static_cast<uint64_t>(height);
  // A 41-wide box of 255s sums to 428,655 per pixel: 32 bits hold it.
  if (cells > (uint64_t{1} << 31)) return false;
  try {
    rowSums.resize(cells);
    columnSums.resize(rowBytes);
  } catch (const std::bad_alloc&) {
    rowSums.clear();
    columnSums.clear();
    return false;
  }
  return true;
}

bool BoxBlur(uint8_t* frame, int width, int height, size_t length, int k, BlurWork& work) {
  if (width <= 0 || height <= 0 || k <= 1) return false;
  const size_t stride = Stride(width), rowBytes = static_cast<size_t>(width) * 3;
  // The last row may lack its padding: 5 by 2 pixels need 16 + 15 = 31 bytes.
  const uint64_t needed = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height - 1) + rowBytes;
  if (length < needed || work.rowSums.size() < rowBytes * static_cast<size_t>(height)) return false;
  const int half = k / 2;
  // Each row: the sum of k pixels around each pixel, per channel.
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = frame + stride * static_cast<size_t>(y);
    uint32_t* sums = work.rowSums.data() + rowBytes * static_cast<size_t>(y);
    for (int channel = 0; channel < 3; ++channel) {
      // Beyond the edges the border pixel repeats, so each box has k values per row and the
      // division by k * k holds at the borders too.
      const auto at = [&](int x) { return row[std::clamp(x, 0, width - 1) * 3 + channel]; };
      uint32_t sum = 0;
      for (int x = -half; x <= half; ++x) sum += at(x);
      for (int x = 0; x < width; ++x) {
        sums[x * 3 + channel] = sum;
        // The window slides by one pixel, taking in one value and dropping one, so the cost does
        // not grow with k.
        sum += at(x + half + 1);
        sum -= at(x - half);
      }
    }
  }
  // Down the columns: a running sum of k row sums gives the box's sum.
  const auto rowOf = [&](int y) { return work.rowSums.data() + rowBytes * static_cast<size_t>(std::clamp(y, 0, height - 1)); };
  std::fill(work.columnSums.begin(), work.columnSums.end(), 0u);
  for (int y = -half; y <= half; ++y) {
    const uint32_t* sums = rowOf(y);
    for (size_t i = 0; i < rowBytes; ++i) work.columnSums[i] += sums[i];
  }
  const uint32_t area = static_cast<uint32_t>(k) * static_cast<uint32_t>(k);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = frame + stride * static_cast<size_t>(y);
    const uint32_t* enter = rowOf(y + half + 1);
    const uint32_t* leave = rowOf(y - half);
    for (size_t i = 0; i < rowBytes; ++i) {
      // Half the area is added to round to nearest: with k = 3, a sum of 14 gives (14 + 4) / 9 =
      // 2. Overwriting the frame is fine here, as this pass reads only the stored sums.
      row[i] = static_cast<uint8_t>((work.columnSums[i] + area / 2) / area);
      // The difference may wrap below zero, but unsigned arithmetic brings the sum out right.
      work.columnSums[i] += enter[i] - leave[i];
    }
  }
  return true;
}

void Brightness(uint8_t* frame, int width, int height, size_t length, int brightness) {
  if (brightness == 50) return;
  // 75 adds 128, 0 subtracts 256 and 100 adds 256, so either end drives every byte to its limit.
  const int offset = (brightness - 50) * 512 / 100;
  ForEachPixelByte(frame, width, height, length, [offset](uint8_t byte) { return Clamp(byte + offset); });
}

void Contrast(uint8_t* frame, int width, int height, size_t length, int contrast) {
  if (contrast == 50) return;
  // The factor runs from 0 at 0 through 1 at 50 to 7 at 100. At 75 it is 4, so a byte of 148
  // becomes 20 * 4 + 128 = 208, while 128 never moves.
  const double factor = contrast > 50 ? 1.0 + 6.0 * (contrast - 50) / 50.0 : 1.0 - (50 - contrast) / 50.0;
  ForEachPixelByte(frame, width, height, length, [factor](uint8_t byte) {
    return Clamp(static_cast<int>((byte - 128) * factor) + 128);
  });
}

void ApplyEffects(uint8_t* frame, int width, int height, size_t length, const VideoFilterParams& params,
                  BlurWork& work) {
  // Only the low byte counts: 0x100 is off.
  if ((params.enabled & 0xFF) == 0) {
    std::memset(frame, 0, length);
    return;
  }
  if (params.blur > 0) BoxBlur(frame, width, height, length, BlurKernel(params.blur), work);
  Brightness(frame, width, height, length, params.brightness);
  Contrast(frame, width, height, length, params.contrast);
}

}  // namespace videofilter
