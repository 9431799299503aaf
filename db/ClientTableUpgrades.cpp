/*
 * Adds the newer columns to the Clients and Sessions tables and fills the added Sessions columns
 * in rows already there. The adding functions look up a column by name first and complete its
 * default text through WithDefault. SetAddedSessionsColumns then takes one flag per entry of
 * SessionsUpgradeColumns, in its order, so the filling has to come after the adding.
 */
#include "db/ClientTableUpgrades.h"

#include <array>

#include "db/CADODatabase.h"
#include "db/ClientRecords.h"
#include "db/TADOFieldInfo.h"

namespace {

constexpr SHORT kAdSmallInt = 2;
constexpr SHORT kAdInteger = 3;
constexpr SHORT kAdBoolean = 11;
constexpr SHORT kAdVarWChar = 202;
constexpr SHORT kAdLongVarWChar = 203;

bool IsTextType(SHORT type) { return type == kAdVarWChar || type == kAdLongVarWChar; }

TADOFieldInfo Column(const TCHAR* name, SHORT type, LONG size, const TCHAR* defaultText) {
  TADOFieldInfo column;
  column.m_strName = name;
  column.m_nType = type;
  column.m_lSize = size;
  column.m_strDefaultValue = defaultText;
  return column;
}

// Text columns take the empty text as their default: a bare "DEFAULT" with
// nothing behind it is no statement the engine takes, and the column would
// never be added. Other columns given no default get NULL, for the same
// reason.
const TCHAR* const kEmptyTextDefault = _T("''");

// The value an added Sessions column gets in the rows that were there.
void ClearAddedSessionColumn(CRecSessions& row, size_t column) {
  // The case numbers are positions in SessionsUpgradeColumns: index 1 is FavouriteFileName in
  // both. Reordering that array alone would clear the wrong field, and an index above 5 would land
  // on TemporaryMarkerCondition.
  switch (column) {
    case 0: row.FavouriteBased = FALSE; break;
    case 1: row.FavouriteFileName.Empty(); break;
    case 2: row.PrescriptionID = 0; break;
    case 3: row.IsReported = FALSE; break;
    case 4: row.TemporaryMarkerVChannel = 0; break;
    default: row.TemporaryMarkerCondition = 0; break;
  }
}

TADOFieldInfo WithDefault(const TADOFieldInfo& column) {
  TADOFieldInfo withDefault = column;
  // The test is on the SQL text, so the two quotes of kEmptyTextDefault count as a default and
  // stay; a kAdInteger column without text gets NULL.
  if (column.m_strDefaultValue.IsEmpty())
    withDefault.m_strDefaultValue = IsTextType(column.m_nType) ? kEmptyTextDefault : _T("NULL");
  return withDefault;
}

}  // namespace

const TADOFieldInfo& ArchivePathColumn() {
  static const TADOFieldInfo column = Column(_T("ArchivePath"), kAdVarWChar, 255, kEmptyTextDefault);
  return column;
}

const std::array<TADOFieldInfo, 6>& SessionsUpgradeColumns() {
  static const std::array<TADOFieldInfo, 6> columns = {
      Column(_T("FavouriteBased"), kAdBoolean, 1, _T("False")),
      Column(_T("FavouriteFileName"), kAdVarWChar, 255, kEmptyTextDefault),
      Column(_T("PrescriptionID"), kAdInteger, 4, _T("0")),
      Column(_T("IsReported"), kAdBoolean, 1, _T("False")),
      Column(_T("TemporaryMarkerVChannel"), kAdSmallInt, 2, _T("0")),
      Column(_T("TemporaryMarkerCondition"), kAdSmallInt, 2, _T("0")),
  };
  return columns;
}

void SetAddedSessionsColumns(CADODatabase& database, const std::array<bool, 6>& added) {
  CRecSessions sessions(&database);
  sessions.OpenTable(CADORecordset::openTable, false);
  SetAddedSessionsColumns(sessions, added);
}

void SetAddedSessionsColumns(CRecSessions& sessions, const std::array<bool, 6>& added) {
  // Starts at the row the recordset stands on, with no move to the first, so rows before it would
  // keep their values.
  for (; !sessions.IsEOF(); sessions.MoveNext()) {
    for (size_t i = 0; i < added.size(); ++i)
      if (added[i]) ClearAddedSessionColumn(sessions, i);
    sessions.Update();
  }
  sessions.Close();
}

bool AddColumnIfMissing(CADODatabase& database, const TCHAR* table, const TADOFieldInfo& column) {
  if (database.FieldExists(table, column.m_strName)) return false;
  return database.AddColumn(table, WithDefault(column));
}

std::vector<bool> AddColumnsIfMissing(CADODatabase& database, const TCHAR* table,
                                      std::span<const TADOFieldInfo> columns) {
  std::vector<bool> added;
  std::vector<TADOFieldInfo> missing;
  for (const TADOFieldInfo& column : columns) {
    added.push_back(!database.FieldExists(table, column.m_strName));
    if (added.back()) missing.push_back(WithDefault(column));
  }
  // Up to here a flag means missing. If the joint statement fails, the loop below tries each
  // missing column alone, and its flag stays true only if that column goes in: with flags true,
  // false, true, columns 0 and 2 are tried again.
  if (missing.size() > 1 && database.AddColumns(table, missing)) return added;
  // A single column, or one of a type without a name in SQL.
  for (size_t i = 0; i < columns.size(); ++i) added[i] = added[i] && AddColumnIfMissing(database, table, columns[i]);
  return added;
}
