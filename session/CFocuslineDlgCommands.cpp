// The launcher's message map: its commands, the roads it runs itself, its
// timers, painting and the layout of its button column.

#include "com/Activation.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "db/SettingsRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/CWarningDlg.h"
#include "gdi/Icons.h"
#include "mfc/CPaintDC.h"
#include "reports/CAboutDialog.h"
#include "reports/CSetPreDefinedLabels.h"
#include "session/CFocuslineDlg.h"
#include "session/CGlobalPreferences.h"
#include "session/CSelectOption.h"
#include "session/CTessalyDownloading.h"
#include "session/EventLabelsDatabase.h"
#include "session/RecorderCardRunner.h"
#include "session/SessionDevices.h"
#include "datafiles/GlobalOptions.h"
#include "review/CEventTypeSettings.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "win32/HtmlHelp.h"
#include "win32/ShellOpen.h"
#include "win32/Wait.h"
#include "win32/WindowPlacement.h"

namespace {

constexpr UINT kHelpContentsContext = 3;
constexpr UINT kLauncherHelpContext = 6;

// Written by the script check's worker before it posts its completion,
// read after the wait box has closed.
bool g_bScriptChecked = false;

DWORD WINAPI CheckScriptWorker(LPVOID parameter) {
  auto* launcher = static_cast<CFocuslineDlg*>(parameter);
  CoInitialize(nullptr);
  g_bScriptChecked = CheckScriptMediaComponents(launcher->m_hWnd);
  CoUninitialize();
  ::PostMessage(launcher->m_hWnd, CFocuslineDlg::kWorkerFinishedMessage, 0, 1);
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFocuslineDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
  ON_COMMAND(CFocuslineDlg::kExitCommand, &CFocuslineDlg::OnExit)
  ON_BN_CLICKED(CFocuslineDlg::kExitButton, &CFocuslineDlg::OnExit)
  ON_COMMAND(CFocuslineDlg::kPreferencesCommand, &CFocuslineDlg::OnPreferences)
  ON_COMMAND(CFocuslineDlg::kLabelsCommand, &CFocuslineDlg::OnEventMarkerLabels)
  ON_COMMAND(CFocuslineDlg::kEventTypesCommand, &CFocuslineDlg::OnEventTypeSettings)
  ON_COMMAND(CFocuslineDlg::kOpenDisplayCommand, &CFocuslineDlg::OnStartOpenDisplaySession)
  ON_COMMAND(CFocuslineDlg::kQuickStartCommand, &CFocuslineDlg::OnQuickStart)
  ON_BN_CLICKED(CFocuslineDlg::kQuickStartButton, &CFocuslineDlg::OnQuickStart)
  ON_BN_CLICKED(CFocuslineDlg::kOpenDisplayButton, &CFocuslineDlg::OnStartOpenDisplaySession)
  ON_COMMAND(CFocuslineDlg::kScriptCommand, &CFocuslineDlg::OnStartScriptSession)
  ON_BN_CLICKED(CFocuslineDlg::kScriptButton, &CFocuslineDlg::OnStartScriptSession)
  ON_COMMAND(CFocuslineDlg::kDatabaseCommand, &CFocuslineDlg::OnLauncherDatabase)
  ON_COMMAND(CFocuslineDlg::kRecorderCardCommand, &CFocuslineDlg::OnRecorderCard)
  ON_BN_CLICKED(CFocuslineDlg::kDownloadOptionsButton, &CFocuslineDlg::OnDownloadOptions)
  ON_COMMAND(CFocuslineDlg::kWearableDownloadCommand, &CFocuslineDlg::OnWearableDownload)
  ON_COMMAND(CFocuslineDlg::kCategoryEditorCommand, &CFocuslineDlg::OnCategoryEditor)
  ON_COMMAND(CFocuslineDlg::kStorageEditorCommand, &CFocuslineDlg::OnStorageEditor)
  ON_COMMAND(CFocuslineDlg::kFavouritesEditorCommand, &CFocuslineDlg::OnFavouritesEditor)
  ON_BN_CLICKED(CFocuslineDlg::kDatabaseButton, &CFocuslineDlg::OnLauncherDatabase)
  ON_COMMAND(CFocuslineDlg::kHelpContentsCommand, &CFocuslineDlg::OnHelpContents)
  ON_COMMAND(CFocuslineDlg::kTutorialsCommand, &CFocuslineDlg::OnTutorials)
  ON_COMMAND(CFocuslineDlg::kUpdatesCommand, &CFocuslineDlg::OnUpdates)
  ON_COMMAND(CFocuslineDlg::kAboutCommand, &CFocuslineDlg::OnAbout)
  ON_MESSAGE(WM_HELP, &CFocuslineDlg::OnHelpRequest)
  ON_MESSAGE(WM_QUERYDRAGICON, &CFocuslineDlg::OnQueryDragIcon)
  ON_MESSAGE(CFocuslineDlg::kWorkerFinishedMessage, &CFocuslineDlg::OnWorkerFinished)
END_MESSAGE_MAP()

// Enter and Esc do nothing: only Exit, Application -> Exit and the close
// box end the launcher.
void CFocuslineDlg::OnOK() {}
void CFocuslineDlg::OnCancel() {}
void CFocuslineDlg::OnClose() { ExitLauncher(); }
void CFocuslineDlg::OnExit() { ExitLauncher(); }

// The About item of the system menu is the Help menu's About command.
void CFocuslineDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if (nID >= kAboutSystemCommand && nID <= kLastAboutSystemCommand) {
    SendMessage(WM_COMMAND, kAboutCommand);
    return;
  }
  CDialog::OnSysCommand(nID, lParam);
}

void CFocuslineDlg::OnPreferences() {
  CGlobalPreferences preferences(0, this);
  if (preferences.DoModal() == IDOK) SaveOptionsToConfigFile();
}

void CFocuslineDlg::OnEventTypeSettings() {
  CEventTypeSettings settings(this);
  settings.DoModal();
}

// The labels editor on a connection of its own, closed when it ends.
void CFocuslineDlg::OnEventMarkerLabels() {
  CADODatabase database;
  if (!OpenEventLabelsDatabase(m_hWnd, database)) return;
  CRecPreDefinedLabels labels(&database);
  if (!CADORecordset::OpenTableChecked(&labels, false)) return;
  CSetPreDefinedLabels editor(&labels, true, this, false, 0, GlobalOptions.ShowPreDefinedLabelList);
  editor.DoModal();
  labels.Close();
}

// The card dialog talks to the recorder's card through the bridge's
// session manager, which is there only while the dialog runs.
void CFocuslineDlg::OnRecorderCard() {
  const RecorderCardRunner& runCard = TheRecorderCardRunner();
  if (!runCard || !LoadDeviceBridge(m_hWnd, false)) return;
  runCard(this);
  UnloadDeviceBridge();
}

// The download option leads to the wearable recorder's road or the card's,
// each also on the Tools menu.
void CFocuslineDlg::OnDownloadOptions() {
  CSelectOption option(this, 1);
  if (option.DoModal() != IDOK) return;
  if (option.m_nOption == CSelectOption::kWearableRecorder) SendMessage(WM_COMMAND, kWearableDownloadCommand);
  if (option.m_nOption == CSelectOption::kMemoryCard) SendMessage(WM_COMMAND, kRecorderCardCommand);
}

// The launcher keeps the import folder for the run; the dialog may have
// changed it whatever its result.
void CFocuslineDlg::OnWearableDownload() {
  CTessalyDownloading downloading(this);
  downloading.m_strSessionsFolder = m_strWearableSessionsFolder;
  downloading.DoModal();
  m_strWearableSessionsFolder = downloading.m_strSessionsFolder;
}

void CFocuslineDlg::OnHelpContents() { HtmlHelp(nullptr, g_strHelpFilePath, HH_HELP_CONTEXT, kHelpContentsContext); }

LRESULT CFocuslineDlg::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW) {
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kLauncherHelpContext);
  }
  return TRUE;
}

