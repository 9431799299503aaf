// The scripts a session brought in from a recorder can be filed under: those
// of the data root's "\Scripts" whose channel set is the current one and
// whose activities and steps are the session's. The chosen script becomes
// the current script and its screens fill the session's outline.
#pragma once

#include "dialogs/TDownloadOutline.h"
#include "mfc/CListCtrl.h"
#include "dialogs/CReviewListDialog.h"

class CSelectScriptForDownloadSession : public CReviewListDialog {
 public:
  enum { IDD = 3087 };
  enum ControlId { kListId = 4232, kAddScriptId = 4303 };
  // DoModal's answer when no script matches (the dialog is not shown).
  static constexpr INT_PTR kNoMatchingScript = 3;
  // The opener kinds.
  enum Opener { kCardImport = 0, kSessionDownload = 1 };

  CSelectScriptForDownloadSession(CWnd* parent, int opener, TDownloadOutline& outline);
  ~CSelectScriptForDownloadSession() override;

  int m_nOpener;
  // Set when the user asked for a new script (DoModal then gives IDCANCEL).
  bool m_bAddScript = false;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnAddScript();
  afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillScriptList();
  bool ScriptMatches(CADODatabase& script, const CString& name);
  bool ReadChosenScreens(const CString& name);

  TDownloadOutline& m_outline;
  CListCtrl m_list;
};
