#include "win32/ShellOpen.h"

#include <cstdlib>
#include <string>

#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/Process.h"
#include "win32/Utf.h"
#include "win32/Wait.h"

namespace win32 {
namespace {

std::u16string OpenerProgram() {
  const char* configured = std::getenv("AURELON_DESKTOP_OPENER");
  return FromUtf8(configured != nullptr && *configured != '\0' ? configured : "xdg-open");
}

// A web address goes as it is; a path becomes the Linux path it names.
std::u16string OpenerArgument(std::u16string_view target) {
  if (target.find(u"://") != std::u16string_view::npos) return std::u16string(target);
  return FromUtf8(NativePath(target));
}

// An opener that finds no program for the document ends at once with a
// failure ("xdg-open" answers 3 or 4); one that shows the document itself
// may stay until its window closes, and is taken as having opened it.
constexpr DWORD kOpenerVerdictMilliseconds = 3000;

bool OpenerSucceeded(HANDLE process) {
  if (WaitForSingleObject(process, kOpenerVerdictMilliseconds) != WAIT_OBJECT_0) return true;
  DWORD exitCode = 0;
  return GetExitCodeProcess(process, &exitCode) && exitCode == 0;
}

}  // namespace

bool OpenWithDesktop(std::u16string_view target) {
  const std::u16string opener = OpenerProgram();
  std::u16string commandLine = QuoteCommandLineArgument(opener) + u" " + QuoteCommandLineArgument(OpenerArgument(target));
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The opener is looked for along PATH like any program named bare.
  if (!CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  const bool opened = OpenerSucceeded(process.hProcess);
  CloseHandle(process.hProcess);
  return opened;
}

}  // namespace win32

HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR, LPCTSTR, int) {
  if (verb != nullptr && std::u16string_view(verb) != u"open") return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
  // A document that is not there is not found, as the shell answers before
  // any program is started.
  const bool address = file != nullptr && std::u16string_view(file).find(u"://") != std::u16string_view::npos;
  if (file != nullptr && !address && GetFileAttributes(file) == INVALID_FILE_ATTRIBUTES)
    return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
  if (file == nullptr || !win32::OpenWithDesktop(file)) return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
  return reinterpret_cast<HINSTANCE>(33);
}
