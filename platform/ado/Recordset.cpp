#include "ado/Recordset.h"

#include <algorithm>

#include "ado/Coerce.h"
#include "ado/Error.h"
#include "ado/JetSql.h"
#include "ado/Sqlite.h"
#include "ado/TextCompare.h"
#include "com/ComUtil.h"

namespace ado {
namespace {

constexpr HRESULT kErrConnectionInvalid = static_cast<HRESULT>(0x800A0E7D);

std::u16string Unbracket(std::u16string_view source) {
  size_t b = 0, e = source.size();
  while (b < e && (source[b] == u' ' || source[b] == u'\t')) ++b;
  while (e > b && (source[e - 1] == u' ' || source[e - 1] == u'\t')) --e;
  if (e - b >= 2 && source[b] == u'[' && source[e - 1] == u']') ++b, --e;
  return std::u16string(source.substr(b, e - b));
}

// "SELECT * FROM t ..." as "SELECT _ROWID_, * FROM t ...".
void AddRowId(std::vector<Token>& tokens) {
  for (Token& t : tokens)
    if (IsPunct(t, u"*")) {
      t.text = u"_ROWID_, *";
      return;
    }
}

// One read transaction around the check of the schema and the read of the
// rows, so that an open locks and unlocks the file once.
class ReadTransaction {
 public:
  explicit ReadTransaction(Connection& connection)
      : connection_(connection), own_(sqlite3_get_autocommit(connection.Handle()) != 0) {
    if (own_) Run(u"BEGIN");
  }
  ~ReadTransaction() {
    if (!own_) return;
    try {
      Run(u"COMMIT");
    } catch (const _com_error&) {
      // A failed read ended the transaction already.
    }
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  void Run(const std::u16string& sql) {
    StatementUse st(connection_.Prepared(sql));
    st->Run();
  }

  Connection& connection_;
  bool own_;
};

[[noreturn]] void NoCurrentRecord() {
  RaiseError(kErrNoCurrentRecord,
             u"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.",
             kRecordsetSource);
}

}  // namespace

void Recordset::Open(std::u16string_view source, const ConnectionPtr& connection, CursorTypeEnum,
                     LockTypeEnum lockType, long options) {
  if (open_) RaiseError(kErrObjectOpen, u"Operation is not allowed when the object is open.", kRecordsetSource);
  if (!connection || connection->State() == adStateClosed)
    RaiseError(kErrConnectionInvalid,
               u"The connection cannot be used to perform this operation. It is either closed or invalid in this context.",
               kRecordsetSource);
  ReadTransaction read(*connection);
  const Schema& schema = connection->CurrentSchema();
  connection_ = connection;
  const bool readOnlyLock = lockType == adLockReadOnly;
  std::u16string key(source);
  key += {u'\0', static_cast<char16_t>(u'0' + options), readOnlyLock ? u'r' : u'w'};
  if (const std::shared_ptr<const SourcePlan> plan = schema.Plans().Find(key)) {
    table_ = plan->table;
    readOnly_ = readOnlyLock || table_.empty();
    fields_ = plan->fields;
    Materialize(plan->sql, schema, !readOnly_, true);
  } else {
    const std::u16string sql = Translate(source, schema, readOnlyLock, options);
    Materialize(sql, schema, !readOnly_, false);
    schema.Plans().Keep(key, SourcePlan{sql, table_, fields_});
  }
  numbering_ = NumberingOf(table_.empty() ? nullptr : schema.FindTable(table_));
  identityColumns_.clear();
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].identity) identityColumns_.push_back(i);
  TypeUntypedColumns();
  filter_.reset();
  sort_.reset();
  filterText_.clear();
  sortText_.clear();
  defaults_.reset();
  writes_.clear();
  lastWrite_ = nullptr;
  editMode_ = adEditNone;
  open_ = true;
  Rebuild();
}

// The statement a source runs, and with it the table whose rows can change.
std::u16string Recordset::Translate(std::u16string_view source, const Schema& schema, bool readOnlyLock,
                                    long options) {
  const std::u16string name = Unbracket(source);
  const TableDef* table = schema.FindTable(name);
  const bool known = table || schema.FindView(name);
  std::vector<Token> tokens;
  if (options == adCmdTable || (options != adCmdText && known)) {
    if (!known)
      RaiseError(kErrNoTable, u"The Microsoft Jet database engine cannot find the input table or query '" + name +
                                  u"'. Make sure it exists and that its name is spelled correctly.");
    tokens = Tokenize(u"SELECT * FROM " + Bracket(name));
    table_ = table ? table->name : u"";
  } else {
    tokens = Tokenize(source);
    table_ = UpdatableTable(tokens, schema);
  }
  readOnly_ = readOnlyLock || table_.empty();
  if (!readOnly_) AddRowId(tokens);
  return TranslateQuery(std::move(tokens), schema);
}

