// The session window's Instruments Connections and About commands.
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "reports/CAboutDialog.h"
#include "reports/CScreenReport.h"
#include "session/CMainFrame.h"

namespace {

// The channel-set file's name without its folders and extension.
CString ChannelSetTitle(const CString& file) {
  CString title = file.Mid(file.ReverseFind(_T('\\')) + 1);
  const int dot = title.ReverseFind(_T('.'));
  return dot < 0 ? title : title.Left(dot);
}

}  // namespace

// The signal flow of the current screen, from the current channel set's
// screen folder; nothing without a current screen.
void CMainFrame::OnInstrumentConnections() {
  const CString screen = GetCurrentScreenFile();
  if (screen.IsEmpty()) return;
  CScreenReport report(this);
  report.m_screenFile = g_strDataRoot + _T("\\Screens\\") + ChannelSetTitle(Program().m_strCurrentChannelSetFile) + _T("\\") + screen;
  report.DoModal();
}

void CMainFrame::OnHelpAbout() {
  CAboutDialog about(this);
  about.DoModal();
}
