// Registers a test's own object under a class id for the test's lifetime:
// every creation of the class hands out that object. A null object makes the
// class refuse every creation.
#pragma once

#include "com/Activation.h"
#include "com/ComPtr.h"
#include "com/Object.h"

namespace live_test {

class FakeComClass {
 public:
  FakeComClass(REFCLSID clsid, IUnknown* instance) {
    auto* factory = new Factory(instance);
    factory->AddRef();
    com::RegisterClassObject(clsid, nullptr, factory, &cookie_);
    factory->Release();
  }
  ~FakeComClass() { CoRevokeClassObject(cookie_); }
  FakeComClass(const FakeComClass&) = delete;
  FakeComClass& operator=(const FakeComClass&) = delete;

 private:
  class Factory final : public com::Object<IClassFactory> {
   public:
    explicit Factory(IUnknown* instance) : instance_(instance) {}
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** object) override {
      *object = nullptr;
      return instance_ ? instance_->QueryInterface(riid, object) : E_OUTOFMEMORY;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

   private:
    CComPtr<IUnknown> instance_;
  };

  DWORD cookie_ = 0;
};

// A fake object of the test's own, registered as the class `clsid`.
template <class Fake>
class RegisteredFake {
 public:
  explicit RegisteredFake(REFCLSID clsid) : fake_(new Fake), registration_(clsid, fake_->GetUnknown()) {}
  Fake* operator->() const { return fake_; }
  Fake& operator*() const { return *fake_; }

 private:
  CComPtr<Fake> fake_;
  FakeComClass registration_;
};

}  // namespace live_test
