/*
 * Converts between the type names of SQL text, the ColumnType values that describe columns, and
 * the declared texts kept in the SQLite schema. ParseDeclaredType splits a declared text into name
 * and arguments and passes them to ParseJetType, which looks the name up in a fixed table and
 * fills in default sizes. DeclaredType goes the other way, choosing for each type one spelling
 * that the table leads back to it. The only state is a name index built on first use.
 */
#include "ado/JetType.h"

#include <limits>
#include <string>
#include <unordered_map>


namespace ado {
namespace {

struct NamedType {
  const char16_t* name;
  DataTypeEnum type;
  // COUNTER and INTEGER share adInteger, so this flag is all that tells an auto-number from a
  // plain number.
  bool identity;
};

// Jet's names and synonyms of each type. "TEXT" without a size is a memo
// in the SQL that ADO passes to Jet, like "LONGTEXT" and "MEMO".
const NamedType kNames[] = {
    {u"SMALLINT", adSmallInt, false},     {u"SHORT", adSmallInt, false},
    {u"INTEGER2", adSmallInt, false},     {u"INTEGER", adInteger, false},
    {u"INT", adInteger, false},           {u"LONG", adInteger, false},
    {u"INTEGER4", adInteger, false},      {u"COUNTER", adInteger, true},
    {u"AUTOINCREMENT", adInteger, true},  {u"IDENTITY", adInteger, true},
    {u"TINYINT", adUnsignedTinyInt, false}, {u"BYTE", adUnsignedTinyInt, false},
    {u"INTEGER1", adUnsignedTinyInt, false}, {u"SINGLE", adSingle, false},
    {u"REAL", adSingle, false},           {u"FLOAT4", adSingle, false},
    {u"IEEESINGLE", adSingle, false},     {u"DOUBLE", adDouble, false},
    {u"FLOAT", adDouble, false},          {u"FLOAT8", adDouble, false},
    {u"IEEEDOUBLE", adDouble, false},     {u"NUMBER", adDouble, false},
    {u"CURRENCY", adCurrency, false},     {u"MONEY", adCurrency, false},
    {u"DATETIME", adDate, false},         {u"DATE", adDate, false},
    {u"TIME", adDate, false},             {u"TIMESTAMP", adDate, false},
    {u"BIT", adBoolean, false},           {u"YESNO", adBoolean, false},
    {u"LOGICAL", adBoolean, false},       {u"LOGICAL1", adBoolean, false},
    {u"BOOLEAN", adBoolean, false},       {u"VARCHAR", adVarWChar, false},
    {u"NVARCHAR", adVarWChar, false},     {u"ALPHANUMERIC", adVarWChar, false},
    {u"STRING", adVarWChar, false},       {u"CHARACTER VARYING", adVarWChar, false},
    {u"CHAR", adWChar, false},            {u"NCHAR", adWChar, false},
    {u"CHARACTER", adWChar, false},       {u"TEXT", adLongVarWChar, false},
    {u"LONGTEXT", adLongVarWChar, false}, {u"MEMO", adLongVarWChar, false},
    {u"NOTE", adLongVarWChar, false},     {u"NTEXT", adLongVarWChar, false},
    {u"LONGCHAR", adLongVarWChar, false}, {u"LONGBINARY", adLongVarBinary, false},
    {u"OLEOBJECT", adLongVarBinary, false}, {u"GENERAL", adLongVarBinary, false},
    {u"IMAGE", adLongVarBinary, false},   {u"BINARY", adVarBinary, false},
    {u"VARBINARY", adVarBinary, false},   {u"GUID", adGUID, false},
    {u"UNIQUEIDENTIFIER", adGUID, false}, {u"DECIMAL", adNumeric, false},
    {u"NUMERIC", adNumeric, false},       {u"DEC", adNumeric, false},
};

// Used when VARCHAR, CHAR or VARBINARY comes without a size: a bare VARCHAR reads as VARCHAR(255).
constexpr int kDefaultTextSize = 255;
constexpr int kMemoSize = 536870910;
constexpr int kLongBinarySize = 1073741823;

// The output of std::to_string is plain ASCII here, so widening it char by char gives valid
// UTF-16.
std::u16string Number(int value) {
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

// The type names by their upper-case spelling. Type names are ASCII; a
// name with anything else in it is no type.
const NamedType* FindName(std::u16string_view name) {
  // Built once, on the first call. The map points into kNames, which lives as long as the program,
  // so the pointers handed out stay valid.
  static const std::unordered_map<std::u16string, const NamedType*> byName = [] {
    std::unordered_map<std::u16string, const NamedType*> map;
    for (const NamedType& n : kNames) map.emplace(n.name, &n);
    return map;
  }();
  std::u16string key(name);
  for (char16_t& c : key) {
    if (c >= 0x80) return nullptr;
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  const auto found = byName.find(key);
  return found == byName.end() ? nullptr : found->second;
}

}  // namespace

std::optional<ColumnType> ParseJetType(std::u16string_view name, std::optional<int> size,
                                       std::optional<int> scale) {
  const NamedType* n = FindName(name);
  if (!n) return std::nullopt;
  // Size and scale stay 0 for types that take none, so INTEGER(4) and INTEGER give equal
  // ColumnTypes.
  ColumnType t{n->type, 0, 0, n->identity};
  // "TEXT(50)" is a sized text column, not a memo.
  if (t.type == adLongVarWChar && size) t.type = adVarWChar;
  // Has to follow the change from memo to VARCHAR: TEXT(50) gets its 50 here, while a bare TEXT is
  // still a memo and keeps size 0.
  if (t.type == adVarWChar || t.type == adWChar || t.type == adVarBinary) t.size = size.value_or(kDefaultTextSize);
  if (t.type == adNumeric) {
    // DECIMAL alone reads as precision 18 and scale 0, DECIMAL(10) as 10 and 0.
    t.size = size.value_or(18);
    t.scale = scale.value_or(0);
  }
  return t;
}

std::optional<ColumnType> ParseDeclaredType(std::u16string_view declared) {
  const size_t open = declared.find(u'(');
  // Without a parenthesis open is npos, and substr takes the whole text as the name.
  std::u16string_view name = declared.substr(0, open);
  while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
  std::optional<int> size, scale;
  if (open != std::u16string_view::npos) {
    int value = 0, count = 0;
    // An argument is stored only when a comma or closing parenthesis ends it: DECIMAL(10,2) sets
    // the size to 10 at the comma and the scale to 2 at the parenthesis.
    for (size_t i = open + 1; i < declared.size(); ++i) {
      const char16_t c = declared[i];
      if (c >= u'0' && c <= u'9') {
        // A size no int holds belongs to no column Jet can have.
        if (value > (std::numeric_limits<int>::max() - (c - u'0')) / 10) return std::nullopt;
        // Cannot overflow after the check above: from 214748364 a 7 gives 2147483647, the largest
        // int, while an 8 is refused.
        value = value * 10 + (c - u'0');
      } else if (c == u',' || c == u')') {
        (count++ == 0 ? size : scale) = value;
        // Without this reset the 2 of DECIMAL(10,2) would be read as 102.
        value = 0;
        if (c == u')') break;
      }
    }
  }
  // An empty text matches no name and gives nullopt; Recordset::Materialize turns that into
  // adEmpty, and TypeUntypedColumns then picks a type from the values.
  return ParseJetType(name, size, scale);
}

// Every spelling written here must stand in kNames under the same type, or stored columns would
// read back wrongly. The identity flag is not written: a COUNTER comes out as INTEGER and reads
// back as a plain number.
std::u16string DeclaredType(const ColumnType& t) {
  switch (t.type) {
    case adSmallInt: return u"SMALLINT";
    case adInteger: return u"INTEGER";
    case adUnsignedTinyInt: return u"TINYINT";
    case adSingle: return u"SINGLE";
    case adDouble: return u"DOUBLE";
    case adCurrency: return u"CURRENCY";
    case adDate: return u"DATETIME";
    case adBoolean: return u"BIT";
    case adVarWChar: return u"VARCHAR(" + Number(t.size) + u")";
    case adWChar: return u"CHAR(" + Number(t.size) + u")";
    // Written without a size, since LONGTEXT with an argument reads back as VARCHAR.
    case adLongVarWChar: return u"LONGTEXT";
    case adVarBinary: return u"VARBINARY(" + Number(t.size) + u")";
    case adLongVarBinary: return u"LONGBINARY";
    case adGUID: return u"GUID";
    case adNumeric: return u"DECIMAL(" + Number(t.size) + u"," + Number(t.scale) + u")";
    default: return u"";
  }
}

// Decimals report 19 whatever their precision. Memos and long binaries report a fixed maximum, as
// their own size field is not filled in by parsing.
int DefinedSize(const ColumnType& t) {
  switch (t.type) {
    case adUnsignedTinyInt: return 1;
    case adSmallInt: case adBoolean: return 2;
    case adInteger: case adSingle: return 4;
    case adDouble: case adCurrency: case adDate: return 8;
    case adGUID: return 16;
    case adNumeric: return 19;
    case adVarWChar: case adWChar: case adVarBinary: return t.size;
    case adLongVarWChar: return kMemoSize;
    case adLongVarBinary: return kLongBinarySize;
    default: return 0;
  }
}

}  // namespace ado
