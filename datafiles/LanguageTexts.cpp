#include "datafiles/LanguageTexts.h"

#include <atomic>

#include "datafiles/Folders.h"
#include "win32/Module.h"
#include "win32/WinError.h"

namespace {

// Process-wide without a lock: written on the user-interface thread at start
// and around an upgrade run, read by any thread that fetches a text.
std::atomic<HMODULE> g_hLanguage{nullptr};
std::atomic<HMODULE> g_hSavedResource{nullptr};
// The framework's current resource handle: the program's own resources
// (which hold no string table) unless a lookup has switched it.
std::atomic<HMODULE> g_hResource{nullptr};

using StringLookup = int (*)(uint32_t, const char16_t**);
using BlockLookup = int (*)(uint32_t);
using LanguageLookup = const char16_t* (*)();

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

CString LoadLangString(int number) {
  CString text;
  const HMODULE language = g_hLanguage.load();
  if (language == nullptr) return text;
  g_hResource = language;
  text.LoadString(static_cast<UINT>(number));
  // Only put the program's resources back when nobody switched meanwhile.
  HMODULE expected = language;
  g_hResource.compare_exchange_strong(expected, g_hSavedResource.load());
  return text;
}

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

CLanguageTextsSuspended::CLanguageTextsSuspended()
    : m_hLanguage(g_hLanguage.exchange(nullptr)), m_hSavedResource(g_hSavedResource.exchange(nullptr)) {}

void CLanguageTextsSuspended::Restore() {
  if (m_bRestored) return;
  m_bRestored = true;
  g_hLanguage = m_hLanguage;
  g_hSavedResource = m_hSavedResource;
}

bool GetLanguageName(CString& name) {
  const HMODULE language = g_hLanguage.load();
  if (language == nullptr) return false;
  const auto lookup = reinterpret_cast<LanguageLookup>(GetProcAddress(language, "AurelonLangLanguage"));
  if (lookup == nullptr) return false;
  name = lookup();
  name.MakeUpper();
  return true;
}
