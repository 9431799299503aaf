// The review set a stored session is replayed or reviewed with: its channel
// set (for a script session, its script), and up to five screens in their
// order. Mode 1 (replay of an open-display session) and mode 2 (review)
// store the set as the program's defaults; mode 4 overwrites the session's
// own set.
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
  ~CReviewSet() override;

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
  afx_msg void OnSelectScreens();
  afx_msg void OnChangeScreenOrder();
  afx_msg void OnRestoreRecordedSet();
  DECLARE_MESSAGE_MAP()

 private:
  CString SessionFolder() const;
  bool PrepareWorkingCopies();
  void LoadReviewSet();
  void LoadFromSessionRow();
  void ValidateScreens();
  void ShowScreens();
  bool CheckScreens(bool mediaFiles);
  bool StoreDefaults(int count);
  // Mode 4: the session's files from the copies and its row, all or nothing.
  bool OverwriteSession();

  IProtocolRestorer* m_pRestorer;
  std::array<CString, 5> m_strScreenDescriptions;
  bool m_bScreensChosen = false;
  CString m_strSettingsCopy;  // the session's "Settings.dat", synchronised in a copy
};
