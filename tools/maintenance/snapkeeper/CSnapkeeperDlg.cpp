#include "CSnapkeeperDlg.h"

#include <iterator>
#include <system_error>

#include "com/Activation.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/RunningPrograms.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CFileFind.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "tools/upgrade/frame/UpgradeProgram.h"
#include "win32/CtlConstants.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/Process.h"
#include "win32/Thread.h"
#include "win32/UserCursor.h"
#include "win32/Wait.h"

namespace {

constexpr LPARAM kProgress = 2;
constexpr LPARAM kRunEnded = 1;
// After each designer run, before the next.
constexpr DWORD kPauseAfterRun = 1000;
}  // namespace

CSnapkeeperDlg::CSnapkeeperDlg(bool unattended, CWnd* owner) : CDialog(IDD, owner), m_bUnattended(unattended) {}

CSnapkeeperDlg::~CSnapkeeperDlg() {
  if (m_worker.joinable()) m_worker.join();
  if (m_picture) DeleteObject(m_picture);
}

void CSnapkeeperDlg::RegisterTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog = UtilityDialogFrame(74, kPictureId);
  dialog.items.insert(dialog.items.end(), {
      DialogItemTemplate{kMessageId, u"Static", u"This program will now create thumbnails", WS_VISIBLE | SS_LEFT, 0,
                         70, 7, 160, 24},
      DialogItemTemplate{IDOK, u"Button", u"Yes", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 100, 36, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"No", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 160, 36, 50, 14},
      DialogItemTemplate{kProgressTextId, u"Static", u"", SS_CENTER, 0, 70, 36, 160, 8},
      DialogItemTemplate{kProgressBarId, u"msctls_progress32", u"", PBS_SMOOTH | WS_BORDER, 0, 70, 50, 160, 12},
  });
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(IDD), std::move(dialog));
}

BOOL CSnapkeeperDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowUpgradeIcon(m_hWnd);
  m_picture = ShowUpgradePicture(m_hWnd, kPictureId);
  SetWindowText(LoadLangString(10036));
  SetDlgItemText(kMessageId, LoadLangString(10033));
  SetDlgItemText(IDOK, LoadLangString(10015));
  SetDlgItemText(IDCANCEL, LoadLangString(10016));
  m_progress.SubclassDlgItem(kProgressBarId, this);
  if (IsScreenDesignerRunning()) {
    MessageBox(LoadLangString(10035), LoadLangString(10036), MB_OK | MB_ICONSTOP);
    EndDialog(IDOK);
  } else if (m_bUnattended) {
    EndDialog(IDCANCEL);
  }
  return TRUE;
}

bool CSnapkeeperDlg::IsScreenDesignerRunning() {
  return AnyScreenDesignerRunning();
}

void CSnapkeeperDlg::OnOK() {
  GetDlgItem(kProgressBarId)->ShowWindow(SW_SHOW);
  GetDlgItem(kProgressTextId)->ShowWindow(SW_SHOW);
  GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
  GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
  const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  StartThumbnailThread();
  ::SetCursor(previous);
}

void CSnapkeeperDlg::StartThumbnailThread() {
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  m_strDataRoot = root;
  m_strAppFolder = GetProgramFolderText();
  // Without a data root there are no screens: no designer is started.
  if (m_strDataRoot.IsEmpty()) {
    EndDialog(IDOK);
    return;
  }
  try {
    m_worker = std::thread([this] { ThumbnailThread(); });
  } catch (const std::system_error&) {
    EndDialog(IDOK);
  }
}

void CSnapkeeperDlg::ThumbnailThread() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const CString screens = m_strDataRoot + _T("\\Screens");
  // Both passes visit the channel-set folders; screens lying directly in
  // the Screens folder are neither counted nor handled.
  const auto eachScreen = [&](const auto& visit) {
    CFileFind folders;
    for (BOOL more = folders.FindFile(screens + _T("\\*.*")); more;) {
      more = folders.FindNextFile();
      if (!folders.IsDirectory() || folders.IsDots()) continue;
      CFileFind files;
      for (BOOL file = files.FindFile(folders.GetFilePath() + _T("\\*.scr")); file;) {
        file = files.FindNextFile();
        visit(folders.GetFileName(), files.GetFileName());
      }
    }
  };
  int count = 0;
  eachScreen([&](const CString&, const CString&) { ++count; });
  m_progress.SetStep(1);
  m_progress.SetRange32(0, count);
  m_nTotal = count;
  int number = 0;
  eachScreen([&](const CString& set, const CString& screen) {
    PostMessage(kWorkerMessage, static_cast<WPARAM>(++number), kProgress);
    const CString picture = screens + _T("\\") + set + _T("\\") + screen.Left(screen.GetLength() - 3) + _T("jpg");
    if (!FileExists(picture)) RunDesigner(screen, set + _T(".chs"));
  });
  CoUninitialize();
  PostMessage(kWorkerMessage, 0, kRunEnded);
}

void CSnapkeeperDlg::RunDesigner(const CString& screen, const CString& channelSet) const {
  // The program and each name are quoted, a mend of a wrong run: the
  // designer's command line is what follows the first token, so a blank in
  // the program folder would hand it part of that path as the screen, and
  // the start splits the line into arguments that the designer joins with
  // single blanks, so a quote, a tab or a run of blanks in a name would
  // reach it changed; either way it would open no screen and make no
  // picture. The designer makes its own folder current, so it starts in
  // this tool's current folder.
  const CString program = m_strAppFolder + _T("\\Panelsmith.exe");
  CString commandLine;
  commandLine.Format(_T("%s %s %s %d"), win32::QuoteCommandLineArgument(program.GetString()).c_str(),
                     win32::QuoteCommandLineArgument(screen.GetString()).c_str(),
                     win32::QuoteCommandLineArgument(channelSet.GetString()).c_str(), 8);
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcess(program, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &started))
    return;
  WaitForSingleObject(started.hProcess, INFINITE);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  Sleep(kPauseAfterRun);
}

LRESULT CSnapkeeperDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kWorkerMessage) {
    OnWorkerMessage(wParam, lParam);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CSnapkeeperDlg::OnWorkerMessage(WPARAM number, LPARAM what) {
  if (what == kProgress) {
    CString current, total;
    current.Format(_T("%d"), static_cast<int>(number));
    total.Format(_T("%d"), m_nTotal.load());
    SetDlgItemText(kProgressTextId, FormatMessageText(LoadLangString(10029), {current, total}));
    m_progress.SetPos(static_cast<int>(number));
  } else if (what == kRunEnded) {
    // The worker posts this as its last act.
    if (m_worker.joinable()) m_worker.join();
    EndDialog(IDOK);
  }
}
