// Values to and from a column's type, as Jet converts them.
#pragma once

#include <optional>
#include <string>

#include "ado/Cell.h"
#include "ado/FieldInfo.h"

namespace ado {

// A value written into a column, converted to what the column stores:
// integers rounded half to even and range-checked, yes/no as -1 or 0,
// singles at single precision, currency at four decimals, dates as OLE
// dates, texts checked against the column's defined size. Raises a
// multiple-step error for a value that does not convert and "field too
// small" for a text longer than the column. The value is converted where it
// lies: one that is already what the column stores is left as it is.
void CoerceToColumn(Cell& value, const FieldInfo& field);

// A text as Jet reads a number from it: blanks around it, nothing else.
std::optional<double> ParseNumber(const std::u16string& text);

// The leading number of a text written with a point, as SQL literals and
// libmdb's decimals are, whatever numeric locale the program runs in (the
// user's, whose point may be a comma); 0 when there is none.
double PointNumber(const char* text);

// A stored value in its column's canonical form: any non-zero yes/no reads
// as -1; numbers stored by a numeric affinity as integers stay numbers.
Cell NormalizeStored(const Cell& stored, const ColumnType& type);

}  // namespace ado
