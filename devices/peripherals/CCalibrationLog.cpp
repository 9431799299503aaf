/*
 * Turns the result of one zeroing or calibration run into a block of text and appends it to a log
 * file. The run's own figures come from the object's public fields, which have to be set before
 * Write, while dates, serial numbers and types come from the record passed in. The two name
 * functions look numbers up in fixed tables and load the matching string resource. Every wide
 * string goes through LogText on its way into the entry.
 */
#include "devices/peripherals/CCalibrationLog.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "com/OleDate.h"
#include "com/VarDateText.h"
#include "devices/live/QZRBaseHelpers.h"
#include "win32/CodePage.h"
#include "win32/Locale.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

struct NameEntry {
  int32_t value;
  UINT text;
};

// Pairs a sensor type with the number of its string resource. The values have gaps: 3 is not
// listed, so SensorTypeName(3) gives an empty string.
constexpr NameEntry kSensorNames[] = {
    {-1, 26653}, {0, 26671},  {1, 26670},  {2, 26649},  {4, 26656},  {5, 26668},   {6, 26652},
    {7, 26650},  {8, 26658},  {9, 26660},  {10, 26667}, {11, 26651}, {12, 26661},  {13, 26655},
    {14, 26654}, {15, 26659}, {16, 26672}, {17, 26669}, {18, 26647}, {19, 26657},  {20, 26648},
    {21, 26702}, {128, 26665}, {129, 26663}, {130, 26664}, {133, 26666},
};

constexpr NameEntry kUnitNames[] = {
    {2, 26685},  {3, 26689},  {4, 26693},  {5, 26676},  {6, 26677},  {7, 26678},  {8, 26690},
    {9, 26675},  {10, 26679}, {11, 26686}, {12, 26687}, {13, 26688}, {14, 26683}, {15, 26692},
    {16, 26691}, {17, 26680}, {18, 26681}, {20, 26674}, {21, 26682},
};

// Linear search over a table whose length is deduced from the array. The result points into the
// static table, so it stays valid; null means the value is not listed.
template <size_t N>
const NameEntry* Find(const NameEntry (&table)[N], int32_t value) {
  for (const NameEntry& entry : table)
    if (entry.value == value) return &entry;
  return nullptr;
}

// The control's own text, never the language library's.
std::u16string OwnText(UINT number) {
  std::u16string text;
  LoadResourceText(text, number);
  return text;
}

// The log is 8-bit text of the system's code page, as the tools that show it
// read a text file.
std::string LogText(std::u16string_view text) { return win32::ToCodePage(text, CP_ACP); }

// A date that cannot be formatted becomes empty text, and the entry is still written.
std::string LogDateText(DATE date) {
  std::u16string text;
  if (FAILED(com::FormatDate(date, LOCALE_USER_DEFAULT, 0, text))) return {};
  return LogText(text);
}

// A float as a stream prints it by default: six significant digits.
std::string Number(double value) {
  // 1234567 comes out as 1.23457e+06, and 0.25 as 0.25.
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

std::u16string SensorTypeName(int32_t sensorType) {
  const NameEntry* entry = Find(kSensorNames, sensorType);
  return entry ? OwnText(entry->text) : std::u16string();
}

std::u16string UnitTypeName(int32_t unitType) {
  if (const NameEntry* entry = Find(kUnitNames, unitType)) return OwnText(entry->text);
  char text[64];
  std::snprintf(text, sizeof text, "QZRAPI_UNIT_TYPES (%d) = ???", unitType);
  return win32::FromUtf8(text);
}

bool CCalibrationLog::Write(const std::u16string& path, const CQZRSensCalDBChannel& record) const {
  if (path.empty()) return false;
  // Append mode creates a missing file and keeps earlier entries. Binary mode stops the stream
  // from translating line ends, which are written out in full below.
  std::ofstream file(win32::NativePath(path), std::ios::binary | std::ios::app);
  if (!file) return false;
  // Text mode on the system the log is read on: CR LF line ends.
  std::ostringstream entry;
  const char* const end = "\r\n";
  const bool zeroing = kind == 0;
  // A missing date falls back to 0.0, which as an OLE date is 30 December 1899.
  const DATE date = zeroing ? record.zeroingDate.value_or(0.0) : record.calibrationDate.value_or(0.0);
  entry << (zeroing ? "Sensor zeroing performed on " : "Sensor calibration performed on ") << LogDateText(date) << "."
        << end << end;
  entry << " - Encoder Serial Number          : " << LogText(record.encoderSN.value_or(u"")) << end;
  entry << " - Encoder Physical channel index : " << record.Index() << end;
  // A sensor without a serial number reads as the wizard shows it.
  entry << " - Sensor Serial Number           : " << LogText(record.sensorSN.value_or(u"---")) << end;
  entry << " - Sensor type                    : " << LogText(SensorTypeName(record.Type())) << end;
  entry << " - Unit type                      : " << LogText(UnitTypeName(record.Unit())) << end;
  const std::string suffix = LogText(unitSuffix);
  // The two calibration points, like the gain and due date further down, belong to a calibration
  // only.
  if (!zeroing) {
    for (int point = 0; point < 2; ++point) {
      entry << " - Nominal calibration value      : " << Number(nominal[point]) << " " << suffix << end;
      entry << " - Actual value from input        : " << Number(measured[point]) << " " << suffix << end;
    }
  }
  entry << " - Previous offset value          : " << Number(previousOffset) << end;
  entry << " - New offset value               : " << Number(newOffset) << end;
  entry << " - Offset change                  : " << Number(newOffset - previousOffset) << end;
  if (!zeroing) {
    const int32_t days = record.reminderDays.value_or(0);
    // The days are added between the two conversions because the fraction of a negative DATE
    // counts away from zero, so plain addition is not reliable across the whole range.
    const DATE due = com::LinearToDate(com::DateToLinear(record.calibrationDate.value_or(0.0)) + days);
    entry << " - Previous calibration gain value: " << Number(previousGain) << end;
    entry << " - New calibration gain value     : " << Number(newGain) << end;
    // Relative change in percent: a gain going from 2 to 2.5 gives 2.5 / 2 * 100 - 100 = 25.
    entry << " - Calibration gain change        : " << Number(newGain / previousGain * 100.0f - 100.0f) << "%" << end;
    entry << " - Calibration due in " << days << " day" << (days > 1 ? "s" : "") << " on " << LogDateText(due) << "."
          << end;
  }
  entry << end;
  // The entry is assembled in memory first, so the file receives it in one insertion, ending with
  // a blank line that separates it from the next.
  file << entry.str();
  return true;
}
