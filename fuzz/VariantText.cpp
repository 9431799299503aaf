// Texts turned into values as a VARIANT conversion turns them, in the
// locales the suite knows: what the user types into a date, number or
// currency field and the text a data file holds where a value belongs. Each
// text goes to a date, a double, a currency, a decimal, a long and a
// Boolean, and the date text also through the recordset's date reader.
#include <cstdint>
#include <string>

#include "ado/OleDate.h"
#include "com/Bstr.h"
#include "com/Variant.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = win32::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(text.c_str());
  for (const LCID locale : {0x0409u, 0x0809u, 0x0C0Au, 0x0407u, 0x040Cu}) {
    for (const VARTYPE type : {VT_DATE, VT_R8, VT_CY, VT_DECIMAL, VT_I4, VT_BOOL}) {
      VARIANT value;
      VariantInit(&value);
      VariantChangeTypeEx(&value, &source, locale, 0, type);
      VariantClear(&value);
    }
  }
  VariantClear(&source);
  ado::ParseDateText(text);
  return 0;
}
