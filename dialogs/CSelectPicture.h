// Picks one picture file, with a preview: from the stimulus folder (the
// evoked-potential settings' working picture) or from the picture folder
// (an instrument's picture, with its stretch and proportion choices).
#pragma once

#include "datafiles/CPictureCtrlEx.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CSelectPicture : public CDialog {
 public:
  enum { IDD = 7046 };
  enum : int { kListId = 8198, kPreviewId = 8197, kStretchId = 8195, kProportionsId = 8196, kInstrumentId = 8485 };
  static constexpr DWORD kHelpContext = 99;

  // stimulusFolder: non-zero for the stimulus folder, zero for the picture
  // folder.
  CSelectPicture(int stimulusFolder, CWnd* parent);

  CString m_fileName;
  COLORREF m_backColor = 0;
  int m_keepProportions = BST_CHECKED;
  int m_stretch = BST_CHECKED;
  int m_captionText = 0;
  // With the picture folder: the instrument's control id, shown when not 0.
  int m_instrumentId = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnItemChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnStretch();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  int Selected() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

  int m_stimulusFolder;
  CListCtrl m_list;
  CButton m_stretchBox;
  CButton m_proportionsBox;
  CPictureCtrlEx m_preview;
  CString m_folder;
};
