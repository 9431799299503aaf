// VariantChangeType(Ex): every source value is first seen either as an
// exact decimal number (integers, currency, decimals, parsed texts) or as a
// binary real (R4, R8, DATE), then rounded once into the target type.
#include <cfloat>
#include <cmath>
#include <string>

#include "com/Bstr.h"
#include "com/OleDate.h"
#include "com/VarDateText.h"
#include "com/VarLocale.h"
#include "com/VarNumber.h"
#include "com/Variant.h"

namespace {

using com::DecimalNumber;
using com::UInt128;

struct Context {
  LCID lcid;
};

struct Numeric {
  bool real = false;
  double value = 0.0;
  DecimalNumber exact;
};

std::u16string_view TextOf(BSTR bstr) { return bstr == nullptr ? u"" : std::u16string_view(bstr, SysStringLen(bstr)); }

std::u16string WidenDigits(const std::string& text) { return std::u16string(text.begin(), text.end()); }

HRESULT NumericFromText(BSTR text, const Context& ctx, Numeric& out) {
  const com::NumberLocale loc = com::NumberLocaleFor(ctx.lcid);
  return com::ParseNumber(TextOf(text), loc.decimal, loc.thousands, out.exact) ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT NumericFrom(const VARIANT& src, const Context& ctx, Numeric& out) {
  auto exact = [&](DecimalNumber number) {
    out.exact = std::move(number);
    return S_OK;
  };
  auto real = [&](double value) {
    out.real = true;
    out.value = value;
    return S_OK;
  };
  switch (src.vt) {
    case VT_EMPTY: return exact({});
    case VT_I1: return exact(com::NumberFromSigned(src.cVal));
    case VT_I2: return exact(com::NumberFromSigned(src.iVal));
    case VT_I4: return exact(com::NumberFromSigned(src.lVal));
    case VT_INT: return exact(com::NumberFromSigned(src.intVal));
    case VT_I8: return exact(com::NumberFromSigned(src.llVal));
    case VT_BOOL: return exact(com::NumberFromSigned(src.boolVal));
    case VT_UI1: return exact(com::NumberFromInteger(false, src.bVal));
    case VT_UI2: return exact(com::NumberFromInteger(false, src.uiVal));
    case VT_UI4: return exact(com::NumberFromInteger(false, src.ulVal));
    case VT_UINT: return exact(com::NumberFromInteger(false, src.uintVal));
    case VT_UI8: return exact(com::NumberFromInteger(false, src.ullVal));
    case VT_CY: {
      DecimalNumber number = com::NumberFromSigned(src.cyVal.int64);
      number.exponent = -4;
      return exact(std::move(number));
    }
    case VT_DECIMAL: return com::DecimalToNumber(src.decVal, out.exact);
    case VT_R4: return real(src.fltVal);
    case VT_R8: return real(src.dblVal);
    case VT_DATE: return real(src.date);
    case VT_BSTR: return NumericFromText(src.bstrVal, ctx, out);
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT RealFrom(const Numeric& n, double& value) {
  if (!n.real) return com::NumberToReal(n.exact, value);
  value = n.value;
  return S_OK;
}

struct IntegerType {
  int bits;
  bool isSigned;
};

bool IntegerTypeOf(VARTYPE vt, IntegerType& type) {
  switch (vt) {
    case VT_I1: type = {8, true}; return true;
    case VT_I2: type = {16, true}; return true;
    case VT_I4: case VT_INT: type = {32, true}; return true;
    case VT_I8: type = {64, true}; return true;
    case VT_UI1: type = {8, false}; return true;
    case VT_UI2: type = {16, false}; return true;
    case VT_UI4: case VT_UINT: type = {32, false}; return true;
    case VT_UI8: type = {64, false}; return true;
    default: return false;
  }
}

void StoreInteger(VARTYPE vt, __int128 value, VARIANT& out) {
  out.vt = vt;
  switch (vt) {
    case VT_I1: out.cVal = static_cast<CHAR>(value); break;
    case VT_I2: out.iVal = static_cast<SHORT>(value); break;
    case VT_I4: out.lVal = static_cast<LONG>(value); break;
    case VT_INT: out.intVal = static_cast<INT>(value); break;
    case VT_I8: out.llVal = static_cast<LONGLONG>(value); break;
    case VT_UI1: out.bVal = static_cast<BYTE>(value); break;
    case VT_UI2: out.uiVal = static_cast<USHORT>(value); break;
    case VT_UI4: out.ulVal = static_cast<ULONG>(value); break;
    case VT_UINT: out.uintVal = static_cast<UINT>(value); break;
    case VT_UI8: out.ullVal = static_cast<ULONGLONG>(value); break;
    default: break;
  }
}

HRESULT ToInteger(const VARIANT& src, const Numeric& n, VARTYPE vt, IntegerType type, VARIANT& out) {
  // OLE hands a boolean to an unsigned type as its bit pattern (true: all ones).
  if (src.vt == VT_BOOL && !type.isSigned) {
    StoreInteger(vt, static_cast<__int128>(static_cast<ULONGLONG>(static_cast<LONGLONG>(src.boolVal))), out);
    return S_OK;
  }
  const UInt128 positiveLimit = (UInt128(1) << (type.isSigned ? type.bits - 1 : type.bits)) - 1;
  if (n.real) {
    if (std::isnan(n.value)) return DISP_E_OVERFLOW;
    const double rounded = com::RoundHalfEven(n.value);
    const double upper = std::ldexp(1.0, type.isSigned ? type.bits - 1 : type.bits);
    const double lower = type.isSigned ? -upper : 0.0;
    if (rounded >= upper || rounded < lower) return DISP_E_OVERFLOW;
    StoreInteger(vt, static_cast<__int128>(rounded), out);
    return S_OK;
  }
  const UInt128 limit = n.exact.negative ? (type.isSigned ? positiveLimit + 1 : 0) : positiveLimit;
  UInt128 magnitude = 0;
  if (const HRESULT hr = com::ScaleMagnitude(n.exact, 0, limit, magnitude); FAILED(hr)) return hr;
  const auto value = static_cast<__int128>(magnitude);
  StoreInteger(vt, n.exact.negative ? -value : value, out);
  return S_OK;
}

HRESULT CyFromNumeric(const Numeric& n, CY& cy) {
  if (n.real) return VarCyFromR8(n.value, &cy);
  const UInt128 limit = n.exact.negative ? (UInt128(1) << 63) : (UInt128(1) << 63) - 1;
  UInt128 magnitude = 0;
  if (const HRESULT hr = com::ScaleMagnitude(n.exact, 4, limit, magnitude); FAILED(hr)) return hr;
  const auto value = static_cast<__int128>(magnitude);
  cy.int64 = static_cast<LONGLONG>(n.exact.negative ? -value : value);
  return S_OK;
}

HRESULT DecimalFromNumeric(const Numeric& n, DECIMAL& dec) {
  if (!n.real) return com::NumberToDecimal(n.exact, dec);
  if (!std::isfinite(n.value)) return DISP_E_OVERFLOW;
  return com::NumberToDecimal(com::NumberFromReal(n.value, 15), dec);
}

bool IsBooleanWord(std::u16string_view text, std::u16string_view word) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

HRESULT ToBool(const Numeric& n, VARIANT& out) {
  out.vt = VT_BOOL;
  out.boolVal = (n.real ? n.value != 0.0 : !n.exact.digits.empty()) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT TextFrom(const VARIANT& src, const Context& ctx, std::u16string& text) {
  auto separator = [&] { return com::NumberLocaleFor(ctx.lcid).decimal; };
  switch (src.vt) {
    case VT_EMPTY: text.clear(); return S_OK;
    case VT_BOOL: text = src.boolVal != VARIANT_FALSE ? u"True" : u"False"; return S_OK;
    case VT_I1: text = WidenDigits(std::to_string(src.cVal)); return S_OK;
    case VT_I2: text = WidenDigits(std::to_string(src.iVal)); return S_OK;
    case VT_I4: text = WidenDigits(std::to_string(src.lVal)); return S_OK;
    case VT_INT: text = WidenDigits(std::to_string(src.intVal)); return S_OK;
    case VT_I8: text = WidenDigits(std::to_string(src.llVal)); return S_OK;
    case VT_UI1: text = WidenDigits(std::to_string(src.bVal)); return S_OK;
    case VT_UI2: text = WidenDigits(std::to_string(src.uiVal)); return S_OK;
    case VT_UI4: text = WidenDigits(std::to_string(src.ulVal)); return S_OK;
    case VT_UINT: text = WidenDigits(std::to_string(src.uintVal)); return S_OK;
    case VT_UI8: text = WidenDigits(std::to_string(src.ullVal)); return S_OK;
    case VT_R4: text = com::FormatReal(src.fltVal, 7, separator()); return S_OK;
    case VT_R8: text = com::FormatReal(src.dblVal, 15, separator()); return S_OK;
    case VT_CY: {
      const __int128 value = src.cyVal.int64;
      text = com::FormatScaled(value < 0, static_cast<UInt128>(value < 0 ? -value : value), 4, separator());
      return S_OK;
    }
    case VT_DECIMAL: {
      DecimalNumber number;
      if (const HRESULT hr = com::DecimalToNumber(src.decVal, number); FAILED(hr)) return hr;
      const UInt128 magnitude = (UInt128(src.decVal.Hi32) << 64) | src.decVal.Lo64;
      text = com::FormatScaled(number.negative, magnitude, src.decVal.scale, separator());
      return S_OK;
    }
    case VT_DATE:
      return com::FormatDate(src.date, ctx.lcid, 0, text);
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToText(const VARIANT& src, const Context& ctx, VARIANT& out) {
  std::u16string text;
  if (const HRESULT hr = TextFrom(src, ctx, text); FAILED(hr)) return hr;
  out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (out.bstrVal == nullptr) return E_OUTOFMEMORY;
  out.vt = VT_BSTR;
  return S_OK;
}

HRESULT ToDate(const Numeric& n, VARIANT& out) {
  double value = 0.0;
  if (const HRESULT hr = RealFrom(n, value); FAILED(hr)) return hr;
  if (!com::IsDateInRange(value)) return DISP_E_OVERFLOW;
  out.vt = VT_DATE;
  out.date = value;
  return S_OK;
}

HRESULT ToReal(const Numeric& n, VARTYPE vt, VARIANT& out) {
  double value = 0.0;
  if (const HRESULT hr = RealFrom(n, value); FAILED(hr)) return hr;
  if (vt == VT_R8) {
    out.vt = VT_R8;
    out.dblVal = value;
    return S_OK;
  }
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return DISP_E_OVERFLOW;
  out.vt = VT_R4;
  out.fltVal = static_cast<float>(value);
  return S_OK;
}

// Texts that convert by their own rules rather than as numbers.
bool ConvertTextSpecially(const VARIANT& src, VARTYPE vt, const Context& ctx, VARIANT& out, HRESULT& hr) {
  if (src.vt != VT_BSTR) return false;
  if (vt == VT_DATE) {
    hr = com::ParseDate(TextOf(src.bstrVal), ctx.lcid, 0, out.date);
    if (SUCCEEDED(hr)) out.vt = VT_DATE;
    return true;
  }
  if (vt == VT_BOOL) {
    const bool isTrue = IsBooleanWord(TextOf(src.bstrVal), u"true");
    if (!isTrue && !IsBooleanWord(TextOf(src.bstrVal), u"false")) return false;
    out.vt = VT_BOOL;
    out.boolVal = isTrue ? VARIANT_TRUE : VARIANT_FALSE;
    hr = S_OK;
    return true;
  }
  return false;
}

HRESULT Convert(const VARIANT& src, VARTYPE vt, const Context& ctx, VARIANT& out) {
  if (src.vt == vt) return VariantCopy(&out, &src);
  if (vt == VT_EMPTY) return S_OK;
  if (vt == VT_NULL) {
    if (src.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    out.vt = VT_NULL;
    return S_OK;
  }
  if (vt == VT_BSTR) return ToText(src, ctx, out);
  HRESULT hr = S_OK;
  if (ConvertTextSpecially(src, vt, ctx, out, hr)) return hr;

  Numeric n;
  if (hr = NumericFrom(src, ctx, n); FAILED(hr)) return hr;
  IntegerType integer{};
  if (IntegerTypeOf(vt, integer)) return ToInteger(src, n, vt, integer, out);
  switch (vt) {
    case VT_R4: case VT_R8: return ToReal(n, vt, out);
    case VT_DATE: return ToDate(n, out);
    case VT_BOOL: return ToBool(n, out);
    case VT_CY:
      if (hr = CyFromNumeric(n, out.cyVal); SUCCEEDED(hr)) out.vt = VT_CY;
      return hr;
    case VT_DECIMAL: {
      DECIMAL dec;
      if (hr = DecimalFromNumeric(n, dec); FAILED(hr)) return hr;
      out.decVal = dec;
      out.vt = VT_DECIMAL;
      return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

bool IsConvertibleTarget(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN:
    case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

}  // namespace

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags, VARTYPE vt) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if (!IsConvertibleTarget(vt)) return DISP_E_BADVARTYPE;
  const Context ctx{lcid};

  VARIANT referenced;
  VariantInit(&referenced);
  const VARIANT* source = src;
  if ((src->vt & VT_BYREF) != 0) {
    if (const HRESULT hr = VariantCopyInd(&referenced, src); FAILED(hr)) return hr;
    source = &referenced;
  }
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = (source->vt & VT_ARRAY) != 0 ? DISP_E_TYPEMISMATCH : Convert(*source, vt, ctx, result);
  VariantClear(&referenced);
  if (FAILED(hr)) return hr;
  if (hr = VariantClear(dest); FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}

HRESULT VarBstrFromCy(CY value, LCID lcid, ULONG flags, BSTR* text) {
  if (text == nullptr) return E_INVALIDARG;
  VARIANT src;
  VariantInit(&src);
  src.vt = VT_CY;
  src.cyVal = value;
  std::u16string formatted;
  if (const HRESULT hr = TextFrom(src, {lcid}, formatted); FAILED(hr)) return hr;
  *text = SysAllocStringLen(formatted.data(), static_cast<UINT>(formatted.size()));
  return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT VarCyFromStr(LPCOLESTR text, LCID lcid, ULONG flags, CY* value) {
  if (text == nullptr || value == nullptr) return E_INVALIDARG;
  const com::NumberLocale loc = com::NumberLocaleFor(lcid);
  Numeric n;
  if (!com::ParseNumber(text, loc.decimal, loc.thousands, n.exact)) return DISP_E_TYPEMISMATCH;
  return CyFromNumeric(n, *value);
}

HRESULT VarCyFromR8(DOUBLE value, CY* result) {
  if (result == nullptr) return E_INVALIDARG;
  if (std::isnan(value)) return DISP_E_OVERFLOW;
  const double scaled = com::RoundHalfEven(value * 10000.0);
  if (scaled >= 0x1p63 || scaled < -0x1p63) return DISP_E_OVERFLOW;
  result->int64 = static_cast<LONGLONG>(scaled);
  return S_OK;
}

HRESULT VarR8FromCy(CY value, DOUBLE* result) {
  if (result == nullptr) return E_INVALIDARG;
  Numeric n;
  n.exact = com::NumberFromSigned(value.int64);
  n.exact.exponent = -4;
  return RealFrom(n, *result);
}
