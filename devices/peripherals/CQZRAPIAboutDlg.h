// The component list: which of the suite's files are loaded in this
// process, with their versions and paths, in a resizable dialog.
#pragma once

#include <string>
#include <vector>

#include "devices/peripherals/CDialogLayout.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CQZRAPILanguageDll;

class CQZRAPIAboutDlg : public CDialog {
 public:
  enum { IDD = 3616 };
  static constexpr int kLabelId = 11273;
  static constexpr int kListId = 11272;

  CQZRAPIAboutDlg(const CQZRAPILanguageDll& language, std::vector<std::u16string> fileNames, CWnd* parent);

  const CDialogLayout& Layout() const { return layout_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();

  const CQZRAPILanguageDll& language_;
  std::vector<std::u16string> fileNames_;
  CListCtrl list_;
  HICON icon_ = nullptr;
  CDialogLayout layout_;
};

// The files the wizard's "About..." lists: the suite's device libraries.
std::vector<std::u16string> SensCalComponentFiles();
