// The screen's sound manager: the instruments with a sound row, their
// sounds edited or deleted, and the program's sound switch. Every change
// takes effect at once.
#pragma once

#include <vector>

#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CScreen;

class CSoundManager : public CDialog {
 public:
  enum { IDD = 8492 };
  enum : int {
    kListId = 8493,
    kListTitleId = 8494,
    kEditId = 8495,
    kHighlightId = 8496,
    kDeleteId = 8497,
    kSelectAllId = 8498,
    kSoundOnId = 8499,
  };
  // The command an instrument takes to edit its sound.
  static constexpr int kEditSoundCommand = 6006;

  CSoundManager(CScreen* screen, CWnd* parent);

  BOOL OnInitDialog() override;
  void FillList();
  // Control ids of the selected items, in list order.
  std::vector<int> SelectedIds() const;

  CListCtrl List;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSoundSwitch();
  afx_msg void OnEdit();
  afx_msg void OnDelete();
  afx_msg void OnSelectAll();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateButtons();
  void ShowSoundSwitch();

  CScreen* m_screen;
  CButton m_soundOn;
};
