// File mappings and shared memory.
//
// A mapping over INVALID_HANDLE_VALUE is memory: without a name it belongs
// to the process, with a name it is a POSIX shared-memory object that other
// processes open by the same name ("Local\" and "Global\" prefixes are
// ignored). As on Windows, the named memory lives while any process has a
// handle or a view of it; when the last one goes, it is removed (one that a
// crashed process left behind is recognised as unused and replaced by the
// next process that creates or opens the name).
//
// A mapping over a file handle maps the file, growing it to the requested
// size when the mapping is writable. Its name, if any, is known within the
// process only.
//
// The access asked of OpenFileMapping is not enforced per handle; views are
// limited by the protection the mapping was created with.
#pragma once

#include "win32/KernelObject.h"
#include "win32/WinTypes.h"

#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u
#define PAGE_EXECUTE_READ 0x20u
#define PAGE_EXECUTE_READWRITE 0x40u
#define SEC_COMMIT 0x08000000u

#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

#ifndef ERROR_MAPPED_ALIGNMENT
#define ERROR_MAPPED_ALIGNMENT 1132L
#endif

namespace win32 {
// Offsets of views are multiples of this, as on Windows.
constexpr DWORD kAllocationGranularity = 65536;
}  // namespace win32

// A size of 0 maps the whole file (ERROR_FILE_INVALID for an empty file);
// memory needs a size (ERROR_INVALID_PARAMETER).
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCTSTR name);
inline HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
                                 DWORD maximumSizeLow, LPCWSTR name) {
  return CreateFileMapping(file, security, protect, maximumSizeHigh, maximumSizeLow, name);
}
// ERROR_FILE_NOT_FOUND when neither this process nor another has the name.
HANDLE OpenFileMapping(DWORD desiredAccess, BOOL inheritHandle, LPCTSTR name);

// bytes 0 maps from the offset to the end. The offset must be a multiple of
// the allocation granularity (ERROR_MAPPED_ALIGNMENT); a view beyond the
// mapping's size, or a writable view of a read-only mapping, fails with
// ERROR_ACCESS_DENIED. A view keeps its mapping alive after CloseHandle.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytesToMap);
// Takes the address MapViewOfFile answered (ERROR_INVALID_ADDRESS otherwise).
BOOL UnmapViewOfFile(LPCVOID baseAddress);
// Writes the changed pages of a view (from any address in it; bytes 0 means
// to the end of the view) to the file and waits for the write.
BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T bytesToFlush);
