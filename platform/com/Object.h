// com::Object: the reference counting and QueryInterface of a COM class.
//
//   class Meter : public com::Object<IMeter, ISupportErrorInfo> { ... };
//
// answers QueryInterface for every listed interface and the interfaces they
// extend (IUnknown and IDispatch included); IUnknown always comes from the
// first one, so an object has one identity. The object starts with no
// reference, deletes itself when the last one goes, and keeps its server
// library loaded while it lives.
#pragma once

#include <atomic>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "com/Module.h"
#include "com/Unknown.h"

namespace com {
namespace detail {

template <class Interface>
bool Implements(REFIID riid) {
  if (riid == uuid_of<Interface>()) return true;
  using Base = typename InterfaceTraits<Interface>::Base;
  if constexpr (std::is_void_v<Base>) {
    return false;
  } else {
    return Implements<Base>(riid);
  }
}

template <class... Types>
using FirstOf = std::tuple_element_t<0, std::tuple<Types...>>;

}  // namespace detail

template <class... Interfaces>
class Object : public Interfaces... {
 public:
  Object() { LockModule(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    (void)(Find<Interfaces>(riid, object) || ...);
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  ULONG AddRef() override { return ++references_; }

  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // The object's identity, without a reference.
  IUnknown* GetUnknown() { return static_cast<detail::FirstOf<Interfaces...>*>(this); }

 protected:
  virtual ~Object() { UnlockModule(); }

 private:
  template <class Interface>
  bool Find(REFIID riid, void** object) {
    if (!detail::Implements<Interface>(riid)) return false;
    // Every interface a listed one extends starts at its address.
    *object = static_cast<Interface*>(this);
    return true;
  }

  std::atomic<ULONG> references_{0};
};

// A new T answering `riid`: the usual body of a class factory. T may have
// `HRESULT FinalConstruct()` for set-up that can fail.
template <class T, class... Args>
HRESULT CreateObject(REFIID riid, void** object, Args&&... args) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  T* created = new (std::nothrow) T(std::forward<Args>(args)...);
  if (created == nullptr) return E_OUTOFMEMORY;
  created->AddRef();
  HRESULT hr = S_OK;
  if constexpr (requires { created->FinalConstruct(); }) hr = created->FinalConstruct();
  if (SUCCEEDED(hr)) hr = created->QueryInterface(riid, object);
  created->Release();
  return hr;
}

}  // namespace com
