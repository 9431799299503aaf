// ClientSpreader's progress dialog as the screen shows it, part way through
// a run: the progress text starts at the status text's left edge and the
// bar fills in blocks, as a progress bar without the smooth style does.
#include "../../../upgrade/tests/UpgradeTestSupport.h"
#include "../CClientSpreaderDlg.h"
#include "gdi/WindowDc.h"
#include "mfc/CProgressCtrl.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

namespace upgradetest {
namespace {

// The colours along one row of a control, as drawn on the dialog.
class DialogShot {
 public:
  explicit DialogShot(HWND dialog) : dialog_(dialog), shot_(RenderWindowToBitmap(dialog)), dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, shot_);
  }
  ~DialogShot() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(shot_);
  }
  std::vector<COLORREF> Row(HWND control, int y) const {
    RECT rect{}, window{};
    ::GetWindowRect(control, &rect);
    ::GetWindowRect(dialog_, &window);
    std::vector<COLORREF> row;
    for (int x = rect.left; x < rect.right; ++x) row.push_back(GetPixel(dc_, x - window.left, rect.top - window.top + y));
    return row;
  }

 private:
  HWND dialog_;
  HBITMAP shot_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

class ClientSpreaderLook : public DataRootTest {};

TEST_F(ClientSpreaderLook, ProgressTextAtTheLeftAndTheBarInBlocks) {
  RegisterUpgradeDialogTemplate(CClientSpreaderDlg::kValues);
  CClientSpreaderDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CClientSpreaderDlg::IDD));
  const UpgradeValues& values = CClientSpreaderDlg::kValues;
  dialog.SetDlgItemText(values.progressTextId, _T("Client 2 of 3"));
  const HWND bar = ::GetDlgItem(dialog.m_hWnd, values.progressBarId);
  ::SendMessage(bar, PBM_SETRANGE32, 0, 3);
  ::SendMessage(bar, PBM_SETPOS, 2, 0);
  const HWND text = ::GetDlgItem(dialog.m_hWnd, values.progressTextId);
  RECT textRect{};
  ::GetClientRect(text, &textRect);
  const DialogShot shot(dialog.m_hWnd);

  int firstInk = -1;
  for (int y = 0; y < textRect.bottom && firstInk < 0; ++y) {
    const std::vector<COLORREF> row = shot.Row(text, y);
    for (size_t x = 0; x < row.size(); ++x)
      if (row[x] != row.back() && (firstInk < 0 || int(x) < firstInk)) firstInk = int(x);
  }
  EXPECT_GE(firstInk, 0) << "no progress text drawn";
  EXPECT_LT(firstInk, 4) << "the progress text does not start at the left";

  // Along the middle of the bar, the filled two thirds change colour again
  // and again where blocks and gaps alternate.
  const std::vector<COLORREF> middle = shot.Row(bar, 6);
  int changes = 0;
  for (size_t x = 1; x < middle.size() * 2 / 3; ++x) changes += middle[x] != middle[x - 1];
  EXPECT_GT(changes, 6) << "the bar is filled in one piece";
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace upgradetest
