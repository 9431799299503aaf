// "ClientInfoTemp.txt" against the file the test expects.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QueryFixtures.h"
#include "datafiles/ClientInfoExport.h"
#include "datafiles/ExportTextWriter.h"
#include "win32/CodePage.h"

using namespace testenv;

namespace {

// Works on a client 7 whose values cover the hard cases of the text file: quotes and a line break
// in the notes, a filled SSN that must stay out, and fields left empty.
class ClientInfoExportTest : public ClientDatabaseTest {
 protected:
  void SetUp() override {
    ClientDatabaseTest::SetUp();
    AddAnnaSmith(7, [](CRecClients& c) {
      c.BirthDate = COleDateTime(1980, 12, 24, 0, 0, 0);
      c.City = _T("Seville");
      c.InsuranceZIP = _T("41001");
      c.SSN = _T("secret");
      c.Notes = _T("said \"fine\"\nthen left");
    });
    g_nCurrentClientID = 7;
    folder_ = FreshFolder("VovuvererReport");
    // Code page 0 is expected to give a file in code page 1252, which Expected() uses.
    g_nExportCodePage = 0;
  }
  std::string Written() { return ReadFile(folder_ / "ClientInfoTemp.txt"); }

  // The expected file, built from the field table in the test's own terms.
  std::string Expected(const CString& separator) {
    const int labels[] = {123, 124, 125, 126, 129, 135, 136, 130, 131, 132, 134, 133, 138, 139, 146, 142,
                          144, 145, 143, 130, 131, 132, 134, 133, 147, 148, 149, 150, 151, 152, 377};
    CString header;
    for (int i = 0; i < 31; ++i) {
      if (i > 0) header += separator;
      // Columns 14 to 23 carry text 153 in front, which tells the second run of labels 130 to 134
      // (columns 19 to 23) from the first (columns 7 to 11).
      if (i >= 14 && i <= 23) header += LoadLangString(153) + _T(" ");
      header += LoadLangString(labels[i]);
    }
    // The client number stands bare; the other fields are quoted even when empty.
    CString values[31] = {_T("7"), _T("\"Anna\""), _T("\"Smith\""), _T("\"\""), _T("\"12/24/1980\"")};
    for (int i = 5; i < 31; ++i) values[i] = _T("\"\"");
    values[8] = _T("\"Seville\"");
    values[23] = _T("\"41001\"");
    values[28] = _T("\"\"");
    // Inside a quoted field a quote is doubled, and a lone line feed becomes a carriage return and
    // line feed.
    values[30] = _T("\"said \"\"fine\"\"\r\nthen left\"");
    CString line;
    for (int i = 0; i < 31; ++i) line += (i > 0 ? separator : CString()) + values[i];
    return win32::ToCodePage(std::u16string_view(header + _T("\r\n") + line + _T("\r\n")), 1252);
  }

  std::filesystem::path folder_;
};

TEST_F(ClientInfoExportTest, WritesLabelsAndQuotedValues) {
  ASSERT_TRUE(ExportClientsText(nullptr, 1, nullptr));
  EXPECT_EQ(Written(), Expected(_T(",")));
  EXPECT_EQ(Written().find("secret"), std::string::npos);
}

TEST_F(ClientInfoExportTest, SemicolonSeparatorAndASecondCallReplacesTheFile) {
  // Much longer than the export, so an old tail left in the file would show in the comparison.
  WriteFile(folder_ / "ClientInfoTemp.txt", std::string(20000, 'x'));
  g_chListSeparator = _T(';');
  ASSERT_TRUE(ExportClientsText(nullptr, 1, nullptr));
  EXPECT_EQ(Written(), Expected(_T(";")));
}

TEST_F(ClientInfoExportTest, UnicodeCodePageStartsWithItsMark) {
  g_nExportCodePage = 1200;
  ASSERT_TRUE(ExportClientsText(nullptr, 1, nullptr));
  // The UTF-16 byte order mark in little-endian order.
  EXPECT_EQ(Written().substr(0, 2), "\xFF\xFE");
}

// The health data never sits in a file another user could have opened: the
// file is owner-only from its creation whatever the umask, and a process
// holding the old file open reads none of the new text.
TEST_F(ClientInfoExportTest, TheFileIsOwnerOnlyFromItsCreation) {
  const std::string file = (folder_ / "ClientInfoTemp.txt").string();
  for (const bool existed : {false, true}) {
    if (existed) WriteFile(folder_ / "ClientInfoTemp.txt", "earlier");
    const int earlier = existed ? ::open(file.c_str(), O_RDONLY) : -1;
    // With a umask of 0 nothing is taken off the mode given at creation, so 0600 can't come from
    // the process's own mask. The old mask is put back before the first ASSERT, which may leave
    // the test.
    const mode_t mask = ::umask(0);
    const bool exported = ExportClientsText(nullptr, 1, nullptr);
    ::umask(mask);
    ASSERT_TRUE(exported) << existed;
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << existed;
    EXPECT_EQ(Written(), Expected(_T(","))) << existed;
    if (earlier >= 0) {
      // The descriptor opened before the export still reads the old text, so the export must put a
      // new file under the name and not write into the old one.
      char seen[64] = {};
      EXPECT_EQ(std::string(seen, ::read(earlier, seen, sizeof seen)), "earlier");
      ::close(earlier);
    }
  }
}

TEST_F(ClientInfoExportTest, OtherModesWriteNothingAndAMissingFolderIsReported) {
  EXPECT_TRUE(ExportClientsText(nullptr, 0, nullptr));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "ClientInfoTemp.txt"));
  std::filesystem::remove_all(folder_);
  MessageLog log(IDOK);
  EXPECT_FALSE(ExportClientsText(nullptr, 1, nullptr));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], LoadLangString(189) + DataPath("VovuvererReport\\ClientInfoTemp.txt"));
}

}  // namespace
