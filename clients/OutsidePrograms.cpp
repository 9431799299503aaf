#include "clients/OutsidePrograms.h"

#include "win32/Message.h"
#include "win32/Process.h"
#include "win32/Wait.h"

CString ReportToolCommandLine(const CString& appFolder, int clientId, int sessionNumber, bool openDisplay) {
  CString command;
  command.Format(_T("\"%s\\hrv_report_tool.exe\" %d %d %d"), static_cast<LPCTSTR>(appFolder), clientId,
                 sessionNumber, openDisplay ? 1 : 0);
  return command;
}

bool RunProgramAndWait(CString commandLine, const CString& workingFolder) {
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcess(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr,
                                     workingFolder.IsEmpty() ? nullptr : static_cast<LPCTSTR>(workingFolder),
                                     &startup, &process);
  commandLine.ReleaseBuffer();
  if (!started) return false;
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT);
    if (woken != WAIT_OBJECT_0 + 1) break;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
