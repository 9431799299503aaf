/*
 * Reads a session file first and opens the dialog only on success, so the dialog holds its own
 * complete record and needs no error path.
 */
#include "CORVOFIleInfo.h"

#include "OrvoDownloadTemplates.h"
#include "win32/Dialog.h"

CORVOFIleInfo::CORVOFIleInfo(const SessionFileInfo& info, CWnd* parent) : CDialog(IDD, parent), m_info(info) {
  orvodownload::RegisterOrvoDownloadTemplates();
}

BOOL CORVOFIleInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kPatient, m_info.patient);
  SetDlgItemText(kStart, m_info.start);
  SetDlgItemText(kDuration, m_info.duration);
  return TRUE;
}

void ShowSessionFileInformation(CWnd* parent, const CString& path) {
  // An empty result leads to the message box and an early return, before any dialog is built.
  const std::optional<SessionFileInfo> info = ReadSessionFileInfo(path);
  if (!info) {
    MessageBox(parent ? parent->m_hWnd : nullptr, u"Not valid file", u"Error", MB_OK);
    return;
  }
  CORVOFIleInfo dialog(*info, parent);
  dialog.DoModal();
}
