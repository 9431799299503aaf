// Old screens for the screen upgrade's tests and benchmark: the current
// template with everything the upgrade adds taken away again, the old
// column types, names and keys put back, and rows in every table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../screenmender/ScreenColumns.h"
#include "db/CADODatabase.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace upgradetest {

// Tables an old screen keeps in their old form rather than lacking them.
inline bool KeptOld(const CString& table) {
  // These three stay in the old screen even when the column list marks them as created, because
  // the older statements in MakeOldScreen alter ConnectionInstrument and Video by name.
  return table == _T("ConnectionInstrument") || table == _T("Video") || table == _T("Pacer");
}

// Runs the statements; answers the ones that failed.
inline std::vector<std::string> RunAll(CADODatabase& database, const std::vector<CString>& statements) {
  // A failing statement does not stop the ones after it, so one run reports every failure; an
  // empty result means that all of them ran.
  std::vector<std::string> failed;
  for (const CString& sql : statements) {
    try {
      database.Execute(sql);
    } catch (CADOException* e) {
      // The exception arrives by pointer and must be freed with Delete, so its message is copied
      // into the list first.
      failed.push_back(win32::ToUtf8(sql.GetString()) + ": " + win32::ToUtf8(e->GetErrorMessage().GetString()));
      e->Delete();
    }
  }
  return failed;
}

