/*
 * Builds a Jet 3 or Jet 4 database file in memory from table descriptions and writes it to disk.
 * Bytes() hands the tables to a Writer, whose Build() lays the file out as equal pages: header,
 * global page map, catalogue definition, one definition per table, then data, long-value and map
 * pages. Rows are written first because they append pages, the usage maps follow once the page
 * count can be settled, and the definitions come after both since they hold pointers to the maps.
 * Several limits, such as a definition longer than a page, end in a std::runtime_error.
 */
#include "JetFileWriter.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace testsupport {
namespace {

// Where the two versions differ in layout.
struct Format {
  bool jet4;
  int pageSize;
  int rowCountOffset;  // of a data page
  int tdefColumnsStart;  // first byte after the table definition block
  int realIndexEntry;  // per physical index, before the columns
  int columnEntry;
  int physicalIndex;
  int logicalIndex;
};

// The entry sizes must match the fields written, because resize() pads or cuts an index entry to
// them without complaint. A Jet 3 physical index is ten columns of 3 bytes, 8 zero bytes and a
// flag byte: 39.
constexpr Format kJet3{false, 2048, 8, 43, 8, 18, 39, 20};
constexpr Format kJet4{true, 4096, 12, 63, 12, 25, 52, 28};

constexpr uint8_t kPageData = 0x01;
constexpr uint8_t kPageTable = 0x02;
constexpr uint32_t kSystemObjectFlags = 0x80000002u;
constexpr int kCatalogPage = 2;
constexpr size_t kScrambledStart = 0x18;
constexpr size_t kInlineLongValue = 64;  // longer memos and binaries go to long-value pages

using Bytes = std::vector<uint8_t>;

// The bytes must exist already: the Put functions overwrite in place, while the Append functions
// grow the buffer. The low byte goes first, so 0x1234 becomes 34 12, and higher bits are dropped.
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
void Append8(Bytes& b, uint32_t v) { b.push_back(v & 0xFF); }
void Append16(Bytes& b, uint32_t v) {
  Append8(b, v);
  Append8(b, v >> 8);
}
void Append32(Bytes& b, uint32_t v) {
  Append16(b, v & 0xFFFF);
  Append16(b, v >> 16);
}
// RC4's key stream.
Bytes Rc4Stream(const Bytes& key, size_t length) {
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  // The key must not be empty, as its length is a divisor here.
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % key.size()]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  Bytes out(length);
  for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    out[n] = s[(s[i] + s[j]) & 0xFF];
  }
  return out;
}

void AppendBytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

bool IsFixed(JetType t) {
  return t != JetType::Text && t != JetType::Binary && t != JetType::Memo && t != JetType::OleObject;
}
bool IsLong(JetType t) { return t == JetType::Memo || t == JetType::OleObject; }

// Must equal what Writer::Fixed() appends for a value: nulls are padded to this size, and
// ColumnEntry() steps the column offsets by it.
int FixedSize(JetType t) {
  switch (t) {
    case JetType::Boolean: return 0;  // its value is its bit in the null mask
    case JetType::Byte: return 1;
    case JetType::Integer: return 2;
    case JetType::Long: case JetType::Single: return 4;
    case JetType::Currency: case JetType::Double: case JetType::DateTime: return 8;
    case JetType::Guid: return 16;
    case JetType::Numeric: return 17;
    default: return 0;
  }
}

Bytes Utf16Bytes(const std::u16string& text) {
  Bytes out;
  for (char16_t c : text) Append16(out, c);
  return out;
}

