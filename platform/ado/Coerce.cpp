/*
 * Cells are converted in both directions between what a caller or the engine supplies and what a
 * column type holds. On the way in, CoerceToColumn picks a rule by column type, gets numbers
 * through CoercedNumberOf and raises an error when no conversion exists. On the way out,
 * NormalizeStored only adjusts numbers and passes other values through unchanged. NULL goes
 * through both untouched.
 */
#include "ado/Coerce.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "ado/Error.h"
#include "ado/OleDate.h"
#include "ado/TextCompare.h"
#include "win32/ClassicLocale.h"

namespace ado {
namespace {

[[noreturn]] void CannotConvert() {
  RaiseError(kErrMultipleStep, u"Multiple-step operation generated errors. Check each status value.", kFieldSource);
}

// The yes/no words are tried before number parsing, and true is -1. "True" therefore fits a signed
// integer column as -1, but an adUnsignedTinyInt column refuses it, since its range starts at 0.
std::optional<double> CoercedNumberOf(const Cell& v) {
  if (v.IsNumber()) return v.Number();
  if (!v.IsText()) return std::nullopt;
  if (EqualNoCase(v.Text(), u"True") || EqualNoCase(v.Text(), u"Yes")) return -1.0;
  if (EqualNoCase(v.Text(), u"False") || EqualNoCase(v.Text(), u"No")) return 0.0;
  return ParseNumber(v.Text());
}

// An integer already in range stays as it is (the setters' common case).
void Integer(Cell& v, double low, double high) {
  if (v.IsInteger()) {
    const double n = static_cast<double>(v.Integer());
    if (n < low || n > high) CannotConvert();
    return;
  }
  const auto n = CoercedNumberOf(v);
  // strtod also accepts texts such as "inf", which must be stopped before the cast to an integer.
  if (!n || !std::isfinite(*n)) CannotConvert();
  const double rounded = std::nearbyint(*n);  // default rounding: half to even
  // The range is checked after rounding: for a limit of 255, 255.4 becomes 255 and is stored,
  // while 255.5 becomes 256 and is refused.
  if (rounded < low || rounded > high) CannotConvert();
  v = Cell(static_cast<int64_t>(rounded));
}

// A number as the text a text column stores for it; a byte string has none.
std::u16string NumberAsText(const Cell& v) {
  if (v.IsInteger()) {
    const std::string s = std::to_string(v.Integer());
    return {s.begin(), s.end()};
  }
  if (v.IsReal()) {
    char buffer[40];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is stored as "0.3".
    std::snprintf(buffer, sizeof buffer, "%.15g", v.Real());
    return {buffer, buffer + std::char_traits<char>::length(buffer)};
  }
  CannotConvert();
}

}  // namespace

std::optional<double> ParseNumber(const std::u16string& text) {
  std::string s;
  for (char16_t c : text) {
    // Refused rather than narrowed, because a cast to char could turn another character into a
    // digit.
    if (c > 0x7F) return std::nullopt;
    s += static_cast<char>(c);
  }
  const char* begin = s.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // No digits were read, so an empty or blank text is no number rather than 0.
  if (end == begin) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end) return std::nullopt;
  return value;
}

double PointNumber(const char* text) {
  return strtod_l(text, nullptr, win32::ClassicLocale());
}

void CoerceToColumn(Cell& v, const FieldInfo& field) {
  if (v.IsNull()) return;
  const ColumnType& t = field.type;
  switch (t.type) {
    case adUnsignedTinyInt: return Integer(v, 0, 255);
    case adSmallInt: return Integer(v, -32768, 32767);
    case adInteger: return Integer(v, -2147483648.0, 2147483647.0);
    case adBoolean: {
      const auto n = CoercedNumberOf(v);
      if (!n) CannotConvert();
      const int64_t stored = *n != 0 ? -1 : 0;
      // Any non-zero number becomes -1, so 5 is rewritten; an integer -1 or 0 already has its
      // stored form and is not assigned again.
      if (!v.IsInteger() || v.Integer() != stored) v = Cell(stored);
      return;
    }
    case adSingle: {
      const auto n = CoercedNumberOf(v);
      if (!n || std::fabs(*n) > std::numeric_limits<float>::max()) CannotConvert();
      // The trip through float drops the digits a single cannot hold, so the cell has the value
      // the column will give back.
      v = Cell(static_cast<double>(static_cast<float>(*n)));
      return;
    }
    case adDouble:
    case adNumeric: {
      if (v.IsReal()) return;
      const auto n = CoercedNumberOf(v);
      if (!n) CannotConvert();
      v = Cell(*n);
      return;
    }
    case adCurrency: {
      const auto n = CoercedNumberOf(v);
      if (!n) CannotConvert();
      // Scaled, rounded and scaled back: 1.23456 becomes 12345.6, then 12346, then 1.2346.
      v = Cell(std::nearbyint(*n * 10000.0) / 10000.0);
      return;
    }
    case adDate: {
      if (v.IsReal()) return;
      if (v.IsInteger()) {
        v = Cell(v.Number());
        return;
      }
      if (!v.IsText()) CannotConvert();
      const auto date = ParseDateText(v.Text());
      if (!date) CannotConvert();
      v = Cell(*date);
      return;
    }
    case adVarWChar:
    case adWChar:
    case adLongVarWChar:
    case adGUID: {
      if (!v.IsText()) v = Cell(NumberAsText(v));
      // The size counts UTF-16 units, so a character outside the basic plane takes two. Long texts
      // and GUIDs have no size check here.
      if ((t.type == adVarWChar || t.type == adWChar) && static_cast<int>(v.Text().size()) > t.size)
        RaiseError(kErrFieldTooSmall, kFieldTooSmallText);
      return;
    }
    case adVarBinary:
    case adLongVarBinary:
      if (!v.IsBlob()) CannotConvert();
      if (t.type == adVarBinary && static_cast<int>(v.Bytes().size()) > t.size)
        RaiseError(kErrFieldTooSmall, u"The field is too small to accept the amount of data you attempted to add.");
      return;
    default:
      return;
  }
}

Cell NormalizeStored(const Cell& stored, const ColumnType& type) {
  if (stored.IsNull()) return stored;
  switch (type.type) {
    case adBoolean:
      if (stored.IsNumber()) return Cell(int64_t{stored.Number() != 0 ? -1 : 0});
      return stored;
    case adUnsignedTinyInt:
    case adSmallInt:
    case adInteger:
      // Rounds half to even, as Integer does on writing, but without a range check, so reading
      // raises no conversion error.
      if (stored.IsReal()) return Cell(static_cast<int64_t>(std::nearbyint(stored.Real())));
      return stored;
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDate:
    case adNumeric:
      if (stored.IsInteger()) return Cell(static_cast<double>(stored.Integer()));
      return stored;
    default:
      return stored;
  }
}

}  // namespace ado
