// The choice of a script file of the data root's "Scripts" folder, by suite
// and category (and, for a new session, the current channel set).
//
// For a new session (modes 0 to 2) every selection makes the script current
// and rebuilds the working copy "Protocol.dat" from it, whose screens are
// shown below the list; OK checks what the screens need on a worker thread
// behind a wait box. For a stored session (mode 3) only the scripts that can
// replace the current one are offered, and the stored session's copy of its
// script takes the chosen script's texts. After IDOK the caller reads the
// program-wide current script and channel set, the selected script name
// and the session's needs; after IDCANCEL the Back flag tells Back from
// Cancel.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "mfc/CComboBox.h"
#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "dialogs/CReviewListDialog.h"
#include "review/CScreenPreviewList.h"
#include "review/SortOrder.h"
#include "datafiles/DataFileTrailers.h"

class CScriptCompatibility;
class CWarningDlg;

class CSelectProtocol : public CReviewListDialog {
 public:
  enum { IDD = 2007 };
  static constexpr int kHeaderId = 8248;
  static constexpr int kSuiteLabelId = 4647;
  static constexpr int kSuiteId = 4648;
  static constexpr int kCategoryLabelId = 8396;
  static constexpr int kCategoryId = 8397;
  static constexpr int kScriptListId = 1103;
  static constexpr int kScreenLabelId = 1106;
  static constexpr int kPictureListId = CScreenPreviewList::kPictureListId;
  static constexpr int kScreenListId = CScreenPreviewList::kListId;
  static constexpr int kPhysicalConfigurationId = 4195;
  static constexpr int kEditId = 1104;
  static constexpr int kBackId = 3;
  static constexpr int kStoredSessionMode = 3;
  // Posted by the component-check worker as its last act (LPARAM 1).
  static constexpr UINT kComponentCheckDone = 32788;

  // mode: 0 first showing, 1 after stepping back, 2 after a session had
  // been prepared (the preselection keeps the working copy), 3 stored
  // session. favourite: 1 when the script is chosen for a favourite.
  CSelectProtocol(CWnd* parent, int mode, int favourite);
  ~CSelectProtocol() override;

  // Set by the caller before DoModal: list the scripts of every channel set.
  bool m_bAllChannelSets = false;
  bool m_bBack = false;
  // What the chosen script's screens need; filled by OK for a new session.
  TScreenNeeds m_sessionNeeds;
  // The script chosen in stored-session mode (and the preselected one).
  CString m_strSelectedScript;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnBack();
  afx_msg void OnClose();
  afx_msg void OnScriptColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnScriptDoubleClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnScriptItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnSuiteChanged();
  afx_msg void OnCategoryChanged();
  afx_msg void OnEditScriptSettings();
  afx_msg void OnPhysicalConfiguration();
  afx_msg void OnPictureView();
  afx_msg void OnScreenColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg LRESULT OnComponentCheckDone(WPARAM, LPARAM lParam);
  // A scrolling list repaints itself, not the whole dialog.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  struct ScriptEntry {
    CString description;
    CString fileName;
    float duration = 0;
    int16_t activities = 0;
    CString channelSetDescription;
    CString protocol;
    COleDateTime dateModified;
  };
  // What the list shows of a channel set, and its encoder protocol (255
  // when it cannot be read); read once per dialog.
  struct ChannelSetSummary {
    CString description;
    CString protocol;
    uint8_t protocolId = 255;
    bool readable = false;
    bool warned = false;
  };
  // A ".prt" file of the Scripts folder with its information block, when
  // that could be read.
  struct ScriptFile {
    CString name;
    bool readable = false;
    TScriptFileInfo info;
  };
  struct Verdict {
    bool compatible = false;
    CString channelSetDescription;
  };

  bool Stored() const { return m_nStartMode == kStoredSessionMode; }
  void SetTexts();
  void ReadLastScript();
  void InsertColumns();
  void LoadCurrentScriptFilters();
  bool FillSuiteCombo();
  void FillCategoryCombo();
  void FillScripts(const CString& category);
  void FillScriptList(const CString& category);
  void FillScriptListForStoredSession(const CString& category);
  void AppendRow(const CString& fileName, const TScriptFileInfo& info, const CString& channelSetDescription,
                 const CString& protocol);
  void FinishScriptList();
  void ClearScriptList();
  void ClearScreenPreview();
  // The Scripts folder as the fills see it: read at the first fill and
  // again after the editor saved a script; empty when it holds no script.
  const std::vector<ScriptFile>& ScriptFiles();
  // A set that cannot be read is told once per dialog when warn is set.
  const ChannelSetSummary& SummaryOf(const CString& channelSet, bool warn);
  const Verdict& CompatibilityOf(const ScriptFile& script);
  void SortScriptList(int column);
  static int CALLBACK CompareScriptEntries(LPARAM first, LPARAM second, LPARAM sortData);
  int SelectedRow() const;
  bool PrepareSelectedScript(bool forOk);
  bool RunComponentCheck();
  void RunScriptComponentCheck();
  bool ConfirmChannelSetChange();
  void StoreScriptInSettings();
  void CloseReferenceScript();
  // The screens of the working copy, looked up in the folder of the script's
  // channel set; false when the copy cannot be read or names none.
  bool FillScreenPreview(const CString& channelSet);

  int m_nStartMode;
  int m_nMode;  // the start mode until the start is over, then 0
  int m_nFavourite;
  bool m_bPreview = false;
  CString m_strChannelSet;  // the current channel set when the dialog was made
  CString m_strSuite;
  CString m_strCategory;
  std::unique_ptr<CScriptCompatibility> m_compatibility;
  // Each candidate is tested once per dialog: the reference does not change.
  std::map<CString, Verdict> m_verdicts;
  std::map<CString, ChannelSetSummary> m_channelSets;
  std::vector<ScriptFile> m_scriptFiles;
  bool m_bScriptFilesRead = false;

  CComboBox m_categories;
  CComboBox m_suites;
  CListCtrl m_screenList;
  CListCtrl m_scripts;
  std::vector<ScriptEntry> m_entries;
  CListSortState m_sort;
  CScreenPreviewList m_preview;

  std::thread m_checkThread;
  std::atomic<bool> m_bCheckResult{false};
  CWarningDlg* m_pWaitDialog = nullptr;
};
