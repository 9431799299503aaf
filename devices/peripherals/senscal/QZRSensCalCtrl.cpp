// The exports of the QZRSensCalCtrl server library: the class objects of
// QZRSensCal and QZRSensCalData and their registration, QZRSensCal as an
// insertable control that is invisible at run time.
#include "com/Server.h"
#include "devices/peripherals/IQZRSensCal.h"
#include "devices/peripherals/senscal/CQZRSensCal.h"
#include "devices/peripherals/senscal/CQZRSensCalData.h"
#include "win32/VersionResource.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZRSensCal, kQZRSensCalProgId, kQZRSensCalIndependentProgId, u"QZRSensCal Class",
     com::CreateClassFactory<CQZRSensCal>},
    {&CLSID_QZRSensCalData, kQZRSensCalDataProgId, kQZRSensCalDataIndependentProgId, u"QZRSensCalData Class",
     com::CreateClassFactory<CQZRSensCalData>},
};

// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE,
// INVISIBLEATRUNTIME and SETCLIENTSITEFIRST.
constexpr const char16_t* kMiscStatus = u"140689";

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
  return com::ServerGetClassObject(kClasses, clsid, riid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return com::ServerCanUnloadNow(); }

extern "C" HRESULT DllRegisterServer() {
  const void* self = reinterpret_cast<const void*>(&DllCanUnloadNow);
  const HRESULT hr = com::ServerRegister(kClasses, self);
  if (FAILED(hr)) return hr;
  const com::ServerControl control{&CLSID_QZRSensCal, kQZRSensCalProgId, &LIBID_QZRSENSCALCTRLLib, u"2.0",
                                   kMiscStatus};
  return com::ServerRegisterControl(control, self);
}

extern "C" HRESULT DllUnregisterServer() { return com::ServerUnregister(kClasses); }

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
