// GetCurrencyFormat: an invariant number text written as money.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "win32/Locale.h"
#include "win32/LocaleData.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

// Windows' orders, with "$" for the symbol, "n" for the number and "-" for
// the sign.
constexpr std::array<std::u16string_view, 4> kPositiveOrders = {u"$n", u"n$", u"$ n", u"n $"};
// The place in the table is the order number itself, so entries must not be moved: order 0 writes
// ($n) and order 1 writes -$n.
constexpr std::array<std::u16string_view, 16> kNegativeOrders = {
    u"($n)", u"-$n", u"$-n", u"$n-", u"(n$)", u"-n$", u"n-$", u"n$-",
    u"-n $", u"-$ n", u"n $-", u"$ n-", u"$ -n", u"n- $", u"($ n)", u"(n $)"};

// The common form of a locale's currency and a caller's CURRENCYFMT. FormatMoney uses the two
// orders as table indexes without checking them, so they must be in range by then.
struct MoneyStyle {
  std::u16string symbol;
  std::u16string decimal;
  std::u16string thousand;
  unsigned digits = 2;
  bool leadingZero = true;
  // One group size for the whole number; 0 turns grouping off.
  unsigned grouping = 3;
  unsigned positiveOrder = 0;
  unsigned negativeOrder = 0;
};

// The digits of an invariant number text, split at the decimal point.
struct ParsedNumber {
  bool negative = false;
  std::u16string whole;
  std::u16string fraction;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Either side of the point may be empty, but not both: .5 and 5. pass, while a lone minus sign or
// point is refused. A second point falls into the fraction and fails the digit test, as do spaces
// and a plus sign.
std::optional<ParsedNumber> ParseNumber(std::u16string_view text) {
  ParsedNumber number;
  if (!text.empty() && text.front() == u'-') {
    number.negative = true;
    text.remove_prefix(1);
  }
  const size_t point = text.find(u'.');
  const std::u16string_view whole = text.substr(0, point);
  const std::u16string_view fraction = point == std::u16string_view::npos ? std::u16string_view() : text.substr(point + 1);
  const auto allDigits = [](std::u16string_view part) {
    for (char16_t c : part) {
      if (!IsDigit(c)) return false;
    }
    return true;
  };
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!allDigits(whole) || !allDigits(fraction)) return std::nullopt;
  number.whole = whole;
  number.fraction = fraction;
  return number;
}

// Adds one unit in the last place of a run of decimal digits; answers the
// carry out of the first digit.
bool Increment(std::u16string& digits) {
  // Works from the last digit and stops at the first that is not 9: 199 becomes 200, while 99
  // becomes 00 with a carry. An empty run also answers a carry, which Round depends on.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != u'9') {
      ++*it;
      return false;
    }
    *it = u'0';
  }
  return true;
}

// Rounds half away from zero to the given number of fraction digits.
void Round(ParsedNumber& number, unsigned digits) {
  // Must be decided before the resize, which cuts off the digit it looks at.
  const bool roundUp = number.fraction.size() > digits && number.fraction[digits] >= u'5';
  // Also pads a short fraction with zeros, so 5 becomes 50 for two digits.
  number.fraction.resize(digits, u'0');
  if (!roundUp) return;
  // The whole part is touched only when the fraction carries: 9.995 to two digits turns 99 into
  // 00, then 9 into 0, and the new 1 makes 10.00. With no fraction digits the empty fraction
  // carries straight into the whole part.
  if (Increment(number.fraction) && Increment(number.whole)) number.whole.insert(number.whole.begin(), u'1');
}

std::u16string Grouped(const std::u16string& whole, const MoneyStyle& style) {
  if (style.grouping == 0 || whole.size() <= style.grouping) return whole;
  std::u16string out;
  // The first group takes the remainder, or a full group when there is none: 1234567 in threes
  // starts with 1, then 234 and 567.
  const size_t first = whole.size() % style.grouping == 0 ? style.grouping : whole.size() % style.grouping;
  out += whole.substr(0, first);
  for (size_t i = first; i < whole.size(); i += style.grouping) out += style.thousand + whole.substr(i, style.grouping);
  return out;
}

