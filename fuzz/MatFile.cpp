// MAT-files a client names as sample-delay filter banks: the header check,
// the element walk and every array found by the names the banks use, with
// each value of it read through the accessors.
#include <cstdint>
#include <string>

#include "devices/live/CQZRMATFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CQZRMATFile file;
  if (file.LoadFromMemory(data, size) != QZRMATFILE_SUCCESS) return 0;
  for (const char* name : {"A", "B", "SDA_2048", "Bank"}) {
    CQZRMATFileArrayElement array;
    if (!file.FindArray(name, array)) continue;
    try {
      const int32_t rows = array.GetDimension(0);
      const int32_t columns = array.GetDimension(1);
      double sum = 0;
      for (int32_t r = 0; r < rows && r < 64; ++r)
        for (int32_t c = 0; c < columns && c < 64; ++c) sum += array.GetValue(r, c);
      (void)sum;
    } catch (int32_t) {
      // A damaged array answers with its code.
    }
  }
  return 0;
}
