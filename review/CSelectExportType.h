// The first step of exporting sessions chosen in the client browser: the
// kind of export, and, before it, possibly another channel set (sessions
// without a script) or another script for them, which rebuilds the
// session's working settings. The dialog only chooses and prepares; the
// browser runs the export.
//
// The list offers the exports this program runs: the channel data, the
// event averages, the interval data and the reaction times. Each row's item data is its kind,
// numbered as the browser knows them.
#pragma once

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
  enum : int { kChannelData = 0, kEventAverage = 1, kIntervals = 3, kReactionTime = 4 };

  CSelectExportType(bool openDisplaySessions, CWnd* parent);

  // Set by the browser before DoModal.
  int m_nSelectedSessionCount = 1;
  int m_nPreselectedType = -1;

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
  DECLARE_MESSAGE_MAP()

 private:
  void ShowEncodingText();
  void ShowChosenName(const CString& name);

  bool m_bOpenDisplaySessions;
  CString m_strChannelSet;
  CString m_strScript;
  CListBox m_lstTypes;
};
