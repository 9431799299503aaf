// The wearable recorder's download roads: the session files a separate
// download tool wrote to a folder, or the sessions on a recorder that is
// switched on. Either road chooses the client, then lists the sessions to
// bring in, and closes this dialog.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CTessalyDownloading : public CDialog {
 public:
  enum { IDD = 3254 };
  enum ControlId { kInstructionId = 8248, kFolderImportId = 4658, kDirectDownloadId = 4659 };

  explicit CTessalyDownloading(CWnd* parent);

  // The folder the session files were last imported from: set by the
  // caller before DoModal and read back afterwards, whatever the result.
  CString m_strSessionsFolder;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnFolderImport();
  afx_msg void OnDirectDownload();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The client chosen, then the sessions of the source listed and this
  // dialog closed; a cancelled client choice leaves it open.
  void ChooseClientAndSessions(int source);
};
