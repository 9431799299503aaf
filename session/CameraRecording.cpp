#include "session/CameraRecording.h"

#include <algorithm>
#include <array>
#include <memory>

#include "RenderEngine/CameraRecorder.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "win32/FileApi.h"
#include "win32/Message.h"

namespace cameras {

namespace {

constexpr int kTextCameraError = 2335;

struct CameraTable {
  std::array<std::unique_ptr<qz::Camera_recorder>, kSlots> recorders;
  int count = 0;
  bool errorShown = false;
};

CameraTable& Table() {
  static CameraTable table;
  return table;
}

CString CameraFile(const TCHAR* format, const CString& folder, int camera) {
  CString path;
  path.Format(format, folder.GetString(), camera);
  return path;
}

void DeleteFilesOfCamera(const CString& dataRoot, int camera) {
  for (const TCHAR* format : {_T("%s\\Camera%d.m4v"), _T("%s\\Camera%d.mp3")}) {
    const CString path = CameraFile(format, dataRoot, camera);
    if (FileExists(path)) DeleteFile(path);
  }
}

template <class Action>
void ForEachRecorder(Action action) {
  for (auto& recorder : Table().recorders)
    if (recorder) action(*recorder);
}

}  // namespace

bool StartCameraRecording(HWND owner, const CString& folder, const std::vector<std::u16string>& devices, int rate) {
  CameraTable& table = Table();
  table.count = static_cast<int>(devices.size());
  if (devices.empty()) return false;
  const int cameras = std::min(table.count, kSlots);
  for (int slot = 0; slot < cameras; ++slot) {
    auto& recorder = table.recorders[static_cast<size_t>(slot)];
    if (recorder) continue;
    const int camera = slot + 1;
    DeleteFile(CameraFile(_T("%s\\camera%d.mp3"), folder, camera));
    recorder = std::make_unique<qz::Camera_recorder>();
    const WPARAM identity = reinterpret_cast<WPARAM>(recorder.get());
    const auto failed = [owner, identity](bool diskFull) {
      PostMessage(owner, DeleteRecordedVideoMessage(), identity, diskFull ? 1 : 0);
    };
    if (recorder->start(devices[static_cast<size_t>(slot)], CameraFile(_T("%s\\camera%d.m4v"), folder, camera).GetString(),
                        rate, failed))
      continue;
    recorder.reset();
    if (!table.errorShown) {
      table.errorShown = true;
      ShowAppMessage(owner, LoadLangString(kTextCameraError), MB_OK | MB_ICONERROR);
    }
  }
  return true;
}

int CameraCount() { return Table().count; }

void PauseCameraRecording() {
  ForEachRecorder([](qz::Camera_recorder& recorder) { recorder.pause(true); });
}

void ResumeCameras() {
  ForEachRecorder([](qz::Camera_recorder& recorder) { recorder.pause(false); });
}

void EndCameraRecording() {
  ForEachRecorder([](qz::Camera_recorder& recorder) { recorder.stop(); });
}

void CloseCameras() {
  CameraTable& table = Table();
  for (auto& recorder : table.recorders) recorder.reset();
  table.count = 0;
  table.errorShown = false;
}

void MoveCameraFilesToSession(const CString& dataRoot, const CString& sessionFolder) {
  for (int camera = 1; camera <= kSlots; ++camera) {
    const CString video = CameraFile(_T("%s\\Camera%d.m4v"), dataRoot, camera);
    if (!Table().recorders[static_cast<size_t>(camera - 1)] || !FileExists(video)) continue;
    MoveFile(video, CameraFile(_T("%s\\Camera%d.m4v"), sessionFolder, camera));
    MoveFile(CameraFile(_T("%s\\Camera%d.mp3"), dataRoot, camera), CameraFile(_T("%s\\Camera%d.mp3"), sessionFolder, camera));
  }
}

void DeleteCameraFiles(const CString& dataRoot) {
  for (int camera = 1; camera <= kSlots; ++camera) DeleteFilesOfCamera(dataRoot, camera);
}

UINT DeleteRecordedVideoMessage() {
  static const UINT message = RegisterWindowMessage(_T("Delete Recorded Video File"));
  return message;
}

bool CameraDelivering(int slot) {
  if (slot < 0 || slot >= kSlots) return false;
  const auto& recorder = Table().recorders[static_cast<size_t>(slot)];
  return recorder && recorder->delivering();
}

WPARAM CameraIdentity(int slot) {
  if (slot < 0 || slot >= kSlots) return 0;
  return reinterpret_cast<WPARAM>(Table().recorders[static_cast<size_t>(slot)].get());
}

bool AbandonCamera(WPARAM identity, const CString& dataRoot) {
  CameraTable& table = Table();
  for (int slot = 0; slot < kSlots; ++slot) {
    auto& recorder = table.recorders[static_cast<size_t>(slot)];
    if (!recorder || reinterpret_cast<WPARAM>(recorder.get()) != identity) continue;
    recorder.reset();
    table.count = std::max(table.count - 1, 0);
    DeleteFilesOfCamera(dataRoot, slot + 1);
    return true;
  }
  return false;
}

}  // namespace cameras
