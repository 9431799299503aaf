// How recorded data of an open-display session is exported for a
// spreadsheet: whether text exports carry a header (program-wide), the
// name of the text file an export writes, and whether a workbook of the
// data root's "ExcelReports" folder opens after the export, and which.
//
// In session mode the dialog reads and stores the three values in the
// current session's "Settings.dat"; in favourite mode it stores nothing and
// its creator puts the values in before and takes them back after IDOK.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CExcelExportOptions : public CDialog {
 public:
  enum { IDD = 3156 };
  enum : int {
    kHeaderBox = 4236, kExcelGroup = 4406, kAutoLaunchBox = 4407, kFileNameLabel = 4408, kFileNameEdit = 4409,
    kWorkbookLabel = 4410, kWorkbookList = 4411, kEncodingNotice = 4494,
  };

  CExcelExportOptions(bool favouriteMode, CWnd* parent);

  // The export file name as typed, normalised to "<name>.txt" by OK; false
  // (text 2241) when it holds a character a file name cannot.
  static bool NormaliseExportFileName(CString& name);

  CString m_strExportFileName;
  CString m_strWorkbook;
  int m_nAutoLaunch = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAutoLaunchClicked();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetControlTexts();
  bool LoadOptions();
  void FillWorkbookList();
  void EnableWorkbookList(bool enable);
  CString SessionSettingsPath() const;
  // Opens the session's settings for writing and lets change edit the first
  // row (added when there is none and add is set); false after a message.
  template <class Change>
  bool ChangeSessionSettings(bool add, Change&& change);

  bool m_bFavouriteMode;
};
