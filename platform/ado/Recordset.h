// ADO's Recordset as a static cursor: the rows are read in full when it
// opens (with their row ids when the rows can be changed), so the count,
// bookmarks, moves in both directions, filters and sorts work on memory and
// no read lock stays on the file while the recordset is open. Changes are
// written through at once, one row per Update or Delete.
//
// "SELECT * FROM table [WHERE ...] [ORDER BY ...]" and a table opened by
// name can be changed (unless opened read-only); views and other queries
// are read-only. A deleted row stays current until the next move, reading
// it is an error, and moves pass over it. AddNew/Update appends the new row
// at the end of the set, with the number the table gave it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Cell.h"
#include "ado/Connection.h"
#include "ado/FieldInfo.h"
#include "ado/Filter.h"
#include "com/Variant.h"

namespace ado {

class Recordset {
 public:
  Recordset() = default;
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // options: adCmdText, adCmdTable, adCmdUnknown (a table or view name, or
  // else SQL text). Raises the provider's errors.
  void Open(std::u16string_view source, const ConnectionPtr& connection, CursorTypeEnum cursorType,
            LockTypeEnum lockType, long options);
  void Close();
  long State() const { return open_ ? adStateOpen : adStateClosed; }
  const ConnectionPtr& ActiveConnection() const { return connection_; }
  void PutCursorType(CursorTypeEnum) {}            // always static
  void PutCursorLocation(CursorLocationEnum) {}    // rows always materialised

  bool IsEOF() const;
  bool IsBOF() const;
  long RecordCount() const;
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();
  // A bookmark is the row's place in the set, counted from 1.
  double Bookmark() const;
  void PutBookmark(double bookmark);
  // Empty text removes the filter; either way the first row becomes current.
  void PutFilter(std::u16string_view criteria);
  const std::u16string& FilterText() const { return filterText_; }
  // Removes the filter and makes current the first row, in the set's
  // order, that meets the criteria; false, the first row current, when
  // none does. Criteria it cannot read raise and change nothing.
  bool FindFirst(std::u16string_view criteria);
  void PutSort(std::u16string_view order);

  void AddNew();
  void Update();
  // New rows written as AddNew, a PutValue of each of the columns and
  // Update would write them (each value converted to its column, the other
  // columns left to the table's defaults), but many rows to a statement: a
  // table copied into a new file pays the engine's work of a statement
  // (its triggers' frame, the auto-number's sequence) once for them all.
  // `values` holds the rows one after the other, a value for each of
  // `columns`, and is left converted. The rows are only written: the set
  // shows them once it is opened again.
  void WriteNewRows(std::span<const int> columns, std::span<Cell> values);
  void CancelUpdate();
  void Delete(AffectEnum affect = adAffectCurrent);
  EditModeEnum EditMode() const { return editMode_; }

  long FieldCount() const;
  // Raises adErrItemNotFound for a name or position that is not there.
  int FieldIndex(std::u16string_view name) const;
  // The same for a zero-terminated name (null for an empty one). Callers
  // mostly fill a row's fields in column order, spelled as the table spells
  // them (a field setter's hot path): the fields are tried as spelled from
  // the one after the last found, round to it, before any other spelling.
  int FieldIndex(const char16_t* name) const {
    const size_t count = fields_.size();
    size_t i = nextField_ < count ? nextField_ : 0;
    for (size_t tried = 0; name && tried < count; ++tried) {
      if (SpelledAs(fields_[i].name, name)) {
        nextField_ = i + 1;
        return static_cast<int>(i);
      }
      if (++i == count) i = 0;
    }
    return FieldIndex(name ? std::u16string_view(name) : std::u16string_view());
  }
  const FieldInfo& Field(int index) const;
  Cell Value(int index) const;
  void PutValue(int index, Cell&& value);  // takes the value over
  // The value as ADO types it: by the column's declared type.
  VARIANT GetVariant(int index) const;
  // The same value as a cell, the one PutVariant of GetVariant's VARIANT
  // would put: a copy of a row's values column by column (a table rebuilt
  // into a new file) takes no VARIANT, and no BSTR for a text, per value.
  Cell TypedValue(int index) const;
  void PutVariant(int index, const VARIANT& value);
  // GetString in clip format from the current row; the cursor ends at EOF.
  std::u16string GetString(long rows, std::u16string_view columnSeparator, std::u16string_view rowSeparator,
                           std::u16string_view nullText);

