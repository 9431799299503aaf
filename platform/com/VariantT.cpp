#include "com/VariantT.h"

#include <cstring>
#include <string_view>

#include "com/Bstr.h"
#include "com/ComError.h"
#include "com/Unknown.h"
#include "com/Variant.h"

namespace {

void Check(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}

void RequireType(bool allowed) {
  if (!allowed) _com_issue_error(E_INVALIDARG);
}

}  // namespace

_variant_t::_variant_t() noexcept { VariantInit(this); }

_variant_t::_variant_t(const VARIANT& src) : _variant_t() { Check(VariantCopy(this, &src)); }

_variant_t::_variant_t(const VARIANT* src) : _variant_t() {
  if (src == nullptr) _com_issue_error(E_POINTER);
  Check(VariantCopy(this, src));
}

_variant_t::_variant_t(const _variant_t& src) : _variant_t(static_cast<const VARIANT&>(src)) {}

_variant_t::_variant_t(_variant_t&& src) noexcept : VARIANT(src) { VariantInit(&src); }

_variant_t::_variant_t(VARIANT& src, bool copy) : _variant_t() {
  if (copy) {
    Check(VariantCopy(this, &src));
  } else {
    static_cast<VARIANT&>(*this) = src;
    VariantInit(&src);
  }
}

_variant_t::_variant_t(short value, VARTYPE type) : _variant_t() {
  RequireType(type == VT_I2 || type == VT_BOOL);
  if (type == VT_BOOL) {
    boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    iVal = value;
  }
  vt = type;
}

_variant_t::_variant_t(LONG value, VARTYPE type) : _variant_t() {
  RequireType(type == VT_I4 || type == VT_INT || type == VT_ERROR || type == VT_BOOL);
  if (type == VT_BOOL) {
    boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    lVal = value;
  }
  vt = type;
}

_variant_t::_variant_t(float value) : _variant_t() {
  vt = VT_R4;
  fltVal = value;
}

_variant_t::_variant_t(double value, VARTYPE type) : _variant_t() {
  RequireType(type == VT_R8 || type == VT_DATE);
  vt = type;
  dblVal = value;
}

_variant_t::_variant_t(const CY& value) : _variant_t() {
  vt = VT_CY;
  cyVal = value;
}

_variant_t::_variant_t(const _bstr_t& value) : _variant_t() {
  bstrVal = value.copy();
  vt = VT_BSTR;
}

_variant_t::_variant_t(const OLECHAR* value) : _variant_t(_bstr_t(value)) {}

_variant_t::_variant_t(const char* value) : _variant_t(_bstr_t(value)) {}

_variant_t::_variant_t(IUnknown* value, bool addRef) : _variant_t() {
  vt = VT_UNKNOWN;
  punkVal = value;
  if (addRef && value != nullptr) value->AddRef();
}

