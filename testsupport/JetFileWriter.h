// A small writer of files in Jet's own format (Jet 3 and Jet 4), for test
// fixtures only: the import of an earlier installation's databases needs
// such files, and libmdb reads them but cannot write them. It writes what a
// reader needs to list and read the tables: the header page, the global
// usage map, the catalogue (MSysObjects, with each object's properties:
// default values and required columns), table definitions with their
// columns, keys and indexes by name (no index pages), data pages over as
// many pages as the rows need, long-value pages for long memos and binary
// values, and each table's usage maps.
//
// Limits, enough for fixtures: a table definition fits one page, and a Jet 3
// row stays under 256 bytes (no jump table); both are checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

enum class JetVersion { Jet3, Jet4 };

// Jet's column type codes.
enum class JetType : uint8_t {
  Boolean = 0x01,
  Byte = 0x02,
  Integer = 0x03,
  Long = 0x04,
  Currency = 0x05,
  Single = 0x06,
  Double = 0x07,
  DateTime = 0x08,
  Binary = 0x09,
  Text = 0x0A,
  OleObject = 0x0B,
  Memo = 0x0C,
  Guid = 0x0F,
  Numeric = 0x10,  // Jet 4 only
};

struct JetColumn {
  std::u16string name;
  JetType type = JetType::Long;
  int size = 0;  // characters of a text column, bytes of a binary one, digits of a numeric one
  bool required = false;
  bool autoNumber = false;
  bool compressedText = true;  // Jet 4 text: the compressed form where it is shorter
  std::optional<std::u16string> defaultValue;  // as the file keeps it: "0", "\"abc\""
  // Damaged fixtures: the column's number as written (its place otherwise).
  std::optional<uint16_t> numberInFile;
  // Dropped after the rows were written, as Jet drops a column until the
  // file is compacted: its values stay in the rows (and a row still has its
  // place), its definition is gone from the table, and the columns after it
  // keep their numbers.
  bool deleted = false;
  int scale = 0;  // digits after the point of a numeric column, whose values are written unscaled
};

struct JetIndex {
  std::u16string name;
  std::vector<std::u16string> columns;
  bool primary = false;
  bool unique = false;
  bool ignoreNulls = false;
};

// A value by its column's type: integers (Currency in ten-thousandths),
// Single, Double and DateTime (days since 30 December 1899) as double,
// text and memo as UTF-16, Binary, OLE and GUID as bytes; monostate is NULL.
using JetValue = std::variant<std::monostate, bool, int64_t, double, std::u16string, std::vector<uint8_t>>;

struct JetTable {
  std::u16string name;
  std::vector<JetColumn> columns;
  std::vector<JetIndex> indexes;
  std::vector<std::vector<JetValue>> rows;
  bool system = false;       // an MSys table: flagged as the engine's own
  bool emptyUsageMap = false;  // damaged fixtures: the table's map of its pages a row of no bytes
  int32_t nextAutoNumber = 0;  // 0: one past the largest auto-number written
};

class JetFileWriter {
 public:
  explicit JetFileWriter(JetVersion version) : version_(version) {}
  void AddTable(JetTable table) { tables_.push_back(std::move(table)); }
  // The whole file; throws std::runtime_error past the limits above.
  std::vector<uint8_t> Bytes() const;
  // Writes the file, with trailer (any bytes) appended behind the last page.
  void Write(const std::string& nativePath, const std::vector<uint8_t>& trailer = {}) const;

 private:
  JetVersion version_;
  std::vector<JetTable> tables_;
};

}  // namespace testsupport
