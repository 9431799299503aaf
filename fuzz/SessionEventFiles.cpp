// The five files of a session's event store, each read from the same bytes
// (one file, read by every loader; the two loaders that may delete a file
// come last, the events' first since it deletes only an empty file):
// rejection segments, the files with a count and record-size header, and
// events in two record forms.
#include <cstdint>

#include "FuzzSupport.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SessionLength = 3600.0;
  const CString path(win32::WindowsPath(fuzz::WriteScratchFile("Session.bin", data, size)).c_str());
  LoadSessionSegmentsFile(path);
  LoadAVSyncFile(path);
  LoadBloodPressureFile(path);
  LoadSessionEventsFile(path);
  LoadMultiSettingsFile(path);
  MergeCloseSegments();
  ClearSessionEventList();
  ClearSessionSegmentList();
  ClearAVSyncList();
  ClearBloodPressureList();
  ClearMultiSettingsList();
  return 0;
}
