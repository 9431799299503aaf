// An object that names the property pages that edit it.
#pragma once

#include "com/Unknown.h"

DEFINE_GUID(IID_ISpecifyPropertyPages, 0xB196B28B, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

// Class ids in a block from CoTaskMemAlloc, which the caller frees.
struct CAUUID {
  ULONG cElems;
  GUID* pElems;
};

struct ISpecifyPropertyPages : IUnknown {
  virtual HRESULT GetPages(CAUUID* pages) = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};
COM_INTERFACE_ID(ISpecifyPropertyPages, IUnknown, IID_ISpecifyPropertyPages);
