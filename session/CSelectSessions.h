// The sessions of the current client a trend report compares, with the
// script or channel set the trend is computed with: script sessions by
// their script, open-display sessions by their channel set, or (for the home
// trainer) the sessions started from a prescribed favourite. The trend can
// also be computed with another channel set or script than the sessions
// were recorded with; the working settings are then rebuilt here.
#pragma once

#include <vector>

#include "mfc/CButton.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "dialogs/CReviewListDialog.h"
#include "review/SortOrder.h"

class CSelectSessions : public CReviewListDialog {
 public:
  enum { IDD = 3018 };
  enum ControlId {
    kTrendAsTextId = 4321, kTrendAsLabelId = 4320, kTrendAsId = 4213, kSessionListId = 1022, kSourceListId = 1103,
    kTypeGroupId = 4138, kScriptTypeId = 4316, kOpenDisplayTypeId = 4317, kNoteId = 8248, kSourceLabelId = 4050,
    kSessionLabelId = 1020, kReviewFilesId = 4502,
  };
  static constexpr int kMostSessions = 100;

  CSelectSessions(CWnd* owner, bool homeTrainer);
  ~CSelectSessions() override;

  // Before DoModal the type the dialog opens in; afterwards the type chosen:
  // 0 script sessions, 1 open-display sessions.
  int m_nSessionType = 0;
  // SettingsTemp.dat was prepared here: the caller keeps it.
  bool m_bSettingsPrepared = false;
  // The chosen sessions in list order, after IDOK.
  std::vector<int> m_selectedSessions;

  struct SourceItem {
    CString description;
    CString fileName;
    int sessionType = 0;  // home trainer: the favourite's open-session flag
  };
  struct SessionItem {
    COleDateTime dateTime;
    float duration = 0;
    CString description;
    int sessionNumber = 0;
  };

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnScriptSessionType();
  afx_msg void OnOpenDisplaySessionType();
  afx_msg void OnTrendAs();
  afx_msg void OnSourceItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSessionItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSourceColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSessionColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  enum class Source { scripts, openDisplay, favourites };
  void LoadTexts();
  void ChangeSessionType();
  bool FillSources(Source source);
  bool FillSessions(Source source);
  bool SessionRecordedWithJumps(const CString& folder, const COleDateTime& date);
  void EmptySessions();
  void ChooseTrendChannelSet();
  void ChooseTrendScript();
  void ShowTrendAs(const CString& name);
  bool PrepareFavouriteFiles();
  bool ChannelSetHasStatistics();
  void SortSources(int column);
  void SortSessions(int column);
  static int CALLBACK CompareSources(LPARAM first, LPARAM second, LPARAM order);
  static int CALLBACK CompareSessions(LPARAM first, LPARAM second, LPARAM order);

  bool m_bHomeTrainer;
  CString m_strChannelSet;
  CString m_strScript;
  std::vector<SourceItem> m_sources;
  std::vector<SessionItem> m_sessions;
  CListCtrl m_sourceList;
  CListCtrl m_sessionList;
  CButton m_reviewFiles;
  CListSortState m_sourceSort;
  CListSortState m_sessionSort;
};
