// The video effect filter's server exports: the class factories of the
// filter and its property page, registered by class id (no program id:
// graphs find the filter by its class), and the filter's merit and pins.
#include "CQZVideoFilter.h"
#include "CQZVideoFilterProp.h"
#include "FilterRegistration.h"
#include "com/Server.h"
#include "datafiles/FileLog.h"

namespace {

const com::ServerClass kClasses[] = {
    {&CLSID_QZVideoFilter, nullptr, nullptr, u"QZVideoFilter Filter", com::CreateClassFactory<CQZVideoFilter>},
    {&CLSID_QZVideoFilterProp, nullptr, nullptr, u"QZVideoFilter Filter Properties",
     com::CreateClassFactory<CQZVideoFilterProp>},
};

// Any media type on either pin: the input's check narrows it when a pin
// connects.
const videofilter::PinMediaType kAnyType[] = {{&GUID_NULL, &GUID_NULL}};
const videofilter::FilterPin kPins[] = {
    {u"Input", false, PINDIR_INPUT, false, false, kAnyType},
    {u"Output", false, PINDIR_OUTPUT, false, false, kAnyType},
};
// The merit below which intelligent connect never tries a filter of its
// own accord: only a graph that asks for it by class gets it.
constexpr DWORD kMeritDoNotUse = 0x200000;
const videofilter::FilterSetup kFilter{&CLSID_QZVideoFilter, kMeritDoNotUse, kPins};

// The library keeps a file log of its own, set up when it is loaded as the
// programs set up theirs.
[[maybe_unused]] const bool kLogStarted = (StartFileLog(), true);

}  // namespace

COM_SERVER_EXPORTS_THEN(kClasses, [](const void*) { return videofilter::RegisterFilterSetup(kFilter); })
