// The numbered texts of the language library.
//
// The program holds none of its user-visible texts: they live in the
// language library "AurelonLang.dll" of the application folder (the shared
// library libAurelonLang.so on this system), loaded once at start. Text N
// is entry N of its table. While an upgrade utility runs, the loaded module
// is put aside, so every text fetched meanwhile, from any thread, is empty.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

// Loads the named library of the application folder once; later calls
// answer true without loading anything, whatever name they give.
bool LoadLanguageLibrary(LPCTSTR fileName);
// The text of that number, or the empty text (also before the library is
// loaded and while it is put aside).
CString LoadLangString(int number);
// A program with a language library of its own beside the suite's (the
// screen designer) has LoadLangString answer from it wherever it holds the
// number, and from the suite's library where it does not; null ends that.
void SetOwnLanguageLibrary(HMODULE module);
// Reads the text from the library file itself, without the program's
// module handle: the second try of a caller whose first try was empty.
CString LoadLangStringDirect(int number);

// The text of that number in a language library the caller loaded itself
// (a program with a library of its own beside the suite's); empty for a
// null module or a missing number.
CString LanguageLibraryText(HMODULE module, int number);

// Puts the language module and the saved resource handle aside for the
// life of the object (or until Restore), so that texts fetched meanwhile
// are empty.
class CLanguageTextsSuspended {
 public:
  CLanguageTextsSuspended();
  ~CLanguageTextsSuspended() { Restore(); }
  CLanguageTextsSuspended(const CLanguageTextsSuspended&) = delete;
  CLanguageTextsSuspended& operator=(const CLanguageTextsSuspended&) = delete;
  void Restore();

 private:
  HMODULE m_hLanguage;
  HMODULE m_hSavedResource;
  bool m_bRestored = false;
};

// The file version of a module (nullptr: the program itself) as major.minor,
// the build number (the version's last part) and its third part, and the
// ISO 639 name of the language library's language in upper case ("ES").
// False at the first step that fails (no version, no language library);
// what was written before stays.
bool GetVersionAndLanguage(HMODULE module, UINT& major, UINT& minor, UINT& build, UINT& fourth, CString& language);
