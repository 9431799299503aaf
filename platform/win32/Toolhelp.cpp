#include "win32/Toolhelp.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win32/Path.h"
#include "win32/ProcessSession.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

namespace fs = std::filesystem;

struct ProcessItem {
  DWORD id;
  DWORD parent;
  std::u16string exeFile;
};

struct ModuleItem {
  std::u16string name;
  std::u16string path;
};

class Snapshot : public KernelObject {
 public:
  DWORD processId = 0;
  std::vector<ProcessItem> processes;
  std::vector<ModuleItem> modules;
  size_t nextProcess = 0;
  size_t nextModule = 0;
};

std::string ReadLink(const fs::path& link) {
  std::error_code error;
  const fs::path target = fs::read_symlink(link, error);
  return error ? std::string() : target.string();
}

// The program of a process: its exe link, else the first word of its
// command line (kernel threads have neither and are left out).
std::string ProcessProgramPath(const fs::path& processFolder) {
  std::string program = ReadLink(processFolder / "exe");
  if (!program.empty()) return program;
  std::ifstream cmdline(processFolder / "cmdline", std::ios::binary);
  std::getline(cmdline, program, '\0');
  return program;
}

DWORD ParentProcessOf(const fs::path& processFolder) {
  std::ifstream stat(processFolder / "stat");
  std::string line;
  std::getline(stat, line);
  // "pid (comm) state ppid ...": comm may hold blanks and parentheses.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  unsigned parent = 0;
  char state = 0;
  if (std::sscanf(line.c_str() + close + 1, " %c %u", &state, &parent) != 2) return 0;
  return parent;
}

std::vector<ProcessItem> ListProcesses() {
  std::vector<ProcessItem> processes;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    const auto id = static_cast<DWORD>(std::stoul(name));
    if (!InCurrentProcessSession(id)) continue;
    const std::string program = ProcessProgramPath(entry.path());
    if (program.empty()) continue;
    processes.push_back({id, ParentProcessOf(entry.path()), FromUtf8(fs::path(program).filename().string())});
  }
  return processes;
}

ModuleItem ModuleOf(const std::string& nativePath) {
  return {FromUtf8(fs::path(nativePath).filename().string()), WindowsPath(nativePath)};
}

// False when the process's maps may not be read.
bool ListModules(DWORD processId, std::vector<ModuleItem>& modules) {
  const fs::path folder = processId == 0 ? fs::path("/proc/self") : fs::path("/proc") / std::to_string(processId);
  std::ifstream maps(folder / "maps");
  if (!maps) return false;
  std::vector<std::string> paths;
  const std::string program = ReadLink(folder / "exe");
  if (!program.empty()) paths.push_back(program);
  std::string line;
  bool anyLine = false;
  while (std::getline(maps, line)) {
    anyLine = true;
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    if (path.ends_with(" (deleted)")) path.resize(path.size() - 10);
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  if (!anyLine && program.empty()) return false;
  for (const std::string& path : paths) modules.push_back(ModuleOf(path));
  return true;
}

template <size_t N>
void CopyText(WCHAR (&target)[N], const std::u16string& text) {
  const size_t count = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), count, target);
  target[count] = u'\0';
}

BOOL TakeProcess(HANDLE handle, PROCESSENTRY32W* entry, bool first) {
  auto snapshot = LookupHandleAs<Snapshot>(handle);
  if (!snapshot || entry == nullptr) return FALSE;
  if (first) snapshot->nextProcess = 0;
  if (snapshot->nextProcess >= snapshot->processes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ProcessItem& item = snapshot->processes[snapshot->nextProcess++];
  *entry = PROCESSENTRY32W{};
  entry->dwSize = sizeof(PROCESSENTRY32W);
  entry->th32ProcessID = item.id;
  entry->th32ParentProcessID = item.parent;
  entry->cntThreads = 1;
  CopyText(entry->szExeFile, item.exeFile);
  return TRUE;
}

BOOL TakeModule(HANDLE handle, MODULEENTRY32W* entry, bool first) {
  auto snapshot = LookupHandleAs<Snapshot>(handle);
  if (!snapshot || entry == nullptr) return FALSE;
  if (first) snapshot->nextModule = 0;
  if (snapshot->nextModule >= snapshot->modules.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ModuleItem& item = snapshot->modules[snapshot->nextModule++];
  *entry = MODULEENTRY32W{};
  entry->dwSize = sizeof(MODULEENTRY32W);
  entry->th32ProcessID = snapshot->processId;
  entry->th32ModuleID = 1;
  CopyText(entry->szModule, item.name);
  CopyText(entry->szExePath, item.path);
  return TRUE;
}

}  // namespace
}  // namespace win32

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
  auto snapshot = std::make_shared<win32::Snapshot>();
  snapshot->processId = processId == 0 ? static_cast<DWORD>(::getpid()) : processId;
  if (flags & TH32CS_SNAPPROCESS) snapshot->processes = win32::ListProcesses();
  if ((flags & TH32CS_SNAPMODULE) && !win32::ListModules(processId, snapshot->modules)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return win32::NewHandle(std::move(snapshot));
}

BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) { return win32::TakeProcess(snapshot, entry, true); }
BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) { return win32::TakeProcess(snapshot, entry, false); }
BOOL Module32FirstW(HANDLE snapshot, MODULEENTRY32W* entry) { return win32::TakeModule(snapshot, entry, true); }
BOOL Module32NextW(HANDLE snapshot, MODULEENTRY32W* entry) { return win32::TakeModule(snapshot, entry, false); }
