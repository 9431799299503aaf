// Numbers as the field accessors write them into text.
#pragma once

#include "mfc/CString.h"

CString IntToText(int value);
CString LongToText(long value);
CString ULongToText(unsigned long value);
// The C runtime's _gcvt form with 10 significant digits.
CString FloatToText(float value);
// The _gcvt form: fixed notation while the decimal exponent e satisfies
// -1 <= e <= digits - 1, else exponent notation; trailing zeros of the
// fraction dropped, the decimal point kept ("2.", "0.10000000000000000555").
CString DoubleToText(double value, int digits);
