/*
 * Loads a MAT-file image into memory, checks its header and finds a named array of doubles in it.
 * The elements are views: they keep pointers into the image and copy no data, so an array that was
 * found is usable only while the file object lives and loads nothing else. A load must therefore
 * succeed before the search, and the search before values are read. Loading and parsing answer
 * with result codes, whereas the accessors for counts, dimensions and values throw an int32_t
 * code.
 */
#include "devices/live/CQZRMATFile.h"

#include <cstring>
#include <new>
#include <string_view>

#include "devices/live/CQZRFileDevice.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace {

// The elements begin after the 128-byte header; each one is an 8-byte tag, type then size,
// followed by its data.
constexpr size_t kFirstElement = 128;
constexpr size_t kTagSize = 8;

// Copies the bytes because a position in the image need not be aligned. The value is taken in the
// machine's byte order, which CheckHeader matches against the file's marker.
uint32_t U32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

uint16_t U16(const uint8_t* p) {
  uint16_t value;
  std::memcpy(&value, p, 2);
  return value;
}

// Data rounded up to whole 8-byte units.
size_t Padded(uint32_t size) { return (static_cast<size_t>(size) + 7) & ~size_t{7}; }

bool IsNumericType(uint32_t type) {
  return (type >= 1 && type <= 7) || type == 9 || type == 12 || type == 13 || (type >= 16 && type <= 18);
}

}  // namespace

bool CQZRMATFileDataElement::Read(const uint8_t* begin, const uint8_t* end, size_t at) {
  const auto length = static_cast<size_t>(end - begin);
  // Compares against the bytes that remain instead of adding to the position, so a huge size from
  // the file cannot wrap around. With 24 bytes and a tag at 8, 16 remain and the data may take at
  // most 8.
  if (at > length || length - at < kTagSize) return false;
  const uint32_t size = U32(begin + at + 4);
  if (size > length - at - kTagSize) return false;
  // The members change only after all checks have passed, so a failed read keeps the previous
  // view.
  m_dwType = U32(begin + at);
  m_dwSize = size;
  m_pData = begin + at + kTagSize;
  return true;
}

// Leftover bytes are dropped by the division: 10 bytes of type 5 count as 2. Types 14 and 15 are
// containers without a fixed value width, so they throw.
uint32_t CQZRMATFileDataElement::ElementCount() const {
  switch (m_dwType) {
    case 3:
    case 4:
    case 17: return m_dwSize / 2;
    case 5:
    case 6:
    case 7:
    case 18: return m_dwSize / 4;
    case 9:
    case 12:
    case 13: return m_dwSize / 8;
    case 14:
    case 15: throw static_cast<int32_t>(QZRMATFILE_COUNT_OF_MATRIX);
    default: return m_dwSize;
  }
}

int32_t CQZRMATFileArrayElement::Parse(const CQZRMATFileDataElement& element) {
  // Cleared first, so any early return leaves the array marked invalid even though some
  // sub-elements may already be replaced.
  m_bValid = false;
  if (element.Type() != 14) return QZRMATFILE_NOT_A_MATRIX;
  const uint8_t* begin = element.Data();
  const uint8_t* end = begin + element.Size();
  if (!m_Flags.Read(begin, end, 0) || m_Flags.Type() != 6) return QZRMATFILE_WRONG_SUBELEMENT;
  if (m_Flags.Size() != 8) return QZRMATFILE_WRONG_FLAGS_SIZE;
  // Each sub-element follows the previous one's data rounded up to 8 bytes;
  // a rounding that passes the element's end ends the walk.
  auto next = [&](const CQZRMATFileDataElement& previous, CQZRMATFileDataElement& into) {
    // For example, flags have their data at 8 and size 8, so the dimensions' tag is at 16. With
    // two dimensions the name's tag is at 32, and a 5-byte name with data at 40 is padded to 48
    // for the values' tag.
    const size_t at = static_cast<size_t>(previous.Data() - begin) + Padded(previous.Size());
    return at <= element.Size() && into.Read(begin, end, at);
  };
  if (!next(m_Flags, m_Dimensions) || m_Dimensions.Type() != 5) return QZRMATFILE_WRONG_SUBELEMENT;
  if (!next(m_Dimensions, m_Name) || m_Name.Type() != 1) return QZRMATFILE_WRONG_SUBELEMENT;
  if (!next(m_Name, m_Real) || !IsNumericType(m_Real.Type()) || m_Real.Type() != 9) return QZRMATFILE_WRONG_SUBELEMENT;
  m_bValid = true;
  return QZRMATFILE_SUCCESS;
}

std::string CQZRMATFileArrayElement::Name() const {
  // The length comes from the element's size, since the name has no terminator in the file.
  return std::string(reinterpret_cast<const char*>(m_Name.Data()), m_Name.Size());
}

int32_t CQZRMATFileArrayElement::GetDimension(int32_t index) const {
  if (index < 0 || index >= GetDimensionCount()) throw static_cast<int32_t>(QZRMATFILE_DIMENSION_INDEX);
  return static_cast<int32_t>(U32(m_Dimensions.Data() + 4 * static_cast<size_t>(index)));
}

