// The four exports of a server library, written from a table of its
// classes:
//
//   const com::ServerClass kClasses[] = {
//       {&CLSID_Meter, u"Lib.Meter.1", u"Lib.Meter", u"Meter Class", com::CreateClassFactory<Meter>},
//   };
//   COM_SERVER_EXPORTS(kClasses)
//
// DllRegisterServer writes, under HKEY_CLASSES_ROOT, what a registration
// script of a Windows server writes:
//   CLSID\{clsid}                         = description
//     InprocServer32                      = the library's path, ThreadingModel "Apartment"
//                                           (or the class's own threading model)
//     ProgID                              = versioned ProgID
//     VersionIndependentProgID            = version-independent ProgID
//   <versioned ProgID>                    = description, CLSID = {clsid}
//   <version-independent ProgID>          = description, CLSID = {clsid}, CurVer = versioned ProgID
// and DllUnregisterServer removes those keys again.
#pragma once

#include <span>
#include <string>

#include "com/Activation.h"
#include "com/ClassFactoryT.h"

namespace com {

struct ServerClass {
  const CLSID* clsid;
  const OLECHAR* progId;  // may be null, as the version-independent one
  const OLECHAR* versionIndependentProgId;
  const OLECHAR* description;
  HRESULT (*createClassObject)(REFIID riid, void** object);
  // "Free" for a class whose objects any thread may call.
  const OLECHAR* threadingModel = u"Apartment";
};

HRESULT ServerGetClassObject(std::span<const ServerClass> classes, REFCLSID clsid, REFIID riid, LPVOID* object);
// S_OK when no object of the library is alive and no LockServer holds it.
HRESULT ServerCanUnloadNow();
// `addressInLibrary` is any address inside the server library, which names
// the library whose path is registered.
// The suite path of the shared library holding `addressInLibrary`, empty
// when it lies in none.
std::u16string LibraryPath(const void* addressInLibrary);
HRESULT ServerRegister(std::span<const ServerClass> classes, const void* addressInLibrary);
HRESULT ServerUnregister(std::span<const ServerClass> classes);

// What a registration script of an ActiveX control adds to its class (after
// ServerRegister): the Programmable, Control and Insertable keys (Insertable
// also under the ProgID), ToolboxBitmap32 "<library>, <toolboxBitmap>",
// MiscStatus "0" with aspect 1 = `miscStatus`, the type library and its
// version.
struct ServerControl {
  const CLSID* clsid;
  const OLECHAR* progId;
  const GUID* typeLib;
  const OLECHAR* version;
  const OLECHAR* miscStatus;
  // The resource number of the control's toolbox picture; a control library
  // numbers its first picture 101.
  int toolboxBitmap = 101;
};
HRESULT ServerRegisterControl(const ServerControl& control, const void* addressInLibrary);

// The type library of a server, registered as a Windows server registers
// the library it carries:
//   TypeLib\{id}\<version>              = help string
//     <lcid in hex>\win32              = the library's path
//     FLAGS                             = "0"
//     HELPDIR                           = the library's folder
// Unregistering removes the version, and the id's key once no version is left.
struct ServerTypeLibrary {
  const GUID* id;
  const OLECHAR* version;
  const OLECHAR* helpString;
  LCID lcid;
};
HRESULT ServerRegisterTypeLibrary(const ServerTypeLibrary& typeLibrary, const void* addressInLibrary);
HRESULT ServerUnregisterTypeLibrary(const ServerTypeLibrary& typeLibrary);

}  // namespace com

// The exports of a server that registers more than its classes: after
// ServerRegister, `registerMore(self)` (any address inside the library)
// adds its own entries under the classes' keys, which unregistering the
// classes removes with them.
// `unregisterMore()` removes, before the classes, what lies outside their keys.
#define COM_SERVER_EXPORTS_WITH(classes, registerMore, unregisterMore)              \
  extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) { \
    return com::ServerGetClassObject(classes, clsid, riid, object);                   \
  }                                                                                  \
  extern "C" HRESULT DllCanUnloadNow() { return com::ServerCanUnloadNow(); }          \
  extern "C" HRESULT DllRegisterServer() {                                            \
    const void* self = reinterpret_cast<const void*>(&DllCanUnloadNow);               \
    const HRESULT hr = com::ServerRegister(classes, self);                           \
    return FAILED(hr) ? hr : (registerMore)(self);                                   \
  }                                                                                  \
  extern "C" HRESULT DllUnregisterServer() {                                          \
    (unregisterMore)();                                                              \
    return com::ServerUnregister(classes);                                           \
  }

#define COM_SERVER_EXPORTS_THEN(classes, registerMore) \
  COM_SERVER_EXPORTS_WITH(classes, registerMore, [] { return S_OK; })

#define COM_SERVER_EXPORTS(classes) COM_SERVER_EXPORTS_THEN(classes, [](const void*) { return S_OK; })

// The exports of a server whose first class is also a control: the classes
// are registered, then the control's entries.
#define COM_CONTROL_SERVER_EXPORTS(classes, control) \
  COM_SERVER_EXPORTS_THEN(classes, [](const void* self) { return com::ServerRegisterControl(control, self); })

// The exports of a server that also registers its type library.
#define COM_TYPELIB_SERVER_EXPORTS(classes, typeLibrary)                                                      \
  COM_SERVER_EXPORTS_WITH(                                                                                     \
      classes, [](const void* self) { return com::ServerRegisterTypeLibrary(typeLibrary, self); },           \
      [] { return com::ServerUnregisterTypeLibrary(typeLibrary); })

// A control server's exports that also register its type library.
#define COM_CONTROL_TYPELIB_SERVER_EXPORTS(classes, control, typeLibrary)                                     \
  COM_SERVER_EXPORTS_WITH(                                                                                     \
      classes,                                                                                                 \
      [](const void* self) {                                                                                   \
        const HRESULT hr = com::ServerRegisterControl(control, self);                                          \
        return FAILED(hr) ? hr : com::ServerRegisterTypeLibrary(typeLibrary, self);                            \
      },                                                                                                       \
      [] { return com::ServerUnregisterTypeLibrary(typeLibrary); })