_variant_t::_variant_t(bool value) : _variant_t() {
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(const DECIMAL& value) : _variant_t() {
  decVal = value;
  vt = VT_DECIMAL;
}

_variant_t::_variant_t(BYTE value) : _variant_t() {
  vt = VT_UI1;
  bVal = value;
}

_variant_t::_variant_t(char value) : _variant_t() {
  vt = VT_I1;
  cVal = value;
}

_variant_t::_variant_t(USHORT value) : _variant_t() {
  vt = VT_UI2;
  uiVal = value;
}

_variant_t::_variant_t(ULONG value, VARTYPE type) : _variant_t() {
  RequireType(type == VT_UI4 || type == VT_UINT);
  vt = type;
  ulVal = value;
}

_variant_t::_variant_t(LONGLONG value) : _variant_t() {
  vt = VT_I8;
  llVal = value;
}

_variant_t::_variant_t(ULONGLONG value) : _variant_t() {
  vt = VT_UI8;
  ullVal = value;
}

_variant_t::~_variant_t() { VariantClear(this); }

_variant_t& _variant_t::operator=(const VARIANT& src) {
  Check(VariantCopy(this, &src));
  return *this;
}

_variant_t& _variant_t::operator=(const _variant_t& src) { return *this = static_cast<const VARIANT&>(src); }

_variant_t& _variant_t::operator=(_variant_t&& src) noexcept {
  if (this != &src) {
    VariantClear(this);
    static_cast<VARIANT&>(*this) = src;
    VariantInit(&src);
  }
  return *this;
}

_variant_t& _variant_t::operator=(short value) { return *this = _variant_t(value, vt == VT_BOOL ? VT_BOOL : VT_I2); }

_variant_t& _variant_t::operator=(LONG value) {
  const bool keep = vt == VT_INT || vt == VT_ERROR || vt == VT_BOOL;
  return *this = _variant_t(value, keep ? vt : static_cast<VARTYPE>(VT_I4));
}

_variant_t& _variant_t::operator=(double value) { return *this = _variant_t(value, vt == VT_DATE ? VT_DATE : VT_R8); }

_variant_t& _variant_t::operator=(ULONG value) { return *this = _variant_t(value, vt == VT_UINT ? VT_UINT : VT_UI4); }

_variant_t _variant_t::ConvertedTo(VARTYPE type) const {
  _variant_t result;
  Check(VariantChangeType(&result, this, 0, type));
  return result;
}

_variant_t::operator short() const { return ConvertedTo(VT_I2).iVal; }
_variant_t::operator LONG() const { return ConvertedTo(VT_I4).lVal; }
_variant_t::operator float() const { return ConvertedTo(VT_R4).fltVal; }
_variant_t::operator double() const { return ConvertedTo(VT_R8).dblVal; }
_variant_t::operator CY() const { return ConvertedTo(VT_CY).cyVal; }
_variant_t::operator bool() const { return ConvertedTo(VT_BOOL).boolVal != VARIANT_FALSE; }
_variant_t::operator DECIMAL() const { return ConvertedTo(VT_DECIMAL).decVal; }
_variant_t::operator BYTE() const { return ConvertedTo(VT_UI1).bVal; }
_variant_t::operator char() const { return ConvertedTo(VT_I1).cVal; }
_variant_t::operator USHORT() const { return ConvertedTo(VT_UI2).uiVal; }
_variant_t::operator ULONG() const { return ConvertedTo(VT_UI4).ulVal; }
_variant_t::operator LONGLONG() const { return ConvertedTo(VT_I8).llVal; }
_variant_t::operator ULONGLONG() const { return ConvertedTo(VT_UI8).ullVal; }

_variant_t::operator _bstr_t() const {
  _variant_t text = ConvertedTo(VT_BSTR);
  return _bstr_t(text.Detach().bstrVal, false);
}

_variant_t::operator IUnknown*() const {
  if (vt != VT_UNKNOWN && vt != VT_DISPATCH) _com_issue_error(DISP_E_TYPEMISMATCH);
  if (punkVal != nullptr) punkVal->AddRef();
  return punkVal;
}

bool _variant_t::operator==(const VARIANT& other) const {
  if (vt != other.vt) return false;
  switch (vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: {
      auto view = [](BSTR b) { return b == nullptr ? std::u16string_view() : std::u16string_view(b, SysStringLen(b)); };
      return view(bstrVal) == view(other.bstrVal);
    }
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: case VT_DATE: return dblVal == other.dblVal;
    case VT_DECIMAL:
      return decVal.signscale == other.decVal.signscale && decVal.Hi32 == other.decVal.Hi32 &&
             decVal.Lo64 == other.decVal.Lo64;
    case VT_I1: case VT_UI1: return bVal == other.bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return iVal == other.iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return lVal == other.lVal;
    default: return llVal == other.llVal;  // 64-bit values, currency and pointers
  }
}

void _variant_t::Clear() { Check(VariantClear(this)); }

void _variant_t::Attach(VARIANT& src) {
  Clear();
  static_cast<VARIANT&>(*this) = src;
  VariantInit(&src);
}

VARIANT _variant_t::Detach() {
  VARIANT value = *this;
  VariantInit(this);
  return value;
}

VARIANT* _variant_t::GetAddress() {
  Clear();
  return this;
}

void _variant_t::ChangeType(VARTYPE type, const _variant_t* src) {
  Check(VariantChangeType(this, src == nullptr ? this : src, 0, type));
}

void _variant_t::SetString(const char* text) { *this = _variant_t(text); }
