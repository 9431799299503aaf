// The dialog with which the launcher starts a live session on an earlier
// session of a client: the clients, the client's fully saved sessions of
// the kind being started and the screens of the chosen session with their
// previews. Its start commands prepare the working copies in the data root
// ("SettingsTemp.dat", for a script session "Protocol.dat") and record what
// the new session needs; the launcher checks those needs, brings the
// devices up and opens the session window.
#pragma once

#include <array>
#include <vector>

#include "mfc/CListCtrl.h"
#include "mfc/COleDateTime.h"
#include "mfc/CToolTipCtrl.h"
#include "dialogs/CReviewListDialog.h"
#include "review/CScreenPreviewList.h"
#include "review/SortOrder.h"
#include "session/ClientList.h"
#include "win32/Thread.h"

class CWarningDlg;

class CStartSession : public CReviewListDialog {
 public:
  enum { IDD = 3113 };
  enum ControlId {
    kInstructionId = 8248,
    kClientLabelId = 1016,
    kClientSearchId = 4629,
    kClientListId = 1018,
    kSessionLabelId = 1020,
    kSessionListId = 1022,
    kChannelSetLabelId = 1105,
    kChannelSetTextId = 1108,
    kScriptLabelId = 4341,
    kScriptTextId = 4342,
    kScreenLabelId = 1106,
    kPictureViewId = 4315,
    kScreenListId = 1107,
    kStartId = 4343,
    kStartDefaultsId = 4344,
    kKeepSettingsId = 4345,
    kNewSessionId = 4346,
    kHardwareId = 4195,
    kEditScriptId = 1104,
    kAddClientId = 1023,
  };
  // The start commands, as StartResult reports them.
  enum StartResultValue { kStartAsSelected = 1, kStartWithDefaults = 2, kSelectNew = 3, kDefineNewSession = 4 };
  static constexpr UINT kComponentCheckDoneMessage = 32786;
  static constexpr int kThumbnailWidth = 358;
  static constexpr int kThumbnailHeight = 134;
  static constexpr int kScreenSlots = 5;

  // Mouse messages reach the start button's tip.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  struct SessionEntry {
    int sessionId = 0;
    COleDateTime dateTime;
    CString fileName;
    CString description;
    CString channelSet;             // script sessions
    CString channelSetDescription;  // script sessions
    float duration = 0;
    CString sessionDescription;
  };

  // startMode: 0 the first showing on the road, 1 after stepping back from
  // the following selection, 2 after a prepared session was turned back.
  CStartSession(CWnd* parent, bool openDisplay, int startMode);
  ~CStartSession() override;

  bool PrepareSessionStart(bool defaultSettings, bool check);

  int StartMode = 0;
  int StartResult = 0;
  std::array<CString, kScreenSlots> m_strScreenSlots;
  int m_nScreenCount = 0;
  // What the new session needs.
  int m_nCamerasNeeded = 0;
  bool m_bNeedsAudioCd = false;
  bool m_bNeedsDvd = false;
  bool m_bDvdZoomSource = false;
  bool m_bStimulusInstrument = false;
  bool m_bStimulusAudio = false;
  bool m_bVideoStream = false;

  // For tests and the launcher: the dialog's state after it ran.
  const std::vector<ClientListEntry>& Clients() const { return m_clients.Entries(); }
  const std::vector<SessionEntry>& Sessions() const { return m_sessions; }
  const std::vector<CString>& ScreenNames() const { return m_screenNames; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  afx_msg void OnStartAsSelected();
  afx_msg void OnStartWithDefaults();
  afx_msg void OnKeepSettingsSelectNew();
  afx_msg void OnDefineNewSession();
  afx_msg void OnPictureView();
  afx_msg void OnClientSearch();
  afx_msg void OnAddNewClient();
  afx_msg void OnEditScriptSettings();
  afx_msg void OnSensorConfiguration();
  afx_msg void OnClientItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSessionItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnClientColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSessionColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnScreenColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnClientDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSessionDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnComponentCheckDone(WPARAM wParam, LPARAM lParam);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void SetDialogTexts();
  bool FillClientList();
  bool OnClientSelected();
  bool FillSessionList();
  bool OnSessionSelected();
  bool CopySessionScript();
  bool LoadScriptSessionScreens();
  void FillScreenList();
  bool FindListedScreen(const CString& name) const;
  static CScreenPreviewList::Options ScreenListOptions();
  void EnableStartButtons(bool enable);
  void ClearSessions();
  void SortSessionList(int column);
  void EndWith(int result);
  CString SessionFolder() const;
  bool GatherScreenNeeds();
  bool RunScriptComponentCheck();
  bool WriteSettingsRow(bool check);
  bool BuildSessionSettings(bool defaultSettings);
  static DWORD WINAPI ComponentCheckThread(LPVOID dialog);
  static int CALLBACK CompareSessionEntries(LPARAM a, LPARAM b, LPARAM order);

  bool m_bOpenDisplay;
  CClientList m_clients;
  std::vector<SessionEntry> m_sessions;
  std::vector<CString> m_screenNames;
  CListCtrl m_clientList;
  CListCtrl m_sessionList;
  CListCtrl m_screens;
  CScreenPreviewList m_screenList;
  CToolTipCtrl m_startTip;
  CListSortState m_sessionSort;
  int m_nSelectedClient = 0;
  int m_nSelectedSession = 0;
  int m_nSelectedSessionRow = -1;
  bool m_bInitialised = false;
  HANDLE m_hWorker = nullptr;
  CWarningDlg* m_pWaitBox = nullptr;
};
