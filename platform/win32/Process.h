// Starting and watching processes.
//
// CreateProcess never goes through a shell: the command line is split into
// arguments by the Windows rules and handed to the program as its argv, so
// nothing in it is interpreted. A process handle is waitable and becomes
// signalled when the process ends; the child is reaped by whoever looks at
// the handle (a wait or GetExitCodeProcess), and by this layer once no handle
// is left.
//
// Exit codes: a Linux process reports the low 8 bits of its exit status. A
// process that TerminateProcess killed reports the code given there; one
// killed by another signal reports 128 + the signal number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32/KernelObject.h"
#include "win32/Thread.h"
#include "win32/WinTypes.h"

#define DEBUG_PROCESS 0x00000001u
#define DETACHED_PROCESS 0x00000008u
#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define IDLE_PRIORITY_CLASS 0x00000040u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_NO_WINDOW 0x08000000u

#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESTDHANDLES 0x00000100u

struct STARTUPINFO {
  DWORD cb;
  LPTSTR lpReserved;
  LPTSTR lpDesktop;
  LPTSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFO = STARTUPINFO*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts a program.
// - applicationName, when given, is the program (a Windows-style path,
//   relative to the current directory); the command line is then only the
//   arguments, its first token becoming argv[0].
// - Otherwise the first token of the command line is the program: a token
//   with folders is a path; a bare name is looked for in the current
//   directory, then along PATH.
// - A program name ending in ".exe" that does not exist is also tried
//   without the extension, since Linux programs have none.
// - environment is a block of "NAME=value" strings ending with an empty one,
//   of char16_t with CREATE_UNICODE_ENVIRONMENT, else of char; null passes
//   this process's environment on.
// - currentDirectory (Windows-style) must be a folder (ERROR_DIRECTORY).
// - With STARTF_USESTDHANDLES, non-null standard handles from CreateFile
//   become the child's standard input, output and error.
// - hThread is a second handle to the process (the main thread's id equals
//   the process id); close both. CREATE_SUSPENDED is not supported
//   (ERROR_NOT_SUPPORTED); the other creation flags are ignored.
// Errors: ERROR_FILE_NOT_FOUND when the program is not found,
// ERROR_ACCESS_DENIED when it may not be run, ERROR_BAD_EXE_FORMAT when it
// is no program.
BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCTSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);

// STILL_ACTIVE while the process runs.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Kills the process at once (no clean-up in it); its exit code becomes
// exitCode. Terminating the current process exits it with that code.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

DWORD GetCurrentProcessId();
// A pseudo handle meaning "this process"; it equals INVALID_HANDLE_VALUE, as
// on Windows.
HANDLE GetCurrentProcess();
// Runs the exit handlers (static destructors, atexit) and ends the process.
[[noreturn]] void ExitProcess(UINT exitCode);

namespace win32 {

// The arguments of a command line, split as Windows programs split theirs:
// whitespace separates unless inside double quotes; 2n backslashes before a
// quote give n backslashes and the quote opens or closes a quoted part,
// 2n+1 give n backslashes and a literal quote; other backslashes are
// literal; "" inside a quoted part is a literal quote. The first token, the
// program, ends at the first whitespace outside quotes and takes its
// backslashes literally.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

// The argument written so that SplitCommandLine gives it back unchanged
// (quoted when it is empty or holds whitespace or quotes).
std::u16string QuoteCommandLineArgument(std::u16string_view argument);

// Asks a started process to end as its user would close it (a request the
// program answers by saving its state and exiting, unlike TerminateProcess);
// FALSE when the process has already ended.
BOOL RequestProcessEnd(HANDLE process);

}  // namespace win32
