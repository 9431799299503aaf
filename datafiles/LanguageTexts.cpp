#include "datafiles/LanguageTexts.h"

#include <atomic>
#include <vector>

#include "datafiles/Folders.h"
#include "win32/Locale.h"
#include "win32/Module.h"
#include "win32/Version.h"
#include "win32/WinError.h"

namespace {

// Process-wide without a lock: written on the user-interface thread at start
// and around an upgrade run, read by any thread that fetches a text.
std::atomic<HMODULE> g_hLanguage{nullptr};
std::atomic<HMODULE> g_hSavedResource{nullptr};
// A program's own library, asked before the suite's (null: none).
std::atomic<HMODULE> g_hOwnLanguage{nullptr};
// The framework's current resource handle: the program's own resources
// (which hold no string table) unless a lookup has switched it.
std::atomic<HMODULE> g_hResource{nullptr};

using StringLookup = int (*)(uint32_t, const char16_t**);
using BlockLookup = int (*)(uint32_t);

bool LookUpString(HMODULE module, UINT number, CString& text) {
  if (module == nullptr) return false;
  const auto lookup = reinterpret_cast<StringLookup>(GetProcAddress(module, "AurelonLangString"));
  const char16_t* found = nullptr;
  const int length = lookup != nullptr ? lookup(number, &found) : -1;
  if (length < 0) return false;
  text = CString(found, length);
  return true;
}

// The string loader behind CString::LoadString: the table of the current
// resource module.
bool LoadFromCurrentResource(UINT number, CString& text) {
  return LookUpString(g_hResource.load(), number, text);
}

}  // namespace

bool LoadLanguageLibrary(LPCTSTR fileName) {
  if (g_hLanguage.load() != nullptr) return true;
  g_hSavedResource = GetModuleHandle(nullptr);
  if (g_hResource.load() == nullptr) g_hResource = g_hSavedResource.load();
  AfxSetLoadStringHook(LoadFromCurrentResource);
  const HMODULE module = LoadLibrary(GetProgramFolderText() + _T("\\") + fileName);
  g_hLanguage = module;
  if (module == nullptr) {
    GetLastError();
    return false;
  }
  return true;
}

// The text comes from the language library itself, never through the
// framework's current resource handle: switching that handle for the
// lookup let one thread put it back while another was still looking up,
// which then found nothing (a worker's message box without its text).
CString LoadLangString(int number) {
  CString text;
  const HMODULE suite = g_hLanguage.load();
  if (suite == nullptr) return text;
  if (!LookUpString(g_hOwnLanguage.load(), static_cast<UINT>(number), text))
    LookUpString(suite, static_cast<UINT>(number), text);
  return text;
}

void SetOwnLanguageLibrary(HMODULE module) { g_hOwnLanguage = module; }

CString LoadLangStringDirect(int number) {
  // A library that is already loaded is found again; the extra reference
  // is dropped at once, the program's own reference keeps it loaded.
  const HMODULE module = LoadLibrary(GetProgramFolderText() + _T("\\aurelonlang.dll"));
  CString text;
  if (module == nullptr) return text;
  const auto blockExists = reinterpret_cast<BlockLookup>(GetProcAddress(module, "AurelonLangBlockExists"));
  const UINT block = static_cast<UINT>(number) / 16 + 1;
  if (blockExists != nullptr && blockExists(block) != 0) LookUpString(module, static_cast<UINT>(number), text);
  FreeLibrary(module);
  return text;
}

CString LanguageLibraryText(HMODULE module, int number) {
  CString text;
  LookUpString(module, static_cast<UINT>(number), text);
  return text;
}

CLanguageTextsSuspended::CLanguageTextsSuspended()
    : m_hLanguage(g_hLanguage.exchange(nullptr)), m_hSavedResource(g_hSavedResource.exchange(nullptr)) {}

void CLanguageTextsSuspended::Restore() {
  if (m_bRestored) return;
  m_bRestored = true;
  g_hLanguage = m_hLanguage;
  g_hSavedResource = m_hSavedResource;
}

namespace {

// The version block of a module's file; empty when it has none or it is
// too small to hold the fixed file information.
std::vector<uint8_t> VersionBlockOf(HMODULE module) {
  TCHAR fileName[MAX_PATH + 1] = {};
  if (GetModuleFileName(module, fileName, MAX_PATH + 1) == 0) return {};
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(fileName, &handle);
  if (size < sizeof(VS_FIXEDFILEINFO)) return {};
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfo(fileName, handle, size, block.data())) return {};
  return block;
}

}  // namespace

bool GetVersionAndLanguage(HMODULE module, UINT& major, UINT& minor, UINT& build, UINT& fourth, CString& language) {
  std::vector<uint8_t> block = VersionBlockOf(module);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (block.empty() || !VerQueryValue(block.data(), _T("\\"), reinterpret_cast<LPVOID*>(&fixed), &length) ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  major = HIWORD(fixed->dwFileVersionMS);
  minor = LOWORD(fixed->dwFileVersionMS);
  build = LOWORD(fixed->dwFileVersionLS);
  fourth = HIWORD(fixed->dwFileVersionLS);

  block = VersionBlockOf(g_hLanguage.load());
  WORD* translation = nullptr;
  if (g_hLanguage.load() == nullptr || block.empty() ||
      !VerQueryValue(block.data(), _T("\\VarFileInfo\\Translation"), reinterpret_cast<LPVOID*>(&translation),
                     &length) ||
      length != 4) {
    return false;
  }
  TCHAR name[MAX_PATH + 1] = {};
  if (GetLocaleInfo(translation[0] & 0x3FF, LOCALE_SISO639LANGNAME, name, MAX_PATH + 1) == 0) return false;
  language = name;
  language.MakeUpper();
  return true;
}
