/*
 * Runs one modal loop for the three public choosers, which differ only in the browser object they
 * set up. An item without a path brings the same browser up again.
 */
#include "datafiles/FolderChoosers.h"

#include "datafiles/CDirDialog.h"
#include "datafiles/CQZImportDirDialog.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CWnd.h"
#include "win32/FileApi.h"

CString RunFolderChooser(CDirDialog& browser, HWND owner, const CString& startFolder, int captionText) {
  browser.m_strWindowTitle = LoadLangString(captionText);
  browser.m_strStartDir = startFolder;
  CString chosen;
  for (;;) {
    if (!browser.DoBrowse(CWnd::FromHandle(owner))) break;
    // A virtual item (the desktop, a network place) has no folder to give.
    if (browser.m_strPath.IsEmpty()) continue;
    chosen = browser.m_strPath;
    break;
  }
  // Reached after a cancel as well as a choice, because relative paths are resolved against the
  // current directory and browsing may have moved it.
  SetCurrentDirectory(g_strAppFolder);
  return chosen;
}

CString BrowseForFolder(HWND owner, CString startFolder, int captionText) {
  CDirDialog browser;
  browser.m_bNewFolder = true;
  return RunFolderChooser(browser, owner, startFolder, captionText);
}

CString BrowseForImportFolder(HWND owner, CString startFolder, int captionText) {
  CDirDialog browser;
  browser.m_bNewFolder = false;
  return RunFolderChooser(browser, owner, startFolder, captionText);
}

CString BrowseForFolderChecked(HWND owner, CString startFolder, int captionText) {
  // m_bNewFolder is not touched here, so the value its own class gives it stands.
  CQZImportDirDialog browser;
  return RunFolderChooser(browser, owner, startFolder, captionText);
}
