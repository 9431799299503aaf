// The event-average export: the averages that one event-average channel of
// the channel set (a virtual channel of output type 4) computed while one
// or more stored sessions replay, one text line for each new average, its
// first value the time of the average.
//
// The client browser opens it for its selected sessions (export kind 1)
// with the channel set it bound to the first session's recording.
#pragma once

#include <cstdint>

#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"

class CADODatabase;
class CChannel;
class CDBChannelSet;
class CProgressDialog;
class CProtocol;
class IExportSessionSource;

class CExportSEAData : public CDialog {
 public:
  enum { IDD = 3091 };
  enum : int { kInstruction = 8248, kChannelList = 4039, kExportHeader = 4236, kExportTime = 4237 };

  CExportSEAData(bool openDisplaySession, bool setupChanged, CDBChannelSet* channelSet, CWnd* parent);

  // The line of one output vector of n values from element `first` on
  // (0 with the time column, else 1), separated by the separator; empty
  // when the vector holds nothing from there.
  static CString DataLine(const float* values, uint32_t n, uint32_t first, TCHAR separator);
  // The header lines above the data, for the channel's description.
  CString HeaderText(const CString& description) const;

  // Exports the current session (client, session number) from the
  // recording the channel set has open into m_strOutputPath; true when the
  // file was written to its end.
  bool ExportSession();
  bool FillChannelList();
  void SetControlTexts();

  CString m_strOutputPath;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  enum class Outcome { kExported, kNext, kStop };
  bool ExportSessions(const CString& chosenPath);
  Outcome ExportStoredSession(int i, const CString& basePath);
  Outcome ConnectStoredSession(const CString& folder);
  bool ReplaySession(CChannel& channel, CADODatabase& settings, CProgressDialog& progress, const CProtocol& script);
  void WriteOutput(CChannel& channel);
  int ChosenChannel() const;

  CDBChannelSet* m_pChannelSet;
  CWnd* m_pOwnerWnd = nullptr;
  IExportSessionSource* m_pSessionSource = nullptr;
  int m_nSessionCount = 1;
  bool m_bOpenDisplaySession;
  bool m_bSetupChanged;
  uint32_t m_nFirstValue = 1;
  TCHAR m_chSeparator = _T(',');
  CButton m_chkExportHeader;
  CListCtrl m_lstChannels;
};
