// The locale identifiers the formatting tests run under.
#pragma once

#include "win32/WinTypes.h"

constexpr LCID kEnglishUS = 0x0409;
constexpr LCID kSpanish = 0x0C0A;
