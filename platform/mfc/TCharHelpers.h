// The generic-text C runtime helpers (_tcs..., _tto..., _stprintf_s) in their
// Unicode form, where TCHAR is a UTF-16 unit, plus the printf engine behind
// them and behind CString::Format.
//
// Character classes and case mapping are Unicode-aware for the Latin, Greek
// and Cyrillic blocks (simple one-to-one mappings only), so "Ñ" and "ñ" compare
// equal without case and upper-case each other as a Spanish user expects.
#pragma once

#include <array>
#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "win32/WinTypes.h"

using errno_t = int;

// Element count of an array, for the buffer sizes the _s calls take.
#ifndef _countof
#define _countof(array) (sizeof(array) / sizeof((array)[0]))
#endif

#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<size_t>(-1))
#endif

size_t _tcslen(LPCTSTR text);
size_t _tcsnlen(LPCTSTR text, size_t maxCount);
// Fails with ERANGE (leaving an empty destination) when the source does not fit.
errno_t _tcscpy_s(LPTSTR dest, size_t destSize, LPCTSTR src);
errno_t _tcscat_s(LPTSTR dest, size_t destSize, LPCTSTR src);
// Copies at most count units and pads with nulls; no terminator when the
// source is as long as count or longer, as in the C runtime.
LPTSTR _tcsncpy(LPTSTR dest, LPCTSTR src, size_t count);
errno_t _tcsncpy_s(LPTSTR dest, size_t destSize, LPCTSTR src, size_t count);
int _tcscmp(LPCTSTR a, LPCTSTR b);
int _tcsicmp(LPCTSTR a, LPCTSTR b);
int _tcsncmp(LPCTSTR a, LPCTSTR b, size_t count);
int _tcsnicmp(LPCTSTR a, LPCTSTR b, size_t count);
LPCTSTR _tcschr(LPCTSTR text, TCHAR ch);
LPCTSTR _tcsrchr(LPCTSTR text, TCHAR ch);
LPCTSTR _tcsstr(LPCTSTR text, LPCTSTR sub);
inline LPTSTR _tcschr(LPTSTR text, TCHAR ch) { return const_cast<LPTSTR>(_tcschr(static_cast<LPCTSTR>(text), ch)); }
inline LPTSTR _tcsrchr(LPTSTR text, TCHAR ch) { return const_cast<LPTSTR>(_tcsrchr(static_cast<LPCTSTR>(text), ch)); }
inline LPTSTR _tcsstr(LPTSTR text, LPCTSTR sub) { return const_cast<LPTSTR>(_tcsstr(static_cast<LPCTSTR>(text), sub)); }

template <size_t N>
errno_t _tcscpy_s(TCHAR (&dest)[N], LPCTSTR src) { return _tcscpy_s(dest, N, src); }
template <size_t N>
errno_t _tcscat_s(TCHAR (&dest)[N], LPCTSTR src) { return _tcscat_s(dest, N, src); }
template <size_t N>
errno_t _tcsncpy_s(TCHAR (&dest)[N], LPCTSTR src, size_t count) { return _tcsncpy_s(dest, N, src, count); }

// Number parsing: leading white space, an optional sign, then digits; the
// result saturates at the limits of the 32-bit Windows types.
int _ttoi(LPCTSTR text);
LONG _ttol(LPCTSTR text);
LONGLONG _ttoi64(LPCTSTR text);
double _tstof(LPCTSTR text);
double _tcstod(LPCTSTR text, LPTSTR* end);
LONG _tcstol(LPCTSTR text, LPTSTR* end, int radix);
ULONG _tcstoul(LPCTSTR text, LPTSTR* end, int radix);

// Negative values get a minus sign in radix 10 only; other radixes show the
// 32-bit two's complement, as the C runtime does.
LPTSTR _itot(int value, LPTSTR buffer, int radix);
LPTSTR _ltot(LONG value, LPTSTR buffer, int radix);
LPTSTR _ultot(ULONG value, LPTSTR buffer, int radix);

TCHAR _totupper(TCHAR ch);
TCHAR _totlower(TCHAR ch);
int _istdigit(TCHAR ch);
int _istxdigit(TCHAR ch);
int _istspace(TCHAR ch);
int _istalpha(TCHAR ch);
int _istalnum(TCHAR ch);
int _istupper(TCHAR ch);
int _istlower(TCHAR ch);

