#include "devices/live/CQZRMATImageWriter.h"

#include <cstring>

namespace {

constexpr uint32_t kMatrix = 14;
constexpr uint32_t kUInt32 = 6;
constexpr uint32_t kInt32 = 5;
constexpr uint32_t kInt8 = 1;
constexpr uint32_t kSingle = 7;
constexpr uint32_t kDoubleClass = 6;

template <class T>
void Append(std::vector<uint8_t>& into, T value) {
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  into.insert(into.end(), bytes, bytes + sizeof(T));
}

}  // namespace

CQZRMATImageWriter::CQZRMATImageWriter(const std::string& text, uint16_t endian) {
  std::string header = text;
  header.resize(116, ' ');
  m_Bytes.assign(header.begin(), header.end());
  m_Bytes.resize(124, 0);  // no subsystem data offset
  Append<uint16_t>(m_Bytes, 0x0100);
  Append<uint16_t>(m_Bytes, endian);
}

void CQZRMATImageWriter::SubElement(std::vector<uint8_t>& into, uint32_t type, const std::vector<uint8_t>& data) {
  Append(into, type);
  Append(into, static_cast<uint32_t>(data.size()));
  into.insert(into.end(), data.begin(), data.end());
  into.resize((into.size() + 7) & ~size_t{7}, 0);
}

CQZRMATImageWriter& CQZRMATImageWriter::Matrix(const std::string& name, int32_t rows, int32_t columns,
                                               const std::vector<double>& values, uint32_t realType,
                                               uint32_t flagsSize) {
  std::vector<uint8_t> body;
  std::vector<uint8_t> flags(flagsSize, 0);
  if (!flags.empty()) flags[0] = kDoubleClass;  // class double, no other flags
  SubElement(body, kUInt32, flags);
  std::vector<uint8_t> dimensions;
  Append(dimensions, rows);
  Append(dimensions, columns);
  SubElement(body, kInt32, dimensions);
  SubElement(body, kInt8, std::vector<uint8_t>(name.begin(), name.end()));
  std::vector<uint8_t> real;
  for (double v : values) {
    if (realType == kSingle)
      Append(real, static_cast<float>(v));
    else
      Append(real, v);
  }
  SubElement(body, realType, real);
  SubElement(m_Bytes, kMatrix, body);
  return *this;
}

CQZRMATImageWriter& CQZRMATImageWriter::Element(uint32_t type, const std::vector<uint8_t>& data) {
  SubElement(m_Bytes, type, data);
  return *this;
}
