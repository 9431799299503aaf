// The video effect filter's server exports: the class factories of the
// filter and its property page, registered by class id (no program id:
// graphs find the filter by its class).
#include "CQZVideoFilter.h"
#include "CQZVideoFilterProp.h"
#include "com/Server.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZVideoFilter, nullptr, nullptr, u"QZVideoFilter Filter", com::CreateClassFactory<CQZVideoFilter>},
    {&CLSID_QZVideoFilterProp, nullptr, nullptr, u"QZVideoFilter Filter Properties",
     com::CreateClassFactory<CQZVideoFilterProp>},
};

}  // namespace

COM_SERVER_EXPORTS(kClasses)
