#include "com/Activation.h"

#include <string>

#include "com/ClassTable.h"
#include "com/ErrorInfo.h"
#include "com/TaskMem.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

thread_local ULONG initializations = 0;

bool InProcess(DWORD context) { return (context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) != 0; }

// The default value of HKEY_CLASSES_ROOT\<key>; empty when there is none.
std::u16string ClassesRootText(const std::u16string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
  std::u16string text;
  DWORD type = 0, size = 0;
  if (RegQueryValueEx(opened, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    text.resize(size / sizeof(OLECHAR) + 1);
    size = static_cast<DWORD>(text.size() * sizeof(OLECHAR));
    if (RegQueryValueEx(opened, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) != ERROR_SUCCESS)
      size = 0;
    text.resize(size / sizeof(OLECHAR));
    while (!text.empty() && text.back() == u'\0') text.pop_back();
  }
  RegCloseKey(opened);
  return text;
}

std::u16string ServerLibraryOf(REFCLSID clsid) {
  if (auto name = com::ClassTable::Instance().ServerLibrary(clsid)) return *name;
  return ClassesRootText(com::ClassKeyPath(clsid) + u"\\InprocServer32");
}

HRESULT ClassObjectFromLibrary(const std::u16string& library, REFCLSID clsid, REFIID riid, LPVOID* object) {
  HMODULE module = com::ClassTable::Instance().Load(library);
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  if (getClassObject == nullptr) return CO_E_ERRORINDLL;
  return getClassObject(clsid, riid, object);
}

HRESULT CopyToTaskMem(const std::u16string& text, LPOLESTR* result) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = u'\0';
  *result = copy;
  return S_OK;
}

}  // namespace

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  return initializations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (initializations == 0 || --initializations > 0) return;
  // Leaving COM drops the thread's pending error object.
  SetErrorInfo(0, nullptr);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID riid, LPVOID* object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (!InProcess(context)) return REGDB_E_CLASSNOTREG;
  if (auto registered = com::ClassTable::Instance().QueryRegistered(clsid, riid, object)) return *registered;
  const std::u16string library = ServerLibraryOf(clsid);
  if (library.empty()) return REGDB_E_CLASSNOTREG;
  return ClassObjectFromLibrary(library, clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, riid, object);
  factory->Release();
  if (FAILED(hr)) *object = nullptr;
  return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (progId == nullptr || clsid == nullptr) return E_INVALIDARG;
  *clsid = GUID_NULL;
  if (progId[0] == u'{') return CLSIDFromString(progId, clsid);
  if (auto registered = com::ClassTable::Instance().ClassOfProgId(progId)) {
    *clsid = *registered;
    return S_OK;
  }
  const std::u16string text = ClassesRootText(std::u16string(progId) + u"\\CLSID");
  if (text.empty()) return CO_E_CLASSSTRING;
  return CLSIDFromString(text.c_str(), clsid);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (progId == nullptr) return E_INVALIDARG;
  *progId = nullptr;
  std::u16string text;
  if (auto registered = com::ClassTable::Instance().ProgIdOfClass(clsid)) {
    text = *registered;
  } else {
    text = ClassesRootText(com::ClassKeyPath(clsid) + u"\\ProgID");
  }
  if (text.empty()) return REGDB_E_CLASSNOTREG;
  return CopyToTaskMem(text, progId);
}

HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN classObject, DWORD context, DWORD flags, LPDWORD cookie) {
  if (classObject == nullptr || cookie == nullptr) return E_INVALIDARG;
  *cookie = com::ClassTable::Instance().Register(clsid, nullptr, classObject);
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  return com::ClassTable::Instance().Revoke(cookie) ? S_OK : CO_E_OBJNOTREG;
}

void CoFreeUnusedLibraries() { com::ClassTable::Instance().FreeUnused(); }

namespace com {

HRESULT RegisterClassObject(REFCLSID clsid, LPCOLESTR progId, IClassFactory* factory, DWORD* cookie) {
  if (factory == nullptr || cookie == nullptr) return E_INVALIDARG;
  *cookie = ClassTable::Instance().Register(clsid, progId, factory);
  return S_OK;
}

void RegisterServerLibrary(REFCLSID clsid, LPCOLESTR libraryName) {
  ClassTable::Instance().SetServerLibrary(clsid, libraryName);
}

}  // namespace com
