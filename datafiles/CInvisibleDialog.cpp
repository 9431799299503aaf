/*
 * Registers a bare dialog template on first use and ends the dialog during its own initialisation,
 * so a modal run returns without any user action.
 */
#include "datafiles/CInvisibleDialog.h"

#include "win32/DialogTemplate.h"

namespace {

void RegisterInvisibleDialogTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP;  // no caption, no border, and never shown
  dialog.cx = 10;
  dialog.cy = 10;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CInvisibleDialog::IDD), std::move(dialog));
}

}  // namespace

CInvisibleDialog::CInvisibleDialog(CWnd* pParent) : CDialog(IDD, pParent) {
  // The static's initialiser runs once, so later dialogs reuse the registered template.
  static const bool registered = (RegisterInvisibleDialogTemplate(), true);
  (void)registered;
}

BOOL CInvisibleDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  EndDialog(IDCANCEL);
  return TRUE;
}
