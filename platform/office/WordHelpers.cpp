/*
 * Moves values between an automation call's VARIANTs and plain C++ types, and turns failures into
 * COM errors. Results go out in a VARIANT built on the spot and given to the call, which then owns
 * what it points to. Incoming property values share one path that converts, copies out and clears,
 * and leaves the caller's variable untouched when conversion fails. Model throws when the document
 * can't be used, so its callers run it inside Guarded.
 */
#include "WordObjects.h"

#include "com/Bstr.h"
#include "com/Variant.h"
#include "win32/Utf.h"

namespace office {

WordOptions& UserOptions() {
  static WordOptions options;
  return options;
}

std::string Utf8Of(const std::u16string& text) { return win32::ToUtf8(text); }

HRESULT ReportFailure(const std::string& description) {
  return com::ReportError(E_FAIL, win32::FromUtf8(description).c_str(), u"Word.Application", IID_IDispatch);
}

// The added reference travels with the result, and the Release gives up the one that came with
// `object`: a new object goes from 1 to 2 and back to 1, held by the call alone.
HRESULT ReturnObject(com::DispatchCall& call, IDispatch* object) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  object->AddRef();
  call.SetResult(value);
  object->Release();
  return S_OK;
}

HRESULT ReturnLong(com::DispatchCall& call, LONG value) {
  VARIANT result;
  VariantInit(&result);
  result.vt = VT_I4;
  result.lVal = value;
  call.SetResult(result);
  return S_OK;
}

HRESULT ReturnFloat(com::DispatchCall& call, float value) {
  VARIANT result;
  VariantInit(&result);
  result.vt = VT_R4;
  result.fltVal = value;
  call.SetResult(result);
  return S_OK;
}

HRESULT ReturnBool(com::DispatchCall& call, bool value) {
  VARIANT result;
  VariantInit(&result);
  result.vt = VT_BOOL;
  result.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  call.SetResult(result);
  return S_OK;
}

HRESULT ReturnText(com::DispatchCall& call, const std::u16string& text) {
  VARIANT result;
  VariantInit(&result);
  result.vt = VT_BSTR;
  result.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  call.SetResult(result);
  return S_OK;
}

namespace {

// `read` must copy what it needs, because VariantClear frees a converted string as soon as it
// returns.
template <class Read>
HRESULT Converted(com::DispatchCall& call, VARTYPE vt, Read read) {
  VARIANT value;
  const HRESULT hr = call.PutValue(vt, &value);
  if (FAILED(hr)) return hr;
  read(value);
  VariantClear(&value);
  return S_OK;
}

}  // namespace

HRESULT PutLong(com::DispatchCall& call, LONG* value) {
  return Converted(call, VT_I4, [&](const VARIANT& v) { *value = v.lVal; });
}

HRESULT PutFloat(com::DispatchCall& call, float* value) {
  return Converted(call, VT_R4, [&](const VARIANT& v) { *value = v.fltVal; });
}

HRESULT PutBool(com::DispatchCall& call, bool* value) {
  return Converted(call, VT_BOOL, [&](const VARIANT& v) { *value = v.boolVal != VARIANT_FALSE; });
}

HRESULT PutText(com::DispatchCall& call, std::u16string* value) {
  return Converted(call, VT_BSTR, [&](const VARIANT& v) {
    *value = v.bstrVal != nullptr ? std::u16string(v.bstrVal, SysStringLen(v.bstrVal)) : std::u16string();
  });
}

HRESULT ArgText(com::DispatchCall& call, UINT index, std::u16string* value) {
  BSTR text = nullptr;
  const HRESULT hr = call.ArgText(index, &text);
  if (FAILED(hr)) return hr;
  *value = text != nullptr ? std::u16string(text, SysStringLen(text)) : std::u16string();
  SysFreeString(text);
  return S_OK;
}

// The reference is good only while the document stays open, so handlers fetch it anew in each
// call. A null pointer, as when no document is active, gets the same error.
DocxDocument& Model(const DocumentPtr& document) {
  if (!document || document->closed || !document->model) throw DocxError("The document has been closed.");
  return *document->model;
}

}  // namespace office
