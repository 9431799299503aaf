// The open-display statistics of the session: chosen in their dialog, then
// counted for the mode (the review's rows in a review, the others
// otherwise); a review takes their items at once.
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADORecordset.h"
#include "review/CSetODStatistics.h"
#include "review/SessionWindowIds.h"
#include "session/CMainFrame.h"

using namespace sessionwnd;

void CMainFrame::OnConfigureStatistics() {
  const int mode = CurrentSessionMode();
  CSetODStatistics dialog(this, mode != kSessionLive ? 1 : 0, mode == kSessionReview);
  dialog.DoModal();
  if (mode == kSessionReview) {
    if (!LoadOpenDisplayStatistics()) return;
    m_nStatisticsCount = static_cast<int>(m_statisticLists[0]->GetCount());
    if (m_nStatisticsCount > 0) SampleStatisticItems();
    m_wndToolBar.EnableButton(kShowStatistics, m_nStatisticsCount > 0);
    return;
  }
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + u"\\SettingsTemp.dat")) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + u"SettingsTemp.dat", MB_OK | MB_ICONWARNING);
    return;
  }
  CADORecordset rows(&settings);
  try {
    rows.Open(CADORecordset::openQuery, u"SELECT * FROM ODStatistics WHERE Review = FALSE", true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, u"Settings.dat");
    return;
  }
  if (rows.GetRecordCount() > 0) rows.MoveLast();
  m_nStatisticsCount = static_cast<int>(rows.GetRecordCount());
  rows.Close();
}
