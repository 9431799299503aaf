#include "datafiles/WaitedPrograms.h"

#include "datafiles/ClientInfoExport.h"
#include "win32/FileApi.h"

#include "win32/Message.h"
#include "win32/Process.h"
#include "win32/Time.h"
#include "win32/Wait.h"
#include "win32/Window.h"

namespace {

// Waits for the process, handling the thread's messages; true when it ended.
bool WaitHandlingMessages(HANDLE process, DWORD timeout) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD left = INFINITE;
    if (timeout != INFINITE) {
      const ULONGLONG waited = GetTickCount64() - start;
      if (waited >= timeout) return false;
      left = static_cast<DWORD>(timeout - waited);
    }
    const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken != WAIT_OBJECT_0 + 1) return false;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
}

}  // namespace

bool RunProgramAndWait(CString commandLine, const CString& workingFolder, DWORD timeout, HWND heldWindow) {
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcess(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr,
                                     workingFolder.IsEmpty() ? nullptr : static_cast<LPCTSTR>(workingFolder),
                                     &startup, &process);
  commandLine.ReleaseBuffer();
  if (!started) return false;
  // A window disabled before stays so.
  const bool held = heldWindow && !EnableWindow(heldWindow, FALSE);
  const bool ended = WaitHandlingMessages(process.hProcess, timeout);
  if (held) EnableWindow(heldWindow, TRUE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

CString ReportToolCommandLine(const CString& appFolder, int clientId, int sessionNumber, bool openDisplay) {
  CString command(win32::QuoteCommandLineArgument(static_cast<LPCTSTR>(appFolder + u"\\hrv_report_tool.exe")).c_str());
  CString arguments;
  arguments.Format(_T(" %d %d %d"), clientId, sessionNumber, openDisplay ? 1 : 0);
  return command + arguments;
}

bool RunReportGeneratorAndWait(const CString& program, const std::vector<CString>& arguments, HWND heldWindow) {
  CString commandLine(win32::QuoteCommandLineArgument(static_cast<LPCTSTR>(program)).c_str());
  for (const CString& argument : arguments)
    commandLine += CString(u" ") + CString(win32::QuoteCommandLineArgument(static_cast<LPCTSTR>(argument)).c_str());
  const bool started = RunProgramAndWait(commandLine, CString(), INFINITE, heldWindow);
  DeleteFile(ClientInfoTempPath());
  return started;
}
