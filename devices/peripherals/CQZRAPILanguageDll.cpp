#include "devices/peripherals/CQZRAPILanguageDll.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "devices/live/QZRBaseHelpers.h"
#include "devices/peripherals/QZRControlBase.h"
#include "win32/Dialog.h"
#include "win32/Module.h"
#include "win32/Utf.h"
#include "win32/Version.h"

namespace {

constexpr const char16_t* kLibraryName = u"QZRAPILang.dll";
// The language library's lookup, as the suite's language libraries export it.
using LanguageStringFunction = int (*)(uint32_t number, const char16_t** text);
constexpr const char* kStringExport = "AurelonLangString";

std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string FileNameOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The four parts of the loaded module's file version; false when it has none.
bool ReadVersion(HMODULE module, WORD parts[4]) {
  TCHAR path[260];
  return GetModuleFileName(module, path, 260) && QZRReadFileVersion(path, parts);
}

void ShowIncompatibleBox(const WORD parts[4], const std::u16string& ownModulePath) {
  std::u16string caption;
  LoadResourceText(caption, 26696);
  const std::string own = win32::ToUtf8(FileNameOf(ownModulePath));
  char message[1024];
  std::snprintf(message, sizeof message,
                "This version of the QZRAPILang.dll module (%d.%d.%d.%d) is not compatible with the current version "
                "of the %s module.\nThe QZRAPILang.dll module will be unloaded, the built-in resources of the %s "
                "module will be used instead.",
                parts[0], parts[1], 0, parts[3], own.c_str(), own.c_str());
  MessageBox(nullptr, win32::FromUtf8(message).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

CQZRAPILanguageDll::~CQZRAPILanguageDll() {
  if (module_) FreeLibrary(module_);
}

bool CQZRAPILanguageDll::Load(const std::u16string& ownModulePath, DWORD first, DWORD last) {
  if (module_) return true;
  HMODULE module = LoadLibrary((FolderOf(ownModulePath) + kLibraryName).c_str());
  if (!module) module = LoadLibrary(kLibraryName);
  if (!module) return false;
  WORD parts[4] = {};
  if (!ReadVersion(module, parts)) {
    FreeLibrary(module);
    return false;
  }
  const DWORD version = DWORD{parts[0]} << 16 | parts[1];
  if (version < first || version > last) {
    FreeLibrary(module);
    ShowIncompatibleBox(parts, ownModulePath);
    return false;
  }
  module_ = module;
  return true;
}

bool CQZRAPILanguageDll::LibraryText(UINT number, std::u16string& text) const {
  if (!module_) return false;
  auto lookup = reinterpret_cast<LanguageStringFunction>(GetProcAddress(module_, kStringExport));
  const char16_t* found = nullptr;
  const int length = lookup ? lookup(number, &found) : -1;
  // A string resource is fetched into a buffer of 2048 characters.
  if (length <= 0 || !found) return false;
  text.assign(found, std::min(length, 2047));
  return true;
}

bool CQZRAPILanguageDll::LoadText(UINT number, std::u16string& text) const {
  if (LibraryText(number, text)) return true;
  return LoadResourceText(text, number) > 0;
}
