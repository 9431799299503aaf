/*
 * Free-space, progress, percentage and path helpers that keep no state between calls, so they can
 * be called in any order.
 */
#include "library/CabinetCommon.h"

#include "datafiles/CProgressDialog.h"
#include "win32/FileApi.h"
#include "win32/Message.h"
#include "win32/Path.h"

bool ReadFreeSpace(const CString& folder, uint64_t* freeBytes) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceEx(folder, &available, nullptr, nullptr)) return false;
  *freeBytes = available.QuadPart;
  return true;
}

void SendCabinetProgress(HWND window, WPARAM percent, LPARAM kind) {
  if (window) SendMessage(window, WM_PROGRESS_UPDATE, percent, kind);
}

uint32_t CabinetPercent(uint64_t done, uint64_t total) {
  while (done > 10000000) {
    done >>= 3;
    total >>= 3;
  }
  // Tested after the shifts, since they can bring a small total to 0: 80000000 of 7 becomes
  // 10000000 of 0.
  if (total == 0) return 0;
  return static_cast<uint32_t>(done * 100 / total);
}

CString AbsoluteFolder(const CString& folder) {
  TCHAR full[MAX_PATH];
  const DWORD length = GetFullPathName(folder, MAX_PATH, full, nullptr);
  // A length of MAX_PATH or more is the size needed, not a filled buffer, so the folder stays as
  // given.
  CString absolute = length > 0 && length < MAX_PATH ? CString(full) : folder;
  if (absolute.IsEmpty() || absolute.Right(1) != _T("\\")) absolute += _T("\\");
  return absolute;
}

std::string NativeCabinetPath(const CString& path) { return win32::NativePath(path.GetString()); }
