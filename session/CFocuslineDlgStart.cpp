// The launcher's road to a live session: the start dialog and, when asked
// for, the script, screen or channel-set choice; then what the screens need
// of the computer, the devices and the session window.
#include "acquisition/AcquisitionValues.h"
#include "acquisition/AudioCdDrives.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "review/CSelectProtocol.h"
#include "review/CSelectReviewScreens.h"
#include "review/CSelectScreens.h"
#include "datafiles/SessionEventStore.h"
#include "session/CFocuslineDlg.h"
#include "session/CStartSession.h"
#include "session/SessionDevices.h"
#include "session/SessionNeeds.h"

namespace {

int ReadLastClient() {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, true) || row.IsEOF()) return 0;
  return row.LastClientID;
}

void TakeNeeds(SessionNeeds& needs, int cameras, bool audioCd, bool dvd, bool stimulus, bool stimulusAudio) {
  needs.cameraCount = cameras;
  needs.needsAudioCd = audioCd;
  needs.needsDvd = dvd;
  needs.needsSyncSensor = stimulus;
  needs.warnDefaultAudio = stimulusAudio;
}

}  // namespace

void CFocuslineDlg::ClearSessionEventStore() {
  ClearSessionEventList();
  ClearSessionSegmentList();
  ClearMultiSettingsList();
  ClearBloodPressureList();
  ClearAVSyncList();
}

void CFocuslineDlg::OnStartOpenDisplaySession() { StartSessionFromLauncher(true); }
void CFocuslineDlg::OnStartScriptSession() { StartSessionFromLauncher(false); }

void CFocuslineDlg::TakeScreenNames(int count, const CString* names) {
  for (int i = 0; i < static_cast<int>(m_strScreenNames.size()); ++i)
    m_strScreenNames[size_t(i)] = i < count ? names[i] : CString();
}

// The dialogs of one pass: the start dialog while the mode asks for it,
// then the choice its command asked for. False when the user ended the
// road (the buttons are shown again).
bool CFocuslineDlg::ChooseSessionStart(bool openDisplay, int& mode, int& entry, SessionNeeds& needs) {
  if (mode < CStartSession::kSelectNew) {
    needs = SessionNeeds{};
    m_bSessionDvdZoom = m_bSessionHasVideo = false;
    CStartSession start(this, openDisplay, entry);
    if (start.DoModal() != IDOK) return false;
    mode = start.StartResult;
    if (mode <= CStartSession::kStartWithDefaults) {
      entry = 2;
      TakeNeeds(needs, start.m_nCamerasNeeded, start.m_bNeedsAudioCd, start.m_bNeedsDvd, start.m_bStimulusInstrument,
                start.m_bStimulusAudio);
      m_bSessionDvdZoom = start.m_bDvdZoomSource;
      m_bSessionHasVideo = start.m_bVideoStream;
    }
    if (openDisplay) TakeScreenNames(std::min(start.m_nScreenCount, 5), start.m_strScreenSlots.data());
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
  }
  if (mode < CStartSession::kSelectNew) return true;
  if (!openDisplay) {
    CSelectProtocol scripts(this, entry, 0);
    // A new session may take a script of any channel set.
    scripts.m_bAllChannelSets = mode == CStartSession::kDefineNewSession;
    if (scripts.DoModal() != IDOK) {
      if (!scripts.m_bBack) return false;
      mode = 0;
      entry = 1;
      return true;
    }
    if (mode == CStartSession::kDefineNewSession && !CreateSessionSettingsTemp(m_hWnd, CString())) return false;
    entry = 2;
    const TScreenNeeds& chosen = scripts.m_sessionNeeds;
    TakeNeeds(needs, chosen.movieCount, chosen.audioCd, chosen.dvd, chosen.stimulus, chosen.stimulusType);
    m_bSessionDvdZoom = chosen.dvdZoom;
    m_bSessionHasVideo = chosen.video;
    return true;
  }
  if (mode == CStartSession::kSelectNew) {
    entry = 2;
    CSelectReviewScreens screens(this, true, 0, true);
    screens.m_strScreens = m_strScreenNames;
    if (screens.DoModal() != IDOK) {
      if (!screens.m_bBack) return false;
      mode = 0;
      return true;
    }
    const TScreenNeeds& chosen = screens.m_needs;
    TakeNeeds(needs, chosen.movieCount, chosen.audioCd, chosen.dvd, chosen.stimulus, chosen.stimulusType);
    m_bSessionDvdZoom = chosen.dvdZoom;
    m_bSessionHasVideo = chosen.video;
    TakeScreenNames(std::min(screens.m_nScreenCount, 5), screens.m_strScreens.data());
    return true;
  }
  entry = 1;
  CSelectScreens screens(this, 0);
  if (screens.DoModal() != IDOK) {
    if (!screens.m_bBack) return false;
    mode = 0;
    return true;
  }
  if (!CreateSessionSettingsTemp(m_hWnd, CString())) return false;
  const TScreenNeeds& chosen = screens.m_needs;
  TakeNeeds(needs, chosen.movieCount, chosen.audioCd, chosen.dvd, chosen.stimulus, chosen.stimulusType);
  m_bSessionDvdZoom = chosen.dvdZoom;
  m_bSessionHasVideo = chosen.video;
  TakeScreenNames(std::min(screens.m_nScreenCount, 5), screens.m_strScreens.data());
  return true;
}

