// Creating objects by class id: COM initialisation per thread, the class
// look-up and the ProgID translation.
//
// CoGetClassObject looks for the class, in this order, among
//  1. the class objects the program registered itself
//     (CoRegisterClassObject, com::RegisterClassObject);
//  2. the program's registration-free table (com::RegisterServerLibrary),
//     naming the server library;
//  3. HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, whose default value is
//     the server library's path.
// A server library is loaded once (LoadLibrary) and asked for the class
// object through its DllGetClassObject export; it stays loaded until
// CoFreeUnusedLibraries finds its DllCanUnloadNow answering S_OK.
//
// There are no apartments and no marshalling: objects are called directly on
// whichever thread calls them, and context flags only need to include an
// in-process server.
#pragma once

#include "com/ClassFactory.h"
#include "com/Unknown.h"

using LPCLSID = CLSID*;

enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
  CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
  CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};

enum COINIT : DWORD {
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_MULTITHREADED = 0x0,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
};

enum REGCLS : DWORD {
  REGCLS_SINGLEUSE = 0,
  REGCLS_MULTIPLEUSE = 1,
  REGCLS_MULTI_SEPARATE = 2,
};

#define CO_E_NOTINITIALIZED static_cast<HRESULT>(0x800401F0L)
#define CO_E_DLLNOTFOUND static_cast<HRESULT>(0x800401F8L)
#define CO_E_ERRORINDLL static_cast<HRESULT>(0x800401F9L)
#define CO_E_CLASS_CREATE_FAILED static_cast<HRESULT>(0x80080001L)
#define CO_E_OBJNOTREG static_cast<HRESULT>(0x800401FBL)
#define SELFREG_E_TYPELIB static_cast<HRESULT>(0x80040200L)
#define SELFREG_E_CLASS static_cast<HRESULT>(0x80040201L)

// The exports of a server library.
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID clsid, REFIID riid, LPVOID* object);
using LPFNCANUNLOADNOW = HRESULT (*)();
using LPFNREGISTERSERVER = HRESULT (*)();

// Counted per thread: the first call answers S_OK, later ones S_FALSE, and
// each successful call is matched by one CoUninitialize. Creating objects
// does not require it (nothing here depends on an apartment).
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();

// REGDB_E_CLASSNOTREG for an unknown class, CO_E_DLLNOTFOUND when its
// library does not load, CO_E_ERRORINDLL when it lacks DllGetClassObject.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID riid, LPVOID* object);
// The class object's CreateInstance; *object is null on failure.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object);

// HKEY_CLASSES_ROOT\<progId>\CLSID, or the in-process registration of that
// ProgID; a class-id text "{...}" is taken as it is. CO_E_CLASSSTRING for
// an unknown ProgID.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID (or the in-process registration)
// as CoTaskMem text; REGDB_E_CLASSNOTREG when there is none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

// Registers a class object of the running program; the cookie goes to
// CoRevokeClassObject. The object is AddRef'd while registered.
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN classObject, DWORD context, DWORD flags, LPDWORD cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
// Unloads the server libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

namespace com {

// Like CoRegisterClassObject, and also makes `progId` (may be null) known
// to CLSIDFromProgID and ProgIDFromCLSID, for classes linked into the program.
HRESULT RegisterClassObject(REFCLSID clsid, LPCOLESTR progId, IClassFactory* factory, DWORD* cookie);

// Registration-free activation: the class is served by the library named
// (a Windows name, "X.dll" loading libX.so), without a registry entry.
// A null name removes the entry.
void RegisterServerLibrary(REFCLSID clsid, LPCOLESTR libraryName);

}  // namespace com
