// The locale settings that VARIANT conversions read: separators for numbers
// and the date and time pictures with their names for dates.
//
// Settings here have no user overrides, so LOCALE_NOUSEROVERRIDE and
// VARIANT_NOUSEROVERRIDE change nothing and are not passed down.
#pragma once

#include <optional>
#include <string>

#include "com/ComTypes.h"
#include "win32/Locale.h"

namespace com {

struct NumberLocale {
  std::u16string decimal;
  std::u16string thousands;
};

struct DateNames {
  std::u16string am;
  std::u16string pm;
  std::u16string months[12];
  std::u16string monthAbbreviations[12];
  std::u16string days[7];  // [0] = Sunday
  std::u16string dayAbbreviations[7];
};

// An LCID the system does not know answers like en_US.
NumberLocale NumberLocaleFor(LCID lcid);

class DateLocale {
 public:
  explicit DateLocale(LCID lcid);
  const std::u16string& ShortDate() const { return shortDate_; }  // e.g. "dd/MM/yyyy"
  const std::u16string& TimeFormat() const { return timeFormat_; }  // e.g. "h:mm:ss tt"
  // Read at first use: most dates are written and read with numbers only.
  const DateNames& Names() const;

 private:
  LCID lcid_;
  std::u16string shortDate_;
  std::u16string timeFormat_;
  mutable std::optional<DateNames> names_;
};

// English names, accepted by the date parser in every locale.
const DateNames& EnglishDateNames();

}  // namespace com
