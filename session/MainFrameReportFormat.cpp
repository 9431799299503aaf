// The Options menu's choice of the report output.
#include "datafiles/GlobalOptions.h"
#include "mfc/CMenu.h"
#include "review/SessionWindowIds.h"
#include "session/CMainFrame.h"

using namespace sessionwnd;

void CMainFrame::SetReportFormat(int format) {
  GlobalOptions.ReportFormat = static_cast<uint8_t>(format);
  SaveOptionsToConfigFile();
  const UINT chosen = format == 0 ? kReportHtml : format == 1 ? kReportPdf : kReportWord;
  if (CMenu* menu = GetMenu()) menu->CheckMenuRadioItem(kReportHtml, kReportWord, chosen, MF_BYCOMMAND);
}

// The output already chosen is neither saved again nor marked again.
void CMainFrame::OnReportFormat(UINT id) {
  const int format = static_cast<int>(id - kReportHtml);
  if (format == GlobalOptions.ReportFormat) return;
  SetReportFormat(format);
}
