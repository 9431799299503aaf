// The system's save-file dialog, as the program's exports and the script
// editor show it.
//
// With a display host and no modal responder, the user chooses in the
// display's file chooser. Otherwise the dialog is a modal run that asks the
// modal responder (a "Save As" common dialog): while it runs, Active() names
// the dialog so that whoever plays the user can read its title, folder and
// filter and type a file name (SetTypedFileName) before answering IDOK or
// IDCANCEL; the name field starts with the proposed name, which OK takes
// unless another is typed. What the system dialog itself does with a typed
// name is done here too, for a chosen one alike: a name without folder is
// taken in the initial folder, a name without extension gets the default
// extension, with OFN_OVERWRITEPROMPT an existing file is put to the
// dialog's own question (No keeps the dialog open), and the chosen folder
// becomes the current directory.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

#ifndef OFN_OVERWRITEPROMPT
#define OFN_OVERWRITEPROMPT 0x00000002
#endif
#ifndef OFN_HIDEREADONLY
#define OFN_HIDEREADONLY 0x00000004
#endif
#ifndef OFN_EXPLORER
#define OFN_EXPLORER 0x00080000
#endif

class CSaveFileDialog {
 public:
  // initialFileName: a path whose folder part is where the dialog starts
  // and whose name part is the proposed name (empty after a final "\").
  // filter: as the caller writes it ("Text (*.txt)|*.txt||" or the
  // two-part form with null characters).
  CSaveFileDialog(LPCTSTR defaultExtension, LPCTSTR initialFileName, DWORD flags, const CString& filter, HWND owner,
                  LPCTSTR title = nullptr);
  CSaveFileDialog(const CSaveFileDialog&) = delete;
  CSaveFileDialog& operator=(const CSaveFileDialog&) = delete;

  // IDOK with the chosen path, or IDCANCEL.
  INT_PTR DoModal();
  CString GetPathName() const { return m_strPathName; }

  // For the one who answers the dialog.
  static CSaveFileDialog* Active();
  CString GetTitle() const { return m_strTitle; }
  CString GetInitialFileName() const { return m_strInitialFileName; }
  CString GetFilter() const { return m_strFilter; }
  CString GetDefaultExtension() const { return m_strDefaultExtension; }
  DWORD GetFlags() const { return m_dwFlags; }
  void SetTypedFileName(const CString& name) { m_strTyped = name; }

 private:
  INT_PTR AskOnce();
  INT_PTR AskOnDisplay();
  CString ResolveTypedName() const;
  bool ConfirmOverwrite(const CString& path) const;

  CString m_strDefaultExtension;
  CString m_strInitialFileName;
  DWORD m_dwFlags;
  CString m_strFilter;
  HWND m_hOwner;
  CString m_strTitle;
  CString m_strTyped;
  CString m_strPathName;
};
