// The video effect filter's work on one RGB24 frame in place: a square box
// blur, a brightness shift and a contrast stretch, each treating the blue,
// green and red bytes alike. Rows are width x 3 bytes of pixels followed by
// padding up to the stride; padding is never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The filter's four parameters, in the order its interface hands them over.
struct VideoFilterParams {
  int32_t blur = 0;         // 0 or less: none; else the strength 1..100
  int32_t brightness = 50;  // 50: unchanged
  int32_t contrast = 50;    // 50: unchanged
  int32_t enabled = 1;      // low byte 0: the frame is blanked
};
static_assert(sizeof(VideoFilterParams) == 16);

namespace videofilter {

// The RGB24 row stride: width x 3 bytes rounded up to 4.
size_t Stride(int width);

// The odd box size of a blur strength: 1 to 41.
int BlurKernel(int blur);

// The blur's work: sums of k pixels along each row, kept between frames.
struct BlurWork {
  std::vector<uint32_t> rowSums;
  std::vector<uint32_t> columnSums;
  // Room for a frame of this size; false when it is too large to have.
  bool Reserve(int width, int height);
};

// Replaces each pixel by the per-channel mean of the k x k pixels around
// it, edges replicated, rounded to the nearest value (halves up). Sums run
// along rows, then down columns, so the cost does not grow with k.
// `length` bytes are valid; a shorter frame, or a work too small for it,
// is left alone (false).
bool BoxBlur(uint8_t* frame, int width, int height, size_t length, int k, BlurWork& work);

// Adds ((brightness - 50) x 512) / 100 to each pixel byte, limited to
// 0..255, up to `length` bytes.
void Brightness(uint8_t* frame, int width, int height, size_t length, int brightness);

// Stretches each pixel byte away from 128 (contrast above 50) or towards
// it (below), limited to 0..255, up to `length` bytes.
void Contrast(uint8_t* frame, int width, int height, size_t length, int contrast);

// The three in order, or a blank frame when the low byte of enabled is 0.
void ApplyEffects(uint8_t* frame, int width, int height, size_t length, const VideoFilterParams& params,
                  BlurWork& work);

}  // namespace videofilter
