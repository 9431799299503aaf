// MFC's binary file over the Win32 file calls (so the Windows share and
// read-only rules of win32/FileApi.h apply). Failures throw CFileException*,
// except Open, which answers FALSE and fills the caller's exception object.
#pragma once

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/Exceptions.h"
#include "win32/FileApi.h"
#include "win32/WinTypes.h"

struct CFileStatus {
  ULONGLONG m_size;
  BYTE m_attribute;  // CFile::Attribute bits
  BYTE m_padding;
  TCHAR m_szFullName[MAX_PATH];
};

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    typeUnicode = 0x0400,  // CStdioFile: UTF-16LE text with a byte-order mark
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,    // CStdioFile only
    typeBinary = 0x8000,  // CStdioFile only
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute : BYTE {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;

  CFile() = default;
  // Works on an open handle that stays the caller's: the destructor leaves it open.
  explicit CFile(HANDLE file);
  // Opens or throws CFileException*.
  CFile(LPCTSTR fileName, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE on failure, with the cause, the Windows error and the name in
  // *error when given.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual void Close();
  // Closes without throwing, whatever the state.
  virtual void Abort();

  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual void Flush();
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG newLength);

  // The full path, the name with its extension, the name without it.
  virtual CString GetFilePath() const { return m_strFileName; }
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual void SetFilePath(LPCTSTR newName) { m_strFileName = newName; }

  BOOL GetStatus(CFileStatus& status) const;
  static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
  static void Rename(LPCTSTR oldName, LPCTSTR newName);
  static void Remove(LPCTSTR fileName);

  operator HANDLE() const { return m_hFile; }

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

 protected:
  // Throws the CFileException* for the thread's last Windows error.
  [[noreturn]] void ThrowLastError() const;
  // For the constructors that open: calls the most derived Open.
  void OpenOrThrow(LPCTSTR fileName, UINT openFlags);

  CString m_strFileName;
  BOOL m_bCloseOnDelete = FALSE;
};

namespace mfc {

// The absolute form of a path, as the file classes report it; the path as
// given when it cannot be resolved.
CString FullPath(LPCTSTR path);
// The part after the last separator, and that part without its extension.
CString FileNameOf(const CString& path);
CString FileTitleOf(const CString& path);

}  // namespace mfc
