// The rows of a few tables of a database file, read straight from its bytes
// without SQLite. A list that tests hundreds of small files would otherwise
// open each through SQLite, which parses the whole schema (every table and
// trigger) at every open, to read two or three short tables.
//
// It reads the file with one read and answers only what it is sure of:
// the values as SQLite hands them over, in the order of the rows' ids. It
// refuses (Open or ReadRows answers false, and the caller opens the
// database the usual way) a file with a write-ahead log or a journal beside
// it, another text encoding, a header or page it does not understand, a
// table it cannot parse, a row with fewer or more values than its table has
// columns (columns added later with defaults) and a text that is not sound
// UTF-8.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Cell.h"
#include "mfc/CString.h"

class SqliteFileReader {
 public:
  using Row = std::vector<ado::Cell>;

  // Reads the file whole with that share mode (as CreateFile takes it).
  bool Open(const CString& path, DWORD shareMode);
  // The same for a file's bytes in memory.
  bool Open(std::vector<char> bytes);
  bool IsOpen() const { return pageSize_ != 0; }
  // The file as it was read (empty when it could not be read).
  const std::vector<char>& Bytes() const { return bytes_; }

  // The declared types of the named columns as the table's definition
  // writes them; none when the table or any of the columns is not there or
  // the table is not understood.
  std::optional<std::vector<std::u16string>> DeclaredTypes(std::u16string_view table,
                                                           std::span<const std::u16string> columns);
  // The values of the named columns (names ignore case, as SQL's do), row
  // by row in the order of the rows' ids; false when it refuses.
  bool ReadRows(std::u16string_view table, std::span<const std::u16string> columns, std::vector<Row>& rows);
  // Whether the file defines a view of that name (names ignore case).
  bool HasView(std::u16string_view name);

  // While one lives, every open refuses (tests of the callers' usual road).
  class Refusing {
   public:
    Refusing();
    ~Refusing();
    Refusing(const Refusing&) = delete;
    Refusing& operator=(const Refusing&) = delete;
  };

 private:
  enum class Affinity : uint8_t { Integer, Text, Blob, Real, Numeric };
  struct Column {
    std::u16string key;  // the name in upper case
    std::u16string type;
    Affinity affinity = Affinity::Blob;
    bool rowid = false;  // an INTEGER PRIMARY KEY, stored as the row's id
  };
  // What a table's definition says of its rows; none understood when it is
  // one that may store them otherwise.
  struct Definition {
    bool understood = false;
    std::vector<Column> columns;
  };
  struct Table {
    uint32_t rootPage = 0;
    std::string sql;
    std::shared_ptr<const Definition> definition;  // once asked for
  };
  // One row's payload as the b-tree holds it.
  using Visit = bool (*)(void* context, int64_t rowid, std::span<const uint8_t> payload);

  bool ReadHeader();
  bool ReadSchema();
  Table* FindTable(std::u16string_view name);
  // Where each named column is in the table's rows; false when one is not.
  static bool Place(const Table& table, std::span<const std::u16string> columns, std::vector<size_t>& places);
  const Definition& DefinitionOf(Table& table);
  static Definition Parse(std::string_view sql);
  static Affinity AffinityOf(std::string_view type);
  const uint8_t* Page(uint32_t number) const;
  bool WalkTable(uint32_t rootPage, Visit visit, void* context) const;
  bool WalkPage(uint32_t number, int depth, Visit visit, void* context, std::optional<int64_t>& lastRowid,
                uint32_t& pagesLeft) const;
  bool LeafCell(const uint8_t* page, size_t offset, Visit visit, void* context, std::optional<int64_t>& lastRowid,
                uint32_t& pagesLeft) const;

  std::vector<char> bytes_;
  uint32_t pageSize_ = 0;
  uint32_t usableSize_ = 0;
  uint32_t pageCount_ = 0;
  bool schemaRead_ = false;
  bool schemaSound_ = false;
  // By name in upper case.
  std::map<std::u16string, Table> tables_;
  std::set<std::u16string> views_;  // by name in upper case
  // A buffer for payloads that spill onto overflow pages.
  mutable std::vector<uint8_t> spilled_;
};
