// "Save Screen As" (dialog 142): the file name, description and category
// under which the canvas stores its screen in the channel set's screens
// folder. It lists what the folder holds and writes nothing.
#pragma once

#include <vector>

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CEditor;

class CSaveScreen : public CDialog {
 public:
  enum { IDD = 142 };
  static constexpr int kCategoryComboId = 1437;
  static constexpr int kFileListId = 1006;
  static constexpr int kFileNameId = 1007;
  static constexpr int kDescriptionId = 1008;
  static constexpr int kCategoryId = 8397;

  // The channel set's file name with its extension; the canvas gives the
  // screen's current names.
  CSaveScreen(const CString& channelSetName, bool firstSave, CEditor* canvas);

  BOOL OnInitDialog() override;

  // After IDOK: the file name (ending in ".scr"), description and category;
  // after Cancel the file name is empty.
  CString m_fileName;
  CString m_description;
  CString m_category;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnFileSelected();
  afx_msg void OnFileDoubleClicked();
  afx_msg void OnCategorySelected();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString Folder() const;
  void SetTexts();
  void FillCategories();
  void FillFiles();
  void Warn(const CString& text);
  CString SelectedFile() const;

  CString m_channelSetName;
  bool m_firstSave;
  CEditor* m_canvas;
  std::vector<CString> m_files;
  CComboBox m_categoryCombo;
  CListBox m_fileList;
};
