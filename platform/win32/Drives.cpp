/*
 * Presents the Linux mount table as Windows drive letters: C is the root file system, and mounted
 * removable disks follow from D on. DrivesFromMountTable builds the list, and the Win32 calls at
 * the end answer from LogicalDrives. Nothing is cached, so each call sees the mounts of that
 * moment, unless SetDriveTable has put a fixed table in their place.
 */
#include "win32/Drives.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

// An empty optional means the system's mounts are read; an empty vector is a table too, one
// without drives.
std::optional<std::vector<DriveEntry>>& InjectedTable() {
  static std::optional<std::vector<DriveEntry>> table;
  return table;
}

// mountinfo writes space, tab, newline and backslash in names as "\ooo".
std::string Unescaped(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Three characters must follow the backslash, else it is copied as it stands. "My\040Disk"
    // becomes "My Disk", as octal 040 is 32, the space.
    if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
      out += static_cast<char>(std::stoi(std::string(field.substr(i + 1, 3)), nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// A file that is missing or unreadable gives an empty line, which callers take as "not removable"
// or "no model known".
std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The disk (an entry of the block folder) that holds a device node name:
// the disk itself ("sr0") or the disk with that partition ("sdb" for "sdb1").
std::optional<std::string> DiskOf(const std::string& sysBlock, const std::string& device) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(sysBlock, error)) {
    const std::string disk = entry.path().filename().string();
    // A partition is a folder inside its disk's folder, as in /sys/block/sdb/sdb1, so the lookup
    // needs no rule for how partition names are formed. A missing block folder gives no entries
    // and so no disk.
    if (disk == device || std::filesystem::exists(entry.path() / device, error)) return disk;
  }
  return std::nullopt;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// What Windows would call the device: floppy drives, USB ones included, by
// their kind (the card dialog skips them by that name), the rest by disk.
std::u16string DeviceName(const std::string& sysBlock, const std::string& disk, UINT type) {
  std::string model = FirstLine(std::filesystem::path(sysBlock) / disk / "device" / "model");
  std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::tolower(c); });
  // Tested before the drive type, and on the lower-cased model, so a USB floppy drive known as
  // "sdb" becomes "\Device\Floppysdb" and not a hard disk.
  if (StartsWith(disk, "fd") || model.find("floppy") != std::string::npos) return u"\\Device\\Floppy" + FromUtf8(disk);
  if (type == DRIVE_CDROM) return u"\\Device\\CdRom" + FromUtf8(disk);
  return u"\\Device\\Harddisk" + FromUtf8(disk);
}

struct Mount {
  std::string mountPoint;
  std::string source;
};

std::optional<Mount> ParseMountLine(const std::string& line) {
  std::istringstream fields(line);
  std::string id, parent, numbers, root, mountPoint, word;
  if (!(fields >> id >> parent >> numbers >> root >> mountPoint)) return std::nullopt;
  // The number of optional fields before the "-" varies, so the type and source are found from
  // that mark. In "36 25 8:17 / /media/usb rw shared:1 - vfat /dev/sdb1 rw" the mount point is
  // /media/usb and the source /dev/sdb1. Without the mark the next read fails and the line is
  // dropped.
  while (fields >> word && word != "-") {
  }
  std::string fsType, source;
  if (!(fields >> fsType >> source)) return std::nullopt;
  // Unescaping comes after the split, or a space in a name would break the fields apart.
  return Mount{Unescaped(mountPoint), Unescaped(source)};
}

std::vector<DriveEntry> SystemDrives() {
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return DrivesFromMountTable(text.str(), "/sys/block");
}

// "X:" or "X:\" (either separator), the letter upper-cased; else 0.
char16_t RootLetter(std::u16string_view root) {
  if (root.size() < 2 || root[1] != u':' || root.size() > 3) return 0;
  if (root.size() == 3 && root[2] != u'\\' && root[2] != u'/') return 0;
  // Clearing bit 0x20 upper-cases an ASCII letter: "d:/" gives D. The range test then turns away
  // what is no letter.
  const char16_t letter = root[0] & ~0x20;
  return (letter >= u'A' && letter <= u'Z') ? letter : 0;
}

