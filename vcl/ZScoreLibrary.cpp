/*
 * Finds the z-score library next to this one, loads it, reads its file version and looks up its
 * entry points by name. Load keeps one handle in module_, which the version check and the entry
 * lookups use, so they give 0 or null while nothing is loaded. Function pointers obtained here
 * must not be called after Unload, which the destructor also runs.
 */
#include "vcl/ZScoreLibrary.h"

#include "win32/Path.h"
#include "win32/Version.h"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace vcl {
namespace {

// An address inside this library, to ask the loader where it lives.
void Anchor() {}

std::u16string ApplicationFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&Anchor), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return win32::WindowsPath(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
}

}  // namespace

// The group sizes must add up to the item count: 16 + 16 + 20 + 8 + 8 + 8 = 76 and 32 + 32 + 40 +
// 48 + 48 + 48 = 248. Callers copy out by group but fill with no-data by item count. Both layouts
// are static, so a kept reference stays valid.
const ZScoreLayout& ZScoreLayout::For(bool twoChannels) {
  static const ZScoreLayout two{true, 2, 76, {16, 16, 20, 8, 8, 8}};
  static const ZScoreLayout four{false, 4, 248, {32, 32, 40, 48, 48, 48}};
  return twoChannels ? two : four;
}

std::u16string ZScoreModule::Path() {
  return ApplicationFolder() + u"\\ZScore Biofeedback\\ANI_CDBioFeedBack.dll";
}

int ZScoreModule::VersionNumber() const {
  // The file the loader found for the library's Windows name.
  TCHAR path[MAX_PATH] = {};
  if (!module_ || GetModuleFileName(module_, path, MAX_PATH) == 0) return 0;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return 0;
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfo(path, handle, size, block.data())) return 0;
  void* value = nullptr;
  UINT length = 0;
  // The value points into block, which therefore has to outlive the reads through fixed.
  if (!VerQueryValue(block.data(), u"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  return 1000 * HIWORD(fixed->dwFileVersionMS) + 100 * LOWORD(fixed->dwFileVersionMS) +
         10 * HIWORD(fixed->dwFileVersionLS) + LOWORD(fixed->dwFileVersionLS);
}

// A repeated call keeps the existing handle, so a single Unload balances it.
bool ZScoreModule::Load() {
  if (!module_) module_ = LoadLibrary(Path().c_str());
  return module_ != nullptr;
}

void ZScoreModule::Unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
}

// Two channels with "Initial" ask for "ANI_CDBioFeedBack_2Ch_Initial". The callers cast the result
// unchecked, so the signatures in the header must match the library's exports.
FARPROC ZScoreModule::Entry(bool twoChannels, const char* suffix) const {
  if (!module_) return nullptr;
  const std::string name = std::string("ANI_CDBioFeedBack_") + (twoChannels ? "2Ch_" : "4Ch_") + suffix;
  return GetProcAddress(module_, name.c_str());
}

ZScoreInitial ZScoreModule::Initial(bool twoChannels) const {
  return reinterpret_cast<ZScoreInitial>(Entry(twoChannels, "Initial"));
}

ZScoreCompute ZScoreModule::Compute(bool twoChannels) const {
  return reinterpret_cast<ZScoreCompute>(Entry(twoChannels, "ComputeOutput"));
}

ZScoreFinal ZScoreModule::Final(bool twoChannels) const {
  return reinterpret_cast<ZScoreFinal>(Entry(twoChannels, "Final"));
}

}  // namespace vcl
