// A home trainer's client record read from the trainer's drive, and the
// records that must not give a client.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "TempDir.h"
#include "datafiles/HomeTrainerPersonal.h"

namespace {

std::vector<uint8_t> Name(const std::u16string& text, bool terminated = true) {
  std::vector<uint8_t> field(52, 0);
  for (size_t i = 0; i < text.size() && i < 26; ++i) {
    field[2 * i] = uint8_t(text[i] & 0xFF);
    field[2 * i + 1] = uint8_t(text[i] >> 8);
  }
  if (!terminated) std::fill(field.begin() + 2 * text.size(), field.end(), uint8_t('x'));
  return field;
}

std::vector<uint8_t> Record(const std::vector<uint8_t>& first, const std::vector<uint8_t>& last, double date) {
  std::vector<uint8_t> bytes(first);
  bytes.insert(bytes.end(), last.begin(), last.end());
  uint8_t raw[8];
  std::memcpy(raw, &date, 8);
  bytes.insert(bytes.end(), raw, raw + 8);
  return bytes;
}

TEST(HomeTrainerPersonal, OnlyAWholeRecordGivesAClient) {
  const std::u16string longest(25, u'z');
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool read;
  } cases[] = {
      {"a record", Record(Name(u"Ana"), Name(u"Núñez"), 30000.0), true},
      {"a quote in a name", Record(Name(u"O'Brien"), Name(u"Alba"), 30000.0), true},
      {"25 units and the NUL", Record(Name(longest), Name(u""), 1.0), true},
      {"short", [] { auto r = Record(Name(u"Ana"), Name(u"Alba"), 30000.0); r.resize(100); return r; }(), false},
      {"long", [] { auto r = Record(Name(u"Ana"), Name(u"Alba"), 30000.0); r.push_back(0); return r; }(), false},
      {"first name without NUL", Record(Name(std::u16string(26, u'a')), Name(u"Alba"), 30000.0), false},
      {"last name without NUL", Record(Name(u"Ana"), Name(u"Al", false), 30000.0), false},
      {"no date", Record(Name(u"Ana"), Name(u"Alba"), std::numeric_limits<double>::quiet_NaN()), false},
      {"a date past 9999", Record(Name(u"Ana"), Name(u"Alba"), 1e9), false},
  };
  for (const Case& c : cases) {
    THomeTrainerPersonal record;
    record.firstName = _T("untouched");
    EXPECT_EQ(ParseHomeTrainerPersonal(c.bytes, record), c.read) << c.what;
    if (!c.read) EXPECT_EQ(record.firstName, CString(_T("untouched"))) << c.what;
  }
  THomeTrainerPersonal record;
  ASSERT_TRUE(ParseHomeTrainerPersonal(cases[0].bytes, record));
  EXPECT_EQ(record.firstName, CString(_T("Ana")));
  EXPECT_EQ(record.lastName, CString(u"Núñez"));
  EXPECT_EQ(record.birthDate, 30000.0);
}

TEST(HomeTrainerPersonal, TheFileIsReadWhole) {
  TempDir dir;
  const auto bytes = Record(Name(u"Ana"), Name(u"Alba"), 30000.0);
  std::ofstream(dir.path() / "Personal.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  THomeTrainerPersonal record;
  EXPECT_TRUE(ReadHomeTrainerPersonal(CString(dir.File("Personal.dat").c_str()), record));
  EXPECT_EQ(record.lastName, CString(_T("Alba")));
  EXPECT_FALSE(ReadHomeTrainerPersonal(CString(dir.File("Missing.dat").c_str()), record));
  std::ofstream(dir.path() / "Personal.dat", std::ios::binary | std::ios::app) << "more";
  EXPECT_FALSE(ReadHomeTrainerPersonal(CString(dir.File("Personal.dat").c_str()), record)) << "a longer file";
}

}  // namespace
