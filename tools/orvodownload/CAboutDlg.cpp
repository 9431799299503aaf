/*
 * Fills the About box once its controls exist: captions come from the language library by number,
 * versions from three loaded modules, and the notice from a constant.
 */
#include "CAboutDlg.h"

#include "OrvoDownloadTemplates.h"
#include "OrvoDownloadTexts.h"
#include "ProductVersionText.h"
#include "win32/Module.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) { orvodownload::RegisterOrvoDownloadTemplates(); }

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(OrvoText(2000) + u" " + OrvoText(2001));
  SetDlgItemText(kProgramName, OrvoText(2001));
  SetDlgItemText(kProgramLabel, OrvoText(2041));
  SetDlgItemText(kLibraryLabel, OrvoText(2042));
  SetDlgItemText(kLanguageLabel, OrvoText(2043));
  SetDlgItemText(kProgramVersion, ProductVersionText(GetModuleHandle(nullptr)));
  // GetModuleHandle finds a module only if it is already loaded; it does not load the library
  // itself.
  SetDlgItemText(kLibraryVersion, ProductVersionText(GetModuleHandle(u"Orvo.dll")));
  SetDlgItemText(kLanguageVersion, ProductVersionText(OrvoDownloadLanguageModule()));
  SetDlgItemText(kNotice, orvodownload::kMakerNotice);
  return TRUE;
}
