#include "mfc/Exceptions.h"

#include <algorithm>
#include <utility>

#include "win32/WinError.h"

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  CopyMessage(CString(), error, maxError, helpContext);
  return FALSE;
}

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::CopyMessage(const CString& message, LPTSTR error, UINT maxError, PUINT helpContext) {
  if (helpContext != nullptr) *helpContext = 0;
  if (error == nullptr || maxError == 0) return FALSE;
  const UINT length = std::min<UINT>(message.GetLength(), maxError - 1);
  std::copy_n(message.GetString(), length, error);
  error[length] = 0;
  return !message.IsEmpty();
}

BOOL CMemoryException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  return CopyMessage(u"Out of memory.", error, maxError, helpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  return CopyMessage(u"The operation is not supported.", error, maxError, helpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  return CopyMessage(u"An invalid argument was encountered.", error, maxError, helpContext);
}

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

namespace {

// Descriptions by cause; %s is the file name.
constexpr const char16_t* kFileMessages[] = {
    u"No error occurred while accessing %s.",
    u"An unknown error occurred while accessing %s.",
    u"%s was not found.",
    u"%s contains an incorrect path.",
    u"%s could not be opened because there are too many open files.",
    u"Access to %s was denied.",
    u"An incorrect file handle was associated with %s.",
    u"%s could not be removed because it is the current directory.",
    u"%s could not be created because the directory is full.",
    u"Seek failed on %s.",
    u"A hardware I/O error was reported while accessing %s.",
    u"A sharing violation occurred while accessing %s.",
    u"A locking violation occurred while accessing %s.",
    u"Disk full while accessing %s.",
    u"An attempt was made to access %s past its end.",
};

constexpr const char16_t* kArchiveMessages[] = {
    u"No error occurred while accessing %s.",
    u"An unexpected error occurred while accessing %s.",
    u"An attempt was made to write to %s while it was opened for reading.",
    u"An attempt was made to read past the end of %s.",
    u"An attempt was made to read from %s while it was opened for writing.",
    u"%s has a bad format.",
    u"%s contains an unexpected object.",
    u"%s contains an incorrect schema.",
};

template <size_t N>
CString DescribeFileProblem(const char16_t* const (&messages)[N], int cause, const CString& fileName) {
  const char16_t* message = cause >= 0 && static_cast<size_t>(cause) < N ? messages[cause] : messages[1];
  CString text;
  text.Format(message, fileName.IsEmpty() ? CString(u"(unnamed file)") : fileName);
  return text;
}

// Windows error codes by the cause they mean for a file operation. Codes
// not listed are genericException.
constexpr std::pair<LONG, int> kOsErrorCauses[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::fileNotFound},
    {11 /* ERROR_BAD_FORMAT */, CFileException::invalidFile},
    {12 /* ERROR_INVALID_ACCESS */, CFileException::accessDenied},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {20 /* ERROR_BAD_UNIT */, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {22 /* ERROR_BAD_COMMAND */, CFileException::hardIO},
    {23 /* ERROR_CRC */, CFileException::hardIO},
    {24 /* ERROR_BAD_LENGTH */, CFileException::badSeek},
    {ERROR_SEEK, CFileException::badSeek},
    {26 /* ERROR_NOT_DOS_DISK */, CFileException::invalidFile},
    {27 /* ERROR_SECTOR_NOT_FOUND */, CFileException::badSeek},
    {ERROR_WRITE_FAULT, CFileException::accessDenied},
    {ERROR_READ_FAULT, CFileException::badSeek},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {34 /* ERROR_WRONG_DISK */, CFileException::badPath},
    {36 /* ERROR_SHARING_BUFFER_EXCEEDED */, CFileException::tooManyOpenFiles},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {53 /* ERROR_BAD_NETPATH */, CFileException::badPath},
    {65 /* ERROR_NETWORK_ACCESS_DENIED */, CFileException::accessDenied},
    {67 /* ERROR_BAD_NET_NAME */, CFileException::badPath},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_CANNOT_MAKE, CFileException::accessDenied},
    {108 /* ERROR_DRIVE_LOCKED */, CFileException::lockViolation},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {113 /* ERROR_NO_MORE_SEARCH_HANDLES */, CFileException::tooManyOpenFiles},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {132 /* ERROR_SEEK_ON_DEVICE */, CFileException::badSeek},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {167 /* ERROR_LOCK_FAILED */, CFileException::lockViolation},
    {ERROR_BUSY, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_BAD_EXE_FORMAT, CFileException::invalidFile},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_OPERATION_ABORTED, CFileException::hardIO},
    {ERROR_IO_PENDING, CFileException::hardIO},
};

}  // namespace

BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  return CopyMessage(DescribeFileProblem(kFileMessages, m_cause, m_strFileName), error, maxError, helpContext);
}

int CFileException::OsErrorToException(LONG osError) {
  for (const auto& [code, cause] : kOsErrorCauses) {
    if (code == osError) return cause;
  }
  return genericException;
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
  if (osError != 0) AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName) : m_cause(cause), m_strFileName(archiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  return CopyMessage(DescribeFileProblem(kArchiveMessages, m_cause, m_strFileName), error, maxError, helpContext);
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) { throw new CArchiveException(cause, archiveName); }

BOOL COleException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  CString message;
  message.Format(_T("OLE error 0x%08X"), static_cast<unsigned>(m_sc));
  return CopyMessage(message, error, maxError, helpContext);
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
  if (m_strDescription.IsEmpty()) {
    CString message;
    message.Format(_T("Automation error 0x%08X"), static_cast<unsigned>(m_scError));
    return CopyMessage(message, error, maxError, helpContext);
  }
  return CopyMessage(m_strDescription, error, maxError, helpContext);
}

void AfxThrowOleException(HRESULT sc) { throw new COleException(sc); }
