// The MFC exception classes. As in MFC they are thrown by pointer
// (`throw new CFileException(...)`) and the catcher disposes of them with
// Delete():
//
//   try { file.Write(data, size); }
//   catch (CFileException* e) { ...; e->Delete(); }
#pragma once

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "win32/WinTypes.h"

using PUINT = UINT*;

class CException : public CObject {
 public:
  // autoDelete FALSE for an exception that lives on the stack or is shared,
  // so that Delete() leaves it alone.
  explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

  // Copies a description for the user into error (at most maxError units
  // with the terminator); FALSE when there is none.
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const;
  // Frees a heap-allocated exception once it has been handled.
  void Delete();

  BOOL m_bAutoDelete;

 protected:
  // Shared body of the GetErrorMessage overrides.
  static BOOL CopyMessage(const CString& message, LPTSTR error, UINT maxError, PUINT helpContext);
};

class CMemoryException : public CException {
 public:
  using CException::CException;
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
 public:
  using CException::CException;
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
 public:
  using CException::CException;
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
};

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;

  // The cause that best describes a Windows error code.
  static int OsErrorToException(LONG osError);
  // Throws a CFileException for a Windows error code; nothing for 0.
  static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr);

  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

// A COM call that failed (m_sc), and an automation call whose member
// reported an exception (m_scError, with its source and description).
class COleException : public CException {
 public:
  explicit COleException(HRESULT sc) : m_sc(sc) {}
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
  HRESULT m_sc;
};

class COleDispatchException : public CException {
 public:
  COleDispatchException(HRESULT scError, LPCTSTR source, LPCTSTR description)
      : m_scError(scError), m_strSource(source), m_strDescription(description) {}
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
  WORD m_wCode = 0;
  HRESULT m_scError;
  CString m_strSource;
  CString m_strDescription;
};

[[noreturn]] void AfxThrowOleException(HRESULT sc);

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR archiveName = nullptr);
