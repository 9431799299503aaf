#include "datafiles/CProgressDialog.h"

#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterProgressDialogTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  dialog.cx = 220;
  dialog.cy = 48;
  dialog.items = {
      DialogItemTemplate{CProgressDialog::kTextId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 8, 8, 204, 10},
      DialogItemTemplate{CProgressDialog::kBarId, u"msctls_progress32", u"", WS_VISIBLE | PBS_SMOOTH | WS_BORDER, 0, 8,
                         24, 204, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CProgressDialog::IDD), std::move(dialog));
}

}  // namespace

CProgressDialog::CProgressDialog(int range, const CString& text, CWnd* pParent)
    : range_(range), text_(text), parent_(pParent) {
  static const bool registered = (RegisterProgressDialogTemplate(), true);
  (void)registered;
}

BOOL CProgressDialog::Create() { return CDialog::Create(IDD, parent_); }

void CProgressDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kBarId, bar_);
}

BOOL CProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kTextId, text_);
  bar_.SetRange32(0, range_);
  bar_.SetPos(0);
  ShowWindow(SW_SHOW);
  return TRUE;
}
