/*
 * Writes calibration log entries into a temporary folder and compares the bytes on disk with
 * golden files or with expected lines. Each test fills a CCalibrationLog with the values to
 * report, takes the channel record from ForceSensor, changes what the case needs, and calls Write
 * before it reads the file back. The build has to define PERIPHERALS_TEST_DATA as the folder that
 * holds the golden files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TempDir.h"
#include "devices/peripherals/CCalibrationLog.h"
#include "devices/peripherals/QZRControlBase.h"
#include "win32/Utf.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the \r\n line ends as they were written. A file that cannot be opened reads
  // as an empty string, so a missing golden file shows up as a mismatch.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Golden(const std::string& name) {
  return ReadFile(std::filesystem::path(PERIPHERALS_TEST_DATA) / "golden" / name);
}

CQZRSensCalDBChannel ForceSensor() {
  CQZRSensCalDBChannel record;
  record.index = 0;
  record.unit = 17;
  record.type = 14;
  record.sensorSN = u"---";
  record.encoderSN = u"ST5678";
  record.zeroingDate = QZRMakeDate(2024, 3, 7, 0, 0, 0);
  record.calibrationDate = QZRMakeDate(2024, 3, 7, 0, 0, 0);
  return record;
}

TEST(CalibrationLog, WritesEntriesAsTheGoldenFilesHoldThem) {
  struct Case {
    const char* golden;
    int32_t kind;
    int32_t reminderDays;
    float previousGain;
    int32_t sensorType;
    int32_t unitType;
  } cases[] = {
      {"zeroing.log", 0, 0, 1.0f, 14, 17},
      {"calibration_1_day.log", 1, 1, 2.0f, 14, 17},
      {"calibration_30_days.log", 1, 30, 2.0f, 14, 17},
      {"calibration_no_previous_gain.log", 1, 30, 1.0f, 14, 17},
      {"unknown_names.log", 0, 0, 1.0f, 99, 19},
  };
  for (const Case& c : cases) {
    // Write appends, so each case needs a fresh folder; in a shared one the entries of earlier
    // cases would be compared too.
    TempDir dir;
    CCalibrationLog log;
    log.kind = c.kind;
    log.previousOffset = 0.0f;
    log.newOffset = 0.0125f;
    log.previousGain = c.previousGain;
    log.newGain = 2.5f;
    log.nominal[0] = 0.0f;
    log.nominal[1] = 100.0f;
    log.measured[0] = 0.2f;
    log.measured[1] = 10.2f;
    log.unitSuffix = u"kg";
    CQZRSensCalDBChannel record = ForceSensor();
    record.reminderDays = c.reminderDays;
    record.type = c.sensorType;
    record.unit = c.unitType;
    ASSERT_TRUE(log.Write(dir.File("qzrsenscal.log"), record));
    const std::string written = ReadFile(dir.path() / "qzrsenscal.log");
    EXPECT_EQ(written, Golden(c.golden)) << c.golden << ":\n" << written;
  }
}

TEST(CalibrationLog, AppendsAndWritesNothingWithoutAPath) {
  TempDir dir;
  CCalibrationLog log;
  log.kind = 0;
  log.newOffset = 0.0125f;
  EXPECT_FALSE(log.Write(u"", ForceSensor()));
  // A missing parent folder is a failure that Write reports; the caller has to create the folder.
  EXPECT_FALSE(log.Write(dir.File("no/such/folder/qzrsenscal.log"), ForceSensor()));
  ASSERT_TRUE(log.Write(dir.File("qzrsenscal.log"), ForceSensor()));
  ASSERT_TRUE(log.Write(dir.File("qzrsenscal.log"), ForceSensor()));
  EXPECT_EQ(ReadFile(dir.path() / "qzrsenscal.log"), Golden("zeroing_twice.log"));
}

// Serials and the unit suffix are written as the system's 8-bit code page
// holds them, one byte a character, as the other lines are.
TEST(CalibrationLog, WritesTextInTheSystemsCodePage) {
  TempDir dir;
  CCalibrationLog log;
  log.kind = 1;
  log.previousGain = 1.0f;
  log.newGain = 1.0f;
  log.nominal[1] = 100.0f;
  log.unitSuffix = u"\u00B0C";
  CQZRSensCalDBChannel record = ForceSensor();
  // U+00C9 has to come out as the single byte 0xC9, where UTF-8 would write two.
  record.encoderSN = u"\u00C9A1";
  record.sensorSN = u"N\u00BA5";
  ASSERT_TRUE(log.Write(dir.File("qzrsenscal.log"), record));
  const std::string written = ReadFile(dir.path() / "qzrsenscal.log");
  // The literals are split after the hex escape because the compiler would otherwise take the A of
  // "A1" as a further digit of \xC9.
  for (const char* line : {" - Encoder Serial Number          : \xC9" "A1\r\n",
                           " - Sensor Serial Number           : N\xBA" "5\r\n",
                           " - Nominal calibration value      : 100 \xB0" "C\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in:\n" << written;
}

}  // namespace
