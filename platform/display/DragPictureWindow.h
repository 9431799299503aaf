// The image lists' drag picture on the screen (internal): a borderless
// window that the pointer's events pass through, showing the picture with
// its hot spot at the dragged point while it is shown over its window.
#pragma once

namespace display {

// Starts and stops following the drag picture with the host.
void StartFollowingDragPicture();
void StopFollowingDragPicture();

}  // namespace display
