// The suite's cursor over the rows of a table or query, and the base of
// every record class. A record class names its table (GetTableName) and
// binds its members to bracketed column names in DoFieldExchange; moves
// load the current row into the members, Update stores them back.
//
// Failures come in three kinds: converted (the error text and code are kept
// here and a CADOException* is thrown: opening, AddNew, Update, Find and the
// field accessors), raw (the provider's _com_error passes through:
// navigation, Close, Delete and the state queries) and swallowed (SetFilter
// answers false).
#pragma once

#include <memory>
#include <span>
#include <utility>

#include "ado/Recordset.h"
#include "com/ComUtil.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/TADOFieldInfo.h"
#include "mfc/COleCurrency.h"
#include "mfc/COleDateTime.h"
#include "mfc/CString.h"

class CADORecordset {
 public:
  enum OpenMode { openUnknown = 0, openQuery = 1, openTable = 2, openStoredProc = 3 };

  explicit CADORecordset(CADODatabase* database);
  // Shares the provider recordset and connection with the source; the
  // texts, bookmarks and last error are copied.
  CADORecordset(const CADORecordset& other) = default;
  CADORecordset& operator=(const CADORecordset&) = delete;
  virtual ~CADORecordset();

  virtual CString GetTableName() { return CString(); }
  virtual void DoFieldExchange(bool& load) {}
  virtual void LoadCurrentRecord();
  virtual void StoreCurrentRecord();

  // Opening and closing.
  bool Open(int mode, LPCTSTR source, bool readOnly);
  bool OpenTable(int mode, bool readOnly);
  bool OpenSource(LPCTSTR source, int mode, bool readOnly);
  bool OpenOnConnection(const ado::ConnectionPtr& connection, LPCTSTR source, int mode, bool readOnly);
  void RefreshConnection();
  long Close();
  bool IsOpen();

  // Navigation and finding.
  bool IsEOF();
  bool IsBOF();
  long GetRecordCount();
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();
  bool SetBookmark(const VARIANT& bookmark);
  bool Find(LPCTSTR criteria);
  bool SetFilter(LPCTSTR criteria);
  CString GetFindCriteria() const { return m_strFind; }
  _variant_t GetFindBookmark() const { return m_varBookmarkFind; }

  // Editing.
  bool AddNew();
  void Edit() {}
  bool Update();
  // New rows of the columns at these positions, a value each, one row after
  // the other, written as AddNew, SetFieldCellAt and Update would write
  // them but many to a statement; the set shows them once opened again.
  bool WriteNewRows(std::span<const int> columns, std::span<ado::Cell> values);
  // Drops the pending new or edited row, say after its Update was refused,
  // so that closing the recordset does not try to write it again.
  void CancelUpdate();
  bool Delete();

  CString GetDatabaseFileName() const;
  CString GetQuery() const { return m_strQuery; }
  CString GetLastErrorString() const { return m_strLastError; }
  DWORD GetLastError() const { return m_dwLastError; }

  // Field access of the current row.
  bool GetFieldByte(LPCTSTR name, BYTE& value);
  bool GetFieldInt(LPCTSTR name, int& value);
  bool GetFieldIntAt(int index, int& value);
  bool GetFieldLong(LPCTSTR name, long& value);
  bool GetFieldLongAt(int index, long& value);
  bool GetFieldULong(LPCTSTR name, unsigned long& value);
  bool GetFieldULongAt(int index, unsigned long& value);
  bool GetFieldDouble(LPCTSTR name, double& value);
  bool GetFieldText(LPCTSTR name, CString& value, CString dateFormat = CString());
  bool GetFieldTextAt(int index, CString& value, CString dateFormat = CString());
  bool GetFieldCurrency(LPCTSTR name, COleCurrency& value);
  bool GetFieldCurrencyAt(int index, COleCurrency& value);
  bool GetFieldDate(LPCTSTR name, COleDateTime& value);
  bool GetFieldDateAt(int index, COleDateTime& value);
  bool GetFieldVariant(LPCTSTR name, VARIANT& value);
  bool GetFieldVariantAt(int index, VARIANT& value);
  // The value GetFieldVariantAt gives, as the provider's cell, for a copy
  // into another recordset by SetFieldCellAt (which puts it as
  // SetFieldVariantAt puts a VARIANT).
  bool GetFieldCellAt(int index, ado::Cell& value);
  bool GetFieldBool(LPCTSTR name, bool& value);
  bool GetFieldBoolAt(int index, bool& value);
  bool IsFieldNull(LPCTSTR name);
  bool IsFieldNullAt(int index);
  bool IsFieldEmpty(LPCTSTR name);
  bool IsFieldEmptyAt(int index);

