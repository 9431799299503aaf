#include "datafiles/EncoderModelCodes.h"

int32_t GetEncoderModelCode(int32_t encoderType) {
  static constexpr int32_t kModelCodes[] = {6, 5, 3, 7, 4, 1, -1, 12};
  const auto type = static_cast<uint32_t>(encoderType);
  return type < sizeof kModelCodes / sizeof kModelCodes[0] ? kModelCodes[type] : -1;
}
