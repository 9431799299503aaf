#include "ado/JetFile.h"

#include <iconv.h>
#include <mdbtools.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ado/Coerce.h"
#include "ado/Error.h"
#include "ado/JetPropertyBlocks.h"
#include "ado/TextCompare.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace ado {
namespace {

constexpr char kSignature[] = "Standard Jet DB";
constexpr size_t kSignatureAt = 4;
constexpr size_t kVersionAt = 0x14;
constexpr size_t kJet3Page = 2048, kJet4Page = 4096;
constexpr int kPrimaryIndex = 1, kForeignKeyIndex = 2;
constexpr size_t kMaxColumns = 256;
constexpr unsigned long kCataloguePage = 2;
// Where a table's definition gives how many columns its rows hold, dropped
// columns included.
constexpr size_t kJet3RowColumnsAt = 21, kJet4RowColumnsAt = 41;
// A value's text through iconv takes at most three bytes a UTF-16 unit.
constexpr size_t kUtf8PerUnit = 3;

[[noreturn]] void Refuse(const std::u16string& path) {
  RaiseError(kErrGeneric, u"Unrecognized database format '" + path + u"'.");
}

std::u16string Utf16(const char* utf8) { return win32::FromUtf8(utf8 ? utf8 : ""); }

std::u16string Utf16Le(const uint8_t* p, size_t bytes) {
  std::u16string out(bytes / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
  return out;
}

// Jet 4 text: UTF-16, or after the marker FF FE one byte per character,
// where a zero byte switches between one and two bytes per character.
std::u16string Jet4Text(const uint8_t* p, size_t n) {
  if (n < 2 || p[0] != 0xFF || p[1] != 0xFE) return Utf16Le(p, n);
  std::u16string out;
  bool compressed = true;
  for (size_t i = 2; i < n;) {
    if (p[i] == 0) {
      compressed = !compressed;
      ++i;
    } else if (compressed) {
      out.push_back(p[i++]);
    } else if (i + 1 < n) {
      out.push_back(static_cast<char16_t>(p[i] | p[i + 1] << 8));
      i += 2;
    } else {
      break;
    }
  }
  return out;
}

// Jet 3 text is in the Windows code page of the machine that wrote it;
// Western European installations wrote Windows-1252.
std::u16string Jet3Text(const uint8_t* p, size_t n) {
  iconv_t cd = iconv_open("UTF-16LE", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::u16string(p, p + n);
  std::string out(n * 4 + 4, '\0');
  char* src = reinterpret_cast<char*>(const_cast<uint8_t*>(p));
  char* dst = out.data();
  size_t left = n, room = out.size();
  iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  return Utf16Le(reinterpret_cast<const uint8_t*>(out.data()), out.size() - room);
}

template <typename T>
T Little(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

ColumnType TypeOf(const MdbColumn& c, bool jet4) {
  ColumnType t;
  switch (c.col_type) {
    case MDB_BOOL: t.type = adBoolean; break;
    case MDB_BYTE: t.type = adUnsignedTinyInt; break;
    case MDB_INT: t.type = adSmallInt; break;
    case MDB_LONGINT: t.type = adInteger; t.identity = c.is_long_auto != 0; break;
    case MDB_MONEY: t.type = adCurrency; break;
    case MDB_FLOAT: t.type = adSingle; break;
    case MDB_DOUBLE: t.type = adDouble; break;
    case MDB_DATETIME: t.type = adDate; break;
    case MDB_BINARY: t.type = adVarBinary; t.size = c.col_size; break;
    case MDB_TEXT: t.type = adVarWChar; t.size = jet4 ? c.col_size / 2 : c.col_size; break;
    case MDB_OLE: t.type = adLongVarBinary; break;
    case MDB_MEMO: t.type = adLongVarWChar; break;
    case MDB_REPID: t.type = adGUID; break;
    case MDB_NUMERIC: t.type = adNumeric; t.size = c.col_prec; t.scale = c.col_scale; break;
    default: t.type = adEmpty; break;
  }
  return t;
}

using TableOwner = std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)>;

const MdbColumn& Column(const MdbTableDef& table, unsigned c) {
  return *static_cast<const MdbColumn*>(g_ptr_array_index(table.columns, c));
}

// A column's number is its place in the rows, which keep the places of the
// columns dropped since they were written: a sound table numbers its
// columns 0, 1, 2, ... with a gap for each dropped one, and libmdb keeps
// them in that order. A number past the rows' columns, or one number twice,
// is damage that would read a value's NULL from another column or from
// behind the row.
bool ColumnsNumberedWithinRows(const MdbTableDef& table, size_t rowColumns) {
  std::vector<bool> taken(rowColumns);
  int previous = -1;
  for (unsigned c = 0; c < table.num_cols; ++c) {
    const MdbColumn& col = Column(table, c);
    if (col.col_num <= previous || col.col_num >= static_cast<int>(rowColumns)) return false;
    previous = col.col_num;
    if (col.row_col_num < 0 || col.row_col_num >= static_cast<int>(rowColumns) || taken[col.row_col_num])
      return false;
    taken[col.row_col_num] = true;
  }
  return true;
}

// The catalogue's column libmdb binds by the name, of the kind its buffer
// is made for.
size_t CatalogueColumn(const MdbTableDef& catalogue, const char* name, bool fits(const MdbColumn&)) {
  for (unsigned c = 0; c < catalogue.num_cols; ++c)
    if (std::strcmp(Column(catalogue, c).name, name) == 0 && fits(Column(catalogue, c))) return c;
  return kMaxColumns;
}

bool IsEngineTable(const std::u16string& name) {
  return name.size() >= 4 && EqualNoCase(name.substr(0, 4), u"MSys");
}

}  // namespace

struct JetFile::Handle {
  std::vector<uint8_t> pages;  // the file up to its last whole page
  MdbHandle* mdb = nullptr;
  MdbHandle* longValues = nullptr;  // a second handle on the same pages
  bool jet4 = true;
  std::u16string path;

  ~Handle() {
    if (longValues) mdb_close(longValues);
    if (mdb) mdb_close(mdb);
  }

  MdbTableDef* OpenTable(const std::u16string& name) const {
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, win32::ToUtf8(name).c_str());
    if (!entry) Refuse(path);
    return OpenTable(*entry);
  }

  // The table whose definition the entry names, with its columns.
  MdbTableDef* OpenTable(MdbCatalogEntry& entry) const {
    MdbTableDef* table = mdb_read_table(&entry);
    if (!table) Refuse(path);
    TableOwner owner(table, mdb_free_tabledef);
    // libmdb finds a table's data pages through its usage map and fetches
    // rows without asking whether the map could be read.
    if (!table->usage_map) Refuse(path);
    const size_t rowColumns = RowColumns(entry.table_pg);
    if (!mdb_read_columns(table) || table->num_cols == 0 || table->num_cols > kMaxColumns ||
        !ColumnsNumberedWithinRows(*table, rowColumns))
      Refuse(path);
    return owner.release();
  }

  // The count of the columns a table's rows hold, from its definition's
  // page as libmdb reads it (unscrambled).
  size_t RowColumns(unsigned long definitionPage) const {
    if (mdb_read_pg(longValues, definitionPage) <= 0) Refuse(path);
    return Little<uint16_t>(longValues->pg_buf + (jet4 ? kJet4RowColumnsAt : kJet3RowColumnsAt));
  }

  // Calls each with the fields libmdb cracks from every row of the table,
  // in the file's order: one field a column, in the order of the table's
  // columns.
  void ForEachRow(MdbTableDef* table, const std::function<void(const std::vector<MdbField>&)>& each) const {
    mdb_rewind_table(table);
    std::vector<MdbField> fields(kMaxColumns);
    while (mdb_fetch_row(table)) {
      int start = 0;
      size_t length = 0;
      if (mdb_find_row(mdb, table->cur_row - 1, &start, &length) != 0) Refuse(path);
      if (mdb_crack_row(table, start, length, fields.data()) < 0) Refuse(path);
      each(fields);
    }
  }

  // What mdb_read_catalog reads, checked before it runs: it trusts the
  // catalogue as it trusts any table (its map of pages), binds the columns
  // it reads into buffers of its own sizes, and follows each table's
  // property blocks as far as they say.
  void CheckCatalogue() const {
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = kCataloguePage;
    std::strcpy(entry.object_name, "MSysObjects");
    const TableOwner catalogue(OpenTable(entry), mdb_free_tabledef);
    const auto number = [](const MdbColumn& c) { return c.is_fixed != 0; };
    const size_t name = CatalogueColumn(*catalogue, "Name", [](const MdbColumn& c) { return c.col_type == MDB_TEXT; });
    const size_t type = CatalogueColumn(*catalogue, "Type", number);
    const size_t properties =
        CatalogueColumn(*catalogue, "LvProp", [](const MdbColumn& c) { return c.col_type == MDB_OLE; });
    for (size_t c : {name, type, properties, CatalogueColumn(*catalogue, "Id", number),
                     CatalogueColumn(*catalogue, "Flags", number)})
      if (c == kMaxColumns) Refuse(path);
    ForEachRow(catalogue.get(), [&](const std::vector<MdbField>& fields) {
      const Cell object = Value(Column(*catalogue, name), fields[name]);
      if (object.IsText() && object.Text().size() * kUtf8PerUnit > MDB_MAX_OBJ_NAME) Refuse(path);
      if (Value(Column(*catalogue, type), fields[type]) != Cell(int64_t{MDB_TABLE}) || fields[properties].is_null)
        return;
      if (!PropertyBlocksKeepInside(PropertyBytes(fields[properties]))) Refuse(path);
    });
  }

  std::u16string Text(const uint8_t* p, size_t n) const { return jet4 ? Jet4Text(p, n) : Jet3Text(p, n); }

  Cell Value(const MdbColumn& col, const MdbField& f) const {
    if (col.col_type == MDB_BOOL) return Cell(int64_t{f.is_null ? 0 : -1});
    if (f.is_null) return Cell();
    // libmdb takes a value's size from the row's offsets, which a damaged
    // row gives in any order.
    if (f.siz < 0 || (f.siz > 0 && !f.value)) Refuse(path);
    const auto* p = static_cast<const uint8_t*>(f.value);
    const size_t n = static_cast<size_t>(f.siz);
    const auto needs = [&](size_t bytes) {
      if (n < bytes) Refuse(path);
    };
    switch (col.col_type) {
      case MDB_BYTE: needs(1); return Cell(int64_t{p[0]});
      case MDB_INT: needs(2); return Cell(int64_t{Little<int16_t>(p)});
      case MDB_LONGINT: needs(4); return Cell(int64_t{Little<int32_t>(p)});
      case MDB_MONEY: needs(8); return Cell(static_cast<double>(Little<int64_t>(p)) / 10000.0);
      case MDB_FLOAT: needs(4); return Cell(static_cast<double>(Little<float>(p)));
      case MDB_DOUBLE: case MDB_DATETIME: needs(8); return Cell(Little<double>(p));
      case MDB_TEXT: return Cell(Text(p, n));
      case MDB_BINARY: return Cell(Blob(p, p + n));
      case MDB_REPID: {
        needs(16);
        char* text = mdb_uuid_to_string(mdb->pg_buf, f.start);
        Cell cell(Utf16(text));
        g_free(text);
        return cell;
      }
      case MDB_NUMERIC: {
        needs(17);
        char* text = mdb_numeric_to_string(mdb, f.start, col.col_scale, col.col_prec);
        Cell cell(PointNumber(text ? text : "0"));
        g_free(text);
        return cell;
      }
      case MDB_MEMO: case MDB_OLE: return LongValue(col, f);
      default: return Cell();
    }
  }

  // Memos and long binaries: behind their 12 bytes in the row when short,
  // else in one row of a long-value page or a chain of such rows, each
  // starting with the pointer to the next. The rows are read through a
  // second handle, which leaves the row's page where the walk needs it.
  Cell LongValue(const MdbColumn& col, const MdbField& f) const {
    if (f.siz < MDB_MEMO_OVERHEAD) Refuse(path);
    const auto* p = static_cast<const uint8_t*>(f.value);
    const uint32_t word = Little<uint32_t>(p);
    const size_t length = word & 0x3FFFFFFF;
    Blob bytes;
    if (word & 0x80000000u) {
      if (length > static_cast<size_t>(f.siz) - MDB_MEMO_OVERHEAD) Refuse(path);
      bytes.assign(p + MDB_MEMO_OVERHEAD, p + MDB_MEMO_OVERHEAD + length);
    } else {
      const uint32_t pointer = Little<uint32_t>(p + 4);
      bytes = word & 0x40000000u ? LongValueRow(pointer) : Chain(pointer, length);
      if (bytes.size() < length) Refuse(path);
      bytes.resize(length);
    }
    return col.col_type == MDB_MEMO ? Cell(Text(bytes.data(), bytes.size())) : Cell(std::move(bytes));
  }

  // A table's property blocks as mdb_read_catalog reads them, whole: a
  // chain of long-value rows followed until a row points nowhere, whatever
  // length the value gives.
  Blob PropertyBytes(const MdbField& f) const {
    if (f.siz < MDB_MEMO_OVERHEAD || !f.value) Refuse(path);
    const auto* p = static_cast<const uint8_t*>(f.value);
    const uint32_t word = Little<uint32_t>(p);
    const uint32_t pointer = Little<uint32_t>(p + 4);
    if (word & 0x80000000u) return Blob(p + MDB_MEMO_OVERHEAD, p + f.siz);
    if (word & 0x40000000u) return LongValueRow(pointer);
    // libmdb reads no other kind.
    if (word & 0xF0000000u) Refuse(path);
    return Chain(pointer, SIZE_MAX);
  }

  // The rows of a chain of long-value rows from the pointer on, each
  // starting with the pointer to the next, until a row points nowhere or
  // `enough` bytes are in. The rows lie apart in the file: a chain longer
  // than the file comes round.
  Blob Chain(uint32_t pointer, size_t enough) const {
    Blob bytes;
    for (size_t hops = 0; pointer != 0 && bytes.size() < enough; ++hops) {
      if (hops > pages.size() || bytes.size() > pages.size()) Refuse(path);
      const Blob row = LongValueRow(pointer);
      if (row.size() < 4) Refuse(path);
      bytes.insert(bytes.end(), row.begin() + 4, row.end());
      pointer = Little<uint32_t>(row.data());
    }
    return bytes;
  }

  Blob LongValueRow(uint32_t pointer) const {
    void* buffer = nullptr;
    int offset = 0;
    size_t size = 0;
    if (mdb_find_pg_row(longValues, static_cast<int>(pointer), &buffer, &offset, &size) != 0 || !buffer)
      Refuse(path);
    const auto* p = static_cast<const uint8_t*>(buffer) + offset;
    return Blob(p, p + size);
  }
};

bool JetFile::HasJetSignature(const std::u16string& path) {
  std::ifstream in(win32::NativePath(path), std::ios::binary);
  char header[kSignatureAt + sizeof kSignature - 1] = {};
  in.read(header, sizeof header);
  return in.gcount() == static_cast<std::streamsize>(sizeof header) &&
         std::memcmp(header + kSignatureAt, kSignature, sizeof kSignature - 1) == 0;
}

JetFile::JetFile(const std::u16string& path) : handle_(std::make_unique<Handle>()) {
  Handle& h = *handle_;
  h.path = path;
  std::ifstream in(win32::NativePath(path), std::ios::binary);
  h.pages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!HasJetSignature(path) || h.pages.size() <= kVersionAt) Refuse(path);
  h.jet4 = h.pages[kVersionAt] != 0;
  const size_t pageSize = h.jet4 ? kJet4Page : kJet3Page;
  // What lies behind the last whole page is the suite's, not Jet's.
  h.pages.resize(h.pages.size() / pageSize * pageSize);
  if (h.pages.size() < 3 * pageSize) Refuse(path);
  h.mdb = mdb_open_buffer(h.pages.data(), h.pages.size(), MDB_NOFLAGS);
  if (!h.mdb) Refuse(path);
  h.longValues = mdb_clone_handle(h.mdb);
  if (!h.longValues) Refuse(path);
  h.CheckCatalogue();
  if (!mdb_read_catalog(h.mdb, MDB_TABLE)) Refuse(path);
  for (unsigned i = 0; i < h.mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h.mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
    JetTableInfo info{Utf16(entry->object_name), {}, {}};
    if (IsEngineTable(info.name)) continue;
    MdbTableDef* table = h.OpenTable(info.name);
    const TableOwner owner(table, mdb_free_tabledef);
    for (unsigned c = 0; c < table->num_cols; ++c) {
      const MdbColumn* col = &Column(*table, c);
      JetColumnInfo column{Utf16(col->name), TypeOf(*col, h.jet4), false, std::nullopt};
      const char* required = mdb_col_get_prop(col, "Required");
      column.notNull = required && std::strcmp(required, "yes") == 0;
      if (const char* def = mdb_col_get_prop(col, "DefaultValue")) column.defaultText = Utf16(def);
      if (column.type.type == adEmpty) Refuse(path);
      info.columns.push_back(std::move(column));
    }
    mdb_read_indices(table);
    if (table->indices) {
      for (unsigned k = 0; k < table->num_idxs; ++k) {
        const auto* idx = static_cast<const MdbIndex*>(g_ptr_array_index(table->indices, k));
        if (idx->index_type == kForeignKeyIndex) continue;
        JetIndexInfo index{Utf16(idx->name), {}, idx->index_type == kPrimaryIndex,
                           (idx->flags & MDB_IDX_UNIQUE) != 0, (idx->flags & MDB_IDX_IGNORENULLS) != 0};
        for (unsigned key = 0; key < idx->num_keys && key < MDB_MAX_IDX_COLS; ++key) {
          const int column = idx->key_col_num[key] - 1;
          if (column >= 0 && column < static_cast<int>(info.columns.size()))
            index.columns.push_back(info.columns[column].name);
        }
        if (!index.columns.empty()) info.indexes.push_back(std::move(index));
      }
    }
    tables_.push_back(std::move(info));
  }
}

JetFile::~JetFile() = default;

void JetFile::ReadRows(const std::u16string& name, const std::function<void(const std::vector<Cell>&)>& row) const {
  const Handle& h = *handle_;
  const TableOwner table(h.OpenTable(name), mdb_free_tabledef);
  std::vector<Cell> values(table->num_cols);
  h.ForEachRow(table.get(), [&](const std::vector<MdbField>& fields) {
    for (unsigned c = 0; c < table->num_cols; ++c) values[c] = h.Value(Column(*table, c), fields[c]);
    row(values);
  });
}

}  // namespace ado
