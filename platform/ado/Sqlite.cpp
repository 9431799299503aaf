#include "ado/Sqlite.h"

#include "ado/Error.h"

namespace ado {
namespace {

// Set when the library is loaded, before any database is opened: SQLite
// keeps no count of the memory it holds. Counting takes a process-wide lock
// around every allocation and release, a third of the time a schema takes
// to load at each open; nothing here asks for the count (memory used, soft
// heap limits).
const bool kEngineConfigured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

}  // namespace

std::u16string ToU16(const void* text16) {
  return text16 ? std::u16string(static_cast<const char16_t*>(text16)) : std::u16string();
}

Statement::Statement(sqlite3* db, std::u16string_view sql) : db_(db) {
  const int rc = sqlite3_prepare16_v2(db, sql.data(), static_cast<int>(sql.size() * sizeof(char16_t)),
                                      &stmt_, nullptr);
  if (rc != SQLITE_OK) RaiseEngineError(db);
  if (!stmt_) RaiseError(kErrSyntax, u"The statement is empty.");
  // Sized once: a bound text points into its string, which must not move.
  texts_.resize(static_cast<size_t>(sqlite3_bind_parameter_count(stmt_)));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Take the message before the reset that releases the statement's locks.
  const int code = sqlite3_extended_errcode(db_);
  const std::u16string message = ToU16(sqlite3_errmsg16(db_));
  sqlite3_reset(stmt_);
  RaiseEngineError(code, message);
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset(bool clearBindings) {
  sqlite3_reset(stmt_);
  if (clearBindings) sqlite3_clear_bindings(stmt_);
}

// Text without surrogates (the names and labels the suite writes) is bound
// as UTF-8 from the statement's own buffer, sparing SQLite a conversion and
// a copy per row; other text is left to SQLite's own UTF-16 reading. The
// buffer ends in a zero byte: unless the text holds a zero character of its
// own, SQLite is told so, and the length() of a column's size check then
// reads the text in place instead of copying it to add one.
bool Statement::BindPlainText(int index, std::u16string_view text) {
  if (index < 1 || static_cast<size_t>(index) > texts_.size()) return false;
  TextBuffer& out = texts_[static_cast<size_t>(index) - 1];
  const size_t most = text.size() * 3 + 1;  // three bytes a character at most, and the zero
  if (out.room < most) {
    out.bytes = std::make_unique_for_overwrite<char[]>(most);
    out.room = most;
  }
  char* const first = out.bytes.get();
  char* at = first;
  bool holdsZero = false;
  for (const char16_t c : text) {
    if (c < 0x80) {
      holdsZero |= c == 0;
      *at++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *at++ = static_cast<char>(0xC0 | (c >> 6));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return false;
    } else {
      *at++ = static_cast<char>(0xE0 | (c >> 12));
      *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  *at = 0;
  const int length = holdsZero ? static_cast<int>(at - first) : -1;  // -1: up to the zero byte
  if (sqlite3_bind_text(stmt_, index, first, length, SQLITE_STATIC) != SQLITE_OK)
    RaiseEngineError(db_);
  return true;
}

void Statement::Bind(int index, const Cell& value) {
  int rc;
  if (value.IsNull())
    rc = sqlite3_bind_null(stmt_, index);
  else if (value.IsInteger())
    rc = sqlite3_bind_int64(stmt_, index, value.Integer());
  else if (value.IsReal())
    rc = sqlite3_bind_double(stmt_, index, value.Real());
  else if (value.IsText() && BindPlainText(index, value.Text()))
    return;
  else if (value.IsText())
    rc = sqlite3_bind_text16(stmt_, index, value.Text().data(),
                             static_cast<int>(value.Text().size() * sizeof(char16_t)), SQLITE_TRANSIENT);
  else
    rc = sqlite3_bind_blob(stmt_, index, value.Bytes().data(), static_cast<int>(value.Bytes().size()),
                           SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) RaiseEngineError(db_);
}

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::u16string Statement::ColumnName(int column) const { return ToU16(sqlite3_column_name16(stmt_, column)); }

std::u16string Statement::DeclaredType(int column) const {
  return ToU16(sqlite3_column_decltype16(stmt_, column));
}

std::u16string Statement::OriginTable(int column) const {
  return ToU16(sqlite3_column_table_name16(stmt_, column));
}

std::u16string Statement::OriginColumn(int column) const {
  return ToU16(sqlite3_column_origin_name16(stmt_, column));
}

// The column's value is taken once and read without the connection's lock:
// each column call would take and release it, twice a value for a wide
// table's rows. The statement is stepped and read by one thread, so its
// value does not change while it is read.
Cell Statement::Column(int column) const {
  sqlite3_value* value = sqlite3_column_value(stmt_, column);
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return Cell(static_cast<int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      return Cell(sqlite3_value_double(value));
    case SQLITE_TEXT: {
      const void* text = sqlite3_value_text16(value);
      const int bytes = sqlite3_value_bytes16(value);
      return Cell(std::u16string(static_cast<const char16_t*>(text), bytes / sizeof(char16_t)));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const uint8_t*>(sqlite3_value_blob(value));
      return Cell(Blob(data, data + sqlite3_value_bytes(value)));
    }
    default:
      return Cell();
  }
}

namespace {

bool IsLockAnswer(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

}  // namespace

DatabaseFileState CheckDatabaseFile(const std::string& nativePath) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(nativePath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  SqliteHandle db(raw);
  if (opened != SQLITE_OK) return IsLockAnswer(opened) ? DatabaseFileState::Locked : DatabaseFileState::Damaged;
  sqlite3_stmt* statement = nullptr;
  const int prepared = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &statement, nullptr);
  if (prepared != SQLITE_OK) return IsLockAnswer(prepared) ? DatabaseFileState::Locked : DatabaseFileState::Damaged;
  // A sound file answers one row, "ok"; a damaged one lists its faults.
  DatabaseFileState state = DatabaseFileState::Damaged;
  const int stepped = sqlite3_step(statement);
  if (stepped == SQLITE_ROW) {
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (answer != nullptr && std::string_view(answer) == "ok" && sqlite3_step(statement) == SQLITE_DONE) {
      state = DatabaseFileState::Sound;
    }
  } else if (IsLockAnswer(stepped)) {
    state = DatabaseFileState::Locked;
  }
  sqlite3_finalize(statement);
  return state;
}

std::u16string_view ArgumentText(sqlite3_value* value) {
  const void* text = sqlite3_value_text16(value);
  if (!text) return {};
  return {static_cast<const char16_t*>(text), static_cast<size_t>(sqlite3_value_bytes16(value)) / 2};
}

}  // namespace ado
