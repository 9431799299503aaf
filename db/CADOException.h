// A database failure as the suite's callers receive it: thrown as a pointer
// to a new object, which the catcher frees with Delete().
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

class CADOException {
 public:
  CADOException(long errorCode = 0, LPCTSTR description = _T(""));
  virtual ~CADOException() = default;
  virtual void Delete();

  // The provider's description, as it came through the ANSI code page.
  CString GetErrorMessage() const { return m_strErrorString; }
  long GetError() const { return m_lErrorCode; }

  CString m_strErrorString;
  long m_lErrorCode;
};
