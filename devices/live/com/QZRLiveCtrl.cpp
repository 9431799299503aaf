// The exports of the QZRLiveCtrl server library: the class object of QZRLive
// and the registration of its class and ProgIDs.
#include "com/Server.h"
#include "devices/live/com/CQZRLive.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZRLive, kQZRLiveProgId, kQZRLiveIndependentProgId, u"QZRLive Class", com::CreateClassFactory<CQZRLive>},
};

}  // namespace

COM_SERVER_EXPORTS(kClasses)
