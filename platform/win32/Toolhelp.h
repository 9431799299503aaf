// Snapshots of the running processes and of the files a process has mapped
// (its program and shared libraries), read from /proc.
//
// A process snapshot lists the processes of the caller's session (see
// ProcessSession.h): a program that looks for the suite's other programs
// running (an editor open beside it) finds those of its own desktop, and a
// test finds those it started, not those of the tests beside it.
//
// A process entry names its program file (the target of /proc/<pid>/exe, or
// the first word of its command line when that link may not be read). A
// module snapshot lists the program first, then every other file the
// process maps, once each, with Windows-style paths; it fails for a process
// whose maps the caller may not read, as Windows refuses to look into such a
// process.
#pragma once

#include "win32/KernelObject.h"
#include "win32/WinTypes.h"

#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPMODULE 0x00000008u
#define MAX_MODULE_NAME32 255

struct PROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];  // the program's file name, without folders
};

struct MODULEENTRY32W {
  DWORD dwSize;
  DWORD th32ModuleID;
  DWORD th32ProcessID;
  DWORD GlblcntUsage;
  DWORD ProccntUsage;
  BYTE* modBaseAddr;
  DWORD modBaseSize;
  HMODULE hModule;
  WCHAR szModule[MAX_MODULE_NAME32 + 1];  // the file name
  WCHAR szExePath[MAX_PATH];              // the whole path
};

// INVALID_HANDLE_VALUE on failure; close the snapshot with CloseHandle.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry);
BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry);
BOOL Module32FirstW(HANDLE snapshot, MODULEENTRY32W* entry);
BOOL Module32NextW(HANDLE snapshot, MODULEENTRY32W* entry);
