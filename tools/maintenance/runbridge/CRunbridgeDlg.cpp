#include "CRunbridgeDlg.h"

#include <fstream>
#include <iterator>

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "tools/upgrade/frame/UpgradePicture.h"
#include "win32/Administrator.h"
#include "win32/DialogTemplate.h"
#include "win32/Path.h"
#include "win32/Process.h"
#include "win32/Thread.h"
#include "win32/Wait.h"

namespace {

// Posted to itself once the list has run: the completion message follows
// the end of the dialog's initialisation.
constexpr UINT kListDone = WM_APP + 1;
// A list of 4 GiB or more is no list.
constexpr std::streamoff kListLimit = 0xFFFFFFFFLL;

// The list's bytes; false when it is missing, unreadable or too large.
bool ReadList(const CString& path, std::string& bytes) {
  std::ifstream in(win32::NativePath(path.GetString()), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || size >= kListLimit) return false;
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

CRunbridgeDlg::CRunbridgeDlg(const CString& commandLine) : CDialog(IDD), m_strCommandLine(commandLine) {}

void CRunbridgeDlg::RegisterTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.exStyle = WS_EX_APPWINDOW;
  dialog.cx = 289;
  dialog.cy = 48;
  dialog.fontName = _T("MS Shell Dlg");
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(IDD), std::move(dialog));
}

BOOL CRunbridgeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowUpgradeIcon(m_hWnd);
  // No taskbar button, and below every other window: the dialog's loop
  // shows the window once the list has run, behind what the user looks at.
  ModifyStyleEx(WS_EX_APPWINDOW, 0);
  ShowWindow(SW_HIDE);
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_strAppFolder = GetProgramFolderText();
  m_command = ParseRunbridgeCommandLine(m_strCommandLine);
  std::string bytes;
  if (!ReadList(m_strAppFolder + _T("\\") + m_command.listName, bytes)) {
    EndDialog(0);
    return TRUE;
  }
  for (const CString& name : ListedPrograms(DecodeRunbridgeList(bytes))) RunListedProgram(name);
  PostMessage(kListDone, 0, 0);
  return TRUE;
}

LRESULT CRunbridgeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kListDone) {
    ShowCompletion();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CRunbridgeDlg::ShowCompletion() {
  MessageBox(LoadLangString(kDoneText), LoadLangString(kDoneCaption), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
  EndDialog(0);
}

// Programs of the list are named as ".exe" files; the program folder holds
// them without that ending. Every Windows this runs on counts as Vista or
// later, so SuiteMover waits for an administrator.
void CRunbridgeDlg::RunListedProgram(const CString& name) const {
  if (name.CompareNoCase(_T("SuiteMover.exe")) == 0 && !IsUserAnAdmin()) return;
  const CString program = m_strAppFolder + _T("\\") + name.Left(name.GetLength() - 4);
  CString commandLine = CString(win32::QuoteCommandLineArgument(program.GetString())) + (m_command.passC ? _T(" C") : _T(""));
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcess(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, m_strAppFolder, &startup,
                     &process))
    return;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  Sleep(1000);
}
