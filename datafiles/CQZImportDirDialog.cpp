/*
 * Confirms a folder solely by finding Clients.dat directly inside it.
 */
#include "datafiles/CQZImportDirDialog.h"

#include "datafiles/Folders.h"

bool CQZImportDirDialog::ValidateSelection(const CString& path, CString&) {
  return FileExists(path + _T("\\Clients.dat"));
}
