// Where the session's EEG and EMG sensors sit: the modal editor of the
// locations (offered while the set has an input it lists) and the one
// read-only window of the stored locations (offered once there are some).
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/TextNumbers.h"
#include "db/SettingsRecords.h"
#include "dialogs/CSensorLocations.h"
#include "dialogs/CSessionSensorLocations.h"
#include "dialogs/DialogParts.h"
#include "session/CMainFrame.h"

void CMainFrame::OnSensorLocations() {
  CSensorLocations dialog(this);
  dialog.DoModal();
}

// The locations are edited for a live session before it runs or while it
// is paused.
void CMainFrame::OnUpdateSensorLocations(CCmdUI* cmdUI) {
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && (!m_bRunning || m_bPaused) &&
                CSensorLocations::HasListedChannels());
}

// A second request only brings the open window forward; the window shows
// even when it could not be filled.
void CMainFrame::OnSessionSensorLocations() {
  if (m_pSensorLocationsWnd && m_pSensorLocationsWnd->m_hWnd) {
    ::SetActiveWindow(m_pSensorLocationsWnd->m_hWnd);
    return;
  }
  auto* window = new CSessionSensorLocations(this, [this] { ForgetSensorLocationsWindow(); });
  window->CreateAndFill();
  if (!window->m_hWnd) {
    delete window;  // never a window: nothing would delete it
    return;
  }
  m_pSensorLocationsWnd = window;
  window->ShowWindow(SW_SHOW);
}

// Asked at every opening of the menu: a file it cannot read is not told
// there.
void CMainFrame::OnUpdateSessionSensorLocations(CCmdUI* cmdUI) { cmdUI->Enable(HasSensorLocations(nullptr)); }

// The stored-locations window and the report's section are offered only
// once "SettingsTemp.dat" holds a location.
bool CMainFrame::HasSensorLocations(HWND owner) {
  const CString path = DialogWorkingCopyPath();
  // Without an owner nothing is told, not even the opener's missing file.
  if (!owner && !FileExists(path)) return false;
  CADODatabase workingCopy;
  if (!OpenDataFile(workingCopy, path)) {
    if (owner) ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSensorLocations locations(&workingCopy);
  if (!OpenRecordTables({&locations}, true)) {
    if (owner) ReportOutdatedDataFile(owner, _T("SettingsTemp.dat"));
    return false;
  }
  return !locations.IsEOF();
}
