// The commands that work on the one selected stored session: Replay and
// Review / Report hand it to the launcher, Session Notes edits its texts and
// Select Report runs the report tool on it.
#include "clients/BrowserValues.h"
#include "clients/CMainDatabaseDlg.h"
#include "clients/OutsidePrograms.h"
#include "acquisition/AudioCdDrives.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SettingsColumns.h"
#include "dialogs/CSetCriterions.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "export/CExcelExportOptions.h"
#include "review/CReviewSet.h"
#include "session/CSessionNotes.h"
#include "datafiles/GlobalOptions.h"
#include "session/SessionNeeds.h"
#include "win32/FileApi.h"
#include "win32/Thread.h"
#include "win32/Profile.h"

namespace {

// The session folder's file of the browser's current client and session.
CString SessionFile(int clientId, int sessionNumber, const TCHAR* name) {
  // Client 12 and session 7 give "...\Clients\12\Sess0007\name". The session number is padded to
  // at least four digits and simply grows longer above 9999.
  CString path;
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\%s"), static_cast<LPCTSTR>(g_strDataRoot), clientId, sessionNumber,
              name);
  return path;
}

}  // namespace

// Puts the session's protocol over the working one in the data root, replacing what an earlier
// command left there. With refresh set, the result is that of the script refresh that follows;
// without it, the copy alone decides.
bool CMainDatabaseDlg::PrepareWorkingProtocol(bool refresh) {
  if (!CopyFile(SessionFile(m_nClientID, m_nSessionID, _T("Protocol.dat")), g_strDataRoot + _T("\\Protocol.dat"),
                FALSE)) {
    ShowWarningMessageId(m_hWnd, 566);
    return false;
  }
  return !refresh || RefreshWorkingProtocolFromScript();
}

