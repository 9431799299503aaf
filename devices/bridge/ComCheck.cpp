#include "devices/bridge/ComCheck.h"

#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/ErrorInfo.h"

namespace bridge {

HRESULT Check(HRESULT hr) {
  if (!FAILED(hr)) return hr;
  CComPtr<IErrorInfo> info;
  _bstr_t description;
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR text = nullptr;
    if (SUCCEEDED(info->GetDescription(&text))) description = _bstr_t(text, false);
  }
  throw _com_error(hr, description);
}

std::u16string DescriptionOf(const _com_error& error) {
  const _bstr_t description = error.Description();
  if (description.length() > 0) return static_cast<const OLECHAR*>(description);
  return error.ErrorMessage();
}

}  // namespace bridge
