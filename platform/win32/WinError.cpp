#include "win32/WinError.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

namespace win32 {

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    default: return ERROR_GEN_FAILURE;
  }
}

std::string SystemErrorText(DWORD error) {
  struct Match {
    DWORD error;
    int err;
  };
  static constexpr Match kMatches[] = {
      {ERROR_SUCCESS, 0},
      {ERROR_INVALID_FUNCTION, ENOSYS},
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_INVALID_HANDLE, EBADF},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
      {ERROR_OUTOFMEMORY, ENOMEM},
      {ERROR_INVALID_DRIVE, ENODEV},
      {ERROR_NOT_SAME_DEVICE, EXDEV},
      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_NOT_READY, EAGAIN},
      {ERROR_SEEK, ESPIPE},
      {ERROR_WRITE_FAULT, EIO},
      {ERROR_READ_FAULT, EIO},
      {ERROR_GEN_FAILURE, EIO},
      {ERROR_SHARING_VIOLATION, EBUSY},
      {ERROR_LOCK_VIOLATION, EDEADLK},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_NOT_SUPPORTED, ENOTSUP},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_INVALID_PARAMETER, EINVAL},
      {ERROR_BROKEN_PIPE, EPIPE},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_CALL_NOT_IMPLEMENTED, ENOSYS},
      {ERROR_INVALID_NAME, EINVAL},
      {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
      {ERROR_BUSY, EBUSY},
      {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_BAD_EXE_FORMAT, ENOEXEC},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
      {ERROR_DIRECTORY, ENOTDIR},
      {ERROR_OPERATION_ABORTED, ECANCELED},
      {ERROR_NOACCESS, EFAULT},
      {ERROR_TIMEOUT, ETIMEDOUT},
  };
  for (const Match& match : kMatches)
    if (match.error == error) return std::strerror(match.err);
  return "Unknown error " + std::to_string(error);
}

void SetLastErrorFromErrno(int err) { SetLastError(ErrorFromErrno(err)); }

void SetLastErrorFromErrno() { SetLastErrorFromErrno(errno); }

}  // namespace win32
