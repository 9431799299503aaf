// The picture dragged with a video list's rows on a real X display: it
// follows the drag with its hot spot at the dragged point and leaves the
// screen when the drag ends.
#include "DisplayTestSupport.h"
#include "MediaTestSupport.h"
#include "TestLanguage.h"
#include "datafiles/LanguageTexts.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "gdi/Gdi.h"
#include "media/CVideoList.h"
#include "mfc/CWnd.h"
#include "win32/Ctl.h"

namespace mediatest {
namespace {

// The colour of a row's thumbnail at a point of it.
COLORREF ThumbnailPixel(CVideoList& list, int row, POINT at) {
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  list.GetItem(&item);
  IMAGEINFO info{};
  if (!ImageList_GetImageInfo(list.GetImageList(LVSIL_NORMAL)->GetSafeHandle(), item.iImage, &info)) return CLR_NONE;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, info.hbmImage);
  const COLORREF colour = GetPixel(dc, info.rcImage.left + at.x, info.rcImage.top + at.y) & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

class DisplayVideoListDragTest : public LibraryTest {
 protected:
  static void SetUpTestSuite() { LoadTestLanguage(); }
};

TEST_F(DisplayVideoListDragTest, TheDraggedPictureFollowsThePointerUntilTheDrop) {
  TMediaItem entry;
  entry.name = _T("alpha");
  entry.type = kMediaLink;
  entry.path = _T("https://example.org/alpha");
  library_->AddItem(entry);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Drag", WS_POPUP | WS_CAPTION, CRect(20, 20, 420, 520), nullptr, 0));
  CVideoList list(library_.get());
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 460), &parent, false));
  list.SetPictureView(true);
  parent.ShowWindow(SW_SHOW);
  ASSERT_TRUE(displaytest::PumpUntil([&] { return display::XWindowOf(parent.GetSafeHwnd()) != 0; }));
  ASSERT_EQ(list.GetItemCount(), 1);

  CRect row;
  list.GetItemRect(0, &row, LVIR_BOUNDS);
  const CPoint from = row.CenterPoint();
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 10, from.y + 10));
  ASSERT_TRUE(list.IsDragging());
  // Over the list's empty white area, below the row (the thumbnail of a
  // link is black, as is the bare screen).
  const CPoint target(250, 380);
  CPoint inList = target;
  list.ScreenToClient(&inList);
  list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inList.x, inList.y));
  const win32::ImageListDrag drag = win32::ImageListDragState();
  const CPoint corner(target.x - drag.hotspot.x, target.y - drag.hotspot.y);
  const POINT probes[] = {{20, 20}, {98, 54}, {170, 90}};
  const auto pictureShown = [&] {
    display::FlushDisplay();
    const display::ScreenCapture screen = display::ScreenCapture::Take();
    for (const POINT& probe : probes)
      if (screen.At(corner.x + probe.x, corner.y + probe.y) != ThumbnailPixel(list, 0, probe)) return false;
    return true;
  };
  EXPECT_TRUE(displaytest::PumpUntil(pictureShown));
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / "media_video_list_drag.png");

  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inList.x, inList.y));
  EXPECT_FALSE(list.IsDragging());
  EXPECT_TRUE(displaytest::PumpUntil([&] { return !pictureShown(); }));
  list.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
}  // namespace mediatest
