/*
 * Checks the reading and writing of INI files, largely by comparing the exact bytes on disk. The
 * fixture gives a test its own folder and one file name, with raw byte helpers beside short
 * wrappers for the profile calls. Tests usually lay down bytes, make calls in another letter case
 * than the file's, then compare the bytes or the answers. The cases cover encodings, layout kept
 * on rewriting, cut-off lists, deletion, checksums and writers on several threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "win32/CodePage.h"
#include "win32/Profile.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/profile-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = win32::FromUtf8(dir_ + "/test.ini");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps line ends and encoding marks as they are, so comparisons see exactly what
  // was written.
  std::string ReadBytes() const {
    std::ifstream in(dir_ + "/test.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteBytes(const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next profile call reads it.
    std::ofstream(dir_ + "/test.ini", std::ios::binary) << bytes;
  }
  // Code page 1200 is little-endian UTF-16, and FF FE is its byte order mark.
  static std::string Utf16(std::u16string_view text) { return "\xFF\xFE" + win32::ToCodePage(text, 1200); }

  std::u16string Read(const char16_t* section, const char16_t* key, const char16_t* def = u"") const {
    // Holds values of up to 255 characters and the null. The result is built up to the first null,
    // so lists need a buffer of their own.
    char16_t buffer[256];
    GetPrivateProfileString(section, key, def, buffer, 256, file_.c_str());
    return buffer;
  }
  BOOL Write(const char16_t* section, const char16_t* key, const char16_t* value) const {
    return WritePrivateProfileString(section, key, value, file_.c_str());
  }

  std::string dir_;
  std::u16string file_;
};

// Takes an explicit count because lists contain nulls, at which an ordinary string conversion
// would stop.
std::u16string ListText(const char16_t* buffer, DWORD count) { return std::u16string(buffer, count); }

TEST_F(ProfileTest, Utf16FileIsWrittenAsWindowsWritesIt) {
  // The mark alone makes this a UTF-16 file. Without it the euro sign and accents would be written
  // in a narrow encoding.
  WriteBytes("\xFF\xFE");
  ASSERT_TRUE(Write(u"Sesi\u00f3n", u"Cl\u00e9", u"Se\u00f1al \u20ac"));
  EXPECT_EQ(ReadBytes(), Utf16(u"[Sesi\u00f3n]\r\nCl\u00e9=Se\u00f1al \u20ac\r\n"));

  // A new section follows the text directly; a new key ends its section.
  ASSERT_TRUE(Write(u"Otra", u"x", u"1"));
  ASSERT_TRUE(Write(u"SESI\u00d3N", u"y", u"2"));
  EXPECT_EQ(ReadBytes(), Utf16(u"[Sesi\u00f3n]\r\nCl\u00e9=Se\u00f1al \u20ac\r\ny=2\r\n[Otra]\r\nx=1\r\n"));
  EXPECT_EQ(Read(u"sesi\u00d3n", u"CL\u00c9"), u"Se\u00f1al \u20ac");
}

TEST_F(ProfileTest, HeaderWrittenWithItsStringTerminatorTakesKeys) {
  // 18 is the 17 characters of the header and its null. Writing a key must still recognise the
  // section, drop the null and end the header's line.
  WriteBytes(Utf16(std::u16string(u"[GENERAL_OPTIONS]\0", 18)));
  ASSERT_TRUE(Write(u"GENERAL_OPTIONS", u"Auto_Pause", u"1"));
  EXPECT_EQ(ReadBytes(), Utf16(u"[GENERAL_OPTIONS]\r\nAuto_Pause=1\r\n"));
  EXPECT_EQ(GetPrivateProfileInt(u"general_options", u"auto_pause", -1, file_.c_str()), 1u);
}

TEST_F(ProfileTest, NewFileIsAnsiAndAnsiFilesUseCodePage1252) {
  // ñ is F1 in code page 1252. The Chinese character has no place there and becomes a question
  // mark.
  ASSERT_TRUE(Write(u"A\u00f1o", u"Clave", u"\u00f1 \u4e2d"));
  EXPECT_EQ(ReadBytes(), "[A\xf1o]\r\nClave=\xf1 ?\r\n");

  // The literal is split because the hex escape would otherwise take the following "a" as another
  // digit.
  WriteBytes("[Datos]\r\nNombre=Pe\xf1" "a\r\n");
  EXPECT_EQ(Read(u"datos", u"nombre"), u"Pe\u00f1a");

  // A file with the UTF-8 mark stays UTF-8, so ñ is written as C3 B1 and not F1.
  WriteBytes("\xEF\xBB\xBF[Datos]\r\n");
  ASSERT_TRUE(Write(u"Datos", u"Nombre", u"\u00f1"));
  EXPECT_EQ(ReadBytes(), "\xEF\xBB\xBF[Datos]\r\nNombre=\xc3\xb1\r\n");
}

TEST_F(ProfileTest, RewriteKeepsCommentsOrderAndSpelling) {
  WriteBytes(
      "; settings\r\n"
      "[Main]\r\n"
      "  First = \"quoted value\"  \r\n"
      "; about second\r\n"
      "Second=2\r\n"
      "odd line\r\n"
      "\r\n"
      "[Other]\r\n"
      "Third='x'\r\n");
  // One pair of surrounding quotes, double or single, is taken off the value on reading, along
  // with the blanks around it. The file itself keeps them.
  EXPECT_EQ(Read(u"MAIN", u"first"), u"quoted value");
  EXPECT_EQ(Read(u"other", u"THIRD"), u"x");
  // The fallback loses its trailing blanks too, and the missing key is reported as
  // ERROR_FILE_NOT_FOUND although the file exists.
  EXPECT_EQ(Read(u"Main", u"missing", u"fallback  "), u"fallback");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // A changed value keeps the key's spelling in the file, "Second". A new key goes after the
  // section's last line with text, ahead of the blank line that separates the sections.
  ASSERT_TRUE(Write(u"main", u"SECOND", u"22"));
  ASSERT_TRUE(Write(u"main", u"Fourth", u"4"));
  EXPECT_EQ(ReadBytes(),
            "; settings\r\n"
            "[Main]\r\n"
            "  First = \"quoted value\"  \r\n"
            "; about second\r\n"
            "Second=22\r\n"
            "odd line\r\n"
            "Fourth=4\r\n"
            "\r\n"
            "[Other]\r\n"
            "Third='x'\r\n");
}

// A file read once answers every key as a read of that key alone does,
// and keeps answering so after the file changed or went.
TEST_F(ProfileTest, AFileReadOnceAnswersAsEachKeyReadAlone) {
  WriteBytes(
      "[Main]\r\n"
      "  First = \"quoted value\"  \r\n"
      "Second=caf\xE9\r\n"
      "[Other]\r\n"
      "Third='x'\r\n");
  struct Key {
    const char16_t* section;
    const char16_t* key;
    const char16_t* fallback;
  };
  const Key keys[] = {{u"MAIN", u"first", u""},         {u"main", u"Second", u""},
                      {u"other", u"THIRD", u"unused"}, {u"Main", u"missing", u"fallback  "},
                      {u"Absent", u"key", u"none"},    {u"Main", u"missing", nullptr}};
  std::vector<std::u16string> alone;
  // These answers have to be collected while the file exists, as it is removed before the reading
  // is asked. A null fallback is expected to act like an empty one.
  for (const Key& k : keys) alone.push_back(Read(k.section, k.key, k.fallback ? k.fallback : u""));
  const win32::ProfileReading reading(file_.c_str());
  std::filesystem::remove(dir_ + "/test.ini");
  for (size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reading.Value(keys[i].section, keys[i].key, keys[i].fallback), alone[i]);
  }
  // Reading a file that is gone is no failure: the object gives the fallback, trimmed as usual.
  const win32::ProfileReading missing(file_.c_str());
  EXPECT_EQ(missing.Value(u"Main", u"First", u"gone "), u"gone");
}

TEST_F(ProfileTest, ListsAndTheirTruncation) {
  WriteBytes("[One]\r\na=1\r\nbb=2\r\n[Two]\r\n");
  char16_t buffer[64];

  // The count takes in the null after each name but not the one closing the list: "One" and "Two"
  // with theirs make 8. Hence the comparison below covers 9 characters.
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 64, file_.c_str()), 8u);
  EXPECT_EQ(ListText(buffer, 9), std::u16string(u"One\0Two\0\0", 9));
  EXPECT_EQ(GetPrivateProfileString(u"one", nullptr, u"", buffer, 64, file_.c_str()), 5u);
  EXPECT_EQ(ListText(buffer, 6), std::u16string(u"a\0bb\0\0", 6));
  EXPECT_EQ(GetPrivateProfileSection(u"ONE", buffer, 64, file_.c_str()), 9u);
  EXPECT_EQ(ListText(buffer, 10), std::u16string(u"a=1\0bb=2\0\0", 10));

  // A list that does not fit: size - 2 characters and two nulls.
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 6, file_.c_str()), 4u);
  EXPECT_EQ(ListText(buffer, 6), std::u16string(u"One\0\0\0", 6));
  // Five places leave three characters and two nulls, so "bb" is cut to "b" and the list still
  // ends properly.
  EXPECT_EQ(GetPrivateProfileString(u"one", nullptr, u"", buffer, 5, file_.c_str()), 3u);
  EXPECT_EQ(ListText(buffer, 5), std::u16string(u"a\0b\0\0", 5));

  // A value that does not fit: size - 1 characters and a null.
  EXPECT_EQ(GetPrivateProfileString(u"one", u"bb", u"", buffer, 1, file_.c_str()), 0u);
  ASSERT_TRUE(Write(u"Two", u"long", u"abcdef"));
  EXPECT_EQ(GetPrivateProfileString(u"two", u"long", u"", buffer, 4, file_.c_str()), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc");
}

TEST_F(ProfileTest, IntegersAreLeadingDecimalNumbers) {
  WriteBytes("[N]\r\nplain=42\r\nnegative= -7 \r\nhex=0x1F\r\ntrailing=12abc\r\nempty=\r\nplus=+5\r\n");
  // Reading stops at the first character that is no digit, so "0x1F" gives 0 and "12abc" gives 12.
  // An empty value counts as missing and gives the default, 99. Negative numbers wrap around in
  // the unsigned result.
  const struct {
    const char16_t* key;
    UINT expected;
  } cases[] = {
      {u"plain", 42},   {u"negative", static_cast<UINT>(-7)}, {u"hex", 0}, {u"trailing", 12},
      {u"empty", 99}, {u"missing", 99},                      {u"plus", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt(u"n", c.key, 99, file_.c_str()), c.expected) << win32::ToUtf8(c.key);
  }
}

TEST_F(ProfileTest, DeletingKeysSectionsAndReplacingSections) {
  WriteBytes("[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nm=3\r\n");
  // A null value deletes the key's line; the blank line before the next section stays.
  ASSERT_TRUE(Write(u"a", u"K", nullptr));
  EXPECT_EQ(ReadBytes(), "[A]\r\nj=2\r\n\r\n[B]\r\nm=3\r\n");
  // The list needs a closing null after the last entry's own, and the literal's terminator
  // supplies it. The section's old keys go, while its header keeps its spelling.
  ASSERT_TRUE(WritePrivateProfileSection(u"b", u"p=1\0q=2\0", file_.c_str()));
  EXPECT_EQ(ReadBytes(), "[A]\r\nj=2\r\n\r\n[B]\r\np=1\r\nq=2\r\n");
  // A null key deletes the whole section, including the blank line after it.
  ASSERT_TRUE(Write(u"A", nullptr, nullptr));
  EXPECT_EQ(ReadBytes(), "[B]\r\np=1\r\nq=2\r\n");

  std::filesystem::remove(dir_ + "/test.ini");
  // Deleting from a file that does not exist succeeds and must not create it.
  ASSERT_TRUE(Write(u"A", u"k", nullptr));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/test.ini"));
}

TEST_F(ProfileTest, StructsCarryAChecksum) {
  const uint8_t data[3] = {0x01, 0xAB, 0xFF};
  ASSERT_TRUE(WritePrivateProfileStruct(u"S", u"blob", const_cast<uint8_t*>(data), 3, file_.c_str()));
  // The last two digits are the low byte of the sum of the data: 01 + AB + FF is 1AB, so AB is
  // stored.
  EXPECT_EQ(Read(u"S", u"blob"), u"01ABFFAB");
  uint8_t back[3] = {};
  ASSERT_TRUE(GetPrivateProfileStruct(u"s", u"BLOB", back, 3, file_.c_str()));
  EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(data, data + 3));

  // The data digits are unchanged and only the checksum is off by one, so the failed read below
  // comes from the checksum.
  ASSERT_TRUE(Write(u"S", u"blob", u"01ABFFAC"));
  EXPECT_FALSE(GetPrivateProfileStruct(u"S", u"blob", back, 3, file_.c_str()));
  EXPECT_FALSE(GetPrivateProfileStruct(u"S", u"blob", back, 2, file_.c_str()));
}

TEST_F(ProfileTest, WindowsStylePathsReachTheFile) {
  std::filesystem::create_directory(dir_ + "/Data");
  // The folder on disk is "Data", so both the backslashes and the letter case must be resolved for
  // the file to land in it.
  const std::u16string windowsPath = win32::FromUtf8(dir_) + u"\\DATA\\Focusline.ini";
  ASSERT_TRUE(WritePrivateProfileString(u"S", u"k", u"v", windowsPath.c_str()));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/Data/Focusline.ini"));
  char16_t buffer[8];
  EXPECT_EQ(GetPrivateProfileString(u"s", u"K", u"", buffer, 8, windowsPath.c_str()), 1u);
}

TEST_F(ProfileTest, ConcurrentWritersLoseNoUpdate) {
  constexpr int kThreads = 4;
  constexpr int kKeys = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The threads add keys to the same section. Each write changes a shared file, so two that
    // overlapped unguarded could lose one's key; all 100 must be there at the end.
    threads.emplace_back([this, t] {
      for (int k = 0; k < kKeys; ++k) {
        const auto key = win32::FromUtf8("t" + std::to_string(t) + "k" + std::to_string(k));
        // The value repeats the key, so a value stored under the wrong key shows up in the reads
        // below.
        Write(u"Shared", key.c_str(), key.c_str());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      const auto key = win32::FromUtf8("t" + std::to_string(t) + "k" + std::to_string(k));
      EXPECT_EQ(Read(u"shared", key.c_str()), key);
    }
  }
  // Only test.ini may remain in the folder once the writers are done.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1) << "temporary files left behind";
}

}  // namespace
