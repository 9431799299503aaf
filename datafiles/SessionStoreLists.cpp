// The store's lock and its three lists of plain records: audio-video sync
// entries, blood-pressure readings and settings changes.
#include "db/ProgramObjects.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionStoreText.h"

#include <cstring>
#include <memory>

namespace {

// The static is created on first use, so no order of global initialisation matters. The mutex is
// recursive because a thread that already holds the lock may call a list function that takes it
// again; a plain mutex would block there.
std::recursive_mutex& StoreMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

TMultiSettings* ChangeAt(CPtrList& list, POSITION pos) { return static_cast<TMultiSettings*>(list.GetAt(pos)); }

// Later time, or the same time and a greater number (signed).
bool IsAfter(const TMultiSettings& record, double time, int16_t number) {
  // A record at (10.0, 7) is after (10.0, 3) but not after (10.0, 7), the pair that
  // AddMultiSettingsEntry treats as the same record.
  return record.time > time || (record.time == time && record.number > number);
}

}  // namespace

// The destructor releases what the constructor took, so a local lock object covers each return
// path of its function.
SessionEventStoreLock::SessionEventStoreLock() { StoreMutex().lock(); }
SessionEventStoreLock::~SessionEventStoreLock() { StoreMutex().unlock(); }

namespace store {

void CopyText(char16_t* field, int units, const CString& text) {
  // One unit is kept for the terminator, so units must be at least 1. A field of 4 takes 3 units
  // of a longer text, or 2 when the third is a high surrogate.
  int length = std::min(text.GetLength(), units - 1);
  const LPCTSTR source = text.GetString();
  // Only a shortened text is checked; one that fits is copied unchanged.
  if (length > 0 && length < text.GetLength() && source[length - 1] >= 0xD800 && source[length - 1] <= 0xDBFF)
    --length;
  std::memset(field, 0, size_t(units) * sizeof(char16_t));
  std::memcpy(field, source, size_t(length) * sizeof(char16_t));
}

CString FieldText(const char16_t* field, int units) {
  // The size is tested before each unit is read, so a full field without a terminator is not read
  // past its end.
  int length = 0;
  while (length < units && field[length] != 0) ++length;
  return CString(field, length);
}

}  // namespace store

// ---- Audio-video sync entries ----

CPtrList& GetAVSyncList() { return Program().m_listAVSync; }

int GetAVSyncCount() {
  SessionEventStoreLock lock;
  return int(GetAVSyncList().GetCount());
}

// The computation library frees these records with the global operator
// delete, so they are allocated as raw blocks of the record's size.
void AddAVSyncEntry(int channel, double time, const CString& label, const CString& file) {
  auto* entry = static_cast<TAVSync*>(::operator new(sizeof(TAVSync)));
  std::memset(entry, 0, sizeof(TAVSync));
  entry->channel = channel;
  entry->time = time;
  store::CopyText(entry->label, kEventLabelUnits, label);
  store::CopyText(entry->file, kSyncFileUnits, file);
  // Taken only now, so other threads do not wait while the record is allocated and filled.
  SessionEventStoreLock lock;
  GetAVSyncList().AddTail(entry);
}

void ClearAVSyncList() {
  SessionEventStoreLock lock;
  CPtrList& list = GetAVSyncList();
  while (!list.IsEmpty()) ::operator delete(list.RemoveTail());
}

// Removes from the tail and stops at the first earlier entry, which relies on entries being added
// in time order. With entries at 1, 4 and 6, a time of 4 removes 6 and 4. The result is TRUE even
// when nothing was removed.
BOOL RemoveAVSyncEntriesFrom(double time) {
  SessionEventStoreLock lock;
  CPtrList& list = GetAVSyncList();
  while (!list.IsEmpty() && static_cast<const TAVSync*>(list.GetTail())->time >= time)
    ::operator delete(list.RemoveTail());
  return TRUE;
}

