/*
 * Carries table descriptions, rows and failures as tagged binary records over a file descriptor.
 * Writers collect bytes in out_ until Flush sends them; readers draw on in_, which Refill loads.
 * The bytes hold no field names, so each reader must take fields in the order and widths its
 * writer used. ReadTag comes first and decides which body to read next; TableEnd has no body.
 * After a failed read the position may be in the middle of a record, so reading cannot resume from
 * there.
 */
#include "ado/JetRecordStream.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ado {
namespace {

// These values travel in the stream, so both ends must agree on them. The one-byte type matches
// the uint8_t that TakeCell reads.
enum CellKind : uint8_t { kNull, kInteger, kReal, kText, kBlob };

// No text or list of a Jet file comes near this: a longer one is garbage.
constexpr uint32_t kMaxLength = 1u << 30;
// Checked before a vector is sized, so a garbage count fails without a huge allocation.
constexpr uint32_t kMaxItems = 1u << 16;
// The writer sends rows in batches of about this size.
constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

void JetRecordStream::Put(const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  out_.insert(out_.end(), p, p + size);
}

// The length counts UTF-16 units, not bytes, and no terminator follows: "ab" is the number 2 and
// then four bytes.
void JetRecordStream::PutText(const std::u16string& text) {
  PutNumber(uint32_t(text.size()));
  Put(text.data(), text.size() * sizeof(char16_t));
}

void JetRecordStream::PutCell(const Cell& cell) {
  if (cell.IsInteger()) {
    PutNumber(kInteger);
    PutNumber(cell.Integer());
  } else if (cell.IsReal()) {
    PutNumber(kReal);
    PutNumber(cell.Real());
  } else if (cell.IsText()) {
    PutNumber(kText);
    PutText(cell.Text());
  } else if (cell.IsBlob()) {
    PutNumber(kBlob);
    PutNumber(uint32_t(cell.Bytes().size()));
    Put(cell.Bytes().data(), cell.Bytes().size());
  } else {
    // NULL is the kind alone, with no value behind it.
    PutNumber(kNull);
  }
}

// A write may accept only part of the buffer, so the loop goes on from done until everything is
// out. An interrupted call is repeated; any other error, or a write of nothing, ends it with
// false.
bool JetRecordStream::Flush() {
  size_t done = 0;
  while (done < out_.size()) {
    const ssize_t written = ::write(fd_, out_.data() + done, out_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  out_.clear();
  return true;
}

bool JetRecordStream::WriteTables(const std::vector<JetTableInfo>& tables) {
  PutNumber(Tag::Tables);
  PutNumber(uint32_t(tables.size()));
  for (const JetTableInfo& table : tables) {
    PutText(table.name);
    PutNumber(uint32_t(table.columns.size()));
    for (const JetColumnInfo& column : table.columns) {
      PutText(column.name);
      PutNumber(int32_t(column.type.type));
      PutNumber(int32_t(column.type.size));
      PutNumber(int32_t(column.type.scale));
      PutNumber(uint8_t(column.type.identity));
      PutNumber(uint8_t(column.notNull));
      // The flag keeps a missing default apart from one that is present but empty.
      PutNumber(uint8_t(column.defaultText.has_value()));
      if (column.defaultText) PutText(*column.defaultText);
    }
    PutNumber(uint32_t(table.indexes.size()));
    for (const JetIndexInfo& index : table.indexes) {
      PutText(index.name);
      PutNumber(uint32_t(index.columns.size()));
      for (const std::u16string& column : index.columns) PutText(column);
      // Three flags share one byte: primary is 1, unique 2, ignoreNulls 4. An index that is
      // primary and unique gives 3, which TakeTable splits again.
      PutNumber(uint8_t(index.primary | index.unique << 1 | index.ignoreNulls << 2));
    }
  }
  return Flush();
}

// True may mean only that the row is buffered. Below 64 KB it waits for a later row to fill the
// batch, or for another record's flush.
bool JetRecordStream::WriteRow(const std::vector<Cell>& row) {
  PutNumber(Tag::Row);
  PutNumber(uint32_t(row.size()));
  for (const Cell& cell : row) PutCell(cell);
  // Rows go in batches: a pipe write per row would cost more than the row.
  return out_.size() < kReadChunk || Flush();
}

bool JetRecordStream::WriteTableEnd() {
  PutNumber(Tag::TableEnd);
  // Sends the last, partly filled batch too; otherwise the reader would wait for rows still held
  // here.
  return Flush();
}

bool JetRecordStream::WriteFailure(int32_t code, const std::u16string& description) {
  PutNumber(Tag::Failure);
  PutNumber(code);
  PutText(description);
  // Rows still buffered go out ahead of the failure, so the reader meets them first.
  return Flush();
}

// The bytes come from what the last read brought; a read, once they are
// used up, brings as much as the pipe holds, so that a row costs no system
// call per value.
bool JetRecordStream::Take(void* into, size_t size) {
  auto* p = static_cast<uint8_t*>(into);
  while (size > 0) {
    // A value may straddle two reads. With 3 bytes left of an 8-byte integer, the first pass
    // copies 3, Refill runs, and the second copies the other 5.
    if (inPos_ == in_.size() && !Refill()) return false;
    const size_t part = std::min(size, in_.size() - inPos_);
    std::memcpy(p, in_.data() + inPos_, part);
    inPos_ += part;
    p += part;
    size -= part;
  }
  return true;
}

// Called only when in_ is used up, since it overwrites the buffer. The idle limit applies to each
// wait, not to the whole transfer, so a slow sender that keeps sending does not run out of time. A
// timeout, an error and the end of the stream all return false.
bool JetRecordStream::Refill() {
  for (;;) {
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, idleMs_);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    in_.resize(kReadChunk);
    const ssize_t got = ::read(fd_, in_.data(), in_.size());
    // An error's -1 becomes size 0; with inPos_ at 0 the buffer then counts as used up, not as
    // filled with stale bytes.
    in_.resize(size_t(std::max<ssize_t>(got, 0)));
    inPos_ = 0;
    if (got < 0 && errno == EINTR) continue;
    return got > 0;
  }
}

bool JetRecordStream::TakeText(std::u16string& text) {
  uint32_t length = 0;
  // The limit is tested before the resize, so a garbage length allocates nothing.
  if (!TakeNumber(length) || length > kMaxLength) return false;
  text.resize(length);
  return Take(text.data(), length * sizeof(char16_t));
}

bool JetRecordStream::TakeCell(Cell& cell) {
  uint8_t kind = 0;
  if (!TakeNumber(kind)) return false;
  switch (kind) {
    case kNull: cell = Cell(); return true;
    case kInteger: {
      int64_t value = 0;
      if (!TakeNumber(value)) return false;
      cell = Cell(value);
      return true;
    }
    case kReal: {
      double value = 0;
      if (!TakeNumber(value)) return false;
      cell = Cell(value);
      return true;
    }
    case kText: {
      std::u16string text;
      if (!TakeText(text)) return false;
      cell = Cell(std::move(text));
      return true;
    }
    case kBlob: {
      uint32_t length = 0;
      if (!TakeNumber(length) || length > kMaxLength) return false;
      Blob bytes(length);
      if (!Take(bytes.data(), length)) return false;
      cell = Cell(std::move(bytes));
      return true;
    }
    // An unknown kind has no known length and cannot be skipped, so the read fails.
    default: return false;
  }
}

// Mirrors the loop body of WriteTables field by field; a change to one needs the same change in
// the other.
bool JetRecordStream::TakeTable(JetTableInfo& table) {
  uint32_t columns = 0, indexes = 0;
  if (!TakeText(table.name) || !TakeNumber(columns) || columns > kMaxItems) return false;
  table.columns.resize(columns);
  for (JetColumnInfo& column : table.columns) {
    int32_t type = 0, size = 0, scale = 0;
    uint8_t identity = 0, notNull = 0, hasDefault = 0;
    if (!TakeText(column.name) || !TakeNumber(type) || !TakeNumber(size) || !TakeNumber(scale) ||
        !TakeNumber(identity) || !TakeNumber(notNull) || !TakeNumber(hasDefault))
      return false;
    column.type.type = DataTypeEnum(type);
    column.type.size = size;
    column.type.scale = scale;
    column.type.identity = identity != 0;
    column.notNull = notNull != 0;
    // emplace creates an empty text in place for TakeText to fill. Without the flag the default
    // stays unset.
    if (hasDefault && !TakeText(column.defaultText.emplace())) return false;
  }
  if (!TakeNumber(indexes) || indexes > kMaxItems) return false;
  table.indexes.resize(indexes);
  for (JetIndexInfo& index : table.indexes) {
    uint32_t keys = 0;
    uint8_t flags = 0;
    if (!TakeText(index.name) || !TakeNumber(keys) || keys > kMaxItems) return false;
    index.columns.resize(keys);
    for (std::u16string& column : index.columns)
      if (!TakeText(column)) return false;
    if (!TakeNumber(flags)) return false;
    index.primary = flags & 1;
    index.unique = flags & 2;
    index.ignoreNulls = flags & 4;
  }
  return true;
}

// nullopt stands for a stream that ended, failed or fell idle as well as for an unknown tag.
std::optional<JetRecordStream::Tag> JetRecordStream::ReadTag() {
  uint8_t tag = 0;
  if (!TakeNumber(tag)) return std::nullopt;
  switch (Tag(tag)) {
    case Tag::Tables: case Tag::Row: case Tag::TableEnd: case Tag::Failure: return Tag(tag);
    default: return std::nullopt;
  }
}

// Expects the Tables tag to have been taken already. No tables gives an empty vector, which
// differs from the nullopt of a failed read.
std::optional<std::vector<JetTableInfo>> JetRecordStream::ReadTables() {
  uint32_t count = 0;
  if (!TakeNumber(count) || count > kMaxItems) return std::nullopt;
  std::vector<JetTableInfo> tables(count);
  for (JetTableInfo& table : tables)
    if (!TakeTable(table)) return std::nullopt;
  return tables;
}

// The cell count comes from the record itself and is not compared with the table's columns here.
std::optional<std::vector<Cell>> JetRecordStream::ReadRow() {
  uint32_t count = 0;
  if (!TakeNumber(count) || count > kMaxItems) return std::nullopt;
  std::vector<Cell> row(count);
  for (Cell& cell : row)
    if (!TakeCell(cell)) return std::nullopt;
  return row;
}

std::optional<std::pair<int32_t, std::u16string>> JetRecordStream::ReadFailure() {
  std::pair<int32_t, std::u16string> failure;
  // The code must be taken before the text, as WriteFailure put them.
  if (!TakeNumber(failure.first) || !TakeText(failure.second)) return std::nullopt;
  return failure;
}

}  // namespace ado
