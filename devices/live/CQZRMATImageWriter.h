// Writes MATLAB Level 5 MAT-file images the way the reader expects them: a
// 128-byte header (text padded with blanks to 116 bytes, version 0x0100 and
// the endian indicator) and matrices of 8-byte-tagged sub-elements. The
// program writes its built-in filter bank set with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQZRMATImageWriter {
 public:
  static constexpr uint16_t kLittleEndian = 0x4D49;  // "IM"

  explicit CQZRMATImageWriter(const std::string& text, uint16_t endian = kLittleEndian);
  // A matrix of doubles in stored (column-major) order: values[column * rows
  // + row]. Other real types (7: single) and array flag sizes make images
  // that a reader must refuse.
  CQZRMATImageWriter& Matrix(const std::string& name, int32_t rows, int32_t columns, const std::vector<double>& values,
                             uint32_t realType = 9, uint32_t flagsSize = 8);
  // A top-level element of any type.
  CQZRMATImageWriter& Element(uint32_t type, const std::vector<uint8_t>& data);
  std::vector<uint8_t>& Bytes() { return m_Bytes; }

 private:
  static void SubElement(std::vector<uint8_t>& into, uint32_t type, const std::vector<uint8_t>& data);

  std::vector<uint8_t> m_Bytes;
};
