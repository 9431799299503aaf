// Loading shared libraries by their Windows names.
//
// LoadLibrary("Foo.dll") loads libFoo.so or Foo.so (a name without an
// extension gets ".dll" first, as on Windows). A bare name is looked for in
// the folder of the running program, then in the current directory (both
// without regard to case), then along the dynamic loader's path. A name with
// folders is a Windows-style path; only its last component is translated.
//
// GetProcAddress takes exported C names. An ordinal (a "name" below 0x10000)
// is looked up in the table the library answers from an exported function
// AurelonOrdinalTable, when it has one; otherwise it is not found.
//
// A module handle is the loader's handle; GetModuleHandle(nullptr) is the
// running program's (its symbols are found when it exports them).
#pragma once

#include "win32/WinTypes.h"

// Callers cast it to the export's real type. It has no return value (unlike
// Windows' INT_PTR) because the compiler takes void (*)() as the generic
// function pointer and does not warn about casts from it.
using FARPROC = void (*)();

// Failures set ERROR_MOD_NOT_FOUND. A library may take what it needs when
// it is loaded: the first LoadLibrary of it (the first again after the last
// FreeLibrary) calls its export AurelonLibraryAttach, when it has one; when
// that answers FALSE the library is unloaded again and the load fails with
// ERROR_DLL_INIT_FAILED.
HMODULE LoadLibrary(LPCTSTR fileName);
inline HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibrary(fileName); }
// Each LoadLibrary is matched by one FreeLibrary; the library is unloaded
// with the last one. ERROR_INVALID_HANDLE for a handle this layer never gave.
BOOL FreeLibrary(HMODULE module);
// ERROR_PROC_NOT_FOUND when the module has no such export.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// An already loaded library by name (found as LoadLibrary would), without
// loading it or counting a reference; nullptr is the running program.
HMODULE GetModuleHandle(LPCTSTR moduleName);
// The module's Linux path (the running program's for nullptr), in the
// suite's form (win32::WindowsPath). Answers the length copied; a buffer too
// small gets the path cut to size - 1 characters and ERROR_INSUFFICIENT_BUFFER,
// and the answer is size.
DWORD GetModuleFileName(HMODULE module, LPTSTR fileName, DWORD size);
inline HMODULE GetModuleHandleW(LPCWSTR moduleName) { return GetModuleHandle(moduleName); }
inline DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  return GetModuleFileName(module, fileName, size);
}

// The ordinal table a library may export:
//   extern "C" const AurelonOrdinalEntry* AurelonOrdinalTable();
// answering entries that end with one whose name is null.
struct AurelonOrdinalEntry {
  WORD ordinal;
  const char* name;
};
using AurelonOrdinalTableFunction = const AurelonOrdinalEntry* (*)();

// The attach export a library may have:
//   extern "C" BOOL AurelonLibraryAttach();
using AurelonLibraryAttachFunction = BOOL (*)();
