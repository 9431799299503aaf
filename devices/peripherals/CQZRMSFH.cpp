#include "devices/peripherals/CQZRMSFH.h"

#include <algorithm>
#include <cstring>

#include "win32/Time.h"

namespace {

constexpr char kCopyright[] = "Copyright (c) Veltrane. All rights reserved.";

template <class T>
T ReadLE(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

bool ValidDateTime(const T_DATETIME& stamp) {
  return stamp.date.byMonth >= 1 && stamp.date.byMonth <= 12 && stamp.date.byDay >= 1 && stamp.date.byDay <= 31 &&
         stamp.time.byHour <= 23 && stamp.time.byMin <= 59 && stamp.time.bySec <= 59 && stamp.time.byHund <= 99;
}

uint32_t SectorsOf(uint64_t bytes) {
  return static_cast<uint32_t>(std::min<uint64_t>((bytes + kQZRSectorSize - 1) / kQZRSectorSize, 0xFFFFFFFFu));
}

}  // namespace

CQZRMSFH::CQZRMSFH() { SetClassName(u"CQZRMSFH"); }

bool CQZRMSFH::CopyHeader(T_MSFH2* out) const {
  if (m_header.sHID.sFormatVersion.byMajor != 2) return false;
  *out = m_header;
  return true;
}

bool CQZRMSFH::Accept(const uint8_t* bytes) {
  T_MSFH2 header;
  std::memcpy(&header, bytes, sizeof header);
  const bool identified = std::memcmp(header.sHID.szStringIdentifier, "QZRMSFH", 8) == 0;
  const bool valid = identified && header.sHID.sFormatVersion.byMajor == 2 && ValidDateTime(header.sFormatDateTime) &&
                     header.sRTCUpdate.enumUpdateMode >= QZR_RTCUM_NONE &&
                     header.sRTCUpdate.enumUpdateMode <= QZR_RTCUM_RELATIVE &&
                     header.dwSessionAreaAddrOffset <= header.dwLastSectorOffset &&
                     header.dwSessionAreaAddrOffset <= header.dwLastSessionHeaderOffset &&
                     (header.dwSessionsStoredNum == 0 || header.dwLastSessionHeaderOffset <= header.dwLastSectorOffset);
  if (valid) m_header = header;
  return valid;
}

bool CQZRMSFH::ConvertLegacyHeader(const uint8_t* bytes, uint64_t fileSize) {
  if (std::memcmp(bytes, "Hello Rok,I'm there!", 20) != 0 || ReadLE<uint16_t>(bytes + 30) != 1) return false;
  Init(fileSize);
  std::memcpy(m_header.sHID.szStringIdentifier, bytes, 8);
  m_header.sHID.sFormatVersion.byMajor = 1;
  CopyText(m_header.szToolName, "CFTOOL");
  m_header.sFormatDateTime = {{static_cast<uint16_t>(bytes[37] + 2000), bytes[36], bytes[35]},
                              {bytes[34], bytes[33], bytes[32], 0}};
  m_header.dwSessionsStoredNum = ReadLE<uint16_t>(bytes + 53);
  m_header.dwSessionAreaSize = uint32_t{ReadLE<uint16_t>(bytes + 51)} * ReadLE<uint16_t>(bytes + 49) / kQZRSectorSize;
  m_header.dwSessionAreaAddrOffset = ReadLE<uint32_t>(bytes + 45);
  m_header.dwLastSectorOffset = SectorsOf(fileSize);
  return true;
}

void CQZRMSFH::Init(uint64_t fileSize) {
  m_header = {};
  std::memcpy(m_header.sHID.szStringIdentifier, "QZRMSFH", 8);
  m_header.sHID.dwSize = sizeof(T_MSFH2);
  m_header.sHID.sFormatVersion = {0, 0, 2};
  CopyText(m_header.szCopyright, kCopyright);
  CopyText(m_header.szToolName, "CQZRMSFH::Init()");
  SYSTEMTIME now;
  GetLocalTime(&now);
  m_header.sFormatDateTime = {{now.wYear, static_cast<uint8_t>(now.wMonth), static_cast<uint8_t>(now.wDay)},
                              {static_cast<uint8_t>(now.wHour), static_cast<uint8_t>(now.wMinute),
                               static_cast<uint8_t>(now.wSecond), static_cast<uint8_t>(now.wMilliseconds / 10)}};
  m_header.dwSessionAreaAddrOffset = 1;
  m_header.dwSessionAreaSize = 128;
  m_header.dwLastSessionHeaderOffset = 1;
  // The whole size, not its low 32 bits: a card above 4 GB keeps its end.
  const uint32_t sectors = SectorsOf(fileSize);
  m_header.dwLastSectorOffset = sectors > 0 ? sectors - 1 : 0;
}
