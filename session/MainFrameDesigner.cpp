// The screen designer run from the session window: started for the shown
// screen or a blank one, polled until it ends, and the screens taken back
// afterwards under the name the designer saved the screen with.
#include <cmath>

#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/RunningPrograms.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/CADORecordset.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "instruments/CConnectionInstrument.h"
#include "instruments/ReviewState.h"
#include "link/ConnectionServerApi.h"
#include "mfc/CCmdUI.h"
#include "review/SessionWindowIds.h"
#include "session/CFocuslineDlg.h"
#include "session/CMainFrame.h"
#include "session/DesignerHandOver.h"
#include "session/ScreenComponents.h"
#include "win32/FileApi.h"
#include "win32/HtmlHelp.h"
#include "win32/Process.h"

using namespace sessionwnd;

namespace {

constexpr int kTextDesignerOpen = 2065;
constexpr int kTextLinkNotReestablished = 2645;
constexpr int kTextFilesNotFound = 6331;
constexpr UINT kDesignerPollPeriod = 500;
constexpr LPCTSTR kBlankScreen = u"QZREmptyScreen.emp";
CString HandOverPath() { return g_strDataRoot + u"\\Trans.tmp"; }

// The Settings columns of the open-display screens, by screen number.
void SetOpenDisplayScreen(CRecSettings& row, int screen, const CString& name) {
  CString* const columns[] = {&row.ODScreen1FileName, &row.ODScreen2FileName, &row.ODScreen3FileName,
                              &row.ODScreen4FileName, &row.ODScreen5FileName};
  if (screen >= 1 && screen <= 5) *columns[screen - 1] = name;
}

}  // namespace

bool CMainFrame::IsScreenDesignerRunning() {
  return AnyScreenDesignerRunning();
}

CString CMainFrame::DesignerScreenName() const {
  return m_bBlankScreen ? CString(kBlankScreen) : m_strScreenName;
}

void CMainFrame::LaunchScreenDesigner(const CString& program) {
  m_bDesignerStarted = true;
  if (IsScreenDesignerRunning()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextDesignerOpen), MB_OK | MB_ICONWARNING);
    return;
  }
  // The disc may be changed while the screens are designed; the reload
  // afterwards locks the tray again for a screen that plays one.
  if (m_bUsesDvd) UnlockDvdTray();
  const CString screen = DesignerScreenName();
  // Busy like a closing window while the resized screens are offered: a
  // stop or close meanwhile must not carry on as if nothing were going on.
  m_bBusy = true;
  UpdateScaleControls();
  OfferToSaveResizedScreens();
  TheReviewState().currentInstrument = nullptr;
  SetStatusText(kTimePane, CString());
  DisableRestoreButton();
  m_bBusy = false;
  DeleteFile(HandOverPath());
  // The program and its arguments go to the system as they are (no shell
  // reads them), each quoted so that a name with blanks or quotes stays one
  // argument as it was.
  CString commandLine;
  commandLine.Format(u"%s %s %s %d",
                     win32::QuoteCommandLineArgument((g_strAppFolder + u"\\" + program).GetString()).c_str(),
                     win32::QuoteCommandLineArgument(screen.GetString()).c_str(),
                     win32::QuoteCommandLineArgument(GetChannelSetName().GetString()).c_str(),
                     TheReviewState().blocksPerSecond);
  HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
  EnableWindow(FALSE);
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcess(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr,
                                     g_strAppFolder, &startup, &process);
  commandLine.ReleaseBuffer();
  if (!started) {
    ReloadScreensAfterDesigner();
    return;
  }
  CloseHandle(process.hThread);
  m_hDesigner = process.hProcess;
  SetTimer(kDesignerTimer, kDesignerPollPeriod, nullptr);
}

// The designer is asked for its end without waiting for it.
void CMainFrame::PollScreenDesigner() {
  DWORD code = STILL_ACTIVE;
  if (m_hDesigner && GetExitCodeProcess(m_hDesigner, &code) && code == STILL_ACTIVE) return;
  KillTimer(kDesignerTimer);
  if (m_hDesigner) CloseHandle(m_hDesigner);
  m_hDesigner = nullptr;
  ReloadScreensAfterDesigner();
}

