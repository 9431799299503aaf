// The temporary markers dialog: the Boolean virtual channel whose switches
// the session window marks, which switches (OFF, ON or both) and the two
// least periods between markers, which the dialog stores. The caller sets
// the condition and the channel before the run and reads them after it.
#pragma once

#include "datafiles/CNumEdit.h"
#include "dialogs/CReviewListDialog.h"
#include "review/ISessionWindow.h"

class CTemporaryMarkers : public CReviewListDialog {
 public:
  enum { IDD = 3188 };
  static constexpr int kListId = 4039;
  static constexpr int kIdenticalPeriodId = 4553;
  static constexpr int kOppositePeriodId = 4554;
  static constexpr int kOffId = 4556;
  static constexpr int kOnId = 4557;
  static constexpr int kBothId = 4527;
  static constexpr int kEditSettingsId = 4559;
  static constexpr int kClearId = 3;
  static constexpr int kPromptId = 4558;
  static constexpr int kIdenticalLabelId = 5023;
  static constexpr int kOppositeLabelId = 5024;
  static constexpr int kIdenticalUnitId = 4560;
  static constexpr int kOppositeUnitId = 4561;
  static constexpr int kConditionGroupId = 4090;
  // DoModal's answer for the clear button.
  static constexpr INT_PTR kClearMarkers = 8;
  // Longest period between markers, seconds.
  static constexpr float kLongestPeriod = 300.0f;

  CTemporaryMarkers(CWnd* parent, ISessionWindow* session);

  int m_nCondition = 0;      // 0 OFF, 1 ON, 2 both
  int m_nChosenChannel = 0;  // 0: none

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnEditBoolChannelSettings();
  afx_msg void OnClearMarkers();
  DECLARE_MESSAGE_MAP()

 private:
  void SetControlTexts();
  void LoadBooleanChannels();
  // Stores the periods in the client database's settings row; the program
  // keeps them even when the row cannot be written.
  static void StorePeriods(float identical, float opposite);

  ISessionWindow* m_pSession;
  CListCtrl m_list;
  CNumEdit m_identical;
  CNumEdit m_opposite;
};
