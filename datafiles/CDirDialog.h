// Choosing a folder through the system's folder browser. The channel-set and
// session imports and the audio CD drive chooser use it; a caller may derive
// to decide, folder by folder, whether OK is enabled.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;
class CWnd;

class CDirDialog {
 public:
  CDirDialog() = default;
  virtual ~CDirDialog() = default;

  // True when the user chose a folder; the path is then in m_strPath
  // (empty for an item without a file-system path).
  bool DoBrowse(CWnd* pParent);

  // Whether OK is enabled for the path (empty for an item without a
  // file-system path); may set a status text, shown with m_bStatus.
  virtual bool ValidateSelection(const CString& path, CString& status) { return true; }

  CString m_strPath;        // the chosen folder
  CString m_strSelDir;      // the selection while the user browses
  CString m_strWindowTitle; // the browser's caption
  CString m_strInitRoot;    // the user cannot go above this folder
  CString m_strStartDir;    // selected when the browser opens
  CString m_strTitle;       // the prompt above the tree
  int m_iImageIndex = 0;
  bool m_bStatus = false;    // show a status line
  bool m_bNewFolder = false; // allow the new-folder button

 private:
  static int BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
  void ShowValidation(HWND hwnd, const CString& path);
};
