// The event marker labels: one predefined label for each of the keys 0 to 9
// and A to Z (Control plus the key marks a recording with it). In editor
// mode the labels are edited and stored one key at a time and can be
// printed as a report; in selection mode the user picks or types the label
// of one marker or segment, which the caller takes back on OK.
#pragma once

#include <array>
#include <cstdint>

#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CRecPreDefinedLabels;

class CSetPreDefinedLabels : public CDialog {
 public:
  enum { IDD = 3110 };
  static constexpr int kPromptId = 8248;
  static constexpr int kShowLabelsId = 4502;
  static constexpr int kListId = 4328;
  static constexpr int kLabelTextId = 4329;
  static constexpr int kSaveId = 1151;
  static constexpr int kReportId = 4362;
  static constexpr int kCloseId = 4033;
  static constexpr int kKeyCount = 36;
  static constexpr int kLabelTextLimit = 63;

  struct TPredefinedLabel {
    int32_t code = 0;  // the key's character: '0' to '9', 'A' to 'Z'
    CString text;
  };

  // showList: the program-wide flag whether selection mode shows the list;
  // the check box changes it at once. eventTime: the time (ms) of the
  // segment being labelled, whose own label never counts as taken.
  CSetPreDefinedLabels(CRecPreDefinedLabels* labels, bool editMode, CWnd* parent, bool uniqueLabel,
                       int64_t eventTimeMs, int32_t& showList);

  CString m_strLabelText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSave();
  afx_msg void OnCloseButton();
  afx_msg void OnGenerateReport();
  afx_msg void OnShowPredefinedLabels();
  afx_msg void OnItemChangedLabelList(NMHDR* notify, LRESULT* result);
  afx_msg void OnColumnClickLabelList(NMHDR* notify, LRESULT* result);
  afx_msg void OnClickLabelList(NMHDR* notify, LRESULT* result);
  afx_msg void OnSetFocusLabelText();
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FillLabelList();
  void SortLabelList(int column);
  void ShowListControls(bool show);
  void StoreLabel();
  // Drops the row the database refused and tells the user.
  void DropRefusedLabel();
  bool IsLabelTaken() const;

  CRecPreDefinedLabels* m_pLabels;
  bool m_bEditMode;
  bool m_bUniqueLabel;
  int64_t m_eventTimeMs;
  int32_t& m_showList;
  std::array<TPredefinedLabel, kKeyCount> m_labelTable;
  CButton m_btnSave;
  CButton m_btnGenerateReport;
  CListCtrl m_listLabels;
  CButton m_chkShowLabels;
  int m_nSelectedItem = -1;
  bool m_bSortAscending = false;
  int m_nSortColumn = 0;
};
