// The recorder card dialog: the launcher's door to the memory card on which
// an encoder records sessions under a master session file (".msf"). It finds
// the card among the removable drives, prepares a card (its master file
// rebuilt or created on an emptied card) and sets the recorder's clock,
// through the recorded-session entries of the device bridge, which the
// launcher loads around the dialog.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CCompactFlash : public CDialog {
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

 protected:
  BOOL OnInitDialog() override;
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

  CWnd* m_pOwner;
};
