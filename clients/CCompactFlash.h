// The recorder card dialog: the launcher's door to the memory card on which
// an encoder records sessions under a master session file (".msf"). It finds
// the card among the removable drives, imports its sessions into a client's
// stored sessions, prepares a card (its master file rebuilt or created on an
// emptied card) and sets the recorder's clock, through the recorded-session
// entries of the device bridge, which the launcher loads around the dialog.
#pragma once

#include "dialogs/TDownloadOutline.h"
#include "mfc/CDialog.h"
#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CCompactFlash : public CDialog, public CDownloadOutlineHolder {
 public:
  enum { IDD = 3061 };
  enum : int { kPromptId = 8248, kDownloadButton = 1016, kPrepareButton = 4184, kClockButton = 4185 };

  explicit CCompactFlash(CWnd* owner);

  // The first removable drive that is not a floppy drive; with `ask`, only
  // drives holding a master file count, and the user confirms each one.
  bool FindCardDrive(TCHAR& drive, bool ask);
  // The master file of the card: found on a card when no start folder is
  // given, else chosen by the user from the start folder.
  bool LocateMasterFile(CString& path, const CString& startFolder);
  // The path of a new master file, chosen by the user on a removable drive
  // whose folder is then emptied.
  bool ChooseNewMasterFile(CString& path);

  // The script a recorded script session is filed under, from the card's
  // tuples: kScriptSession (the working "Protocol.dat" is filled),
  // kImportAsOpen (the script is longer than the recording and the user
  // takes it as an open session) or kAbandon.
  enum RecordedScriptChoice { kScriptSession = 0, kImportAsOpen = 1, kAbandon = 2 };
  int ReadRecordedScript(float recordedDuration);

  TDownloadOutline& GetDownloadOutline() override { return m_outline; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnDownloadSession();
  afx_msg void OnPrepareCard();
  afx_msg void OnSetCardClock();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLanguageTexts();
  // LocateMasterFile again at the drive's root while the chosen file does
  // not exist; false when the user gives up.
  bool LocateExistingMasterFile(CString& path);
  // Deletes what the folder holds (files, and folders one level deep),
  // after the user agreed; false when the user refuses or something stays.
  bool EmptyCardFolder(const CString& folder);
  void RebuildMasterFile(const CString& path, int mode);
  void SetRecorderClock();
  int Ask(const CString& text, UINT type);
  // One session of the card imported for the current client; false when the
  // user or a failure ends the import.
  bool DownloadOneSession(const CString& masterFile);

  CWnd* m_pOwner;
  TDownloadOutline m_outline;
};

// The transcribed card session replayed through the channel set into the
// new session folder's "Session.dat". A recording that ends early shortens
// the duration; a script session then becomes an open one when the user
// agrees. False after a message, with the folder removed.
bool ConvertTranscribedSession(const CString& channelSet, const CString& transcribed, const CString& folder,
                               double& duration, bool& openSession, HWND owner);
