// Opening, navigation and editing of CADORecordset.
#include "db/CADORecordset.h"

namespace {

std::u16string_view RecordsetView(LPCTSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

LPCTSTR RecordsetText(const _bstr_t& text) {
  const OLECHAR* p = text;
  return p ? p : _T("");
}

// The source counts as SQL when it begins with "select " in any case; a tab
// or any other character after the keyword does not count.
bool IsSelectText(const CString& source) { return source.Left(7).CompareNoCase(_T("select ")) == 0; }

}  // namespace

// The provider recordset exists from the start but is not open. Without a database the connection
// stays null until OpenOnConnection supplies one.
CADORecordset::CADORecordset(CADODatabase* database)
    : m_pRecordset(std::make_shared<ado::Recordset>()),
      m_pDatabase(database),
      m_pConnection(database ? database->GetActiveConnection() : nullptr) {}

CADORecordset::~CADORecordset() {
  // Gives up only this object's share and does not call Close, so a copy can go on using the same
  // provider recordset.
  m_pRecordset.reset();
  m_strQuery.Empty();
  m_strLastError.Empty();
  m_dwLastError = 0;
  m_varBookmark.Clear();
  m_varBookmarkFind.Clear();
  m_pConnection.reset();
}

ado::Recordset& CADORecordset::Provider() const {
  // Raised as _com_error, so callers with a try block convert it and the others let it through.
  if (!m_pRecordset) _com_issue_error(E_POINTER);
  return *m_pRecordset;
}

void CADORecordset::LoadCurrentRecord() {
  // At either end there is no row to read, so the members keep their values: after MoveNext passes
  // the last row they still hold that row.
  if (IsEOF() || IsBOF()) return;
  bool load = true;
  DoFieldExchange(load);
}

void CADORecordset::StoreCurrentRecord() {
  if (IsEOF() || IsBOF()) return;
  bool load = false;
  DoFieldExchange(load);
}

// Fetches the connection again first, because the database may have been reopened with a new
// connection object since this recordset was made. A null source means the record class's own
// table.
bool CADORecordset::Open(int mode, LPCTSTR source, bool readOnly) {
  RefreshConnection();
  return OpenOnConnection(m_pConnection, source ? CString(source) : GetTableName(), mode, readOnly);
}

bool CADORecordset::OpenTable(int mode, bool readOnly) {
  RefreshConnection();
  return OpenOnConnection(m_pConnection, GetTableName(), mode, readOnly);
}

bool CADORecordset::OpenSource(LPCTSTR source, int mode, bool readOnly) { return Open(mode, source, readOnly); }

void CADORecordset::RefreshConnection() {
  if (m_pDatabase) m_pConnection = m_pDatabase->GetActiveConnection();
}

bool CADORecordset::OpenOnConnection(const ado::ConnectionPtr& connection, LPCTSTR source, int mode, bool readOnly) {
  // The same provider recordset is reused for each opening, so it must be closed first.
  Close();
  m_strQuery = source ? CString(source) : GetTableName();
  // IsOpen tests the member, so a recordset built without a database has to keep the connection
  // given here.
  if (!m_pConnection) m_pConnection = connection;
  // Must come before IsSelectText, which looks at the first seven characters: "  select * from A"
  // would otherwise not count as SQL.
  m_strQuery.TrimLeft();
  try {
    ado::Recordset& rs = Provider();
    rs.PutCursorType(ado::adOpenStatic);
    rs.PutCursorLocation(ado::adUseServer);
    const ado::LockTypeEnum lock = readOnly ? ado::adLockReadOnly : ado::adLockOptimistic;
    long options = ado::adCmdUnknown;
    // The text wins over the mode: a select statement opened with openTable still goes as
    // adCmdText. Other text in mode openUnknown or openQuery stays adCmdUnknown, leaving the
    // provider to find out what it is.
    if (IsSelectText(m_strQuery)) {
      options = ado::adCmdText;
    } else if (mode == openTable) {
      options = ado::adCmdTable;
    } else if (mode == openStoredProc) {
      // A stored query runs through a command and gives a read-only set.
      if (connection) connection->PutCursorLocation(ado::adUseClient);
      rs.Open(RecordsetView(m_strQuery), connection, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdTable);
      // Marks the set as opened already, so the general Open below is skipped.
      options = -1;
    }
    if (options != -1) rs.Open(RecordsetView(m_strQuery), connection, ado::adOpenStatic, lock, options);
    // An empty set has no first row to move to. Otherwise the move also loads that row into the
    // members.
    if (GetRecordCount() != 0) MoveFirst();
    return rs.State() != ado::adStateClosed;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

long CADORecordset::Close() {
  if (!IsOpen()) return 0;
  ado::Recordset& rs = Provider();
  // Sort and filter are cleared while the set is still open, so they do not carry over to the next
  // opening of this object.
  rs.PutSort(u"");
  rs.PutFilter(u"");
  rs.Close();
  return 0;
}

// A closed connection makes this false whatever the recordset's own state, and Close then does
// nothing.
bool CADORecordset::IsOpen() {
  return m_pRecordset && m_pConnection && m_pConnection->State() != ado::adStateClosed &&
         m_pRecordset->State() != ado::adStateClosed;
}

bool CADORecordset::IsEOF() { return Provider().IsEOF(); }
bool CADORecordset::IsBOF() { return Provider().IsBOF(); }

long CADORecordset::GetRecordCount() { return GetRecordCountOf(m_pRecordset); }

long CADORecordset::GetRecordCountOf(ado::RecordsetPtr recordset) {
  if (!recordset) _com_issue_error(E_POINTER);
  const long count = recordset->RecordCount();
  // A count of -1 means the provider does not know it, so the rows are walked. This moves the
  // provider directly, without loading members, and ends on the first row, not on the row that was
  // current before.
  if (count != -1) return count;
  long walked = 0;
  if (!recordset->IsEOF()) recordset->MoveFirst();
  for (; !recordset->IsEOF(); recordset->MoveNext()) ++walked;
  if (walked > 0) recordset->MoveFirst();
  return walked;
}

void CADORecordset::MoveFirst() {
  Provider().MoveFirst();
  LoadCurrentRecord();
}

void CADORecordset::MoveNext() {
  Provider().MoveNext();
  LoadCurrentRecord();
}

void CADORecordset::MovePrevious() {
  Provider().MovePrevious();
  LoadCurrentRecord();
}

void CADORecordset::MoveLast() {
  Provider().MoveLast();
  LoadCurrentRecord();
}

bool CADORecordset::SetBookmark(const VARIANT& bookmark) {
  // Refused before m_varBookmark is overwritten, so the position and the saved bookmark stay.
  if (bookmark.vt == VT_EMPTY) return false;
  m_varBookmark = bookmark;
  Provider().PutBookmark(static_cast<double>(m_varBookmark));
  LoadCurrentRecord();
  return true;
}

bool CADORecordset::SetFilter(LPCTSTR criteria) {
  try {
    // The members are not reloaded here; they show a row of the filtered set only after the next
    // move.
    Provider().PutFilter(RecordsetView(criteria));
    return true;
  } catch (const _com_error&) {
    return false;
  }
}

bool CADORecordset::Find(LPCTSTR criteria) {
  bool found = false;
  try {
    // A failure in the search counts as nothing found, while one in reading the found row below is
    // raised. When nothing is found, the members and both bookmarks stay unchanged.
    found = Provider().FindFirst(RecordsetView(criteria));
  } catch (const _com_error&) {
    found = false;  // criteria it cannot read, or no open set, find nothing
  }
  if (!found) {
    m_strFind.Empty();
    return false;
  }
  try {
    m_varBookmark = _variant_t(Provider().Bookmark());
    // SetBookmark later changes only m_varBookmark, so GetFindBookmark goes on giving the row
    // found here.
    m_varBookmarkFind = m_varBookmark;
    LoadCurrentRecord();
    m_strFind = criteria;
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADORecordset::AddNew() {
  try {
    Provider().AddNew();
    // Loads the new row over the members, so a record class must be given its values after AddNew
    // and before Update.
    LoadCurrentRecord();
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADORecordset::Update() {
  try {
    // Bound members are written to the row just before it is saved, so they replace values set
    // directly in the same columns.
    StoreCurrentRecord();
    Provider().Update();
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADORecordset::WriteNewRows(std::span<const int> columns, std::span<ado::Cell> values) {
  try {
    // Two columns and six values make three rows. The bound members take no part.
    Provider().WriteNewRows(columns, values);
    return true;
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

void CADORecordset::CancelUpdate() {
  try {
    // Only the provider's pending row is dropped; the members keep the values they had.
    Provider().CancelUpdate();
  } catch (const _com_error& e) {
    RaiseError(e);
  }
}

bool CADORecordset::Delete() {
  ado::Recordset& rs = Provider();
  // No row is loaded afterwards, so the members still show the deleted one until the next move.
  rs.Delete(ado::adAffectCurrent);
  rs.Update();
  return true;
}

CString CADORecordset::GetDatabaseFileName() const {
  return m_pDatabase ? m_pDatabase->GetFileName() : CString();
}

void CADORecordset::RaiseError(const _com_error& error, LPCTSTR otherInfo) {
  CString text;
  // The Table field shows m_strQuery, which is the whole statement when the set was opened from
  // SQL.
  text.Format(_T("CADORecordset Error!\nCode = %08lx\nCode meaning: %s\nSource: %s\nDescription: %s\nTable: %s\nOther Info: %s"),
              static_cast<DWORD>(error.Error()), error.ErrorMessage(), RecordsetText(error.Source()),
              RecordsetText(error.Description()), static_cast<LPCTSTR>(m_strQuery), otherInfo ? otherInfo : _T(""));
  m_strLastError = text;
  m_dwLastError = static_cast<DWORD>(error.Error());
  const char* ansi = error.Description();
  // The exception carries only the code and description; the full text remains in
  // GetLastErrorString.
  throw new CADOException(error.Error(), CString(ansi ? ansi : ""));
}
