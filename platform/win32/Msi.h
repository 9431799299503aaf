// The installer session a custom action of the installation package talks
// to: a table of properties per session handle. The installation opens a
// session, hands its handle to the actions it runs from the package's
// libraries, reads back the properties they set and closes it.
#pragma once

#include "win32/WinTypes.h"

using MSIHANDLE = uint32_t;

// A new, empty session; its handle is never 0.
MSIHANDLE MsiOpenInstallSession();
// ERROR_INVALID_HANDLE for a handle that is not open.
UINT MsiCloseHandle(MSIHANDLE handle);
// Sets a property (a null or empty value removes it): ERROR_SUCCESS,
// ERROR_INVALID_HANDLE, or ERROR_INVALID_PARAMETER for a null or empty name.
UINT MsiSetPropertyA(MSIHANDLE handle, LPCSTR name, LPCSTR value);
// Copies the property's value (empty when it is not set) into value, which
// holds *size characters, and sets *size to its length. ERROR_MORE_DATA when
// it does not fit with its terminator (value then holds as much as fits).
UINT MsiGetPropertyA(MSIHANDLE handle, LPCSTR name, LPSTR value, DWORD* size);
