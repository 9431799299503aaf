/*
 * Does fixed-point money arithmetic on one 64-bit count of ten-thousandths. The arithmetic
 * operators pass a small function to Combine, which settles the status of both operands first and
 * runs the calculation only when both are valid. A calculation that returns false becomes an
 * invalid result, so overflow never wraps silently.
 */
#include "mfc/COleCurrency.h"

#include "com/Bstr.h"
#include "com/Variant.h"

namespace {

// The value stays 0 from the default constructor, which matters because operator== compares the
// value as well as the status.
COleCurrency WithStatus(COleCurrency::CurrencyStatus status) {
  COleCurrency result;
  result.SetStatus(status);
  return result;
}

}  // namespace

COleCurrency::COleCurrency(const VARIANT& value) {
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_CY))) {
    m_cur.int64 = 0;
    m_status = invalid;
    return;
  }
  m_cur = converted.cyVal;
}

void COleCurrency::SetCurrency(LONG units, LONG fraction) {
  // Widening comes before the multiplication, since 300000 * 10000 already exceeds 32 bits. (-1,
  // -5000) gives -10000 - 5000 = -15000.
  m_cur.int64 = static_cast<LONGLONG>(units) * 10000 + fraction;
  m_status = valid;
}

template <class Compute>
COleCurrency COleCurrency::Combine(const COleCurrency& other, Compute compute) const {
  if (m_status == null || other.m_status == null) return WithStatus(null);
  if (m_status == invalid || other.m_status == invalid) return WithStatus(invalid);
  CURRENCY result;
  if (!compute(result.int64)) return WithStatus(invalid);
  return COleCurrency(result);
}

COleCurrency COleCurrency::operator+(const COleCurrency& other) const {
  return Combine(other, [&](LONGLONG& out) { return !__builtin_add_overflow(m_cur.int64, other.m_cur.int64, &out); });
}

COleCurrency COleCurrency::operator-(const COleCurrency& other) const {
  return Combine(other, [&](LONGLONG& out) { return !__builtin_sub_overflow(m_cur.int64, other.m_cur.int64, &out); });
}

COleCurrency COleCurrency::operator-() const {
  // Passing *this as the other operand reuses the status checks. Negating INT64_MIN overflows and
  // so gives invalid.
  return Combine(*this, [&](LONGLONG& out) { return !__builtin_sub_overflow(LONGLONG{0}, m_cur.int64, &out); });
}

COleCurrency COleCurrency::operator*(LONG factor) const {
  return Combine(*this, [&](LONGLONG& out) { return !__builtin_mul_overflow(m_cur.int64, LONGLONG{factor}, &out); });
}

COleCurrency COleCurrency::operator/(LONG divisor) const {
  return Combine(*this, [&](LONGLONG& out) {
    // INT64_MIN / -1 has no 64-bit result and is undefined in C++, so it is refused before the
    // division.
    if (divisor == 0 || (divisor == -1 && m_cur.int64 == INT64_MIN)) return false;
    out = m_cur.int64 / divisor;
    return true;
  });
}

CString COleCurrency::Format(DWORD flags, LCID lcid) const {
  if (m_status == null) return CString();
  BSTR text = nullptr;
  if (m_status != valid || FAILED(VarBstrFromCy(m_cur, lcid, flags, &text))) return CString(u"Invalid Currency");
  CString result(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return result;
}

bool COleCurrency::ParseCurrency(LPCTSTR text, DWORD flags, LCID lcid) {
  const HRESULT hr = VarCyFromStr(text == nullptr ? u"" : text, lcid, flags, &m_cur);
  if (SUCCEEDED(hr)) {
    m_status = valid;
    return true;
  }
  m_cur.int64 = hr == DISP_E_OVERFLOW ? -1 : 0;
  m_status = invalid;
  return false;
}
