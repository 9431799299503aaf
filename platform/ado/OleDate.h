// OLE Automation dates (days since 30 December 1899, time of day as the
// fraction; before that day the fraction still counts forward in time) and
// the date texts of Jet SQL literals (#...#) and of recordset filters.
#pragma once

#include <optional>
#include <string_view>

namespace ado {

struct DateParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

double OleDateFromParts(const DateParts& parts);
// Nearest second; nullopt outside the years 100 to 9999.
std::optional<DateParts> PartsFromOleDate(double date);

// "yyyy-mm-dd[ hh:mm[:ss]]", "m/d/yyyy[ h:mm[:ss][ AM|PM]]" (the US order of
// Jet's # literals) or a bare time; nullopt when the text is none of these.
std::optional<double> ParseDateText(std::u16string_view text);

}  // namespace ado
