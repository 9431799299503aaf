// The save of a recorded session: the question whether and how to keep it,
// the merge of its recording pieces, the session's files in its folder and
// its rows in the client database; or the removal of its folder.
#include <thread>

#include "datafiles/BusyCursor.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "dialogs/CWarningDlg.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "vcl/OrvanelVCL.h"
#include "instruments/CInstrument.h"
#include "library/CCabinetArchive.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "session/CSaveSession.h"
#include "session/CSessionNotes.h"
#include "session/DeleteSessionFolder.h"
#include "session/CameraRecording.h"
#include "session/CompressSessionFolder.h"
#include "session/RecordingPieceMerge.h"
#include "review/ScreenChoiceColumns.h"
#include "review/SessionWindowIds.h"
#include "win32/FileApi.h"

namespace {

using namespace sessionwnd;

constexpr UINT kReviewQuestionDelay = 100;
constexpr int kTextKeepVideos = 2071;
constexpr int kTextSavingVideos = 787;

// What the notes dialog gave for the Sessions row.
struct SessionNotes {
  CString code, description, notes;
};

}  // namespace

// A session without review screens of its own takes the program's review
// set when that set was made for the session's channel set, so its first
// review opens on those screens instead of asking for them again.
static void TakeProgramReviewSet(CRecSessionSettings& row) {
  if (!CString(row.RRChannelSetFileName).IsEmpty() || !CString(row.RRScreen1FileName).IsEmpty()) return;
  CRecSettings program(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&program, true) || program.IsEOF()) return;
  const CString reviewSet = program.RRChannelSetFileName;
  if (reviewSet.IsEmpty() || reviewSet.CompareNoCase(Program().m_strCurrentChannelSetFile) != 0 ||
      CString(program.RRScreen1FileName).IsEmpty() || program.RRScreenNumber == 0)
    return;
  int count = 0;
  TScreenNames names;
  ReadRRScreens(program, count, names);
  row.RRChannelSetFileName = reviewSet;
  WriteRRScreens(row, count, names);
}

