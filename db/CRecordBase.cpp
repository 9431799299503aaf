#include "db/CRecordBase.h"

std::u16string CRecordBase::NumberedName(const char16_t* name, int number) {
  std::u16string text = name;
  for (char ch : std::to_string(number)) text += static_cast<char16_t>(ch);
  return text;
}

CString CRecordBase::NumberedColumn(const char16_t* name, int number) {
  return CString((u"[" + NumberedName(name, number) + u"]").c_str());
}
