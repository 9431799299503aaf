// The event list of the session event store: markers kept in time order,
// without duplicates, and the temporary marker pairs among them.
#include "db/ProgramObjects.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionStoreText.h"

#include <memory>
#include <vector>

bool SessionEventsLoaded = false;

namespace {

TSessionEvent* EventAt(CPtrList& list, POSITION pos) { return static_cast<TSessionEvent*>(list.GetAt(pos)); }

bool SameLabel(const TSessionEvent& event, const CString& label) {
  return EventLabelText(event.label).CompareNoCase(label) == 0;
}

template <class Predicate>
int CountEvents(Predicate&& matches) {
  SessionEventStoreLock lock;
  int count = 0;
  CPtrList& list = GetSessionEventList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    if (matches(*static_cast<const TSessionEvent*>(list.GetNext(pos)))) ++count;
  return count;
}

// The first event from the head with this type and exactly this time.
POSITION FindEvent(CPtrList& list, int type, double time) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
    const TSessionEvent* event = EventAt(list, pos);
    if (event->type == type && event->time == time) return pos;
  }
  return nullptr;
}

}  // namespace

CPtrList& GetSessionEventList() { return Program().m_listSessionEvents; }

CString EventLabelText(const char16_t (&label)[kEventLabelUnits]) { return store::FieldText(label, kEventLabelUnits); }

// The list is in time order whenever events are added (callers that move an
// event in place re-sort at once), so the walk starts at the tail: events
// later than the new one are passed, the events of its time lie just before
// them, and appending in time order, as recording and loading do, costs no
// walk at all. The new event goes behind every event of its time.
void AddSessionEvent(double time, int type, const CString& label) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  POSITION after = list.GetTailPosition();
  while (after != nullptr && EventAt(list, after)->time > time) list.GetPrev(after);
  for (POSITION pos = after; pos != nullptr;) {
    const TSessionEvent* event = static_cast<const TSessionEvent*>(list.GetPrev(pos));
    if (event->time != time) break;
    if (event->type == type && SameLabel(*event, label)) return;
  }
  auto record = std::make_unique<TSessionEvent>();
  record->type = type;
  record->time = time;
  store::CopyText(record->label, kEventLabelUnits, label);
  if (after == nullptr)
    list.AddHead(record.release());
  else
    list.InsertAfter(after, record.release());
}

void ClearSessionEventList() {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  if (list.IsEmpty()) return;
  while (!list.IsEmpty()) delete static_cast<TSessionEvent*>(list.RemoveHead());
  SessionEventsLoaded = false;
}

BOOL RemoveSessionEventsFrom(double time) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
    POSITION current = pos;
    auto* event = static_cast<TSessionEvent*>(list.GetPrev(pos));
    if (event->time < time) continue;
    list.RemoveAt(current);
    delete event;
  }
  return TRUE;
}

BOOL RemoveSessionEvent(double time, int type) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  POSITION pos = FindEvent(list, type, time);
  if (pos == nullptr) return FALSE;
  TSessionEvent* event = EventAt(list, pos);
  list.RemoveAt(pos);
  delete event;
  return TRUE;
}

BOOL RemoveSessionEventByLabel(const CString& label, int type, double& time) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
    TSessionEvent* event = EventAt(list, pos);
    if (event->type != type || !SameLabel(*event, label)) continue;
    time = event->time;
    list.RemoveAt(pos);
    delete event;
    return TRUE;
  }
  return FALSE;
}

void ResortSessionEvents() {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  std::vector<TSessionEvent> copies;
  copies.reserve(size_t(list.GetCount()));
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    copies.push_back(*static_cast<const TSessionEvent*>(list.GetNext(pos)));
  ClearSessionEventList();
  for (const TSessionEvent& event : copies) AddSessionEvent(event.time, event.type, EventLabelText(event.label));
}

// Events between the two markers do not matter: two on markers followed by
// one off marker both find that off marker.
TSessionEvent* FindMarkerPartner(const TSessionEvent* marker) {
  if (!marker || (marker->type != kEventTemporaryOn && marker->type != kEventTemporaryOff)) return nullptr;
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  POSITION pos = FindEvent(list, marker->type, marker->time);
  const bool forward = marker->type == kEventTemporaryOn;
  const int partnerType = forward ? kEventTemporaryOff : kEventTemporaryOn;
  while (pos != nullptr) {
    auto* event = static_cast<TSessionEvent*>(forward ? list.GetNext(pos) : list.GetPrev(pos));
    if (event->type != partnerType) continue;
    if (forward ? event->time > marker->time : event->time < marker->time) return event;
  }
  return nullptr;
}

int CountUserEventMarkers() {
  return CountEvents([](const TSessionEvent& e) { return e.type == kEventUserMarker; });
}

int CountAreaEntryMarkers() {
  return CountEvents([](const TSessionEvent& e) { return e.type == kEventAreaEntry; });
}

bool HasTemporaryMarkers() {
  return CountEvents([](const TSessionEvent& e) {
           return e.type == kEventTemporaryOn || e.type == kEventTemporaryOff;
         }) > 0;
}

int CountTemporaryMarkerPairs() {
  bool open = false;
  return CountEvents([&](const TSessionEvent& e) {
    if (e.type == kEventTemporaryOn && !open) {
      open = true;
      return false;
    }
    if (e.type == kEventTemporaryOff && open) {
      open = false;
      return true;
    }
    return false;
  });
}
