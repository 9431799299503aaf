// The window's statistics of a recording: the whole session's (33115) and
// those of the areas the user marked (33116), with the statistic items of
// an open-display session read from the session's settings copy.
#include <memory>

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScreenRecords.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"
#include "session/SessionToolBarImages.h"
#include "review/CSelectedAreaStatistics.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "review/SessionWindowIds.h"

namespace {

constexpr int kTextStatisticsFileNotOpened = 189;
constexpr int kTextWholeSession = 2378;
constexpr int kTextSelectedAreas = 2379;

bool HasAreaMarker() {
  CPtrList& events = GetSessionEventList();
  for (POSITION pos = events.GetHeadPosition(); pos != nullptr;) {
    const auto* event = static_cast<const TSessionEvent*>(events.GetNext(pos));
    if (event->type == kEventAreaEntry || event->type == kEventAreaExit) return true;
  }
  return false;
}

}  // namespace

bool CMainFrame::LoadOpenDisplayStatistics() {
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextStatisticsFileNotOpened) + _T("SettingsTemp.dat"),
                   MB_OK | MB_ICONWARNING);
    return false;
  }
  const bool review = TheReviewState().sessionMode == kSessionReview;
  CRecODStatistics rows(&settings, true);
  try {
    rows.Open(CADORecordset::openQuery,
              CString(_T("SELECT * FROM ODStatistics WHERE Review = ")) + (review ? _T("TRUE") : _T("FALSE")), true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  auto list = std::make_unique<CStatisticItemList>();
  for (; !rows.IsEOF(); rows.MoveNext()) {
    auto* item = new TStatisticItem{};
    item->channel = rows.VirtualChannelNumber;
    if (rows.AlgorithmID != 0) {
      item->arrayItemCount = static_cast<int16_t>(GetArrayItemCount(rows.AlgorithmID));
      item->arrayItemIndex = rows.ItemIndex;
    }
    item->statisticId = rows.StatisticID;
    list->AddTail(item);
  }
  rows.Close();
  if (CStatisticItemList* old = m_statisticLists[0]) {
    DeleteStatisticItemList(old);
    delete old;
  }
  m_statisticLists[0] = list.release();
  return true;
}

// The items of the open-display statistics, read from the settings copy
// when the window holds none yet, each at its channel's current value.
bool CMainFrame::HaveStatisticItems() {
  if (m_statisticLists[0] && !m_statisticLists[0]->IsEmpty()) return true;
  if (!LoadOpenDisplayStatistics() || m_statisticLists[0]->IsEmpty()) return false;
  SampleStatisticItems();
  return true;
}

bool CMainFrame::StatisticListsHoldItems() const {
  for (int slot = 0; slot < kStatisticSlotCount; ++slot)
    if (m_statisticLists[slot] && !m_statisticLists[slot]->IsEmpty()) return true;
  return false;
}

// The dialog replays each area through the channel set, which leaves in
// the review's buffers what it replayed last.
int CMainFrame::RunSelectedAreaStatistics(int mode, bool hasLineGraphs) {
  m_bReviewBuffersReplaced = TheReviewState().sessionMode == kSessionReview;
  CSelectedAreaStatistics dialog(this, m_statisticLists[0], mode, m_channelSet);
  dialog.m_bHasLineGraphs = hasLineGraphs;
  dialog.m_bOpenDisplay = m_bOpenDisplay;
  ReportSettings settings;
  if (mode == CSelectedAreaStatistics::kSelectedAreas && ReadReportSettings(settings)) {
    dialog.m_bLineGraphs = hasLineGraphs && (settings.status & kReportGraphs) != 0;
    dialog.m_nGraphTimeFrame = settings.graphScale == 1 ? 1 : 0;
    dialog.m_nKeepRatio = settings.graphOriginalSize == 1 ? 1 : 0;
  }
  const INT_PTR result = dialog.DoModal();
  // The areas were replayed piece by piece: the next replay takes the
  // setting changes from the first one again.
  if (TheReviewState().multiSettingsSession) m_channelSet.ClearChangeCursor();
  if (mode == CSelectedAreaStatistics::kSelectedAreas) {
    // Only the graph choice is offered here; without graphs on the screen
    // the stored choice stands.
    const int newBits = (settings.status & ~kReportGraphs) | (dialog.m_bLineGraphs ? kReportGraphs : 0);
    settings.graphScale = static_cast<short>(dialog.m_nGraphTimeFrame);
    settings.graphOriginalSize = static_cast<short>(dialog.m_nKeepRatio);
    WriteReportSettings(hasLineGraphs ? kReportGraphs : 0, newBits, settings);
  }
  return static_cast<int>(result);
}

// Whether the shown screen holds a line graph; false, after its message,
// when its file cannot be read.
bool CMainFrame::ReadScreenHasLineGraphs(bool& hasLineGraphs) {
  const CString screenFile = GetCurrentScreenFile();
  CADODatabase screen;
  if (!OpenDataFile(screen, ScreenFolder() + screenFile)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextStatisticsFileNotOpened) + screenFile, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecControlInfo controls(&screen);
  try {
    controls.Open(CADORecordset::openQuery,
                  _T("SELECT * FROM ControlInfo WHERE Type = 4 OR Type = 6 OR Type = 34 ORDER BY Top, Left ASC"), true);
    hasLineGraphs = !controls.IsEOF();
    controls.Close();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, screenFile);
    return false;
  }
  return true;
}

