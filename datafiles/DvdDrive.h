// The drive that holds a video DVD: finding it, locking and releasing its
// tray while a session uses the disc, the DVD decoder the program is set to
// use and the clean-up of the clients' DVD bookmarks.
//
// On this system the drives are the optical drives the kernel lists (its
// CD-ROM information, else the block devices "sr<n>"); a drive's root is
// where its disc is mounted, and the DVD drive is kept as that folder (the
// program-wide video DVD drive text, in the suite's backslash form), the
// drive's device beside it for the tray lock.
#pragma once

#include <string>
#include <vector>

#include "mfc/CString.h"

// The number of optical drives whose mounted disc has both
// "Video_ts\Video_ts.ifo" and "Video_ts\Vts_01_0.ifo"; the last one found
// becomes the DVD drive. 0 leaves the DVD drive as it was.
int ScanDvdDrives();
// The devices of the optical drives ("/dev/sr0"), in the kernel's order.
std::vector<std::string> OpticalDriveDevices();
// 1 locks, 0 releases the tray of the drive that holds a video DVD now. A
// lock while locked does nothing; without a video DVD or an openable device
// nothing changes. The locked state follows the request once the device was
// opened, whatever the drive answered.
void LockDvdTray(int lock);
bool IsDvdTrayLocked();
// Forgets the tray's locked state, whatever the last release achieved.
void ForgetDvdTrayLock();
// Forgets the DVD drive, its device and its tray's locked state, so that
// the next lock addresses the drive then found even when an earlier use
// ended without releasing the tray.
void ForgetDvdDrive();
// The device of the DVD drive ("/dev/sr0"); empty before the first find.
CString GetDvdDevice();
// Whether the file can be opened for reading (false for a path longer than
// 260 characters).
bool IsFileReadable(const CString& path);
// [DVD_CODEC] Codec_GUID of "Focusline.ini" in the data root, or the
// default decoder's class id when missing or empty.
CString GetDvdCodecGuid();
// Deletes every "*bmk" file below the data root's "Clients" folder.
void DeleteClientDvdBookmarks();
// Deletes the files whose names are longer than four characters and end in
// "bmk" (lower case) in the folder and all folders below it.
void DeleteBookmarkFilesIn(const CString& folder);

// Where the drives are learnt and how the tray is told; tests point these
// at files of their own and at a recording tray.
struct DvdSystem {
  std::string cdromInfo = "/proc/sys/dev/cdrom/info";
  std::string blockDevices = "/sys/block";
  std::string mounts = "/proc/self/mounts";
  std::string deviceFolder = "/dev";
  // Opens the device and sends the lock or release; false when the device
  // cannot be opened (the answer of the drive itself is not looked at).
  bool (*trayControl)(const std::string& device, bool lock) = nullptr;
};
DvdSystem& DvdSystemSources();