// Jet 3 keeps text in the machine's code page: Windows-1252 here.
Bytes CodePageBytes(const std::u16string& text) {
  iconv_t cd = iconv_open("CP1252", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1252 conversion");
  Bytes in = Utf16Bytes(text);
  Bytes out(text.size() * 2 + 4);
  char* src = reinterpret_cast<char*>(in.data());
  char* dst = reinterpret_cast<char*>(out.data());
  size_t srcLeft = in.size(), dstLeft = out.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  // Closed before the result is looked at, so that the exception does not leak the descriptor.
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("text outside Windows-1252");
  out.resize(out.size() - dstLeft);
  return out;
}

// Jet 4's compressed text: a marker, then one byte per character; written
// only where every character fits a byte (no switch back to two bytes).
Bytes Jet4Text(const std::u16string& text, bool compress) {
  const bool fits = std::all_of(text.begin(), text.end(), [](char16_t c) { return c > 0 && c < 0x100; });
  // The marker costs two bytes, so compression pays from the third character on: "abc" takes 5
  // bytes instead of 6, "ab" takes 4 either way.
  if (!compress || !fits || text.size() <= 2) return Utf16Bytes(text);
  Bytes out{0xFF, 0xFE};
  for (char16_t c : text) out.push_back(static_cast<uint8_t>(c));
  return out;
}

// The steps share pages_, where a page's index is its number in the file. Build() adds pages at
// the end, so a number handed out stays valid, but a reference into pages_ may not survive the
// next push_back.
class Writer {
 public:
  Writer(const Format& f, std::vector<JetTable> tables) : f_(f), tables_(std::move(tables)) {}

  Bytes Build() {
    // The first pages are reserved blank, so that a table's page number is known before anything
    // refers to it: with two tables, 3 and 4 are theirs and the first appended page is 5.
    pages_.assign(3 + tables_.size(), Bytes(f_.pageSize, 0));
    owned_.assign(tables_.size() + 1, {});
    JetTable catalog = Catalog();
    WriteRows(catalog, kCatalogPage, 0);
    for (size_t i = 0; i < tables_.size(); ++i) WriteRows(tables_[i], TablePage(i), i + 1);
    PlaceUsageMaps();
    pages_[kCatalogPage] = TableDefinition(catalog, 0);
    for (size_t i = 0; i < tables_.size(); ++i) pages_[TablePage(i)] = TableDefinition(tables_[i], i + 1);
    pages_[0] = Header();
    Bytes file;
    for (const Bytes& p : pages_) AppendBytes(file, p);
    return file;
  }

 private:
  static uint32_t TablePage(size_t i) { return static_cast<uint32_t>(3 + i); }

  // ---- text and values -------------------------------------------------

  Bytes Text(const std::u16string& text, bool compress) const {
    return f_.jet4 ? Jet4Text(text, compress) : CodePageBytes(text);
  }
  // The length counts bytes, not characters: "Id" gets 4 in Jet 4 and 2 in Jet 3, where the length
  // itself is a single byte. Names are not compressed in Jet 4.
  Bytes Name(const std::u16string& name) const {
    Bytes bytes = f_.jet4 ? Utf16Bytes(name) : CodePageBytes(name);
    Bytes out;
    if (f_.jet4) Append16(out, bytes.size()); else Append8(out, bytes.size());
    AppendBytes(out, bytes);
    return out;
  }

  // A null takes its column's full width in zeros, since a fixed column lies at the same offset in
  // each row; the null mask alone tells it from a real zero. A value of the wrong kind makes
  // std::get throw.
  Bytes Fixed(const JetColumn& c, const JetValue& v) const {
    Bytes out;
    const int size = FixedSize(c.type);
    if (std::holds_alternative<std::monostate>(v)) return Bytes(size, 0);
    switch (c.type) {
      case JetType::Byte: Append8(out, std::get<int64_t>(v)); break;
      case JetType::Integer: Append16(out, std::get<int64_t>(v)); break;
      case JetType::Long: Append32(out, std::get<int64_t>(v)); break;
      case JetType::Currency: {
        const uint64_t n = static_cast<uint64_t>(std::get<int64_t>(v));
        Append32(out, n & 0xFFFFFFFFu);
        Append32(out, n >> 32);
        break;
      }
      case JetType::Single: {
        const float s = static_cast<float>(std::get<double>(v));
        uint32_t bits;
        std::memcpy(&bits, &s, 4);
        Append32(out, bits);
        break;
      }
      case JetType::Double: case JetType::DateTime: {
        const double d = std::get<double>(v);
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        Append32(out, bits & 0xFFFFFFFFu);
        Append32(out, bits >> 32);
        break;
      }
      case JetType::Guid: out = std::get<Bytes>(v); out.resize(16); break;
      case JetType::Numeric: {
        // A sign byte, then the magnitude in four 32-bit words, the most
        // significant first.
        const int64_t n = std::get<int64_t>(v);
        // Negated as an unsigned number, because negating the smallest int64_t would overflow. -5
        // becomes 0x80, twelve zero bytes and 05 00 00 00: the words run from high to low, the
        // bytes within each from low to high.
        const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
        Append8(out, n < 0 ? 0x80 : 0);
        Append32(out, 0);
        Append32(out, 0);
        Append32(out, magnitude >> 32);
        Append32(out, magnitude & 0xFFFFFFFFu);
        break;
      }
      default: break;
    }
    return out;
  }

  // Row() keeps nulls away from here. Not const, unlike Fixed(), because a long value may append
  // pages to pages_.
  Bytes Variable(const JetColumn& c, const JetValue& v) {
    Bytes raw;
    if (const auto* text = std::get_if<std::u16string>(&v))
      raw = c.type == JetType::Memo ? (f_.jet4 ? Utf16Bytes(*text) : CodePageBytes(*text))
                                    : Text(*text, c.compressedText);
    else
      raw = std::get<Bytes>(v);
    return IsLong(c.type) ? LongValue(raw) : raw;
  }

  // The 12 bytes a memo or long binary keeps in its row, the value behind
  // them when short, else on long-value pages: one row when it fits one
  // page, a chain of rows otherwise.
  Bytes LongValue(const Bytes& raw) {
    Bytes out;
    const uint32_t length = static_cast<uint32_t>(raw.size());
    // The most one row may hold: an empty Jet 4 page offers 4096 - 12 - 2 = 4082 bytes, and
    // AddRow() wants two of them for the row's offset, which leaves 4080.
    const size_t single = f_.pageSize - (f_.rowCountOffset + 4);
    if (raw.size() <= kInlineLongValue) {
      // The top bits of the length tell where the value is: 0x80000000 for right behind these 12
      // bytes, 0x40000000 for one row elsewhere, neither for a chain.
      Append32(out, length | 0x80000000u);
      Append32(out, 0);
      Append32(out, 0);
      AppendBytes(out, raw);
    } else if (raw.size() <= single) {
      Append32(out, length | 0x40000000u);
      Append32(out, AddLongValueRow(raw));
      Append32(out, 0);
    } else {
      // Each row of a chain starts with a four-byte pointer to the next one, zero in the last.
      const size_t chunk = single - 4;
      uint32_t next = 0;
      // Written last to first, so each row knows the one after it.
      for (size_t end = raw.size(); end > 0;) {
        // Pieces start at multiples of the chunk, so the short one is the tail. In Jet 4, with
        // chunks of 4076, a value of 10000 bytes is written as 8152 to 10000, then 4076 to 8152,
        // then 0 to 4076.
        const size_t start = (end - 1) / chunk * chunk;
        Bytes row;
        Append32(row, next);
        row.insert(row.end(), raw.begin() + start, raw.begin() + end);
        next = AddLongValueRow(row);
        end = start;
      }
      Append32(out, length);
      Append32(out, next);
      Append32(out, 0);
    }
    return out;
  }

  // Each row gets a page of its own, so its row number is 0 and the pointer is just the page
  // number shifted left by 8. LongValue() has cut the row to fit, so AddRow() does not run out of
  // space here.
  uint32_t AddLongValueRow(const Bytes& row) {
    Bytes page = NewDataPage(0);
    std::memcpy(page.data() + 4, "LVAL", 4);
    AddRow(page, row);
    pages_.push_back(page);
    return static_cast<uint32_t>((pages_.size() - 1) << 8);
  }

  // ---- rows and data pages ---------------------------------------------

  Bytes Row(const JetTable& t, const std::vector<JetValue>& values) {
    const size_t n = t.columns.size();
    // A dropped column still needs a value in each row, as t.columns counts it too.
    if (values.size() != n) throw std::runtime_error("row and columns differ in number");
    Bytes fixed, variable;
    std::vector<uint32_t> varOffsets;
    Bytes nullMask((n + 7) / 8, 0);
    const size_t countSize = f_.jet4 ? 2 : 1;
    // Two passes, because a variable column's offset counts from the row's start and so needs the
    // length of all fixed values, even of columns that stand later in the table.
    for (size_t pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        const JetColumn& c = t.columns[i];
        const JetValue& v = values[i];
        const bool isNull = std::holds_alternative<std::monostate>(v);
        if (pass == 0 && IsFixed(c.type)) {
          // A set bit means "not null", except for a Boolean, whose bit is its value; a null
          // Boolean and a false one therefore look the same in the row.
          const bool bit = c.type == JetType::Boolean ? (!isNull && std::get<bool>(v)) : !isNull;
          if (bit) nullMask[i / 8] |= 1 << (i % 8);
          AppendBytes(fixed, Fixed(c, v));
        } else if (pass == 1 && !IsFixed(c.type)) {
          // Recorded before the null check: a null column needs its entry too, and as it adds no
          // data, its offset equals the one that follows.
          varOffsets.push_back(static_cast<uint32_t>(countSize + fixed.size() + variable.size()));
          if (isNull) continue;
          nullMask[i / 8] |= 1 << (i % 8);
          AppendBytes(variable, Variable(c, v));
        }
      }
    }
    // A row is the column count, the fixed values, the variable values, the end of the data, the
    // offsets last to first, their number and the null mask. In Jet 4, a Long and an uncompressed
    // text "ab" give 2 + 4 + 4 bytes, then end 10, offset 6, count 1 and mask 0x03: 17 bytes.
    Bytes row;
    const auto appendSize = [&](uint32_t v) { if (f_.jet4) Append16(row, v); else Append8(row, v); };
    appendSize(n);
    AppendBytes(row, fixed);
    AppendBytes(row, variable);
    if (!varOffsets.empty()) {
      appendSize(static_cast<uint32_t>(row.size()));  // end of the variable data
      for (auto it = varOffsets.rbegin(); it != varOffsets.rend(); ++it) appendSize(*it);
      appendSize(static_cast<uint32_t>(varOffsets.size()));
    }
    AppendBytes(row, nullMask);
    // Offsets in a Jet 3 row are single bytes, so a longer row would wrap them around.
    if (!f_.jet4 && row.size() >= 256) throw std::runtime_error("Jet 3 row of 256 bytes or more");
    return row;
  }

  // The free space leaves out the header and the two-byte row count: 2048 - 8 - 2 = 2038 bytes in
  // Jet 3. Pages that belong to no table pass 0 as their definition page.
  Bytes NewDataPage(uint32_t tdefPage) const {
    Bytes page(f_.pageSize, 0);
    page[0] = kPageData;
    page[1] = 0x01;
    Put32(page, 4, tdefPage);
    Put16(page, 2, f_.pageSize - f_.rowCountOffset - 2);
    return page;
  }

  static int RowCount(const Bytes& page, const Format& f) { return page[f.rowCountOffset] | page[f.rowCountOffset + 1] << 8; }

  // AddRow() relies on this field instead of adding up the rows, so whatever puts a row on a page
  // has to lower it.
  size_t FreeSpace(const Bytes& page) const { return page[2] | page[3] << 8; }

  // Rows run from the page's end towards its header; the offset table
  // follows the row count. The row's number on its page, or -1 when full.
  int AddRow(Bytes& page, const Bytes& row) {
    if (FreeSpace(page) < row.size() + 2) return -1;
    const int count = RowCount(page, f_);
    // The last row written lies lowest, so the next one ends where it starts. The first row of a
    // Jet 4 page, if 100 bytes long, goes to 3996, its offset to byte 14, and the free space falls
    // from 4082 to 3980.
    const size_t top = count == 0 ? f_.pageSize : (page[f_.rowCountOffset + 2 * count] | page[f_.rowCountOffset + 2 * count + 1] << 8);
    const size_t at = top - row.size();
    if (!row.empty()) std::memcpy(page.data() + at, row.data(), row.size());  // a damaged map may be no bytes
    Put16(page, f_.rowCountOffset + 2 + 2 * count, at);
    Put16(page, f_.rowCountOffset, count + 1);
    Put16(page, 2, FreeSpace(page) - row.size() - 2);
    return count;
  }

  void WriteRows(const JetTable& t, uint32_t tdefPage, size_t owner) {
    int current = -1;
    for (const auto& values : t.rows) {
      // Built before a page is picked, because Row() may append long-value pages and so move the
      // elements of pages_. For the same reason the current page is kept as a number.
      const Bytes row = Row(t, values);
      // Just the newest page is tried, so rows stay in their given order. A table without rows
      // gets no data page.
      if (current < 0 || AddRow(pages_[current], row) < 0) {
        pages_.push_back(NewDataPage(tdefPage));
        current = static_cast<int>(pages_.size() - 1);
        owned_[owner].push_back(current);
        if (AddRow(pages_[current], row) < 0) throw std::runtime_error("row larger than a page");
      }
    }
  }

  // ---- usage maps ------------------------------------------------------

  Bytes UsageMap(const std::vector<uint32_t>& pages, size_t totalPages) const {
    // Five bytes stand before the bits, and PlaceUsageMaps() counts on that number. Page 11 is bit
    // 3 of the second byte behind them.
    Bytes map{0x00};
    Append32(map, 0);
    Bytes bits((totalPages + 7) / 8, 0);
    for (uint32_t p : pages) bits[p / 8] |= 1 << (p % 8);
    AppendBytes(map, bits);
    return map;
  }

  // Every table's two maps (its pages, and those with free space: the
  // same here), as rows on map pages behind everything else; the global
  // map of the file on page 1.
  void PlaceUsageMaps() {
    const size_t rows = 2 * owned_.size();
    size_t mapPages = 1;
    // The maps also cover the pages they lie on, so an added page may lengthen them all. The
    // search takes the first count that holds every row: with 6 pages and 4 maps, one more makes
    // 7, a row takes 5 + 1 + 2 = 8 bytes with its offset, and all four fit.
    for (;; ++mapPages) {
      const size_t total = pages_.size() + mapPages;
      const size_t rowSize = 5 + (total + 7) / 8 + 2;
      const size_t perPage = (f_.pageSize - f_.rowCountOffset - 2) / rowSize;
      if (perPage > 0 && (rows + perPage - 1) / perPage <= mapPages) break;
    }
    const size_t total = pages_.size() + mapPages;
    mapPointers_.clear();
    int current = -1;
    for (size_t owner = 0; owner < owned_.size(); ++owner) {
      const bool empty = owner > 0 && tables_[owner - 1].emptyUsageMap;
      const Bytes full = UsageMap(owned_[owner], total);
      for (int copy = 0; copy < 2; ++copy) {
        // An empty map still takes a row, so that each owner keeps two pointers; its second copy
        // stays whole.
        const Bytes& map = empty && copy == 0 ? Bytes() : full;
        int row = current < 0 ? -1 : AddRow(pages_[current], map);
        if (row < 0) {
          pages_.push_back(NewDataPage(0));
          current = static_cast<int>(pages_.size() - 1);
          row = AddRow(pages_[current], map);
        }
        mapPointers_.push_back(static_cast<uint32_t>(current) << 8 | static_cast<uint32_t>(row));
      }
    }
    if (pages_.size() > total) throw std::runtime_error("usage maps outgrew their pages");
    // Empty maps can leave a planned page unused. Filling up to the planned total keeps the file
    // as long as the maps say.
    pages_.resize(total, NewDataPage(0));
    std::vector<uint32_t> all(total);
    for (size_t p = 0; p < total; ++p) all[p] = static_cast<uint32_t>(p);
    pages_[1] = NewDataPage(0);
    AddRow(pages_[1], UsageMap(all, total));
  }

  // ---- catalogue and properties ----------------------------------------

  JetTable Catalog() const {
    // The catalogue is built as an ordinary table whose first row describes itself, so it goes
    // through the same row and definition code as the others.
    JetTable c{u"MSysObjects", {}, {}, {}, true, 0};
    c.columns = {{u"Id", JetType::Long, 0, true},     {u"ParentId", JetType::Long, 0, true},
                 {u"Name", JetType::Text, 255},       {u"Type", JetType::Integer},
                 {u"Flags", JetType::Long},           {u"LvProp", JetType::OleObject}};
    c.rows.push_back({int64_t{kCatalogPage}, int64_t{0x0F000001}, std::u16string(u"MSysObjects"), int64_t{1},
                      int64_t{static_cast<int32_t>(kSystemObjectFlags)}, JetValue{}});
    for (size_t i = 0; i < tables_.size(); ++i) {
      const JetTable& t = tables_[i];
      const Bytes props = Properties(t);
      // A table's Id is the number of its definition page, known here because Build() has reserved
      // it.
      c.rows.push_back({int64_t{TablePage(i)}, int64_t{0x0F000001}, t.name, int64_t{1},
                        int64_t{t.system ? static_cast<int32_t>(kSystemObjectFlags) : 0},
                        props.empty() ? JetValue{} : JetValue{props}});
    }
    return c;
  }

  // Unlike in Name(), the length takes two bytes in both versions.
  Bytes PropertyName(const std::u16string& name) const {
    Bytes bytes = f_.jet4 ? Utf16Bytes(name) : CodePageBytes(name);
    Bytes out;
    Append16(out, bytes.size());
    AppendBytes(out, bytes);
    return out;
  }

  // The column properties a designer set: default values and required
  // columns, in the file's property format (a names block, then one block
  // per column naming it, with entries pointing into the names).
  Bytes Properties(const JetTable& t) const {
    Bytes blocks;
    bool any = false;
    for (const JetColumn& c : t.columns) {
      if (c.deleted) continue;
      Bytes entries;
      const auto entry = [&](uint8_t type, uint16_t nameIndex, const Bytes& value) {
        // The length counts the entry's own eight header bytes, so the one-byte value of a
        // required column makes an entry of 9.
        Append16(entries, 8 + value.size());
        Append8(entries, 0);
        Append8(entries, type);
        Append16(entries, nameIndex);
        Append16(entries, value.size());
        AppendBytes(entries, value);
      };
      // The indexes 0 and 1 are positions in the names block below, so the order of the names
      // there must stay the same.
      if (c.defaultValue) entry(static_cast<uint8_t>(JetType::Memo), 0, f_.jet4 ? Utf16Bytes(*c.defaultValue) : CodePageBytes(*c.defaultValue));
      if (c.required) entry(static_cast<uint8_t>(JetType::Boolean), 1, Bytes{0x01});
      if (entries.empty()) continue;
      any = true;
      const Bytes name = PropertyName(c.name);
      Bytes block;
      // Both lengths count themselves: the block's covers its 4 bytes and the 2 behind it, the
      // name part's its own 4 bytes.
      Append32(block, 6 + 4 + name.size() + entries.size());
      Append16(block, 0x0001);
      Append32(block, 4 + name.size());
      AppendBytes(block, name);
      AppendBytes(block, entries);
      AppendBytes(blocks, block);
    }
    // Catalog() turns this empty result into a null.
    if (!any) return {};
    Bytes names;
    AppendBytes(names, PropertyName(u"DefaultValue"));
    AppendBytes(names, PropertyName(u"Required"));
    Bytes out;
    const char* magic = f_.jet4 ? "MR2" : "KKD";
    // Four bytes, so the string's closing zero is copied as well.
    out.insert(out.end(), magic, magic + 4);
    Append32(out, 6 + names.size());
    Append16(out, 0x0080);
    AppendBytes(out, names);
    AppendBytes(out, blocks);
    return out;
  }

  // ---- table definitions -------------------------------------------------

  static int ColumnIndex(const JetTable& t, const std::u16string& name) {
    // The result is the position in t.columns, dropped columns included, and not the column's
    // numberInFile.
    for (size_t i = 0; i < t.columns.size(); ++i)
      if (t.columns[i].name == name) return static_cast<int>(i);
    throw std::runtime_error("index on a column the table lacks");
  }

  // Zero in nextAutoNumber means "work it out": one more than the largest value in an auto-number
  // column, so 3, 7 and 5 give 8, and a table without such values gives 1. Indexing the rows needs
  // no check, as Row() has already compared their lengths with the columns.
  int32_t NextAutoNumber(const JetTable& t) const {
    if (t.nextAutoNumber) return t.nextAutoNumber;
    int64_t largest = 0;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      if (!t.columns[i].autoNumber) continue;
      for (const auto& row : t.rows)
        if (const auto* v = std::get_if<int64_t>(&row[i])) largest = std::max(largest, *v);
    }
    return static_cast<int32_t>(largest + 1);
  }

  Bytes TableDefinition(const JetTable& t, size_t owner) const {
    Bytes d(f_.tdefColumnsStart, 0);
    d[0] = kPageTable;
    d[1] = 0x01;
    if (!f_.jet4) { d[2] = 'V'; d[3] = 'C'; }
    // A dropped column keeps its place in the rows: the counts of a row's
    // columns and variable columns still hold it, the table's own count not.
    size_t varCount = 0, liveCount = 0;
    for (const JetColumn& c : t.columns) {
      if (!IsFixed(c.type)) ++varCount;
      if (!c.deleted) ++liveCount;
    }
    const size_t nIdx = t.indexes.size();
    const int base = f_.jet4 ? 16 : 12;  // row count; the fields below follow it
    Put32(d, base, t.rows.size());
    Put32(d, base + 4, NextAutoNumber(t));
    if (f_.jet4) d[24] = 0x01;
    // The fields from here take 23 bytes and end where the index entries begin: 40 + 23 = 63 in
    // Jet 4, 20 + 23 = 43 in Jet 3, the two values of tdefColumnsStart.
    const int typeAt = f_.jet4 ? 40 : 20;
    d[typeAt] = t.system ? 0x53 : 0x4E;
    Put16(d, typeAt + 1, t.columns.size());
    Put16(d, typeAt + 3, varCount);
    Put16(d, typeAt + 5, liveCount);
    Put32(d, typeAt + 7, nIdx);
    Put32(d, typeAt + 11, nIdx);
    Put32(d, typeAt + 15, mapPointers_[2 * owner]);
    Put32(d, typeAt + 19, mapPointers_[2 * owner + 1]);
    for (size_t i = 0; i < nIdx; ++i) {
      Bytes entry(f_.realIndexEntry, 0);
      Put32(entry, 4, t.rows.size());  // the index's row count
      AppendBytes(d, entry);
    }
    size_t fixedOffset = 0, varIndex = 0;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      // Called for a dropped column too, though its entry is thrown away, because the call moves
      // fixedOffset and varIndex past the place the column still has in each row.
      const Bytes entry = ColumnEntry(t.columns[i], i, fixedOffset, varIndex);
      if (!t.columns[i].deleted) AppendBytes(d, entry);
    }
    for (const JetColumn& c : t.columns)
      if (!c.deleted) AppendBytes(d, Name(c.name));
    for (const JetIndex& idx : t.indexes) AppendBytes(d, PhysicalIndex(t, idx));
    for (size_t i = 0; i < nIdx; ++i) AppendBytes(d, LogicalIndex(t.indexes[i], i));
    for (const JetIndex& idx : t.indexes) AppendBytes(d, Name(idx.name));
    Append16(d, 0xFFFF);
    // A definition gets a single page here, so this has to come before the resize() below, which
    // would cut a longer one off silently.
    if (d.size() > static_cast<size_t>(f_.pageSize)) throw std::runtime_error("table definition larger than a page");
    Put32(d, 8, d.size() - 8);
    if (f_.jet4) Put16(d, 2, f_.pageSize - d.size() - 8);
    d.resize(f_.pageSize, 0);
    return d;
  }

  Bytes ColumnEntry(const JetColumn& c, size_t number, size_t& fixedOffset, size_t& varIndex) const {
    Bytes e(f_.columnEntry, 0);
    const bool fixed = IsFixed(c.type);
    const bool text = c.type == JetType::Text || c.type == JetType::Memo;
    int length = FixedSize(c.type);
    // The entry gives a Boolean the length 1, but fixedOffset moves by FixedSize(), which is 0, as
    // the row holds no byte for it.
    if (c.type == JetType::Boolean) length = 1;
    // The size counts characters and the entry wants bytes: 255 becomes 510 in Jet 4.
    if (c.type == JetType::Text) length = f_.jet4 ? 2 * c.size : c.size;
    if (c.type == JetType::Binary) length = c.size;
    if (IsLong(c.type)) length = 0;
    uint8_t flags = (fixed ? 0x01 : 0) | (c.required ? 0 : 0x02) | (c.autoNumber ? 0x04 : 0);
    e[0] = static_cast<uint8_t>(c.type);
    const size_t at = f_.jet4 ? 5 : 1;  // column number; the fields below follow it
    Put16(e, at, c.numberInFile.value_or(number));
    Put16(e, at + 2, fixed ? 0 : varIndex);
    Put16(e, at + 4, number);
    if (f_.jet4) {
      if (text) Put16(e, at + 6, 0x0409);
      if (c.type == JetType::Numeric) {
        // A numeric column keeps its size and scale in the two bytes where a text column has
        // 0x0409.
        e[at + 6] = static_cast<uint8_t>(c.size);
        e[at + 7] = static_cast<uint8_t>(c.scale);
      }
      e[at + 10] = flags;
      e[at + 11] = (c.type == JetType::Text && c.compressedText) ? 0x01 : 0;
      // Counted from behind the row's column count, so the first fixed column is at 0, whereas the
      // variable offsets in a row count from its very start.
      Put16(e, at + 16, fixed ? fixedOffset : 0);
      Put16(e, at + 18, length);
    } else {
      if (text) {
        Put16(e, at + 6, 0x0409);
        Put16(e, at + 8, 0x04E4);
      }
      e[at + 12] = flags;
      Put16(e, at + 13, fixed ? fixedOffset : 0);
      Put16(e, at + 15, length);
    }
    if (fixed) fixedOffset += FixedSize(c.type); else ++varIndex;
    return e;
  }

  Bytes PhysicalIndex(const JetTable& t, const JetIndex& idx) const {
    if (idx.columns.size() > 10) throw std::runtime_error("index over more than ten columns");
    Bytes e;
    if (f_.jet4) Append32(e, 0);
    // All ten slots are written whatever the index uses; 0xFFFF marks a free one.
    for (size_t k = 0; k < 10; ++k) {
      Append16(e, k < idx.columns.size() ? ColumnIndex(t, idx.columns[k]) : 0xFFFF);
      Append8(e, k < idx.columns.size() ? 0x01 : 0x00);
    }
    Append32(e, 0);  // no index pages are written
    Append32(e, 0);
    // Jet 4 keeps four more bytes before the flags than Jet 3 (readers take
    // the flags from there).
    if (f_.jet4) Append32(e, 0);
    // A primary index is marked unique as well, which gives 0x09.
    Append8(e, (idx.unique || idx.primary ? 0x01 : 0) | (idx.ignoreNulls ? 0x02 : 0) | (idx.primary ? 0x08 : 0));
    e.resize(f_.physicalIndex, 0);
    return e;
  }

  Bytes LogicalIndex(const JetIndex& idx, size_t number) const {
    Bytes e;
    if (f_.jet4) Append32(e, 0);
    // Written twice, since the logical and physical entries both follow the order of t.indexes and
    // so share their numbers.
    Append32(e, number);
    Append32(e, number);
    Append8(e, 0);
    Append32(e, 0xFFFFFFFFu);
    Append32(e, 0);
    Append8(e, 0);
    Append8(e, 0);
    Append8(e, idx.primary ? 0x01 : 0x00);
    e.resize(f_.logicalIndex, 0);  // Jet 4 ends the entry with four bytes of its own
    return e;
  }

  // The header page: the signature and version in clear, then a region
  // scrambled with RC4 under a key every file shares. Scrambling zeros
  // leaves the database key zero, so no other page is scrambled.
  Bytes Header() const {
    Bytes h(f_.pageSize, 0);
    h[1] = 0x01;
    // The text ends at byte 0x12, and the zero fill closes it at 0x13.
    std::memcpy(h.data() + 4, "Standard Jet DB", 15);
    h[0x14] = f_.jet4 ? 0x01 : 0x00;
    const Bytes stream = Rc4Stream({0xC7, 0xDA, 0x39, 0x6B}, f_.jet4 ? 128 : 126);
    for (size_t i = 0; i < stream.size(); ++i) h[kScrambledStart + i] ^= stream[i];
    return h;
  }

  // A reference, so the format must outlive the Writer; kJet3 and kJet4 last as long as the
  // program.
  const Format& f_;
  std::vector<JetTable> tables_;
  std::vector<Bytes> pages_;
  std::vector<std::vector<uint32_t>> owned_;  // data pages, by catalogue then table
  // Two per owner, in the order of owned_: the page number shifted left by 8, with the row number
  // in the low byte.
  std::vector<uint32_t> mapPointers_;
};

}  // namespace

std::vector<uint8_t> JetFileWriter::Bytes() const {
  return Writer(version_ == JetVersion::Jet4 ? kJet4 : kJet3, tables_).Build();
}

void JetFileWriter::Write(const std::string& nativePath, const std::vector<uint8_t>& trailer) const {
  std::vector<uint8_t> bytes = Bytes();
  // The trailer lies behind the last page and is not counted in the usage maps.
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This catches a failed open too: the stream is then already in a failed state and write() does
  // nothing.
  if (!out) throw std::runtime_error("cannot write " + nativePath);
}

}  // namespace testsupport
