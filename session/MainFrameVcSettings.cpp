// The session window's virtual-channel settings command (Edit VC Settings):
// the settings editor over the session's running channel set, opened for
// the channel an instrument or another window asked for, and the working
// settings copy written again when a live session's settings changed.
#include "datafiles/ProgramTexts.h"
#include "datafiles/SettingChanges.h"
#include "dialogs/CVCSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "session/CMainFrame.h"

// The channel asked for, else the selected instrument's; the editor opens
// over the window that asked on its own behalf, else over this window. A
// script names its own open mode; otherwise a paused live session opens
// the editor in the mode that keeps the types of its channels.
void CMainFrame::OnEditVcSettings() {
  CInstrument* selected = TheReviewState().currentInstrument;
  int channel = -1;
  CWnd* parent = this;
  if (selected) {
    channel = m_nVcEditChannel > 0 ? m_nVcEditChannel : selected->GetChannelNumber();
  } else if (m_bVcEditFromDialog) {
    channel = m_nVcEditChannel;
    if (m_pVcEditContext) parent = static_cast<CWnd*>(m_pVcEditContext);
  }
  m_nVcEditChannel = 0;
  const int mode = m_nVcEditMode != 0                ? m_nVcEditMode
                   : m_bRunning && m_bPaused          ? CVCSettings::kFromPausedSession
                                                      : CVCSettings::kFromSession;
  bool changed = false;
  {
    CVCSettings editor(parent, mode, channel, &m_channelSet, false);
    editor.m_strScreenFile = GetCurrentScreenFile();
    const bool review = TheReviewState().sessionMode == kSessionReview;
    editor.m_dReplayTime = review ? TheReviewState().reviewTime : m_channelSet.GetSessionTime();
    editor.m_dSessionTime = m_channelSet.GetSessionTime();
    editor.DoModal();
    changed = editor.m_bSettingsChanged;
  }
  // The editor has let go of the working copy (and finished the channel-set
  // file) before the copy is written again.
  if (changed && m_channelSet.mode == acq::kModeLive)
    SaveVirtualChannelSettings(m_hWnd, m_channelSet, g_strDataRoot + _T("\\SettingsTemp.dat"));
}
