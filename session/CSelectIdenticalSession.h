// The stored sessions of the current client recorded with the same script
// (script sessions) or channel set (open-display sessions) as the shown
// one, saved in full. OK on another session makes it the current one: its
// settings are brought in line with the current channel set and, for a
// script session, its script copy becomes the working one. Choosing the
// current session is Cancel.
#pragma once

#include <vector>

#include "dialogs/CReviewListDialog.h"
#include "mfc/COleDateTime.h"
#include "review/SortOrder.h"

class CSelectIdenticalSession : public CReviewListDialog {
 public:
  enum { IDD = 3176 };
  static constexpr int kListId = 1022;

  explicit CSelectIdenticalSession(CWnd* parent);

  bool m_bOpenDisplay = false;
  CString m_strSessionFileName;
  // After IDOK: the chosen session's length in seconds.
  float m_fChosenLength = 0.0f;

  struct Row {
    int sessionNumber = 0;
    CString fileName;
    COleDateTime dateTime;
    CString fileDescription;
    float length = 0.0f;
    CString description;
  };

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnDblClk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillList();
  // The description of the row's file; false when the row is left out.
  bool DescribeFile(bool openDisplayRow, const CString& fileName, CString& description);
  void Sort(int column);
  static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM order);

  CListCtrl m_list;
  CListSortState m_sort;
  std::vector<Row> m_rows;
};
