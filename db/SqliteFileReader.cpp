#include "db/SqliteFileReader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <unistd.h>

#include "win32/FileApi.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

std::atomic<int> g_refusing{0};

constexpr size_t kHeaderSize = 100;
constexpr size_t kKnownDefinitions = 256;
constexpr int kMaxDepth = 32;  // far deeper than any table of a few pages
constexpr uint8_t kInteriorTable = 0x05;
constexpr uint8_t kLeafTable = 0x0D;

uint32_t BigEndian(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

// A variable-length integer: false when it runs past the end.
bool ReadVarint(const uint8_t*& at, const uint8_t* end, uint64_t& value) {
  value = 0;
  for (int i = 0; i < 9; ++i) {
    if (at == end) return false;
    const uint8_t byte = *at++;
    if (i == 8) {
      value = value << 8 | byte;
      return true;
    }
    value = value << 7 | (byte & 0x7F);
    if (!(byte & 0x80)) return true;
  }
  return true;
}

// Sound UTF-8 (no surrogates, no overlong forms) as UTF-16; false otherwise.
bool DecodeUtf8(std::span<const uint8_t> text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = text[i];
    if (lead < 0x80) {
      out.push_back(char16_t(lead));
      ++i;
      continue;
    }
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead > 0xF4 || i + size_t(extra) >= text.size()) return false;
    uint32_t code = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const uint8_t next = text[i + size_t(k)];
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(char16_t(0xD800 + (code >> 10)));
      out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
    i += size_t(extra) + 1;
  }
  return true;
}

