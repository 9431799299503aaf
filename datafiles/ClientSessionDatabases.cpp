#include "datafiles/ClientSessionDatabases.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "db/ClientRecords.h"
#include "db/DatabaseMaintenance.h"
#include "mfc/CArray.h"
#include "win32/FileApi.h"

namespace {

// Every column of the row but the two temporary-marker columns, which a new
// row takes from its table and an updated row keeps.
void CopySessionRow(const CRecSessions& from, CRecSessions& to, int clientId) {
  to.ClientID = clientId;
  to.SessionID = from.SessionID;
  to.DateTime = from.DateTime;
  to.FileName = from.FileName;
  to.Duration = from.Duration;
  to.CPTCode = from.CPTCode;
  to.FullSaving = from.FullSaving;
  to.OpenSession = from.OpenSession;
  to.Description = from.Description;
  to.Screen1FileName = from.Screen1FileName;
  to.Screen2FileName = from.Screen2FileName;
  to.Screen3FileName = from.Screen3FileName;
  to.Screen4FileName = from.Screen4FileName;
  to.Screen5FileName = from.Screen5FileName;
  to.Notes = from.Notes;
  to.FavouriteBased = from.FavouriteBased;
  to.FavouriteFileName = from.FavouriteFileName;
  to.PrescriptionID = from.PrescriptionID;
  to.IsReported = from.IsReported;
}

void CopyRows(CRecSessions& target, CRecSessions& source, int clientId, bool update, int sessionNumber) {
  if (source.GetRecordCount() == 0) return;
  source.MoveFirst();
  while (!source.IsEOF()) {
    if (!update) {
      target.AddNew();
    } else {
      if (sessionNumber != 0 && (source.ClientID != clientId || source.SessionID != sessionNumber)) {
        source.Find(SessionCriteria(clientId, sessionNumber));
      }
      const int key = sessionNumber != 0 ? sessionNumber : source.SessionID;
      if (!target.Find(SessionCriteria(clientId, key))) target.AddNew();
    }
    CopySessionRow(source, target, clientId);
    target.Update();
    if (update && sessionNumber != 0) return;
    source.MoveNext();
  }
}

// Copies the rows of one table from the old database into the new one, by
// the new table's column names. False after the message for a column the old
// table lacks; a database failure is thrown.
bool CopyTableRows(HWND owner, CADODatabase& old, CADODatabase& copy, const CString& table, const CString& oldPath) {
  CADORecordset from(&old);
  CADORecordset to(&copy);
  const CString source = _T("[") + table + _T("]");
  from.Open(CADORecordset::openTable, source, false);
  to.Open(CADORecordset::openTable, source, false);
  CStringArray columns;
  for (long i = 0; i < to.GetFieldCount(); ++i) {
    TADOFieldInfo info;
    to.GetFieldInfoAt(static_cast<int>(i), &info);
    if (!old.FieldExists(table, info.m_strName)) {
      ShowAppMessage(owner, FormatMessageText(LoadLangString(2443), {oldPath, table, info.m_strName}),
                     MB_OK | MB_ICONWARNING);
      return false;
    }
    columns.Add(info.m_strName);
  }
  ForEachRow(from, [&] {
    to.AddNew();
    for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
      _variant_t value;
      from.GetFieldVariant(columns[i], value);
      to.SetFieldVariant(columns[i], value);
    }
    to.Update();
    return true;
  });
  return true;
}

enum class TableCopy { copied, missingColumn, failed };

// Every template table filled from the old database. A table the old file
// lacks stays empty (a file older than that table); any other failure
// means the rebuilt file would lose rows.
TableCopy CopyAllTables(HWND owner, CADODatabase& old, CADODatabase& copy, const CString& oldPath) {
  copy.GetTableNames();
  old.GetTableNames();
  CStringArray tables;
  for (int i = 0; i < copy.GetTableCount(); ++i) {
    CString name;
    copy.GetTableNameAt(i, name);
    tables.Add(name);
  }
  for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
    if (!old.TableExists(tables[i])) continue;
    try {
      if (!CopyTableRows(owner, old, copy, tables[i], oldPath)) return TableCopy::missingColumn;
    } catch (CADOException* e) {
      e->Delete();
      return TableCopy::failed;
    } catch (const _com_error&) {
      return TableCopy::failed;
    }
  }
  return TableCopy::copied;
}

}  // namespace

