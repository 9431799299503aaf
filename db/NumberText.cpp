#include "db/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

CString FromAscii(const std::string& text) { return CString(text.c_str()); }

// The C library writes the numeric locale's point, which the program takes
// from the user: a comma in many languages.
char DecimalPoint() { return *std::localeconv()->decimal_point; }

// Adds the point when the digits have none, or drops the zeros that end the
// fraction, keeping the point itself.
void TrimFraction(std::string& digits) {
  const char point = DecimalPoint();
  if (digits.find(point) == std::string::npos) {
    digits += point;
    return;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

CString IntToText(int value) { return FromAscii(std::to_string(value)); }
CString LongToText(long value) { return FromAscii(std::to_string(static_cast<int32_t>(value))); }
CString ULongToText(unsigned long value) { return FromAscii(std::to_string(static_cast<uint32_t>(value))); }
CString FloatToText(float value) { return DoubleToText(value, 10); }

CString DoubleToText(double value, int digits) {
  if (!std::isfinite(value)) return FromAscii(std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
  if (digits < 1) digits = 1;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  std::string scientific = buffer;
  const size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  if (value == 0.0 || (exponent >= -1 && exponent <= digits - 1)) {
    std::snprintf(buffer, sizeof buffer, "%.*f", value == 0.0 ? digits - 1 : digits - 1 - exponent, value);
    std::string fixed = buffer;
    TrimFraction(fixed);
    return FromAscii(fixed);
  }
  std::string mantissa = scientific.substr(0, e);
  TrimFraction(mantissa);
  std::snprintf(buffer, sizeof buffer, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return FromAscii(mantissa + buffer);
}
