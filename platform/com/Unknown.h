// The root COM interface. Values (VARIANT) hold interface pointers and must
// release them when cleared and add a reference when copied.
#pragma once

#include "com/ComTypes.h"

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
