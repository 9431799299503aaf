// A COM object of a dual interface that test code calls by vtable only: its
// IDispatch answers no type information and no late-bound calls.
#pragma once

#include "com/Dispatch.h"
#include "com/Object.h"

template <class Interface>
class NoDispatchObject : public com::Object<Interface> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};
