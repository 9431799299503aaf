// The picture that stands for a screen in the screen lists: the JPEG that
// the designer saves beside each screen file, or the program's standard
// picture for screens without one. Shared by every dialog that lists
// screens as thumbnails.
#pragma once

#include <vector>

#include "gdi/Gdi.h"
#include "mfc/CImageList.h"
#include "mfc/CString.h"

class CListCtrl;

// The thumbnail slot of the screen lists.
inline constexpr int kScreenThumbnailWidth = 358;
inline constexpr int kScreenThumbnailHeight = 134;

// A GDI bitmap of the slot's size, opaque, on white: the picture of the
// screen file (its name less its last three characters plus "jpg", in
// screenFolder), else the application folder's "\Resources\NoImage.jpg".
// A picture of another size is scaled to fit the slot whole, keeping its
// proportions, and centred: copied as it is, a picture made elsewhere would
// show only its corner or a strip of the slot. Null when neither picture can be read. GDI+
// must have been started. The caller deletes the bitmap (DeleteObject)
// once nothing shows it any more.
HBITMAP LoadScreenThumbnail(const CString& screenFolder, const CString& screenFile);

// The pictures of a list of screens: the list's normal image list, one
// picture per row at the row's own index, each decoded at every fill. This
// image list keeps the bitmap it is given rather than a copy of it, so the
// bitmaps of the current fill live here until the next fill or the end.
class ScreenThumbnailList {
 public:
  ScreenThumbnailList() = default;
  ~ScreenThumbnailList();
  ScreenThumbnailList(const ScreenThumbnailList&) = delete;
  ScreenThumbnailList& operator=(const ScreenThumbnailList&) = delete;

  // Creates the image list at the deepest colour depth that works (the
  // default depth last) and gives it to the list.
  void AttachTo(CListCtrl& list);
  // The picture of each screen file of the folder, in this order.
  void Load(const CString& screenFolder, const std::vector<CString>& screenFiles);
  // Empties the image list and deletes its pictures.
  void Free();

 private:
  CImageList m_images;
  std::vector<HBITMAP> m_shown;  // the pictures the image list shows
};
