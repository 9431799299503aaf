// The lines of the event-average export as they reach the file: one line
// per output vector, the time moment first or left out, the user's list
// separator between values and none at the end, the program's decimal
// mark, CR LF and the byte-order mark of the export encoding.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafiles/ExportTextWriter.h"
#include "export/CExportSEAData.h"
#include "testsupport/TempDir.h"
#include "win32/Utf.h"

namespace {

std::string Utf8(const CString& text) { return win32::ToUtf8(text.GetString()); }

TEST(ExportSEAData, EachVectorGivesOneLineFromTheFirstValueAsked) {
  const std::vector<float> vector = {1.5f, 2.0f, -3.25f};
  const float single[] = {12.125f};
  struct Case {
    const char* name;
    const float* values;
    uint32_t n, first;
    TCHAR separator;
    const char* line;
  };
  const Case cases[] = {
      {"with the time moment", vector.data(), 3, 0, u',', "1.500,2.000,-3.250\n"},
      {"without it", vector.data(), 3, 1, u',', "2.000,-3.250\n"},
      {"the user's separator", vector.data(), 3, 1, u';', "2.000;-3.250\n"},
      {"one element with the time moment", single, 1, 0, u',', "12.125\n"},
      {"one element without it writes nothing", single, 1, 1, u',', ""},
      {"an empty vector", single, 0, 0, u',', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(CExportSEAData::DataLine(c.values, c.n, c.first, c.separator)), c.line) << c.name;
}

// A locale whose decimal mark is a comma and whose list separator is a
// semicolon: the values keep their commas, the semicolons divide them.
TEST(ExportSEAData, TheDecimalMarkIsTheProgramsNumericLocales) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "it_IT.UTF-8"), nullptr) << "it_IT.UTF-8 is not installed: run scripts/install-deps";
  const float values[] = {0.25f, 1000.5f};
  const std::string line = Utf8(CExportSEAData::DataLine(values, 2, 0, u';'));
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(line, "0,250;1000,500\n");
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a file of two vectors in each export encoding.
TEST(ExportSEAData, TheFileCarriesTheEncodingsMarkAndCrLf) {
  TempDir dir;
  const float first[] = {0.5f, 7.0f, 8.0f};
  const float second[] = {1.0f, 9.0f, 10.0f};
  const std::string text = "7.000,8.000\r\n9.000,10.000\r\n";
  std::string utf16;
  for (char c : text) utf16 += std::string{c, '\0'};
  struct Case {
    int codePage;
    std::string bytes;
  };
  const Case cases[] = {{0, text}, {65001, "\xEF\xBB\xBF" + text}, {1200, "\xFF\xFE" + utf16}};
  for (const Case& c : cases) {
    g_nExportCodePage = c.codePage;
    const auto path = dir.path() / ("sea" + std::to_string(c.codePage) + ".txt");
    {
      ExportFileCloser closer;
      ASSERT_TRUE(OpenExportFile(nullptr, CString(dir.File(path.filename().string()).c_str())));
      WriteExportByteOrderMark();
      WriteExportText(CExportSEAData::DataLine(first, 3, 1, u','));
      WriteExportText(CExportSEAData::DataLine(second, 3, 1, u','));
    }
    EXPECT_EQ(FileBytes(path), c.bytes) << c.codePage;
  }
  g_nExportCodePage = 0;
}

}  // namespace
