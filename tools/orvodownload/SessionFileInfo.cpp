/*
 * Reads the fixed header at the start of a session file and turns its fields into display texts.
 * Both time formatters end in FormatCalendarTime, so valid and impossible dates take the same
 * path.
 */
#include "SessionFileInfo.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "SessionDuration.h"
#include "devices/wearable/api/OrvoApi.h"
#include "mfc/COleDateTime.h"
#include "win32/CodePage.h"
#include "win32/Utf.h"

std::optional<SessionFileInfo> ReadSessionFileInfo(const CString& path) {
  std::ifstream file(win32::ToUtf8(path.GetString()), std::ios::binary);
  if (!file) return std::nullopt;
  OrvoSessionHeader header{};
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  // A file shorter than the header still fills part of it, so the byte count decides, not the
  // open.
  if (file.gcount() != static_cast<std::streamsize>(sizeof header)) return std::nullopt;
  // The identifier may fill its field without a terminator.
  const size_t length = strnlen(header.patientId, sizeof header.patientId);
  SessionFileInfo info;
  info.patient = win32::FromCodePage(std::string_view(header.patientId, length), CP_ACP).c_str();
  info.start = FormatSessionStart(header.dateTime);
  info.duration =
      FormatSessionDuration(SessionSeconds(header.sampleRate, header.samplesCountRaw, header.samplesCountRms));
  return info;
}

CString FormatSessionStart(int32_t seconds) {
  const time_t time = seconds;
  std::tm parts{};
  // Month 0 and day 0 form no date, which yields the invalid-date text instead of a made-up time.
  if (gmtime_r(&time, &parts) == nullptr) return FormatCalendarTime(0, 0, 0, 0, 0, 0);
  // tm_year counts from 1900 and tm_mon from 0: 1577874030 splits into 120 and 0, giving 1 January
  // 2020, 10:20:30.
  return FormatCalendarTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                            parts.tm_sec);
}

CString FormatCalendarTime(int year, int month, int day, int hour, int minute, int second) {
  return COleDateTime(year, month, day, hour, minute, second).Format();
}