// The whole session's statistics: per settings period in a session whose
// settings changed, else as the session computed them (an open-display
// session without any shows the dialog's own message). True when a dialog
// of the periods was shown or the statistics ended with OK.
bool CMainFrame::ShowSessionStatistics() {
  ReviewState& review = TheReviewState();
  if (review.multiSettingsSession) {
    // The settings periods are named by the stored session's events, which
    // a replay has not read.
    if (review.sessionMode == kSessionReplay) LoadStoredSessionEvents();
    if (!HaveStatisticItems()) return false;
    RunSelectedAreaStatistics(CSelectedAreaStatistics::kSettingChanges, false);
    return true;
  }
  m_bStatisticsRecompute = false;
  const bool openDisplay = m_bOpenDisplay || !m_pProtocol;
  if (openDisplay && !HaveStatisticItems()) {
    // None configured: the dialog says so itself.
    if (!m_statisticLists[0]) m_statisticLists[0] = new CStatisticItemList;
  }
  ActivityStatisticsRunner runner = TheActivityStatisticsRunner();
  if (!runner) return false;
  return runner(this, openDisplay ? m_statisticLists[0] : nullptr, openDisplay ? nullptr : m_statisticLists.data(),
                !openDisplay, review.sessionMode != kSessionLive, openDisplay ? 0 : -1, &m_channelSet) == IDOK;
}

// At the end of an open-display recording or replay, the statistics the
// session has configured, worked out as a stored session's: the rows as
// they stand now, each at its channel's value as the session stops, which
// is the figure over the recording (or the replay) since its start.
void CMainFrame::ShowStopStatistics() {
  if (m_nStatisticsCount <= 0) return;
  if (LoadOpenDisplayStatistics()) SampleStatisticItems();
  m_channelSet.SetProcessingMode(acq::kModeStored);
  ShowSessionStatistics();
  m_channelSet.SetProcessingMode(CurrentSessionMode());
}

void CMainFrame::OnWholeSessionStatistics() {
  // A review change, or selected-area statistics that replayed only their
  // areas, leave the processing's values stale: the recording first.
  if (!TheReviewState().multiSettingsSession && (TheReviewState().reviewChanged || m_bStatisticsRecompute))
    RecomputeReview();
  ShowSessionStatistics();
  RedrawReview();
  RedrawWindow();
}

void CMainFrame::OnSelectedAreaStatistics() {
  if (TheReviewState().areaOpen && !ResolveOpenAreaMarker()) return;
  if (!HaveStatisticItems()) return;
  bool hasLineGraphs = false;
  if (!ReadScreenHasLineGraphs(hasLineGraphs)) return;
  RunSelectedAreaStatistics(CSelectedAreaStatistics::kSelectedAreas, hasLineGraphs);
  if (!TheReviewState().multiSettingsSession) m_bStatisticsRecompute = true;
  RedrawReview();
  RedrawWindow();
}

// Areas exist only in an open-display session without setting changes
// that has area markers.
bool CMainFrame::SelectedAreasAvailable() const {
  return m_bOpenDisplay && !TheReviewState().multiSettingsSession && HasAreaMarker();
}

void CMainFrame::OnUpdateSelectedAreaStatistics(CCmdUI* cmdUI) { cmdUI->Enable(SelectedAreasAvailable()); }

// The review tool bar's statistics button drops its two commands down
// under itself; the chosen one reaches the window as a menu command.
void CMainFrame::OnStatisticsButton() {
  DropDownPictures pictures;
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  popup.AppendMenu(MF_STRING, sessionwnd::kWholeSessionStatistics, LoadLangString(kTextWholeSession));
  popup.AppendMenu(MF_STRING, sessionwnd::kSelectedAreaStatistics, LoadLangString(kTextSelectedAreas));
  pictures.Set(popup.m_hMenu, sessionwnd::kWholeSessionStatistics);
  pictures.Set(popup.m_hMenu, sessionwnd::kSelectedAreaStatistics);
  if (!SelectedAreasAvailable()) popup.EnableMenuItem(sessionwnd::kSelectedAreaStatistics, MF_BYCOMMAND | MF_GRAYED);
  CRect button;
  m_wndToolBar.GetItemRect(m_wndToolBar.CommandToIndex(sessionwnd::kShowStatistics), &button);
  m_wndToolBar.ClientToScreen(&button);
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, this);
}

CString CMainFrame::GetCurrentScreenFile() {
  if (m_nCurrentScreen > 0 && m_nCurrentScreen <= kScreenSlots && !m_strScreenFiles[m_nCurrentScreen - 1].IsEmpty())
    return m_strScreenFiles[m_nCurrentScreen - 1];
  return m_strScreenName;
}

// Every instrument is drawn anew over the window it shows, its time axis
// back as the window has it. The consumers go back to the window's start
// first: a report or a statistics run may have left them elsewhere.
void CMainFrame::RedrawReview() {
  if (m_bReviewBuffersReplaced) FillReviewBuffers(acq::Acquisition().m_values.reviewDuration);
  m_channelSet.SeekConsumers(m_reviewWindowStart);
  BeginInstrumentUpdates();
  ResetInstrumentTimeAxes();
  DisableRestoreButton();
  ResetInstruments();
  DeliverPendingData();
  ShowReplayTime(TheReviewState().reviewTime);
  EndInstrumentUpdates();
}
