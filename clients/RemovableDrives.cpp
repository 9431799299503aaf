#include "clients/RemovableDrives.h"

#include "win32/Drives.h"

namespace {

bool IsFloppyDrive(TCHAR drive) {
  TCHAR device[MAX_PATH] = {};
  const CString name = CString(drive) + _T(":");
  if (::QueryDosDevice(name, device, MAX_PATH) == 0) return false;
  const CString text(device);
  return text.Find(_T("Floppy")) >= 0 || text.Find(_T("floppy")) >= 0;
}

}  // namespace

CString DriveRoot(TCHAR drive) { return CString(drive) + _T(":\\"); }

std::vector<TCHAR> RemovableDrives() {
  std::vector<TCHAR> drives;
  const DWORD present = ::GetLogicalDrives();
  for (int index = 0; index < 26; ++index) {
    const TCHAR letter = static_cast<TCHAR>(u'A' + index);
    if (!(present & (1u << index)) || ::GetDriveType(DriveRoot(letter)) != DRIVE_REMOVABLE) continue;
    if (!IsFloppyDrive(letter)) drives.push_back(letter);
  }
  return drives;
}

bool FindRemovableDrive(TCHAR& drive) {
  const std::vector<TCHAR> drives = RemovableDrives();
  if (drives.empty()) return false;
  drive = drives.front();
  return true;
}

bool IsRemovableFolder(const CString& folder) {
  TCHAR volume[MAX_PATH] = {};
  return ::GetVolumePathName(folder, volume, MAX_PATH) && ::GetDriveType(volume) == DRIVE_REMOVABLE;
}
