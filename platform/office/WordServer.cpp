// The word processor's server library: the application class under the
// ProgID "Word.Application", registered at start-up with the program's
// other servers.
#include "WordObjects.h"
#include "com/Server.h"

namespace office {
namespace {

// {6B1F3A52-8C0E-4D7A-9E55-2F4C1B7D9A01}
const CLSID CLSID_WordApplication = {0x6b1f3a52, 0x8c0e, 0x4d7a, {0x9e, 0x55, 0x2f, 0x4c, 0x1b, 0x7d, 0x9a, 0x01}};

// The class factory makes one application object per request, as each
// automation client starting the word processor gets its own instance.
class ApplicationFactory final : public com::Object<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    IDispatch* application = NewApplication();
    const HRESULT hr = application->QueryInterface(riid, object);
    application->Release();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) com::LockModule();
    else com::UnlockModule();
    return S_OK;
  }
};

HRESULT CreateFactory(REFIID riid, void** object) {
  auto* factory = new ApplicationFactory();
  factory->AddRef();
  const HRESULT hr = factory->QueryInterface(riid, object);
  factory->Release();
  return hr;
}

const com::ServerClass kClasses[] = {
    {&CLSID_WordApplication, u"Word.Application.16", u"Word.Application", u"Word Application", CreateFactory},
};

}  // namespace
}  // namespace office

COM_SERVER_EXPORTS(office::kClasses)