void CFocuslineDlg::OnTutorials() { ShellExecute(m_hWnd, _T("open"), LoadLangString(2642), nullptr, nullptr, SW_SHOWNORMAL); }
void CFocuslineDlg::OnUpdates() { ShellExecute(m_hWnd, _T("open"), LoadLangString(2643), nullptr, nullptr, SW_SHOWNORMAL); }

void CFocuslineDlg::OnAbout() {
  CAboutDialog about(this);
  about.DoModal();
}

LRESULT CFocuslineDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

void CFocuslineDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == m_nStartupTimer) {
    OnStartupTimer();
  } else if (nIDEvent == m_nReleaseTimer) {
    OnReleaseTimer();
  }
}

void CFocuslineDlg::OnStartupTimer() {
  KillTimer(m_nStartupTimer);
  if (GlobalOptions.NotShowFileNamesPopup != 0 && GlobalOptions.ShowFileNames == 0) {
    CShowFileNamesPopup hint(this, CShowFileNamesPopup::kindFileNamesHidden);
    hint.DoModal();
    if (hint.m_bDontShowAgain) {
      GlobalOptions.NotShowFileNamesPopup = 0;
      CRecSettings row(&Program().m_dbClients);
      if (CADORecordset::OpenTableChecked(&row, false)) {
        row.Edit();
        row.NotShowFileNamesPopup = FALSE;
        row.Update();
        row.Close();
      }
    }
  }
  // The quick start is a command of its own; a favourite named on the
  // command line runs it.
  if (m_bStartedWithFavourite) PostMessage(WM_COMMAND, kQuickStartCommand);
}