bool Contains(const std::string& mountPoint, const std::string& path) {
  if (mountPoint == "/") return true;
  // The character after the prefix must end a path component: /media/usb holds /media/usb/a but
  // not /media/usb2.
  return StartsWith(path, mountPoint) && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

std::vector<DriveEntry> DrivesFromMountTable(std::string_view mountinfo, const std::string& sysBlock) {
  // C is there whatever the mount table says, even when it is empty.
  std::vector<DriveEntry> drives{{u'C', "/", DRIVE_FIXED, u"\\Device\\HarddiskVolume1"}};
  std::istringstream lines{std::string(mountinfo)};
  std::string line;
  char16_t next = u'D';
  while (std::getline(lines, line) && next <= u'Z') {
    const auto mount = ParseMountLine(line);
    // Keeps mounts of device nodes only, which leaves out proc, tmpfs and the like; the root is C
    // already.
    if (!mount || !StartsWith(mount->source, "/dev/") || mount->mountPoint == "/") continue;
    const auto disk = DiskOf(sysBlock, mount->source.substr(5));
    if (!disk || FirstLine(std::filesystem::path(sysBlock) / *disk / "removable") != "1") continue;
    // A mount point listed twice gets one letter, that of its first line.
    const bool known = std::any_of(drives.begin(), drives.end(),
                                   [&](const DriveEntry& d) { return d.mountPoint == mount->mountPoint; });
    if (known) continue;
    const UINT type = StartsWith(*disk, "sr") ? DRIVE_CDROM : DRIVE_REMOVABLE;
    // A letter is used up only here, so skipped lines leave no gaps. Letters follow the order of
    // the mount table, and a drive moves up when one before it is unmounted.
    drives.push_back({next++, mount->mountPoint, type, DeviceName(sysBlock, *disk, type)});
  }
  return drives;
}

std::vector<DriveEntry> LogicalDrives() {
  {
    // The lock covers only the injected table, which is returned as a copy; the system's files are
    // read after it is released.
    std::lock_guard lock(TableMutex());
    if (InjectedTable()) return *InjectedTable();
  }
  return SystemDrives();
}

std::optional<DriveEntry> FindDrive(char16_t letter) {
  const char16_t upper = letter & ~0x20;
  for (auto& drive : LogicalDrives())
    if (drive.letter == upper) return drive;
  return std::nullopt;
}

void SetDriveTable(std::optional<std::vector<DriveEntry>> table) {
  std::lock_guard lock(TableMutex());
  InjectedTable() = std::move(table);
}

}  // namespace win32

DWORD GetLogicalDrives() {
  DWORD mask = 0;
  // Bit 0 stands for A, so drives C and D give 4 + 8 = 12.
  for (const auto& drive : win32::LogicalDrives()) mask |= 1u << (drive.letter - u'A');
  return mask;
}

UINT GetDriveType(LPCTSTR rootPathName) {
  if (!rootPathName) return DRIVE_FIXED;
  const char16_t letter = win32::RootLetter(rootPathName);
  // A path below the root, such as "D:\folder", is no root and gets the same answer as a letter
  // without a drive.
  if (!letter) return DRIVE_NO_ROOT_DIR;
  const auto drive = win32::FindDrive(letter);
  return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}

DWORD QueryDosDevice(LPCTSTR deviceName, LPTSTR targetPath, DWORD max) {
  const char16_t letter = deviceName ? win32::RootLetter(deviceName) : 0;
  // The size test admits "C:" but not "C:\", which RootLetter alone would accept.
  const auto drive = letter && std::u16string_view(deviceName).size() == 2 ? win32::FindDrive(letter) : std::nullopt;
  if (!drive) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  // Room for two zeros, one ending the string and one ending the list of strings:
  // "\Device\HarddiskVolume1" has 23 characters and needs 25.
  const DWORD needed = static_cast<DWORD>(drive->device.size() + 2);
  if (!targetPath || max < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(drive->device.begin(), drive->device.end(), targetPath);
  targetPath[needed - 2] = 0;
  targetPath[needed - 1] = 0;
  return needed;
}

BOOL GetVolumePathName(LPCTSTR fileName, LPTSTR volumePathName, DWORD bufferLength) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string_view name(fileName);
  // A letter in the name is taken as given, without asking whether such a drive exists.
  char16_t letter = name.size() >= 2 && name[1] == u':' ? win32::RootLetter(name.substr(0, 2)) : 0;
  if (!letter) {
    const std::string native = win32::NativePath(name);
    size_t longest = 0;
    for (const auto& drive : win32::LogicalDrives()) {
      // The deepest mount point wins: /media/usb/a lies in both "/" and "/media/usb", and the
      // longer one gives the letter. On equal lengths the later drive is taken.
      if (win32::Contains(drive.mountPoint, native) && drive.mountPoint.size() >= longest) {
        longest = drive.mountPoint.size();
        letter = drive.letter;
      }
    }
    if (!letter) letter = u'C';
  }
  // Four characters hold the letter, the colon, the backslash and the closing zero.
  if (!volumePathName || bufferLength < 4) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  const char16_t root[4] = {letter, u':', u'\\', 0};
  std::copy(root, root + 4, volumePathName);
  return TRUE;
}