// Reads the rows; the fields are described from the statement unless they
// are known already.
void Recordset::Materialize(std::u16string_view sql, const Schema& schema, bool withRowId, bool described) {
  ClearRows();
  Statement st(connection_->Handle(), sql);
  const int first = withRowId ? 1 : 0;
  if (!described) {
    fields_.clear();
    for (int i = first; i < st.ColumnCount(); ++i) {
      FieldInfo f;
      f.name = st.ColumnName(i);
      f.type = ParseDeclaredType(st.DeclaredType(i)).value_or(ColumnType{});
      if (const TableDef* origin = schema.FindTable(st.OriginTable(i)))
        if (const ColumnDef* column = origin->FindColumn(st.OriginColumn(i))) {
          f.notNull = column->notNull || column->type.identity;
          f.identity = column->type.identity;
        }
      f.updatable = !readOnly_;
      fields_.push_back(std::move(f));
    }
  }
  while (st.Step()) {
    Row& row = AppendRow(withRowId ? st.Column(0).Integer() : 0);
    for (size_t i = 0; i < fields_.size(); ++i)
      row.values[i] = NormalizeStored(st.Column(static_cast<int>(i) + first), fields_[i].type);
  }
}

// A row of NULLs at the end of the set. Blocks grow with the set, so that a
// small set takes little memory and a large one few blocks.
Recordset::Row& Recordset::AppendRow(int64_t rowid) {
  const size_t width = fields_.size();
  if (static_cast<size_t>(blockEnd_ - nextValue_) < width) {
    rowsInNextBlock_ = std::clamp<size_t>(rowsInNextBlock_ * 2, 8, 1024);
    valueBlocks_.push_back(std::make_unique<Cell[]>(width * rowsInNextBlock_));
    nextValue_ = valueBlocks_.back().get();
    blockEnd_ = nextValue_ + width * rowsInNextBlock_;
  }
  Row& row = rows_.emplace_back(Row{rowid, nextValue_, false});
  nextValue_ += width;
  return row;
}

void Recordset::ClearRows() {
  rows_.clear();
  valueBlocks_.clear();
  nextValue_ = blockEnd_ = nullptr;
  rowsInNextBlock_ = 0;
}

// A computed column has no declared type; it takes the type of its values.
void Recordset::TypeUntypedColumns() {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].type.type != adEmpty) continue;
    ColumnType type{adVarWChar, 255};
    for (const Row& row : rows_) {
      const Cell& c = row.values[i];
      if (c.IsNull()) continue;
      if (c.IsInteger()) type = {adInteger};
      else if (c.IsReal()) type = {adDouble};
      else if (c.IsBlob()) type = {adLongVarBinary};
      else type = {adLongVarWChar};
      break;
    }
    fields_[i].type = type;
  }
}

void Recordset::Close() {
  if (!open_) return;
  open_ = false;
  ClearRows();
  visible_.clear();
  fields_.clear();
  filter_.reset();
  sort_.reset();
  filterText_.clear();
  sortText_.clear();
  pending_.clear();
  editMode_ = adEditNone;
  pos_ = -1;
  live_ = 0;
  writes_.clear();
  lastWrite_ = nullptr;
}

void Recordset::RequireOpen() const {
  if (!open_) RaiseError(kErrObjectClosed, u"Operation is not allowed when the object is closed.", kRecordsetSource);
}

void Recordset::RequireUpdatable() const {
  if (readOnly_)
    RaiseError(kErrNotUpdatable,
               u"Current Recordset does not support updating. This may be a limitation of the provider, or of the "
               u"selected locktype.",
               kRecordsetSource);
}

void Recordset::Rebuild() {
  visible_.clear();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (!rows_[i].deleted && (!filter_ || filter_->Matches(ValuesOf(rows_[i])))) visible_.push_back(i);
  if (sort_)
    std::stable_sort(visible_.begin(), visible_.end(), [&](size_t a, size_t b) {
      return sort_->Before(ValuesOf(rows_[a]), ValuesOf(rows_[b]));
    });
  live_ = static_cast<long>(visible_.size());
  pos_ = 0;  // first row, or EOF when there is none
}

bool Recordset::IsEOF() const {
  RequireOpen();
  if (editMode_ == adEditAdd) return false;
  return pos_ >= static_cast<ptrdiff_t>(visible_.size()) || (live_ == 0 && pos_ < 0);
}

