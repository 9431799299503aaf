// Loading and saving the five files of the session event store.
#include "datafiles/SessionEventFiles.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "mfc/CFile.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionStoreText.h"
#include "win32/CodePage.h"
#include "win32/FileApi.h"

// Loading reads a whole file into memory, checks its layout and passes the usable records to the
// store's add operations. Saving runs the other way: a list is copied to bytes under the store's
// lock, the lock is released, and the bytes go to a temporary file that replaces the old one.
// Single saves and the five-file save share ReplaceFiles, so both treat errors and empty lists
// alike. Events and segments are bare records; the other three lists have a header in front.
double SessionLength = 0.0;

namespace {

using Bytes = std::vector<uint8_t>;

// The older event record: an 8-bit label in the Windows-1252 code page.
#pragma pack(push, 1)
struct TOldSessionEvent {
  int32_t type;
  uint8_t padding[4];
  double time;
  char label[64];
};
#pragma pack(pop)
static_assert(sizeof(TOldSessionEvent) == 80);

// Loading goes by recordSize and the file's length; count is written for the file but not
// consulted here.
struct ListHeader {
  int32_t count;
  int32_t recordSize;
};
static_assert(sizeof(ListHeader) == 8);

// Records read in the wrong form have label bytes where the time belongs, which can decode to
// minute positive numbers. Times between zero and this bound therefore count as implausible.
constexpr double kSmallestEventTime = 0.00048828125;  // 2^-11 s

// The static inside the function is built on first use, and the reference lets the setter assign
// to it.
std::function<bool(const CString&)>& WriteHook() {
  static std::function<bool(const CString&)> hook;
  return hook;
}

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const CString& path, Bytes& bytes) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
  try {
    bytes.resize(size_t(file.GetLength()));
    size_t done = 0;
    while (done < bytes.size()) {
      const UINT got = file.Read(bytes.data() + done, UINT(std::min<size_t>(bytes.size() - done, 1u << 30)));
      // A file that became shorter after GetLength ends the loop here. The resize below then drops
      // the unread zero bytes, which would otherwise pass for records at time 0.
      if (got == 0) break;
      done += got;
    }
    bytes.resize(done);
  } catch (CFileException* e) {
    e->Delete();
    return false;
  }
  return true;
}

template <class Record>
Record RecordAt(const Bytes& bytes, size_t offset) {
  Record record;
  // Copying avoids any demand on the alignment of the bytes. The caller makes sure that a whole
  // record lies at offset.
  std::memcpy(&record, bytes.data() + offset, sizeof(Record));
  return record;
}

// Calls add for each whole record from offset on; an incomplete record at
// the end is left out.
template <class Record, class Add>
void ForEachRecord(const Bytes& bytes, size_t offset, Add&& add) {
  // With 200 bytes and 144-byte records, the record at 0 is added; the next would end at 288, so
  // the last 56 bytes are skipped.
  for (; offset + sizeof(Record) <= bytes.size(); offset += sizeof(Record)) add(RecordAt<Record>(bytes, offset));
}

// Both ends are included: in a 600 s session 0 and 600 pass, while 0.0001 and 600.5 do not.
bool IsPlausibleTime(double time, double sessionLength) {
  return !std::isnan(time) && time >= 0.0 && time <= sessionLength && (time == 0.0 || time >= kSmallestEventTime);
}

template <class Record>
bool AllPlausible(const Bytes& bytes, int lastType, double sessionLength) {
  bool plausible = true;
  ForEachRecord<Record>(bytes, 0, [&](const Record& r) {
    plausible = plausible && r.type >= 0 && r.type <= lastType && IsPlausibleTime(r.time, sessionLength);
  });
  return plausible;
}

// Taking the array by reference keeps its size known, so a label that fills all 64 bytes without a
// terminator ends at the array's end.
CString OldLabelText(const char (&label)[64]) {
  size_t length = 0;
  while (length < sizeof(label) && label[length] != 0) ++length;
  return CString(std::u16string_view(win32::FromCodePage(std::string_view(label, length), 1252)));
}

