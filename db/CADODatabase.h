// One open database file of the suite: the connection, the cached lists of
// table and column names, statements that return no rows, the schema
// operations, and the conversion of every provider failure into a thrown
// CADOException. The connection is shared with the recordsets made on it.
#pragma once

#include "ado/Connection.h"
#include "com/ComUtil.h"
#include "db/CADOException.h"
#include "db/TADOFieldInfo.h"
#include "mfc/CArray.h"
#include "mfc/CString.h"

// The Jet connection string for a file; services clause unless withoutServices.
CString BuildJetConnectionString(LPCTSTR path, bool withoutServices);

class CADODatabase {
 public:
  CADODatabase();
  virtual ~CADODatabase();
  CADODatabase(const CADODatabase&) = delete;
  CADODatabase& operator=(const CADODatabase&) = delete;

  // False for a missing file, a file that is no database or any provider
  // failure; never throws.
  bool Open(LPCTSTR path, bool withoutServices = false);
  bool OpenConnection(LPCTSTR connectionString, LPCTSTR user = _T(""), LPCTSTR password = _T(""));
  void Close();
  bool IsOpen();
  bool Execute(LPCTSTR sql);
  // A transaction over the connection: what the recordsets and statements
  // of this database write after BeginTrans is kept by CommitTrans, or
  // undone as a whole by RollbackTrans. Transactions do not nest; a failure
  // throws CADOException*. BeginTrans answers the level, 1.
  long BeginTrans();
  void CommitTrans();
  void RollbackTrans();

  void GetTableNames();
  int GetTableCount() const { return static_cast<int>(m_TableNames.GetSize()); }
  void GetTableNameAt(int index, CString& name) const;
  bool TableExists(LPCTSTR table) const;
  bool FieldExists(LPCTSTR table, LPCTSTR column);
  // The column names last read by FieldExists.
  int GetFieldCount() const { return static_cast<int>(m_FieldNames.GetSize()); }
  CString GetFieldName(int index) const;

  ado::ConnectionPtr GetActiveConnection() const { return m_pConnection; }
  CString GetFileName() const { return m_strFileName; }
  CString GetConnectionString() const { return m_strConnection; }
  CString GetLastErrorString() const { return m_strLastError; }
  CString GetLastErrorDescription() const { return m_strErrorDescription; }
  long GetLastError() const { return m_lLastError; }

  [[noreturn]] void RaiseError(const _com_error& error);

  // Schema changes and identity seeds.
  bool AddColumn(LPCTSTR table, LPCTSTR column, int type, long size);
  bool AddColumn(LPCTSTR table, const TADOFieldInfo& column);
  bool DropColumn(LPCTSTR table, LPCTSTR column);
  bool DropTable(LPCTSTR table);
  bool CreateTable(LPCTSTR table, LPCTSTR keyColumn, int type, long size, LPCTSTR defaultText, bool identity);
  bool CreateIndex(LPCTSTR table, const TADOIndexInfo& index);
  int GetIdentitySeed(LPCTSTR table, LPCTSTR column);
  bool SetIdentitySeed(LPCTSTR table, LPCTSTR column, int seed);

 private:
  void RunTransactionStatement(std::u16string_view sql);
  bool AddColumnStatement(LPCTSTR table, LPCTSTR column, int type, long size, CString& statement);

  CStringArray m_TableNames;
  CString m_strCachedTable;
  CStringArray m_FieldNames;
  ado::ConnectionPtr m_pConnection;
  CString m_strConnection;
  CString m_strLastError;
  CString m_strErrorDescription;
  CString m_strFileName;
  long m_lLastError = 0;
};

// Runs the writes in one transaction of the database: committed when they
// end, rolled back when they throw (the failure goes on to the caller).
template <class Writes>
void WriteInOneTransaction(CADODatabase& database, Writes&& writes) {
  database.BeginTrans();
  try {
    writes();
  } catch (...) {
    database.RollbackTrans();
    throw;
  }
  database.CommitTrans();
}
