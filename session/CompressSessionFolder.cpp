/*
 * Packs a session folder, then deletes the loose files, in that order so that a failed packing
 * leaves them in place.
 */
#include "session/CompressSessionFolder.h"

#include "datafiles/CProgressDialog.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionFolders.h"
#include "library/CCabinetArchive.h"
#include "win32/FileApi.h"

bool CompressSessionFolder(CWnd& owner, const CString& folder) {
  owner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CProgressDialog progress(100, LoadLangString(888), &owner);
  progress.Create();
  CCabinetArchive archive(folder + _T("\\*.*"));
  const bool packed = archive.Compress(progress.m_hWnd);
  progress.DestroyWindow();
  if (!packed) {
    ShowAppMessage(owner.m_hWnd, archive.GetErrorText(), MB_OK | MB_ICONERROR);
    return false;
  }
  // A packing that reports success isn't enough: the files go only once the cabinet under the
  // folder's own name is there.
  if (!PathFileExists(folder + _T("\\") + SessionCabName(folder))) return false;
  DeleteNonCabFiles(folder);
  return true;
}