namespace mfc {

// Text in the ANSI code page (Windows-1252) to UTF-16, as the narrow CString
// constructor and the %S/%hs conversions need it.
std::u16string AnsiToText(std::string_view bytes);

// One argument of a printf-style call, captured with its type so that the
// engine can honour the format even where Windows and Linux disagree on the
// size of a type (long is 64 bits here, 32 on Windows).
struct FormatValue {
  enum class Kind { Missing, Signed, Unsigned, Real, Pointer, WideText, NarrowText };
  Kind kind = Kind::Missing;
  union {
    int64_t i;
    uint64_t u;
    double d;
    const void* p;
    const char16_t* ws;
    const char* s;
  };
  FormatValue() : u(0) {}
};

template <class T>
FormatValue MakeFormatValue(const T& value) {
  using V = std::remove_cvref_t<T>;
  FormatValue out;
  if constexpr (requires { { value.GetString() } -> std::convertible_to<const char16_t*>; }) {
    out.kind = FormatValue::Kind::WideText;
    out.ws = value.GetString();
  } else if constexpr (std::is_same_v<V, std::u16string>) {
    out.kind = FormatValue::Kind::WideText;
    out.ws = value.c_str();
  } else if constexpr (std::is_array_v<V> || std::is_pointer_v<V>) {
    using E = std::remove_cv_t<std::remove_pointer_t<std::decay_t<V>>>;
    if constexpr (std::is_same_v<E, char16_t>) {
      out.kind = FormatValue::Kind::WideText;
      out.ws = value;
    } else if constexpr (std::is_same_v<E, char>) {
      out.kind = FormatValue::Kind::NarrowText;
      out.s = value;
    } else {
      out.kind = FormatValue::Kind::Pointer;
      out.p = static_cast<const void*>(value);
    }
  } else if constexpr (std::is_null_pointer_v<V>) {
    out.kind = FormatValue::Kind::Pointer;
    out.p = nullptr;
  } else if constexpr (std::is_enum_v<V>) {
    out.kind = FormatValue::Kind::Signed;
    out.i = static_cast<int64_t>(value);
  } else if constexpr (std::is_floating_point_v<V>) {
    out.kind = FormatValue::Kind::Real;
    out.d = static_cast<double>(value);
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
    out.kind = FormatValue::Kind::Signed;
    out.i = value;
  } else if constexpr (std::is_integral_v<V>) {
    out.kind = FormatValue::Kind::Unsigned;
    out.u = value;
  } else {
    static_assert(sizeof(V) == 0, "type cannot be passed to a printf-style format");
  }
  return out;
}

// The printf engine with the Windows Unicode rules: %s, %ls and %ws take
// UTF-16 text, %S and %hs narrow ANSI text; %c a UTF-16 unit, %C and %hc a
// narrow one; %I64, %I32, %I, %ll, %l, %h, %z size prefixes; %p prints the
// pointer as upper-case hex digits with no prefix.
std::u16string FormatValues(LPCTSTR format, std::span<const FormatValue> args);
std::u16string FormatVa(LPCTSTR format, va_list args);

template <class... Args>
std::u16string FormatText(LPCTSTR format, const Args&... args) {
  const std::array<FormatValue, sizeof...(Args)> values{MakeFormatValue(args)...};
  return FormatValues(format, values);
}

// Copies formatted text into a caller's buffer under the rules of
// _stprintf_s (truncate: -1 and an empty buffer) or _sntprintf (truncate:
// -1, no terminator).
int CopyFormatted(std::u16string_view text, LPTSTR buffer, size_t size, bool secure);

}  // namespace mfc

template <class... Args>
int _stprintf_s(LPTSTR buffer, size_t size, LPCTSTR format, const Args&... args) {
  return mfc::CopyFormatted(mfc::FormatText(format, args...), buffer, size, true);
}
template <size_t N, class... Args>
int _stprintf_s(TCHAR (&buffer)[N], LPCTSTR format, const Args&... args) {
  return mfc::CopyFormatted(mfc::FormatText(format, args...), buffer, N, true);
}
template <class... Args>
int _sntprintf(LPTSTR buffer, size_t count, LPCTSTR format, const Args&... args) {
  return mfc::CopyFormatted(mfc::FormatText(format, args...), buffer, count, false);
}
int _vstprintf_s(LPTSTR buffer, size_t size, LPCTSTR format, va_list args);
int _vsntprintf(LPTSTR buffer, size_t count, LPCTSTR format, va_list args);
