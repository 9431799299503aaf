// Texts that recordsets turn into values: a text written into a column of
// each type, date texts, filter and sort texts, declared column types, and
// the variant conversions from text that fields use.
#include <cstdint>
#include <string>
#include <vector>

#include "ado/AdoDefs.h"
#include "ado/Coerce.h"
#include "ado/Filter.h"
#include "ado/OleDate.h"
#include "ado/SqlLexer.h"
#include "com/ComError.h"
#include "com/Variant.h"
#include "com/VariantT.h"

namespace {

const std::vector<ado::FieldInfo>& Fields() {
  static const std::vector<ado::FieldInfo> fields = {
      {u"Number", {ado::adInteger}},        {u"Small", {ado::adSmallInt}},    {u"Real", {ado::adDouble}},
      {u"Single", {ado::adSingle}},         {u"Money", {ado::adCurrency}},    {u"When", {ado::adDate}},
      {u"Flag", {ado::adBoolean}},          {u"Byte", {ado::adUnsignedTinyInt}},
      {u"Name", {ado::adVarWChar, 10}},     {u"Decimal", {ado::adNumeric, 10, 3}},
  };
  return fields;
}

template <typename Action>
void Guarded(Action action) {
  try {
    action();
  } catch (const _com_error&) {
    // A clear error for text that does not convert is the expected answer.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  Guarded([&] { ado::Tokenize(text); });
  Guarded([&] { ado::ParseDateText(text); });
  Guarded([&] { ado::ParseDeclaredType(text); });
  std::vector<ado::Cell> row;
  for (const ado::FieldInfo& field : Fields()) {
    Guarded([&] {
      ado::Cell cell(text);
      ado::CoerceToColumn(cell, field);
      row.push_back(std::move(cell));
    });
  }
  row.resize(Fields().size());
  Guarded([&] { ado::Filter(text, Fields()).Matches(row); });
  Guarded([&] { ado::SortOrder(text, Fields()).Before(row, row); });
  const std::u16string terminated = text.c_str();
  const _variant_t source(terminated.c_str());
  for (const VARTYPE type : {VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL, VT_UI1, VT_DECIMAL}) {
    VARIANT converted;
    VariantInit(&converted);
    VariantChangeType(&converted, &source, 0, type);
    VariantClear(&converted);
  }
  return 0;
}
