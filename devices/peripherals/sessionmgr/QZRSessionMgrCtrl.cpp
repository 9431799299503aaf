// The exports of the QZRSessionMgrCtrl server library: the class object of
// QZRSessionMgr and its registration as an insertable control.
#include "com/Server.h"
#include "devices/peripherals/IQZRSessionMgr.h"
#include "devices/peripherals/sessionmgr/CQZRSessionMgr.h"
#include "win32/VersionResource.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZRSessionMgr, kQZRSessionMgrProgId, kQZRSessionMgrIndependentProgId, u"QZRSessionMgr Class",
     com::CreateClassFactory<CQZRSessionMgr>},
};

// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE
// and SETCLIENTSITEFIRST.
constexpr const char16_t* kMiscStatus = u"132497";

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
  return com::ServerGetClassObject(kClasses, clsid, riid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return com::ServerCanUnloadNow(); }

extern "C" HRESULT DllRegisterServer() {
  const void* self = reinterpret_cast<const void*>(&DllCanUnloadNow);
  const HRESULT hr = com::ServerRegister(kClasses, self);
  if (FAILED(hr)) return hr;
  const com::ServerControl control{&CLSID_QZRSessionMgr, kQZRSessionMgrProgId, &LIBID_QZRSESSIONMGRCTRLLib, u"1.0",
                                   kMiscStatus};
  return com::ServerRegisterControl(control, self);
}

extern "C" HRESULT DllUnregisterServer() { return com::ServerUnregister(kClasses); }

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(1, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
