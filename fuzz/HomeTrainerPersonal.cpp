// A home trainer's "Personal.dat", as the home-trainer import reads it from
// the trainer's drive: any bytes give a record or none, never a crash, and a
// record never holds a name longer than its field or a birth date that is no
// number.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "datafiles/HomeTrainerPersonal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THomeTrainerPersonal record;
  const bool read = ParseHomeTrainerPersonal({data, size}, record);
  if (read && (!std::isfinite(record.birthDate) || record.firstName.GetLength() > 26 ||
               record.lastName.GetLength() > 26))
    std::abort();
  return 0;
}
