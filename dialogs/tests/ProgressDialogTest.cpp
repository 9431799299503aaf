// The modeless progress box: its text, and the bar moved by its owner.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "datafiles/CProgressDialog.h"

namespace {

using namespace dialogtest;

TEST(ProgressDialog, TheOwnerMovesTheBar) {
  CProgressDialog dialog(200, _T("Copying 3 sessions"));
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  EXPECT_EQ(DialogItemText(hwnd, CProgressDialog::kTextId), u"Copying 3 sessions");
  ::SendDlgItemMessage(hwnd, CProgressDialog::kBarId, PBM_SETPOS, 50, 0);
  {
    Picture picture(hwnd, "dialogs_ProgressDialog");
    RECT bar{};
    ::GetClientRect(::GetDlgItem(hwnd, CProgressDialog::kBarId), &bar);
    const COLORREF filled = picture.InItem(CProgressDialog::kBarId, 6, 8);
    EXPECT_EQ(filled, GetSysColor(COLOR_HIGHLIGHT)) << "a quarter is done";
    EXPECT_NE(picture.InItem(CProgressDialog::kBarId, bar.right / 2, 8), filled);
  }
  dialog.DestroyWindow();
  EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
