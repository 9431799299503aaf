/*
 * Fills an OPENFILENAME, runs the system's Open or Save dialog on it and reads the chosen paths
 * back out of the same structure. The constructor points the structure at buffers and strings held
 * in the object, so they must outlive the dialog call. After DoModal the getters parse lpstrFile
 * afresh on each call, and HoldsSeveral decides which of its two layouts they are reading.
 */
#include "mfc/CFileDialog.h"

#include <algorithm>

namespace {

// A position is the offset of a name in lpstrFile, plus one.
POSITION ToPosition(size_t offset) { return reinterpret_cast<POSITION>(offset + 1); }
// The position must not be null: 0 minus 1 would wrap to a huge offset.
size_t FromPosition(POSITION pos) { return reinterpret_cast<size_t>(pos) - 1; }

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = MAX_PATH;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = MAX_PATH;
  m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
  if (lpszDefExt) {
    // The structure keeps a bare pointer, so the text is copied into a member first.
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (lpszFileName) {
    const std::u16string name(lpszFileName);
    // The buffer starts zeroed, and copying at most MAX_PATH - 1 characters keeps a terminator.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), MAX_PATH - 1), m_szFileName);
  }
  if (lpszFilter) {
    m_strFilter = lpszFilter;
    // Windows wants strings ended by NUL and a double NUL at the end: "Text|*.txt||" becomes Text,
    // NUL, *.txt, NUL, NUL.
    std::replace(m_strFilter.begin(), m_strFilter.end(), u'|', u'\0');
    m_ofn.lpstrFilter = m_strFilter.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = PreModal();
  return ResultOf(m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn));
}

// nFileOffset is where the first name starts. One file "C:\Data\a.txt" has a backslash at 7,
// before offset 8; with several files a NUL stands there, ending the folder.
bool CFileDialog::HoldsSeveral() const {
  return (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 &&
         m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == u'\0';
}

CString CFileDialog::GetPathName() const {
  if (!HoldsSeveral()) return m_ofn.lpstrFile;
  POSITION pos = GetStartPosition();
  return GetNextPathName(pos);
}

CString CFileDialog::GetFileName() const {
  const CString path = GetPathName();
  return path.Mid(std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')) + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind(u'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind(u'.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  // Read as a plain string, the buffer stops at the NUL after the folder.
  if (HoldsSeveral()) return m_ofn.lpstrFile;
  const CString path = GetPathName();
  return path.Left(std::max(std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')), 0));
}

POSITION CFileDialog::GetStartPosition() const {
  if (!m_ofn.lpstrFile || !m_ofn.lpstrFile[0]) return nullptr;
  return ToPosition(HoldsSeveral() ? m_ofn.nFileOffset : 0);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const size_t offset = FromPosition(pos);
  const std::u16string name(m_ofn.lpstrFile + offset);
  if (!HoldsSeveral()) {
    pos = nullptr;
    return name.c_str();
  }
  // Steps over the name and its NUL; another NUL there ends the list. With "a.txt" at offset 8 the
  // next name is at 8 + 5 + 1 = 14.
  const size_t next = offset + name.size() + 1;
  pos = m_ofn.lpstrFile[next] ? ToPosition(next) : nullptr;
  CString folder(m_ofn.lpstrFile);
  // A root folder such as "C:\" already ends with a separator.
  if (folder.Right(1) != u"\\") folder += u"\\";
  return folder + name.c_str();
}