void CFocuslineDlg::StartSessionFromLauncher(bool openDisplay) {
  ClearSessionEventStore();
  g_bWorkingSettingsChanged = false;
  // A session started now takes every value it is given.
  acq::Acquisition().m_values.settingsFrozen = false;
  g_bSessionStartPending = true;
  ShowLauncherButtons(false);
  g_strCurrentFavourite.Empty();
  AudioCDDrive.Empty();
  Program().m_strCurrentScriptFile.Empty();
  Program().m_strCurrentChannelSetFile.Empty();
  TakeScreenNames(0, nullptr);
  g_nCurrentClientID = ReadLastClient();
  g_bSessionStartPending = false;
  int mode = 0;
  int entry = 0;
  SessionNeeds needs;
  int result = kNeedsMet;
  for (;;) {
    TheSessionDeviceState().calibrationCreated = false;
    if (!ChooseSessionStart(openDisplay, mode, entry, needs)) {
      ShowLauncherButtons(true);
      return;
    }
    if (mode == 0) continue;  // the user went back to the start dialog
    // The files the session opens from here on may be of an earlier
    // version: the first one asks before anything is upgraded.
    g_bSessionStartPending = true;
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
    result = CheckSessionNeeds(*this, needs);
    if (result != kNeedsDeclined) break;
    // Back to the start dialog after its own start commands, to the
    // selection dialog otherwise.
    if (mode <= CStartSession::kStartWithDefaults) mode = 0;
  }
  if (result == kNeedsCancelled) {
    ShowLauncherButtons(true);
    return;
  }
  OpenCheckedSession(openDisplay, needs);
}

void CFocuslineDlg::OpenCheckedSession(bool openDisplay, SessionNeeds& needs) {
  if (!BringUpSessionDevices(*this)) return;
  if (needs.lockDvdTray) LockDvdTray(1);
  m_nSessionCameraNeed = needs.cameraCount;
  m_bSessionNeedsDvd = needs.needsDvd;
  m_bSessionNeedsAudioCd = needs.needsAudioCd;
  m_bSessionNeedsSyncSensor = needs.needsSyncSensor;
  m_bSessionWarnsDefaultAudio = needs.warnDefaultAudio;
  OpenSessionWindow(openDisplay, 0, needs.cameraCount, needs.needsDvd, m_bSessionDvdZoom, m_bSessionHasVideo);
}
