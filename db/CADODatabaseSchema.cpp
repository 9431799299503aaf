// The schema operations of CADODatabase: columns, tables, indexes and the
// seeds of auto-number columns.
#include "ado/Catalog.h"
#include "ado/TableDef.h"
#include "db/CADODatabase.h"

namespace {

// The Jet type text of an ADO type code; empty for a code not mapped.
CString SqlTypeText(int type, long size) {
  // The size matters for adVarWChar alone: 50 gives VARCHAR(50). Callers take an empty text as a
  // refusal and run no SQL.
  switch (type) {
    case ado::adSmallInt: return _T("SMALLINT");
    case ado::adInteger: return _T("INTEGER");
    case ado::adSingle: return _T("SINGLE");
    case ado::adDouble: return _T("DOUBLE");
    case ado::adDate: return _T("DATETIME");
    case ado::adBoolean: return _T("YESNO");
    case ado::adUnsignedTinyInt: return _T("TINYINT");
    case ado::adLongVarWChar: return _T("TEXT");
    case ado::adVarWChar: {
      CString text;
      text.Format(_T("VARCHAR(%d)"), static_cast<int>(size));
      return text;
    }
    default: return CString();
  }
}

std::u16string_view SchemaView(LPCTSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

// Adding Title as adVarWChar of size 50 to Songs gives ALTER TABLE [Songs] ADD COLUMN [Title]
// VARCHAR(50). The brackets allow names with spaces. For an unmapped type the statement is left
// untouched.
bool CADODatabase::AddColumnStatement(LPCTSTR table, LPCTSTR column, int type, long size, CString& statement) {
  const CString typeText = SqlTypeText(type, size);
  if (typeText.IsEmpty()) return false;
  statement.Format(_T("ALTER TABLE [%s] ADD COLUMN [%s] "), table, column);
  statement += typeText;
  return true;
}

// False means the type has no Jet text; a statement the provider refuses throws from Execute
// instead.
bool CADODatabase::AddColumn(LPCTSTR table, LPCTSTR column, int type, long size) {
  CString statement;
  if (!AddColumnStatement(table, column, type, size, statement)) return false;
  return Execute(statement);
}

bool CADODatabase::AddColumn(LPCTSTR table, const TADOFieldInfo& column) {
  return AddColumns(table, std::span<const TADOFieldInfo>(&column, 1));
}

// Puts all columns into a single ALTER TABLE. Since the statement runs only after the loop, one
// unmapped type means that no column is added. The span must hold at least one column, or nothing
// would follow ADD COLUMN.
bool CADODatabase::AddColumns(LPCTSTR table, std::span<const TADOFieldInfo> columns) {
  CString statement;
  statement.Format(_T("ALTER TABLE [%s] ADD COLUMN "), table);
  for (size_t i = 0; i < columns.size(); ++i) {
    const TADOFieldInfo& column = columns[i];
    const CString typeText = SqlTypeText(column.m_nType, column.m_lSize);
    if (typeText.IsEmpty()) return false;
    // The first column opens with a bracket and later ones with a comma before it, as in [A]
    // INTEGER DEFAULT 0, [B] DOUBLE DEFAULT 1.
    statement += (i ? CString(_T(", [")) : CString(_T("["))) + column.m_strName + _T("] ") + typeText;
    if (column.m_bRequired) statement += _T(" NOT NULL");
    statement += _T(" DEFAULT ");
    // The default is inserted as SQL, so a text default must bring its own quotes.
    statement += column.m_strDefaultValue;
  }
  return Execute(statement);
}

bool CADODatabase::DropColumn(LPCTSTR table, LPCTSTR column) {
  CString statement;
  statement.Format(_T("ALTER TABLE [%s] DROP COLUMN [%s]"), table, column);
  // Forgets the cached columns before the drop, so the next FieldExists reads them afresh even if
  // Execute throws.
  m_strCachedTable.Empty();
  return Execute(statement);
}

bool CADODatabase::DropTable(LPCTSTR table) {
  CString statement;
  statement.Format(_T("DROP TABLE [%s]"), table);
  const bool result = Execute(statement);
  // Brings the list behind TableExists up to date; a failed drop throws before this and leaves the
  // list as it was.
  GetTableNames();
  return result;
}

bool CADODatabase::CreateTable(LPCTSTR table, LPCTSTR keyColumn, int type, long size, LPCTSTR defaultText,
                               bool identity) {
  try {
    if (!m_pConnection) _com_issue_error(E_POINTER);
    ado::Catalog catalog(m_pConnection);
    // An existing table of this name is deleted with its rows, so the call replaces rather than
    // extends it.
    if (catalog.TableExists(SchemaView(table))) catalog.DeleteTable(SchemaView(table));
    if (identity) {
      CString statement;
      // This branch ignores type, size and defaultText. The names stand without brackets here, so
      // they must be valid SQL names on their own. A failure in Execute is already a CADOException
      // and passes the catch below.
      statement.Format(_T("CREATE TABLE %s (%s int identity, CONSTRAINT PrimaryKey PRIMARY KEY (%s))"), table,
                       keyColumn, keyColumn);
      return Execute(statement);
    }
    ado::ColumnType columnType{static_cast<ado::DataTypeEnum>(type), static_cast<int>(size)};
    // Long text with a usable length becomes adVarWChar: size 100 is converted, while 0 or
    // 536870910 keeps the long type.
    if (columnType.type == ado::adLongVarWChar && size > 0 && size < 536870910) columnType.type = ado::adVarWChar;
    catalog.CreateKeyedTable(SchemaView(table), SchemaView(keyColumn), columnType, SchemaView(defaultText));
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADODatabase::CreateIndex(LPCTSTR table, const TADOIndexInfo& index) {
  try {
    if (!m_pConnection) _com_issue_error(E_POINTER);
    std::vector<std::u16string> columns;
    // The array behind m_pColumns must hold at least m_nColumns entries; their order here is the
    // order handed to the catalog.
    for (int i = 0; i < index.m_nColumns; ++i) columns.emplace_back(SchemaView(index.m_pColumns[i].m_strName));
    ado::Catalog(m_pConnection)
        .CreateIndex(SchemaView(table), SchemaView(index.m_strName), columns, index.m_bUnique != FALSE,
                     index.m_bIgnoreNulls != FALSE);
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

int CADODatabase::GetIdentitySeed(LPCTSTR table, LPCTSTR column) {
  try {
    if (!m_pConnection) _com_issue_error(E_POINTER);
    // When the catalog has no seed for the column the answer is -1, not an exception.
    return ado::Catalog(m_pConnection).IdentitySeed(SchemaView(table), SchemaView(column)).value_or(-1);
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADODatabase::SetIdentitySeed(LPCTSTR table, LPCTSTR column, int seed) {
  try {
    if (!m_pConnection) _com_issue_error(E_POINTER);
    // The catalog's own answer is passed on, so false is possible without an exception.
    return ado::Catalog(m_pConnection).SetIdentitySeed(SchemaView(table), SchemaView(column), seed);
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}