bool CMainDatabaseDlg::CopySessionSettingsToWorkingCopy() {
  const CString settings = SessionFile(m_nClientID, m_nSessionID, _T("Settings.dat"));
  {
    // The database is opened only to find out whether the settings can be used. The inner block
    // ends its life before the file is copied.
    CADODatabase database;
    if (!OpenDataFile(database, settings)) {
      ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  if (!CopyFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE)) {
    ShowWarningMessageId(m_hWnd, 262);
    return false;
  }
  return true;
}

// Runs the checks in a fixed order and stops at the first one that ends the replay. The video part
// only informs; a missing audio CD drive, or a refusal in one of the questions, returns false.
bool CMainDatabaseDlg::RunReplayMediaChecks(const ReplayMediaNeeds& needs) {
  const SessionNeedsProbes& probes = TheSessionNeedsProbes();
  if (needs.video) {
    int major = 0;
    int minor = 0;
    bool swapControl = true;
    const bool probed = probes.probeOpenGL(major, minor, swapControl, m_hWnd);
    // A failed probe counts like missing swap control. With the option at 0 the probe still runs,
    // but nothing is shown.
    if (GlobalOptions.Show_OpenGL_Version_Message != 0 && (!probed || !swapControl)) {
      CShowFileNamesPopup notice(this, CShowFileNamesPopup::kindOldOpenGL);
      notice.m_nOpenGLMajor = major;
      notice.m_nOpenGLMinor = minor;
      notice.DoModal();
      // The tick is the inverse of the option: ticked gives 0, which differs from a stored 1 and
      // goes to both memory and the ini file. Unticked gives 1, and a stored 1 is left alone
      // without a write.
      const int shown = notice.m_bDontShowAgain ? 0 : 1;
      if (shown != GlobalOptions.Show_OpenGL_Version_Message) {
        GlobalOptions.Show_OpenGL_Version_Message = shown;
        WritePrivateProfileString(_T("GENERAL_OPTIONS"), _T("Show_OpenGL_Version_Message"), shown ? _T("1") : _T("0"),
                                  g_strDataRoot + _T("\\Focusline.ini"));
      }
    }
  }
  if (needs.audioCd) {
    const int drives = probes.countCdDrives();
    if (drives == 0) {
      ShowWarningMessageId(m_hWnd, 778);
      return false;
    }
    // One drive with a disc found passes without a question. One drive without a disc, or two
    // drives even with a disc found, brings up the choice, and declining it ends the replay.
    if ((!probes.findAudioCd() || drives > 1) && !probes.chooseAudioCdDrive(m_hWnd)) return false;
  }
  if (needs.dvd) {
    // A replay that locked the tray and then ended early leaves it marked
    // locked; starting from "not locked" locks the drive found now.
    ForgetDvdDrive();
    // Without a DVD drive the user may still go on, with No as the default button. Only a drive
    // that was found gets its tray locked.
    if (probes.scanDvdDrives() == 0) {
      const CString question = LoadLangString(538) + LoadLangString(711);
      if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
    } else {
      probes.lockDvdTray(true);
    }
  }
  if (needs.evokedPotential && needs.avSync) {
    static bool continueWithoutSync = false;  // once chosen, for the rest of the run
    // Try Again falls through both tests and looks for the sensor anew. After Continue the flag is
    // tested first, so the sensor is no longer asked for.
    while (!continueWithoutSync && !IsSyncSensorConnected()) {
      const int answer = ShowAppMessage(m_hWnd, LoadLangString(2200), MB_CANCELTRYCONTINUE | MB_ICONEXCLAMATION);
      if (answer == IDCANCEL) return false;
      if (answer == IDCONTINUE) continueWithoutSync = true;
    }
  }
  return true;
}

// Closes the browser with OK, leaving the mode for whoever opened it: 1 for replay, 2 for review.
// If the last client can't be stored, the dialog stays open.
bool CMainDatabaseDlg::FinishWithReviewMode(int mode) {
  m_nReviewMode = mode;
  if (!StoreLastClient()) return false;
  CDialog::OnOK();
  return true;
}

// Both kinds of session end in the same media checks, but learn their needs differently: an
// open-display session from the set dialog, a script session from a worker's component check.
void CMainDatabaseDlg::OnReplaySession() {
  if (!UpdateSessionSelection()) return;
  if (m_bCompressedSession) {
    ShowWarningMessageId(m_hWnd, 919);
    return;
  }
  ReplayMediaNeeds needs;
  // A drive chosen for an earlier replay must not carry over into this one.
  AudioCDDrive.Empty();
  if (m_bOpenDisplaySession) {
    CReviewSet reviewSet(this, 1, true, this);
    if (reviewSet.DoModal() == IDCANCEL) return;
    // The values are matched by position: video, audio CD, DVD, evoked potential, sync. The script
    // branch below must keep the same order.
    needs = {reviewSet.m_bHasVideo, reviewSet.m_bNeedsAudioCd, reviewSet.m_bHasDvd, reviewSet.m_bHasEvokedPotential,
             reviewSet.m_bEvokedPotentialNeedsSync};
  } else {
    g_bSessionStartPending = true;
    g_bAutoModifyDeclined = false;
    if (!PrepareWorkingProtocol(false)) return;
    // Cleared before the worker starts, because RunWorkerJob's result and the outcome of the check
    // are tested separately. An old true would let the replay go on.
    g_bComponentsPresent = false;
    if (!RunWorkerJob(m_checkThread, &CMainDatabaseDlg::CheckComponentsForReplay, 2634)) return;
    if (!g_bComponentsPresent) return;
    // One movie instrument is enough to need video, even without a video instrument.
    needs = {g_SessionMediaNeeds.videoInstrument || g_SessionMediaNeeds.movieInstruments > 0,
             g_SessionMediaNeeds.audioKind6, g_SessionMediaNeeds.dvdInstrument, g_SessionMediaNeeds.epInstrument,
             g_SessionMediaNeeds.epStimulusKind};
    if (!CopySessionSettingsToWorkingCopy()) return;
  }
  if (!RunReplayMediaChecks(needs)) return;
  FinishWithReviewMode(1);
}

void CMainDatabaseDlg::OnReviewReport() {
  if (!UpdateSessionSelection()) return;
  if (m_bCompressedSession) {
    ShowWarningMessageId(m_hWnd, 919);
    return;
  }
  if (!m_bOpenDisplaySession) {
    // Stays false when the settings table is empty; the current script name is then left as it
    // was.
    bool refresh = false;
    {
      CADODatabase database;
      if (!OpenDataFile(database, SessionFile(m_nClientID, m_nSessionID, _T("Settings.dat")))) {
        ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
        return;
      }
      CRecSessionSettings settings(&database);
      try {
        settings.Open(CADORecordset::openTable, nullptr, true);
      } catch (CADOException* e) {
        e->Delete();
        ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
        return;
      }
      if (!settings.IsEOF()) {
        // With script A and no review script, A is used as recorded. With review script B, B
        // becomes current and the protocol is refreshed; a review script equal to A needs no
        // refresh.
        if (settings.ReviewScriptFileName.IsEmpty()) {
          Program().m_strCurrentScriptFile = settings.ScriptFileName;
        } else {
          Program().m_strCurrentScriptFile = settings.ReviewScriptFileName;
          refresh = settings.ScriptFileName != settings.ReviewScriptFileName;
        }
      }
      settings.Close();
    }
    if (!PrepareWorkingProtocol(refresh)) return;
  }
  CReviewSet reviewSet(this, 2, m_bOpenDisplaySession, this);
  if (reviewSet.DoModal() == IDCANCEL) return;
  FinishWithReviewMode(2);
}

// Unlike Replay and Review, which return silently without a selection, the commands using this
// test tell the user.
bool CMainDatabaseDlg::SelectedSessionUsable() {
  if (!UpdateSessionSelection()) {
    ShowWarningMessageId(m_hWnd, 2254);
    return false;
  }
  if (m_bCompressedSession) {
    ShowWarningMessageId(m_hWnd, 919);
    return false;
  }
  return true;
}

// The signal criteria of the selected session, kept in its own settings.
void CMainDatabaseDlg::OnCriterions() {
  if (!SelectedSessionUsable()) return;
  CSetCriterions dialog(this);
  dialog.DoModal();
}

void CMainDatabaseDlg::OnOverwriteSessionSettings() {
  if (!SelectedSessionUsable()) return;
  CReviewSet reviewSet(this, 4, m_bOpenDisplaySession, this);
  // Only OK goes on, since the list row below is changed to match the newly chosen file.
  if (reviewSet.DoModal() != IDOK) return;
  const int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  // The row's data is a pointer to its item, so the item is changed in place and stays in step
  // with the text shown.
  auto* item = reinterpret_cast<SessionListItem*>(m_listSessions.GetItemData(row));
  item->fileName = m_bOpenDisplaySession ? Program().m_strCurrentChannelSetFile : Program().m_strCurrentScriptFile;
  if (m_bOpenDisplaySession)
    GetChannelSetDescription(item->description, item->fileName, m_hWnd, true);
  else
    GetScriptDescription(item->description, item->fileName, m_hWnd, true);
  m_listSessions.SetItemText(row, 1, item->description);
}

// The spreadsheet options of script sessions are their script's.
void CMainDatabaseDlg::OnExcelExportOptions() {
  if (!SelectedSessionUsable()) return;
  if (!m_bOpenDisplaySession) {
    ShowWarningMessageId(m_hWnd, 260);
    return;
  }
  CExcelExportOptions options(false, this);
  options.DoModal();
}

// Edits database texts only, so a compressed session is not turned away here.
void CMainDatabaseDlg::OnSessionNotes() {
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), m_nClientID, m_nSessionID);
  CRecSessions session(&Program().m_dbClients);
  try {
    session.Open(CADORecordset::openQuery, query, false);
  } catch (CADOException* e) {
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    e->Delete();
    return;
  }
  // The ids must name exactly one record; none or several end the command before anything is
  // edited.
  if (session.GetRecordCount() != 1) {
    ShowAppMessage(m_hWnd, LoadLangString(583), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CSessionNotes notes(this);
  notes.m_strCPTCode = session.CPTCode;
  notes.m_strDescription = session.Description;
  notes.m_strNotes = session.Notes;
  if (notes.DoModal() != IDOK) return;
  session.CPTCode = notes.m_strCPTCode;
  session.Description = notes.m_strDescription;
  session.Notes = notes.m_strNotes;
  session.Update();
  CopySessionsToClientDb(nullptr, session, m_nClientID, true, m_nSessionID);
  const int row = m_listSessions.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  // Column 4 shows the session's own description, while column 1 shows that of its script or
  // channel set. The item gets the same text as the cell.
  m_listSessions.SetItemText(row, 4, notes.m_strDescription);
  reinterpret_cast<SessionListItem*>(m_listSessions.GetItemData(row))->sessionDescription = notes.m_strDescription;
}

void CMainDatabaseDlg::OnSelectReport() {
  if (!UpdateSessionSelection()) return;
  if (m_bCompressedSession) {
    ShowWarningMessageId(m_hWnd, 919);
    return;
  }
  // Only script sessions need the working protocol; it is taken as recorded, without a refresh
  // from the script.
  if (!m_bOpenDisplaySession && !PrepareWorkingProtocol(false)) return;
  // The report tool blocks the browser: it takes no input until the tool
  // has ended and the settling moment has passed. Its messages go on being
  // handled: the browser's windows reach the display only through them,
  // and would stay undrawn otherwise.
  if (RunProgramAndWait(ReportToolCommandLine(g_strAppFolder, g_nCurrentClientID, g_nCurrentSessionID,
                                              m_bOpenDisplaySession),
                        CString(), INFINITE, m_hWnd))
    Sleep(kSettleAfterOutsideProgramMs);
  // Draws the browser and its child windows at once, whether or not the tool could be run.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
