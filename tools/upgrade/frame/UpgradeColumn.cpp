#include "UpgradeColumn.h"

#include "ado/AdoDefs.h"
#include "mfc/TCharHelpers.h"

namespace {

struct TypeWord {
  const TCHAR* word;
  SHORT type;
  LONG size;
};

constexpr TypeWord kTypeWords[] = {
    {_T("SMALLINT"), ado::adSmallInt, 2},  {_T("INTEGER"), ado::adInteger, 4},
    {_T("SINGLE"), ado::adSingle, 4},      {_T("DOUBLE"), ado::adDouble, 8},      {_T("TINYINT"), ado::adUnsignedTinyInt, 1},
    {_T("YESNO"), ado::adBoolean, 1},      {_T("DATETIME"), ado::adDate, 8},
    {_T("TEXT"), ado::adLongVarWChar, 0},
};

}  // namespace

TADOFieldInfo UpgradeColumn(LPCTSTR name, LPCTSTR sqlType, LPCTSTR defaultText, bool notNull) {
  TADOFieldInfo column;
  column.m_strName = name;
  column.m_strDefaultValue = defaultText;
  column.m_bRequired = notNull;
  const CString type(sqlType);
  if (type.Left(8).CompareNoCase(_T("VARCHAR(")) == 0) {
    column.m_nType = ado::adVarWChar;
    column.m_lSize = _ttoi(type.Mid(8).GetString());
    return column;
  }
  for (const TypeWord& word : kTypeWords) {
    if (type.CompareNoCase(word.word) != 0) continue;
    column.m_nType = word.type;
    column.m_lSize = word.size;
  }
  return column;
}
