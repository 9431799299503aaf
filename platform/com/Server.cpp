#include "com/Server.h"

#include <dlfcn.h>

#include <string>

#include "com/ClassTable.h"
#include "com/Module.h"
#include "win32/Path.h"
#include "win32/Registry.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace com {
namespace {

std::u16string ClassText(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return text;
}

bool SetText(HKEY key, LPCOLESTR name, const std::u16string& text) {
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(OLECHAR));
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

// Creates HKEY_CLASSES_ROOT\<path> with its default value (unless empty) and
// the named values given.
bool WriteKey(const std::u16string& path, const std::u16string& defaultText,
              std::initializer_list<std::pair<LPCOLESTR, std::u16string>> values = {}) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return false;
  bool written = defaultText.empty() || SetText(key, nullptr, defaultText);
  for (const auto& [name, text] : values) written = SetText(key, name, text) && written;
  RegCloseKey(key);
  return written;
}

// Deletes a key with everything under it.
void DeleteTree(HKEY parent, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (;;) {
    OLECHAR name[256];
    DWORD length = 256;
    if (RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    DeleteTree(key, name);
  }
  RegCloseKey(key);
  RegDeleteKey(parent, path.c_str());
}

bool RegisterClass(const ServerClass& entry, const std::u16string& library) {
  const std::u16string clsid = ClassText(*entry.clsid);
  const std::u16string key = ClassKeyPath(*entry.clsid);
  const std::u16string description = entry.description != nullptr ? entry.description : u"";
  const std::u16string progId = entry.progId != nullptr ? entry.progId : u"";
  const std::u16string independent = entry.versionIndependentProgId != nullptr ? entry.versionIndependentProgId : u"";
  bool written = WriteKey(key, description) &&
                 WriteKey(key + u"\\InprocServer32", library, {{u"ThreadingModel", entry.threadingModel}});
  if (!progId.empty()) {
    written = written && WriteKey(key + u"\\ProgID", progId) && WriteKey(progId, description) &&
              WriteKey(progId + u"\\CLSID", clsid);
  }
  if (!independent.empty()) {
    written = written && WriteKey(key + u"\\VersionIndependentProgID", independent) &&
              WriteKey(independent, description) && WriteKey(independent + u"\\CLSID", clsid) &&
              (progId.empty() || WriteKey(independent + u"\\CurVer", progId));
  }
  return written;
}

}  // namespace

HRESULT ServerGetClassObject(std::span<const ServerClass> classes, REFCLSID clsid, REFIID riid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (const ServerClass& entry : classes)
    if (*entry.clsid == clsid) return entry.createClassObject(riid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerCanUnloadNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

std::u16string LibraryPath(const void* addressInLibrary) {
  Dl_info info{};
  if (dladdr(addressInLibrary, &info) == 0 || info.dli_fname == nullptr) return {};
  return win32::WindowsPath(info.dli_fname);
}

HRESULT ServerRegister(std::span<const ServerClass> classes, const void* addressInLibrary) {
  const std::u16string library = LibraryPath(addressInLibrary);
  if (library.empty()) return SELFREG_E_CLASS;
  for (const ServerClass& entry : classes)
    if (!RegisterClass(entry, library)) return SELFREG_E_CLASS;
  return S_OK;
}

HRESULT ServerRegisterControl(const ServerControl& control, const void* addressInLibrary) {
  const std::u16string library = LibraryPath(addressInLibrary);
  const std::u16string key = u"CLSID\\" + ClassText(*control.clsid);
  const bool written = WriteKey(key + u"\\Programmable", {}) && WriteKey(key + u"\\Control", {}) &&
                       WriteKey(key + u"\\Insertable", {}) &&
                       WriteKey(std::u16string(control.progId) + u"\\Insertable", {}) &&
                       WriteKey(key + u"\\ToolboxBitmap32",
                                library + u", " + win32::FromUtf8(std::to_string(control.toolboxBitmap))) &&
                       WriteKey(key + u"\\MiscStatus", u"0") &&
                       WriteKey(key + u"\\MiscStatus\\1", control.miscStatus) &&
                       WriteKey(key + u"\\TypeLib", ClassText(*control.typeLib)) &&
                       WriteKey(key + u"\\Version", control.version);
  return !library.empty() && written ? S_OK : SELFREG_E_CLASS;
}

namespace {

std::u16string TypeLibraryKey(const ServerTypeLibrary& typeLibrary) {
  return u"TypeLib\\" + ClassText(*typeLibrary.id);
}

// The locale's subkey: the id in hexadecimal, without leading zeros.
std::u16string LocaleKey(LCID lcid) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), kDigits[lcid & 0xF]);
    lcid >>= 4;
  } while (lcid != 0);
  return text;
}

bool HasSubkey(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  OLECHAR name[256];
  DWORD length = 256;
  const bool any = RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return any;
}

}  // namespace

HRESULT ServerRegisterTypeLibrary(const ServerTypeLibrary& typeLibrary, const void* addressInLibrary) {
  const std::u16string library = LibraryPath(addressInLibrary);
  if (library.empty()) return SELFREG_E_TYPELIB;
  const size_t slash = library.find_last_of(u"\\/");
  const std::u16string folder = slash == std::u16string::npos ? std::u16string() : library.substr(0, slash);
  const std::u16string key = TypeLibraryKey(typeLibrary) + u"\\" + typeLibrary.version;
  const bool written = WriteKey(key, typeLibrary.helpString) &&
                       WriteKey(key + u"\\" + LocaleKey(typeLibrary.lcid) + u"\\win32", library) &&
                       WriteKey(key + u"\\FLAGS", u"0") && (folder.empty() || WriteKey(key + u"\\HELPDIR", folder));
  return written ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT ServerUnregisterTypeLibrary(const ServerTypeLibrary& typeLibrary) {
  const std::u16string key = TypeLibraryKey(typeLibrary);
  DeleteTree(HKEY_CLASSES_ROOT, key + u"\\" + typeLibrary.version);
  // Another version of the library may still be registered under the id.
  if (!HasSubkey(key)) DeleteTree(HKEY_CLASSES_ROOT, key);
  return S_OK;
}

HRESULT ServerUnregister(std::span<const ServerClass> classes) {
  for (const ServerClass& entry : classes) {
    DeleteTree(HKEY_CLASSES_ROOT, ClassKeyPath(*entry.clsid));
    if (entry.progId != nullptr) DeleteTree(HKEY_CLASSES_ROOT, entry.progId);
    if (entry.versionIndependentProgId != nullptr) DeleteTree(HKEY_CLASSES_ROOT, entry.versionIndependentProgId);
  }
  return S_OK;
}

}  // namespace com
