/*
 * Implements the Windows TCHAR string functions on UTF-16 units: bounded copies, comparison,
 * search, number conversion, character classes and the final copy of formatted text. The number
 * parsers share one path: the leading ASCII is copied to a narrow string, the C library converts
 * it under win32::ClassicLocale, and the stopping offset is mapped back to the caller's text.
 * Results meant for 32 bits are then range checked. Two case mapping functions also drive the
 * case-blind comparisons and the letter tests, so changing a range there changes those as well.
 */
#include "mfc/TCharHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "win32/ClassicLocale.h"
#include "win32/CodePage.h"

namespace {

// Latin Extended-A pairs its cases in three runs: upper case on the even
// code point in 0100-0137 and 014A-0177, on the odd one in 0139-0148 and
// 0179-017E.
bool InEvenUpperRun(char16_t c) {
  return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481) ||
         (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
}

bool InOddUpperRun(char16_t c) {
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x4C1 && c <= 0x4CE);
}

// Maps one unit at a time and returns anything without a mapping, surrogates included, unchanged.
// The exceptions must be tested before the runs: 0x130 lies in an even run but lowers to a plain
// i, whereas 0x100 simply becomes 0x101.
char16_t LowerOf(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x130) return u'i';
  if (c == 0x178) return 0xFF;
  if (c == 0x4C0) return 0x4CF;
  if (InEvenUpperRun(c)) return (c % 2 == 0 && c != 0x130) ? c + 1 : c;
  if (InOddUpperRun(c)) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  return c;
}

// Not an exact inverse of LowerOf: 0x131, 0x17F and the final sigma 0x3C2 share their upper case
// with another letter, so a round trip can end on a different unit.
char16_t UpperOf(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return u'I';
  if (c == 0x17F) return u'S';
  if (c == 0x4CF) return 0x4C0;
  if (InEvenUpperRun(c)) return (c % 2 == 1 && c != 0x131) ? c - 1 : c;
  if (InOddUpperRun(c)) return (c % 2 == 0) ? c - 1 : c;
  if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 32;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
  return c;
}

// The parsers work on the leading ASCII run of the text (after white
// space): no number continues past a non-ASCII unit, and the byte offsets of
// the copy are the unit offsets of the original.
struct NarrowRun {
  LPCTSTR start;
  std::string bytes;
};

// _istspace also accepts no-break and ideographic spaces, so a number after them is still found. A
// null text gives an empty run, which the parsers turn into 0.
NarrowRun LeadingAscii(LPCTSTR text) {
  NarrowRun run{text, {}};
  if (text == nullptr) return run;
  while (*run.start != 0 && _istspace(*run.start)) ++run.start;
  for (LPCTSTR p = run.start; *p != 0 && *p < 0x80; ++p) run.bytes += static_cast<char>(*p);
  return run;
}

// When nothing was converted the end is the original text, before any skipped white space. For "
// 42x" the run starts at offset 2 and uses 2 bytes, so the end points at the x, offset 4.
void SetEnd(LPTSTR* end, const NarrowRun& run, const char* narrowEnd, LPCTSTR text) {
  if (end == nullptr) return;
  const size_t used = narrowEnd - run.bytes.c_str();
  *end = const_cast<LPTSTR>(used == 0 ? text : run.start + used);
}

// strtoll_l itself clamps to the 64-bit limits and sets ERANGE; narrower results are checked by
// the callers.
long long ParseSigned(LPCTSTR text, LPTSTR* end, int radix) {
  const NarrowRun run = LeadingAscii(text);
  char* narrowEnd = nullptr;
  const long long value = strtoll_l(run.bytes.c_str(), &narrowEnd, radix, win32::ClassicLocale());
  SetEnd(end, run, narrowEnd, text);
  return value;
}

// Clamps instead of wrapping: 3000000000 as int32_t gives 2147483647 and sets ERANGE.
template <class T>
T Saturate(long long value) {
  if (value > std::numeric_limits<T>::max()) {
    errno = ERANGE;
    return std::numeric_limits<T>::max();
  }
  if (value < std::numeric_limits<T>::min()) {
    errno = ERANGE;
    return std::numeric_limits<T>::min();
  }
  return static_cast<T>(value);
}

// Digits come out lowest first, so they are collected and then written in reverse. The do loop
// makes 0 print as "0". The buffer's size is not passed in: radix 2 can need 33 units, 32 digits
// and the terminator.
LPTSTR WriteUnsigned(uint32_t value, bool negative, LPTSTR buffer, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  char16_t digits[40];
  int count = 0;
  do {
    const unsigned digit = value % radix;
    digits[count++] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    value /= radix;
  } while (value != 0);
  LPTSTR out = buffer;
  if (negative) *out++ = u'-';
  while (count > 0) *out++ = digits[--count];
  *out = 0;
  return buffer;
}

