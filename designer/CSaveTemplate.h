// "Save Template As" (dialog 274): the file name of a line template in the
// templates folder. It lists what the folder holds and writes nothing.
#pragma once

#include <vector>

#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CSaveTemplate : public CDialog {
 public:
  enum { IDD = 274 };
  static constexpr int kFileListId = 1361;
  static constexpr int kFileNameId = 1007;

  explicit CSaveTemplate(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // Set by the caller before the dialog runs.
  CString m_caption;
  // After IDOK the file name (ending in ".tlt"); after Cancel empty.
  CString m_fileName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnFileSelected();
  afx_msg void OnFileDoubleClicked();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:

  std::vector<CString> m_files;
  CListBox m_fileList;
};
