// A child program for the process tests. It is started with a verb and its
// arguments, and reports through its output file and exit code.
//   args <file> <arg>...        writes each argument on its own line to <file>
//   exit <code>                 exits with <code>
//   sleep <ms>                  sleeps, then exits with 0
//   print <text>                writes the text to standard output
//   cwd <file>                  writes the current directory to <file>
//   env <file> <name>           writes the variable's value (or "<unset>") to <file>
//   holdmutex <name> <ready> <go> release|abandon
//                               opens the named mutex (CreateMutex) and tries
//                               to take it at once; writes "owned" or "busy",
//                               then "new" or "exists", to <ready>; waits
//                               until <go> exists, then releases the mutex
//                               and exits, or exits still owning it
//   window <class> <title> <ready> <go>
//                               makes a hidden 0 x 0 top-level window of that
//                               class and title, writes "ready" to <ready>,
//                               waits until <go> exists, then ends
//   find <class> <title> <file> writes "found" or "none" to <file>, as
//                               FindWindow answers
//   readmap <name> <count> <file>
//                               opens the named mapping and copies its first
//                               <count> bytes to <file> ("error <n>" on failure)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "win32/FileMapping.h"
#include "win32/KernelObject.h"
#include "win32/Sync.h"
#include "win32/Utf.h"
#include "win32/PlainWindowClass.h"
#include "win32/Wait.h"
#include "win32/WinError.h"

namespace {

// Written whole under another name and renamed, so that a test that waits
// for the file to appear never reads it half written.
bool WriteText(const char* path, std::string_view text) {
  const std::string partial = std::string(path) + ".partial";
  {
    std::ofstream out(partial, std::ios::binary);
    out << text;
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

// Waits for the test to create a file; the test's time-outs are shorter.
bool WaitForFile(const char* path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

int HoldMutex(const char* name, const char* ready, const char* go, std::string_view mode) {
  const HANDLE mutex = CreateMutex(nullptr, FALSE, win32::FromUtf8(name).c_str());
  if (!mutex) {
    WriteText(ready, "failed");
    return 1;
  }
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  const bool owned = WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0;
  WriteText(ready, std::string(owned ? "owned" : "busy") + (existed ? " exists" : " new"));
  if (!WaitForFile(go)) return 1;
  if (owned && mode == "release" && !ReleaseMutex(mutex)) return 2;
  // Abandoning: the process ends owning the mutex.
  return 0;
}

int ReadMapping(const char* name, size_t count, const char* file) {
  const HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, win32::FromUtf8(name).c_str());
  const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, count) : nullptr;
  if (!view) return WriteText(file, "error " + std::to_string(GetLastError())) ? 0 : 1;
  const bool written = WriteText(file, std::string_view(static_cast<const char*>(view), count));
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  return written ? 0 : 1;
}

int HoldWindow(const char* className, const char* title, const char* ready, const char* go) {
  const std::u16string name = win32::FromUtf8(className);
  win32::RegisterPlainWindowClass(name.c_str(), DefWindowProc);
  const HWND hwnd = CreateWindowEx(0, name.c_str(), win32::FromUtf8(title).c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr);
  if (!hwnd || !WriteText(ready, "ready")) return 1;
  if (!WaitForFile(go)) return 1;
  DestroyWindow(hwnd);
  return 0;
}

int FindWindowNamed(const char* className, const char* title, const char* file) {
  const bool found = FindWindow(win32::FromUtf8(className).c_str(), win32::FromUtf8(title).c_str()) != nullptr;
  return WriteText(file, found ? "found" : "none") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  const std::string_view verb = argv[1];
  if (verb == "args" && argc >= 3) {
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 101;
    for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
  }
  if (verb == "exit" && argc >= 3) return std::atoi(argv[2]);
  if (verb == "sleep" && argc >= 3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  if (verb == "print" && argc >= 3) return std::fputs(argv[2], stdout) >= 0 ? 0 : 101;
  if (verb == "cwd" && argc >= 3) return WriteText(argv[2], std::filesystem::current_path().string()) ? 0 : 101;
  if (verb == "env" && argc >= 4) {
    const char* value = std::getenv(argv[3]);
    return WriteText(argv[2], value ? value : "<unset>") ? 0 : 101;
  }
  if (verb == "holdmutex" && argc >= 6) return HoldMutex(argv[2], argv[3], argv[4], argv[5]);
  if (verb == "window" && argc >= 6) return HoldWindow(argv[2], argv[3], argv[4], argv[5]);
  if (verb == "find" && argc >= 5) return FindWindowNamed(argv[2], argv[3], argv[4]);
  if (verb == "readmap" && argc >= 5) return ReadMapping(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4]);
  return 102;
}