// Only radix 10 shows a sign; -1 in radix 16 is "ffffffff". Negating in unsigned arithmetic gives
// the lowest int32_t its magnitude 2147483648 without overflow.
LPTSTR WriteSigned(int32_t value, LPTSTR buffer, int radix) {
  const bool negative = radix == 10 && value < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return WriteUnsigned(magnitude, negative, buffer, radix);
}

template <class Fold>
int CompareUnits(LPCTSTR a, LPCTSTR b, size_t count, Fold fold) {
  for (size_t i = 0; i < count; ++i) {
    const char16_t ca = fold(a[i]);
    const char16_t cb = fold(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both units are equal here, so a zero means both texts ended together. This is what stops the
    // callers that pass SIZE_MAX.
    if (ca == 0) return 0;
  }
  return 0;
}

char16_t Same(char16_t c) { return c; }

}  // namespace

size_t _tcslen(LPCTSTR text) { return std::char_traits<char16_t>::length(text); }

size_t _tcsnlen(LPCTSTR text, size_t maxCount) {
  size_t n = 0;
  while (n < maxCount && text[n] != 0) ++n;
  return n;
}

errno_t _tcscpy_s(LPTSTR dest, size_t destSize, LPCTSTR src) {
  if (dest == nullptr || destSize == 0) return EINVAL;
  if (src == nullptr) {
    dest[0] = 0;
    return EINVAL;
  }
  const size_t length = _tcslen(src);
  // The terminator needs a place too: 4 units of text require a destSize of at least 5.
  if (length >= destSize) {
    dest[0] = 0;
    return ERANGE;
  }
  std::copy_n(src, length + 1, dest);
  return 0;
}

errno_t _tcscat_s(LPTSTR dest, size_t destSize, LPCTSTR src) {
  if (dest == nullptr || destSize == 0) return EINVAL;
  const size_t used = _tcsnlen(dest, destSize);
  // No terminator within destSize means there is no text to append to; the buffer is left as it
  // was.
  if (used == destSize) return EINVAL;
  const errno_t result = _tcscpy_s(dest + used, destSize - used, src);
  // The failed copy cleared only the unit at the join, so the old text must be emptied here as
  // well.
  if (result != 0) dest[0] = 0;
  return result;
}

// Writes exactly count units: shorter text is padded with zeros, but text of count units or more
// is left without a terminator.
LPTSTR _tcsncpy(LPTSTR dest, LPCTSTR src, size_t count) {
  const size_t length = _tcsnlen(src, count);
  std::copy_n(src, length, dest);
  std::fill(dest + length, dest + count, u'\0');
  return dest;
}

errno_t _tcsncpy_s(LPTSTR dest, size_t destSize, LPCTSTR src, size_t count) {
  if (dest == nullptr || destSize == 0) return EINVAL;
  if (src == nullptr) {
    dest[0] = 0;
    return EINVAL;
  }
  size_t length = _tcsnlen(src, count);
  if (length >= destSize) {
    // With destSize 4 and "hello", _TRUNCATE stores "hel", while a count of 5 empties the buffer
    // and returns ERANGE. A count of 3 fits either way.
    if (count != _TRUNCATE) {
      dest[0] = 0;
      return ERANGE;
    }
    length = destSize - 1;
  }
  std::copy_n(src, length, dest);
  dest[length] = 0;
  return 0;
}

int _tcscmp(LPCTSTR a, LPCTSTR b) { return CompareUnits(a, b, SIZE_MAX, Same); }
// Folding to lower case also settles the order against punctuation: '_' (0x5F) goes before 'A',
// which is compared as 0x61.
int _tcsicmp(LPCTSTR a, LPCTSTR b) { return CompareUnits(a, b, SIZE_MAX, LowerOf); }
int _tcsncmp(LPCTSTR a, LPCTSTR b, size_t count) { return CompareUnits(a, b, count, Same); }
int _tcsnicmp(LPCTSTR a, LPCTSTR b, size_t count) { return CompareUnits(a, b, count, LowerOf); }

LPCTSTR _tcschr(LPCTSTR text, TCHAR ch) {
  for (;; ++text) {
    // Tested before the end check so that searching for 0 finds the terminator; _tcsrchr keeps the
    // same order.
    if (*text == ch) return text;
    if (*text == 0) return nullptr;
  }
}

LPCTSTR _tcsrchr(LPCTSTR text, TCHAR ch) {
  LPCTSTR found = nullptr;
  for (;; ++text) {
    if (*text == ch) found = text;
    if (*text == 0) return found;
  }
}

// An empty sub matches at the start and returns text itself.
LPCTSTR _tcsstr(LPCTSTR text, LPCTSTR sub) {
  const std::u16string_view haystack(text);
  const size_t at = haystack.find(sub);
  return at == std::u16string_view::npos ? nullptr : text + at;
}

