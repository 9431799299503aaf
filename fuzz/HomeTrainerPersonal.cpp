// A home trainer's "Personal.dat", as the home-trainer import reads it from
// the trainer's drive: any bytes give a record or none, never a crash, and a
// record only comes from exactly 112 bytes with both names ended and a date.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "datafiles/HomeTrainerPersonal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THomeTrainerPersonal record;
  const bool read = ParseHomeTrainerPersonal({data, size}, record);
  if (read && (size != kHomeTrainerPersonalSize || !std::isfinite(record.birthDate) ||
               record.firstName.GetLength() > 25 || record.lastName.GetLength() > 25))
    std::abort();
  return 0;
}
