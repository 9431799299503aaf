// The sensor connection check the session start runs once the devices are
// open: it compares the sensors the channel set expects with those the
// encoders report, lets the user replace missing ones with constants and
// says whether the audio-video synchronisation sensor is in use. For now it
// only asks the user to confirm the connections: OK goes on, Cancel stops
// the session start; no input is replaced.
#pragma once

#include "mfc/CDialog.h"

class CPhysChannelConfig : public CDialog {
 public:
  enum { IDD = 3041 };

  explicit CPhysChannelConfig(CWnd* pParent = nullptr);

  // Set when a channel of the audio-video synchronisation sensor has its
  // sensor; read after OK.
  bool m_bAVSyncDetected = false;

 protected:
  BOOL OnInitDialog() override;
};
