#include "session/CFocuslineApp.h"

#include <clocale>

#include "com/ServerFolder.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "devices/live/IQZRLive.h"
#include "session/CFocuslineDlg.h"
#include "session/FocuslineValues.h"
#include "vcl/OrvanelVCL.h"
#include "win32/Ctl.h"
#include "win32/HtmlHelp.h"
#include "win32/Locale.h"
#include "win32/Message.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

// The program's own string 1: the only text it can show before the language
// library is loaded.
constexpr const TCHAR* kLanguageLibraryMissing = _T("Failed to load string from resource dll.");
constexpr int kTextFilesMissing = 6331;

// A help file that is not there, or that no program of the desktop opens,
// is named to the user as it lies on disk, so that it can be looked for or
// opened by hand.
void TellHelpFailure(HWND caller, const std::u16string& file, win32::HelpFailure failure) {
  const CString onDisk(win32::FromUtf8(win32::NativePath(file)).c_str());
  const int text = failure == win32::HelpFailure::Missing ? kTextFilesMissing : kTextCannotOpen;
  // F1 on the launcher asks over the desktop, which is no owner for a box.
  const HWND owner = caller == GetDesktopWindow() ? nullptr : caller;
  ShowAppMessage(owner, LoadLangString(text) + onDisk, MB_OK | MB_ICONWARNING);
}

}  // namespace

std::optional<TRelayedMessage> RelayDeviceMessage(const MSG& msg, const TRelayTargets& targets) {
  const HWND session = targets.sessionWindow;
  const auto toSession = [&](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<TRelayedMessage> {
    if (session == nullptr) return std::nullopt;
    return TRelayedMessage{session, message, wParam, lParam};
  };
  switch (msg.message) {
    case QZRAPI_WM_ON_EVENT_SWITCH:
      // The space-bar action is only made up for a single encoder.
      if (targets.encoders != 1) return std::nullopt;
      return toSession(kSessionKeyMessage, VK_SPACE, 0);
    case QZRAPI_WM_ON_ENCODER_STATE_CHANGE:
      if (static_cast<unsigned>(msg.wParam) + 1 > targets.encoders) return std::nullopt;
      return toSession(kSessionDeviceStateMessage, msg.wParam + 1, msg.lParam);
    case QZRAPI_WM_ON_DATA_ERROR:
      return toSession(kSessionDataErrorMessage, 0, 0);
    case QZRAPI_WM_ON_IMP_CHECK_RESULTS:
      if (targets.impedanceDialog == nullptr) return std::nullopt;
      return TRelayedMessage{targets.impedanceDialog, kImpedanceResultsMessage, msg.wParam, msg.lParam};
    case QZRAPI_WM_ON_DATA_GAP: {
      // The encoder index rides in the top byte, the gap start below it.
      const auto packed = static_cast<uint32_t>(msg.wParam);
      const unsigned encoder = packed >> 24;
      if (encoder + 1 > targets.encoders) return std::nullopt;
      return toSession(kSessionDataGapMessage, encoder, static_cast<LPARAM>(packed & 0xFFFFFF));
    }
    case kWirelessStateThreadMessage:
      if (static_cast<unsigned>(msg.wParam) >= targets.encoders) return std::nullopt;
      return toSession(kSessionWirelessStateMessage, msg.wParam, msg.lParam);
    default:
      return std::nullopt;
  }
}

BEGIN_MESSAGE_MAP(CFocuslineApp, CWinApp)
  ON_COMMAND(kHelpCommand, &CFocuslineApp::OnHelp)
END_MESSAGE_MAP()

CFocuslineApp::CFocuslineApp() = default;

BOOL CFocuslineApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  m_nStimulusFullScreenMessage = RegisterWindowMessage(_T("QZR_VCL_STIM_FULL_SCREEN"));
  m_nStimulusNormalScreenMessage = RegisterWindowMessage(_T("QZR_VCL_STIM_NOT_FULL_SCREEN"));
  g_hImpedanceDialog = nullptr;

  if (!LoadLanguageLibrary(_T("AurelonLang.dll"))) {
    ::MessageBox(nullptr, kLanguageLibraryMissing, _T(""), MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  g_strAppTitle = LoadLangString(102);
  if (FindWindow(_T("#32770"), g_strAppTitle) != nullptr) {
    ::MessageBox(nullptr, LoadLangString(771), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  TCHAR folder[MAX_PATH] = {};
  if (GetProgramFolder(folder) == 0) {
    ::MessageBox(nullptr, LoadLangString(1281), g_strAppTitle, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  g_strAppFolder.Format(_T("%s"), folder);
  // The device controls that the bridge creates by class id are the program
  // folder's COM servers: registering them here stands for the installer's
  // step, so a start from any folder finds the controls that came with it.
  com::RegisterFolderServers(std::u16string(g_strAppFolder.GetString()));
  g_strHelpFilePath = g_strAppFolder + _T("\\SomnexaAurelonHelp.chm");
  win32::SetHelpFailureHandler(TellHelpFailure);
  _wsetlocale(LC_NUMERIC, u"");

  CFocuslineDlg launcher(m_lpCmdLine, nullptr);
  m_pMainWnd = &launcher;
  launcher.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

BOOL CFocuslineApp::PreTranslateMessage(MSG* pMsg) {
  const TRelayTargets targets{g_hSessionWindow, g_hImpedanceDialog, g_nNumberOfEncoders};
  if (const auto relayed = RelayDeviceMessage(*pMsg, targets)) {
    ::PostMessage(relayed->target, relayed->message, relayed->wParam, relayed->lParam);
  }
  RelayStimulusMessage(*pMsg);
  return CWinApp::PreTranslateMessage(pMsg);
}

// The stimulus control broadcasts its full-screen changes to every top-level
// window; the launcher's copy is the one handed on.
void CFocuslineApp::RelayStimulusMessage(const MSG& msg) const {
  CWnd* mainWindow = AfxGetMainWnd();
  if (mainWindow == nullptr || msg.hwnd != mainWindow->GetSafeHwnd()) return;
  if (msg.message != m_nStimulusFullScreenMessage && msg.message != m_nStimulusNormalScreenMessage) return;
  const bool fullScreen = msg.message == m_nStimulusFullScreenMessage;
  if (g_hSessionWindow != nullptr) {
    ::PostMessage(g_hSessionWindow,
                  fullScreen ? kSessionStimulusFullScreenMessage : kSessionStimulusNormalScreenMessage, 0, 0);
  }
  QZRVCLPreTranslateDllMsg(fullScreen ? 1 : 0);
}

void CFocuslineApp::OnHelp() { HtmlHelp(GetDesktopWindow(), g_strHelpFilePath, HH_DISPLAY_TOPIC, 0); }