std::u16string Upper(std::u16string_view name) {
  std::u16string upper(name);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return upper;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The tokens of a table's definition, as they lie in its text. Quoted names
// come without their quotes, with `quoted` set; a name with a doubled quote
// in it is `escaped`. `raw` is the token as written, quotes and all.
struct Token {
  std::string_view text;
  bool quoted = false;
  bool escaped = false;
  std::string_view raw = text;
  bool Is(std::string_view word) const {
    if (quoted || text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (UpperAscii(text[i]) != word[i]) return false;
    return true;
  }
  bool Is(char punctuation) const { return !quoted && text.size() == 1 && text[0] == punctuation; }
};

bool IsNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c >= 0x80;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A quoted name or a string literal from its opening quote; false when it
// does not end.
bool QuotedToken(std::string_view sql, size_t& i, std::vector<Token>& tokens) {
  const char open = sql[i];
  const char close = open == '[' ? ']' : open;
  Token token{{}, open != '\''};
  size_t j = i + 1;
  for (;; ++j) {
    if (j >= sql.size()) return false;
    if (sql[j] != close) continue;
    if (close == ']' || j + 1 >= sql.size() || sql[j + 1] != close) break;
    token.escaped = true;  // a doubled quote stands for one
    ++j;
  }
  // A string literal keeps its quotes: it is never a name.
  token.text = token.quoted ? sql.substr(i + 1, j - i - 1) : sql.substr(i, j - i + 1);
  token.raw = sql.substr(i, j - i + 1);
  tokens.push_back(token);
  i = j + 1;
  return true;
}

bool Tokenize(std::string_view sql, std::vector<Token>& tokens) {
  tokens.clear();
  for (size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (IsBlank(c)) {
      ++i;
    } else if (sql.substr(i, 2) == "--") {
      const size_t end = sql.find('\n', i);
      i = end == std::string_view::npos ? sql.size() : end;
    } else if (sql.substr(i, 2) == "/*") {
      const size_t end = sql.find("*/", i + 2);
      if (end == std::string_view::npos) return false;
      i = end + 2;
    } else if (c == '"' || c == '[' || c == '`' || c == '\'') {
      if (!QuotedToken(sql, i, tokens)) return false;
    } else if (IsNameByte(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < sql.size() && IsNameByte(static_cast<unsigned char>(sql[j]))) ++j;
      tokens.push_back(Token{sql.substr(i, j - i)});
      i = j;
    } else {
      tokens.push_back(Token{sql.substr(i, 1)});
      ++i;
    }
  }
  return true;
}

bool IsConstraintWord(const Token& token) {
  static constexpr std::string_view kWords[] = {"CONSTRAINT", "PRIMARY", "NOT",        "NULL",      "UNIQUE", "CHECK",
                                                "DEFAULT",    "COLLATE", "REFERENCES", "GENERATED", "AS"};
  for (std::string_view word : kWords)
    if (token.Is(word)) return true;
  return false;
}

// One value of a record: its serial type and its bytes.
struct Field {
  uint64_t type = 0;
  std::span<const uint8_t> bytes;
};

// The bytes a serial type takes; none for the reserved types.
std::optional<uint64_t> SizeOfType(uint64_t type) {
  static constexpr uint8_t kSizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (type < 10) return kSizes[type];
  if (type < 12) return std::nullopt;
  return (type - 12) / 2;
}

// A record's header of serial types and its body: false when they do not
// fit the payload exactly.
bool SplitRecord(std::span<const uint8_t> payload, std::vector<Field>& fields) {
  fields.clear();
  const uint8_t* at = payload.data();
  const uint8_t* end = at + payload.size();
  uint64_t headerSize = 0;
  if (!ReadVarint(at, end, headerSize) || headerSize > payload.size()) return false;
  const uint8_t* headerEnd = payload.data() + headerSize;
  const uint8_t* body = headerEnd;
  while (at < headerEnd) {
    Field field;
    if (!ReadVarint(at, headerEnd, field.type)) return false;
    const std::optional<uint64_t> size = SizeOfType(field.type);
    if (!size || uint64_t(end - body) < *size) return false;
    field.bytes = {body, size_t(*size)};
    body += *size;
    fields.push_back(field);
  }
  return at == headerEnd && body == end;
}

bool IsText(const Field& field) { return field.type >= 13 && field.type % 2 == 1; }

std::string_view TextOf(const Field& field) {
  return {reinterpret_cast<const char*>(field.bytes.data()), field.bytes.size()};
}

// The value as SQLite hands it over; false for a text that is not sound.
bool CellOf(const Field& field, ado::Cell& cell) {
  const uint64_t type = field.type;
  if (type == 0) {
    cell = ado::Cell();
  } else if (type <= 6) {
    // Big-endian two's complement, sign-extended from its width.
    uint64_t bits = 0;
    for (uint8_t byte : field.bytes) bits = bits << 8 | byte;
    const int unused = 64 - 8 * int(field.bytes.size());
    cell = ado::Cell(static_cast<int64_t>(bits << unused) >> unused);
  } else if (type == 7) {
    uint64_t bits = 0;
    for (uint8_t byte : field.bytes) bits = bits << 8 | byte;
    double real;
    std::memcpy(&real, &bits, sizeof real);
    // SQLite hands a stored NaN over as NULL.
    cell = std::isnan(real) ? ado::Cell() : ado::Cell(real);
  } else if (type == 8 || type == 9) {
    cell = ado::Cell(int64_t(type - 8));
  } else if (IsText(field)) {
    std::u16string text;
    if (!DecodeUtf8(field.bytes, text)) return false;
    cell = ado::Cell(std::move(text));
  } else {
    cell = ado::Cell(ado::Blob(field.bytes.begin(), field.bytes.end()));
  }
  return true;
}

struct ColumnDefinition {
  std::string_view name;
  std::string type;
  // The type as it lies in the definition, with whatever comments and
  // spaces stand between its words: SQLite takes the affinity from that.
  std::string_view written;
  bool rowid = false;  // an INTEGER PRIMARY KEY
};

// The text from the first token to the end of the last, as written.
std::string_view Written(std::span<const Token> tokens) {
  if (tokens.empty()) return {};
  const char* from = tokens.front().raw.data();
  const char* to = tokens.back().raw.data() + tokens.back().raw.size();
  return {from, size_t(to - from)};
}

// A column's definition, or none for a table constraint; false for one
// that may store its values otherwise.
bool ReadDefinition(std::span<const Token> part, std::optional<ColumnDefinition>& column) {
  column.reset();
  const Token& first = part.front();
  if (first.Is("CONSTRAINT") || first.Is("PRIMARY") || first.Is("UNIQUE") || first.Is("CHECK") ||
      first.Is("FOREIGN")) {
    // A table's primary key may make a column the row's id.
    return std::none_of(part.begin(), part.end(), [](const Token& token) { return token.Is("PRIMARY"); });
  }
  size_t k = 1;
  std::string type;
  for (; k < part.size() && !IsConstraintWord(part[k]) && !part[k].Is('('); ++k) {
    if (!type.empty()) type.push_back(' ');
    type.append(part[k].text);
  }
  if (k < part.size() && part[k].Is('(')) {
    for (; k < part.size() && !part[k].Is(')'); ++k) type.append(part[k].text);
    if (k == part.size()) return false;
    type.append(part[k++].text);
  }
  const size_t typeEnd = k;
  // The constraints, outside the expressions in their parentheses.
  bool primary = false;
  int nesting = 0;
  for (; k < part.size(); ++k) {
    const Token& token = part[k];
    if (token.Is('(')) ++nesting;
    if (token.Is(')')) --nesting;
    if (nesting != 0) continue;
    if (token.Is("GENERATED") || token.Is("AS")) return false;  // not stored
    if (token.Is("PRIMARY")) primary = true;
    if (primary && token.Is("DESC")) return false;
  }
  const bool rowid = primary && Token{type}.Is("INTEGER");
  column = ColumnDefinition{first.text, std::move(type), Written(part.subspan(1, typeEnd - 1)), rowid};
  return true;
}

}  // namespace

SqliteFileReader::Refusing::Refusing() { ++g_refusing; }

SqliteFileReader::Refusing::~Refusing() { --g_refusing; }

bool SqliteFileReader::Open(const CString& path, DWORD shareMode) {
  *this = SqliteFileReader();
  if (g_refusing > 0) return false;
  std::vector<char> bytes;
  if (!win32::ReadWholeFile(path, shareMode, bytes)) return false;
  // A journal or log beside the file holds changes the bytes do not show.
  // They are named after the file as SQLite opens it.
  std::string native = win32::LiteralNativePath(std::u16string_view(path));
  if (::access(native.c_str(), F_OK) != 0) native = win32::NativePath(std::u16string_view(path));
  for (const char* beside : {"-journal", "-wal"})
    if (::access((native + beside).c_str(), F_OK) == 0) return false;
  return Open(std::move(bytes));
}

bool SqliteFileReader::Open(std::vector<char> bytes) {
  *this = SqliteFileReader();
  bytes_ = std::move(bytes);
  if (g_refusing > 0 || !ReadHeader()) {
    pageSize_ = 0;
    return false;
  }
  return true;
}

bool SqliteFileReader::ReadHeader() {
  if (bytes_.size() < kHeaderSize) return false;
  const auto* header = reinterpret_cast<const uint8_t*>(bytes_.data());
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  const uint32_t pageSize = BigEndian(header + 16, 2) == 1 ? 65536 : BigEndian(header + 16, 2);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
  // Versions 2 are a write-ahead log's.
  if (header[18] != 1 || header[19] != 1) return false;
  if (header[21] != 64 || header[22] != 32 || header[23] != 32) return false;
  const uint32_t usable = pageSize - header[20];
  if (usable < 480) return false;
  // The page count holds only when it was written with the change counter.
  const uint32_t pages = BigEndian(header + 28, 4);
  if (pages == 0 || BigEndian(header + 92, 4) != BigEndian(header + 24, 4)) return false;
  if (uint64_t(pages) * pageSize > bytes_.size()) return false;
  const uint32_t schemaFormat = BigEndian(header + 44, 4);
  if (schemaFormat < 1 || schemaFormat > 4) return false;
  if (BigEndian(header + 56, 4) != 1) return false;  // UTF-8 only
  pageSize_ = pageSize;
  usableSize_ = usable;
  pageCount_ = pages;
  return true;
}

const uint8_t* SqliteFileReader::Page(uint32_t number) const {
  if (number < 1 || number > pageCount_) return nullptr;
  return reinterpret_cast<const uint8_t*>(bytes_.data()) + size_t(number - 1) * pageSize_;
}

bool SqliteFileReader::WalkTable(uint32_t rootPage, Visit visit, void* context) const {
  std::optional<int64_t> lastRowid;
  uint32_t pagesLeft = pageCount_;
  return WalkPage(rootPage, 0, visit, context, lastRowid, pagesLeft);
}

bool SqliteFileReader::WalkPage(uint32_t number, int depth, Visit visit, void* context,
                                std::optional<int64_t>& lastRowid, uint32_t& pagesLeft) const {
  const uint8_t* page = Page(number);
  // A walk visits no more pages than the file has: pages in a loop are a
  // malformed file.
  if (!page || depth > kMaxDepth || pagesLeft == 0) return false;
  --pagesLeft;
  const size_t start = number == 1 ? kHeaderSize : 0;
  const uint8_t kind = page[start];
  const bool interior = kind == kInteriorTable;
  if (!interior && kind != kLeafTable) return false;
  const size_t headerSize = interior ? 12 : 8;
  const uint32_t cells = BigEndian(page + start + 3, 2);
  if (start + headerSize + 2 * size_t(cells) > usableSize_) return false;
  const uint8_t* pointers = page + start + headerSize;
  for (uint32_t i = 0; i < cells; ++i) {
    const size_t offset = BigEndian(pointers + 2 * i, 2);
    if (offset < start + headerSize + 2 * size_t(cells) || offset >= usableSize_) return false;
    if (!interior) {
      if (!LeafCell(page, offset, visit, context, lastRowid, pagesLeft)) return false;
      continue;
    }
    if (offset + 4 > usableSize_) return false;
    if (!WalkPage(BigEndian(page + offset, 4), depth + 1, visit, context, lastRowid, pagesLeft)) return false;
  }
  return !interior || WalkPage(BigEndian(page + start + 8, 4), depth + 1, visit, context, lastRowid, pagesLeft);
}

bool SqliteFileReader::LeafCell(const uint8_t* page, size_t offset, Visit visit, void* context,
                                std::optional<int64_t>& lastRowid, uint32_t& pagesLeft) const {
  const uint8_t* at = page + offset;
  const uint8_t* end = page + usableSize_;
  uint64_t size = 0, rowidBits = 0;
  if (!ReadVarint(at, end, size) || !ReadVarint(at, end, rowidBits)) return false;
  const auto rowid = static_cast<int64_t>(rowidBits);
  if (lastRowid && rowid <= *lastRowid) return false;  // the ids rise through a table
  lastRowid = rowid;
  if (size > bytes_.size()) return false;
  // How much of the payload the page keeps; the rest is on overflow pages.
  const uint64_t maxLocal = usableSize_ - 35;
  uint64_t local = size;
  if (size > maxLocal) {
    const uint64_t minLocal = (uint64_t(usableSize_) - 12) * 32 / 255 - 23;
    local = minLocal + (size - minLocal) % (usableSize_ - 4);
    if (local > maxLocal) local = minLocal;
  }
  if (uint64_t(end - at) < local + (local < size ? 4 : 0)) return false;
  if (local == size) return visit(context, rowid, {at, size_t(size)});
  spilled_.assign(at, at + local);
  uint32_t overflow = BigEndian(at + local, 4);
  while (spilled_.size() < size) {
    const uint8_t* next = Page(overflow);
    if (!next || pagesLeft == 0) return false;
    --pagesLeft;
    const size_t piece = std::min<uint64_t>(usableSize_ - 4, size - spilled_.size());
    spilled_.insert(spilled_.end(), next + 4, next + 4 + piece);
    overflow = BigEndian(next, 4);
  }
  return visit(context, rowid, spilled_);
}

bool SqliteFileReader::ReadSchema() {
  if (schemaRead_) return schemaSound_;
  schemaRead_ = true;
  struct Context {
    std::map<std::u16string, Table>* tables;
    std::set<std::u16string>* views;
    std::vector<Field> fields;
    std::u16string name;
  } context{&tables_, &views_, {}, {}};
  // Rows of type, name, tbl_name, rootpage, sql; the tables are kept, and
  // the names of the views.
  schemaSound_ = IsOpen() && WalkTable(1, [](void* raw, int64_t, std::span<const uint8_t> payload) {
    auto& c = *static_cast<Context*>(raw);
    if (!SplitRecord(payload, c.fields) || c.fields.size() != 5) return false;
    const Field& type = c.fields[0];
    if (IsText(type) && TextOf(type) == "view") {
      if (!IsText(c.fields[1]) || !DecodeUtf8(c.fields[1].bytes, c.name)) return false;
      c.views->insert(Upper(c.name));
      return true;
    }
    if (!IsText(type) || TextOf(type) != "table") return true;
    ado::Cell root;
    if (!IsText(c.fields[1]) || !DecodeUtf8(c.fields[1].bytes, c.name) || !CellOf(c.fields[3], root)) return false;
    if (!root.IsInteger() || root.Integer() < 1 || root.Integer() > UINT32_MAX) return false;
    Table& table = (*c.tables)[Upper(c.name)];
    table.rootPage = uint32_t(root.Integer());
    if (IsText(c.fields[4])) table.sql = TextOf(c.fields[4]);
    return true;
  }, &context);
  if (!schemaSound_) {
    tables_.clear();
    views_.clear();
  }
  return schemaSound_;
}

bool SqliteFileReader::HasView(std::u16string_view name) { return ReadSchema() && views_.count(Upper(name)) > 0; }

SqliteFileReader::Table* SqliteFileReader::FindTable(std::u16string_view name) {
  if (!ReadSchema()) return nullptr;
  const auto found = tables_.find(Upper(name));
  if (found == tables_.end() || !DefinitionOf(found->second).understood) return nullptr;
  return &found->second;
}

// The affinity SQLite gives a declared type, by the words in it.
SqliteFileReader::Affinity SqliteFileReader::AffinityOf(std::string_view type) {
  std::string upper(type);
  for (char& c : upper) c = UpperAscii(c);
  const auto has = [&](const char* word) { return upper.find(word) != std::string::npos; };
  if (has("INT")) return Affinity::Integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
  if (has("BLOB") || upper.empty()) return Affinity::Blob;
  if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
  return Affinity::Numeric;
}

// Reads "CREATE TABLE name (column type constraints, ..., table
// constraints)": the columns' names, types and which is the row's id.
// Anything that would store rows otherwise is not understood.
SqliteFileReader::Definition SqliteFileReader::Parse(std::string_view sql) {
  std::vector<Token> tokens;
  if (!Tokenize(sql, tokens) || tokens.empty() || !tokens[0].Is("CREATE")) return {};
  size_t i = 0;
  while (i < tokens.size() && !tokens[i].Is('(')) ++i;
  // The definitions between the outer parentheses, as ranges of tokens.
  std::vector<std::pair<size_t, size_t>> parts{{i + 1, i + 1}};
  int depth = 0;
  for (++i; i < tokens.size(); ++i) {
    if (tokens[i].Is('(')) ++depth;
    if (tokens[i].Is(')') && depth-- == 0) break;
    if (tokens[i].Is(',') && depth == 0) parts.emplace_back(i + 1, i + 1);
    else parts.back().second = i + 1;
  }
  // Nothing may follow: WITHOUT ROWID stores rows otherwise.
  if (i + 1 != tokens.size()) return {};
  std::vector<Column> columns;
  for (const auto& [first, last] : parts) {
    const std::span<const Token> part(tokens.data() + first, last - first);
    std::optional<ColumnDefinition> definition;
    if (part.empty() || part[0].escaped || !ReadDefinition(part, definition)) return {};
    if (definition)
      columns.push_back(Column{Upper(win32::FromUtf8(definition->name)), win32::FromUtf8(definition->type),
                               AffinityOf(definition->written), definition->rowid});
  }
  const bool understood = !columns.empty();
  return {understood, std::move(columns)};
}

// Every file of a kind holds the same definitions: each text is read once
// in the program's life. The texts are the keys, so a definition changed
// in a file is another key.
const SqliteFileReader::Definition& SqliteFileReader::DefinitionOf(Table& table) {
  if (table.definition) return *table.definition;
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Definition>> known;
  {
    std::lock_guard lock(mutex);
    if (const auto found = known.find(table.sql); found != known.end()) table.definition = found->second;
  }
  if (table.definition) return *table.definition;
  table.definition = std::make_shared<const Definition>(Parse(table.sql));
  std::lock_guard lock(mutex);
  if (known.size() >= kKnownDefinitions) known.clear();  // files of many kinds: start again
  known.emplace(table.sql, table.definition);
  return *table.definition;
}

bool SqliteFileReader::Place(const Table& table, std::span<const std::u16string> columns,
                             std::vector<size_t>& places) {
  places.clear();
  for (const std::u16string& name : columns) {
    const std::u16string wanted = Upper(name);
    size_t index = 0;
    while (index < table.definition->columns.size() && table.definition->columns[index].key != wanted) ++index;
    if (index == table.definition->columns.size()) return false;
    places.push_back(index);
  }
  return true;
}

std::optional<std::vector<std::u16string>> SqliteFileReader::DeclaredTypes(std::u16string_view tableName,
                                                                           std::span<const std::u16string> columns) {
  const Table* table = FindTable(tableName);
  std::vector<size_t> places;
  if (!table || !Place(*table, columns, places)) return std::nullopt;
  std::vector<std::u16string> types;
  types.reserve(places.size());
  for (size_t index : places) types.push_back(table->definition->columns[index].type);
  return types;
}

bool SqliteFileReader::ReadRows(std::u16string_view tableName, std::span<const std::u16string> columns,
                                std::vector<Row>& rows) {
  rows.clear();
  const Table* table = FindTable(tableName);
  if (!table) return false;
  std::vector<size_t> picked;
  if (!Place(*table, columns, picked)) return false;
  struct Context {
    const Table* table;
    const std::vector<size_t>* picked;
    std::vector<Row>* rows;
    std::vector<Field> fields;
  } context{table, &picked, &rows, {}};
  const bool read = WalkTable(table->rootPage, [](void* raw, int64_t rowid, std::span<const uint8_t> payload) {
    auto& c = *static_cast<Context*>(raw);
    if (!SplitRecord(payload, c.fields) || c.fields.size() != c.table->definition->columns.size()) return false;
    Row& row = c.rows->emplace_back(c.picked->size());
    for (size_t i = 0; i < row.size(); ++i) {
      const size_t index = (*c.picked)[i];
      const Column& column = c.table->definition->columns[index];
      ado::Cell& value = row[i];
      if (!CellOf(c.fields[index], value)) return false;
      if (column.rowid) {
        if (!value.IsNull()) return false;
        value = ado::Cell(rowid);
      } else if (column.affinity == Affinity::Real && value.IsInteger()) {
        value = ado::Cell(static_cast<double>(value.Integer()));  // kept as an integer to save room
      }
    }
    return true;
  }, &context);
  if (!read) rows.clear();
  return read;
}
