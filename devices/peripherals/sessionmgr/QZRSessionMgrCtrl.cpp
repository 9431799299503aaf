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

const com::ServerControl kControl{&CLSID_QZRSessionMgr, kQZRSessionMgrProgId, &LIBID_QZRSESSIONMGRCTRLLib, u"1.0",
                                  kMiscStatus};

const com::ServerTypeLibrary kTypeLibrary{&LIBID_QZRSESSIONMGRCTRLLib, u"1.0",
                                          u"QZRSessionMgrCtrl 1.0 Type Library", 1033};

}  // namespace

COM_CONTROL_TYPELIB_SERVER_EXPORTS(kClasses, kControl, kTypeLibrary)

// English (United States), Unicode.
WIN32_VERSION_RESOURCE(1, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
