// The exports of the QZRSensCalCtrl server library: the class objects of
// QZRSensCal and QZRSensCalData and their registration.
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

}  // namespace

COM_SERVER_EXPORTS(kClasses)

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