bool Recordset::IsBOF() const {
  RequireOpen();
  if (editMode_ == adEditAdd) return false;
  return pos_ < 0 || (live_ == 0 && pos_ >= static_cast<ptrdiff_t>(visible_.size()));
}

long Recordset::RecordCount() const {
  RequireOpen();
  return live_;
}

void Recordset::SeekLive(ptrdiff_t from, int step) {
  const ptrdiff_t n = static_cast<ptrdiff_t>(visible_.size());
  ptrdiff_t p = from;
  while (p >= 0 && p < n && rows_[visible_[p]].deleted) p += step;
  pos_ = std::clamp<ptrdiff_t>(p, -1, n);
}

void Recordset::MoveFirst() {
  RequireOpen();
  FinishPendingEdit();
  SeekLive(0, 1);
}

void Recordset::MoveLast() {
  RequireOpen();
  FinishPendingEdit();
  SeekLive(static_cast<ptrdiff_t>(visible_.size()) - 1, -1);
}

void Recordset::MoveNext() {
  RequireOpen();
  FinishPendingEdit();
  if (IsEOF()) NoCurrentRecord();
  SeekLive(pos_ + 1, 1);
}

void Recordset::MovePrevious() {
  RequireOpen();
  FinishPendingEdit();
  if (IsBOF()) NoCurrentRecord();
  SeekLive(pos_ - 1, -1);
}

double Recordset::Bookmark() const {
  RequireOpen();
  if (pos_ < 0 || pos_ >= static_cast<ptrdiff_t>(visible_.size())) NoCurrentRecord();
  return static_cast<double>(visible_[pos_] + 1);
}

void Recordset::PutBookmark(double bookmark) {
  RequireOpen();
  const auto it = std::find(visible_.begin(), visible_.end(), static_cast<size_t>(bookmark) - 1);
  if (bookmark < 1 || it == visible_.end())
    RaiseError(kErrInvalidArgument,
               u"Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.",
               kRecordsetSource);
  FinishPendingEdit();
  pos_ = it - visible_.begin();
}

void Recordset::PutFilter(std::u16string_view criteria) {
  RequireOpen();
  std::optional<ado::Filter> filter;
  if (!criteria.empty()) filter.emplace(criteria, fields_);
  FinishPendingEdit();
  filter_ = std::move(filter);
  filterText_ = criteria;
  Rebuild();
}

bool Recordset::FindFirst(std::u16string_view criteria) {
  RequireOpen();
  const ado::Filter wanted(criteria, fields_);
  FinishPendingEdit();
  filter_.reset();
  filterText_.clear();
  Rebuild();
  // The rows are looked at in order until one meets the criteria, not all
  // of them filtered and the filter taken off again.
  for (size_t i = 0; i < visible_.size(); ++i) {
    if (wanted.Matches(ValuesOf(rows_[visible_[i]]))) {
      pos_ = static_cast<ptrdiff_t>(i);
      return true;
    }
  }
  return false;
}

void Recordset::PutSort(std::u16string_view order) {
  RequireOpen();
  std::optional<SortOrder> sort;
  if (!order.empty()) sort.emplace(order, fields_);
  FinishPendingEdit();
  sort_ = std::move(sort);
  sortText_ = order;
  Rebuild();
}

std::span<const Cell> Recordset::CurrentValues() const {
  if (pos_ < 0 || pos_ >= static_cast<ptrdiff_t>(visible_.size())) NoCurrentRecord();
  const Row& row = rows_[visible_[pos_]];
  if (row.deleted)
    RaiseError(kErrDeletedRow, u"Row handle referred to a deleted row or a row marked for deletion.", kJetSource);
  return ValuesOf(row);
}

Recordset::Row& Recordset::CurrentRow() {
  CurrentValues();
  return rows_[visible_[pos_]];
}

long Recordset::FieldCount() const {
  RequireOpen();
  return static_cast<long>(fields_.size());
}

int Recordset::FieldIndex(std::u16string_view name) const {
  RequireOpen();
  // A name spelled as the table spells it is found first.
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == name) return FoundField(i);
  for (size_t i = 0; i < fields_.size(); ++i)
    if (EqualNoCase(fields_[i].name, name)) return FoundField(i);
  RaiseError(kErrItemNotFound,
             u"Item cannot be found in the collection corresponding to the requested name or ordinal.",
             kRecordsetSource);
}

int Recordset::FoundField(size_t index) const {
  nextField_ = index + 1;
  return static_cast<int>(index);
}

