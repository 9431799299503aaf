// The session's text report (33085, 33089): the sections the session and
// its shown screen can fill offered in the report options dialog, the
// choices stored, the recording processed again when the review changed,
// then the report generator's sections one after the other.
#include <algorithm>

#include "datafiles/DataFileCheck.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/TextNumbers.h"
#include "mfc/CCmdUI.h"
#include "mfc/CMenu.h"
#include "session/SessionToolBarImages.h"
#include "db/ScreenRecords.h"
#include "reports/CPrintSession.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportGraphs.h"
#include "reports/SessionReportSections.h"
#include "review/SessionWindowIds.h"
#include "session/CMainFrame.h"

namespace {

// The screen's queries that offer a section when they find a row.
struct ScreenSectionQuery {
  int section;
  const TCHAR* sql;
};
constexpr ScreenSectionQuery kScreenSectionQueries[] = {
    {CPrintSession::kFilters, _T("SELECT * FROM SettingsInstr WHERE SettingsType = 0 ORDER BY ChannelNumber ASC")},
    {CPrintSession::kGraphs, _T("SELECT * FROM ControlInfo WHERE Type = 4 OR Type = 6 OR Type = 34 ORDER BY Top, Left ASC")},
    {CPrintSession::kHistograms, _T("SELECT * FROM ControlInfo WHERE Type = 16 ORDER BY Top, Left ASC")},
    {CPrintSession::kSea, _T("SELECT * FROM ControlInfo WHERE Type = 20 ORDER BY Top, Left ASC")},
    {CPrintSession::kLissajous, _T("SELECT * FROM ControlInfo WHERE Type = 27 ORDER BY Top, Left ASC")},
};
constexpr int kGraphFamilies =
    CPrintSession::kGraphs | CPrintSession::kHistograms | CPrintSession::kSea | CPrintSession::kLissajous;

// Temporary markers are never reported; settings changes only while they
// are replayed at their times.
bool HasReportableEvent() {
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  for (POSITION position = events.GetHeadPosition(); position;) {
    const auto& event = *static_cast<const TSessionEvent*>(events.GetNext(position));
    if (event.type == kEventTemporaryOn || event.type == kEventTemporaryOff) continue;
    if (event.type == kEventSettingsChanged && !TheReviewState().multiSettingsSession) continue;
    return true;
  }
  return false;
}

}  // namespace

std::optional<int> CMainFrame::ScreenReportSections() {
  const CString screenFile = GetCurrentScreenFile();
  CADODatabase screen;
  if (!OpenDataFile(screen, ScreenFolder() + screenFile)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + screenFile, MB_OK | MB_ICONWARNING);
    return std::nullopt;
  }
  int sections = 0;
  for (const ScreenSectionQuery& query : kScreenSectionQueries) {
    CRecordBase rows(&screen);
    if (!OpenRecordQuery(rows, query.sql, true)) {
      ReportOutdatedDataFile(m_hWnd, screenFile);
      return std::nullopt;
    }
    if (!rows.IsEOF()) sections |= query.section;
    rows.Close();
  }
  return sections;
}

std::optional<int> CMainFrame::AvailableReportSections() {
  const std::optional<int> screen = ScreenReportSections();
  if (!screen) return std::nullopt;
  int sections = CPrintSession::kNotes | *screen;
  if (m_nStatisticsCount > 0) sections |= CPrintSession::kStatistics;
  // Graphs and statistics cover the whole recording.
  if ((sections & (kGraphFamilies | CPrintSession::kStatistics)) && TheReviewState().reviewChanged)
    RecomputeReview();
  if (HasReportableEvent()) sections |= CPrintSession::kMarkers;
  if (HasSensorLocations(m_hWnd)) sections |= CPrintSession::kSensorLocations;
  return sections;
}

void CMainFrame::OnSessionReport() {
  CommitPendingScaleEdit();
  const std::optional<int> offered = AvailableReportSections();
  if (!offered) return;
  const int available = *offered;
  ReportSettings stored;
  const bool read = ReadReportSettings(stored);
  CPrintSession dialog(this, static_cast<WORD>(available), m_bOpenDisplay);
  if (read) {
    dialog.m_nSavedOptions = stored.status;
    dialog.m_nGraphMode = stored.graphScale;
    dialog.m_nHistogramMode = stored.trendScale;
    dialog.m_nSeaLissajousMode = m_bOpenDisplay ? 0 : stored.seaScale;
    dialog.m_nGraphOriginalSize = stored.graphOriginalSize;
    dialog.m_nHistogramOriginalSize = stored.trendOriginalSize;
    dialog.m_nSeaLissajousOriginalSize = stored.seaOriginalSize;
  }
  dialog.m_bMultiSettingsReview = TheReviewState().multiSettingsSession;
  const INT_PTR result = dialog.DoModal();
  // The choices are kept whichever button closed the dialog.
  ReportSettings chosen = stored;
  chosen.graphScale = static_cast<short>(dialog.m_nGraphMode);
  chosen.trendScale = static_cast<short>(dialog.m_nHistogramMode);
  if (!m_bOpenDisplay) chosen.seaScale = static_cast<short>(dialog.m_nSeaLissajousMode);
  chosen.graphOriginalSize = static_cast<short>(dialog.m_nGraphOriginalSize);
  chosen.trendOriginalSize = static_cast<short>(dialog.m_nHistogramOriginalSize);
  chosen.seaOriginalSize = static_cast<short>(dialog.m_nSeaLissajousOriginalSize);
  chosen.graphSideBySide = chosen.trendSideBySide = 0;
  WriteReportSettings(available, dialog.m_nOptions, chosen);
  if (result != IDOK) return;
  WriteSessionReport(dialog.m_nOptions, chosen);
}

