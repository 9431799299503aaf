// Where the display host follows the image lists' drag picture: the
// picture is state of the window system (Ctl.h), which a display host,
// when one runs, draws over the screen.
#pragma once

namespace win32 {

// Whether the drag picture is shown now: between DragEnter and DragLeave.
bool ImageListDragShown();

// Called on the thread that changed the drag picture (began, moved, shown,
// hidden or ended it), after the change and with no lock held; null for
// none.
using ImageListDragFollower = void (*)();
void SetImageListDragFollower(ImageListDragFollower follower);

}  // namespace win32
