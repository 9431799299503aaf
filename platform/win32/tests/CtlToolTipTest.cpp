// Tooltips and image lists.
#include "CtlTestSupport.h"

namespace {

using ctltest::Parent;

// The button's tool has no text of its own, so the tip must ask the parent for it before it can
// show. The handler collects the codes in one vector for the whole test, so each check of codes
// depends on the messages sent before it.
TEST(CtlToolTip, RelayedMouseMakesATipWithTheToolsText) {
  Parent parent;
  std::vector<UINT> codes;
  // The NMHDR is the first member of NMTTDISPINFO, which is why the reference can be cast to the
  // larger structure once the code is known. The const is cast away because the answer goes back
  // to the tip through lpszText.
  parent.onNotify = [&](const NMHDR& header) -> std::optional<LRESULT> {
    codes.push_back(header.code);
    if (header.code == TTN_GETDISPINFO)
      const_cast<NMTTDISPINFO&>(reinterpret_cast<const NMTTDISPINFO&>(header)).lpszText = const_cast<LPTSTR>(u"Start");
    return 0;
  };
  HWND button = parent.Make(u"Button", BS_PUSHBUTTON, 11, {0, 0, 60, 20}, u"Go");
  HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, parent.hwnd(), nullptr, nullptr, nullptr);
  TTTOOLINFO tool{};
  tool.cbSize = sizeof tool;
  // With this flag uId holds a window handle and the tool covers that whole window, so rect stays
  // zero.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = parent.hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  tool.lpszText = LPSTR_TEXTCALLBACK;
  ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
  TTTOOLINFO area = tool;
  // Without the flag uId is a plain number, and rect gives the tool's place in the parent's client
  // area.
  area.uFlags = 0;
  area.uId = 5;
  area.rect = RECT{100, 0, 150, 20};
  area.lpszText = const_cast<LPTSTR>(u"Area");
  ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&area)));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);

  MSG move{button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  SendMessage(tip, TTM_POPUP, 0, 0);  // without waiting for the delay
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(ctltest::WindowText(tip), u"Start");
  EXPECT_EQ(codes, (std::vector<UINT>{TTN_GETDISPINFO, TTN_SHOW}));

  MSG press{button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&press));
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(codes.back(), TTN_POP);

  TTHITTESTINFO hit{};
  hit.hwnd = parent.hwnd();
  // x 120 lies between 100 and 150 and y 10 between 0 and 20, so the point is on the area and well
  // past the button, which ends at 60.
  hit.pt = POINT{120, 10};
  ASSERT_TRUE(SendMessage(tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(hit.ti.uId, 5u);
  char16_t text[80] = {};
  // The tip writes the text through this pointer, so it must leave the literal for a writable
  // buffer first.
  area.lpszText = text;
  SendMessage(tip, TTM_GETTEXT, 80, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(std::u16string(text), u"Area");
  DestroyWindow(tip);
}

TEST(CtlImageList, ImagesByIndex) {
  HIMAGELIST list = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 4, 4);
  ASSERT_NE(list, nullptr);
  // Makes a recognisable handle from a small number. No bitmap stands behind it, so the test can
  // follow handles but not pixels.
  auto bitmap = [](uintptr_t n) { return reinterpret_cast<HBITMAP>(n); };
  EXPECT_EQ(ImageList_Add(list, bitmap(1), bitmap(2)), 0);
  EXPECT_EQ(ImageList_AddMasked(list, bitmap(3), RGB(255, 0, 255)), 1);
  EXPECT_EQ(ImageList_AddIcon(list, reinterpret_cast<HICON>(9)), 2);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_EQ(ImageList_GetIcon(list, 2, ILD_NORMAL), reinterpret_cast<HICON>(9));
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list, 1, &info));
  EXPECT_EQ(info.hbmImage, bitmap(3));
  // Images are 16 wide and lie side by side, so index 1 starts at 1 * 16.
  EXPECT_EQ(info.rcImage.left, 16);
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  // Taken while two images are left. Emptying the source afterwards must not change the copy's
  // count.
  HIMAGELIST copy = ImageList_Duplicate(list);
  EXPECT_TRUE(ImageList_RemoveAll(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_GetImageCount(copy), 2);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(copy, &cx, &cy));
  EXPECT_EQ(cy, 15);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));  // a stale handle fails
  EXPECT_TRUE(ImageList_Destroy(copy));
}

}  // namespace