// The working settings copy learns which screens and channel set the
// session used, and the review statistics start as the live ones. False
// when the copy cannot be opened or read: the save then ends, the
// recording staying in its folder (the exit clean-up keeps a folder with a
// recording).
static bool StoreSessionSettingsRow(CMainFrame& frame, const CString& folder) {
  CADODatabase settings;
  if (!OpenDataFile(settings, DataRootFile(_T("SettingsTemp.dat")))) {
    ShowAppMessage(frame.m_hWnd, LoadLangString(189) + _T("SettingsTemp.dat\n\n") + folder, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSessionSettings row(&settings);
  CRecODStatistics reviewRows(&settings, true);
  CRecODStatistics liveRows(&settings, true);
  if (!CADORecordset::OpenTableChecked(&row, false) ||
      !OpenRecordQuery(reviewRows,
                       _T("SELECT * FROM ODStatistics WHERE Review = TRUE ORDER BY VirtualChannelNumber, ItemIndex ASC "),
                       false) ||
      !OpenRecordQuery(liveRows,
                       _T("SELECT * FROM ODStatistics WHERE Review = FALSE ORDER BY VirtualChannelNumber, ItemIndex ASC "),
                       true)) {
    ReportOutdatedDataFile(frame.m_hWnd, _T("Settings.dat"));
    return false;
  }
  if (row.GetRecordCount() > 0)
    row.Edit();
  else
    row.AddNew();
  TakeProgramReviewSet(row);
  const CString& channelSet = Program().m_strCurrentChannelSetFile;
  if (frame.m_bOpenDisplay) {
    row.ODChannelSetFileName = channelSet;
    row.ODScreenNumber = static_cast<BYTE>(frame.m_nScreenCount);
    CString* screens[] = {&row.ODScreen1FileName, &row.ODScreen2FileName, &row.ODScreen3FileName,
                          &row.ODScreen4FileName, &row.ODScreen5FileName};
    for (int i = 0; i < CMainFrame::kScreenSlots; ++i) *screens[i] = frame.m_strScreenFiles[i];
    if (reviewRows.GetRecordCount() == 0) {
      for (; !liveRows.IsEOF(); liveRows.MoveNext()) {
        reviewRows.AddNew();
        reviewRows.VirtualChannelNumber = liveRows.VirtualChannelNumber;
        reviewRows.ChannelDescription = liveRows.ChannelDescription;
        reviewRows.TrendColor = liveRows.TrendColor;
        reviewRows.AlgorithmID = liveRows.AlgorithmID;
        reviewRows.ItemIndex = liveRows.ItemIndex;
        reviewRows.Review = TRUE;
        reviewRows.Update();
      }
    }
  } else {
    row.ScriptFileName = Program().m_strCurrentScriptFile;
    row.ReviewScriptFileName = Program().m_strCurrentScriptFile;
  }
  row.Update();
  return true;
}

static bool StoreSessionRows(CMainFrame& frame, float duration, bool fullSaving, const SessionNotes* notes) {
  CRecSessions session(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&session, false)) return false;
  session.AddNew();
  session.ClientID = g_nCurrentClientID;
  session.SessionID = g_nCurrentSessionID;
  session.DateTime = COleDateTime::GetCurrentTime();
  session.FileName = frame.m_bOpenDisplay ? Program().m_strCurrentChannelSetFile : Program().m_strCurrentScriptFile;
  session.Duration = duration;
  session.FullSaving = fullSaving;
  session.OpenSession = frame.m_bOpenDisplay;
  session.FavouriteBased = !g_strCurrentFavourite.IsEmpty();
  session.FavouriteFileName = g_strCurrentFavourite;
  session.PrescriptionID = 0;
  session.IsReported = FALSE;
  if (frame.m_bOpenDisplay) {
    CString* screens[] = {&session.Screen1FileName, &session.Screen2FileName, &session.Screen3FileName,
                          &session.Screen4FileName, &session.Screen5FileName};
    for (int i = 0; i < CMainFrame::kScreenSlots; ++i)
      *screens[i] = i < frame.m_nScreenCount ? frame.m_strScreenFiles[i] : CString();
  }
  if (notes) {
    session.CPTCode = notes->code;
    session.Description = notes->description;
    session.Notes = notes->notes;
  }
  session.Update();
  CopySessionsToClientDb(nullptr, session, g_nCurrentClientID, true, g_nCurrentSessionID);
  session.Close();

  CRecClients client(&Program().m_dbClients, false);
  CString sql;
  sql.Format(_T("SELECT * FROM Clients WHERE ClientID = %d"), g_nCurrentClientID);
  if (!OpenRecordQuery(client, sql, false) || client.GetRecordCount() == 0) {
    CString key;
    key.Format(_T("ClientID=%d"), g_nCurrentClientID);
    ShowAppMessage(frame.m_hWnd, LoadLangString(363) + key, MB_OK | MB_ICONERROR);
    return false;
  }
  client.Edit();
  client.LastSessionID = g_nCurrentSessionID;
  client.LastSessionDate = COleDateTime::GetCurrentTime();
  client.Update();
  return true;
}

// Recorded setting changes: an open-display session keeps them beside its
// settings, a script session writes them into its working settings.
static void KeepSettingChanges(CMainFrame& frame, const CString& folder, bool writeList) {
  if (GetMultiSettingsCount() == 0) return;
  if (frame.m_bOpenDisplay) {
    if (writeList) SaveMultiSettingsFile(folder + _T("\\") + kMultiSettingsFileName);
    if (CopyFile(DataRootFile(_T("SettingsTemp.dat")), DataRootFile(_T("MSSettingsTemp.dat")), FALSE))
      StoreMultiSettings(frame.m_hWnd, DataRootFile(_T("MSSettingsTemp.dat")));
  } else {
    StoreMultiSettings(frame.m_hWnd, DataRootFile(_T("SettingsTemp.dat")));
  }
  ClearMultiSettingsList();
  frame.m_nSettingsChangeCounter = 0;
}

// A script session keeps its script as it ran: the working copy goes into
// the session folder, the script object writes the run's jumps and actual
// step and activity durations into that copy, and the copy goes back over
// the working one, which the review that may follow reads. Without the
// second step a run that jumped or ended a step early would be reviewed,
// counted and exported on its planned durations.
static void KeepScriptRun(CMainFrame& frame) {
  const CString sessionCopy = frame.m_strSessionFolder + _T("\\Protocol.dat");
  if (!CopyFile(DataRootFile(_T("Protocol.dat")), sessionCopy, FALSE)) {
    ShowAppMessage(frame.m_hWnd, LoadLangString(262), MB_OK | MB_ICONWARNING);
    return;
  }
  if (frame.m_pProtocol && frame.m_pProtocol->StoreRunInSessionCopy() &&
      !CopyFile(sessionCopy, DataRootFile(_T("Protocol.dat")), FALSE))
    ShowAppMessage(frame.m_hWnd, LoadLangString(262), MB_OK | MB_ICONWARNING);
}

// Packs the session folder into its cabinet behind the progress box and
// leaves only the cabinet (and files without extension); false when the
// cabinet could not be made, and the plain files stay.

// Each synchronisation entry becomes an event of the saved session, at its
// time and named by the picture it showed.
void CMainFrame::AddAVSyncEvents() {
  CPtrList& entries = GetAVSyncList();
  for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;) {
    const auto* entry = static_cast<const TAVSync*>(entries.GetNext(pos));
    AddSessionEvent(entry->time, kEventAVSync, CString(entry->file));
  }
}

// The videos can take minutes to move: a worker moves them while the wait
// box shows, and ends the box even when it finished before the box opened.
void CMainFrame::MoveVideosBehindWaitBox() {
  const CBusyCursor busy;
  CWarningDlg box(kTextSavingVideos, this);
  std::thread worker(&CMainFrame::MoveVideosThread, m_strSessionFolder, &box);
  box.DoModal();
  worker.join();
}

void CMainFrame::MoveVideosThread(const CString& sessionFolder, CWarningDlg* box) {
  cameras::MoveCameraFilesToSession(g_strDataRoot, sessionFolder);
  box->Finish();
}

