// What the cabinet archive and extractor share: the free-space question
// they ask before packing or unpacking, the progress message they send and
// the percentage arithmetic.
#pragma once

#include <cstdint>
#include <functional>

#include <string>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// The bytes free to the user on the file system that holds folder; false
// when that cannot be read (then no space check is made).
using FreeSpaceReader = std::function<bool(const CString& folder, uint64_t* freeBytes)>;
bool ReadFreeSpace(const CString& folder, uint64_t* freeBytes);

// Progress message kinds (lParam of WM_PROGRESS_UPDATE).
enum : LPARAM { kCabinetFilesStage = 1, kCabinetFolderStage = 2, kCabinetPacked = 3, kCabinetUnpacked = 4 };
// Sent, not posted, so the box has shown it before the work goes on.
void SendCabinetProgress(HWND window, WPARAM percent, LPARAM kind);

// done * 100 / total, 0 for a total of 0; both are scaled down together
// first so the product cannot overflow.
uint32_t CabinetPercent(uint64_t done, uint64_t total);

// A folder as an absolute path ending with a backslash.
CString AbsoluteFolder(const CString& folder);
// The Linux path of a suite path, as the cabinet layer takes it.
std::string NativeCabinetPath(const CString& path);

// Both classes word an error code they do not know with this text.
constexpr int kCabinetUnknownErrorText = 901;
