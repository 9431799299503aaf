// COleCurrency: a CURRENCY (64-bit count of 1/10000 units) with a
// valid / invalid / null status. Arithmetic that overflows, or divides by
// zero, gives an invalid result.
#pragma once

#include "com/ComTypes.h"
#include "mfc/CString.h"
#include "win32/Locale.h"

#ifndef LANG_USER_DEFAULT
#define LANG_USER_DEFAULT 0x0400
#endif

class COleCurrency {
 public:
  enum CurrencyStatus { valid = 0, invalid = 1, null = 2 };

  COleCurrency() noexcept { m_cur.int64 = 0; }
  COleCurrency(CURRENCY value) noexcept : m_cur(value) {}
  // units + fraction / 10000, each with its own sign: (-1, -5000) is -1.5.
  COleCurrency(LONG units, LONG fraction) { SetCurrency(units, fraction); }
  // A VT_CY or any value VariantChangeType makes currency of; else invalid.
  COleCurrency(const VARIANT& value);

  COleCurrency& operator=(CURRENCY value) { return *this = COleCurrency(value); }
  COleCurrency& operator=(const VARIANT& value) { return *this = COleCurrency(value); }

  CurrencyStatus GetStatus() const { return m_status; }
  void SetStatus(CurrencyStatus status) { m_status = status; }
  void SetCurrency(LONG units, LONG fraction);

  operator CURRENCY() const { return m_cur; }

  // A null operand makes the result null, else an invalid one invalid.
  COleCurrency operator+(const COleCurrency& other) const;
  COleCurrency operator-(const COleCurrency& other) const;
  COleCurrency operator-() const;
  COleCurrency operator*(LONG factor) const;
  // Truncates toward zero.
  COleCurrency operator/(LONG divisor) const;
  COleCurrency& operator+=(const COleCurrency& other) { return *this = *this + other; }
  COleCurrency& operator-=(const COleCurrency& other) { return *this = *this - other; }
  COleCurrency& operator*=(LONG factor) { return *this = *this * factor; }
  COleCurrency& operator/=(LONG divisor) { return *this = *this / divisor; }

  bool operator==(const COleCurrency& other) const {
    return m_status == other.m_status && m_cur.int64 == other.m_cur.int64;
  }
  bool operator<(const COleCurrency& other) const { return m_cur.int64 < other.m_cur.int64; }
  bool operator>(const COleCurrency& other) const { return m_cur.int64 > other.m_cur.int64; }
  bool operator<=(const COleCurrency& other) const { return m_cur.int64 <= other.m_cur.int64; }
  bool operator>=(const COleCurrency& other) const { return m_cur.int64 >= other.m_cur.int64; }

  // Up to four decimals with the locale's separator, trailing zeros
  // dropped ("1,5" in es_ES); "" when null, "Invalid Currency" when invalid.
  CString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;
  // The number parser of VariantChangeType. On failure false and status
  // invalid, with the value 0 (not a number) or -1/10000 (overflow).
  bool ParseCurrency(LPCTSTR text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);

  CURRENCY m_cur;
  CurrencyStatus m_status = valid;

 private:
  // The result of an operation on this and `other`: their combined status,
  // or the value when `compute` succeeds, else invalid.
  template <class Compute>
  COleCurrency Combine(const COleCurrency& other, Compute compute) const;
};
