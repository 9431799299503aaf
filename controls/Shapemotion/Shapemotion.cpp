// The exports of the Shapemotion library.
#include "com/Server.h"
#include "controls/Shapemotion/CQZShapemotion2.h"
#include "win32/VersionResource.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZShapemotion2, kShapemotionProgId, kShapemotionIndependentProgId, u"QZShapemotion2 Class",
     com::CreateClassFactory<CQZShapemotion2>},
};

// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE
// and SETCLIENTSITEFIRST.
const com::ServerControl kControl{&CLSID_QZShapemotion2, kShapemotionProgId, &LIBID_SHAPEMOTION2Lib, u"2.0",
                                  u"131473"};

}  // namespace

COM_CONTROL_SERVER_EXPORTS(kClasses, kControl)

WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