// The session window has closed: its object goes, and the launcher is
// repainted.
void CFocuslineDlg::OnReleaseTimer() {
  KillTimer(m_nReleaseTimer);
  if (m_pSessionWindow != nullptr) {
    m_pSessionWindow->DestroyWindow();
    m_pSessionWindow = nullptr;
  }
  PumpWaitingMessages();
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
}

void CFocuslineDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (IsIconic()) {
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
    return;
  }
  if (m_background.HasPicture()) m_background.Render(&dc, CRect(0, 0, client.Width(), client.Height()));
}

void CFocuslineDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (!m_bInitialised) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ::GetWindowPlacement(m_hWnd, &placement);
  if (placement.showCmd == SW_SHOWMINIMIZED) return;
  if (m_bDisableOnNextSize) {
    m_bDisableOnNextSize = false;
    EnableWindow(FALSE);
  }
  LayOutButtons();
}

// The buttons keep their designed size and form a right-aligned column whose
// top and spacing follow the window's height.
void CFocuslineDlg::LayOutButtons() {
  CRect button;
  m_btnQuickStart.GetWindowRect(&button);
  const int width = button.Width();
  const int height = button.Height();
  CRect client;
  GetClientRect(&client);
  const float top = 128.0f / 682.0f;
  const float right = 58.0f / 1018.0f;
  const float gap = 30.0f / 682.0f;
  const int x = client.Width() - (static_cast<int>(client.Width() * right) + width);
  const int y0 = static_cast<int>(client.Height() * top);
  const int step = static_cast<int>(client.Height() * gap) + height;
  int k = 0;
  for (CNiceButton* each : ButtonsInColumnOrder()) each->MoveWindow(x, y0 + k++ * step, width, height, TRUE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool CFocuslineDlg::StartWorker(LPTHREAD_START_ROUTINE routine) {
  m_hWorker = ::CreateThread(nullptr, 0, routine, this, 0, nullptr);
  return m_hWorker != nullptr;
}

// The wait box is closed by the worker's completion message.
bool CFocuslineDlg::CheckScriptBehindWait(bool& checked) {
  g_bScriptChecked = false;
  checked = false;
  if (!StartWorker(&CheckScriptWorker)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoThread), MB_OK | MB_ICONWARNING);
    return false;
  }
  CWarningDlg wait(kTextProcessingFiles, this);
  m_pWaitDialog = &wait;
  wait.DoModal();
  m_pWaitDialog = nullptr;
  checked = g_bScriptChecked;
  return true;
}

// The worker's last act is posting this message, so waiting for it to end
// is short; a thread is never killed, whatever it may hold.
LRESULT CFocuslineDlg::OnWorkerFinished(WPARAM, LPARAM lParam) {
  if (lParam != 1 || m_hWorker == nullptr) return 0;
  WaitForSingleObject(m_hWorker, INFINITE);
  if (m_pWaitDialog != nullptr) m_pWaitDialog->Finish();
  CloseHandle(m_hWorker);
  m_hWorker = nullptr;
  return 0;
}