  bool SetFieldByte(LPCTSTR name, BYTE value);
  bool SetFieldInt(LPCTSTR name, int value);
  bool SetFieldIntAt(int index, int value);
  bool SetFieldLong(LPCTSTR name, long value);
  bool SetFieldLongAt(int index, long value);
  bool SetFieldULong(LPCTSTR name, unsigned long value);
  bool SetFieldULongAt(int index, unsigned long value);
  bool SetFieldDouble(LPCTSTR name, double value);
  bool SetFieldDoubleAt(int index, double value);
  bool SetFieldText(LPCTSTR name, const CString& value);
  bool SetFieldTextAt(int index, const CString& value);
  bool SetFieldCurrency(LPCTSTR name, const COleCurrency& value);
  bool SetFieldCurrencyAt(int index, const COleCurrency& value);
  bool SetFieldDate(LPCTSTR name, const COleDateTime& value);
  bool SetFieldDateAt(int index, const COleDateTime& value);
  bool SetFieldVariant(LPCTSTR name, const VARIANT& value);
  bool SetFieldVariantAt(int index, const VARIANT& value);
  bool SetFieldCellAt(int index, ado::Cell value) { return WriteCellAt(index, std::move(value)); }
  bool SetFieldBool(LPCTSTR name, bool value);
  bool SetFieldBoolAt(int index, bool value);
  bool SetFieldEmpty(LPCTSTR name);
  bool SetFieldEmptyAt(int index);
  bool PutFieldValue(LPCTSTR name, const VARIANT& value);
  bool PutFieldValueAt(const VARIANT& position, const VARIANT& value);

  bool GetFieldInfo(LPCTSTR name, TADOFieldInfo* info);
  bool GetFieldInfoAt(int index, TADOFieldInfo* info);
  long GetFieldCount();
  CString GetRowsText(LPCTSTR columnSeparator, LPCTSTR rowSeparator, long rows);
  static long GetRecordCountOf(ado::RecordsetPtr recordset);

  [[noreturn]] void RaiseError(const _com_error& error, LPCTSTR otherInfo = _T(""));

  // Opens a record class's own table and moves to its first row; a database
  // failure becomes the outdated-data-file report and false. Defined with
  // that report in datafiles/, which callers of it link.
  static bool OpenTableChecked(CADORecordset* recordset, bool readOnly);

 protected:
  // Field binders for DoFieldExchange: the column name comes in brackets.
  void BindInt(bool* load, LPCTSTR column, int* member, bool skipOnStore);
  void BindShort(bool* load, LPCTSTR column, short* member);
  void BindByte(bool* load, LPCTSTR column, BYTE* member);
  void BindBool(bool* load, LPCTSTR column, BOOL* member);
  void BindDouble(bool* load, LPCTSTR column, float* member);
  void BindReal(bool* load, LPCTSTR column, double* member);
  void BindString(bool* load, LPCTSTR column, CString* member);
  void BindDateTime(bool* load, LPCTSTR column, COleDateTime* member);
  static CString StripBrackets(LPCTSTR bracketed);

 private:
  ado::Recordset& Provider() const;
  int ColumnIndex(LPCTSTR name) const;
  int ColumnIndexAt(int index) const;
  _variant_t ReadValue(LPCTSTR name, LPCTSTR otherInfo = _T(""));
  _variant_t ReadValueAt(int index);
  bool WriteValue(LPCTSTR name, const VARIANT& value);
  bool WriteValueAt(int index, const VARIANT& value);
  bool WriteCell(LPCTSTR name, ado::Cell value);
  bool WriteCellAt(int index, ado::Cell value);
  static void FillFieldInfo(const ado::FieldInfo& field, TADOFieldInfo* info);

  ado::RecordsetPtr m_pRecordset;
  CADODatabase* m_pDatabase;
  ado::ConnectionPtr m_pConnection;
  CString m_strFind;
  _variant_t m_varBookmarkFind;
  _variant_t m_varBookmark;
  CString m_strLastError;
  DWORD m_dwLastError = 0;
  CString m_strQuery;
  int m_nSearchDirection = 1;
};
