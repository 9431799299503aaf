// The statistics grid: cell ranges marked by dragging in every direction,
// rows scrolled out of view still copied, and Ctrl+C giving tab-separated
// text on the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mfc/CListCtrl.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "mfc/CWnd.h"
#include "review/CStatisticsGrid.h"
#include "win32/GlobalMemory.h"
#include "win32/Input.h"
#include "win32/UserCursor.h"
#include "win32/UserClipboard.h"
#include "win32/Window.h"

namespace {

// The owning dialog's part: it hands the list's messages to the grid.
class GridOwner : public CWnd {
 public:
  CStatisticsGrid grid;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
      case WM_LBUTTONDOWN: grid.OnLButtonDown(static_cast<UINT>(wParam), point); return 0;
      case WM_MOUSEMOVE: grid.OnMouseMove(static_cast<UINT>(wParam), point); return 0;
      case WM_LBUTTONUP: grid.OnLButtonUp(static_cast<UINT>(wParam), point); return 0;
      case WM_CHAR: grid.OnChar(static_cast<UINT>(wParam), 1, 0); return 0;
      case WM_MOUSEWHEEL: grid.OnMouseWheel(0, GET_WHEEL_DELTA_WPARAM(wParam), point); return 0;
      case WM_VSCROLL:
        grid.OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
      case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
          LRESULT result = 0;
          grid.OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), &result);
          return result;
        }
        return CWnd::WindowProc(message, wParam, lParam);
      default: return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

class StatisticsGrid : public ::testing::Test {
 protected:
  static constexpr int kListId = 8032;
  static constexpr int kRows = 30;

  void SetUp() override {
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Statistics", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    // Off the owner's origin, as a dialog's list is: a press the grid measures
    // at no offset is one on the dialog itself.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 390, 210), &owner, kListId));
    list.InsertColumn(0, u"Item", LVCFMT_LEFT, 100);
    list.InsertColumn(1, u"Mean", LVCFMT_RIGHT, 100);
    list.InsertColumn(2, u"Deviation", LVCFMT_RIGHT, 100);
    for (int row = 0; row < kRows; ++row) {
      list.InsertItem(row, Cell(row, 0));
      list.SetItemText(row, 1, Cell(row, 1));
      list.SetItemText(row, 2, Cell(row, 2));
    }
    owner.grid.Attach(&owner, &list);
  }

  static CString Cell(int row, int column) {
    return CString(std::u16string(1, static_cast<char16_t>(u'a' + column)) + std::u16string(1, u'0' + row % 10) +
                   (row >= 10 ? std::u16string(1, u'0' + row / 10) : std::u16string()));
  }

  // The middle of a cell's text, in list coordinates.
  CPoint CellPoint(int row, int column) {
    CRect rect;
    if (column == 0) list.GetItemRect(row, &rect, LVIR_LABEL);
    else list.GetSubItemRect(row, column, LVIR_LABEL, rect);
    const CRect text = owner.grid.CellTextRect(row, column, u"  " + list.GetItemText(row, column));
    return CPoint((text.left + text.right) / 2, (rect.top + rect.bottom) / 2);
  }

  static LPARAM At(CPoint point) { return MAKELPARAM(point.x, point.y); }

  // Input as a user gives it: posted to the list and taken from the queue,
  // so the pointer is where the press is.
  void Drag(CPoint from, CPoint to) { win32::test::Drag(list.GetSafeHwnd(), from, to); }
  void Post(UINT message, WPARAM wParam, CPoint point) {
    list.PostMessage(message, wParam, At(point));
    win32::test::PumpMessages();
  }

  std::u16string Clipboard() {
    if (!OpenClipboard(owner.GetSafeHwnd())) return u"<no clipboard>";
    std::u16string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      text = static_cast<const char16_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }

  // The owner as the screen shows it now, row by row: what the windows
  // last painted, without painting them anew.
  static constexpr int kShotWidth = 400;
  std::vector<COLORREF> Shot() {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP shot = CreateCompatibleBitmap(dc, kShotWidth, 300);
    const HGDIOBJ old = SelectObject(dc, shot);
    gdi::ComposeWindow(owner.GetSafeHwnd(), dc, 0, 0);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < kShotWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    return pixels;
  }

  GridOwner owner;
  CListCtrl list;
};

