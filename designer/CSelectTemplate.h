// The list of the line templates in the data root's templates folder, from
// which the line template editor opens one: the file name chosen, without
// its folder.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"

class CSelectTemplate : public CDialog {
 public:
  enum { IDD = 308 };
  enum : int { kListId = 1006, kOpenId = 1405, kCloseId = 1403 };
  // Only the open form exists: the editor is its one user.
  static constexpr int kOpenForm = 0;

  CSelectTemplate(int form, CWnd* parent);

  CString Chosen;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnOpen();
  afx_msg void OnClose();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ListTemplates();

  CListCtrl m_list;
};
