// The automatic rejection settings: which physical channels reject the
// stretches where their signal passes a threshold (standard rules) and which
// Boolean virtual channels reject the stretches where they are ON or OFF
// (Boolean rules). Mode 0 edits the running session's working copy (and the
// reviewed session's own settings file), mode 1 the favourite being edited.
// After IDOK the caller reads the entries; the marked ones are the rules
// just stored.
#pragma once

#include <vector>

#include "datafiles/CNumEdit.h"
#include "dialogs/CReviewListDialog.h"
#include "review/ISessionWindow.h"
#include "review/RejectionRules.h"

class CSelectRejectionChannels : public CReviewListDialog {
 public:
  enum { IDD = 3028 };
  static constexpr int kBooleanTypeId = 4297;
  static constexpr int kStandardTypeId = 4298;
  static constexpr int kTypeGroupId = 8250;
  static constexpr int kAutoRejectionId = 4350;
  static constexpr int kSaveId = 1151;
  static constexpr int kDeleteId = 4004;
  static constexpr int kEditSettingsId = 4559;
  static constexpr int kHintId = 8325;
  static constexpr int kConditionGroupId = 4090;
  static constexpr int kFirstConditionId = 4525;
  static constexpr int kSecondConditionId = 4526;
  static constexpr int kScopeGroupId = 4085;
  static constexpr int kChannelScopeId = 4524;
  static constexpr int kGlobalScopeId = 4087;
  static constexpr int kThresholdLabelId = 4300;
  static constexpr int kThresholdId = 4301;
  static constexpr int kListId = 4039;
  enum RejectionType { kBooleanRejection = 0, kStandardRejection = 1 };

  CSelectRejectionChannels(CWnd* parent, int mode, ISessionWindow* session);

  int m_nMode;
  int m_nRejectionType = kStandardRejection;
  int m_nCondition = 0;
  int m_nScope = 0;
  int m_nAutoRejection = 0;
  std::vector<TRejectionPhysItem> m_physItems;
  std::vector<TRejectionBoolItem> m_boolItems;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSave();
  afx_msg void OnDelete();
  afx_msg void OnBooleanRejection();
  afx_msg void OnStandardRejection();
  afx_msg void OnEditBoolChannelSettings();
  afx_msg void OnColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CString WorkingCopyPath() const;
  void SetControlTexts();
  // Fills both entry lists from the current channel set and the stored rows.
  void LoadChannelLists(const std::vector<TRejectionRow>& rows);
  void ShowRejectionType();
  void FillList();
  void ShowRuleCells(int row);
  void SortList(int column);
  void ResortKeepingOrder();
  void ChangeType();
  bool SelectPhysicalRow(const TRejectionPhysItem& item);
  bool SelectBooleanRow(const TRejectionBoolItem& item, bool single);
  bool SavePhysicalRule(int row, TRejectionPhysItem& item, double typed);
  // Writes the rules and the flag into a settings file; false when its
  // rejection table could not be written.
  bool StoreInto(CADODatabase& file, bool preset);
  void StoreIntoSessionSettings();
  int MarkedCount() const;

  ISessionWindow* m_pSession;
  CListCtrl m_list;
  CNumEdit m_threshold;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  int m_nSettingsChannel = 0;
  int m_nShownType = -1;
};
