// com::ClassFactory<T>: the class object of a class that is created with
// its default constructor and cannot be aggregated.
#pragma once

#include "com/ClassFactory.h"
#include "com/Object.h"

namespace com {

template <class T>
class ClassFactory final : public Object<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object != nullptr) *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return CreateObject<T>(riid, object);
  }

  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      LockModule();
    } else {
      UnlockModule();
    }
    return S_OK;
  }
};

// A new class factory of T answering `riid`.
template <class T>
HRESULT CreateClassFactory(REFIID riid, void** object) {
  return CreateObject<ClassFactory<T>>(riid, object);
}

}  // namespace com
