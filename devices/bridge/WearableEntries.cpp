// Entries 82 to 98 of the device function table: the wearable recorder's
// stored sessions and files, for the download dialogs.
#include "devices/bridge/BridgeState.h"
#include "devices/bridge/CWearableManager.h"
#include "devices/bridge/Entries.h"

namespace bridge {

namespace {

CWearableManager& Manager() { return Bridge().Wearable(); }

void SessionFileInfo(const char16_t* file, WearableSessionRecord* out) { Manager().SessionFileInfo(file, out); }

bool ExportSession(const char16_t* sessionFile, const char16_t* recording, int32_t option,
                   WearableExportProgress progress, void* user, int32_t sensorCodeA, int32_t sensorCodeB,
                   int32_t* exported) {
  return Manager().Export(sessionFile, recording, option, progress, user, sensorCodeA, sensorCodeB, exported);
}

bool IsOnline(const char16_t* name) { return Manager().IsOnline(name); }

}  // namespace

void FillWearableEntries(DeviceFunctionTable& t) {
  t.GetWearableSessionFileInfo = t.GetWearableSessionFileInfo2 = &SessionFileInfo;
  t.ExportWearableSession = t.ExportWearableSession2 = &ExportSession;
  t.IsWearableDeviceOnline = t.IsWearableDeviceOnline2 = &IsOnline;
  t.InitWearableLink = [] { return Manager().InitLink(); };
  t.EndWearableLink = [] { Manager().EndLink(); };
  t.ScanWearableDevices = [] { return Manager().ScanLink(); };
  t.GetWearableDeviceName = [](int32_t index, char* buffer, int32_t size) {
    return Manager().DeviceName(index, buffer, size);
  };
  t.OpenWearableDevice = [](int32_t index) { return Manager().OpenForDownload(index); };
  t.CloseWearableDevice = [] { return Manager().CloseForDownload(); };
  t.GetWearableStoredSessionCount = [] { return Manager().StoredSessionCount(); };
  t.GetWearableStoredSessionInfo = [](int32_t index, WearableSessionRecord* out) {
    return Manager().StoredSessionInfo(index, out);
  };
  t.DownloadWearableStoredSession = [](int32_t index, int32_t value, const char16_t* file) {
    return Manager().Download(index, value, file);
  };
  t.SetWearableDownloadNotify = [](HWND window, UINT base, WPARAM tag) {
    return Manager().SetDownloadNotify(window, base, tag);
  };
  t.CancelWearableDownload = [] { Manager().CancelDownload(); };
}

}  // namespace bridge
