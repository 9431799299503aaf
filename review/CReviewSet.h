// The review set a stored session is replayed or reviewed with: its channel
// set (for a script session, its script), the statistics it shows, and up
// to five screens in their order. Mode 1 (replay of an open-display session)
// and mode 2 (review) store the set as the program's defaults; mode 4
// overwrites the session's own set. A session with recorded setting
// changes, while the program lets them drive the review, keeps the channel
// set and screens it was recorded with.
//
// The dialog works on copies: the session's "Settings.dat" is synchronised
// with the current channel set in a copy, and mode 4 writes copies of the
// session's "Settings.dat" and "Protocol.dat" that replace the session's
// files, with its Sessions row, only after every write succeeded. Cancel
// leaves the session as it was.
#pragma once

#include <array>

#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CMainDatabaseDlg;

class CReviewSet : public CDialog {
 public:
  enum { IDD = 3059 };
  static constexpr DWORD kHelpContext = 9;
  enum : int {
    kChannelSetLabel = 1108, kSelectChannelSet = 4213, kEditVCSettings = 1110, kStatistics = 4179,
    kChannelSetGroup = 4241, kScreensGroup = 1107, kSelectScreens = 4176, kScreenOrder = 4137,
    kFirstScreenBox = 4131,
  };

  // The opener restores its session's script copy after a cancelled script
  // choice.
  class IProtocolRestorer {
   public:
    virtual ~IProtocolRestorer() = default;
    virtual bool PrepareWorkingProtocol(bool refresh) = 0;
  };

  CReviewSet(CWnd* parent, int mode, bool openSession, IProtocolRestorer* restorer = nullptr);

  bool m_bOpenSession;
  int m_nMode;
  CString m_strChannelSet;
  CString m_strScript;
  std::array<CString, 5> m_strScreens;
  bool m_bChanged = false;
  // What the screens of the set need (read by the replay after IDOK).
  bool m_bNeedsAudioCd = false;
  bool m_bHasDvd = false;
  bool m_bHasEvokedPotential = false;
  bool m_bEvokedPotentialNeedsSync = false;
  bool m_bHasVideo = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSelectChannelSet();
  afx_msg void OnSelectScreens();
  afx_msg void OnChangeScreenOrder();
  // Mode 4: the statistics of the session; mode 1: back to the channel set
  // and screens the session was recorded with.
  afx_msg void OnOpenSessionStatistics();
  afx_msg void OnEditVCSettings();
  // The screen boxes only show the screens: the focus goes on to OK.
  afx_msg void OnScreenBoxSetFocus(UINT id);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString SessionFolder() const;
  CString SessionSettingsPath() const;
  // The session's row: what the review takes from it at the start (its
  // favourite); false after the message when the client database fails.
  bool OpenSessionRow(class CRecSessions& row);
  bool ReadSessionRow();
  void LoadRecordedSettingChanges();
  bool PrepareWorkingCopies();
  // Mode 2: the review channel set when it is not the recorded one; false
  // after a message.
  bool TakeReviewChannelSet();
  bool NameSettingsScript(class CRecSessionSettings& row, const CString& script);
  void RestoreRecordedSet();
  void ChooseChannelSet();
  void ChooseScript();
  // The channel set (and script) just made current become the set's; the
  // screens, which belong to a channel set, are emptied.
  void TakeNewChannelSet(bool settingsRebuilt);
  void ShowChannelSet();
  void UpdateButtonStates();
  bool TakeStoredReviewSet(bool& stored);
  void LoadReviewSet();
  void LoadFromSessionRow();
  void ValidateScreens();
  void ShowScreens();
  // One screen's check, whose needs raise the set's flags (never lower
  // them); stimulus: the screen itself has an evoked-potential instrument.
  // False after the check's message.
  bool CheckScreenComponents(const CString& screen, bool mediaFiles, bool& stimulus);
  bool CheckScreens(bool mediaFiles);
  // The last of the set's screens with an evoked-potential instrument;
  // empty when none has one.
  CString RecordedStimulusScreen();
  bool StoreDefaults(int count);
  // Mode 4: the session's files from the copies and its row, all or nothing.
  bool OverwriteSession();

  IProtocolRestorer* m_pRestorer;
  std::array<CString, 5> m_strScreenDescriptions;
  bool m_bScreensChosen = false;
  // The session folder holds "MultiSetting.dat"; its changes drive the
  // review (the program option is on and the list is not empty).
  bool m_bHasMultiSettingFile = false;
  bool m_bMultiSettingsInForce = false;
  // The current channel set's id: 0 file missing, -1 unreadable.
  int m_nChannelSetId = 0;
  CString m_sessionFavourite;  // the favourite the session was made from, if any
};
