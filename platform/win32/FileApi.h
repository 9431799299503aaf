// Files and folders: handles to open files, copying, moving, deleting,
// attributes, the current and temporary folders.
//
// Every path goes through NativePath, so either separator and any case work.
// The checks that Windows makes and a POSIX system doesn't are made here, so
// code sees the errors it would see on Windows, also when running as root:
// - a read-only file can't be written, truncated, replaced or deleted
//   (ERROR_ACCESS_DENIED);
// - a file held open by a handle of this process blocks other opens that its
//   share mode doesn't allow, and deleting or renaming it unless it was
//   opened with FILE_SHARE_DELETE (ERROR_SHARING_VIOLATION);
// - a file registered as an open database (OpenDatabases.h) can't be deleted,
//   renamed, replaced or truncated (ERROR_SHARING_VIOLATION).
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "win32/KernelObject.h"
#include "win32/WinTypes.h"

// Access rights.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define DELETE 0x00010000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u

// Share modes.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// Creation dispositions.
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

// Attributes.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// Flags of CreateFile (beside the attributes).
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

// Seeking.
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// MoveFileEx.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Asynchronous I/O is not done on files; the structure exists for the
// signatures (and for devices that use it).
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
using LPWIN32_FILE_ATTRIBUTE_DATA = WIN32_FILE_ATTRIBUTE_DATA*;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel };

HANDLE CreateFile(LPCTSTR fileName, DWORD desiredAccess, DWORD shareMode,
                  LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                  DWORD flagsAndAttributes, HANDLE templateFile);
// Files are read and written synchronously; an OVERLAPPED, when given, says
// where (Offset, OffsetHigh) and gets its event set when the call returns.
// Reading at the end of the file succeeds with 0 bytes read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
BOOL FlushFileBuffers(HANDLE file);
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize);
BOOL SetEndOfFile(HANDLE file);
// The creation time is the file's birth time where the file system keeps
// one; setting it is ignored (Linux can't).
BOOL GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime,
                 LPFILETIME lastWriteTime);
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);

// Copies contents, permissions (so the read-only attribute) and the last
// write time, as Windows does.
BOOL CopyFile(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists);
// MoveFile is MoveFileEx with MOVEFILE_COPY_ALLOWED: it fails when the
// target exists (ERROR_ALREADY_EXISTS).
BOOL MoveFile(LPCTSTR existingFileName, LPCTSTR newFileName);
BOOL MoveFileEx(LPCTSTR existingFileName, LPCTSTR newFileName, DWORD flags);
BOOL DeleteFile(LPCTSTR fileName);
BOOL CreateDirectory(LPCTSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectory(LPCTSTR pathName);

// Folders have FILE_ATTRIBUTE_DIRECTORY, files FILE_ATTRIBUTE_ARCHIVE (as a
// file written on Windows has); READONLY when the owner may not write,
// HIDDEN for names starting with a dot.
DWORD GetFileAttributes(LPCTSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect: it takes away (or gives back)
// the write permission.
BOOL SetFileAttributes(LPCTSTR fileName, DWORD fileAttributes);
BOOL GetFileAttributesEx(LPCTSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation);
BOOL PathFileExists(LPCTSTR path);
// The space of the file system that holds the folder (statvfs).
BOOL GetDiskFreeSpaceEx(LPCTSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                        ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes);

// The buffer calls answer the length copied (without the terminating zero),
// or, when the buffer is too small, the size it needs (with it).
// The full path is the real Linux path, its folders spelled as on disk.
DWORD GetFullPathName(LPCTSTR fileName, DWORD bufferLength, LPTSTR buffer, LPTSTR* filePart);
DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR pathName);
// $TMPDIR or /tmp, ending with a separator.
DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer);
// <path>/<up to 3 characters of prefix><hex number>.tmp; with unique 0 a
// free number is chosen and the file created empty. Answers the number, 0 on
// failure. `tempFileName` holds MAX_PATH characters.
UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefixString, UINT unique, LPTSTR tempFileName);

// The names that appear with their W suffix.
#define CreateFileW CreateFile
#define CopyFileW CopyFile
#define MoveFileW MoveFile
#define MoveFileExW MoveFileEx
#define DeleteFileW DeleteFile
#define CreateDirectoryW CreateDirectory
#define RemoveDirectoryW RemoveDirectory
#define GetFileAttributesW GetFileAttributes
#define GetFileAttributesExW GetFileAttributesEx
#define SetFileAttributesW SetFileAttributes

namespace win32 {

// A kernel object that ReadFile, WriteFile and FlushFileBuffers work on:
// files here, and devices elsewhere can be one too.
class ReadWriteObject : public KernelObject {
 public:
  // Each answers false with the last error set. `overlapped` is the
  // caller's, possibly null.
  virtual bool Read(void* buffer, DWORD size, DWORD& done, LPOVERLAPPED overlapped) = 0;
  virtual bool Write(const void* buffer, DWORD size, DWORD& done, LPOVERLAPPED overlapped) = 0;
  virtual bool Flush() { return true; }
};

// The descriptor behind a handle from CreateFile (for mapping a file), or -1
// with ERROR_INVALID_HANDLE set.
int FileDescriptorOf(HANDLE file);

// Reads the end of an existing file in one go: the file is opened for
// reading with `shareMode` as CreateFile(..., OPEN_EXISTING, ...) opens it
// (the same path rules, checks, share modes and errors), its last `size`
// bytes are read when it holds that many, and it is closed again. Lists
// read the trailers of hundreds of files: this spares the handle, the
// seek and the share table's entry of the road through CreateFile.
// False with the last error set when the file can't be opened; otherwise
// `length` is the file's length and `read` the bytes read (none when the
// file is shorter than `size`; fewer, with the last error set, when the
// read fails).
bool ReadFileEnd(LPCTSTR fileName, DWORD shareMode, void* buffer, DWORD size, int64_t& length, DWORD& read);

// Reads an existing file whole in one go, opened as ReadFileEnd opens it.
// False with the last error set when it can't be opened or read; `bytes`
// then holds nothing.
bool ReadWholeFile(LPCTSTR fileName, DWORD shareMode, std::vector<char>& bytes);

// FILETIME counts 100 ns steps since 1601-01-01 UTC.
FILETIME ToFileTime(const timespec& time);
timespec ToTimespec(const FILETIME& time);

// What GetFileAttributesEx tells about a file of a Linux path (symbolic links
// followed). False with errno set when there is no such file.
bool QueryFileInfo(const std::string& nativePath, WIN32_FILE_ATTRIBUTE_DATA& info);

// Sets the last error for a failed operation on a path; ENOENT becomes
// ERROR_FILE_NOT_FOUND when the folder exists, else ERROR_PATH_NOT_FOUND.
void SetLastErrorForPath(int err, const std::string& nativePath);

}  // namespace win32
