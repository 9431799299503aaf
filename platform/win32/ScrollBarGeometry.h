// Where the parts of a scroll bar lie along its length: an arrow button at
// either end, the thumb in the track between them, and the track on either
// side of the thumb. The painter and the hit tests of the scroll bar control
// and of a window's own bars all take their places from here.
#pragma once

#include "win32/CtlTypes.h"

namespace win32 {

constexpr int kScrollArrowSize = 16;
constexpr int kScrollMinimumThumb = 8;

struct ScrollThumb {
  int start;
  int size;
};

// The thumb of a bar `length` pixels long showing `info` (its range, page
// and position).
ScrollThumb ScrollThumbOf(int length, const SCROLLINFO& info);

// The position a thumb dragged with its centre to `offset` along the bar
// stands for, kept inside the range.
int ScrollPositionAt(int length, const SCROLLINFO& info, int offset);

// What a press at `offset` along the bar asks for: SB_LINEUP or SB_LINEDOWN
// on an arrow, SB_PAGEUP or SB_PAGEDOWN on the track, SB_THUMBTRACK on the
// thumb.
UINT ScrollPartAt(int length, const SCROLLINFO& info, int offset);

}  // namespace win32
