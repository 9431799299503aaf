#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/live/CQZRMATFile.h"
#include "devices/live/CQZRMATImageWriter.h"
#include "win32/FileApi.h"
#include "win32/KernelObject.h"
#include "win32/Utf.h"

namespace {

// An image of the tests' own, headed as the format asks unless told otherwise.
CQZRMATImageWriter MatWriter(const std::string& text = "MATLAB 5.0 MAT-file, written by the tests",
                             uint16_t endian = CQZRMATImageWriter::kLittleEndian) {
  return CQZRMATImageWriter(text, endian);
}

std::vector<double> Counting(int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(i);
  return values;
}

int32_t Load(CQZRMATFile& file, const std::vector<uint8_t>& bytes) { return file.LoadFromMemory(bytes.data(), bytes.size()); }

TEST(MatFile, LoadsHeadersAndRefusesWhatItCannotRead) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t result;
  };
  std::vector<uint8_t> shortHeader = MatWriter().Bytes();
  shortHeader.resize(100);
  const Case cases[] = {
      {"a header and one matrix", MatWriter().Matrix("B", 2, 2, Counting(4)).Bytes(), QZRMATFILE_SUCCESS},
      {"no MAT-file in the text", MatWriter("MATLAB 5.0 data, written by the tests").Bytes(), QZRMATFILE_NOT_A_MATFILE},
      {"big-endian", MatWriter("MATLAB 5.0 MAT-file", 0x494D).Bytes(), QZRMATFILE_WRONG_VERSION},
      {"a header cut short", shortHeader, QZRMATFILE_WRONG_VERSION},
      {"65,537 bytes", std::vector<uint8_t>(65537, 'M'), QZRMATFILE_TOO_LARGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQZRMATFile file;
    EXPECT_EQ(Load(file, c.bytes), c.result);
    EXPECT_EQ(file.IsLoaded(), c.result == QZRMATFILE_SUCCESS) << "a failed load keeps no image";
  }
}

TEST(MatFile, FilesAreReadWholeAndRefusedBySize) {
  const auto folder = std::filesystem::temp_directory_path() / ("aurelon-mat-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    return win32::FromUtf8((folder / name).string());
  };
  CQZRMATFile file;
  const std::u16string good = write("good.mat", MatWriter().Matrix("B", 1, 1, {4.5}).Bytes());
  ASSERT_EQ(file.LoadFromFile(good.c_str()), QZRMATFILE_SUCCESS);
  CQZRMATFileArrayElement array;
  ASSERT_TRUE(file.FindArray("B", array));
  EXPECT_EQ(array.GetValue(0, 0), 4.5);
  // Held open for writing elsewhere, the bank file is not read half-written.
  HANDLE writer = CreateFile(good.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file.LoadFromFile(good.c_str()), QZRMATFILE_SHARING_VIOLATION);
  CloseHandle(writer);
  EXPECT_EQ(file.LoadFromFile(good.c_str()), QZRMATFILE_SUCCESS);
  EXPECT_EQ(file.LoadFromFile(write("big.mat", std::vector<uint8_t>(65537, 0)).c_str()), QZRMATFILE_TOO_LARGE);
  EXPECT_FALSE(file.IsLoaded());
  EXPECT_EQ(file.LoadFromFile(win32::FromUtf8((folder / "none.mat").string()).c_str()), QZRMATFILE_NOT_FOUND);
  std::filesystem::remove_all(folder);
}

