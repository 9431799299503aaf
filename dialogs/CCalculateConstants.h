// The threshold calculation of a script session: for each chosen virtual
// channel of algorithm 12 ("Signal as Percentage of Time") whose threshold
// is a constant, the threshold that brings its output to the percentage the
// user asks for, found by reprocessing the session so far with trial
// thresholds. OK stores the thresholds in the working copy
// "SettingsTemp.dat" and the running set; thresholds that are not stored
// go back to what the session had.
#pragma once

#include <map>

#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class IRunningProtocol;
struct NMHDR;

class CCalculateConstants : public CDialog {
 public:
  enum { IDD = 3056 };
  enum : int { kInstructionsId = 8248, kListId = 4162, kCalculateId = 4163 };
  enum Column { kChannelColumn, kDescriptionColumn, kThresholdColumn, kFinalColumn, kDesiredColumn };

  explicit CCalculateConstants(CWnd* pParent);

  IRunningProtocol* m_pProtocol = nullptr;  // set by the creator

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnListDoubleClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnCalculate();
  // The list scrolled: the whole dialog is drawn anew at once.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillList();
  void EditDesiredValue(int row);
  void CalculateRow(int row);
  bool StoreThresholds();
  void RestoreUnsavedThresholds();
  int ChannelOf(int row) const;
  void Warn(int textNumber);

  CListCtrl list_;
  // The thresholds of the running set before the first search of a channel.
  std::map<int, float> originalThresholds_;
};
