#include "com/ErrorInfo.h"

#include <mutex>
#include <string>
#include <utility>

#include "com/Bstr.h"
#include "com/Object.h"

namespace {

// The error object CreateErrorInfo makes: texts set once by the failing
// method and read by the caller.
class ErrorObject final : public com::Object<ICreateErrorInfo, IErrorInfo> {
 public:
  HRESULT GetGUID(GUID* guid) override {
    if (guid == nullptr) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* source) override { return Text(source_, source); }
  HRESULT GetDescription(BSTR* description) override { return Text(description_, description); }
  HRESULT GetHelpFile(BSTR* helpFile) override { return Text(helpFile_, helpFile); }
  HRESULT GetHelpContext(DWORD* helpContext) override {
    if (helpContext == nullptr) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *helpContext = helpContext_;
    return S_OK;
  }

  HRESULT SetGUID(REFGUID guid) override {
    std::lock_guard lock(mutex_);
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR source) override { return SetText(source_, source); }
  HRESULT SetDescription(LPOLESTR description) override { return SetText(description_, description); }
  HRESULT SetHelpFile(LPOLESTR helpFile) override { return SetText(helpFile_, helpFile); }
  HRESULT SetHelpContext(DWORD helpContext) override {
    std::lock_guard lock(mutex_);
    helpContext_ = helpContext;
    return S_OK;
  }

 private:
  HRESULT Text(const std::u16string& text, BSTR* result) {
    if (result == nullptr) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT SetText(std::u16string& text, LPOLESTR value) {
    std::lock_guard lock(mutex_);
    text = value != nullptr ? value : u"";
    return S_OK;
  }

  std::mutex mutex_;
  GUID guid_ = GUID_NULL;
  std::u16string source_, description_, helpFile_;
  DWORD helpContext_ = 0;
};

// The thread's error object. It is not released when the thread ends: it
// may belong to a server library unloaded by then. CoUninitialize clears it.
thread_local IErrorInfo* threadError = nullptr;

// Stores an error object in the thread's slot and answers the one it held.
IErrorInfo* ExchangeErrorInfo(IErrorInfo* error) {
  return std::exchange(threadError, error);
}

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** errorInfo) {
  return com::CreateObject<ErrorObject>(IID_ICreateErrorInfo, reinterpret_cast<void**>(errorInfo));
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* errorInfo) {
  if (reserved != 0) return E_INVALIDARG;
  if (errorInfo != nullptr) errorInfo->AddRef();
  if (IErrorInfo* old = ExchangeErrorInfo(errorInfo)) old->Release();
  return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** errorInfo) {
  if (errorInfo == nullptr) return E_INVALIDARG;
  *errorInfo = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  *errorInfo = ExchangeErrorInfo(nullptr);
  return *errorInfo != nullptr ? S_OK : S_FALSE;
}

namespace com {

HRESULT ReportError(HRESULT hr, const OLECHAR* description, const OLECHAR* source, REFIID iid) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) return hr;
  create->SetGUID(iid);
  create->SetDescription(const_cast<LPOLESTR>(description));
  create->SetSource(const_cast<LPOLESTR>(source));
  IErrorInfo* error = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error)))) {
    SetErrorInfo(0, error);
    error->Release();
  }
  create->Release();
  return hr;
}

}  // namespace com
