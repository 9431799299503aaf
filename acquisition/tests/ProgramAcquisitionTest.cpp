// The acquisition's program-wide objects start with no bridge loaded.
#include <gtest/gtest.h>

#include "acquisition/AcquisitionValues.h"

TEST(ProgramAcquisition, StartsWithEveryDeviceFunctionEmpty) {
  acq::ProgramAcquisition acquisition;
  for (int entry = 0; entry < kDeviceFunctionCount; ++entry)
    EXPECT_EQ(DeviceFunctionSlots(acquisition.m_deviceFunctions)[entry], nullptr) << entry;
  EXPECT_EQ(acquisition.m_values.bridgeModule, nullptr);
}
