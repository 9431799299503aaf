// The registry, kept as one text file per hive.
//
// Hives live in $AURELON_REGISTRY_DIR when set, else in
// $XDG_CONFIG_HOME/aurelon/registry (~/.config/aurelon/registry), as
// HKEY_CURRENT_USER.txt and so on. HKEY_CLASSES_ROOT is a hive of its own
// rather than a merged view of the machine and user classes.
//
// Every change rewrites its hive file (temporary file + rename, under a lock
// file so that processes do not lose each other's updates), and every call
// first re-reads a hive whose file changed on disk, so all processes of the
// user see one registry.
//
// Key and value names match without case and keep the case they were created
// with. Subkeys enumerate in alphabetical order, values in creation order.
// Data is stored as given: strings with the terminator the caller counted,
// sizes in bytes. Access rights, security attributes, classes, volatility and
// last-write times are accepted and not kept. Key names may not contain
// control characters.
#pragma once

#include "win32/WinTypes.h"

using REGSAM = DWORD;
struct SECURITY_ATTRIBUTES;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_OPTION_VOLATILE 0x0001

#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// All answer a Windows error code: ERROR_FILE_NOT_FOUND for a missing key or
// value, ERROR_INVALID_HANDLE for a key that is not open, ERROR_KEY_DELETED
// for an open key that was deleted since.
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR className, DWORD options, REGSAM access,
                    SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Closing a predefined key succeeds and does nothing.
LONG RegCloseKey(HKEY key);

// A null or empty name means the key's default value. With a null data
// buffer only the type and size are answered; a buffer too small gives
// ERROR_MORE_DATA with the size needed in *dataSize.
LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                     LPDWORD dataSize);
LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCTSTR valueName);
// Only a key without subkeys can be deleted (else ERROR_ACCESS_DENIED).
LONG RegDeleteKey(HKEY key, LPCTSTR subKey);

// Name lengths are in characters: the buffer size on the way in, the length
// without the terminator on the way out. ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD reserved, LPTSTR className,
                  LPDWORD classLength, LPFILETIME lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                  LPBYTE data, LPDWORD dataSize);
LONG RegQueryInfoKey(HKEY key, LPTSTR className, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                     LPDWORD maxValueLength, LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime);
