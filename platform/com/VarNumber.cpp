/*
 * Converts between text, integers, doubles and DECIMAL by way of one common form, DecimalNumber: a
 * sign, a string of decimal digits and a power of ten, so that 12.5 is 125 with exponent -1.
 * Numbers enter that form without leading zeros, and zero has an empty digit string.
 * ScaleMagnitude turns it into a whole number under a limit, rounding half to even, and
 * NumberToDecimal builds on that. FormatReal and FormatScaled skip the common form and write text
 * straight from a double or a scaled integer.
 */
#include "com/VarNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace com {
namespace {

constexpr int kMaxDecimalScale = 28;
// The 96 bits that a DECIMAL holds in Hi32 and Lo64.
constexpr UInt128 kMaxDecimalMantissa = (UInt128(1) << 96) - 1;
// Exponents beyond this make every finite result zero or an overflow.
constexpr int kExponentClamp = 100000;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u202F'; }

// Locales that group with a (non-breaking) space also take a plain space.
bool MatchesSeparator(std::u16string_view text, size_t at, std::u16string_view separator, size_t& length) {
  if (separator.empty()) return false;
  if (text.substr(at).starts_with(separator)) {
    length = separator.size();
    return true;
  }
  if (separator.size() == 1 && IsBlank(separator[0]) && at < text.size() && IsBlank(text[at])) {
    length = 1;
    return true;
  }
  return false;
}

// The exponent stays as it is, since it counts from the right-hand end. Zero ends up with no
// digits at all.
void DropLeadingZeros(DecimalNumber& number) {
  const size_t first = number.digits.find_first_not_of('0');
  number.digits.erase(0, first == std::string::npos ? number.digits.size() : first);
}

std::string MagnitudeDigits(UInt128 magnitude) {
  std::string digits;
  while (magnitude != 0) {
    digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

bool AppendDigit(UInt128& value, int digit, UInt128 limit) {
  // Tests before multiplying, so value cannot wrap. With limit 255 and value 25, digit 5 passes
  // because (255 - 5) / 10 is 25, and digit 6 fails because (255 - 6) / 10 is 24.
  if (UInt128(digit) > limit || value > (limit - digit) / 10) return false;
  value = value * 10 + digit;
  return true;
}

// Whether dropping digits[keep..] rounds the kept part up (half to even).
bool RoundsUp(const std::string& digits, long keep, bool keptIsOdd) {
  // A negative keep means that the first dropped place is a zero in front of the digits, so what
  // is dropped is under a half.
  if (keep < 0 || static_cast<size_t>(keep) >= digits.size()) return false;
  const char first = digits[keep];
  if (first != '5') return first > '5';
  // An exact half goes to the even neighbour: cut to one digit, 25 gives 2 and 35 gives 4, but 251
  // is over the half and gives 3.
  const bool tail = digits.find_first_not_of('0', keep + 1) != std::string::npos;
  return tail || keptIsOdd;
}

std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

DecimalNumber NumberFromInteger(bool negative, UInt128 magnitude, int exponent) {
  DecimalNumber number;
  number.digits = MagnitudeDigits(magnitude);
  number.negative = negative && magnitude != 0;
  number.exponent = exponent;
  return number;
}

DecimalNumber NumberFromSigned(int64_t value) {
  // Widened before negating, because the magnitude of the smallest int64_t, 2^63, does not fit in
  // int64_t.
  const UInt128 magnitude = value < 0 ? UInt128(0) - static_cast<UInt128>(static_cast<__int128>(value))
                                      : static_cast<UInt128>(value);
  return NumberFromInteger(value < 0, magnitude);
}

DecimalNumber NumberFromReal(double value, int significant) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                    significant - 1);
  DecimalNumber number;
  const std::u16string text = Widen(std::string_view(buffer, result.ptr - buffer));
  ParseNumber(text, u".", u"", number);
  const size_t last = number.digits.find_last_not_of('0');
  const size_t keep = last == std::string::npos ? 0 : last + 1;
  // Each zero taken off the end raises the exponent by one. 1500 at 15 significant digits arrives
  // as 15 and thirteen zeros with exponent -11, and ends as 15 with exponent 2.
  number.exponent += static_cast<int>(number.digits.size() - keep);
  number.digits.resize(keep);
  if (number.digits.empty()) number = DecimalNumber{};
  return number;
}

bool ParseNumber(std::u16string_view text, std::u16string_view decimal, std::u16string_view thousands,
                 DecimalNumber& number) {
  DecimalNumber parsed;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) parsed.negative = text[i++] == u'-';

  size_t digitCount = 0;
  size_t separatorLength = 0;
  while (i < n) {
    // A thousands separator is skipped only between two digits, and the length of a group is not
    // checked: with a comma as separator, 1,2,3 reads as 123.
    if (IsDigit(text[i])) {
      parsed.digits += static_cast<char>(text[i++]);
      ++digitCount;
    } else if (digitCount > 0 && MatchesSeparator(text, i, thousands, separatorLength) &&
               i + separatorLength < n && IsDigit(text[i + separatorLength])) {
      i += separatorLength;
    } else {
      break;
    }
  }
  if (MatchesSeparator(text, i, decimal, separatorLength)) {
    i += separatorLength;
    while (i < n && IsDigit(text[i])) {
      parsed.digits += static_cast<char>(text[i++]);
      // Each decimal place lowers the exponent, so 1.25 becomes 125 with exponent -2.
      --parsed.exponent;
      ++digitCount;
    }
  }
  if (digitCount == 0) return false;