void AddEvents(const Bytes& bytes, bool wideForm) {
  if (wideForm) {
    ForEachRecord<TSessionEvent>(bytes, 0, [](const TSessionEvent& e) {
      // A NaN compares false with every time and would upset the list's time order, so such
      // records stop here.
      if (std::isfinite(e.time)) AddSessionEvent(e.time, e.type, EventLabelText(e.label));
    });
    return;
  }
  ForEachRecord<TOldSessionEvent>(bytes, 0, [](const TOldSessionEvent& e) {
    if (std::isfinite(e.time)) AddSessionEvent(e.time, e.type, OldLabelText(e.label));
  });
}

// The records after a header naming the record size; false when the header
// is incomplete (headerComplete tells which) or names another size.
bool HeaderFits(const Bytes& bytes, int32_t recordSize, bool& headerComplete) {
  headerComplete = bytes.size() >= sizeof(ListHeader);
  // The length test must come first: it keeps RecordAt from reading past the end of a file shorter
  // than 8 bytes.
  return headerComplete && RecordAt<ListHeader>(bytes, 0).recordSize == recordSize;
}

// The list holds untyped pointers, so Record must be the type that list stores. The caller holds
// the store's lock during the walk.
template <class Record>
void AppendRecords(Bytes& bytes, const CPtrList& list) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const auto* record = static_cast<const uint8_t*>(list.GetNext(pos));
    bytes.insert(bytes.end(), record, record + sizeof(Record));
  }
}

// The bytes of a list's file with its header; empty for an empty list.
template <class Record>
Bytes ListFileBytes(CPtrList& list) {
  // One hold of the lock covers the count and the records, so the two agree. Three blood-pressure
  // readings give 8 + 3 * 16 = 56 bytes.
  SessionEventStoreLock lock;
  Bytes bytes;
  if (list.IsEmpty()) return bytes;
  const ListHeader header{int32_t(list.GetCount()), int32_t(sizeof(Record))};
  const auto* raw = reinterpret_cast<const uint8_t*>(&header);
  bytes.assign(raw, raw + sizeof(header));
  AppendRecords<Record>(bytes, list);
  return bytes;
}

// Script-built events and temporary markers are never stored.
bool IsStoredEventType(int32_t type) {
  return type != kEventScriptActivity && type != kEventScriptStep && type != kEventScriptPhase &&
         type != kEventTemporaryOn && type != kEventTemporaryOff;
}

Bytes EventsFileBytes() {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  Bytes bytes;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const auto* event = static_cast<const TSessionEvent*>(list.GetNext(pos));
    if (!IsStoredEventType(event->type)) continue;
    const auto* raw = reinterpret_cast<const uint8_t*>(event);
    bytes.insert(bytes.end(), raw, raw + sizeof(TSessionEvent));
  }
  return bytes;
}

Bytes SegmentsFileBytes() {
  SessionEventStoreLock lock;
  Bytes bytes;
  AppendRecords<TSessionSegment>(bytes, GetSessionSegmentList());
  return bytes;
}

// A file to be replaced: its new bytes (none: the file goes) and the
// temporary file they are written to first.
struct PendingFile {
  PendingFile(const CString& path, Bytes bytes) : path(path), bytes(std::move(bytes)) {}
  CString path;
  Bytes bytes;
  CString temporary;
  // Set only once the temporary file is complete and closed; both the cleanup and Commit go by it.
  bool written = false;
};

// The temporary file lies in the same folder, so replacing the old file is a rename within one
// volume.
CString TemporaryPathOf(const CString& path) { return path + _T(".saving"); }

bool WriteTemporary(PendingFile& pending) {
  // Nothing to write is a success that leaves written false, which makes Commit remove the old
  // file. The hook is not asked in this case.
  if (pending.bytes.empty()) return true;
  if (WriteHook() && !WriteHook()(pending.path)) return false;
  pending.temporary = TemporaryPathOf(pending.path);
  CFile file;
  if (!file.Open(pending.temporary, CFile::modeCreate | CFile::modeWrite)) return false;
  try {
    file.Write(pending.bytes.data(), UINT(pending.bytes.size()));
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents. Close stays inside the try because it can throw too.
    file.Flush();
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    // Abort closes the handle without throwing; Windows would refuse to delete the file while it
    // is open here.
    file.Abort();
    DeleteFile(pending.temporary);
    return false;
  }
  pending.written = true;
  return true;
}

