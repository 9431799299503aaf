#include "datafiles/HomeTrainerPersonal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "win32/Path.h"

namespace {

constexpr size_t kNameBytes = 52;
constexpr size_t kNameUnits = kNameBytes / 2;
constexpr size_t kBirthDateOffset = 104;
// OLE automation dates of 1 January 100 and 31 December 9999.
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958465.0;

// A name up to its NUL, or all of its field when the trainer left none:
// never a unit from beyond the field.
CString TakeName(const uint8_t* field) {
  std::u16string text;
  for (size_t i = 0; i < kNameUnits; ++i) {
    const char16_t unit = static_cast<char16_t>(field[2 * i] | field[2 * i + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return CString(text.c_str());
}

}  // namespace

bool ParseHomeTrainerPersonal(std::span<const uint8_t> bytes, THomeTrainerPersonal& record) {
  // The trainer's record is taken as one block of 112 bytes: what a shorter
  // file lacks reads as zeros, what a longer one holds beyond it is not read.
  std::array<uint8_t, kHomeTrainerPersonalSize> block{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
  THomeTrainerPersonal read;
  read.firstName = TakeName(block.data());
  read.lastName = TakeName(block.data() + kNameBytes);
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i) bits |= uint64_t{block[kBirthDateOffset + i]} << (8 * i);
  std::memcpy(&read.birthDate, &bits, sizeof bits);
  if (!std::isfinite(read.birthDate) || read.birthDate < kFirstDate || read.birthDate > kLastDate) return false;
  record = read;
  return true;
}

bool ReadHomeTrainerPersonal(const CString& path, THomeTrainerPersonal& record) {
  std::ifstream file(win32::NativePath(path.GetString()), std::ios::binary);
  if (!file) return false;
  std::array<uint8_t, kHomeTrainerPersonalSize> bytes{};
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.bad()) return false;
  return ParseHomeTrainerPersonal(std::span(bytes).first(static_cast<size_t>(file.gcount())), record);
}
