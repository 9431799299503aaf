// What the information dialog shows of a wearable session file: the patient,
// the start time and the length, read from the file's 292-byte header.
#pragma once

#include <cstdint>
#include <optional>

#include "mfc/CString.h"

struct SessionFileInfo {
  CString patient;
  CString start;
  CString duration;
};

// None when the file cannot be opened or is shorter than its header.
std::optional<SessionFileInfo> ReadSessionFileInfo(const CString& path);

// The start time, the recorder's seconds since 1970 split as UTC, in the
// user's locale's date-and-time text.
CString FormatSessionStart(int32_t seconds);
// A calendar time in that text, or "Invalid DateTime" when the parts do not
// form a date (month January = 1).
CString FormatCalendarTime(int year, int month, int day, int hour, int minute, int second);
