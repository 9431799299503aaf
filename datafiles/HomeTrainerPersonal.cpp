#include "datafiles/HomeTrainerPersonal.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "win32/Path.h"

namespace {

constexpr size_t kNameBytes = 52;
constexpr size_t kNameUnits = kNameBytes / 2;
constexpr size_t kBirthDateOffset = 104;
// OLE automation dates of 1 January 100 and 31 December 9999.
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958465.0;

// A name up to its NUL; false when the field holds none.
bool TakeName(const uint8_t* field, CString& name) {
  std::u16string text;
  for (size_t i = 0; i < kNameUnits; ++i) {
    const char16_t unit = static_cast<char16_t>(field[2 * i] | field[2 * i + 1] << 8);
    if (unit == 0) {
      name = CString(text.c_str());
      return true;
    }
    text.push_back(unit);
  }
  return false;
}

}  // namespace

bool ParseHomeTrainerPersonal(std::span<const uint8_t> bytes, THomeTrainerPersonal& record) {
  if (bytes.size() != kHomeTrainerPersonalSize) return false;
  THomeTrainerPersonal read;
  if (!TakeName(bytes.data(), read.firstName) || !TakeName(bytes.data() + kNameBytes, read.lastName)) return false;
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i) bits |= uint64_t{bytes[kBirthDateOffset + i]} << (8 * i);
  std::memcpy(&read.birthDate, &bits, sizeof bits);
  if (!std::isfinite(read.birthDate) || read.birthDate < kFirstDate || read.birthDate > kLastDate) return false;
  record = read;
  return true;
}

bool ReadHomeTrainerPersonal(const CString& path, THomeTrainerPersonal& record) {
  std::ifstream file(win32::NativePath(path.GetString()), std::ios::binary);
  if (!file) return false;
  // One byte more than a record, so a longer file shows as one.
  std::vector<uint8_t> bytes(kHomeTrainerPersonalSize + 1);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(file.gcount()));
  return ParseHomeTrainerPersonal(bytes, record);
}