// `rowsPerTable` rows with ControlID 1, 2, ... in every instrument table;
// with `keepUpdatedTables` the tables that have an updater are there in
// their old form rather than missing. Answers the statements that failed.
inline std::vector<std::string> MakeOldScreen(const std::filesystem::path& templatePath, const std::filesystem::path& path,
                                              int rowsPerTable = 2, bool keepUpdatedTables = false) {
  std::filesystem::create_directories(path.parent_path());
  // Overwriting lets a repeated call on the same path start from a fresh template; a template that
  // cannot be copied throws instead of appearing in the returned list.
  std::filesystem::copy_file(templatePath, path, std::filesystem::copy_options::overwrite_existing);
  CADODatabase database;
  if (!database.Open(CString(win32::WindowsPath(path.string()).c_str()))) return {"no database"};
  database.BeginTrans();
  // Statements are only gathered here and run together later, so the FieldExists checks below
  // still see the untouched template.
  std::vector<CString> undo;
  // A table made when missing is missing, unless an old screen kept it or
  // its updater is to run on it.
  const auto updated = [](const CString& name) {
    // One table name can have two entries, one with created set and one without; the second kind
    // is what counts as having an updater.
    for (const ScreenTableColumns& table : ScreenUpgradeColumns())
      if (!table.created && name == table.table) return true;
    return false;
  };
  const auto dropped = [&](const CString& name) {
    // The first created entry with this name decides. Video gives false through KeptOld; a table
    // with both kinds of entry gives true by default and false with keepUpdatedTables. A name
    // without a created entry is never dropped.
    for (const ScreenTableColumns& table : ScreenUpgradeColumns())
      if (table.created && name == table.table) return !KeptOld(name) && !(keepUpdatedTables && updated(name));
    return false;
  };
  for (const ScreenTableColumns& table : ScreenUpgradeColumns()) {
    if (table.created) {
      if (dropped(table.table)) undo.push_back(CString(_T("DROP TABLE [")) + table.table + _T("]"));
      continue;
    }
    // Its DROP TABLE is queued by the created entry, so altering its columns as well could only
    // fail.
    if (dropped(table.table)) continue;
    for (const ScreenColumn& column : table.columns)
      if (database.FieldExists(table.table, column.name))
        undo.push_back(CString(_T("ALTER TABLE [")) + table.table + _T("] DROP COLUMN [") + column.name + _T("]"));
  }
  // A DROP followed by an ADD of the same column changes its type and loses its values, which is
  // harmless as the test rows come later. These run after the drops gathered above.
  const TCHAR* const older[] = {
      _T("ALTER TABLE ScreenInfo ADD COLUMN DrawingMode SMALLINT"),
      _T("ALTER TABLE AVIAnimation DROP COLUMN FromCounter"),
      _T("ALTER TABLE AVIAnimation ADD COLUMN FromCounter YESNO"),
      _T("ALTER TABLE PaletteAnimation DROP COLUMN FromCounter"),
      _T("ALTER TABLE PaletteAnimation ADD COLUMN FromCounter YESNO"),
      _T("ALTER TABLE Bargraph DROP COLUMN OutputAbove"),
      _T("ALTER TABLE Bargraph ADD COLUMN OutputAbove YESNO"),
      _T("ALTER TABLE Spectrum DROP COLUMN ColorChange"),
      _T("ALTER TABLE Spectrum ADD COLUMN ColorChange YESNO"),
      _T("ALTER TABLE Histogram ADD COLUMN LineGraphType YESNO"),
      _T("ALTER TABLE ControlInfo DROP COLUMN FromFlashToAVI"),
      _T("ALTER TABLE ConnectionInstrument DROP COLUMN ConnectionType"),
      _T("ALTER TABLE ConnectionInstrument ADD COLUMN [Mode] SMALLINT"),
      _T("ALTER TABLE ConnectionInstrument ADD COLUMN BackgroundColor INTEGER"),
      _T("ALTER TABLE ConnectionInstrument ADD COLUMN [Namespace] VARCHAR(50)"),
      _T("ALTER TABLE History ADD COLUMN ViewXCenter DOUBLE"),
      _T("ALTER TABLE History ADD COLUMN ViewDistance DOUBLE"),
      _T("ALTER TABLE History ADD COLUMN YVisibleMax DOUBLE"),
      _T("ALTER TABLE Video ADD COLUMN StartTime INTEGER"),
      _T("ALTER TABLE Video ADD COLUMN MuteSound YESNO"),
      _T("ALTER TABLE Video ADD COLUMN StreamType SMALLINT"),
      _T("ALTER TABLE Components ALTER COLUMN FileName VARCHAR(100)"),
      _T("ALTER TABLE Bargraph ALTER COLUMN Name VARCHAR(20)"),
      _T("ALTER TABLE [Link] ALTER COLUMN LinkName VARCHAR(20)"),
      _T("ALTER TABLE MultiLine ALTER COLUMN Channel1Description VARCHAR(30)"),
      _T("CREATE UNIQUE INDEX ControlID ON Linegraph (ControlID)"),
      _T("CREATE UNIQUE INDEX ControlID ON TextInstr (ControlID)"),
  };
  undo.insert(undo.end(), std::begin(older), std::end(older));
  std::vector<std::string> failed = RunAll(database, undo);
  // The names are read after the undo statements, so dropped tables get no rows.
  database.GetTableNames();
  std::vector<CString> rows;
  for (int t = 0; t < database.GetTableCount(); ++t) {
    CString table;
    database.GetTableNameAt(t, table);
    // ControlInfo is left out because its two rows, with Type and Name, are inserted below
    // whatever rowsPerTable is.
    if (!database.FieldExists(table, _T("ControlID")) || table == _T("ControlInfo")) continue;
    // With rowsPerTable 2 each table gets ControlID 1 and 2; the values never repeat, as the
    // unique indexes made above require.
    for (int id = 1; id <= rowsPerTable; ++id) {
      CString sql;
      sql.Format(_T("INSERT INTO [%s] (ControlID) VALUES (%d)"), table.GetString(), id);
      rows.push_back(sql);
    }
  }
  const TCHAR* const values[] = {
      _T("INSERT INTO ScreenInfo (Description, [Left], [Right]) VALUES ('', 0, 800)"),
      _T("INSERT INTO ControlInfo (ControlID, Type, Name) VALUES (1, 35, 'Old')"),
      _T("INSERT INTO ControlInfo (ControlID, Type, Name) VALUES (2, 3, 'Bar')"),
      _T("UPDATE AVIAnimation SET FileName = 'Waves.swf', FromCounter = TRUE, Name = 'Waves' WHERE ControlID = 1"),
      _T("INSERT INTO Components (FileName) VALUES ('Waves.swf')"),
      _T("UPDATE Bargraph SET OutputAbove = TRUE, Name = 'Calm bar' WHERE ControlID = 2"),
      _T("UPDATE ConnectionInstrument SET [Mode] = 2 WHERE ControlID = 2"),
  };
  // The updates go last because they need the rows just queued. With rowsPerTable 1, those for
  // ControlID 2 match nothing and report no failure.
  rows.insert(rows.end(), std::begin(values), std::end(values));
  for (const std::string& line : RunAll(database, rows)) failed.push_back(line);
  // The commit happens even when statements failed, so callers have to check that the returned
  // list is empty.
  database.CommitTrans();
  database.Close();
  return failed;
}

}  // namespace upgradetest