// Puts the written file in place of the old one, or removes the old one
// when the list left nothing to store.
bool Commit(const PendingFile& pending) {
  if (pending.written)
    return MoveFileEx(pending.temporary, pending.path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  // A file that is already absent counts as removed, since DeleteFile would report failure for it.
  return !PathFileExists(pending.path) || DeleteFile(pending.path);
}

bool ReplaceFiles(std::vector<PendingFile>& files) {
  for (PendingFile& pending : files) {
    if (WriteTemporary(pending)) continue;
    // If the third of five files fails, this deletes the first two temporaries; WriteTemporary has
    // cleaned up after the third itself. No old file has been touched yet.
    for (const PendingFile& written : files)
      if (written.written) DeleteFile(written.temporary);
    return false;
  }
  bool committed = true;
  // Commit stands left of && so that one failed replacement does not keep the remaining files from
  // being committed.
  for (const PendingFile& pending : files) committed = Commit(pending) && committed;
  return committed;
}

bool ReplaceFile(const CString& path, Bytes bytes) {
  std::vector<PendingFile> files;
  files.push_back(PendingFile(path, std::move(bytes)));
  return ReplaceFiles(files);
}

CString InFolder(const CString& folder, const TCHAR* name) { return folder + _T("\\") + name; }

}  // namespace

bool LoadSessionEventsFile(const CString& path) { return LoadSessionEventsFile(path, SessionLength); }

bool LoadSessionEventsFile(const CString& path, double sessionLength) {
  ClearSessionEventList();
  // Reset here as well, because clearing a list that was already empty leaves the flag alone.
  SessionEventsLoaded = false;
  Bytes bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  if (bytes.empty()) {
    DeleteFile(path);
    return true;
  }
  const bool fitsWide = bytes.size() % sizeof(TSessionEvent) == 0;
  const bool fitsOld = bytes.size() % sizeof(TOldSessionEvent) == 0;
  // A length such as 100 bytes fits neither form: the answer is true, but no events are added and
  // SessionEventsLoaded stays false.
  if (!fitsWide && !fitsOld) return true;
  bool wideForm = fitsWide;
  // Lengths that are multiples of 720 fit both forms: 720 bytes are five 144-byte records or nine
  // 80-byte ones. A length that fits one form only is read in that form without the plausibility
  // test.
  if (fitsWide && fitsOld) {
    // The form we write wins when both read plausibly; a file that neither
    // form explains is kept for the user to look at.
    wideForm = AllPlausible<TSessionEvent>(bytes, kLastEventType, sessionLength);
    // The older form is accepted only with types up to kEventScreenChanged, a narrower range than
    // the wide form's.
    if (!wideForm && !AllPlausible<TOldSessionEvent>(bytes, kEventScreenChanged, sessionLength)) return false;
  }
  // Held until the flag is set, so a thread waiting for the lock does not see a half-filled list.
  // The lock is recursive, so the adds can take it again.
  SessionEventStoreLock lock;
  AddEvents(bytes, wideForm);
  SessionEventsLoaded = true;
  return true;
}

void LoadSessionSegmentsFile(const CString& path) {
  ClearSessionSegmentList();
  Bytes bytes;
  if (!ReadWholeFile(path, bytes)) return;
  std::vector<TSessionSegment> segments;
  segments.reserve(bytes.size() / sizeof(TSessionSegment));
  ForEachRecord<TSessionSegment>(bytes, 0, [&](const TSessionSegment& s) {
    // A segment with equal start and end is kept. The survivors are gathered first so that the
    // store can add them in one batch.
    if (std::isfinite(s.start) && std::isfinite(s.end) && s.end >= s.start) segments.push_back(s);
  });
  AddSessionSegments(segments);
}