  const bool exponentMark = i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D');
  if (exponentMark) {
    size_t j = i + 1;
    bool negativeExponent = false;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) negativeExponent = text[j++] == u'-';
    if (j >= n || !IsDigit(text[j])) return false;
    int exponent = 0;
    while (j < n && IsDigit(text[j])) exponent = std::min(exponent * 10 + (text[j++] - u'0'), kExponentClamp);
    parsed.exponent += negativeExponent ? -exponent : exponent;
    i = j;
  }
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return false;

  DropLeadingZeros(parsed);
  if (parsed.digits.empty()) parsed.negative = false;
  // The caller's number changes only when the whole text has been accepted.
  number = std::move(parsed);
  return true;
}

// Gives the value times ten to the power of scale, without its sign, as a whole number up to
// limit. 12.345 is 12345 with exponent -3; at scale 2 the shift is -1, so 1234 is kept, and the
// dropped 5, an exact half, leaves the even 1234 as it is.
HRESULT ScaleMagnitude(const DecimalNumber& number, int scale, UInt128 limit, UInt128& magnitude) {
  const std::string& digits = number.digits;
  const long shift = static_cast<long>(number.exponent) + scale;
  const long keep = shift >= 0 ? static_cast<long>(digits.size()) : static_cast<long>(digits.size()) + shift;
  UInt128 value = 0;
  for (long i = 0; i < keep; ++i) {
    if (!AppendDigit(value, digits[i] - '0', limit)) return DISP_E_OVERFLOW;
  }
  for (long i = 0; shift > 0 && i < shift; ++i) {
    if (!AppendDigit(value, 0, limit)) return DISP_E_OVERFLOW;
  }
  if (RoundsUp(digits, keep, (value & 1) != 0)) {
    if (value == limit) return DISP_E_OVERFLOW;
    ++value;
  }
  magnitude = value;
  return S_OK;
}

HRESULT NumberToReal(const DecimalNumber& number, double& value) {
  if (number.digits.empty()) {
    value = 0.0;
    return S_OK;
  }
  // from_chars reads a form without a point, such as 15e2, and does not depend on the C locale.
  const std::string text = number.digits + "e" + std::to_string(number.exponent);
  double parsed = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: tell overflow from underflow.
    if (static_cast<long>(number.digits.size()) + number.exponent > 0) return DISP_E_OVERFLOW;
    parsed = 0.0;
  }
  value = number.negative ? -parsed : parsed;
  return S_OK;
}

HRESULT NumberToDecimal(const DecimalNumber& number, DECIMAL& value) {
  int scale = std::clamp(-number.exponent, 0, kMaxDecimalScale);
  UInt128 magnitude = 0;
  // Precision beyond 96 bits is given up from the right, as far as scale 0.
  while (FAILED(ScaleMagnitude(number, scale, kMaxDecimalMantissa, magnitude))) {
    if (scale == 0) return DISP_E_OVERFLOW;
    // Each try starts again from the full digits, so the value is rounded once and not once per
    // step.
    --scale;
  }
  value = DECIMAL{};
  value.scale = static_cast<BYTE>(scale);
  // A negative value that was rounded to zero loses its sign.
  value.sign = number.negative && magnitude != 0 ? DECIMAL_NEG : 0;
  value.Hi32 = static_cast<ULONG>(magnitude >> 64);
  value.Lo64 = static_cast<ULONGLONG>(magnitude);
  return S_OK;
}

HRESULT DecimalToNumber(const DECIMAL& value, DecimalNumber& number) {
  if (value.scale > kMaxDecimalScale) return E_INVALIDARG;
  const UInt128 magnitude = (UInt128(value.Hi32) << 64) | value.Lo64;
  number = NumberFromInteger((value.sign & DECIMAL_NEG) != 0, magnitude, -value.scale);
  return S_OK;
}

double RoundHalfEven(double value) {
  // Taking the floor keeps the fraction from being negative: -2.5 has floor -3 and fraction 0.5,
  // and as -3 is odd the result is -2.
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5) return floor + 1.0;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::u16string FormatReal(double value, int significant, std::u16string_view decimal) {
  if (value == 0.0) value = 0.0;  // no "-0"
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
  std::u16string text;
  for (const char* p = buffer; p != result.ptr; ++p) {
    if (*p == '.') {
      text += decimal;
    } else {
      text += static_cast<char16_t>(*p == 'e' ? 'E' : *p);
    }
  }
  return text;
}

std::u16string FormatScaled(bool negative, UInt128 magnitude, int scale, std::u16string_view decimal) {
  std::string digits = MagnitudeDigits(magnitude);
  // Pads so that a digit is left before the decimal separator: 5 at scale 3 becomes 0005 and
  // prints as 0.005.
  if (digits.size() <= static_cast<size_t>(scale)) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - scale);
  std::string fraction = digits.substr(digits.size() - scale);
  // For a fraction of zeros only, find_last_not_of gives npos, and npos + 1 is 0, which erases all
  // of it: 1500 at scale 2 prints as 15.
  fraction.erase(fraction.find_last_not_of('0') + 1);

  std::u16string text = negative && magnitude != 0 ? u"-" : u"";
  text += Widen(whole);
  if (!fraction.empty()) {
    text += decimal;
    text += Widen(fraction);
  }
  return text;
}

}  // namespace com
