// Text comparison as Jet does it: without regard to case, for every
// alphabet (so 'Relajación' equals 'RELAJACIÓN'), and the engine functions
// that make SQL comparisons follow the same rule.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace ado {

// <0, 0, >0 after full Unicode case folding.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
std::u16string FoldCase(std::u16string_view text);

// LIKE as the engine evaluates it here: '%' any run, '_' one character,
// an optional escape character, case ignored.
bool LikeNoCase(std::u16string_view pattern, std::u16string_view text, char16_t escape = 0);

// Replaces the engine's NOCASE collation (ASCII only) with the user's
// locale order (TextCollation) and LIKE with the Unicode rule above and adds the Jet text functions UCASE and LCASE. Every
// text column is declared COLLATE NOCASE, so a plain "=" on a column, an
// index, ORDER BY, MIN/MAX and < or > all ignore case the same way.
void RegisterTextFunctions(sqlite3* db);

}  // namespace ado
