// The exports of the QZRAurelonCorvixLiveCtrl server library: the class object
// of QZRAurelonCorvixLive, which the live encoder control creates by class id
// for "HID:" connections.
#include "com/Server.h"
#include "devices/peripherals/corvixlive/CQZRAurelonCorvixLive.h"
#include "win32/VersionResource.h"

namespace {

// Any thread of the process may call the object: the command set library
// serialises the exchanges with each trainer.
const com::ServerClass kClasses[] = {
    {&CLSID_QZRAurelonCorvixLive, kQZRAurelonCorvixLiveProgId, kQZRAurelonCorvixLiveIndependentProgId,
     u"QZRAurelonCorvixLive Class", com::CreateClassFactory<CQZRAurelonCorvixLive>, u"Free"},
};

const com::ServerTypeLibrary kTypeLibrary{&LIBID_QZRAURELONCORVIXLIVECTRLLib, u"1.0",
                                          u"QZRAurelonCorvixLiveCtrl 1.0 Type Library", 0};

}  // namespace

COM_TYPELIB_SERVER_EXPORTS(kClasses, kTypeLibrary)

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(1, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
