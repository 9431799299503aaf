#include "win32/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

// Every handle this layer gave out, with the LoadLibrary calls not yet
// matched by FreeLibrary (0 for handles that were only looked up). Only
// these are handed to the loader, which does not check handles itself.
struct ModuleTable {
  std::mutex mutex;
  std::map<void*, int> loads;

  bool IsKnown(void* handle) {
    std::lock_guard lock(mutex);
    return loads.contains(handle);
  }
};

ModuleTable& Modules() {
  static ModuleTable table;
  return table;
}

std::string ExecutablePath() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  path.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return path;
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The file names that a Windows library name stands for.
std::vector<std::u16string> LibraryFileNames(std::u16string_view name) {
  std::u16string stem(name);
  if (EndsWithNoCase(name, u".dll"))
    stem.resize(stem.size() - 4);
  else if (name.ends_with(u'.'))
    stem.pop_back();  // a trailing dot says "no extension"
  else if (name.find(u'.') != std::u16string_view::npos)
    return {std::u16string(name)};
  return {u"lib" + stem + u".so", stem + u".so", std::u16string(name)};
}

bool IsModuleFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The loader's handle of the first library the name stands for; flags as
// for dlopen (with RTLD_NOLOAD only a library already loaded is found).
void* OpenLibrary(std::u16string_view fileName, int flags) {
  const size_t slash = fileName.find_last_of(u"\\/");
  const bool hasFolder = slash != std::u16string_view::npos;
  const auto names = LibraryFileNames(hasFolder ? fileName.substr(slash + 1) : fileName);
  std::vector<std::u16string> folders;
  if (hasFolder) {
    folders.emplace_back(fileName.substr(0, slash + 1));
  } else {
    std::string program = ExecutablePath();
    program.resize(program.rfind('/') + 1);
    folders = {WindowsPath(program), u""};  // the program's folder, then the current one
  }
  for (const auto& folder : folders) {
    for (const auto& name : names) {
      const std::string path = NativePath(folder + name);
      if (!IsModuleFile(path)) continue;
      if (void* handle = dlopen(path.c_str(), flags)) return handle;
    }
  }
  if (hasFolder) return nullptr;
  for (const auto& name : names)
    if (void* handle = dlopen(ToUtf8(name).c_str(), flags)) return handle;
  return nullptr;
}

void* ProgramHandle() {
  static void* const handle = [] {
    void* program = dlopen(nullptr, RTLD_NOW);
    std::lock_guard lock(Modules().mutex);
    Modules().loads.emplace(program, 0);
    return program;
  }();
  return handle;
}

FARPROC ProcNotFound() {
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

FARPROC ProcByOrdinal(HMODULE module, WORD ordinal) {
  const auto table = reinterpret_cast<AurelonOrdinalTableFunction>(dlsym(module, "AurelonOrdinalTable"));
  if (!table) return ProcNotFound();
  for (const AurelonOrdinalEntry* entry = table(); entry && entry->name; ++entry) {
    if (entry->ordinal != ordinal) continue;
    if (void* proc = dlsym(module, entry->name)) return reinterpret_cast<FARPROC>(proc);
    break;
  }
  return ProcNotFound();
}

// Runs the library's attach export, when it has one; false when it refused.
// The look-up also searches the libraries it depends on: only its own
// export counts.
bool AttachLibrary(void* handle) {
  void* symbol = dlsym(handle, "AurelonLibraryAttach");
  if (!symbol) return true;
  Dl_info found{};
  link_map* own = nullptr;
  if (dladdr(symbol, &found) == 0 || !found.dli_fname || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || !own ||
      std::strcmp(found.dli_fname, own->l_name) != 0)
    return true;
  return reinterpret_cast<AurelonLibraryAttachFunction>(symbol)() != FALSE;
}

}  // namespace
}  // namespace win32

HMODULE LoadLibrary(LPCTSTR fileName) {
  using namespace win32;
  void* handle = fileName && *fileName ? OpenLibrary(fileName, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // Loads run one at a time, so that a library is attached once before any
  // other caller is handed it; its attach may load libraries of its own.
  static std::recursive_mutex attaching;
  std::lock_guard attach(attaching);
  auto& modules = Modules();
  bool first = false;
  {
    std::lock_guard lock(modules.mutex);
    const auto it = modules.loads.find(handle);
    first = it == modules.loads.end() || it->second == 0;
  }
  if (first && !AttachLibrary(handle)) {
    dlclose(handle);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  std::lock_guard lock(modules.mutex);
  ++modules.loads[handle];
  return handle;
}

BOOL FreeLibrary(HMODULE module) {
  using namespace win32;
  auto& modules = Modules();
  {
    std::lock_guard lock(modules.mutex);
    const auto it = modules.loads.find(module);
    if (it == modules.loads.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (it->second == 0) return TRUE;  // not loaded through this layer
    if (--it->second == 0) modules.loads.erase(it);
  }
  // Unloading runs the library's destructors, which may free libraries of
  // their own: the table's lock is not held across it.
  dlclose(module);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  using namespace win32;
  if (!module || !Modules().IsKnown(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (reinterpret_cast<UINT_PTR>(procName) < 0x10000)
    return ProcByOrdinal(module, static_cast<WORD>(reinterpret_cast<UINT_PTR>(procName)));
  void* proc = dlsym(module, procName);
  return proc ? reinterpret_cast<FARPROC>(proc) : ProcNotFound();
}

HMODULE GetModuleHandle(LPCTSTR moduleName) {
  using namespace win32;
  if (!moduleName) return ProgramHandle();
  void* handle = OpenLibrary(moduleName, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // The look-up took a reference of the loader's; GetModuleHandle takes none.
  dlclose(handle);
  auto& modules = Modules();
  std::lock_guard lock(modules.mutex);
  modules.loads.emplace(handle, 0);
  return handle;
}

DWORD GetModuleFileName(HMODULE module, LPTSTR fileName, DWORD size) {
  using namespace win32;
  std::string path;
  link_map* map = nullptr;
  if (module && module != ProgramHandle()) {
    if (!Modules().IsKnown(module) || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    path = map->l_name;
  }
  if (path.empty()) path = ExecutablePath();
  const std::u16string windowsPath = WindowsPath(path);
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const size_t copied = std::min<size_t>(windowsPath.size(), size - 1);
  std::copy_n(windowsPath.begin(), copied, fileName);
  fileName[copied] = u'\0';
  if (copied < windowsPath.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(copied);
}
