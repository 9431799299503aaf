// The recordset's batched write of new rows.
#include <algorithm>

#include "ado/Coerce.h"
#include "ado/JetSql.h"
#include "ado/Recordset.h"
#include "ado/Sqlite.h"

namespace ado {
namespace {

// Rows to a statement: enough that a statement's own cost is spread thin,
// few enough that a wide table's row stays well inside the engine's limit
// of parameters.
constexpr size_t kRowsPerStatement = 64;
constexpr size_t kParameterLimit = 32766;

}  // namespace

void Recordset::WriteNewRows(std::span<const int> columns, std::span<Cell> values) {
  RequireOpen();
  RequireUpdatable();
  FinishPendingEdit();
  if (columns.empty() || values.size() % columns.size() != 0) return;
  for (size_t i = 0; i < values.size(); ++i) CoerceToColumn(values[i], Field(columns[i % columns.size()]));
  // A table numbering by another step than 1 gives each row its number as
  // the row is written alone, unless the rows bring their own.
  const bool numbered =
      numbering_ && std::none_of(columns.begin(), columns.end(), [&](int c) { return fields_[c].identity; });
  const size_t perStatement =
      numbered ? 1 : std::clamp<size_t>(kParameterLimit / columns.size(), 1, kRowsPerStatement);
  const size_t rows = values.size() / columns.size();
  for (size_t first = 0; first < rows; first += perStatement) {
    const size_t count = std::min(perStatement, rows - first);
    WriteRowBatch(columns, values.subspan(first * columns.size(), count * columns.size()), count, numbered);
  }
}

void Recordset::WriteRowBatch(std::span<const int> columns, std::span<const Cell> values, size_t rows,
                              bool numbered) {
  std::u16string names, row;
  for (const int c : columns) {
    names += (names.empty() ? u"" : u", ") + Bracket(fields_[c].name);
    row += row.empty() ? u"?" : u", ?";
  }
  if (numbered) {
    names += u", " + numbering_->column;
    row += u", " + numbering_->next;
  }
  std::u16string sql = u"INSERT INTO " + Bracket(table_) + u" (" + names + u") VALUES ";
  for (size_t r = 0; r < rows; ++r) sql += (r ? u", (" : u"(") + row + u")";
  // Prepared once a batch size (the full batches, and the last one) for the
  // connection; its parameters are NULL at each use.
  StatementUse st(connection_->Prepared(sql));
  for (size_t i = 0; i < values.size(); ++i)
    if (!values[i].IsNull()) st->Bind(static_cast<int>(i) + 1, values[i]);
  st->Run();
}

}  // namespace ado
