// The date texts of Jet SQL literals (#...#) and of recordset filters, read
// into OLE Automation dates.
#pragma once

#include <optional>
#include <string_view>

namespace ado {

// "yyyy-mm-dd[ hh:mm[:ss]]", "m/d/yyyy[ h:mm[:ss][ AM|PM]]" (the US order of
// Jet's # literals) or a bare time; nullopt when the text is none of these.
std::optional<double> ParseDateText(std::u16string_view text);

}  // namespace ado
