// The program's table of classes: the class objects it registered itself,
// its registration-free server libraries, and the server libraries loaded so
// far. One per process; CoGetClassObject and its kin work through it.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "com/Unknown.h"

namespace com {

class ClassTable {
 public:
  static ClassTable& Instance();

  DWORD Register(REFCLSID clsid, LPCOLESTR progId, IUnknown* classObject);
  bool Revoke(DWORD cookie);
  // The registered class object answering riid; nullopt when the class is
  // not registered here.
  std::optional<HRESULT> QueryRegistered(REFCLSID clsid, REFIID riid, void** object);
  std::optional<CLSID> ClassOfProgId(std::u16string_view progId);
  std::optional<std::u16string> ProgIdOfClass(REFCLSID clsid);

  void SetServerLibrary(REFCLSID clsid, LPCOLESTR libraryName);
  std::optional<std::u16string> ServerLibrary(REFCLSID clsid);

  // The library loaded once per name; null when it does not load.
  HMODULE Load(const std::u16string& libraryName);
  void FreeUnused();

 private:
  struct Registration {
    CLSID clsid;
    std::u16string progId;
    IUnknown* object;
    DWORD cookie;
  };
  struct Library {
    std::u16string key;
    HMODULE module;
  };

  std::mutex mutex_;
  std::vector<Registration> registrations_;
  std::vector<std::pair<CLSID, std::u16string>> serverLibraries_;
  std::vector<Library> libraries_;
  DWORD nextCookie_ = 1;
};

// "CLSID\\{...}", the class's key under HKEY_CLASSES_ROOT.
std::u16string ClassKeyPath(REFCLSID clsid);

}  // namespace com
