// The session event store: five process-wide lists of records (events,
// rejection segments, audio-video sync entries, blood-pressure readings and
// settings changes) for the one session that is recorded, reviewed or
// exported at a time. Each list owns its records: a record is allocated
// when it is added and freed when it is removed or its list is cleared.
//
// The lists are CPtrLists of record pointers whose addresses never change:
// the computation library appends sync entries and blood-pressure readings
// to the two lists it is handed, allocating the records itself.
//
// Every operation takes the store's lock. The acquisition thread reads the
// segment and settings-change lists during a step while the user-interface
// thread edits them in review, and the computation library appends to its
// two lists there; a caller that walks a list itself holds a
// SessionEventStoreLock for the walk. The lock is taken after the channel
// set's virtual-channel lock, never before it.
#pragma once

#include <mutex>
#include <vector>

#include "mfc/CList.h"
#include "mfc/CString.h"
#include "datafiles/SessionEventRecords.h"

// Holds the store's lock for a scope (recursive: store operations may be
// called while it is held).
class SessionEventStoreLock {
 public:
  SessionEventStoreLock();
  ~SessionEventStoreLock();
  SessionEventStoreLock(const SessionEventStoreLock&) = delete;
  SessionEventStoreLock& operator=(const SessionEventStoreLock&) = delete;
};

// True only after "Events.dat" was read to its end; cleared when a load
// starts and when ClearSessionEventList empties a list that held events.
extern bool SessionEventsLoaded;

// ---- Events (TSessionEvent): times never decrease from head to tail ----
CPtrList& GetSessionEventList();
// Ignores an event with the same time, type and a label equal regardless
// of case; otherwise inserts behind every event of the same time. A label
// is cut to 63 units, never inside a surrogate pair.
void AddSessionEvent(double time, int type, const CString& label);
void ClearSessionEventList();
BOOL RemoveSessionEventsFrom(double time);
BOOL RemoveSessionEvent(double time, int type);
// Gives the removed event's time through time (left alone when none).
BOOL RemoveSessionEventByLabel(const CString& label, int type, double& time);
// Restores time order after callers moved events in place.
void ResortSessionEvents();
// The partner of a temporary marker (type 7 or 8), or null.
TSessionEvent* FindMarkerPartner(const TSessionEvent* marker);
int CountUserEventMarkers();
int CountAreaEntryMarkers();
int CountTemporaryMarkerPairs();
bool HasTemporaryMarkers();
// The label as text: the units up to the terminator, or all 64 without one.
CString EventLabelText(const char16_t (&label)[kEventLabelUnits]);

// ---- Rejection segments (TSessionSegment) ----
CPtrList& GetSessionSegmentList();
int GetSessionSegmentCount();
// 0 already covered, 1 inserted, 2 merged into a segment of its channel.
int AddSessionSegment(double start, double end, int channel);
// Adds the segments in turn, each as AddSessionSegment would, in far fewer
// steps than one call each when there are thousands.
void AddSessionSegments(const std::vector<TSessionSegment>& segments);
void ClearSessionSegmentList();
BOOL RemoveSessionSegment(double start, double end, int channel);
void RemoveChannelSegments(int channel);
int CountChannelSegments(int channel);
// The index from the head of the first segment holding the time, and the
// segment through found; -1 and null when none.
int FindSessionSegmentAt(double time, TSessionSegment*& found);
double GetRejectedDuration(double from, double to, int channel, bool includeAllChannels);
// Joins segments of one channel less than 0.125 s apart; true when any was.
bool MergeCloseSegments();
// Copies the segments into out (keeping its capacity), for a reader that
// must not hold the lock while it works.
void CopySessionSegments(std::vector<TSessionSegment>& out);

// ---- Audio-video sync entries (TAVSync), in the order of arrival ----
CPtrList& GetAVSyncList();
int GetAVSyncCount();
// Label and file name are cut to 63 and 255 units.
void AddAVSyncEntry(int channel, double time, const CString& label, const CString& file);
void ClearAVSyncList();
BOOL RemoveAVSyncEntriesFrom(double time);
BOOL FindAVSyncImageAt(double time, CString& file);

// ---- Blood-pressure readings (TBloodPressure), in the order of arrival ----
CPtrList& GetBloodPressureList();
int GetBloodPressureCount();
void AddBloodPressureReading(float time, float value1, float value2, float value3);
void ClearBloodPressureList();

// ---- Settings changes (TMultiSettings): by time, then by number ----
CPtrList& GetMultiSettingsList();
int GetMultiSettingsCount();
// Kind 0 adds nothing; a change with the time and number of an existing one
// updates that record's settings (kind 1, 3) or value (kind 2, 3).
void AddMultiSettingsEntry(double time, int16_t number, int kind, const TVirtChannelSettings& settings, float value);
void ClearMultiSettingsList();
// The change at a 0-based index from the head, copied; false past the end.
bool GetMultiSettingsEntry(int index, TMultiSettings& out);
// The changes in list order, copied, for callers that apply them to a
// channel set (whose locks come before the store's).
std::vector<TMultiSettings> CopyMultiSettings();
