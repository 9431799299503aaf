// The video effect filter's server exports: its class factory, registered
// by class id (no program id: graphs find the filter by its class).
#include "CQZVideoFilter.h"
#include "com/Server.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZVideoFilter, nullptr, nullptr, u"QZVideoFilter Filter", com::CreateClassFactory<CQZVideoFilter>},
};

}  // namespace

COM_SERVER_EXPORTS(kClasses)
