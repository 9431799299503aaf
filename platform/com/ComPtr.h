// CComPtr<T> and CComQIPtr<T>: interface pointers that own one reference.
#pragma once

#include <memory>

#include <utility>

#include "com/Unknown.h"

template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* pointer) : p(pointer) { AddRefIfAny(); }
  CComPtr(const CComPtr& other) : p(other.p) { AddRefIfAny(); }
  CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
  ~CComPtr() { Release(); }

  CComPtr& operator=(T* pointer) {
    if (pointer != nullptr) pointer->AddRef();
    Release();
    p = pointer;
    return *this;
  }
  CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
  CComPtr& operator=(CComPtr&& other) noexcept {
    if (this != std::addressof(other)) {
      Release();
      p = std::exchange(other.p, nullptr);
    }
    return *this;
  }

  operator T*() const { return p; }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
  // For out parameters; the pointer must be empty (a reference it held
  // would leak when the callee overwrites it).
  T** operator&() { return &p; }
  bool operator!() const { return p == nullptr; }

  void Release() {
    if (T* old = std::exchange(p, nullptr)) old->Release();
  }
  // Takes over a reference the caller owns.
  void Attach(T* pointer) {
    Release();
    p = pointer;
  }
  // Gives up the reference without releasing it.
  T* Detach() { return std::exchange(p, nullptr); }
  HRESULT CopyTo(T** target) const {
    if (target == nullptr) return E_POINTER;
    *target = p;
    if (p != nullptr) p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(Q** target) const {
    return p->QueryInterface(com::uuid_of<Q>(), reinterpret_cast<void**>(target));
  }
  // Whether both point at the same object (compared through IUnknown).
  bool IsEqualObject(IUnknown* other) const {
    if (p == nullptr || other == nullptr) return p == nullptr && other == nullptr;
    CComPtr<IUnknown> mine, theirs;
    p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mine));
    other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
    return mine.p == theirs.p;
  }

  T* p = nullptr;

 private:
  void AddRefIfAny() {
    if (p != nullptr) p->AddRef();
  }
};

// Takes its pointer through QueryInterface for T; null when the object does
// not have T.
template <class T>
class CComQIPtr : public CComPtr<T> {
 public:
  CComQIPtr() = default;
  CComQIPtr(T* pointer) : CComPtr<T>(pointer) {}
  CComQIPtr(IUnknown* object) { Query(object); }
  CComQIPtr& operator=(IUnknown* object) {
    this->Release();
    Query(object);
    return *this;
  }

 private:
  void Query(IUnknown* object) {
    if (object != nullptr) object->QueryInterface(com::uuid_of<T>(), reinterpret_cast<void**>(&this->p));
  }
};

template <>
class CComQIPtr<IUnknown> : public CComPtr<IUnknown> {
 public:
  using CComPtr<IUnknown>::CComPtr;
};
