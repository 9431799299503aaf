// The exports every display control library has: its one class object,
// its registration as an insertable control of version 2.0 with the number
// of its toolbox picture, and its version resource.
#pragma once

#include "com/Server.h"
#include "win32/VersionResource.h"

// MiscStatus of the visible controls: OLEMISC_RECOMPOSEONRESIZE,
// CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE and SETCLIENTSITEFIRST;
// the invisible ones add INVISIBLEATRUNTIME.
#define CONTROL_MISC_VISIBLE u"131473"
#define CONTROL_MISC_INVISIBLE u"132497"

#define CONTROL_LIBRARY_EXPORTS(ControlClass, clsid, progId, independentProgId, description, libId, miscStatus, \
                                toolboxBitmap)                                                              \
  namespace {                                                                                                \
  const com::ServerClass kClasses[] = {                                                                      \
      {&clsid, progId, independentProgId, description, com::CreateClassFactory<ControlClass>},               \
  };                                                                                                         \
  const com::ServerControl kControl{&clsid, progId, &libId, u"2.0", miscStatus, toolboxBitmap};              \
  }                                                                                                          \
  COM_CONTROL_SERVER_EXPORTS(kClasses, kControl)                                                             \
  WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll)
