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

const com::ServerControl kControl{&CLSID_QZRSensCal, kQZRSensCalProgId, &LIBID_QZRSENSCALCTRLLib, u"2.0",
                                  kMiscStatus};

const com::ServerTypeLibrary kTypeLibrary{&LIBID_QZRSENSCALCTRLLib, u"2.0",
                                          u"QZRSensCalCtrl 2.0 Type Library", 1033};

}  // namespace

COM_CONTROL_TYPELIB_SERVER_EXPORTS(kClasses, kControl, kTypeLibrary)

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
