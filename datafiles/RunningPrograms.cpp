#include "datafiles/RunningPrograms.h"

#include <string_view>

bool ProcessHasModule(const PROCESSENTRY32W& process, std::initializer_list<LPCTSTR> moduleNames) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process.th32ProcessID);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  const std::u16string_view program(process.szExeFile);
  bool found = false;
  for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module)) {
    const std::u16string_view path(module.szExePath);
    const size_t slash = path.rfind(u'\\');
    if (path.find(program) == std::u16string_view::npos || slash == std::u16string_view::npos) continue;
    const std::u16string_view tail = path.substr(slash);
    for (const LPCTSTR name : moduleNames) found = found || tail == name;
  }
  CloseHandle(snapshot);
  return found;
}

bool AnyProcessHasModule(std::initializer_list<LPCTSTR> moduleNames) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W process{};
  process.dwSize = sizeof process;
  bool found = false;
  // Linux programs have no extension, so every process with a program file
  // is asked.
  for (BOOL more = Process32FirstW(snapshot, &process); more && !found; more = Process32NextW(snapshot, &process))
    if (process.szExeFile[0] != u'\0') found = ProcessHasModule(process, moduleNames);
  CloseHandle(snapshot);
  return found;
}

bool AnyScreenDesignerRunning() {
  return AnyProcessHasModule(
      {u"\\Panelsmith.exe", u"\\screen_designer_lite.exe", u"\\Panelsmith", u"\\screen_designer_lite"});
}