void CMainFrame::LetReviewSettle() { ::Sleep(m_nReportSettleMs); }

void CMainFrame::WriteSessionReport(int options, const ReportSettings& chosen) {
  ScopedWaitCursor wait;
  if (!BeginSessionReport(this)) return;
  RedrawReview();
  LetReviewSettle();
  const CString screenFile = GetCurrentScreenFile();
  // A statistics section that fails leaves the report to the sections
  // after it: without one that succeeds it is dropped.
  bool any = true;
  const bool written = RunReportSections(m_hWnd, [&] {
    WriteReportHeader(m_bOpenDisplay, static_cast<unsigned char>(options & 0xFF), kOpenSessionReport, 0.0, 0.0);
    // A session whose settings changed shows its statistics area by area.
    const bool multiSettings = TheReviewState().multiSettingsSession;
    int areaCount = 0;
    if (multiSettings && (options & (CPrintSession::kStatistics | CPrintSession::kMarkers)) &&
        WriteSettingsAreaTable(areaCount))
      any = true;
    if (options & CPrintSession::kStatistics) {
      if (multiSettings && areaCount > 0) {
        any = WriteSettingsAreaStatistics(areaCount);
      } else {
        TStatisticItemLists lists{};
        std::copy_n(m_statisticLists.begin(), lists.size(), lists.begin());
        any = WriteStatisticsSection(m_bOpenDisplay, lists, m_hWnd);
      }
    }
    if (options & kGraphFamilies) {
      GraphsRequest request;
      request.lineGraphMode = (options & CPrintSession::kGraphs) ? chosen.graphScale : -2;
      request.histogramMode = (options & CPrintSession::kHistograms) ? chosen.trendScale : -2;
      request.seaTicked = (options & CPrintSession::kSea) != 0;
      request.lissajousTicked = (options & CPrintSession::kLissajous) != 0;
      if (request.seaTicked || request.lissajousTicked)
        request.seaLissajousMode = !m_bOpenDisplay && chosen.seaScale == 1 ? 2 : 1;
      request.sizes = {chosen.trendOriginalSize != 0, chosen.seaOriginalSize != 0, chosen.graphOriginalSize != 0};
      if (WriteGraphsSection(m_bOpenDisplay, screenFile, request, *this, m_hWnd)) any = true;
    }
    if ((options & CPrintSession::kMarkers) && WriteMarkersSection(m_hWnd, TheReviewState().multiSettingsSession))
      any = true;
    if ((options & CPrintSession::kFilters) && WriteFiltersSection(ScreenFolder() + screenFile, m_hWnd)) any = true;
    if ((options & CPrintSession::kSensorLocations) && WriteSensorLocationSection(m_hWnd)) any = true;
  });
  if (written && any)
    FinishSessionReport(m_hWnd);
  else if (written)
    CancelSessionReport();
  RestoreReviewAfterReport();
}

// The graph pictures walked the recording: an activity-fitted review shows
// the activity its scroll bar stands on again, whichever the pictures left;
// any other gives its histograms all their data back.
void CMainFrame::RestoreReviewAfterReport() {
  if (GetTimeFrameCommand() != sessionwnd::kFitToActivity) {
    ShowAllHistograms();
    return;
  }
  m_nCurrentActivityIndex = -1;
  ApplyReviewScrollPosition();
}

// The review tool bar's report button drops its three reports down under
// itself; the chosen one reaches the window as a menu command, greyed as
// the window's rules have it.
void CMainFrame::OnReportButton() {
  CommitPendingScaleEdit();
  DropDownPictures pictures;
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  const std::pair<UINT, int> items[] = {
      {sessionwnd::kTextReportItem, 3043}, {sessionwnd::kExcelReportItem, 264}, {sessionwnd::kOutsideReportItem, 943}};
  for (const auto& [command, text] : items) {
    popup.AppendMenu(MF_STRING, command, LoadLangString(text));
    if (!ItemEnabledByRules(command)) popup.EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED);
    pictures.Set(popup.m_hMenu, command, GlobalOptions.ReportFormat);
  }
  CRect button;
  m_wndToolBar.GetItemRect(m_wndToolBar.CommandToIndex(sessionwnd::kSessionReport), &button);
  m_wndToolBar.ClientToScreen(&button);
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, this);
}
