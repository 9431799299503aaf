/*
 * Maps MFC open flags onto CreateFile arguments and wraps the resulting handle in reads, writes,
 * seeks and length calls that turn a Windows failure into a thrown exception. Open stores the
 * handle and the full path; the other instance methods work on that handle, and the path serves
 * the name getters and the exceptions. Close and Abort both return the object to its empty state,
 * but Close reports a failure and Abort swallows it. The path helpers in mfc are shared with other
 * file classes.
 */
#include "mfc/CFile.h"

#include <vector>

#include "win32/KernelObject.h"
#include "win32/WinError.h"

namespace {

// The low two bits are one value, not separate flags. The value 3 names no mode and gives 0, which
// Open refuses as an invalid parameter.
DWORD AccessFor(UINT flags) {
  switch (flags & 3) {
    case CFile::modeRead:
      return GENERIC_READ;
    case CFile::modeWrite:
      return GENERIC_WRITE;
    case CFile::modeReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return 0;
  }
}

DWORD ShareFor(UINT flags) {
  // The share mode is a number in this field: 0x30 (shareDenyRead) contains the bits of 0x10 and
  // 0x20, so the whole field must be compared, not single bits.
  switch (flags & 0x70) {
    case CFile::shareDenyWrite:
      return FILE_SHARE_READ;
    case CFile::shareDenyRead:
      return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:  // shareCompat, shareExclusive
      return 0;
  }
}

// modeNoTruncate has an effect only together with modeCreate: it then keeps the contents of an
// existing file instead of emptying it.
DWORD DispositionFor(UINT flags) {
  if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
  return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

DWORD FlagsFor(UINT flags) {
  DWORD out = FILE_ATTRIBUTE_NORMAL;
  if (flags & CFile::osNoBuffer) out |= FILE_FLAG_NO_BUFFERING;
  if (flags & CFile::osWriteThrough) out |= FILE_FLAG_WRITE_THROUGH;
  if (flags & CFile::osRandomAccess) out |= FILE_FLAG_RANDOM_ACCESS;
  if (flags & CFile::osSequentialScan) out |= FILE_FLAG_SEQUENTIAL_SCAN;
  return out;
}

size_t NameStart(const CString& path) {
  // ReverseFind gives -1 when nothing is found, so a bare name starts at 0. In "C:\Data\a.txt" the
  // last separator is at 7 and the name starts at 8.
  const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return static_cast<size_t>(slash + 1);
}

}  // namespace

namespace mfc {

CString FullPath(LPCTSTR path) {
  std::vector<TCHAR> buffer(MAX_PATH);
  for (;;) {
    // On success the length excludes the terminator; when the buffer is too small it is the size
    // needed, terminator included. A 300-character path first answers 301, the buffer grows to
    // 301, and the next call answers 300.
    const DWORD length = GetFullPathName(path, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return CString(path);
    if (length < buffer.size()) return CString(buffer.data(), static_cast<int>(length));
    buffer.resize(length);
  }
}

CString FileNameOf(const CString& path) { return path.Mid(static_cast<int>(NameStart(path))); }

CString FileTitleOf(const CString& path) {
  const CString name = FileNameOf(path);
  // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty title.
  const int dot = name.ReverseFind(u'.');
  return dot < 0 ? name : name.Left(dot);
}

}  // namespace mfc

// m_bCloseOnDelete stays FALSE here, yet an explicit Close or Abort still closes the handle.
CFile::CFile(HANDLE file) : m_hFile(file) {}

CFile::CFile(LPCTSTR fileName, UINT openFlags) { OpenOrThrow(fileName, openFlags); }

void CFile::OpenOrThrow(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

CFile::~CFile() {
  // Abort rather than Close, because an exception must not leave a destructor.
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // Resolved before CreateFile, so that this call cannot overwrite the error code read below.
  m_strFileName = mfc::FullPath(fileName);
  const DWORD access = AccessFor(openFlags);
  HANDLE file = INVALID_HANDLE_VALUE;
  if (access == 0) {
    // Sets an error code so that the failure branch below can read GetLastError for both kinds of
    // failure.
    SetLastError(ERROR_INVALID_PARAMETER);
  } else {
    file = CreateFile(fileName, access, ShareFor(openFlags), nullptr, DispositionFor(openFlags),
                      FlagsFor(openFlags), nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) {
    if (error != nullptr) {
      error->m_lOsError = static_cast<LONG>(GetLastError());
      error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  m_hFile = file;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

void CFile::Close() {
  // The members are reset before CloseHandle, so a throw leaves the object closed and the
  // destructor does not close the handle again. The name is emptied last because ThrowLastError
  // reports it.
  const HANDLE file = m_hFile;
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  if (file != INVALID_HANDLE_VALUE && !CloseHandle(file)) ThrowLastError();
  m_strFileName.Empty();
}

void CFile::Abort() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

void CFile::ThrowLastError() const {
  const DWORD error = GetLastError();
  // An exception raised here carries a nonzero code even when Windows recorded no error.
  const LONG code = error != 0 ? static_cast<LONG>(error) : ERROR_INVALID_FUNCTION;
  AfxThrowFileException(CFileException::OsErrorToException(code), code, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD done = 0;
  // Reaching the end of the file is not a failure: the count returned is then smaller than asked,
  // or 0.
  if (!ReadFile(m_hFile, buffer, count, &done, nullptr)) ThrowLastError();
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD done = 0;
  if (!WriteFile(m_hFile, buffer, count, &done, nullptr)) ThrowLastError();
  // A short write means the disk filled up.
  if (done < count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  // SeekPosition's 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so the value passes
  // straight through.
  if (!SetFilePointerEx(m_hFile, distance, &position, from)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER position;
  // A move by zero from the current position reports it without changing it.
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

// Leaves the position at the new end, as MFC does.
void CFile::SetLength(ULONGLONG newLength) {
  // SetEndOfFile cuts or extends the file at the current position, so the seek must come first.
  Seek(static_cast<LONGLONG>(newLength), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

CString CFile::GetFileName() const { return mfc::FileNameOf(GetFilePath()); }

CString CFile::GetFileTitle() const { return mfc::FileTitleOf(GetFilePath()); }

BOOL CFile::GetStatus(CFileStatus& status) const { return GetStatus(m_strFileName, status); }

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesEx(fileName, GetFileExInfoStandard, &data)) return FALSE;
  status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // Keeps the six bits that Attribute defines. FILE_ATTRIBUTE_NORMAL is 0x80 and drops out,
  // leaving 0, which is CFile::normal.
  status.m_attribute = static_cast<BYTE>(data.dwFileAttributes & 0x3F);
  status.m_padding = 0;
  _tcsncpy_s(status.m_szFullName, mfc::FullPath(fileName), _TRUNCATE);
  return TRUE;
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
  if (!MoveFile(oldName, newName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), oldName);
}

void CFile::Remove(LPCTSTR fileName) {
  if (!DeleteFile(fileName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}
