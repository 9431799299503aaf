// Exact decimal numbers behind the VARIANT conversions: texts parse into
// digits and a power of ten, so currency, decimal and integer results are
// rounded once, half to even, as OLE automation rounds them.
#pragma once

#include <string>
#include <string_view>

#include "com/ComTypes.h"

namespace com {

using UInt128 = unsigned __int128;

// value = (negative ? -1 : 1) * digits * 10^exponent. `digits` holds no
// leading zeros; an empty `digits` is zero.
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

DecimalNumber NumberFromInteger(bool negative, UInt128 magnitude, int exponent = 0);
DecimalNumber NumberFromSigned(int64_t value);
// The value rounded to `significant` digits, trailing zeros dropped.
DecimalNumber NumberFromReal(double value, int significant);

// Leading and trailing blanks, a sign, thousands separators between the
// digits of the integer part, a decimal separator and an exponent.
bool ParseNumber(std::u16string_view text, std::u16string_view decimal,
                 std::u16string_view thousands, DecimalNumber& number);

// |number| * 10^scale rounded half to even into `magnitude`;
// DISP_E_OVERFLOW above `limit`.
HRESULT ScaleMagnitude(const DecimalNumber& number, int scale, UInt128 limit, UInt128& magnitude);
// The nearest double; DISP_E_OVERFLOW when it exceeds the double range.
HRESULT NumberToReal(const DecimalNumber& number, double& value);

HRESULT NumberToDecimal(const DecimalNumber& number, DECIMAL& value);
// E_INVALIDARG for a scale above 28.
HRESULT DecimalToNumber(const DECIMAL& value, DecimalNumber& number);

double RoundHalfEven(double value);

// Up to `significant` digits in the style of printf's %G, with the given
// decimal separator ("0.1", "1E+20", "1.5E-05").
std::u16string FormatReal(double value, int significant, std::u16string_view decimal);
// magnitude / 10^scale with the trailing zeros of the fraction dropped.
std::u16string FormatScaled(bool negative, UInt128 magnitude, int scale, std::u16string_view decimal);

}  // namespace com
