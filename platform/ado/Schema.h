// What a database holds, read from its SQLite schema: the tables with their
// definitions and the views (Jet's stored queries) with their column names.
// A connection keeps one snapshot and reloads it when the schema version of
// the file changes (another connection or process may alter it).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/FieldInfo.h"
#include "ado/TableDef.h"

struct sqlite3;

namespace ado {

struct ViewDef {
  std::u16string name;
  std::vector<std::u16string> columns;
};

// What opening a recordset on one source found: the SQL it runs, the table
// whose rows it can change and its fields. It follows from the schema
// alone, so it is kept with the schema's text and shared by every
// connection to a file of that schema: opening the same source again
// neither translates the statement nor asks the engine about its columns.
struct SourcePlan {
  std::u16string sql;
  std::u16string table;
  std::vector<FieldInfo> fields;
};

class SourcePlans {
 public:
  std::shared_ptr<const SourcePlan> Find(const std::u16string& source) const;
  void Keep(const std::u16string& source, SourcePlan plan);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::u16string, std::shared_ptr<const SourcePlan>> plans_;
};

class Schema {
 public:
  // Raises the engine's error (a file that is not a database among them).
  void Load(sqlite3* db);
  // The file's schema version when it was loaded.
  int64_t Version() const { return version_; }

  const TableDef* FindTable(std::u16string_view name) const;
  const ViewDef* FindView(std::u16string_view name) const;
  // User tables in name order, as Jet's table schema lists them.
  std::vector<std::u16string> TableNames() const;
  // Views that have a column of this exact (qualified) name.
  bool IsViewColumn(std::u16string_view qualifiedName) const;
  const std::vector<ViewDef>& Views() const { return contents_->views; }
  SourcePlans& Plans() const { return *contents_->plans; }

 private:
  // What a schema's text defines, parsed once per process for every file
  // of that text: files made from one template share it.
  struct Contents {
    std::vector<std::shared_ptr<const TableDef>> tables;
    std::vector<ViewDef> views;
    // Positions by case-folded name.
    std::unordered_map<std::u16string, size_t> tableIndex, viewIndex;
    std::shared_ptr<SourcePlans> plans = std::make_shared<SourcePlans>();
  };
  static std::shared_ptr<const Contents> ContentsOf(sqlite3* db, const std::u16string& text,
                                                    const std::vector<std::pair<std::u16string, std::u16string>>& tables,
                                                    const std::vector<std::u16string>& views);
  static std::shared_ptr<const Contents> Parse(sqlite3* db,
                                               const std::vector<std::pair<std::u16string, std::u16string>>& tables,
                                               const std::vector<std::u16string>& views);

  std::shared_ptr<const Contents> contents_ = std::make_shared<const Contents>();
  int64_t version_ = -1;
};

// The definition of a table that this layer did not write itself, built
// from what the engine reports about its columns.
TableDef TableDefFromEngine(sqlite3* db, std::u16string_view table);

int64_t SchemaVersion(sqlite3* db);

}  // namespace ado
