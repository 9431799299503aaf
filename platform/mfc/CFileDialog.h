// The Open and Save As dialogs. The filter is MFC's: description and pattern
// pairs separated by '|' and ended by "||". With OFN_ALLOWMULTISELECT the
// caller may give m_ofn a larger lpstrFile buffer; the chosen files are
// walked with GetStartPosition and GetNextPathName.
#pragma once

#include <string>

#include "mfc/CCommonDialog.h"
#include "mfc/CString.h"

class CFileDialog : public CCommonDialog {
 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

  INT_PTR DoModal() override;

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  // The file name without its extension.
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

  OPENFILENAME m_ofn{};
  BOOL m_bOpenFileDialog;

 private:
  // Several files were chosen: lpstrFile holds the folder, then the names.
  bool HoldsSeveral() const;

  std::u16string m_strFilter;
  CString m_strDefExt;
  TCHAR m_szFileName[MAX_PATH] = {};
  TCHAR m_szFileTitle[MAX_PATH] = {};
};
