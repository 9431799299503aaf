// The list of the current screen's instruments in which the user ticks the
// ones to hide and unticks the ones to show again; a row's instrument can
// be highlighted on the screen so that the user sees which row is which.
// The ticks are kept in the program-wide hidden-instrument list as (screen
// name, control id) pairs.
#pragma once

#include "mfc/CListCtrl.h"
#include "dialogs/CReviewListDialog.h"

class CMainFrame;

class CHideShowInstruments : public CReviewListDialog {
 public:
  enum { IDD = 3054 };
  enum ControlId { kListId = 4161, kIndicateId = 4160, kInstructionId = 8248 };
  // Item data of an evoked-potential instrument's row, beside its control id.
  static constexpr DWORD_PTR kEvokedPotentialRow = 1u << 16;

  CHideShowInstruments(CMainFrame* screen, int preselectedId, const CString& screenName);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnIndicate();
  afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillList();
  void AddRow(CInstrument& instrument);
  void HighlightRow(int row);
  // Hides or shows the row's instrument and keeps the list in step.
  void ApplyRow(int row);

  CMainFrame* m_pScreen;
  int m_nPreselectedId;
  CString m_strScreenName;
  CListCtrl m_list;
};