TEST_F(StatisticsGrid, MarksTheSameRangeFromEveryDragDirection) {
  struct Case {
    const char* name;
    int fromRow, fromColumn, toRow, toColumn;
  };
  const Case cases[] = {
      {"down right", 1, 0, 2, 1}, {"up left", 2, 1, 1, 0}, {"down left", 1, 1, 2, 0}, {"up right", 2, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(CellPoint(c.fromRow, c.fromColumn), CellPoint(c.toRow, c.toColumn));
    owner.grid.NormalizeSelection();
    EXPECT_EQ(owner.grid.m_anchorRow, 1);
    EXPECT_EQ(owner.grid.m_endRow, 2);
    EXPECT_EQ(owner.grid.m_anchorColumn, 0);
    EXPECT_EQ(owner.grid.m_endColumn, 1);
    EXPECT_EQ(std::u16string(owner.grid.SelectionText().GetString()), u"a1\tb1\na2\tb2");
  }
}

TEST_F(StatisticsGrid, CtrlCCopiesTwoByTwoAsTabSeparatedRows) {
  list.SetItemText(0, 1, u"a");
  list.SetItemText(0, 2, u"b");
  list.SetItemText(1, 1, u"c");
  list.SetItemText(1, 2, u"d");
  Drag(CellPoint(0, 1), CellPoint(1, 2));
  list.SendMessage(WM_CHAR, 3, 0);
  EXPECT_EQ(Clipboard(), u"a\tb\nc\td");
}

TEST_F(StatisticsGrid, RowsScrolledOutOfViewAreStillCopied) {
  ASSERT_GT(kRows, list.GetCountPerPage());
  const CPoint from = CellPoint(0, 1);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, from);
  // Three wheel notches move the first rows out above the list.
  for (int notch = 0; notch < 3; ++notch) list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(list.GetTopIndex(), 3);
  const CPoint to = CellPoint(4, 2);
  Post(WM_MOUSEMOVE, MK_LBUTTON, to);
  Post(WM_LBUTTONUP, 0, to);
  EXPECT_EQ(std::u16string(owner.grid.SelectionText().GetString()), u"b0\tc0\nb1\tc1\nb2\tc2\nb3\tc3\nb4\tc4");
  // Only the cells still in view are drawn marked.
  EXPECT_FALSE(owner.grid.IsCellMarked(0, 1, CStatisticsGrid::CellTest::kDraw));
  EXPECT_TRUE(owner.grid.IsCellMarked(4, 2, CStatisticsGrid::CellTest::kDraw));
}

// A drag that begins below the last row starts in the column it began in
// and takes the rows from the one it reached down to the last.
TEST_F(StatisticsGrid, ADragFromBelowTheLastRowStartsInItsColumn) {
  while (list.GetItemCount() > 3) list.DeleteItem(list.GetItemCount() - 1);
  CRect last;
  list.GetItemRect(2, &last, LVIR_BOUNDS);
  CPoint below = CellPoint(2, 2);
  below.y = last.bottom + 20;
  Drag(below, CellPoint(1, 1));
  list.SendMessage(WM_CHAR, 3, 0);
  EXPECT_EQ(Clipboard(), u"b1\tc1\nb2\tc2");
}

TEST_F(StatisticsGrid, ScrollBarMovesTheListAndKeepsTheMarkOnItsCells) {
  Drag(CellPoint(5, 0), CellPoint(6, 1));
  list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(list.GetTopIndex(), 2);
  EXPECT_EQ(std::u16string(owner.grid.SelectionText().GetString()), u"a5\tb5\na6\tb6");
  list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
  EXPECT_EQ(list.GetTopIndex(), 1);
}

TEST_F(StatisticsGrid, APressOnTheDialogOutsideTheListChangesNothing) {
  Drag(CellPoint(1, 0), CellPoint(2, 1));
  win32::test::Drag(owner.GetSafeHwnd(), CPoint(10, 250), CPoint(20, 260));
  EXPECT_EQ(owner.grid.m_anchorRow, 1);
  EXPECT_EQ(owner.grid.m_endRow, 2);
}

