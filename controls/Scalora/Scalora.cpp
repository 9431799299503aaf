// The exports of the Scalora library: the scale control's class object and
// its registration as an insertable control.
#include "com/Server.h"
#include "controls/Scalora/CQZScalora2.h"
#include "win32/VersionResource.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZScalora2, kScaloraProgId, kScaloraIndependentProgId, u"QZScalora2 Class",
     com::CreateClassFactory<CQZScalora2>},
};

// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE
// and SETCLIENTSITEFIRST.
const com::ServerControl kControl{&CLSID_QZScalora2, kScaloraProgId, &LIBID_SCALORA2Lib, u"2.0", u"131473"};

}  // namespace

COM_CONTROL_SERVER_EXPORTS(kClasses, kControl)

WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll);
