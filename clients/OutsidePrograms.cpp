#include "clients/OutsidePrograms.h"

CString ReportToolCommandLine(const CString& appFolder, int clientId, int sessionNumber, bool openDisplay) {
  CString command;
  command.Format(_T("\"%s\\hrv_report_tool.exe\" %d %d %d"), static_cast<LPCTSTR>(appFolder), clientId,
                 sessionNumber, openDisplay ? 1 : 0);
  return command;
}
