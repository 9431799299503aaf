// The shell's special folders (SHGetFolderPath) on Linux.
//
// Every folder can be moved with an environment variable, so that tests and
// a portable installation put the data anywhere; otherwise it follows the XDG
// conventions of the user running the suite (a clinic PC has one user, so the
// "common" folders are per-user places too):
//
//   CSIDL_COMMON_APPDATA          AURELON_COMMON_APPDATA    $XDG_DATA_HOME or ~/.local/share
//   CSIDL_LOCAL_APPDATA           AURELON_LOCAL_APPDATA     $XDG_DATA_HOME or ~/.local/share
//   CSIDL_APPDATA                 AURELON_APPDATA           $XDG_CONFIG_HOME or ~/.config
//   CSIDL_PERSONAL                AURELON_DOCUMENTS         XDG documents folder, else ~/Documents
//   CSIDL_COMMON_DOCUMENTS        AURELON_COMMON_DOCUMENTS  as CSIDL_PERSONAL
//   CSIDL_DESKTOPDIRECTORY        AURELON_DESKTOP           XDG desktop folder, else ~/Desktop
//   CSIDL_COMMON_DESKTOPDIRECTORY AURELON_COMMON_DESKTOP    as CSIDL_DESKTOPDIRECTORY
//   CSIDL_COMMON_PROGRAMS         AURELON_COMMON_PROGRAMS   $XDG_DATA_HOME/applications
//   CSIDL_PROGRAM_FILES           AURELON_PROGRAM_FILES     the parent of the running program's folder
//                                                           (/opt/x for /opt/x/bin/program)
//
// The XDG documents and desktop folders are $XDG_DOCUMENTS_DIR and
// $XDG_DESKTOP_DIR, or their entries in $XDG_CONFIG_HOME/user-dirs.dirs.
// Answers are Linux paths as WindowsPath gives them, without a trailing
// separator.
#pragma once

#include "win32/HResult.h"
#include "win32/WinTypes.h"

// The same opaque window handle type that the user half declares.
struct HWND__;
using HWND = HWND__*;

#define CSIDL_PERSONAL 0x0005
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_COMMON_DESKTOPDIRECTORY 0x0019
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_COMMON_DOCUMENTS 0x002e
// Accepted and not needed: a missing folder is always created (with its
// parents), as these folders exist on every Windows machine.
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// `path` receives MAX_PATH characters. S_OK, or E_INVALIDARG for a folder id
// not listed above, E_FAIL when the folder can't be created or its path is
// too long.
HRESULT SHGetFolderPath(HWND owner, int folder, HANDLE token, DWORD flags, LPTSTR path);

#define SHGetFolderPathW SHGetFolderPath
