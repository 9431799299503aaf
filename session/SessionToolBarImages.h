// The pictures of the session window's tool bar buttons, drawn by the
// program: one 16 x 15 image per command, in the order of the bar's
// buttons; and those of the items its report and statistics buttons drop
// down.
#pragma once

#include <vector>

#include "gdi/Gdi.h"
#include "win32/Ctl.h"

// The pictures of a drop-down menu's items, drawn in their check mark's
// place on the menu's colour; they live as long as this object, which
// outlives the menu's showing.
class DropDownPictures {
 public:
  DropDownPictures() = default;
  ~DropDownPictures();
  DropDownPictures(const DropDownPictures&) = delete;
  DropDownPictures& operator=(const DropDownPictures&) = delete;
  // The item of the command gets its picture; the text report's shows its
  // format (0 web page, 1 PDF, 2 Word).
  void Set(HMENU menu, UINT command, int reportFormat = 0);

 private:
  std::vector<HBITMAP> bitmaps_;
};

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
