// The root COM interface, and how interfaces name their ids.
//
// Values (VARIANT) hold interface pointers and must release them when
// cleared and add a reference when copied.
#pragma once

#include "com/ComTypes.h"
#include "com/Guid.h"

namespace com {

// What an interface is known by: its id and the interface it extends
// (void for IUnknown). Declared for each interface with COM_INTERFACE_ID (at
// global scope), so that templates find ids as uuid_of<I>() the way
// __uuidof does on Windows.
template <class Interface>
struct InterfaceTraits;

template <class Interface>
constexpr const IID& uuid_of() {
  return InterfaceTraits<Interface>::id;
}

}  // namespace com

#define COM_INTERFACE_ID(Interface, BaseInterface, iid) \
  template <>                                           \
  struct com::InterfaceTraits<Interface> {              \
    static constexpr const IID& id = iid;               \
    using Base = BaseInterface;                         \
  }

DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

COM_INTERFACE_ID(IUnknown, void, IID_IUnknown);
