#include "ado/JetFile.h"

#include <iconv.h>
#include <mdbtools.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "ado/Error.h"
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

// libmdb keeps the columns in the order of their numbers, which the file
// gives: a sound table numbers them 0, 1, 2, ... Anything else (a number
// past the table, one number twice) is damage that would put values in
// the wrong column or past the row.
bool ColumnsNumberedInOrder(const MdbTableDef& table) {
  for (unsigned c = 0; c < table.num_cols; ++c) {
    const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table.columns, c));
    if (col->col_num != static_cast<int>(c)) return false;
  }
  return true;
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
    MdbTableDef* table = entry ? mdb_read_table(entry) : nullptr;
    if (!table) Refuse(path);
    // libmdb finds a table's data pages through its usage map and fetches
    // rows without asking whether the map could be read.
    if (!table->usage_map) {
      mdb_free_tabledef(table);
      Refuse(path);
    }
    if (!mdb_read_columns(table) || table->num_cols == 0 || table->num_cols > kMaxColumns ||
        !ColumnsNumberedInOrder(*table)) {
      mdb_free_tabledef(table);
      Refuse(path);
    }
    return table;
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
        Cell cell(std::strtod(text ? text : "0", nullptr));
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
      const bool single = (word & 0x40000000u) != 0;
      uint32_t pointer = Little<uint32_t>(p + 4);
      // A chain can never be longer than the file has pages.
      for (size_t hops = 0; bytes.size() < length; ++hops) {
        if (pointer == 0 || hops > pages.size()) Refuse(path);
        const Blob row = LongValueRow(pointer);
        const size_t skip = single ? 0 : 4;
        if (row.size() < skip) Refuse(path);
        bytes.insert(bytes.end(), row.begin() + skip, row.end());
        if (single) break;
        pointer = Little<uint32_t>(row.data());
      }
      if (bytes.size() < length) Refuse(path);
      bytes.resize(length);
    }
    return col.col_type == MDB_MEMO ? Cell(Text(bytes.data(), bytes.size())) : Cell(std::move(bytes));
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
  if (!h.mdb || !mdb_read_catalog(h.mdb, MDB_TABLE)) Refuse(path);
  h.longValues = mdb_clone_handle(h.mdb);
  if (!h.longValues) Refuse(path);
  for (unsigned i = 0; i < h.mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h.mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
    JetTableInfo info{Utf16(entry->object_name), {}, {}};
    if (IsEngineTable(info.name)) continue;
    MdbTableDef* table = h.OpenTable(info.name);
    for (unsigned c = 0; c < table->num_cols; ++c) {
      const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
      JetColumnInfo column{Utf16(col->name), TypeOf(*col, h.jet4), false, std::nullopt};
      const char* required = mdb_col_get_prop(col, "Required");
      column.notNull = required && std::strcmp(required, "yes") == 0;
      if (const char* def = mdb_col_get_prop(col, "DefaultValue")) column.defaultText = Utf16(def);
      if (column.type.type == adEmpty) {
        mdb_free_tabledef(table);
        Refuse(path);
      }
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
    mdb_free_tabledef(table);
    tables_.push_back(std::move(info));
  }
}

JetFile::~JetFile() = default;

void JetFile::ReadRows(const std::u16string& name, const std::function<void(const std::vector<Cell>&)>& row) const {
  Handle& h = *handle_;
  MdbTableDef* table = h.OpenTable(name);
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owner(table, mdb_free_tabledef);
  // Each cell of a row names its column by the column's number in the row
  // (deleted columns included), which the file gives; the value goes to the
  // column's own place in the table's list. Two columns claiming one number
  // would leave one of them without its values: such a file is damaged.
  constexpr size_t kNone = kMaxColumns;
  std::vector<size_t> placeOfRowNumber(kMaxColumns, kNone);
  for (unsigned c = 0; c < table->num_cols; ++c) {
    const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
    if (col->row_col_num < 0 || col->row_col_num >= static_cast<int>(kMaxColumns)) Refuse(h.path);
    if (placeOfRowNumber[col->row_col_num] != kNone) Refuse(h.path);
    placeOfRowNumber[col->row_col_num] = c;
  }
  mdb_rewind_table(table);
  std::vector<MdbField> fields(kMaxColumns);
  std::vector<Cell> values(table->num_cols);
  while (mdb_fetch_row(table)) {
    int start = 0;
    size_t length = 0;
    if (mdb_find_row(h.mdb, table->cur_row - 1, &start, &length) != 0) Refuse(h.path);
    const int count = mdb_crack_row(table, start, length, fields.data());
    if (count < 0) Refuse(h.path);
    for (Cell& v : values) v = Cell();
    for (int i = 0; i < count && i < static_cast<int>(kMaxColumns); ++i) {
      const int number = fields[i].colnum;
      if (number < 0 || number >= static_cast<int>(kMaxColumns)) Refuse(h.path);
      const size_t place = placeOfRowNumber[number];
      if (place == kNone) continue;
      const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, place));
      values[place] = h.Value(*col, fields[i]);
    }
    row(values);
  }
}

}  // namespace ado
