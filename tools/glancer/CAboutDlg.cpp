/*
 * Registers the dialog templates at construction, before the box can be created from one, and sets
 * its icon once the controls exist.
 */
#include "CAboutDlg.h"

#include "gdi/ImageFiles.h"
#include "GlancerTemplates.h"
#include "gdi/Icons.h"
#include "mfc/CWinApp.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) { glancer::RegisterGlancerTemplates(); }

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendDlgItemMessage(kIcon, STM_SETICON,
                     reinterpret_cast<WPARAM>(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(gdi::kProgramIcon))));
  return TRUE;
}