const FieldInfo& Recordset::Field(int index) const {
  RequireOpen();
  if (index < 0 || index >= static_cast<int>(fields_.size()))
    RaiseError(kErrItemNotFound,
               u"Item cannot be found in the collection corresponding to the requested name or ordinal.",
               kRecordsetSource);
  return fields_[index];
}

Cell Recordset::Value(int index) const { return ValueAt(index); }

const Cell& Recordset::ValueAt(int index) const {
  Field(index);
  if (editMode_ != adEditNone) return pending_[index];
  return CurrentValues()[index];
}

void Recordset::PutValue(int index, Cell&& value) {
  const FieldInfo& field = Field(index);
  RequireUpdatable();
  CoerceToColumn(value, field);
  if (editMode_ == adEditNone) {
    const std::span<const Cell> current = CurrentValues();
    pending_.assign(current.begin(), current.end());
    modified_.assign(fields_.size(), 0);
    editMode_ = adEditInProgress;
  }
  pending_[index] = std::move(value);
  modified_[index] = 1;
}

const std::vector<Cell>& Recordset::NewRowValues() {
  if (!defaults_) {
    std::vector<Cell> values(fields_.size());
    fixedDefaults_.assign(fields_.size(), true);
    const TableDef* table = connection_->CurrentSchema().FindTable(table_);
    for (size_t i = 0; table && i < fields_.size(); ++i) {
      const ColumnDef* column = table->FindColumn(fields_[i].name);
      if (!column || !column->defaultSql || column->type.identity) continue;
      // A default that is an expression (Now(), Date()) is worked out as each
      // row is stored; a literal is the same for every row.
      fixedDefaults_[i] = !column->defaultSql->starts_with(u'(');
      Statement st(connection_->Handle(), u"SELECT " + *column->defaultSql);
      if (st.Step()) values[i] = NormalizeStored(st.Column(0), fields_[i].type);
    }
    defaults_ = std::move(values);
  }
  return *defaults_;
}

void Recordset::AddNew() {
  RequireOpen();
  RequireUpdatable();
  FinishPendingEdit();
  posBeforeAdd_ = pos_;
  pending_ = NewRowValues();
  modified_.assign(fields_.size(), 0);
  editMode_ = adEditAdd;
}

// Runs a statement that writes one row: the changed values of the pending
// edit are its parameters in column order, then the row id of a changed
// row. With RETURNING * it gives the row as stored, so the row needs no
// second read. Empty when no row came back.
std::vector<Cell> Recordset::WriteRow(Statement& statement, std::optional<int64_t> rowid) {
  // Every use ends with the parameters cleared to NULL at once, so that a
  // NULL value (most of a wide row copied from an older file) is not bound
  // one by one.
  StatementUse st(statement);
  int parameter = 0;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!modified_[i]) continue;
    ++parameter;
    if (!pending_[i].IsNull()) st->Bind(parameter, pending_[i]);
  }
  if (rowid) st->Bind(++parameter, Cell(*rowid));
  std::vector<Cell> values;
  if (!st->Step()) return values;
  if (st->ColumnCount() == static_cast<int>(fields_.size())) {
    values.reserve(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
      values.push_back(NormalizeStored(st->Column(static_cast<int>(i)), fields_[i].type));
  }
  st->Run();  // the statement ends, and with it the write's own transaction
  return values;
}

// The statements that write a row with the changed columns of the pending
// edit, made once per set of changed columns.
Recordset::RowWrite& Recordset::RowWriteFor() {
  const bool adding = editMode_ == adEditAdd;
  // A run of rows written alike (a list saved row by row) finds its
  // statements without building a key.
  if (lastWrite_ && lastWriteAdds_ == adding && lastWriteColumns_ == modified_) return *lastWrite_;
  ColumnFlags key = modified_;
  key.push_back(adding);
  auto found = writes_.find(key);
  if (found != writes_.end()) return RememberWrite(found->second, adding);
  std::u16string columns, values;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!modified_[i]) continue;
    if (editMode_ == adEditAdd) {
      columns += (columns.empty() ? u"" : u", ") + Bracket(fields_[i].name);
      values += values.empty() ? u"?" : u", ?";
    } else {
      columns += (columns.empty() ? u"" : u", ") + Bracket(fields_[i].name) + u" = ?";
    }
  }
  RowWrite write;
  if (editMode_ == adEditAdd) {
    NumberNewRow(columns, values);
    write.sql = columns.empty() ? u"INSERT INTO " + Bracket(table_) + u" DEFAULT VALUES"
                                : u"INSERT INTO " + Bracket(table_) + u" (" + columns + u") VALUES (" + values + u")";
    for (size_t i = 0; i < fields_.size(); ++i)
      if (!modified_[i] && !fields_[i].identity && !fixedDefaults_[i]) write.storesWritten = false;
  } else {
    write.sql = u"UPDATE " + Bracket(table_) + u" SET " + columns + u" WHERE _ROWID_ = ?";
  }
  return RememberWrite(writes_.emplace(std::move(key), std::move(write)).first->second, adding);
}

