// A home trainer's record of one client, "Personal.dat" in the client's
// folder on the trainer's drive: 112 bytes, little-endian.
//
//   offset  size  field
//        0    52  first name, UTF-16, ended by a NUL or by the end of its
//                 26 code units
//       52    52  last name, the same
//      104     8  birth date, an OLE automation date (IEEE double)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mfc/CString.h"

struct THomeTrainerPersonal {
  CString firstName;
  CString lastName;
  double birthDate = 0;
};

inline constexpr size_t kHomeTrainerPersonalSize = 112;

// The record from the bytes of a file, taken as the trainer writes it: the
// first 112 bytes, with what a shorter file lacks read as zeros. The file
// comes from a removable drive, so no name reaches beyond its field and the
// birth date is checked: false when it is no date (not finite, or outside
// the years 100 to 9999). Nothing is taken from a record that fails.
bool ParseHomeTrainerPersonal(std::span<const uint8_t> bytes, THomeTrainerPersonal& record);
// The same from the file; false also when it cannot be read.
bool ReadHomeTrainerPersonal(const CString& path, THomeTrainerPersonal& record);
