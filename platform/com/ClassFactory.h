// IClassFactory: what a server hands out per class id to create objects.
#pragma once

#include "com/Unknown.h"

DEFINE_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IClassFactory : IUnknown {
  // CLASS_E_NOAGGREGATION when `outer` is given and the class cannot be
  // aggregated.
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  // Keeps the server loaded while TRUE calls outnumber FALSE calls.
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

COM_INTERFACE_ID(IClassFactory, IUnknown, IID_IClassFactory);
