// The choice of the drive whose audio CD sound feedback plays, when more
// than one drive could serve or none holds an audio disc yet. A Linux
// system has no drive letters to browse: the dialog lists the optical
// drives the system reports, and a pick is taken only when its disc has
// audio tracks.
#pragma once

#include <string>
#include <vector>

#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CAudioCdDriveSelect : public CDialog {
 public:
  enum { IDD = 7070 };
  enum : int { kDriveListId = 8601 };

  explicit CAudioCdDriveSelect(CWnd* pParent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  CListBox m_drives;
};

// Lets the user pick the audio CD drive until a usable one is picked
// (AudioCDDrive then names it) or the choice is cancelled (false).
bool SelectAudioCDDrive(HWND owner);
