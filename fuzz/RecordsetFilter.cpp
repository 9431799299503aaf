// The Filter and Sort texts of a recordset, which carry what the user types
// (a client search, a label): comparisons, LIKE patterns, dates, NULL tests,
// groups, each evaluated on rows of every stored type; the same text read
// as a sort order.
#include <cstdint>
#include <string>
#include <vector>

#include "ado/Filter.h"
#include "com/ComError.h"
#include "win32/Utf.h"

namespace {

std::vector<ado::FieldInfo> RecordFields() {
  const auto field = [](const char16_t* name, ado::DataTypeEnum type, int size = 0) {
    ado::FieldInfo info;
    info.name = name;
    info.type.type = type;
    info.type.size = size;
    return info;
  };
  return {field(u"ClientID", ado::adInteger), field(u"Name", ado::adVarWChar, 50), field(u"Born", ado::adDate),
          field(u"Review", ado::adBoolean), field(u"Gain", ado::adDouble), field(u"Notes", ado::adLongVarWChar),
          field(u"Level", ado::adSmallInt)};
}

std::vector<std::vector<ado::Cell>> Rows() {
  using ado::Cell;
  std::vector<std::vector<Cell>> rows;
  rows.push_back({Cell(int64_t{3}), Cell(std::u16string(u"Pérez*[a]")), Cell(43831.5), Cell(int64_t{-1}), Cell(2.5),
                  Cell(std::u16string(u"%_'\"")), Cell(int64_t{7})});
  rows.push_back({Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell()});
  rows.push_back({Cell(int64_t{-2147483648}), Cell(std::u16string()), Cell(-1e300), Cell(int64_t{0}), Cell(1e308),
                  Cell(ado::Blob{0, 1}), Cell(std::u16string(u"12"))});
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<ado::FieldInfo> fields = RecordFields();
  static const std::vector<std::vector<ado::Cell>> rows = Rows();
  const std::u16string text = win32::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const ado::Filter filter(text, fields);
    for (const auto& row : rows) filter.Matches(row);
  } catch (const _com_error&) {
    // A text the filter cannot read, as the recordset reports it.
  }
  try {
    const ado::SortOrder order(text, fields);
    for (const auto& a : rows)
      for (const auto& b : rows) order.Before(a, b);
  } catch (const _com_error&) {
  }
  return 0;
}
