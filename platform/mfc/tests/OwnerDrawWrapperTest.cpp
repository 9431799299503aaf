// Owner-drawn controls under MFC: the parent's CWnd hands WM_MEASUREITEM,
// WM_DRAWITEM and WM_DELETEITEM to the control's own class, and a list view's
// header control comes with it.
#include <gtest/gtest.h>

#include <vector>

#include "mfc/AfxCmn.h"
#include "mfc/AfxWin.h"
#include "mfc/CStatusBar.h"
#include "win32/Input.h"

namespace {

namespace input = win32::test;

enum : UINT { kOwnerDrawList = 100, kOwnerDrawView };

// A colour list: each item is a colour value drawn by the class itself.
class CColourList : public CListBox {
 public:
  std::vector<UINT> drawn;
  std::vector<ULONG_PTR> deleted;
  int measured = 0;

  // With LBS_OWNERDRAWFIXED one answer serves every item, so the count stays at 1 however many are
  // added.
  void MeasureItem(LPMEASUREITEMSTRUCT item) override {
    ++measured;
    item->itemHeight = 18;
  }
  void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(item->itemID); }
  void DeleteItem(LPDELETEITEMSTRUCT item) override { deleted.push_back(item->itemData); }
  int CompareItem(LPCOMPAREITEMSTRUCT items) override {
    // Compared rather than subtracted, since the difference of two unsigned pointer-sized values
    // need not fit an int or keep its sign.
    return items->itemData1 < items->itemData2 ? -1 : items->itemData1 > items->itemData2 ? 1 : 0;
  }
};

TEST(OwnerDrawWrappers, TheListBoxClassMeasuresDrawsAndForgetsItsOwnItems) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  CColourList colours;
  ASSERT_TRUE(colours.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 200, 100), &host, kOwnerDrawList));
  // The question comes during Create, before there are any items, and it has to reach the override
  // by then.
  EXPECT_EQ(colours.measured, 1);
  EXPECT_EQ(colours.GetItemHeight(0), 18);
  // Without LBS_HASSTRINGS the list keeps the pointer argument itself as the item's data and does
  // not read it as text, so a number can travel in it.
  colours.AddString(reinterpret_cast<LPCTSTR>(static_cast<INT_PTR>(0x0000FF)));
  colours.AddString(reinterpret_cast<LPCTSTR>(static_cast<INT_PTR>(0x00FF00)));
  EXPECT_EQ(colours.GetItemData(1), 0x00FF00u);
  colours.Invalidate();
  // UpdateWindow paints before it returns, so drawn can be checked at once. A paint at any earlier
  // step would leave extra entries.
  colours.UpdateWindow();
  EXPECT_EQ(colours.drawn, (std::vector<UINT>{0, 1}));
  colours.DeleteString(0);
  // DeleteItem receives the value of the removed item, 0x0000FF, not its index.
  EXPECT_EQ(colours.deleted, std::vector<ULONG_PTR>{0x0000FF});

  // Sorted, the class says the order.
  CColourList sorted;
  ASSERT_TRUE(sorted.Create(WS_CHILD | LBS_OWNERDRAWFIXED | LBS_SORT, CRect(0, 0, 200, 100), &host, kOwnerDrawList + 10));
  // Added as 0x300, 0x100, 0x200; CompareItem moves 0x100 to the front and leaves 0x300 last.
  for (INT_PTR colour : {0x300, 0x100, 0x200}) sorted.AddString(reinterpret_cast<LPCTSTR>(colour));
  EXPECT_EQ(sorted.GetItemData(0), 0x100u);
  EXPECT_EQ(sorted.GetItemData(2), 0x300u);
  // Takes the child windows down while both list objects are still alive.
  host.DestroyWindow();
}

class CPositionBar : public CStatusBar {
 public:
  std::vector<std::pair<UINT, ULONG_PTR>> drawn;  // pane, value
  void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.emplace_back(item->itemID, item->itemData); }
};

TEST(OwnerDrawWrappers, AStatusBarDrawsItsOwnerDrawnPanes) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  CPositionBar bar;
  ASSERT_TRUE(bar.Create(&host));
  const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR};
  bar.SetIndicators(indicators, 2);
  // With SBT_OWNERDRAW the text argument is a plain value that comes back as itemData. Pane 0 has
  // no such style, so only {1, 7} is recorded.
  bar.SetText(reinterpret_cast<LPCTSTR>(static_cast<INT_PTR>(7)), 1, SBT_OWNERDRAW);
  bar.Invalidate();
  bar.UpdateWindow();
  EXPECT_EQ(bar.drawn, (std::vector<std::pair<UINT, ULONG_PTR>>{{1, 7}}));
  host.DestroyWindow();
}

TEST(OwnerDrawWrappers, AListControlHandsOutItsHeader) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
  CListCtrl view;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, kOwnerDrawView));
  view.InsertColumn(0, u"Name", LVCFMT_LEFT, 120);
  view.InsertColumn(1, u"Value", LVCFMT_RIGHT, 80);
  CHeaderCtrl* header = view.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetItemCount(), 2);
  CRect second;
  ASSERT_TRUE(header->GetItemRect(1, &second));
  // The second column starts where the first one's 120 pixels end.
  EXPECT_EQ(second.left, 120);
  EXPECT_EQ(second.Width(), 80);
  HDITEM item{};
  // The mask picks the fields GetItem fills in; here only fmt.
  item.mask = HDI_FORMAT;
  header->GetItem(1, &item);
  // Other format bits may be set beside the alignment, so they are masked off.
  EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
  host.DestroyWindow();
}

}  // namespace
