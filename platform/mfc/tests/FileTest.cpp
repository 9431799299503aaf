/*
 * Runs CFile, CStdioFile and CFileFind against real files in a temporary directory that is made
 * for each test and removed after it. PathOf leads to a file through the MFC classes, while
 * BytesOf and WriteBytes go around them, so written output is compared byte by byte and reading
 * starts from known bytes. Writers sit in inner blocks because their destructor has to close the
 * file before it is read back or opened again. Failures come as a filled CFileException or as a
 * thrown pointer that the catching code frees.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "mfc/CFile.h"
#include "mfc/CFileFind.h"
#include "mfc/CStdioFile.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mfc-file-XXXXXX").string();
    // mkdtemp writes the unique suffix over the six X characters in place, so the pattern must be
    // a mutable string and dir_ can be taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // Owner rights come back first, since a directory without them cannot be emptied. The
    // error_code overloads keep a failed cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  CString PathOf(const char* name) const { return CString(win32::FromUtf8((dir_ / name).string()).c_str()); }

  std::string BytesOf(const char* name) const {
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void WriteBytes(const char* name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // the call returns.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  std::vector<CString> ReadLines(const char* name, UINT extraFlags = 0) const {
    CStdioFile file(PathOf(name), CFile::modeRead | extraFlags);
    std::vector<CString> lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

using Lines = std::vector<CString>;

// The cause of the CFileException* that f throws (none when it throws
// nothing); the exception is freed as MFC code would.
template <class F>
int FileErrorCause(F f) {
  // Only CFileException* is caught; anything else passes through to the test.
  try {
    f();
  } catch (CFileException* e) {
    // Copied out first, because e is gone after Delete.
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return CFileException::none;
}

TEST_F(FileTest, OpenFailureDescribesTheCause) {
  struct Case {
    const char* name;
    int cause;
    LONG osError;
  };
  // The first name has an existing parent directory and the second has none; that alone decides
  // between fileNotFound and badPath.
  const Case cases[] = {
      {"missing.bin", CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {"no-such-dir/x.bin", CFileException::badPath, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    // Open reports through its result and the error object. The constructor further down has no
    // result to return, so it throws.
    EXPECT_FALSE(file.Open(PathOf(c.name), CFile::modeRead, &error)) << c.name;
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_EQ(error.m_lOsError, c.osError) << c.name;
    EXPECT_EQ(error.m_strFileName, PathOf(c.name));
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  }

  try {
    CFile file(PathOf("missing.bin"), CFile::modeRead);
    ADD_FAILURE() << "the constructor did not throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    TCHAR message[128];
    EXPECT_TRUE(e->GetErrorMessage(message, 128));
    EXPECT_NE(CString(message).Find(u"missing.bin"), -1) << CString(message);
    e->Delete();
  }
}

TEST_F(FileTest, BinaryReadWriteSeekAndLength) {
  {
    CFile file(PathOf("data.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Four back from the end of ten bytes is offset 6, which leaves "6789": the next read asks for
    // 8 and gets 4, and the one after it gets 0 without an error.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    // Cutting the file also moves the position, from 10 to the new end at 3.
    file.SetLength(3);
    EXPECT_EQ(file.GetPosition(), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buffer, 8), 3u);
    EXPECT_EQ(file.GetFileName(), u"data.bin");
    EXPECT_EQ(file.GetFileTitle(), u"data");
  }
  {
    // modeNoTruncate keeps the "012" that modeCreate alone would empty, so the appended mark gives
    // "012!".
    CFile file(PathOf("data.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(file.SeekToEnd(), 3u);
    file.Write("!", 1);
  }
  EXPECT_EQ(BytesOf("data.bin"), "012!");

  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(PathOf("data.bin"), status));
  EXPECT_EQ(status.m_size, 4u);
  EXPECT_FALSE(status.m_attribute & CFile::directory);

  CFile::Rename(PathOf("data.bin"), PathOf("moved.bin"));
  EXPECT_FALSE(CFile::GetStatus(PathOf("data.bin"), status));
  CFile::Remove(PathOf("moved.bin"));
  EXPECT_EQ(FileErrorCause([&] { CFile::Remove(PathOf("moved.bin")); }), CFileException::fileNotFound);
}

TEST_F(FileTest, WriteToAReadOnlyHandleThrows) {
  WriteBytes("ro.bin", "x");
  CFile file(PathOf("ro.bin"), CFile::modeRead);
  // The refusal comes from the handle's modeRead, not from the rights on the file.
  EXPECT_EQ(FileErrorCause([&] { file.Write("y", 1); }), CFileException::accessDenied);
}

TEST_F(FileTest, StdioAnsiTextUsesWindows1252AndCrLf) {
  {
    CStdioFile file(PathOf("ansi.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString(u"Año\nsegunda línea\n");
    file.WriteString(u"sin fin");
  }
  // ñ and í take one byte each, F1 and ED, and each \n is written as CR LF.
  EXPECT_EQ(BytesOf("ansi.txt"), "A\xF1o\r\nsegunda l\xEDnea\r\nsin fin");
  EXPECT_EQ(ReadLines("ansi.txt"), (Lines{u"Año", u"segunda línea", u"sin fin"}));
  // Binary mode leaves the carriage returns in place.
  EXPECT_EQ(ReadLines("ansi.txt", CFile::typeBinary), (Lines{u"A\u00F1o\r", u"segunda l\u00EDnea\r", u"sin fin"}));
}

TEST_F(FileTest, StdioUnicodeTextKeepsItsByteOrderMark) {
  {
    CStdioFile file(PathOf("wide.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeUnicode);
    file.WriteString(u"ñ€\n");
  }
  // The length is given because the text holds zero bytes: the two-byte mark and four UTF-16 units
  // make 10.
  EXPECT_EQ(BytesOf("wide.txt"), std::string("\xFF\xFE\xF1\x00\xAC\x20\r\x00\n\x00", 10));
  {
    // No flag: the mark alone selects UTF-16LE, also for appending.
    CStdioFile file(PathOf("wide.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    file.SeekToEnd();
    file.WriteString(u"Ω");
  }
  EXPECT_EQ(ReadLines("wide.txt"), (Lines{u"ñ€", u"Ω"}));

  // The literal is split after \xBF because the c of "caf" is a hex digit and would be read as
  // part of the escape.
  WriteBytes("utf8.txt", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xF0\x9F\x98\x80");
  EXPECT_EQ(ReadLines("utf8.txt"), (Lines{u"café", u"\U0001F600"}));
}

TEST_F(FileTest, StdioLineBufferReadsAndPositionsAgree) {
  WriteBytes("lines.txt", "abcdef\r\ngh\r\n");
  CStdioFile file(PathOf("lines.txt"), CFile::modeRead);
  // Room for three characters and the terminator, so "abcdef" comes in two pieces and its line end
  // as a separate "\n".
  TCHAR buffer[4];
  EXPECT_EQ(CString(file.ReadString(buffer, 4)), u"abc");
  EXPECT_EQ(CString(file.ReadString(buffer, 4)), u"def");
  EXPECT_EQ(CString(file.ReadString(buffer, 4)), u"\n");
  // The position counts bytes in the file: six letters, CR and LF make 8, although only seven
  // characters were handed out.
  EXPECT_EQ(file.GetPosition(), 8u);
  char raw[2];
  EXPECT_EQ(file.Read(raw, 2), 2u);
  EXPECT_EQ(std::string(raw, 2), "gh");
  CString line;
  // The rest of the "gh" line is an empty line and still answers TRUE; only the return value tells
  // it from the end of the file.
  EXPECT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, u"");
  EXPECT_FALSE(file.ReadString(line));
  EXPECT_EQ(file.ReadString(buffer, 4), nullptr);
}

TEST_F(FileTest, FindNextFileAnswersFalseOnTheLastMatch) {
  for (const char* name : {"b.txt", "a.txt", "c.dat"}) WriteBytes(name, "12345");
  fs::create_directory(dir_ / "sub.txt");

  CFileFind finder;
  std::vector<CString> names;
  BOOL more = finder.FindFile(PathOf("*.txt"));
  ASSERT_TRUE(more);
  EXPECT_EQ(finder.GetRoot(), CString(win32::WindowsPath(dir_.string()).c_str()));
  while (more) {
    // FALSE here still comes with a valid match, so the name is taken before the loop tests more
    // again.
    more = finder.FindNextFile();
    names.push_back(finder.GetFileName());
    if (finder.IsDirectory()) continue;
    EXPECT_EQ(finder.GetLength(), 5u);
    EXPECT_EQ(finder.GetFilePath(), CString(win32::WindowsPath((dir_ / win32::ToUtf8(finder.GetFileName())).string()).c_str()));
    FILETIME written{};
    EXPECT_TRUE(finder.GetLastWriteTime(&written));
    EXPECT_NE(written.dwHighDateTime, 0u);
  }
  EXPECT_EQ(names, (Lines{u"a.txt", u"b.txt", u"sub.txt"}));
  // The finder still stands on the last match after the loop.
  EXPECT_EQ(finder.GetFileTitle(), u"sub");
  EXPECT_FALSE(finder.FindNextFile());

  EXPECT_FALSE(finder.FindFile(PathOf("*.none")));

  int dots = 0;
  more = finder.FindFile(PathOf("*"));
  while (more) {
    more = finder.FindNextFile();
    // Adds one each for "." and "..", which the pattern * also matches.
    dots += finder.IsDots();
  }
  EXPECT_EQ(dots, 2);
}

}  // namespace
