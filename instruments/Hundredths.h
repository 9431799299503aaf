// Scale bounds are kept to hundredths.
#pragma once

#include <cmath>

// Truncation to hundredths toward zero.
inline double Trunc2(double value) { return std::trunc(value * 100.0) / 100.0; }
