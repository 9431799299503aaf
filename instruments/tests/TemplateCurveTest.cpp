/*
 * Checks the reading of template curves against small binary files that the tests write
 * themselves. SetUp points the global data root at a temporary folder, Write puts a file into its
 * Templates subfolder, and ReadTemplateCurve then finds it by its bare name. The result is
 * optional, so a file that cannot be read stays distinct from a curve without points.
 */
#include "instruments/TemplateCurve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "datafiles/ProgramTexts.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

class TemplateCurveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() / "Templates");
    g_strDataRoot = win32::WindowsPath(dir_.path().string()).c_str();
  }
  void TearDown() override { g_strDataRoot.Empty(); }

  // Writes a curve file: the count as given, then the points, then extra bytes.
  void Write(const std::string& name, int32_t count, const std::vector<double>& numbers, size_t extra = 0) {
    // The count need not match the numbers, which lets a test make a damaged file. Three whole
    // points take 4 + 3 * 16 = 52 bytes.
    std::ofstream out(dir_.path() / "Templates" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(numbers.data()), static_cast<std::streamsize>(numbers.size() * sizeof(double)));
    out << std::string(extra, '\x7f');
  }

  TempDir dir_;
};

TEST_F(TemplateCurveTest, ReadsThePointsItsCountAnnouncesAndIgnoresTrailingBytes) {
  Write("walk.tpl", 3, {0, 10, 2, 50.5, 4, -3}, 9);
  const auto points = ReadTemplateCurve(u"walk.tpl");
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 3u);
  EXPECT_DOUBLE_EQ((*points)[1].time, 2);
  EXPECT_DOUBLE_EQ((*points)[1].value, 50.5);
  EXPECT_DOUBLE_EQ((*points)[2].value, -3);
  // The length is the last point's time, not the number of points.
  EXPECT_DOUBLE_EQ(TemplateLength(*points), 4);
}

TEST_F(TemplateCurveTest, AnEmptyCurveHasNoPointsAndNoLength) {
  Write("empty.tpl", 0, {});
  const auto points = ReadTemplateCurve(u"empty.tpl");
  ASSERT_TRUE(points);
  EXPECT_TRUE(points->empty());
  EXPECT_EQ(TemplateLength(*points), 0);
}

TEST_F(TemplateCurveTest, UnreadableFilesGiveNothing) {
  // Three points need six numbers; with five the file is refused whole rather than read as two
  // points.
  Write("short.tpl", 3, {0, 10, 2, 50.5, 4});  // the last value is cut off
  Write("negative.tpl", -1, {0, 1});
  std::ofstream(dir_.path() / "Templates" / "stub.tpl") << "ab";  // not even a count
  for (const char16_t* name : {u"short.tpl", u"negative.tpl", u"stub.tpl", u"missing.tpl"})
    EXPECT_FALSE(ReadTemplateCurve(name)) << win32::ToUtf8(name);
}

TEST_F(TemplateCurveTest, ThePathJoinsTheDataRootAndTheTemplatesFolder) {
  EXPECT_EQ(TemplateCurvePath(u"a.tpl"), g_strDataRoot + u"\\Templates\\a.tpl");
}

}  // namespace
