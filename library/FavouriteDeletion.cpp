/*
 * Removes favourites in two steps joined by a list of names: the first deletes the files and
 * returns the names that really went, the second takes such a list and looks for links named after
 * them. Links are looked up here but removed by a separate program, started at most once per call
 * with the matching names on one command line. Failures are shown to the owner window as warnings.
 */
#include "library/FavouriteDeletion.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/WaitedPrograms.h"
#include "library/FavouriteWorkingCopy.h"
#include "mfc/CFile.h"
#include "mfc/Exceptions.h"
#include "win32/FileApi.h"
#include "win32/KnownFolders.h"
#include "win32/Process.h"
#include "win32/ShellLink.h"

namespace {

// The longest wait for the shortcut program: it only removes a few files.
constexpr DWORD kShortcutProgramTimeout = 60000;

void WarnDeletion(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

bool CommonLinkFolder(int folder, CString& path) {
  TCHAR buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPath(nullptr, folder, nullptr, 0, buffer))) return false;
  path = buffer;
  return true;
}

bool PathExists(const CString& path) { return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

CString WithoutExtension(const CString& fileName) {
  const int dot = fileName.ReverseFind(_T('.'));
  // Cuts at the last dot alone: "a.b.fvr" gives "a.b", and a name without a dot is unchanged.
  return dot < 0 ? fileName : fileName.Left(dot);
}

// Each argument quoted so that the program gets it back exactly, quotes in
// a favourite's name included.
CString CommandLineOf(const std::vector<CString>& arguments) {
  std::u16string line;
  for (const CString& argument : arguments) {
    if (!line.empty()) line += u' ';
    line += win32::QuoteCommandLineArgument(argument.GetString());
  }
  return CString(line.c_str());
}

// The editor answers nothing while the program runs: the wait cursor says so.
bool RunShortcutProgram(const std::vector<CString>& arguments) {
  const ScopedWaitCursor waiting;
  return RunProgramAndWait(CommandLineOf(arguments), g_strAppFolder, kShortcutProgramTimeout);
}

}  // namespace

std::vector<CString> DeleteFavouriteFiles(HWND owner, const std::vector<CString>& fileNames) {
  std::vector<CString> removed;
  for (const CString& name : fileNames) {
    const CString path = FavouriteFilePath(name);
    if (!PathExists(path)) continue;
    try {
      CFile::Remove(path);
      // Reached only when Remove did not throw, so a file still in place is not in the returned
      // list.
      removed.push_back(name);
    } catch (CFileException* failure) {
      TCHAR text[512] = {};
      failure->GetErrorMessage(text, 512);
      // An MFC exception caught by pointer belongs to the handler, which frees it once its text is
      // read.
      failure->Delete();
      WarnDeletion(owner, text);
    }
  }
  return removed;
}

bool RemoveFavouriteShortcuts(HWND owner, const CString& programFolderName, const std::vector<CString>& removed) {
  if (removed.empty()) return true;
  CString programs, desktop;
  if (!CommonLinkFolder(CSIDL_COMMON_PROGRAMS, programs) || !CommonLinkFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop)) {
    WarnDeletion(owner, LoadLangString(2293));
    return false;
  }
  const CString program = g_strAppFolder + _T("\\shortcut.exe");
  // Program, mode and folder name make three arguments. The size is compared with 3 below to tell
  // whether a link was found, so another fixed argument changes that number too.
  std::vector<CString> arguments{program, _T("2"), programFolderName};
  for (const CString& fileName : removed) {
    if (fileName.IsEmpty()) continue;
    const CString name = WithoutExtension(fileName);
    // A link in either place is enough, and the name is added once even when both exist.
    if (PathExists(programs + _T("\\") + programFolderName + _T("\\Quick Starts\\") + name + win32::kShellLinkExtension) ||
        PathExists(desktop + _T("\\") + name + win32::kShellLinkExtension))
      arguments.push_back(name);
  }
  if (arguments.size() == 3) return true;
  if (RunShortcutProgram(arguments)) return true;
  const bool found = PathExists(program) || PathExists(g_strAppFolder + _T("\\shortcut"));
  WarnDeletion(owner, found ? LoadLangString(2291) : LoadLangString(2291) + _T("\n") + LoadLangString(1044) + program);
  return false;
}
