#include "ado/Schema.h"

#include <algorithm>
#include <mutex>

#include "ado/Sqlite.h"
#include "ado/TextCompare.h"

namespace ado {
namespace {

// A declared type outside Jet's names, typed by SQLite's affinity rules.
ColumnType TypeByAffinity(std::u16string_view declared) {
  const std::u16string upper = FoldCase(declared);
  auto has = [&](std::u16string_view part) { return upper.find(part) != std::u16string::npos; };
  if (has(u"int")) return {adInteger};
  if (has(u"char") || has(u"clob") || has(u"text")) return {adLongVarWChar};
  if (has(u"blob") || upper.empty()) return {adLongVarBinary};
  return {adDouble};
}

std::vector<std::u16string> PragmaColumnNames(sqlite3* db, std::u16string_view object) {
  std::vector<std::u16string> names;
  Statement st(db, u"SELECT name FROM pragma_table_info(?)");
  st.Bind(1, Cell(std::u16string(object)));
  while (st.Step()) names.push_back(st.Column(0).Text());
  return names;
}

// Table definitions by their stored CREATE TABLE text, shared by every
// connection of the process: a file's definitions are parsed once however
// often it is opened, and files made from one template share them.
std::shared_ptr<const TableDef> ParsedDefinition(const std::u16string& sql) {
  static std::mutex mutex;
  static std::unordered_map<std::u16string, std::shared_ptr<const TableDef>> parsed;
  {
    std::lock_guard lock(mutex);
    if (auto found = parsed.find(sql); found != parsed.end()) return found->second;
  }
  auto def = std::make_shared<const TableDef>(ParseCreateTable(sql));
  std::lock_guard lock(mutex);
  parsed.emplace(sql, def);
  return def;
}

// Names as keys: ASCII folded by hand, anything else by Unicode folding.
std::u16string NameKey(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key) {
    if (c >= 0x80) return FoldCase(name);
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return key;
}

}  // namespace

int64_t SchemaVersion(sqlite3* db) {
  Statement st(db, u"PRAGMA schema_version");
  return st.Step() ? st.Column(0).Integer() : 0;
}

TableDef TableDefFromEngine(sqlite3* db, std::u16string_view table) {
  TableDef def;
  def.name = table;
  std::vector<std::u16string> key;
  Statement st(db, u"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid");
  st.Bind(1, Cell(std::u16string(table)));
  while (st.Step()) {
    ColumnDef col;
    col.name = st.Column(0).Text();
    const std::u16string declared = st.Column(1).IsText() ? st.Column(1).Text() : u"";
    col.type = ParseDeclaredType(declared).value_or(TypeByAffinity(declared));
    col.notNull = st.Column(2).Integer() != 0;
    if (st.Column(3).IsText()) col.defaultSql = st.Column(3).Text();
    if (st.Column(4).Integer() > 0) key.push_back(col.name);
    def.columns.push_back(std::move(col));
  }
  if (!key.empty()) def.constraints.push_back({ConstraintDef::PrimaryKey, u"PrimaryKey", key, {}});
  return def;
}

void Schema::Load(sqlite3* db) {
  version_ = SchemaVersion(db);
  Statement st(db,
               u"SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view') "
               u"AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  std::vector<std::pair<std::u16string, std::u16string>> tables;
  std::vector<std::u16string> views;
  std::u16string text;
  while (st.Step()) {
    const std::u16string type = st.Column(0).Text(), name = st.Column(1).Text();
    const std::u16string sql = st.Column(2).IsText() ? st.Column(2).Text() : u"";
    text += type + u'\0' + name + u'\0' + sql + u'\0';
    if (type == u"view")
      views.push_back(name);
    else
      tables.emplace_back(name, sql);
  }
  contents_ = ContentsOf(db, text, tables, views);
}

std::shared_ptr<const Schema::Contents> Schema::ContentsOf(
    sqlite3* db, const std::u16string& text, const std::vector<std::pair<std::u16string, std::u16string>>& tables,
    const std::vector<std::u16string>& views) {
  // Files of the program share a few schemas; a bound keeps a process that
  // meets many from holding them all (the schemas in use keep theirs).
  constexpr size_t kMostKept = 32;
  static std::mutex mutex;
  static std::unordered_map<std::u16string, std::shared_ptr<const Contents>> known;
  {
    std::lock_guard lock(mutex);
    if (auto found = known.find(text); found != known.end()) return found->second;
  }
  auto contents = Parse(db, tables, views);
  std::lock_guard lock(mutex);
  if (known.size() >= kMostKept) known.clear();
  return known.emplace(text, std::move(contents)).first->second;
}

std::shared_ptr<const Schema::Contents> Schema::Parse(
    sqlite3* db, const std::vector<std::pair<std::u16string, std::u16string>>& tables,
    const std::vector<std::u16string>& views) {
  auto contents = std::make_shared<Contents>();
  for (const auto& [name, sql] : tables) {
    try {
      contents->tables.push_back(ParsedDefinition(sql));
    } catch (...) {
      // Written by another tool in a form the Jet parser does not read.
      contents->tables.push_back(std::make_shared<const TableDef>(TableDefFromEngine(db, name)));
    }
  }
  for (const std::u16string& name : views) {
    ViewDef& view = contents->views.emplace_back(ViewDef{name, {}});
    try {
      view.columns = PragmaColumnNames(db, view.name);
    } catch (...) {
      // A view over a column that was dropped since: Jet keeps such a stored
      // query too, and it fails only when run.
    }
  }
  for (size_t i = 0; i < contents->tables.size(); ++i) contents->tableIndex.emplace(NameKey(contents->tables[i]->name), i);
  for (size_t i = 0; i < contents->views.size(); ++i) contents->viewIndex.emplace(NameKey(contents->views[i].name), i);
  return contents;
}

std::shared_ptr<const SourcePlan> SourcePlans::Find(const std::u16string& source) const {
  std::lock_guard lock(mutex_);
  const auto found = plans_.find(source);
  return found == plans_.end() ? nullptr : found->second;
}

void SourcePlans::Keep(const std::u16string& source, SourcePlan plan) {
  // Sources are the program's own statements, few and repeated; a bound
  // keeps statements built from changing values from piling up.
  constexpr size_t kMostKept = 512;
  std::lock_guard lock(mutex_);
  if (plans_.size() >= kMostKept) plans_.clear();
  plans_.insert_or_assign(source, std::make_shared<const SourcePlan>(std::move(plan)));
}

const TableDef* Schema::FindTable(std::u16string_view name) const {
  const auto found = contents_->tableIndex.find(NameKey(name));
  return found == contents_->tableIndex.end() ? nullptr : contents_->tables[found->second].get();
}

const ViewDef* Schema::FindView(std::u16string_view name) const {
  const auto found = contents_->viewIndex.find(NameKey(name));
  return found == contents_->viewIndex.end() ? nullptr : &contents_->views[found->second];
}

std::vector<std::u16string> Schema::TableNames() const {
  std::vector<std::u16string> names;
  for (const auto& t : contents_->tables) names.push_back(t->name);
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return CompareNoCase(a, b) < 0; });
  return names;
}

bool Schema::IsViewColumn(std::u16string_view qualifiedName) const {
  for (const ViewDef& v : contents_->views)
    for (const auto& c : v.columns)
      if (EqualNoCase(c, qualifiedName)) return true;
  return false;
}

}  // namespace ado
