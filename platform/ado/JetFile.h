// A file in Jet's own format (Jet 3 or Jet 4), as an earlier installation of
// the suite on Windows left it, read once to convert it: its user tables
// (never the engine's MSys tables) with their columns, the types Jet gave
// them, required columns, the defaults the file keeps, auto-numbers, the
// primary key and the indexes by name, and their rows. Read through libmdb,
// which reads but never writes such files; whatever the suite appended
// behind the last page (its trailer) is never read.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/Cell.h"
#include "ado/JetType.h"

namespace ado {

struct JetColumnInfo {
  std::u16string name;
  ColumnType type;  // identity set for an auto-number
  bool notNull = false;
  std::optional<std::u16string> defaultText;  // Jet's expression text, as kept
};

struct JetIndexInfo {
  std::u16string name;
  std::vector<std::u16string> columns;
  bool primary = false;
  bool unique = false;
  bool ignoreNulls = false;
};

struct JetTableInfo {
  std::u16string name;
  std::vector<JetColumnInfo> columns;
  std::vector<JetIndexInfo> indexes;
};

class JetFile {
 public:
  // True when the file starts with the signature of Jet's own format.
  static bool HasJetSignature(const std::u16string& path);

  // Opens and reads the catalogue and every user table's definition;
  // raises the engine's error for a file it cannot read whole.
  explicit JetFile(const std::u16string& path);
  ~JetFile();
  JetFile(const JetFile&) = delete;
  JetFile& operator=(const JetFile&) = delete;

  const std::vector<JetTableInfo>& Tables() const { return tables_; }

  // Calls row for each row of the table, in the file's order, with the
  // values as this layer stores them: Yes/No as -1 or 0, integers, reals
  // (Single, Double, Currency, dates as OLE dates), texts (GUIDs in braces),
  // byte strings; NULL where the row holds none. Raises for a row it cannot
  // read.
  void ReadRows(const std::u16string& table, const std::function<void(const std::vector<Cell>&)>& row) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::vector<JetTableInfo> tables_;
};

}  // namespace ado
