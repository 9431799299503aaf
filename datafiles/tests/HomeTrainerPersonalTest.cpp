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

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size, uint8_t('x'));
  return bytes;
}

// What the trainer's record gives: a file shorter than a record reads as if
// zeros made up the rest, bytes beyond the record are not read, a name that
// fills its whole field ends there; only a birth date that is no date
// leaves the client unread.
TEST(HomeTrainerPersonal, TheRecordIsReadAsTheTrainerWroteIt) {
  const std::u16string longest(25, u'z');
  const std::u16string whole(26, u'a');
  const auto full = Record(Name(u"Ana"), Name(u"Núñez"), 30000.0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool read;
    std::u16string first, last;
    double birthDate;
  } cases[] = {
      {"a record", full, true, u"Ana", u"Núñez", 30000.0},
      {"a quote in a name", Record(Name(u"O'Brien"), Name(u"Alba"), 30000.0), true, u"O'Brien", u"Alba", 30000.0},
      {"25 units and the NUL", Record(Name(longest), Name(u""), 1.0), true, longest, u"", 1.0},
      {"without its birth date", Cut(full, 104), true, u"Ana", u"Núñez", 0.0},
      {"cut in the last name", Cut(full, 58), true, u"Ana", u"Núñ", 0.0},
      {"an empty file", {}, true, u"", u"", 0.0},
      {"longer than a record", Cut(full, 200), true, u"Ana", u"Núñez", 30000.0},
      {"first name without NUL", Record(Name(whole), Name(u"Alba"), 30000.0), true, whole, u"Alba", 30000.0},
      {"last name without NUL", Record(Name(u"Ana"), Name(u"Al", false), 30000.0), true, u"Ana",
       u"Al" + std::u16string(24, u'\u7878'), 30000.0},
      {"no date", Record(Name(u"Ana"), Name(u"Alba"), std::numeric_limits<double>::quiet_NaN()), false},
      {"a date past 9999", Record(Name(u"Ana"), Name(u"Alba"), 1e9), false},
  };
  for (const Case& c : cases) {
    THomeTrainerPersonal record;
    record.firstName = _T("untouched");
    ASSERT_EQ(ParseHomeTrainerPersonal(c.bytes, record), c.read) << c.what;
    if (!c.read) {
      EXPECT_EQ(record.firstName, CString(_T("untouched"))) << c.what;
      continue;
    }
    EXPECT_EQ(record.firstName, CString(c.first.c_str())) << c.what;
    EXPECT_EQ(record.lastName, CString(c.last.c_str())) << c.what;
    EXPECT_EQ(record.birthDate, c.birthDate) << c.what;
  }
}

TEST(HomeTrainerPersonal, TheFileIsReadInOneBlock) {
  TempDir dir;
  const auto bytes = Record(Name(u"Ana"), Name(u"Alba"), 30000.0);
  const auto put = [&](size_t size) {
    std::ofstream(dir.path() / "Personal.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
  };
  THomeTrainerPersonal record;
  EXPECT_FALSE(ReadHomeTrainerPersonal(CString(dir.File("Missing.dat").c_str()), record));
  put(bytes.size());
  std::ofstream(dir.path() / "Personal.dat", std::ios::binary | std::ios::app) << "more";
  ASSERT_TRUE(ReadHomeTrainerPersonal(CString(dir.File("Personal.dat").c_str()), record)) << "a longer file";
  EXPECT_EQ(record.lastName, CString(_T("Alba")));
  EXPECT_EQ(record.birthDate, 30000.0);
  put(56);
  ASSERT_TRUE(ReadHomeTrainerPersonal(CString(dir.File("Personal.dat").c_str()), record)) << "a shorter file";
  EXPECT_EQ(record.firstName, CString(_T("Ana")));
  EXPECT_EQ(record.lastName, CString(_T("Al")));
  EXPECT_EQ(record.birthDate, 0.0);
}

}  // namespace