void LoadAVSyncFile(const CString& path) {
  ClearAVSyncList();
  Bytes bytes;
  bool headerComplete = false;
  if (!ReadWholeFile(path, bytes) || !HeaderFits(bytes, sizeof(TAVSync), headerComplete)) return;
  SessionEventStoreLock lock;
  // Records start behind the 8-byte header. The reserved bytes of an entry are not passed on to
  // the store.
  ForEachRecord<TAVSync>(bytes, sizeof(ListHeader), [](const TAVSync& entry) {
    if (!std::isfinite(entry.time)) return;
    AddAVSyncEntry(entry.channel, entry.time, store::FieldText(entry.label, kEventLabelUnits),
                   store::FieldText(entry.file, kSyncFileUnits));
  });
}

void LoadBloodPressureFile(const CString& path) {
  ClearBloodPressureList();
  Bytes bytes;
  bool headerComplete = false;
  if (!ReadWholeFile(path, bytes) || !HeaderFits(bytes, sizeof(TBloodPressure), headerComplete)) return;
  SessionEventStoreLock lock;
  ForEachRecord<TBloodPressure>(bytes, sizeof(ListHeader), [](const TBloodPressure& r) {
    // Only the time is tested; the three values go to the store as they were read.
    if (std::isfinite(r.time)) AddBloodPressureReading(r.time, r.value1, r.value2, r.value3);
  });
}

void LoadMultiSettingsFile(const CString& path) {
  ClearMultiSettingsList();
  Bytes bytes;
  bool headerComplete = false;
  // A file that cannot be opened also takes this branch, so the delete may find nothing to remove.
  if (!ReadWholeFile(path, bytes) || !HeaderFits(bytes, sizeof(TMultiSettings), headerComplete)) {
    // Settings changes this layout cannot read are of no use to the session
    // and would only be replaced by its next save; the file goes (a delete
    // that fails changes nothing).
    DeleteFile(path);
    return;
  }
  SessionEventStoreLock lock;
  ForEachRecord<TMultiSettings>(bytes, sizeof(ListHeader), [](const TMultiSettings& r) {
    if (std::isfinite(r.time)) AddMultiSettingsEntry(r.time, r.number, r.kind, r.settings, r.value);
  });
}

// The bytes are complete before ReplaceFile starts, so the store's lock is not held during disk
// work.
bool SaveSessionEventsFile(const CString& path) { return ReplaceFile(path, EventsFileBytes()); }
bool SaveSessionSegmentsFile(const CString& path) { return ReplaceFile(path, SegmentsFileBytes()); }
bool SaveAVSyncFile(const CString& path) { return ReplaceFile(path, ListFileBytes<TAVSync>(GetAVSyncList())); }

bool SaveBloodPressureFile(const CString& path) {
  return ReplaceFile(path, ListFileBytes<TBloodPressure>(GetBloodPressureList()));
}

bool SaveMultiSettingsFile(const CString& path) {
  return ReplaceFile(path, ListFileBytes<TMultiSettings>(GetMultiSettingsList()));
}

// Each list is copied under its own hold of the lock, and no file is touched until all five copies
// exist.
bool SaveSessionEventFiles(const CString& folder) {
  std::vector<PendingFile> files;
  files.push_back(PendingFile(InFolder(folder, kEventsFileName), EventsFileBytes()));
  files.push_back(PendingFile(InFolder(folder, kSegmentsFileName), SegmentsFileBytes()));
  files.push_back(PendingFile(InFolder(folder, kAVSyncFileName), ListFileBytes<TAVSync>(GetAVSyncList())));
  files.push_back(
      PendingFile(InFolder(folder, kBloodPressureFileName), ListFileBytes<TBloodPressure>(GetBloodPressureList())));
  files.push_back(
      PendingFile(InFolder(folder, kMultiSettingsFileName), ListFileBytes<TMultiSettings>(GetMultiSettingsList())));
  return ReplaceFiles(files);
}

void SetSessionFileWriteHook(std::function<bool(const CString& path)> hook) { WriteHook() = std::move(hook); }

bool ReplaceSessionFile(const CString& path, std::vector<uint8_t> bytes) { return ReplaceFile(path, std::move(bytes)); }