void CMainFrame::SaveRecordedSession() {
  StopAllFeedback();
  // The videos end where the recording does, however long the questions
  // below are left open.
  cameras::EndCameraRecording();
  if (m_bBusy && m_bPaused) ResumeInstruments();
  m_bRunning = m_bPaused = m_bFrozen = false;
  TheReviewState().running = TheReviewState().paused = TheReviewState().frozen = false;
  m_nEventTotal = 0;
  SetStatusText(kRecordingPane, CString());
  StopPromptSound();
  m_wndToolBar.Indeterminate(kPause, TRUE);
  RefreshConnectedChannelsWindow();

  const float duration = static_cast<float>(m_channelSet.GetSessionTime());
  TheReviewState().sessionLength = duration;
  if (m_bOpenDisplay) {
    // Settings changed during the session: its statistics, from the stop
    // statistics on, are those of each settings period.
    const bool settingsChanged = GetMultiSettingsCount() > 0;
    if (settingsChanged) AddSettingsChangeEvents();
    TheReviewState().multiSettingsSession = settingsChanged;
    m_wndToolBar.Indeterminate(kFreeze, TRUE);
    ShowStopStatistics();
  }

  bool keep = false;
  bool fullSaving = true;
  // Only a video a camera left in the data root is offered for keeping.
  bool keepVideos = cameras::RecordedVideoWaiting(g_strDataRoot, m_nCameras);
  m_channelSet.ResetConsumers();
  m_channelSet.ResetEncoderCounters();
  m_channelSet.ClearVirtualChannelBuffers();
  if ((m_bOpenDisplay || ScriptCompleted()) && duration > 0.0f) {
    CSaveSession question(0, this);
    if (question.DoModal() == IDOK) {
      keep = true;
      fullSaving = question.m_bFirstChoice;
      // Videos not kept stay in the data root, where the window's closing
      // deletes them.
      if (keepVideos)
        keepVideos = ShowAppMessage(m_hWnd, LoadLangString(kTextKeepVideos), MB_YESNO | MB_ICONWARNING) == IDYES;
    }
  }

  m_dStopTime = 0.0;
  RefreshAllInstruments();
  const int pieces = m_channelSet.segmentNumber;
  m_channelSet.CloseDataFile(keep, pieces == 1);
  if (keep && pieces > 1) {
    const CBusyCursor busy;
    // A merge that fails keeps the session: the pieces stay beside
    // "Session.dat" rather than the whole recording being thrown away.
    MergeRecordingPieces(m_hWnd, m_strSessionFolder, pieces);
  }
  m_channelSet.segmentNumber = 1;
  m_channelSet.earlierSegmentsTime = 0.0;
  // A stimulus that left full screen and has not come back marks nothing:
  // its time belongs to the recording just ended.
  m_dStimulusOffStart = -1.0;

  if (!keep) {
    KeepSettingChanges(*this, m_strSessionFolder, false);
    ClearSessionEventList();
    ClearSessionSegmentList();
    ClearBloodPressureList();
    ClearAVSyncList();
    DeleteSessionFolder(m_strSessionFolder);
  } else {
    if (g_strCurrentFavourite.IsEmpty() && !StoreSessionSettingsRow(*this, m_strSessionFolder)) return;
    SessionNotes notes;
    CSessionNotes notesDialog(this);
    const bool haveNotes = notesDialog.DoModal() == IDOK;
    if (haveNotes) notes = {notesDialog.m_strCPTCode, notesDialog.m_strDescription, notesDialog.m_strNotes};
    KeepSettingChanges(*this, m_strSessionFolder, true);
    if (GetAVSyncCount() > 0) {
      SaveAVSyncFile(m_strSessionFolder + _T("\\") + kAVSyncFileName);
      AddAVSyncEvents();
      ClearAVSyncListLive();
    }
    SaveSessionEventsFile(m_strSessionFolder + _T("\\") + kEventsFileName);
    ClearSessionEventList();
    SaveSessionSegmentsFile(m_strSessionFolder + _T("\\") + kSegmentsFileName);
    ClearSessionSegmentList();
    if (m_bBloodPressureUnitUsed && GetBloodPressureCount() > 0) {
      SaveBloodPressureFile(m_strSessionFolder + _T("\\") + kBloodPressureFileName);
      ClearBloodPressureList();
    }
    if (!m_bOpenDisplay) KeepScriptRun(*this);
    StoreSessionSettingsFile();
    if (keepVideos) MoveVideosBehindWaitBox();
    if (!fullSaving) fullSaving = !CompressSessionFolder(*this, m_strSessionFolder);
    if (!StoreSessionRows(*this, duration, fullSaving, haveNotes ? &notes : nullptr)) return;
  }
  if (m_bBusy) return;
  if (keep && fullSaving && (m_bOpenDisplay || ScriptCompleted()))
    SetTimer(kReviewQuestionTimer, kReviewQuestionDelay, nullptr);
  else
    OfferAnotherSession();
}
