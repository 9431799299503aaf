// The C library's "C" locale as an object for its *_l functions (strtod_l,
// strtof_l, strtoll_l, ...): numbers kept in files, sent on a wire or
// answered by a script write their fraction after ".", whatever numeric
// locale the user runs the program in.
#pragma once

#include <locale.h>

namespace win32 {

locale_t ClassicLocale();

}  // namespace win32
