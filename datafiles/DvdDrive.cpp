/*
 * Finds the optical drive that holds a video DVD, locks its tray and deletes DVD bookmark files. A
 * scan takes the drive names from the system, looks up where each is mounted and tests for the
 * DVD's files; the folder found goes to the program object and the device to g_strDvdDevice.
 * LockDvdTray scans before each command, so it addresses the drive found last. The system's paths
 * and the tray command come from DvdSystemSources.
 */
#include "datafiles/DvdDrive.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "datafiles/BusyCursor.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/Profile.h"
#include "win32/Utf.h"
#include "win32/Path.h"

namespace {

const TCHAR* const kDefaultCodecGuid = _T("{F8904F1F-0371-4471-8866-90E6281ABDB6}");

bool g_bTrayLocked = false;
CString g_strDvdDevice;

// O_NONBLOCK lets the device be opened without a disc in it. The answer tells only that the device
// was opened.
bool SendTrayControl(const std::string& device, bool lock) {
  const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  ::ioctl(fd, CDROM_LOCKDOOR, lock ? 1 : 0);
  ::close(fd);
  return true;
}

// The kernel's optical drive names ("sr0"): the "drive name:" line of its
// CD-ROM information, else the "sr" block devices.
std::vector<std::string> OpticalDriveNames() {
  std::vector<std::string> names;
  std::ifstream info(DvdSystemSources().cdromInfo);
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("drive name:", 0) != 0) continue;
    // 11 is the length of "drive name:"; one line can name several drives.
    std::istringstream words(line.substr(11));
    for (std::string name; words >> name;) names.push_back(name);
  }
  if (!names.empty()) return names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(DvdSystemSources().blockDevices, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("sr", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The mount table's octal escapes ("\040" for a blank) taken back.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // All three digits must be there, so a lone backslash stays as it is. "\040" is octal 40, that
    // is 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
        IsOctal(field[i + 3])) {
      out.push_back(static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8)));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

// One drive can have several names, such as a link to it, so block devices are also compared by
// device number.
bool SameDevice(const std::string& source, const std::string& device) {
  if (source == device) return true;
  struct stat a {}, b {};
  return ::stat(source.c_str(), &a) == 0 && ::stat(device.c_str(), &b) == 0 && S_ISBLK(a.st_mode) &&
         a.st_rdev == b.st_rdev;
}

// Where the device's disc is mounted; empty when it is not (no media).
std::string MountPointOf(const std::string& device) {
  std::ifstream mounts(DvdSystemSources().mounts);
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string source, target;
    if (fields >> source >> target && SameDevice(Unescaped(source), device)) return Unescaped(target);
  }
  return std::string();
}

bool HoldsVideoDvd(const CString& root) {
  return IsFileReadable(root + _T("\\Video_ts\\Video_ts.ifo")) && IsFileReadable(root + _T("\\Video_ts\\Vts_01_0.ifo"));
}

bool IsDotFolder(const TCHAR* name) { return CString(name) == _T(".") || CString(name) == _T(".."); }

bool IsBookmarkFile(const CString& name) { return name.GetLength() > 4 && name.Right(3) == _T("bmk"); }

}  // namespace

// Hands out a reference to the one object, so a change made through it holds for all later calls.
DvdSystem& DvdSystemSources() {
  static DvdSystem sources{.trayControl = SendTrayControl};
  return sources;
}

std::vector<std::string> OpticalDriveDevices() {
  std::vector<std::string> devices;
  for (const std::string& name : OpticalDriveNames()) devices.push_back(DvdSystemSources().deviceFolder + "/" + name);
  return devices;
}

// With several matching drives the last one is remembered, and the count tells how many there
// were. When none matches, the drive remembered earlier stays.
int ScanDvdDrives() {
  // Drives spinning up their discs keep the scan waiting: the user sees
  // the program's own busy cursor meanwhile.
  const CBusyCursor busy;
  int count = 0;
  for (const std::string& device : OpticalDriveDevices()) {
    const std::string mountPoint = MountPointOf(device);
    if (mountPoint.empty()) continue;
    const CString root(std::u16string_view(win32::WindowsPath(mountPoint)));
    if (!HoldsVideoDvd(root)) continue;
    Program().m_strVideoDvdDrive = root;
    g_strDvdDevice = CString(std::u16string_view(win32::FromUtf8(device)));
    ++count;
  }
  return count;
}

void LockDvdTray(int lock) {
  // Only a repeated lock is skipped; an unlock always goes to the drive, even when no lock is
  // noted.
  if (g_bTrayLocked && lock != 0) return;
  if (ScanDvdDrives() == 0) return;
  if (!DvdSystemSources().trayControl(win32::ToUtf8(g_strDvdDevice.GetString()), lock != 0)) return;
  // Reached only after the command was sent, so without a disc the noted state stays as it was.
  g_bTrayLocked = lock != 0;
}

bool IsDvdTrayLocked() { return g_bTrayLocked; }

void ForgetDvdTrayLock() { g_bTrayLocked = false; }

// Clears only what the program remembers; no command goes to the drive.
void ForgetDvdDrive() {
  Program().m_strVideoDvdDrive.Empty();
  g_strDvdDevice.Empty();
  ForgetDvdTrayLock();
}

CString GetDvdDevice() { return g_strDvdDevice; }

bool IsFileReadable(const CString& path) {
  if (path.IsEmpty() || path.GetLength() > MAX_PATH) return false;
  const HANDLE file =
      CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

CString GetDvdCodecGuid() {
  TCHAR value[255] = {};
  GetPrivateProfileString(_T("DVD_CODEC"), _T("Codec_GUID"), _T(""), value, 255, g_strDataRoot + _T("\\Focusline.ini"));
  return value[0] == 0 ? CString(kDefaultCodecGuid) : CString(value);
}

void DeleteClientDvdBookmarks() {
  const CString clients = g_strDataRoot + _T("\\Clients");
  // Also serves as the test that the folder exists. Afterwards the program's folder becomes the
  // current one, not the one that was current before.
  if (!SetCurrentDirectory(clients)) return;
  DeleteBookmarkFilesIn(clients);
  SetCurrentDirectory(g_strAppFolder);
}

void DeleteBookmarkFilesIn(const CString& folder) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(folder + _T("\\*"), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // The entries "." and ".." lead back to this folder and its parent; following them would
      // recurse without end.
      if (!IsDotFolder(found.cFileName)) DeleteBookmarkFilesIn(folder + _T("\\") + name);
    } else if (IsBookmarkFile(name)) {
      DeleteFile(folder + _T("\\") + name);
    }
  } while (FindNextFile(search, &found));
  FindClose(search);
}
