/*
 * Converts between scroll positions and pixels along a bar: ScrollThumbOf places the thumb, and
 * ScrollPositionAt and ScrollPartAt build on its result, so drags and presses agree with it.
 */
#include "win32/ScrollBarGeometry.h"

#include <algorithm>

#include "win32/CtlConstants.h"

namespace win32 {
namespace {

// The last position the thumb can take: the one that shows the range's end
// at the page's end.
int HighestPosition(const SCROLLINFO& info) {
  // Range 0 to 99 with page 10 gives 90; with page 0 it gives 99.
  return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

}  // namespace

// For length 132, range 0 to 99, page 10 and position 45: track 100, size 10, travel 90, span 90,
// so the thumb starts at 16 + 45 = 61.
ScrollThumb ScrollThumbOf(int length, const SCROLLINFO& info) {
  const int track = std::max(0, length - 2 * kScrollArrowSize);
  const int range = std::max(info.nMax - info.nMin + 1, 1);
  const int size = info.nPage ? std::max(kScrollMinimumThumb, track * static_cast<int>(info.nPage) / range)
                              : kScrollArrowSize;
  const int travel = std::max(track - size, 0);
  // At least 1, as it is the divisor below.
  const int span = std::max(HighestPosition(info) - info.nMin, 1);
  return ScrollThumb{kScrollArrowSize + (info.nPos - info.nMin) * travel / span, size};
}

int ScrollPositionAt(int length, const SCROLLINFO& info, int offset) {
  const ScrollThumb thumb = ScrollThumbOf(length, info);
  const int travel = std::max(length - 2 * kScrollArrowSize - thumb.size, 1);
  const int highest = HighestPosition(info);
  const int position = info.nMin + (offset - kScrollArrowSize - thumb.size / 2) * (highest - info.nMin) / travel;
  // HighestPosition never falls below nMin, as std::clamp requires.
  return std::clamp(position, info.nMin, highest);
}

UINT ScrollPartAt(int length, const SCROLLINFO& info, int offset) {
  if (offset < kScrollArrowSize) return SB_LINEUP;
  if (offset >= length - kScrollArrowSize) return SB_LINEDOWN;
  const ScrollThumb thumb = ScrollThumbOf(length, info);
  if (offset < thumb.start) return SB_PAGEUP;
  if (offset >= thumb.start + thumb.size) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

}  // namespace win32