// A screen saved under a new name takes that name in the window, in the
// session's screen list and, for an open display, in the client's Settings
// row; the screens' needs are asked again, as the designer may have added
// or removed what needs a drive, a sensor or the cameras; then the shown
// screen is loaded again.
void CMainFrame::ReloadScreensAfterDesigner() {
  EnableWindow(TRUE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CString current = DesignerScreenName();
  if (const std::optional<CString> saved = ReadDesignerHandOver(HandOverPath());
      saved && saved->CompareNoCase(current) != 0)
    TakeSavedScreenName(*saved);
  DeleteFile(HandOverPath());
  m_channelSet.SetConsumersActive(true);
  if (!CheckScreenFiles()) return;
  ScreenComponents found;
  if (!GatherScreenComponents(m_hWnd, SessionScreenFiles(), found) || !TakeScreenComponents(found)) return;
  if (m_nCurrentScreen < 1 || m_nCurrentScreen > kScreenSlots) return;
  if (SessionScreen* entry = FindSessionScreen(m_strScreenFiles[m_nCurrentScreen - 1])) entry->shownOnce = false;
  m_strScreenName.Empty();
  ShowCurrentScreen(m_bRunning && !m_bPaused);
  RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The rest once the reloaded screen has been painted.
  SetTimer(kReloadTimer, kReloadTimerDelay, nullptr);
}

// A review reads the recording again through the reloaded instruments:
// those the designer added or moved to other channels have no values yet.
// The review starts over at the beginning of the recording.
void CMainFrame::FinishReloadAfterDesigner() {
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  m_bDesignerStarted = false;
  if (!InReviewSession()) return;
  ReviewState& state = TheReviewState();
  m_channelSet.ResetConsumers();
  m_channelSet.ResizeConsumers(RecordedLength());
  m_channelSet.ResetPosition();
  state.reviewTime = 0.0;
  RefreshAllInstruments();
  ReplayRecordingFromStart();
  if (m_wndScrollBar.m_hWnd) m_wndScrollBar.SetScrollPos(0);
  m_nCurrentActivityIndex = -1;
  m_reviewWindowStart = 0.0;
  if (m_bFitToSession) UpdateTimeScrollBar(std::ceil(state.sessionLength));
  DeliverPendingData();
  BeginInstrumentUpdates();
  ShowReplayTime(state.timeWindow);
  EndInstrumentUpdates();
}

void CMainFrame::TakeSavedScreenName(const CString& name) {
  if (m_nCurrentScreen < 1 || m_nCurrentScreen > kScreenSlots) return;
  CString& slot = m_strScreenFiles[m_nCurrentScreen - 1];
  if (SessionScreen* entry = FindSessionScreen(slot)) entry->name = name;
  slot = name;
  if (!Program().m_dbClients.IsOpen()) return;
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.GetRecordCount() > 0) {
    row.Edit();
    SetOpenDisplayScreen(row, m_nCurrentScreen, name);
    row.Update();
  }
  row.Close();
}

// The screen's connection link stops while the designer is started, and
// is set up again whatever the start came to.
void CMainFrame::OnEditScreen(UINT id) {
  m_bBlankScreen = id == kNewScreen;
  CConnectionInstrument* link = ActiveConnectionLink();
  if (link) link->SuspendLink();
  if ((m_bBlankScreen || ScreenFileReadable()) && ConfirmDesignerInReview()) LaunchScreenDesigner(u"Panelsmith.exe");
  if (link && !link->ReestablishLink()) ShowAppMessage(m_hWnd, LoadLangString(kTextLinkNotReestablished), MB_OK | MB_ICONWARNING);
}

// The shown screen's file, before the designer is started on it: one that
// is missing or whose information cannot be read is named to the user. The
// identifier 0 also stands for a missing file; a file that is there with
// that identifier is edited.
bool CMainFrame::ScreenFileReadable() {
  int id = 0;
  {
    ScopedWaitCursor wait;
    id = GetScreenId(Program().m_strCurrentChannelSetFile, m_strScreenName);
  }
  if (id == -1) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, m_strScreenName);
    return false;
  }
  if (id == 0 && GetFileAttributes(ScreenFolder() + m_strScreenName) == INVALID_FILE_ATTRIBUTES) {
    ShowSessionWarningWithName(m_hWnd, kTextFilesNotFound, m_strScreenName);
    return false;
  }
  return true;
}

// The connection instrument of the shown screen whose server listens.
CConnectionInstrument* CMainFrame::ActiveConnectionLink() {
  if (!cxsIsRunning()) return nullptr;
  for (CInstrument* instrument : Instruments())
    if (instrument->GetInstrumentType() == CConnectionInstrument::kType) return static_cast<CConnectionInstrument*>(instrument);
  return nullptr;
}

// A review warned of (while the preference asks for it) before the
// designer takes over: the session's data may have to be loaded again
// afterwards. The hint's box turns the warning off for good.
bool CMainFrame::ConfirmDesignerInReview() {
  if (!InReviewSession() || GlobalOptions.SwitchingWarning == 0) return true;
  CShowFileNamesPopup hint(this, CShowFileNamesPopup::kindSwitchToDesignerInReview);
  const INT_PTR answer = hint.DoModal();
  if (hint.m_bDontShowAgain) {
    GlobalOptions.SwitchingWarning = 0;
    CRecSettings row(&Program().m_dbClients);
    if (CADORecordset::OpenTableChecked(&row, false)) {
      if (row.GetRecordCount() > 0) {
        row.Edit();
        row.SwitchingWarning = FALSE;
        row.Update();
      }
      row.Close();
    }
  }
  return answer == IDOK;
}

// Offered outside a running recording when the designer is installed (a
// program here may go without its ".exe").
void CMainFrame::UpdateDesignerItem(CCmdUI& item) {
  const auto exists = [](const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; };
  const bool installed = exists(g_strAppFolder + u"\\Panelsmith.exe") || exists(g_strAppFolder + u"\\Panelsmith");
  item.Enable(installed && (InReviewSession() || !m_bRunning));
}
