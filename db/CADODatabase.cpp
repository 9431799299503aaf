/*
 * Opens a Jet database file and runs statements on it, keeping lists of its table names and of the
 * columns of one table. Open builds the connection string and hands it to OpenConnection, which
 * replaces the current connection and reads the table names. A provider failure arrives as
 * _com_error and goes through RaiseError, which records it in the object before throwing a
 * CADOException pointer; Open alone turns that into false. Statements need a connection first:
 * without one they raise E_POINTER along the same path.
 */
#include "db/CADODatabase.h"

#include "ado/TextCompare.h"
#include "com/Activation.h"
#include "mfc/Exceptions.h"
#include "win32/FileApi.h"

namespace {

// A string view must not be built from a null pointer, so null counts as empty text.
std::u16string_view View(LPCTSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// An empty _bstr_t can convert to null, which the %s fields in RaiseError must not receive.
LPCTSTR Text(const _bstr_t& text) {
  const OLECHAR* p = text;
  return p ? p : _T("");
}

}  // namespace

// The quotes keep a path with spaces or semicolons in one piece: C:\a;b.mdb gives Data
// Source="C:\a;b.mdb"; and the services clause follows it.
CString BuildJetConnectionString(LPCTSTR path, bool withoutServices) {
  CString text = _T("Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=");
  text += _T("\"");
  text += path;
  text += _T("\";");
  if (!withoutServices) text += _T("OLE DB Services = -2;");
  return text;
}

// Each database object keeps COM initialized on its thread while it lives,
// so the thread's error information outlasts any one connection.
CADODatabase::CADODatabase() { CoInitialize(nullptr); }

CADODatabase::~CADODatabase() {
  Close();
  // Close leaves the pointer alone when the connection is not open, as after a failed open, so it
  // is released here, ahead of CoUninitialize.
  m_pConnection.reset();
  m_strConnection.Empty();
  m_strLastError.Empty();
  m_lLastError = 0;
  CoUninitialize();
}

bool CADODatabase::Open(LPCTSTR path, bool withoutServices) {
  const DWORD attributes = GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  m_strFileName = path;
  // Clears the flag on the disk file and keeps its other attributes; nothing here sets it again
  // later.
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  try {
    return OpenConnection(BuildJetConnectionString(path, withoutServices));
  } catch (CADOException* e) {
    // The exception is freed, but the error text and code stay in this object for the caller that
    // gets false.
    e->Delete();
    return false;
  }
}

bool CADODatabase::OpenConnection(LPCTSTR connectionString, LPCTSTR user, LPCTSTR password) {
  m_strCachedTable.Empty();
  if (IsOpen()) Close();
  // Set before connecting, because RaiseError quotes it in the text of a failed open.
  m_strConnection = connectionString;
  try {
    m_pConnection = std::make_shared<ado::Connection>();
    const HRESULT hr = m_pConnection->Open(View(connectionString), View(user), View(password), 0);
    GetTableNames();
    // A success code other than S_OK also answers false, with the connection object still held.
    return hr == S_OK;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

void CADODatabase::Close() {
  m_strCachedTable.Empty();
  // Recordsets share this connection object, so closing it closes it for them too.
  if (!IsOpen()) return;
  m_pConnection->Close();
  m_pConnection.reset();
}

bool CADODatabase::IsOpen() { return m_pConnection && m_pConnection->State() != ado::adStateClosed; }

bool CADODatabase::Execute(LPCTSTR sql) {
  try {
    // Raised inside the try so that a missing connection reaches the caller as a CADOException,
    // like a provider failure.
    if (!m_pConnection) _com_issue_error(E_POINTER);
    m_pConnection->PutCursorLocation(ado::adUseClient);
    long affected = 0;
    m_pConnection->Execute(View(sql), &affected);
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

void CADODatabase::RunTransactionStatement(std::u16string_view sql) {
  try {
    if (!m_pConnection) _com_issue_error(E_POINTER);
    // Runs on the connection's handle directly, so unlike Execute it leaves the cursor location as
    // it was.
    ado::Statement(m_pConnection->Handle(), sql).Run();
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

long CADODatabase::BeginTrans() {
  RunTransactionStatement(u"BEGIN");
  return 1;
}

void CADODatabase::CommitTrans() { RunTransactionStatement(u"COMMIT"); }
void CADODatabase::RollbackTrans() { RunTransactionStatement(u"ROLLBACK"); }

void CADODatabase::GetTableNames() {
  // Emptied first, so a failed read leaves no names from an earlier state.
  m_TableNames.RemoveAll();
  try {
    if (!m_pConnection) _com_issue_error(E_POINTER);
    for (const std::u16string& name : m_pConnection->TableNames()) m_TableNames.Add(CString(name));
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

void CADODatabase::GetTableNameAt(int index, CString& name) const {
  if (index < 0 || index >= GetTableCount()) AfxThrowInvalidArgException();
  name = m_TableNames[index];
}

// Searches the list from the last GetTableNames without asking the provider, so a table made
// through Execute is found only after the next read.
bool CADODatabase::TableExists(LPCTSTR table) const {
  for (int i = 0; i < GetTableCount(); ++i)
    if (ado::EqualNoCase(View(m_TableNames[i]), View(table))) return true;
  return false;
}

bool CADODatabase::FieldExists(LPCTSTR table, LPCTSTR column) {
  try {
    // Asking for "Songs" and then "SONGS" reads the columns once; another table name replaces the
    // list.
    if (m_strCachedTable.IsEmpty() || m_strCachedTable.CompareNoCase(table) != 0) {
      if (!m_pConnection) _com_issue_error(E_POINTER);
      m_FieldNames.RemoveAll();
      for (const std::u16string& name : m_pConnection->ColumnNames(View(table))) m_FieldNames.Add(CString(name));
      m_strCachedTable = table;
    }
  } catch (const _com_error& e) {
    RaiseError(e);
  }
  for (int i = 0; i < GetFieldCount(); ++i)
    if (ado::EqualNoCase(View(m_FieldNames[i]), View(column))) return true;
  return false;
}

CString CADODatabase::GetFieldName(int index) const {
  if (index < 0 || index >= GetFieldCount()) AfxThrowInvalidArgException();
  return m_FieldNames[index];
}

void CADODatabase::RaiseError(const _com_error& error) {
  const char* ansi = error.Description();
  const CString description(ansi ? ansi : "");
  CString text;
  // The cast prints the code as eight hex digits, so E_POINTER shows as 80004003.
  text.Format(_T("CADODataBase Error\n\tCode = %08lx\n\tCode meaning = %s\n\tSource = %s\n\tDescription = %s\n"),
              static_cast<DWORD>(error.Error()), error.ErrorMessage(), Text(error.Source()), Text(error.Description()));
  m_strErrorDescription = description;
  m_strLastError = _T("Connection String = ") + m_strConnection + _T("\n") + text;
  m_lLastError = error.Error();
  throw new CADOException(error.Error(), description);
}
