// The device bridge's model code of the program's encoder types.
#pragma once

#include <cstdint>

// The code passed with an encoder's handle when its model is set; -1 for a
// type the bridge has no model for (a negative type counts as unsigned).
int32_t GetEncoderModelCode(int32_t encoderType);
