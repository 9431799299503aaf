// The script selection dialog as the session start roads use it: a new
// channel set may be asked for, Cancel may mean going back, and OK reports
// what the chosen script's screens need. For now it offers no scripts: OK
// keeps the current script.
#pragma once

#include "mfc/CDialog.h"

class CSelectProtocol : public CDialog {
 public:
  enum { IDD = 2007 };

  CSelectProtocol(CWnd* parent, int mode, int flag);

  bool m_bNewChannelSet = false;
  bool m_bBack = false;
  int m_nCameras = 0;
  bool m_bAudioCd = false;
  bool m_bDvd = false;
  bool m_bDvdZoom = false;
  bool m_bStimulus = false;
  bool m_bStimulusType = false;
  bool m_bVideo = false;
};
