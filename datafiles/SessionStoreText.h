// Text fields of the store's records: fixed arrays of UTF-16 units,
// zero-terminated when the text is shorter than the field.
#pragma once

#include "mfc/CString.h"

namespace store {

// Copies at most units - 1 units of the text, never the high half of a
// surrogate pair without its low half, and zeroes the rest of the field.
void CopyText(char16_t* field, int units, const CString& text);
// The text up to the terminator; a field without one ends at its size.
CString FieldText(const char16_t* field, int units);

}  // namespace store