// The digits of an amount already rounded to the currency's digits.
std::u16string Amount(ParsedNumber number, const MoneyStyle& style) {
  // Leading zeros go first so that they are not grouped. A whole part of zeros alone finds no
  // other digit and is erased completely, which leaves the choice between 0.50 and .50 to
  // leadingZero.
  number.whole.erase(0, number.whole.find_first_not_of(u'0'));
  std::u16string text = number.whole.empty() && style.leadingZero ? u"0" : Grouped(number.whole, style);
  if (style.digits > 0) text += style.decimal + number.fraction;
  return text;
}

bool IsZero(const ParsedNumber& rounded) {
  return rounded.whole.find_first_not_of(u'0') == std::u16string::npos &&
         rounded.fraction.find_first_not_of(u'0') == std::u16string::npos;
}

std::u16string FormatMoney(const ParsedNumber& number, const MoneyStyle& style) {
  ParsedNumber rounded = number;
  Round(rounded, style.digits);
  // The sign is judged after rounding, so -0.001 to two digits is written as a plain zero, without
  // a minus or brackets.
  const bool negative = number.negative && !IsZero(rounded);
  const std::u16string_view order = negative ? kNegativeOrders[style.negativeOrder] : kPositiveOrders[style.positiveOrder];
  std::u16string text;
  // Only the order is scanned, not the text put in, so a currency symbol that contains an n is
  // left alone.
  for (char16_t c : order) {
    if (c == u'$') {
      text += style.symbol;
    } else if (c == u'n') {
      text += Amount(rounded, style);
    } else {
      text += c;
    }
  }
  return text;
}

MoneyStyle MoneyStyleOf(const LocaleCurrency& money) {
  return {money.symbol,
          money.decimal,
          money.thousand,
          static_cast<unsigned>(money.digits),
          true,
          3,
          static_cast<unsigned>(money.positiveOrder),
          static_cast<unsigned>(money.negativeOrder)};
}

// Keeps the orders inside their tables and null pointers away from the strings built below.
std::optional<MoneyStyle> MoneyStyleOf(const CURRENCYFMT& format) {
  if (format.NumDigits > 9 || format.PositiveOrder >= kPositiveOrders.size() ||
      format.NegativeOrder >= kNegativeOrders.size() || !format.lpDecimalSep || !format.lpThousandSep ||
      !format.lpCurrencySymbol) {
    return std::nullopt;
  }
  return MoneyStyle{format.lpCurrencySymbol, format.lpDecimalSep, format.lpThousandSep, format.NumDigits,
                    format.LeadingZero != 0, format.Grouping, format.PositiveOrder, format.NegativeOrder};
}

}  // namespace
}  // namespace win32

int GetCurrencyFormat(LCID locale, DWORD flags, LPCTSTR value, const CURRENCYFMT* format, LPTSTR currencyText,
                      int currencyLength) {
  // A caller's own format allows no flags at all; without one, only LOCALE_NOUSEROVERRIDE is
  // accepted.
  if ((flags & ~static_cast<DWORD>(LOCALE_NOUSEROVERRIDE)) != 0 || (flags != 0 && format)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const auto localeData = win32::LocaleFor(locale);
  const auto number = value ? win32::ParseNumber(value) : std::nullopt;
  const auto style = format ? win32::MoneyStyleOf(*format)
                     : localeData ? std::optional(win32::MoneyStyleOf(localeData->currency))
                                  : std::nullopt;
  // The locale has to be known even when the caller's format supplies the whole style.
  if (!localeData || !number || !style) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return win32::CopyLocaleText(win32::FormatMoney(*number, *style), currencyText, currencyLength);
}
