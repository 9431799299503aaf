// A reader of the MATLAB Level 5 MAT-files that hold the sample-delay filter
// banks: the whole file as an image in memory (at most 64 KiB), its header
// checked, and two-dimensional double arrays found by name. Only what the
// banks use is read: uncompressed little-endian matrices with 8-byte tags.
// Every element and sub-element is checked against the end of what holds
// it, so a damaged or crafted file can make a load fail but never make the
// reader look outside the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/WinTypes.h"

enum tagQZRMATFILE_ERROR_CODES : int32_t {
  QZRMATFILE_SUCCESS = 0,
  QZRMATFILE_INVALID_NAME = 2,
  QZRMATFILE_NOT_FOUND = 3,
  QZRMATFILE_TOO_LARGE = 4,
  QZRMATFILE_SHARING_VIOLATION = 5,
  QZRMATFILE_NOT_A_MATFILE = 6,
  QZRMATFILE_CANNOT_OPEN = 7,
  QZRMATFILE_CANNOT_READ = 8,
  QZRMATFILE_NO_SIZE = 9,
  QZRMATFILE_NO_MEMORY = 10,
  QZRMATFILE_WRONG_VERSION = 11,
  QZRMATFILE_COUNT_OF_MATRIX = 13,
  QZRMATFILE_DIMENSION_INDEX = 14,
  QZRMATFILE_VALUE_INDEX = 15,
  QZRMATFILE_NOT_A_MATRIX = 16,
  QZRMATFILE_WRONG_SUBELEMENT = 17,
  QZRMATFILE_WRONG_FLAGS_SIZE = 18,
};

// One data element: its tag and a view of its data, which lies wholly
// inside the image.
class CQZRMATFileDataElement {
 public:
  virtual ~CQZRMATFileDataElement() = default;
  uint32_t Type() const { return m_dwType; }
  uint32_t Size() const { return m_dwSize; }
  const uint8_t* Data() const { return m_pData; }
  // Elements of the data by the type's width; throws 13 for a matrix or a
  // compressed element.
  uint32_t ElementCount() const;
  // Reads the element whose tag starts at `at` within [begin, end); false
  // when the tag or the data would pass the end.
  bool Read(const uint8_t* begin, const uint8_t* end, size_t at);

 private:
  uint32_t m_dwType = 0;
  uint32_t m_dwSize = 0;
  const uint8_t* m_pData = nullptr;
};

// A parsed matrix of doubles: array flags, dimensions, name and real part.
class CQZRMATFileArrayElement : public CQZRMATFileDataElement {
 public:
  bool IsValid() const { return m_bValid; }
  std::string Name() const;
  int32_t GetDimensionCount() const { return static_cast<int32_t>(m_Dimensions.Size() / 4); }
  // Throws 14 for an index past the dimensions.
  int32_t GetDimension(int32_t index) const;
  // Row 0 is the last stored row; throws 15 outside the matrix.
  double GetValue(int32_t row, int32_t column) const;
  // Parses an element of the image; the array is valid when 0 comes back.
  int32_t Parse(const CQZRMATFileDataElement& element);

 private:
  bool m_bValid = false;
  CQZRMATFileDataElement m_Flags;
  CQZRMATFileDataElement m_Dimensions;
  CQZRMATFileDataElement m_Name;
  CQZRMATFileDataElement m_Real;
};

class CQZRMATFile {
 public:
  static constexpr size_t kMaxSize = 65536;

  virtual ~CQZRMATFile() = default;
  // Opens the file read-only and without sharing while it is read.
  int32_t LoadFromFile(const TCHAR* path);
  // A MAT-file image the program holds itself (the built-in bank set).
  int32_t LoadFromMemory(const uint8_t* bytes, size_t size);
  // The first valid double array of that exact name, or false.
  bool FindArray(const std::string& name, CQZRMATFileArrayElement& array) const;
  bool IsLoaded() const { return !m_Image.empty(); }

 private:
  int32_t CheckHeader() const;

  std::vector<uint8_t> m_Image;
};