TEST(MatFile, ArraysByNameAndTheirValues) {
  // A 10 x 7 matrix whose stored element i holds i.
  auto writer = MatWriter();
  writer.Element(1, {'x', 'y'})
      .Matrix("single", 2, 2, Counting(4), 7)
      .Matrix("Bank", 10, 7, Counting(70))
      .Matrix("bank", 1, 1, {-1});
  CQZRMATFile file;
  ASSERT_EQ(Load(file, writer.Bytes()), QZRMATFILE_SUCCESS);
  CQZRMATFileArrayElement array;
  EXPECT_FALSE(file.FindArray("single", array)) << "single precision is not taken";
  EXPECT_FALSE(file.FindArray("Ban", array)) << "names match whole";
  ASSERT_TRUE(file.FindArray("Bank", array));
  EXPECT_EQ(array.GetDimension(0), 10);
  EXPECT_EQ(array.GetDimension(1), 7);
  EXPECT_EQ(array.GetValue(0, 0), 9.0) << "row 0 is the last stored row";
  EXPECT_EQ(array.GetValue(9, 0), 0.0);
  EXPECT_EQ(array.GetValue(0, 6), 69.0);
  ASSERT_TRUE(file.FindArray("bank", array));
  EXPECT_EQ(array.GetValue(0, 0), -1.0);

  // The accessors' thrown codes.
  ASSERT_TRUE(file.FindArray("Bank", array));
  auto code = [](auto call) {
    try {
      call();
    } catch (int32_t thrown) {
      return thrown;
    }
    return 0;
  };
  EXPECT_EQ(code([&] { array.GetDimension(2); }), QZRMATFILE_DIMENSION_INDEX);
  EXPECT_EQ(code([&] { array.GetValue(10, 0); }), QZRMATFILE_VALUE_INDEX);
  EXPECT_EQ(code([&] { array.GetValue(0, 7); }), QZRMATFILE_VALUE_INDEX);
  EXPECT_EQ(code([&] { array.GetValue(-1, 0); }), QZRMATFILE_VALUE_INDEX);
  CQZRMATFileDataElement matrix;
  const std::vector<uint8_t>& bytes = writer.Bytes();
  ASSERT_TRUE(matrix.Read(bytes.data(), bytes.data() + bytes.size(), 128 + 16));
  EXPECT_EQ(matrix.Type(), 14u);
  EXPECT_EQ(code([&] { matrix.ElementCount(); }), QZRMATFILE_COUNT_OF_MATRIX);
}

TEST(MatFile, CraftedElementsGiveTheirCodes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> element;  // one data element as stored after the header
    int32_t parse;
  };
  auto matrixOf = [](std::vector<uint8_t> body) {
    auto writer = MatWriter();
    writer.Element(14, body);
    return std::vector<uint8_t>(writer.Bytes().begin() + 128, writer.Bytes().end());
  };
  auto tag = [](uint32_t type, uint32_t size) {
    std::vector<uint8_t> t(8);
    std::memcpy(t.data(), &type, 4);
    std::memcpy(t.data() + 4, &size, 4);
    return t;
  };
  auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<uint8_t> flags = join({tag(6, 8), std::vector<uint8_t>(8)});
  const Case cases[] = {
      {"not a matrix", join({tag(9, 8), std::vector<uint8_t>(8)}), QZRMATFILE_NOT_A_MATRIX},
      {"flags of another type", matrixOf(join({tag(5, 8), std::vector<uint8_t>(8)})), QZRMATFILE_WRONG_SUBELEMENT},
      {"flags of four bytes", matrixOf(join({tag(6, 4), std::vector<uint8_t>(8)})), QZRMATFILE_WRONG_FLAGS_SIZE},
      {"dimensions missing", matrixOf(flags), QZRMATFILE_WRONG_SUBELEMENT},
      {"a dimension size past the matrix", matrixOf(join({flags, tag(5, 0xFFFFFFF0u)})), QZRMATFILE_WRONG_SUBELEMENT},
      {"a name size past the matrix",
       matrixOf(join({flags, tag(5, 8), std::vector<uint8_t>(8), tag(1, 4000)})), QZRMATFILE_WRONG_SUBELEMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQZRMATFileDataElement element;
    ASSERT_TRUE(element.Read(c.element.data(), c.element.data() + c.element.size(), 0));
    CQZRMATFileArrayElement array;
    EXPECT_EQ(array.Parse(element), c.parse);
    EXPECT_FALSE(array.IsValid());
  }
  // An element whose size passes the end of the image ends the walk.
  auto writer = MatWriter();
  writer.Matrix("A", 1, 1, {1.0});
  writer.Bytes().insert(writer.Bytes().end(), {14, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF});
  CQZRMATFile file;
  ASSERT_EQ(Load(file, writer.Bytes()), QZRMATFILE_SUCCESS);
  CQZRMATFileArrayElement array;
  EXPECT_TRUE(file.FindArray("A", array));
  EXPECT_FALSE(file.FindArray("B", array));
}

}  // namespace