double CQZRMATFileArrayElement::GetValue(int32_t row, int32_t column) const {
  // Checked first so that the two GetDimension calls below cannot throw their own, different code.
  if (GetDimensionCount() < 2) throw static_cast<int32_t>(QZRMATFILE_VALUE_INDEX);
  const int64_t rows = GetDimension(0);
  if (row < 0 || column < 0 || column >= GetDimension(1) || row >= rows)
    throw static_cast<int32_t>(QZRMATFILE_VALUE_INDEX);
  // Values are stored column by column, and rows are counted from the bottom: row 0 is the last
  // one stored. With 4 rows, column 2 and row 0 give 4 * 2 + 3 = 11, and row 3 gives 8. The 64-bit
  // type keeps large dimensions from overflowing.
  const int64_t index = rows * column + (rows - 1 - row);
  // The dimensions are the file's claim and may exceed its data: a 4 by 3 array with only 80 bytes
  // has 10 values, so index 11 is refused.
  if (index >= static_cast<int64_t>(m_Real.Size() / 8)) throw static_cast<int32_t>(QZRMATFILE_VALUE_INDEX);
  double value;
  std::memcpy(&value, m_Real.Data() + 8 * static_cast<size_t>(index), 8);
  return value;
}

int32_t CQZRMATFile::LoadFromFile(const TCHAR* path) {
  CQZRFileDevice file;
  // Read access only: nothing here writes the file, and asking for write
  // access would refuse a sound bank file the user may not change (one
  // installed with the program). Other openers are still shut out.
  if (!file.OpenWithAccess(path, GENERIC_READ)) {
    switch (file.GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND: return QZRMATFILE_NOT_FOUND;
      case ERROR_SHARING_VIOLATION: return QZRMATFILE_SHARING_VIOLATION;
      case ERROR_INVALID_NAME: return QZRMATFILE_INVALID_NAME;
      default: return QZRMATFILE_CANNOT_OPEN;
    }
  }
  // Cleared only once the file is open, so a failed open keeps the earlier image, while every
  // later failure leaves it empty.
  m_Image.clear();
  DWORD size = 0;
  if (!file.BytesAvailable(size)) return QZRMATFILE_NO_SIZE;
  if (size > kMaxSize) return QZRMATFILE_TOO_LARGE;
  std::vector<uint8_t> image;
  try {
    image.resize(size);
  } catch (const std::bad_alloc&) {
    return QZRMATFILE_NO_MEMORY;
  }
  DWORD read = size;
  // A short read counts as a failure. An empty file skips the read and is then refused by the
  // header check.
  if (size > 0 && (!file.Read(image.data(), read) || read != size)) return QZRMATFILE_CANNOT_READ;
  m_Image = std::move(image);
  // CheckHeader looks at the member, so the image has to be moved in before the call.
  const int32_t result = CheckHeader();
  if (result != QZRMATFILE_SUCCESS) m_Image.clear();
  return result;
}

int32_t CQZRMATFile::LoadFromMemory(const uint8_t* bytes, size_t size) {
  m_Image.clear();
  if (!bytes) return QZRMATFILE_NOT_FOUND;
  if (size > kMaxSize) return QZRMATFILE_TOO_LARGE;
  m_Image.assign(bytes, bytes + size);
  const int32_t result = CheckHeader();
  if (result != QZRMATFILE_SUCCESS) m_Image.clear();
  return result;
}

int32_t CQZRMATFile::CheckHeader() const {
  // The view is limited to the bytes present, so a file shorter than the 116-byte text is searched
  // without reading past its end.
  const std::string_view text(reinterpret_cast<const char*>(m_Image.data()), std::min<size_t>(116, m_Image.size()));
  if (text.find("MATLAB") == std::string_view::npos || text.find("MAT-file") == std::string_view::npos)
    return QZRMATFILE_NOT_A_MATFILE;
  // The size test comes first because the two fields read after it lie at 124 to 127. The last one
  // is the byte order marker; a file written in the other order reads as 0x494D and is refused.
  if (m_Image.size() < kFirstElement || U16(&m_Image[124]) != 0x0100 || U16(&m_Image[126]) != 0x4D49)
    return QZRMATFILE_WRONG_VERSION;
  return QZRMATFILE_SUCCESS;
}

bool CQZRMATFile::FindArray(const std::string& name, CQZRMATFileArrayElement& array) const {
  const uint8_t* begin = m_Image.data();
  const uint8_t* end = begin + m_Image.size();
  CQZRMATFileDataElement element;
  // Each step advances by at least the 8-byte tag, so the walk ends. An element that overruns the
  // image stops it, while one that is not a matching array is skipped; of two arrays with the same
  // name, the first is found.
  for (size_t at = kFirstElement; at < m_Image.size() && element.Read(begin, end, at);
       at += kTagSize + Padded(element.Size())) {
    if (array.Parse(element) == QZRMATFILE_SUCCESS && array.Name() == name) return true;
  }
  // The last array parsed may be valid under another name, so it is reset rather than handed back.
  array = CQZRMATFileArrayElement{};
  return false;
}