// Searches backwards, so the last added entry at or before the time wins: entries at 1, 4 and 6
// give the one at 4 for time 5. Before the first entry the result is FALSE and the text empty.
BOOL FindAVSyncImageAt(double time, CString& file) {
  file.Empty();
  SessionEventStoreLock lock;
  CPtrList& list = GetAVSyncList();
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
    // GetPrev returns the current entry and moves pos to the one before; after the head pos is
    // null and the loop ends.
    const auto* entry = static_cast<const TAVSync*>(list.GetPrev(pos));
    if (entry->time <= time) {
      file = store::FieldText(entry->file, kSyncFileUnits);
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Blood-pressure readings ----

CPtrList& GetBloodPressureList() { return Program().m_listBloodPressure; }

int GetBloodPressureCount() {
  SessionEventStoreLock lock;
  return int(GetBloodPressureList().GetCount());
}

void AddBloodPressureReading(float time, float value1, float value2, float value3) {
  // Allocated to match the operator delete in ClearBloodPressureList. Readings stay in order of
  // arrival and are not sorted by time.
  auto* reading = static_cast<TBloodPressure*>(::operator new(sizeof(TBloodPressure)));
  *reading = TBloodPressure{time, value1, value2, value3};
  SessionEventStoreLock lock;
  GetBloodPressureList().AddTail(reading);
}

void ClearBloodPressureList() {
  SessionEventStoreLock lock;
  CPtrList& list = GetBloodPressureList();
  while (!list.IsEmpty()) ::operator delete(list.RemoveTail());
}

// ---- Settings changes ----

CPtrList& GetMultiSettingsList() { return Program().m_listMultiSettings; }

int GetMultiSettingsCount() {
  SessionEventStoreLock lock;
  return int(GetMultiSettingsList().GetCount());
}

// Keeps the list sorted by time, then number, with one record for each pair. In a list of (5, 2)
// and (9, 1), a new (5, 7) goes before (9, 1). The replay stops at the first later record and so
// depends on this order.
void AddMultiSettingsEntry(double time, int16_t number, int kind, const TVirtChannelSettings& settings, float value) {
  if (kind == 0) return;
  // The pointer owns the record until release hands it to the list. When an existing record is
  // updated instead, the new one is freed on return.
  auto record = std::make_unique<TMultiSettings>();
  std::memset(record.get(), 0, sizeof(TMultiSettings));
  record->time = time;
  record->number = number;
  record->kind = kind;
  if (ChangesSettings(kind)) record->settings = settings;
  if (ChangesValue(kind)) record->value = value;
  SessionEventStoreLock lock;
  CPtrList& list = GetMultiSettingsList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
    TMultiSettings& existing = *ChangeAt(list, pos);
    if (existing.time == time && existing.number == number) {
      // The stored kind stays as it was.
      if (ChangesSettings(kind)) existing.settings = settings;
      if (ChangesValue(kind)) existing.value = value;
      return;
    }
    if (IsAfter(existing, time, number)) {
      list.InsertBefore(pos, record.release());
      return;
    }
  }
  list.AddTail(record.release());
}

void ClearMultiSettingsList() {
  // These records were made with make_unique, so they are deleted through their real type and not
  // as raw blocks.
  SessionEventStoreLock lock;
  CPtrList& list = GetMultiSettingsList();
  while (!list.IsEmpty()) delete static_cast<TMultiSettings*>(list.RemoveHead());
}

// Copies the record under the lock, so the caller's copy stays valid when the list changes. An
// index past the end leaves out untouched.
bool GetMultiSettingsEntry(int index, TMultiSettings& out) {
  SessionEventStoreLock lock;
  CPtrList& list = GetMultiSettingsList();
  POSITION pos = list.FindIndex(index);
  if (pos == nullptr) return false;
  out = *ChangeAt(list, pos);
  return true;
}

// Gives callers a snapshot in list order that they can walk without holding the lock.
std::vector<TMultiSettings> CopyMultiSettings() {
  SessionEventStoreLock lock;
  CPtrList& list = GetMultiSettingsList();
  std::vector<TMultiSettings> copies;
  copies.reserve(size_t(list.GetCount()));
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    copies.push_back(*static_cast<const TMultiSettings*>(list.GetNext(pos)));
  return copies;
}
