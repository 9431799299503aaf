// The general constants of the running channel set ("K 1", "K 2", ...) with
// their current values; a double-click changes a value in the running set
// and, in a live session, records the change. A constant that a settings
// instrument of the current screen controls is left to that instrument.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"

class CDBChannelSet;
class CRecGeneralConstant;
struct NMHDR;

class CEditGC : public CDialog {
 public:
  enum { IDD = 3108 };
  enum : int { kHintId = 8248, kListId = 4313 };

  // The rows of the [GeneralConstants] table, lent by the caller.
  CEditGC(CRecGeneralConstant* constants, CWnd* pParent);

  CString m_strScreenName;                // may be empty
  CDBChannelSet* m_pChannelSet = nullptr;  // the running set
  bool m_bRecordChanges = false;          // a live session records setting changes
  bool m_bChanged = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnListClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnListDoubleClick(NMHDR* notice, LRESULT* result);
  // The list scrolled: the whole dialog is drawn anew at once.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillList();
  bool ReadOwnedConstants(std::vector<int>& owned);
  // Shows the hint for the first selected row; true when a settings
  // instrument owns its constant. valueText receives the row's value.
  bool UpdateUsageHint(CString* valueText);
  void EditRow(int row);

  CRecGeneralConstant* constants_;
  CListCtrl list_;
};
