// The picture that stands for a screen in the screen lists: the JPEG that
// the designer saves beside each screen file, or the program's standard
// picture for screens without one. Shared by every dialog that lists
// screens as thumbnails.
#pragma once

#include <map>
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
// picture per row at the row's own index. Every selection of a script
// fills the list again, and decoding each picture anew made every
// selection wait; so each picture is decoded once while its owner (a
// dialog) lives: a later load of the same screen (a
// filter changed, the list filled again) shows the kept bitmap, unless the
// picture file was written, replaced or removed since (its time and size
// tell), in which case it is decoded again.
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
  // Empties the image list; the decoded pictures stay for a later load.
  void Free();

 private:
  // A decoded picture and the state of its file when it was read.
  struct Kept {
    HBITMAP bitmap = nullptr;
    bool found = false;
    FILETIME written{};
    DWORD sizeLow = 0;
  };
  HBITMAP PictureOf(const CString& screenFolder, const CString& screenFile);

  CImageList m_images;
  // By the screen's path in upper case (file names ignore case).
  std::map<CString, Kept> m_kept;
};