Recordset::RowWrite& Recordset::RememberWrite(RowWrite& write, bool adding) {
  lastWrite_ = &write;
  lastWriteAdds_ = adding;
  lastWriteColumns_ = modified_;
  return write;
}

// The statements of a row write are the recordset's own, made again should
// its connection have been opened afresh since.
Statement& Recordset::StatementOf(RowWrite& write, bool readBack) {
  std::unique_ptr<Statement>& statement = readBack ? write.readBack : write.plain;
  sqlite3* db = connection_->Handle();
  if (!statement || statement->Database() != db)
    statement = std::make_unique<Statement>(db, readBack ? write.sql + u" RETURNING *" : write.sql);
  return *statement;
}

void Recordset::Update() {
  RequireOpen();
  if (editMode_ == adEditNone) return;
  RequireUpdatable();
  const bool adding = editMode_ == adEditAdd;
  if (!adding && std::find(modified_.begin(), modified_.end(), 1) == modified_.end()) {
    editMode_ = adEditNone;
    pending_.clear();
    return;
  }
  RowWrite& write = RowWriteFor();
  std::optional<int64_t> rowid;
  if (!adding) rowid = CurrentRow().rowid;
  // The row as stored is read back until one write has shown that it is the
  // row as written (defaults and auto-number aside); then it is not.
  const bool readBack = write.storesWritten != true;
  std::vector<Cell> stored = WriteRow(StatementOf(write, readBack), rowid);
  if (adding) rowid = sqlite3_last_insert_rowid(connection_->Handle());
  // The pending edit becomes the row as written: an auto-number the caller
  // left alone is the one the table gave, one the caller set is the row's id.
  for (const size_t i : identityColumns_) {
    if (adding && !modified_[i]) pending_[i] = Cell(*rowid);
    if (!adding && modified_[i] && pending_[i].IsInteger()) rowid = pending_[i].Integer();
  }
  if (readBack && !stored.empty() && !write.storesWritten.has_value()) write.storesWritten = stored == pending_;
  std::vector<Cell>& values = stored.empty() ? pending_ : stored;
  Row& row = adding ? AppendRow(*rowid) : CurrentRow();
  row.rowid = *rowid;
  std::move(values.begin(), values.end(), row.values);
  if (adding) {
    visible_.push_back(rows_.size() - 1);
    ++live_;
    pos_ = static_cast<ptrdiff_t>(visible_.size()) - 1;
  }
  editMode_ = adEditNone;
  pending_.clear();  // keeps its room for the next edit
}

// The engine counts auto-numbers by 1 only: a row of a table counting by
// another increment is given its number, unless the caller set it. Taken
// from the definition when the recordset opens, so that a row write reads
// no schema.
std::optional<Recordset::Numbering> Recordset::NumberingOf(const TableDef* table) {
  const ColumnDef* identity = table ? table->Identity() : nullptr;
  if (!identity || table->identityIncrement == 1) return std::nullopt;
  return Numbering{Bracket(identity->name),
                   u"jet_next_identity(" + Quote(table->name) + u", " + IdentityIncrementText(*table) + u")"};
}

void Recordset::NumberNewRow(std::u16string& columns, std::u16string& values) {
  if (!numbering_) return;
  for (size_t i = 0; i < fields_.size(); ++i)
    if (modified_[i] && fields_[i].identity) return;
  columns += (columns.empty() ? u"" : u", ") + numbering_->column;
  values += (values.empty() ? u"" : u", ") + numbering_->next;
}

void Recordset::CancelUpdate() {
  RequireOpen();
  if (editMode_ == adEditAdd) pos_ = posBeforeAdd_;
  editMode_ = adEditNone;
  pending_.clear();
}

void Recordset::FinishPendingEdit() {
  if (editMode_ != adEditNone) Update();
}

void Recordset::Delete(AffectEnum) {
  RequireOpen();
  RequireUpdatable();
  if (editMode_ == adEditAdd) {
    CancelUpdate();
    return;
  }
  editMode_ = adEditNone;
  pending_.clear();
  Row& row = CurrentRow();
  StatementUse st(connection_->Prepared(u"DELETE FROM " + Bracket(table_) + u" WHERE _ROWID_ = ?"));
  st->Bind(1, Cell(row.rowid));
  st->Run();
  row.deleted = true;
  --live_;
}

}  // namespace ado
