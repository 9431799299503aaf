// The exports of the QZRAurelonCorvixLiveCtrl server library: the class object
// of QZRAurelonCorvixLive, which the live encoder control creates by class id
// for "HID:" connections.
#include "com/Server.h"
#include "devices/peripherals/corvixlive/CQZRAurelonCorvixLive.h"
#include "win32/VersionResource.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZRAurelonCorvixLive, kQZRAurelonCorvixLiveProgId, kQZRAurelonCorvixLiveIndependentProgId,
     u"QZRAurelonCorvixLive Class", com::CreateClassFactory<CQZRAurelonCorvixLive>},
};

}  // namespace

COM_SERVER_EXPORTS(kClasses)

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(1, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
