#include "OrvoDownloadTexts.h"

#include <atomic>
#include <cstdint>

#include "win32/Module.h"

namespace {

// Written once on the window thread at start, read by any thread.
std::atomic<HMODULE> g_language{nullptr};

// The lookup every language library of the suite exports.
using StringLookup = int (*)(uint32_t number, const char16_t** text);

}  // namespace

bool LoadOrvoDownloadLanguage(const CString& folder) {
  if (g_language.load() != nullptr) return true;
  const HMODULE module = LoadLibrary(folder + u"\\OrvoDownloadLan.dll");
  g_language = module;
  return module != nullptr;
}

HMODULE OrvoDownloadLanguageModule() { return g_language.load(); }

CString OrvoText(int number) {
  const HMODULE module = g_language.load();
  if (module == nullptr) return CString();
  const auto lookup = reinterpret_cast<StringLookup>(GetProcAddress(module, "AurelonLangString"));
  const char16_t* text = nullptr;
  const int length = lookup != nullptr ? lookup(static_cast<uint32_t>(number), &text) : -1;
  return length < 0 ? CString() : CString(text, length);
}
