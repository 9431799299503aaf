// Temporary markers in a review: chosen in their dialog, placed where a
// boolean channel switches, and the session's unlabelled events named.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "review/CTemporaryMarkers.h"
#include "session/CMainFrame.h"
#include "session/TemporaryMarkers.h"
#include "win32/FileApi.h"

namespace {

constexpr int kTextOn = 470;
constexpr int kTextOff = 469;
constexpr int kTextPlaced = 2501;
constexpr int kTextEventsUnreadable = 322;

// The list owns its events, so each one is unlinked and then deleted. The position is kept in here
// before GetNext moves on, which leaves the walk valid after the removal.
void RemoveEventsOfType(int type) {
  CPtrList& list = GetSessionEventList();
  for (POSITION at = list.GetHeadPosition(); at;) {
    const POSITION here = at;
    auto* event = static_cast<TSessionEvent*>(list.GetNext(at));
    if (event->type != type) continue;
    list.RemoveAt(here);
    delete event;
  }
}

}  // namespace

// The cancel flag is cleared first, since one left from an earlier operation would end the placing
// at once. The dialog starts from the last confirmed channel and condition, which are replaced
// only on IDOK.
void CMainFrame::OnTemporaryMarkers() {
  m_bCancelLongOperation = false;
  CTemporaryMarkers dialog(this, this);
  dialog.m_nChosenChannel = m_nTemporaryMarkerChannel;
  dialog.m_nCondition = m_nTemporaryMarkerKind;
  const INT_PTR result = dialog.DoModal();
  if (result == IDCANCEL) return;
  // The events go through their file so that the list holds what the
  // dialog left there.
  const CString events = m_strSessionFolder + u"\\" + kEventsFileName;
  // Saving has to come before the clearing below: the list is emptied and filled again from this
  // file, so unsaved events would be lost.
  SaveSessionEventsFile(events);
  BroadcastEndMarkerEdit();
  ClearSessionEventList();
  if (GetFileAttributes(events) != INVALID_FILE_ATTRIBUTES && !LoadSessionEventsFile(events) && !SessionEventsLoaded)
    ShowAppMessage(m_hWnd, LoadLangString(kTextEventsUnreadable), MB_OK | MB_ICONWARNING);
  if (SessionEventsLoaded) {
    LabelUnnamedEvents();
    RedrawReview();
  }
  // A result that is neither IDOK nor IDCANCEL still gets the reloaded events and the redraw, but
  // places no markers.
  if (result != IDOK) return;
  m_nTemporaryMarkerChannel = dialog.m_nChosenChannel;
  m_nTemporaryMarkerKind = dialog.m_nCondition;
  m_bTemporaryMarkers = true;
  PlaceTemporaryMarkers(static_cast<std::int16_t>(m_nTemporaryMarkerChannel), m_nTemporaryMarkerKind);
}

// Tells the user how many markers were placed, 0 included. It stays silent when the channel gives
// no samples, when the operation was cancelled beforehand, or when the search found no raw marker.
void CMainFrame::PlaceTemporaryMarkers(int channel, int kind) {
  const float* samples = nullptr;
  int count = 0;
  std::uint32_t rate = 0;
  if (!ReplayChannelSamples(channel, samples, count, rate) || m_bCancelLongOperation) return;
  const std::optional<int> placed = MarkChannelSwitches(samples, count, rate, kind);
  if (!placed) return;
  CString text;
  text.Format(LoadLangString(kTextPlaced).GetString(), *placed);
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
}

// Works in passes: find the raw switches, add the selected ones to the session's events, thin them
// out there, and only then broadcast what is left. m_nLongOperation has to return to 0 on each way
// out.
std::optional<int> CMainFrame::MarkChannelSwitches(const float* samples, int count, std::uint32_t rate, int kind) {
  ScopedWaitCursor wait;
  m_nLongOperation = 1;
  // Esc reaches the review hook between markers.
  const auto cancelled = [this] {
    // Only key presses are taken from the queue, so no other posted command can run and change the
    // event list while the markers are being worked out.
    MSG message;
    while (PeekMessage(&message, m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) DispatchMessage(&message);
    return m_bCancelLongOperation;
  };
  const std::vector<TemporaryMarker> raw = FindRawMarkers(samples, static_cast<size_t>(count), rate, cancelled);
  // A channel that never held a value switched nowhere: nothing to tell.
  if (raw.empty()) {
    m_nLongOperation = 0;
    return std::nullopt;
  }
  const double minOpposite = GlobalOptions.MinTimeBetweenOppositeEvents;
  const double minIdentical = GlobalOptions.MinTimeBetweenIdenticalEvents;
  const CString on = LoadLangString(kTextOn), off = LoadLangString(kTextOff);
  for (const TemporaryMarker& marker : SelectTemporaryMarkers(raw, kind, minOpposite, minIdentical, cancelled))
    AddSessionEvent(marker.time, marker.type, marker.type == kMarkerOn ? on : off);
  // Close pairs go first because that pass needs both types in the list; dropping the unwanted
  // type earlier would leave nothing to pair. Kind 0 drops the on markers, kind 1 the off markers,
  // and another kind keeps both.
  if (raw.size() > 2) {
    RemoveClosePairs(minOpposite);
    if (kind == 0 || kind == 1) RemoveEventsOfType(kind == 0 ? kMarkerOn : kMarkerOff);
  }
  int placed = 0;
  CPtrList& list = GetSessionEventList();
  for (POSITION at = list.GetHeadPosition(); at;) {
    const POSITION here = at;
    auto* event = static_cast<TSessionEvent*>(list.GetNext(at));
    if (event->type != kMarkerOn && event->type != kMarkerOff) continue;
    // After a cancel the remaining markers are taken out instead of broadcast. If the flag was set
    // before this loop, all on and off markers go and the count returned is 0.
    if (m_bCancelLongOperation) {
      list.RemoveAt(here);
      delete event;
      continue;
    }
    BroadcastEventMarker(event->time, event->type, EventLabelText(event->label));
    ++placed;
  }
  m_nLongOperation = 0;
  return placed;
}

// An on and an off marker closer than the minimum go together; markers at
// the session's start stay.
void CMainFrame::RemoveClosePairs(double minOpposite) {
  // With a minimum of 0.5, an on at 2.0 and an off at 2.3 are both removed, while 10.0 and 10.5
  // stay because the gap is not below the minimum. A removed pair is forgotten, so an on at 2.4
  // after the first pair waits for a new partner.
  CPtrList& list = GetSessionEventList();
  POSITION lastOn = nullptr, lastOff = nullptr;
  for (POSITION at = list.GetHeadPosition(); at;) {
    const POSITION here = at;
    const auto* event = static_cast<TSessionEvent*>(list.GetNext(at));
    if (event->type == kMarkerOn) lastOn = here;
    if (event->type == kMarkerOff) lastOff = here;
    if (!lastOn || !lastOff) continue;
    auto* onEvent = static_cast<TSessionEvent*>(list.GetAt(lastOn));
    auto* offEvent = static_cast<TSessionEvent*>(list.GetAt(lastOff));
    if (onEvent->time <= 0.0 || offEvent->time <= 0.0 || std::abs(onEvent->time - offEvent->time) >= minOpposite)
      continue;
    // An event of another type only tests again a pair already found far enough apart, so here is
    // one of the two markers. Its partner lies earlier in the list, and the walk has already moved
    // past both.
    list.RemoveAt(here);  // the later of the two is the one just seen
    list.RemoveAt(here == lastOn ? lastOff : lastOn);
    delete onEvent;
    delete offEvent;
    lastOn = lastOff = nullptr;
  }
}