int _ttoi(LPCTSTR text) { return Saturate<int32_t>(ParseSigned(text, nullptr, 10)); }
LONG _ttol(LPCTSTR text) { return Saturate<int32_t>(ParseSigned(text, nullptr, 10)); }
LONGLONG _ttoi64(LPCTSTR text) { return ParseSigned(text, nullptr, 10); }

LONG _tcstol(LPCTSTR text, LPTSTR* end, int radix) { return Saturate<int32_t>(ParseSigned(text, end, radix)); }

ULONG _tcstoul(LPCTSTR text, LPTSTR* end, int radix) {
  // Like strtoul, a leading minus negates the value in unsigned arithmetic.
  const long long value = ParseSigned(text, end, radix);
  constexpr long long kMax = std::numeric_limits<uint32_t>::max();
  // The range is symmetric because of the minus rule: "-1" yields 4294967295 and "-4294967295"
  // yields 1, while one step further either way is out of range.
  if (value > kMax || value < -kMax) {
    errno = ERANGE;
    return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<ULONG>(value);
}

double _tcstod(LPCTSTR text, LPTSTR* end) {
  const NarrowRun run = LeadingAscii(text);
  char* narrowEnd = nullptr;
  const double value = strtod_l(run.bytes.c_str(), &narrowEnd, win32::ClassicLocale());
  SetEnd(end, run, narrowEnd, text);
  return value;
}

double _tstof(LPCTSTR text) { return _tcstod(text, nullptr); }

LPTSTR _itot(int value, LPTSTR buffer, int radix) { return WriteSigned(value, buffer, radix); }
LPTSTR _ltot(LONG value, LPTSTR buffer, int radix) { return WriteSigned(value, buffer, radix); }
LPTSTR _ultot(ULONG value, LPTSTR buffer, int radix) { return WriteUnsigned(value, false, buffer, radix); }

TCHAR _totupper(TCHAR ch) { return UpperOf(ch); }
TCHAR _totlower(TCHAR ch) { return LowerOf(ch); }
int _istdigit(TCHAR ch) { return ch >= u'0' && ch <= u'9'; }
int _istxdigit(TCHAR ch) { return _istdigit(ch) || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F'); }
// A letter counts as upper case when LowerOf changes it, so the class follows the mapping ranges.
int _istupper(TCHAR ch) { return LowerOf(ch) != ch; }
// 0xDF is a lower case letter without a mapping in UpperOf, so it has to be named.
int _istlower(TCHAR ch) { return UpperOf(ch) != ch || ch == 0xDF; }
int _istalnum(TCHAR ch) { return _istalpha(ch) || _istdigit(ch); }

int _istspace(TCHAR ch) {
  return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0xA0 || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) ||
         ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

int _istalpha(TCHAR ch) {
  if (ch < 0x80) return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
  if (ch < 0x100) return ch == 0xAA || ch == 0xB5 || ch == 0xBA || (ch >= 0xC0 && ch != 0xD7 && ch != 0xF7);
  if (ch < 0x2B0) return 1;  // Latin Extended-A/B and IPA are letters throughout
  // Covers the cased letters beyond Latin, such as Greek and Cyrillic; the ranges below add
  // scripts that have no case.
  if (LowerOf(ch) != ch || UpperOf(ch) != ch) return 1;
  return (ch >= 0x5D0 && ch <= 0x5EA) || (ch >= 0x620 && ch <= 0x64A) || (ch >= 0x3041 && ch <= 0x30FF) ||
         (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7A3);
}

namespace mfc {

std::u16string AnsiToText(std::string_view bytes) { return win32::FromCodePage(bytes, CP_ACP); }

// Both modes store the terminator and return the length when the text fits. Otherwise secure
// empties the buffer and returns -1, while the other mode fills it without a terminator: with size
// 4, "abcd" returns 4 and "abcde" stores "abcd" and returns -1.
int CopyFormatted(std::u16string_view text, LPTSTR buffer, size_t size, bool secure) {
  if (buffer == nullptr || size == 0) return -1;
  if (text.size() < size) {
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
  }
  if (secure) {
    buffer[0] = 0;
    return -1;
  }
  std::copy_n(text.begin(), size, buffer);
  return text.size() == size ? static_cast<int>(size) : -1;
}

}  // namespace mfc

// The whole text is built before the copy, so the buffer itself may be among the arguments.
int _vstprintf_s(LPTSTR buffer, size_t size, LPCTSTR format, va_list args) {
  return mfc::CopyFormatted(mfc::FormatVa(format, args), buffer, size, true);
}

int _vsntprintf(LPTSTR buffer, size_t count, LPCTSTR format, va_list args) {
  return mfc::CopyFormatted(mfc::FormatVa(format, args), buffer, count, false);
}
