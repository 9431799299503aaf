// The pictures of the session window's tool bar buttons, drawn by the
// program: one 16 x 15 image per command, in the order of the bar's
// buttons.
#pragma once

#include <vector>

#include "gdi/Gdi.h"
#include "win32/Ctl.h"

// An image list with the pictures of the commands, and the bitmaps it
// shows: the list draws the bitmaps it was given, so they live as long as
// it does.
class SessionToolBarImages {
 public:
  explicit SessionToolBarImages(const std::vector<UINT>& commands);
  ~SessionToolBarImages();
  SessionToolBarImages(const SessionToolBarImages&) = delete;
  SessionToolBarImages& operator=(const SessionToolBarImages&) = delete;
  HIMAGELIST Handle() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
  std::vector<HBITMAP> bitmaps_;
};
