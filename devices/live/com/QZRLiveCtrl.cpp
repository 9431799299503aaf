// The exports of the QZRLiveCtrl server library: the class objects of
// QZRLive and QZRLiveText, and their registration. Besides the keys every
// server writes, QZRLive is registered as an insertable, invisible control
// of the library's type library, and QZRLiveText without a threading model.
#include <string>

#include "com/Guid.h"
#include "com/Server.h"
#include "devices/live/com/CQZRLive.h"
#include "devices/live/com/CQZRLiveText.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZRLive, kQZRLiveProgId, kQZRLiveIndependentProgId, u"QZRLive Class", com::CreateClassFactory<CQZRLive>},
    {&CLSID_QZRLiveText, kQZRLiveTextProgId, kQZRLiveTextIndependentProgId, u"QZRLiveText Class",
     com::CreateClassFactory<CQZRLiveText>},
};

// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE,
// INVISIBLEATRUNTIME and SETCLIENTSITEFIRST.
constexpr const char16_t* kMiscStatus = u"132497";

const com::ServerTypeLibrary kTypeLibrary{&LIBID_QZRLiveCtrlLib, u"3.0", u"QZRLiveCtrl 3.0 Type Library", 0};

std::u16string GuidText(REFGUID guid) {
  OLECHAR text[39] = {};
  StringFromGUID2(guid, text, 39);
  return text;
}

bool SetKey(const std::u16string& path, const std::u16string& text, const char16_t* valueName = nullptr) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LONG result = RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool CreateKey(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool WriteControlKeys() {
  const std::u16string text = u"CLSID\\" + GuidText(CLSID_QZRLiveText);
  const std::u16string typeLib = GuidText(LIBID_QZRLiveCtrlLib);
  const com::ServerControl live{&CLSID_QZRLive, kQZRLiveProgId, &LIBID_QZRLiveCtrlLib, u"3.0", kMiscStatus};
  bool ok = SUCCEEDED(com::ServerRegisterControl(live, reinterpret_cast<const void*>(&WriteControlKeys)));
  ok = ok && CreateKey(text + u"\\Programmable") && SetKey(text + u"\\TypeLib", typeLib);
  // The text object is created on any thread: no threading model.
  HKEY server = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, (text + u"\\InprocServer32").c_str(), 0, KEY_ALL_ACCESS, &server) ==
      ERROR_SUCCESS) {
    RegDeleteValue(server, u"ThreadingModel");
    RegCloseKey(server);
  }
  return ok;
}

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
  return com::ServerGetClassObject(kClasses, clsid, riid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return com::ServerCanUnloadNow(); }

extern "C" HRESULT DllRegisterServer() {
  const HRESULT hr = com::ServerRegister(kClasses, reinterpret_cast<const void*>(&DllCanUnloadNow));
  if (FAILED(hr)) return hr;
  if (!WriteControlKeys()) return SELFREG_E_CLASS;
  return com::ServerRegisterTypeLibrary(kTypeLibrary, reinterpret_cast<const void*>(&DllCanUnloadNow));
}

extern "C" HRESULT DllUnregisterServer() {
  com::ServerUnregisterTypeLibrary(kTypeLibrary);
  return com::ServerUnregister(kClasses);
}