 private:
  struct Row {
    int64_t rowid = 0;
    Cell* values = nullptr;  // one a field, in the value blocks
    bool deleted = false;
  };

  void RequireOpen() const;
  // The value of the current row or the pending edit, checked as Value
  // checks it.
  const Cell& ValueAt(int index) const;
  void RequireUpdatable() const;
  std::span<const Cell> CurrentValues() const;
  std::span<const Cell> ValuesOf(const Row& row) const { return {row.values, fields_.size()}; }
  Row& AppendRow(int64_t rowid);
  void ClearRows();
  // Whether a zero-terminated name is the field's name (which holds no zero
  // character, so that a shorter name stops the comparison at its end).
  static bool SpelledAs(const std::u16string& field, const char16_t* name) {
    const size_t length = field.size();
    for (size_t i = 0; i < length; ++i)
      if (field[i] != name[i]) return false;
    return name[length] == 0;
  }
  int FoundField(size_t index) const;
  Row& CurrentRow();
  std::u16string Translate(std::u16string_view source, const Schema& schema, bool readOnlyLock, long options);
  void Materialize(std::u16string_view sql, const Schema& schema, bool withRowId, bool described);
  void Rebuild();
  void SeekLive(ptrdiff_t from, int step);
  void FinishPendingEdit();
  std::vector<Cell> WriteRow(Statement& statement, std::optional<int64_t> rowid);
  const std::vector<Cell>& NewRowValues();
  struct RowWrite {
    std::u16string sql;  // the statement, without RETURNING
    std::optional<bool> storesWritten;  // whether the stored row is the row written
    std::unique_ptr<Statement> plain, readBack;  // prepared when first run
  };
  RowWrite& RowWriteFor();
  RowWrite& RememberWrite(RowWrite& write, bool adding);
  Statement& StatementOf(RowWrite& write, bool readBack);
  void TypeUntypedColumns();
  void WriteRowBatch(std::span<const int> columns, std::span<const Cell> values, size_t rows, bool numbered);
  struct Numbering {
    std::u16string column;  // bracketed
    std::u16string next;    // the expression giving the next number
  };
  static std::optional<Numbering> NumberingOf(const TableDef* table);
  void NumberNewRow(std::u16string& columns, std::u16string& values);

  ConnectionPtr connection_;
  bool open_ = false;
  bool readOnly_ = true;
  std::u16string table_;  // the one table whose rows can change
  std::optional<Numbering> numbering_;
  std::vector<FieldInfo> fields_;
  mutable size_t nextField_ = 0;  // where FieldIndex looks first
  std::vector<size_t> identityColumns_;  // the auto-number fields
  std::vector<Row> rows_;
  // The rows' values, in blocks that never move and go together: a row
  // costs no allocation of its own, and its values stay where they are.
  std::vector<std::unique_ptr<Cell[]>> valueBlocks_;
  Cell* nextValue_ = nullptr;  // the unused end of the last block
  Cell* blockEnd_ = nullptr;
  size_t rowsInNextBlock_ = 0;
  std::vector<size_t> visible_;  // rows under the filter, in sort order
  ptrdiff_t pos_ = -1;           // into visible_; -1 BOF, size() EOF
  long live_ = 0;                // visible rows not deleted
  std::u16string filterText_, sortText_;
  std::optional<ado::Filter> filter_;
  std::optional<SortOrder> sort_;
  std::optional<std::vector<Cell>> defaults_;
  std::vector<bool> fixedDefaults_;  // whether a column's default is a literal
  // One flag a column, 1 for a changed one: bytes rather than bits, so that
  // a row write compares and reads them without bit arithmetic.
  using ColumnFlags = std::vector<char>;
  std::map<ColumnFlags, RowWrite> writes_;  // by changed columns, and adding
  // The write used last, with its changed columns; null after writes_ is emptied.
  RowWrite* lastWrite_ = nullptr;
  bool lastWriteAdds_ = false;
  ColumnFlags lastWriteColumns_;
  EditModeEnum editMode_ = adEditNone;
  std::vector<Cell> pending_;
  ColumnFlags modified_;
  ptrdiff_t posBeforeAdd_ = -1;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

}  // namespace ado
