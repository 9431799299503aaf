// The modeless progress box: its text, and the bar moved by its owner.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "dialogs/CProgressDialog.h"

namespace {

using namespace dialogtest;
using Dlg = CProgressDialog;

TEST(ProgressDialog, TheOwnerMovesTheBar) {
  Dlg dialog(200, _T("Copying 3 sessions"));
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  EXPECT_EQ(DialogItemText(hwnd, Dlg::kTextId), u"Copying 3 sessions");
  ::SendDlgItemMessage(hwnd, Dlg::kBarId, PBM_SETPOS, 50, 0);
  {
    Picture picture(hwnd, "dialogs_ProgressDialog");
    RECT bar{};
    ::GetClientRect(::GetDlgItem(hwnd, Dlg::kBarId), &bar);
    const COLORREF filled = picture.InItem(Dlg::kBarId, 6, 8);
    EXPECT_EQ(filled, GetSysColor(COLOR_HIGHLIGHT)) << "a quarter is done";
    EXPECT_NE(picture.InItem(Dlg::kBarId, bar.right / 2, 8), filled);
  }
  dialog.DestroyWindow();
  EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
