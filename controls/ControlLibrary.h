// The exports every display control library has: its one class object,
// its registration as an insertable control of version 2.0 with the number
// of its toolbox picture (and, for a control with a type library of its
// own, that library), and its version resource.
#pragma once

#include "com/Server.h"
#include "win32/VersionResource.h"

// MiscStatus of the visible controls: OLEMISC_RECOMPOSEONRESIZE,
// CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE and SETCLIENTSITEFIRST;
// the invisible ones add INVISIBLEATRUNTIME.
#define CONTROL_MISC_VISIBLE u"131473"
#define CONTROL_MISC_INVISIBLE u"132497"

#define CONTROL_LIBRARY_CLASSES(ControlClass, clsid, progId, independentProgId, description, libId, miscStatus, \
                                toolboxBitmap)                                                              \
  namespace {                                                                                                \
  const com::ServerClass kClasses[] = {                                                                      \
      {&clsid, progId, independentProgId, description, com::CreateClassFactory<ControlClass>},               \
  };                                                                                                         \
  const com::ServerControl kControl{&clsid, progId, &libId, u"2.0", miscStatus, toolboxBitmap};              \
  }

#define CONTROL_LIBRARY_EXPORTS(ControlClass, clsid, progId, independentProgId, description, libId, miscStatus, \
                                toolboxBitmap)                                                              \
  CONTROL_LIBRARY_CLASSES(ControlClass, clsid, progId, independentProgId, description, libId, miscStatus,     \
                          toolboxBitmap)                                                                    \
  COM_CONTROL_SERVER_EXPORTS(kClasses, kControl)                                                             \
  WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll)

// A control that carries its own type library (version 1.0, US English)
// registers it as well, so that a host can browse its members.
#define CONTROL_TYPELIB_LIBRARY_EXPORTS(ControlClass, clsid, progId, independentProgId, description, libId,     \
                                        miscStatus, toolboxBitmap, typeLibraryHelp)                         \
  CONTROL_LIBRARY_CLASSES(ControlClass, clsid, progId, independentProgId, description, libId, miscStatus,     \
                          toolboxBitmap)                                                                    \
  namespace {                                                                                                \
  const com::ServerTypeLibrary kTypeLibrary{&libId, u"1.0", typeLibraryHelp, 1033};                          \
  }                                                                                                          \
  COM_CONTROL_TYPELIB_SERVER_EXPORTS(kClasses, kControl, kTypeLibrary)                                       \
  WIN32_VERSION_RESOURCE(2, 0, 0, 1, 0x0409, 1200, win32::kFileTypeDll)
