#include "com/ClassTable.h"

#include <algorithm>

#include "com/Activation.h"
#include "win32/Module.h"
#include "win32/Path.h"

namespace com {

std::u16string ClassKeyPath(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return u"CLSID\\" + std::u16string(text);
}

ClassTable& ClassTable::Instance() {
  static ClassTable table;
  return table;
}

DWORD ClassTable::Register(REFCLSID clsid, LPCOLESTR progId, IUnknown* classObject) {
  classObject->AddRef();
  std::lock_guard lock(mutex_);
  const DWORD cookie = nextCookie_++;
  registrations_.push_back({clsid, progId != nullptr ? progId : u"", classObject, cookie});
  return cookie;
}

bool ClassTable::Revoke(DWORD cookie) {
  IUnknown* object = nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::ranges::find(registrations_, cookie, &Registration::cookie);
    if (found == registrations_.end()) return false;
    object = found->object;
    registrations_.erase(found);
  }
  object->Release();
  return true;
}

std::optional<HRESULT> ClassTable::QueryRegistered(REFCLSID clsid, REFIID riid, void** object) {
  IUnknown* classObject = nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::ranges::find(registrations_, clsid, &Registration::clsid);
    if (found == registrations_.end()) return std::nullopt;
    classObject = found->object;
    classObject->AddRef();
  }
  const HRESULT hr = classObject->QueryInterface(riid, object);
  classObject->Release();
  return hr;
}

std::optional<CLSID> ClassTable::ClassOfProgId(std::u16string_view progId) {
  std::lock_guard lock(mutex_);
  for (const auto& registration : registrations_)
    if (!registration.progId.empty() && win32::EqualNoCase(registration.progId, progId)) return registration.clsid;
  return std::nullopt;
}

std::optional<std::u16string> ClassTable::ProgIdOfClass(REFCLSID clsid) {
  std::lock_guard lock(mutex_);
  const auto found = std::ranges::find(registrations_, clsid, &Registration::clsid);
  if (found == registrations_.end() || found->progId.empty()) return std::nullopt;
  return found->progId;
}

void ClassTable::SetServerLibrary(REFCLSID clsid, LPCOLESTR libraryName) {
  std::lock_guard lock(mutex_);
  std::erase_if(serverLibraries_, [&](const auto& entry) { return entry.first == clsid; });
  if (libraryName != nullptr) serverLibraries_.emplace_back(clsid, libraryName);
}

std::optional<std::u16string> ClassTable::ServerLibrary(REFCLSID clsid) {
  std::lock_guard lock(mutex_);
  for (const auto& [id, name] : serverLibraries_)
    if (id == clsid) return name;
  return std::nullopt;
}

HMODULE ClassTable::Load(const std::u16string& libraryName) {
  const std::u16string key = win32::FoldCase(libraryName);
  std::lock_guard lock(mutex_);
  const auto found = std::ranges::find(libraries_, key, &Library::key);
  if (found != libraries_.end()) return found->module;
  HMODULE module = LoadLibrary(libraryName.c_str());
  if (module == nullptr) return nullptr;
  libraries_.push_back({key, module});
  return module;
}

void ClassTable::FreeUnused() {
  std::lock_guard lock(mutex_);
  std::erase_if(libraries_, [](const Library& library) {
    const auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(library.module, "DllCanUnloadNow"));
    if (canUnload == nullptr || canUnload() != S_OK) return false;
    FreeLibrary(library.module);
    return true;
  });
}

}  // namespace com
