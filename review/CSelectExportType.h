// The first step of exporting sessions chosen in the client browser: the
// kind of export, and, before it, possibly another channel set (sessions
// without a script) or another script for them, which rebuilds the
// session's working settings. For the session statistics it also takes the
// statistics format, the header choice and the export and workbook names of
// the session's settings or the script. The dialog only chooses and
// prepares; the browser runs the export.
//
// The list offers the six exports in the browser's numbering, so a row's
// index is its kind (the visual stimuli come last and only for sessions
// that recorded their stimuli); each row's item data holds the kind too.
#pragma once

#include <functional>

#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CString.h"

class CSelectExportType : public CDialog {
 public:
  enum { IDD = 3090 };
  enum : int {
    kTypeList = 4235, kExportHeader = 4236, kFormatGroup = 4244, kStandardFormat = 4242, kSecondFormat = 4243,
    kSelectSettings = 4213, kChosenLabel = 4320, kChosenName = 4321, kEncodingText = 4494, kEditSettings = 4136,
  };
  enum : int {
    kChannelData = 0, kEventAverage = 1, kStatistics = 2, kIntervals = 3, kReactionTime = 4, kVisualStimuli = 5,
  };
  enum : DWORD { kHelpContext = 31 };

  CSelectExportType(bool openDisplaySessions, CWnd* parent);

  // Whether an export or workbook name from a script or a session's
  // settings stays inside the reports folder: no separator, drive or "..".
  static bool IsPlainFileName(const CString& name);

  // Set by the browser before DoModal. The check of the selected script
  // sessions for the evaluation table, run when that format is confirmed;
  // it shows its own message and answers whether the export may go on.
  int m_nSelectedSessionCount = 1;
  int m_nPreselectedType = -1;
  std::function<bool()> m_checkEvaluationLayout;

  // Read by the browser after IDOK.
  int m_nExportType = -1;
  int m_nStatisticsFormat = 0;
  int m_nEditSettings = 0;
  bool m_bSettingsChanged = false;
  bool m_bAutoExcelLaunch = false;
  CString m_strExcelFileName;
  CString m_strExportPath;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSelectSettings();
  afx_msg void OnTypeChange();
  afx_msg void OnStandardFormat();
  afx_msg void OnSecondFormat();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FillTypes();
  void UpdateEncodingText();
  void ShowStatisticsFormat(bool show);
  void ShowControl(int id, bool show);
  void ShowChosenName(const CString& name);
  bool ExcelReportEncoding() const;
  bool TakeStatisticsNames();
  void ReadSessionNames();
  bool ReadScriptNames();
  void SettleExportPath();

  bool m_bOpenDisplaySessions;
  bool m_bExcelExport = false;
  CString m_strChannelSet;
  CString m_strScript;
  CListBox m_lstTypes;
};
