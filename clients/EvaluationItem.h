// One column of the evaluation table: a statistic of the script that the
// layout check found, by its virtual channel, algorithm and array item.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

struct EvaluationItem {
  int16_t channel = 0;
  int16_t algorithm = 0;
  int16_t itemIndex = 0;
  CString description;
};
