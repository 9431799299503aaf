/*
 * Checks how Windows path spellings become names on disk, how names compare without case and how
 * wildcard patterns match them. The fixture builds a small tree in a fresh temporary folder, and
 * the NativePath tests resolve spellings against it. The comparison and wildcard tests work on
 * tables of strings and touch no files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

using win32::EqualNoCase;
using win32::MatchWildcard;
using win32::NativePath;

// A fresh folder holding Data/Sesión/Notes.TXT, with the Windows spelling of
// its own path at hand.
class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/path-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/Data/Sesión");
    std::ofstream(root_ + "/Data/Sesión/Notes.TXT") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The root as suite code would write it: drive letter and backslashes.
  std::u16string WindowsRoot() const {
    // root_ starts with a slash, so the drive and the root give an absolute path: "/tmp/x" becomes
    // "C:\tmp\x".
    std::u16string path = u"C:" + win32::FromUtf8(root_);
    for (auto& c : path) {
      if (c == u'/') c = u'\\';
    }
    return path;
  }

  std::string root_;
};

TEST_F(PathTest, ResolvesWindowsSpellingToTheFileOnDisk) {
  const std::string notes = root_ + "/Data/Sesión/Notes.TXT";
  // The second row passes through a folder that does not exist, so "Missing\.." has to cancel out
  // without a lookup. Climbing above the root stays at the root.
  const struct {
    std::u16string path;
    std::string expected;
  } cases[] = {
      {WindowsRoot() + u"\\data\\SESIÓN\\notes.txt", notes},
      {WindowsRoot() + u"\\\\DATA//.\\Missing\\..\\sesión/NOTES.txt", notes},
      {win32::FromUtf8(root_) + u"/Data/Sesión/Notes.TXT", notes},
      // What doesn't exist keeps its spelling, below folders that are found.
      {WindowsRoot() + u"\\DATA\\New File.txt", root_ + "/Data/New File.txt"},
      {WindowsRoot() + u"\\data\\Nope\\Deeper\\", root_ + "/Data/Nope/Deeper"},
      {u"C:\\", "/"},
      {u"\\..\\..", "/"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NativePath(c.path), c.expected) << win32::ToUtf8(c.path);
  }
}

TEST_F(PathTest, RelativePathsStartAtTheCurrentFolder) {
  const auto previous = std::filesystem::current_path();
  ASSERT_EQ(chdir((root_ + "/Data").c_str()), 0);
  const std::string resolved = NativePath(u"SESIÓN\\..\\sesión\\notes.txt");
  // The current folder belongs to the whole process, so it is put back before the check.
  std::filesystem::current_path(previous);
  EXPECT_EQ(resolved, root_ + "/Data/Sesión/Notes.TXT");
}

TEST_F(PathTest, ExactSpellingWinsAndOtherwiseTheChoiceIsStable) {
  std::ofstream(root_ + "/readme") << "lower";
  std::ofstream(root_ + "/README") << "upper";
  EXPECT_EQ(NativePath(win32::FromUtf8(root_ + "/readme")), root_ + "/readme");
  EXPECT_EQ(NativePath(win32::FromUtf8(root_ + "/README")), root_ + "/README");
  // Neither file is spelled "ReadMe". The expected choice is the one first in byte order, 'R'
  // (0x52) before 'r' (0x72), not whichever the folder lists first.
  EXPECT_EQ(NativePath(win32::FromUtf8(root_ + "/ReadMe")), root_ + "/README");
}

TEST(PathCase, ComparesWithUnicodeCaseFolding) {
  // Folding maps one character to one: both small sigmas are equal, but "straße" stays one
  // character shorter than "STRASSE". Accents still count.
  const struct {
    const char16_t* a;
    const char16_t* b;
    bool equal;
  } cases[] = {
      {u"Sesión", u"SESIÓN", true},   {u"ÀÉÎÕÜ", u"àéîõü", true},  {u"ΟΔΟΣ", u"οδος", true},
      {u"οδος", u"οδοσ", true},       {u"\u212A", u"k", true},      {u"a", u"ab", false},
      {u"straße", u"STRASSE", false}, {u"Sesion", u"Sesión", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal) << win32::ToUtf8(c.a) << " / " << win32::ToUtf8(c.b);
  }
  EXPECT_EQ(win32::FoldCase(u"SESIÓN.Dat"), win32::FoldCase(u"sesión.DAT"));
}

TEST(PathWildcard, MatchesWithoutCaseAndWithDosRules) {
  // "*.*" also takes names without a dot, and "NOTES.*" takes plain "notes". A final dot, as in
  // "*.", accepts only names without an extension.
  const struct {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  } cases[] = {
      {u"*.txt", u"NOTES.TXT", true},    {u"*.txt", u"notes.txt.bak", false},
      {u"*.*", u"NoExtension", true},    {u"*.*", u"a.b.c", true},
      {u"*", u".hidden", true},          {u"data?.dat", u"DATA1.DAT", true},
      {u"data?.dat", u"data12.dat", false}, {u"data*.dat", u"data.dat", true},
      {u"NOTES.*", u"notes", true},      {u"NOTES.*", u"notes.txt", true},
      {u"*.", u"NoExtension", true},     {u"*.", u"notes.txt", false},
      {u"sesión*", u"SESIÓN 1", true},   {u"a*b*c", u"aXXbYYbZc", true},
      {u"a*b*c", u"aXXbYYbZ", false},    {u"", u"x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match)
        << win32::ToUtf8(c.pattern) << " vs " << win32::ToUtf8(c.name);
  }
}

}  // namespace