void CopySessionsToClientDb(CRecSessions* target, CRecSessions& source, int clientId, bool update, int sessionNumber) {
  if (target) {
    CopyRows(*target, source, clientId, update, sessionNumber);
    return;
  }
  if (!update) return;
  CString path;
  path.Format(_T("%s\\Clients\\%d\\ClSn.dat"), g_strDataRoot.GetString(), clientId);
  if (!FileExists(path) && !CopyFile(g_strAppFolder + _T("\\ClSn.emp"), path, FALSE)) {
    ShowSessionWarningFormatted(nullptr, 596, path);
    return;
  }
  CADODatabase clientDatabase;
  if (!OpenDataFile(clientDatabase, path)) {
    ShowSessionWarningWithName(nullptr, 189, _T("ClSn.dat"));
    return;
  }
  CRecSessions sessions(&clientDatabase);
  if (!OpenRecordTables({&sessions}, false)) {
    ShowSessionWarningFormatted(nullptr, 1422, _T("ClSn.dat"));
    return;
  }
  // The rows go in one transaction, not with a commit each: a client's
  // sessions copied in come in whole or not at all.
  WriteInOneTransaction(clientDatabase, [&] { CopyRows(sessions, source, clientId, update, sessionNumber); });
}

namespace {

// Every Clients column of the source's current row, the key but for
// keepKey, into the target's members.
void CopyClientColumns(CRecClients& target, CRecClients& source, bool keepKey) {
  const int key = target.ClientID;
#define AURELON_COPY_CLIENT_COLUMN(kind, name, initial) target.name = source.name;
  REC_CLIENTS_COLUMNS(AURELON_COPY_CLIENT_COLUMN, , )
#undef AURELON_COPY_CLIENT_COLUMN
  if (keepKey) target.ClientID = key;
}

}  // namespace

bool CopyClientRecord(CRecClients& target, CRecClients& source, bool newKey) {
  target.AddNew();
  CopyClientColumns(target, source, newKey);
  return target.Update();
}

void CopySessionColumns(CRecSessions& target, const CRecSessions& source) {
#define AURELON_COPY_SESSION_COLUMN(kind, name, initial) target.name = source.name;
  REC_SESSIONS_COLUMNS(AURELON_COPY_SESSION_COLUMN, , )
#undef AURELON_COPY_SESSION_COLUMN
}

bool CopyClientFields(CRecClients& target, CRecClients& source) {
  target.Edit();
  CopyClientColumns(target, source, true);
  return target.Update();
}

bool ConvertDatabaseToJet4(HWND owner, const CString& folder, const CString& fileName) {
  const CString path = folder + _T("\\") + fileName;
  const CString templatePath = g_strAppFolder + _T("\\ClSn.emp");
  const CString copyPath = folder + _T("\\TempDBFile.mdb");
  bool needsConversion = false;
  if (GetJetEngineType(path, needsConversion) == 5 && !needsConversion) return true;
  // A file in Jet's own format is converted whole, its tables as they are.
  if (IsJetFormatFile(path)) {
    if (ImportJetDatabaseFile(path, g_strDataRoot)) return true;
    ShowSessionWarningWithName(owner, 1044, path);
    return false;
  }
  if (!CopyFile(templatePath, copyPath, FALSE)) {
    ShowSessionWarningFormatted(owner, 596, templatePath);
    return false;
  }
  TableCopy result = TableCopy::failed;
  {
    CADODatabase old;
    if (!OpenDataFile(old, path)) {
      ShowSessionWarningWithName(owner, 1044, path);
      DeleteFile(copyPath);
      return false;
    }
    CADODatabase copy;
    if (!OpenDataFile(copy, copyPath)) {
      ShowSessionWarningWithName(owner, 1044, copyPath);
      old.Close();
      DeleteFile(copyPath);
      return false;
    }
    result = CopyAllTables(owner, old, copy, path);
  }
  // The old file is replaced only by a complete copy of it.
  if (result == TableCopy::copied && MoveFileEx(copyPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFile(copyPath);
    return true;
  }
  // A missing column has been told already; a table whose rows did not
  // copy is a database error, not a file that could not be replaced.
  if (result == TableCopy::failed) ShowSessionWarning(owner, 1448);
  if (result == TableCopy::copied) ShowSessionWarningFormatted(owner, 2444, fileName);
  DeleteFile(copyPath);
  return false;
}
