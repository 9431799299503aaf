// Descriptions of a column and of an index, as the schema checks read them
// from a recordset and the upgrade code fills them by hand.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct TADOFieldInfo {
  CString m_strName;
  SHORT m_nType = 0;          // ADO data type code
  LONG m_lSize = 0;           // defined size; characters of a text column
  CString m_strDefaultValue;  // SQL literal text ("False", "0", or empty)
  LONG m_lAttributes = 0;
  BOOL m_bRequired = FALSE;
  BOOL m_bAllowZeroLength = FALSE;
};

struct TADOIndexColumn {
  CString m_strName;
  LONG m_lUnused = 0;
  SHORT m_nType = 0;
};

struct TADOIndexInfo {
  CString m_strName;
  TADOIndexColumn* m_pColumns = nullptr;
  SHORT m_nColumns = 0;
  LONG m_lUnused1 = 0;
  BOOL m_bUnique = FALSE;
  LONG m_lUnused2 = 0;
  BOOL m_bIgnoreNulls = FALSE;
};
