// Drive letters on Linux: the logical drives, their kinds and device names.
//
// A Windows program finds a memory card by walking the drive letters and
// asking which are removable. Here mount points stand for drive letters:
// "C:" is the root of the file system, and every mounted removable block
// device (a card reader, a USB stick, a CD) gets the next free letter from
// "D:" on, in the order /proc/self/mountinfo lists the mounts; whether a disk
// is removable comes from /sys/block/<disk>/removable. Paths written with
// such a letter ("E:\Flash.msf") reach the mount point through NativePath.
//
// Tests put a table of their own in place of the system's (SetDriveTable),
// so that a temporary folder can play a card in a reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/WinTypes.h"

// GetDriveType's answers.
#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_REMOVABLE 2u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
#define DRIVE_CDROM 5u
#define DRIVE_RAMDISK 6u

namespace win32 {

struct DriveEntry {
  char16_t letter = u'C';   // 'A' to 'Z'
  std::string mountPoint;   // the Linux folder that is the drive's root
  UINT type = DRIVE_FIXED;  // one of the DRIVE_ kinds
  std::u16string device;    // what QueryDosDevice answers for "X:"
};

// The drives that a mount table (the text of /proc/self/mountinfo) and a
// block-device folder (normally "/sys/block") describe, "C:" first.
std::vector<DriveEntry> DrivesFromMountTable(std::string_view mountinfo, const std::string& sysBlock);

// The drives in force: the injected table when there is one, else the
// system's, read anew on every call (cards come and go).
std::vector<DriveEntry> LogicalDrives();

// The drive of a letter (either case), if there is one.
std::optional<DriveEntry> FindDrive(char16_t letter);

// Makes LogicalDrives answer this table instead of the system's; nullopt
// puts the system's back.
void SetDriveTable(std::optional<std::vector<DriveEntry>> table);

}  // namespace win32

// The letters of the logical drives as a bit mask, bit 0 for "A:".
DWORD GetLogicalDrives();

// The kind of the drive whose root is given ("E:\" or "E:"); the current
// drive for null; DRIVE_NO_ROOT_DIR for anything that is not a drive root.
UINT GetDriveType(LPCTSTR rootPathName);

// The device behind a drive name ("E:"): writes its name followed by an
// empty string and answers the characters written, or 0 with
// ERROR_FILE_NOT_FOUND for an unknown drive and
// ERROR_INSUFFICIENT_BUFFER when the buffer is too small.
DWORD QueryDosDevice(LPCTSTR deviceName, LPTSTR targetPath, DWORD max);

// The root ("E:\") of the drive that holds a path. A path without a letter
// (as the file chooser of the display gives it) belongs to the drive with the
// longest mount point that contains it, else to "C:".
BOOL GetVolumePathName(LPCTSTR fileName, LPTSTR volumePathName, DWORD bufferLength);
