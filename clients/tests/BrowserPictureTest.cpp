// The browser as the user sees it: a picture of it with an inactivity mark
// and the session statuses, probed where the marks and statuses are drawn.
#include "BrowserTest.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

// Whether the cell of the list shows anything but its background (taken at
// its top left corner, inside the grid lines).
bool CellHasInk(HWND list, int row, int column) {
  const HBITMAP shot = RenderWindowToBitmap(list);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, shot);
  CListCtrl& control = ListOf(::GetParent(list), ::GetDlgCtrlID(list));
  CRect cell;
  control.GetSubItemRect(row, column, LVIR_LABEL, cell);
  const COLORREF background = GetPixel(dc, cell.left + 1, cell.top + 1);
  auto distance = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
  };
  bool ink = false;
  for (int y = cell.top + 1; y < cell.bottom - 1 && !ink; ++y)
    for (int x = cell.left + 1; x < cell.right - 1 && !ink; ++x) ink = distance(GetPixel(dc, x, y), background) > 150;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(shot);
  return ink;
}

TEST_F(BrowserTest, APictureShowsTheMarkAndTheStatusesWhereTheyBelong) {
  WriteSettings(30, 2);
  AddClients({{_T("Ana"), _T("Ruiz"), 3}, {_T("Eva"), _T("Gómez"), 90}});
  AddSessions({{2, 1, _T("walk.prt"), false, false, 45001}, {2, 2, _T("gone.chs"), true, false, 45002},
               {2, 3, _T("walk.prt"), false, true, 45003}});
  RunBrowser([](Dlg&, HWND hwnd) {
    fs::create_directories(AURELON_RENDER_DIR);
    EXPECT_TRUE(RenderWindowToPng(hwnd, fs::path(AURELON_RENDER_DIR) / "ClientBrowser.png"));
    const HWND clients = ::GetDlgItem(hwnd, Dlg::kClientList);
    const HWND sessions = ::GetDlgItem(hwnd, Dlg::kSessionList);
    // Rows: Gómez (inactive, "*"), Ruiz.
    EXPECT_TRUE(CellHasInk(clients, 0, 3));
    EXPECT_FALSE(CellHasInk(clients, 1, 3));
    // Sessions by date: present, missing channel set, compressed.
    EXPECT_FALSE(CellHasInk(sessions, 0, 5));
    EXPECT_TRUE(CellHasInk(sessions, 1, 5));
    EXPECT_TRUE(CellHasInk(sessions, 2, 5));
    EXPECT_TRUE(CellHasInk(sessions, 0, 1));  // the script's description
    EXPECT_FALSE(CellHasInk(sessions, 1, 1));
  });
}

}  // namespace