// While the drag lasts the cells stay plain and a dotted rectangle from the
// press to the pointer shows the range; each move takes the last one away.
TEST_F(StatisticsGrid, TheDragShowsItsRectangleOverTheRows) {
  owner.ShowWindow(SW_SHOW);
  DeleteObject(RenderWindowToBitmap(owner.GetSafeHwnd()));
  CRect inOwner;
  list.GetWindowRect(&inOwner);
  owner.ScreenToClient(&inOwner);
  // How many pixels of row y (list coordinates) between x0 and x1 differ
  // from the list as it stood before the press.
  const std::vector<COLORREF> before = Shot();
  auto changedOnRow = [&](const std::vector<COLORREF>& shot, int y, int x0, int x1) {
    int changed = 0;
    for (int x = x0; x < x1; ++x) {
      const size_t at = size_t(inOwner.top + y) * kShotWidth + size_t(inOwner.left + x);
      changed += shot[at] != before[at] ? 1 : 0;
    }
    return changed;
  };
  const CPoint from = CellPoint(1, 0);
  const CPoint far = CellPoint(4, 1);
  const CPoint near = CellPoint(2, 1);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, from);
  Post(WM_MOUSEMOVE, MK_LBUTTON, far);
  const std::vector<COLORREF> first = Shot();
  EXPECT_GT(changedOnRow(first, from.y, from.x + 1, far.x - 1), 0) << "the rectangle's top";
  EXPECT_GT(changedOnRow(first, far.y - 1, from.x + 1, far.x - 1), 0) << "its bottom, just above the pointer";
  Post(WM_MOUSEMOVE, MK_LBUTTON, near);
  const std::vector<COLORREF> second = Shot();
  EXPECT_EQ(changedOnRow(second, far.y - 1, from.x + 1, far.x - 1), 0) << "the earlier rectangle is gone";
  EXPECT_GT(changedOnRow(second, near.y - 1, from.x + 1, near.x - 1), 0) << "the new bottom";
  Post(WM_LBUTTONUP, 0, near);
}

// Rows scrolled in under the pointer at the bottom edge leave nothing of
// the rectangle behind once the drag ends.
TEST_F(StatisticsGrid, AnAutomaticScrollLeavesNoTraceOfTheRectangle) {
  owner.ShowWindow(SW_SHOW);
  CRect client;
  list.GetClientRect(&client);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(1, 0));
  for (int move = 0; move < 3; ++move) Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(CellPoint(1, 1).x, client.bottom - 1));
  ASSERT_EQ(list.GetTopIndex(), 3);
  Post(WM_MOUSEMOVE, MK_LBUTTON, CellPoint(6, 1));
  Post(WM_LBUTTONUP, 0, CellPoint(7, 2));
  list.UpdateWindow();
  const std::vector<COLORREF> shown = Shot();
  DeleteObject(RenderWindowToBitmap(owner.GetSafeHwnd()));
  const std::vector<COLORREF> fresh = Shot();
  size_t traces = 0;
  for (size_t at = 0; at < shown.size(); ++at) traces += shown[at] != fresh[at] ? 1 : 0;
  EXPECT_EQ(traces, 0u) << "pixels the list shows that a fresh paint does not";
}

TEST_F(StatisticsGrid, TheDragHoldsThePointerOverTheRowsUntilRelease) {
  Post(WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(1, 0));
  ASSERT_TRUE(owner.grid.Dragging());
  RECT clip{};
  GetClipCursor(&clip);
  CRect client;
  list.GetClientRect(&client);
  list.ClientToScreen(&client);
  EXPECT_EQ(clip.left, client.left);
  EXPECT_EQ(clip.right, client.right - 1);
  EXPECT_EQ(clip.bottom, client.bottom);
  EXPECT_GT(clip.top, client.top);  // the header is left out
  Post(WM_LBUTTONUP, 0, CellPoint(1, 0));
  GetClipCursor(&clip);
  EXPECT_LT(clip.left, -30000);
}

// The first column's text is drawn behind one blank, and only what the drag
// meets of that drawn text shows marked; the copy still counts the cell by
// its text behind two blanks.
TEST_F(StatisticsGrid, AFirstColumnCellShowsMarkedOnlyWhereItsTextIsDrawn) {
  const CRect drawn = owner.grid.CellTextRect(1, 0, u" " + list.GetItemText(1, 0));
  const CRect measured = owner.grid.CellTextRect(1, 0, u"  " + list.GetItemText(1, 0));
  ASSERT_GT(measured.right, drawn.right);
  const int y = (drawn.top + drawn.bottom) / 2;
  const struct {
    const char* where;
    int x;
    bool shown;
  } cases[] = {{"on the drawn text's last pixel", drawn.right - 1, true},
               {"just right of the drawn text", drawn.right, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Drag(CPoint(c.x, y), CPoint(c.x, y));
    EXPECT_EQ(std::u16string(owner.grid.SelectionText().GetString()), u"a1");
    list.Invalidate();
    const HBITMAP shot = RenderWindowToBitmap(list.GetSafeHwnd());
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    // The highlight fills the drawn text's extent from its left edge, which
    // no glyph covers.
    EXPECT_EQ(GetPixel(dc, drawn.left + 1, drawn.top + 2) == GetSysColor(COLOR_HIGHLIGHT), c.shown);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
  }
}

TEST_F(StatisticsGrid, NothingMarkedCopiesNothing) {
  EXPECT_TRUE(owner.grid.SelectionText().IsEmpty());
  list.SendMessage(WM_CHAR, 3, 0);
  EXPECT_NE(Clipboard(), u"a0");
}

}  // namespace
