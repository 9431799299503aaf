/*
 * Holds one control reference in a file-level pointer and turns failed statuses into a thrown
 * _com_error. Calls go through Live(), which tests the pointer first, so SerialNumber needs no
 * null check of its own.
 */
#include "LiveControl.h"

#include "com/Bstr.h"
#include "com/ErrorInfo.h"

namespace glancer {
namespace {

IQZRLive* g_live = nullptr;

}  // namespace

IQZRLive* LiveControl() { return g_live; }

void SetLiveControl(IQZRLive* live) {
  if (g_live) g_live->Release();
  g_live = live;
}

void Check(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  IErrorInfo* info = nullptr;
  BSTR description = nullptr;
  if (GetErrorInfo(0, &info) == S_OK && info) {
    info->GetDescription(&description);
    info->Release();
  }
  // False makes text take over the BSTR without copying it, so it is freed with text.
  _bstr_t text(description, false);
  throw _com_error(hr, text);
}

IQZRLive& Live() {
  if (!g_live) Check(E_POINTER);
  return *g_live;
}

CString SerialNumber(LONG encoder) {
  BSTR serial = nullptr;
  Check(Live().get_SerialNumber(encoder, &serial));
  const CString text = serial ? serial : u"";
  SysFreeString(serial);
  return text;
}

CString ErrorText(const _com_error& error) {
  const _bstr_t description = error.Description();
  if (description.length() > 0) return CString(static_cast<const char16_t*>(description));
  return CString(error.ErrorMessage());
}

}  // namespace glancer
