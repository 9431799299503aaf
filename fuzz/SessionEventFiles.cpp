// The five files of a session's event store, each read from the same bytes:
// events (two record forms), rejection segments, and the three files with a
// count and record-size header.
#include <cstdint>

#include "FuzzSupport.h"
#include "scripts/SessionEventFiles.h"
#include "scripts/SessionEventStore.h"
#include "win32/Path.h"

namespace {

CString ScratchPath(const char* name, const uint8_t* data, size_t size) {
  return CString(win32::WindowsPath(fuzz::WriteScratchFile(name, data, size)).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SessionLength = 3600.0;
  LoadSessionEventsFile(ScratchPath("Events.dat", data, size));
  LoadSessionSegmentsFile(ScratchPath("ChannelSegments.dat", data, size));
  LoadAVSyncFile(ScratchPath("AVSync.dat", data, size));
  LoadBloodPressureFile(ScratchPath("BloodPressure.dat", data, size));
  LoadMultiSettingsFile(ScratchPath("MultiSetting.dat", data, size));
  MergeCloseSegments();
  ClearSessionEventList();
  ClearSessionSegmentList();
  ClearAVSyncList();
  ClearBloodPressureList();
  ClearMultiSettingsList();
  return 0;
}
