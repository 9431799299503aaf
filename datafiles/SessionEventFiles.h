// The five files of the session event store in a session folder:
// "Events.dat", "ChannelSegments.dat", "AVSync.dat", "BloodPressure.dat" and
// "MultiSetting.dat". Each load clears its list and fills it through the
// store's add operations, so the store's order, duplicate and merge rules
// apply to what a file holds; records with a time that is no number or is
// infinite, and segments that end before they start, are skipped.
//
// Each save writes its file beside the old one, flushes it and renames it
// over the old one, so a failure or a crash during a save leaves the earlier
// file whole. A list that is empty (for events: holding only events that are
// never stored) leaves no file.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mfc/CString.h"

// The length in seconds of the session being shown; an "Events.dat" whose
// length fits both record forms is judged against it.
extern double SessionLength;

inline constexpr const TCHAR* kEventsFileName = _T("Events.dat");
inline constexpr const TCHAR* kSegmentsFileName = _T("ChannelSegments.dat");
inline constexpr const TCHAR* kAVSyncFileName = _T("AVSync.dat");
inline constexpr const TCHAR* kBloodPressureFileName = _T("BloodPressure.dat");
inline constexpr const TCHAR* kMultiSettingsFileName = _T("MultiSetting.dat");

// False when the file cannot be opened, or when its length fits both record
// forms and neither form's records are plausible (the file is kept). An
// empty file is deleted and counts as loaded without events.
bool LoadSessionEventsFile(const CString& path);
// The same, the records judged against the length of the session the file
// belongs to: for a session that is not the one being shown.
bool LoadSessionEventsFile(const CString& path, double sessionLength);
void LoadSessionSegmentsFile(const CString& path);
void LoadAVSyncFile(const CString& path);
void LoadBloodPressureFile(const CString& path);
// A file that cannot be read, whose header is incomplete or names another
// record size is deleted and leaves the list empty.
void LoadMultiSettingsFile(const CString& path);

// Each answers false when its file could not be written; the old file is
// then as it was.
bool SaveSessionEventsFile(const CString& path);
bool SaveSessionSegmentsFile(const CString& path);
bool SaveAVSyncFile(const CString& path);
bool SaveBloodPressureFile(const CString& path);
bool SaveMultiSettingsFile(const CString& path);

// Saves all five files into the session folder as one: every new file is
// written and flushed first, and only when all five are written are they
// renamed over the old ones. False, with every old file as it was, when any
// write fails.
bool SaveSessionEventFiles(const CString& folder);
// Writes bytes as a file of the store is saved: beside the old file,
// flushed, then renamed over it; false with the old file as it was when
// that fails. Empty bytes remove the old file. The test hook below applies.
bool ReplaceSessionFile(const CString& path, std::vector<uint8_t> bytes);
// For tests: called before each file is written with its final path; a
// false answer makes that write fail as a full disk would. Null restores
// plain writing.
void SetSessionFileWriteHook(std::function<bool(const CString& path)> hook);
