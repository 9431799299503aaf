// Cleaver: sorts content folders of the data root in one run. Screens
// lying directly in "Screens" move into a folder named after their channel
// set; animation media of "AVI" and "Flash" move into the kind folders
// "Binary", "Circular", "Counter" and "Linear" by the start of their names;
// HTML5 animation folders under "HTML5\Other" move into the HTML5 folder of
// their kind. Only failures are written, to "splits.log" in the data root.
// Any command line hides the dialog; the work is the same.
#pragma once

#include "db/CADODatabase.h"
#include "mfc/CDialog.h"
#include "tools/upgrade/frame/UpgradeLog.h"

class CCleaverDlg : public CDialog {
 public:
  enum { IDD = 102 };
  static constexpr int kPictureId = 1001;
  static constexpr int kMessageId = 1000;
  static constexpr int kProgressBarId = 1002;
  static constexpr int kStatusId = 1003;

  explicit CCleaverDlg(const CString& commandLine, CWnd* owner = nullptr);
  ~CCleaverDlg() override;

  // The dialog template 102.
  static void RegisterTemplate();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void SortScreensAndMedia();
  void SortScreens();
  void SortMedia(LPCTSTR mediaFolder, LPCTSTR pattern);
  void SortHtml5Folders();
  bool OpenScreenDatabase(const CString& path);
  // The set name of the open screen's ScreenInfo row; false (logged) when
  // the table cannot be read.
  bool ReadSetName(CString& setName);
  void MoveScreenToSetFolder(const CString& setName);
  void MoveMediaToKindFolder(LPCTSTR kind, LPCTSTR mediaFolder);
  void LogMoveFailure();

  CString m_strAppFolder;
  CString m_strDataRoot;
  CString m_strCurrentFileName;
  bool m_bHidden = false;
  UINT_PTR m_nTimer = 0;
  CADODatabase m_database;
  CUpgradeLog m_log;
  HBITMAP m_picture = nullptr;
};
