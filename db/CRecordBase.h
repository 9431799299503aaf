// The common ground of the record classes. Every table is declared once, as
// a list of columns (kind, name, default); the same list makes the class's
// members with their starting values, its field exchange, and the column
// table from which the empty database templates are generated, so the
// record classes and the schema cannot drift apart.
//
// A column list is a macro taking three column macros:
//   C(kind, Name, default)  a column [Name] held in the member Name; for a
//                           Text column the third value is its width
//                           (0: the standard width);
//   Q(kind, Table, Name)    a column of a stored query that carries its
//                           table's name, [Table.Name], in Table_Name;
//   A(kind, Name, count)    columns [Name1] .. [Name<count>] held in the
//                           array Name[count].
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "db/CADORecordset.h"

namespace rec {

// The kinds of column: what the member is, how it is exchanged and what
// the column is in the template.
enum class Kind : uint8_t {
  Int,     // 32-bit integer, always written
  Key,     // auto-numbered key, left out on store when skipKeyOnStore is set
  Auto,    // auto-numbered key, never written
  Short,   // 16-bit integer
  Byte,    // 8-bit unsigned integer
  Bool,    // yes/no in a 32-bit flag
  Single,  // single-precision member and column, exchanged as a double
  Double,  // double
  Text,    // text of the standard width
  Memo,    // long text
  Date,    // date-time
};

// Member types of the kinds, named after them for the column macros.
using Int = int;
using Key = int;
using Auto = int;
using Short = short;
using Byte = BYTE;
using Bool = BOOL;
using Single = float;
using Double = double;
using Text = CString;
using Memo = CString;
using Date = COleDateTime;

// Width of every text column of the templates: the widest text that Jet
// keeps inside a row. Longer texts (notes, histories) are Memo columns.
constexpr int kTextColumnSize = 255;

// One entry of a column list.
struct Column {
  Kind kind;
  const char16_t* name;
  double initial;                // the constructor's value of a number column
  int count = 1;                 // columns Name1 .. NameN for an array member
  const char16_t* table = nullptr;  // the source table of a qualified query column
};

// The width of a Text column.
constexpr int TextWidth(const Column& column) {
  return column.initial > 0 ? static_cast<int>(column.initial) : kTextColumnSize;
}

// The starting value of a member: the declared number for numbers; text
// starts empty and a date at 0 (30 December 1899) with the status valid.
template <class T>
T Initial(double value) {
  if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<T>(value);
  } else {
    return T();
  }
}

}  // namespace rec

class CRecordBase : public CADORecordset {
 public:
  explicit CRecordBase(CADODatabase* database, bool skipKeyOnStore = false)
      : CADORecordset(database), m_bSkipKeyOnStore(skipKeyOnStore) {}

  // No record class filters its table by default.
  virtual CString GetDefaultCriteria() { return CString(); }

 protected:
  void ExchangeInt(bool& load, LPCTSTR column, int* member) { BindInt(&load, column, member, false); }
  void ExchangeKey(bool& load, LPCTSTR column, int* member) { BindInt(&load, column, member, m_bSkipKeyOnStore); }
  void ExchangeAuto(bool& load, LPCTSTR column, int* member) { BindInt(&load, column, member, true); }
  void ExchangeShort(bool& load, LPCTSTR column, short* member) { BindShort(&load, column, member); }
  void ExchangeByte(bool& load, LPCTSTR column, BYTE* member) { BindByte(&load, column, member); }
  void ExchangeBool(bool& load, LPCTSTR column, BOOL* member) { BindBool(&load, column, member); }
  void ExchangeSingle(bool& load, LPCTSTR column, float* member) { BindDouble(&load, column, member); }
  void ExchangeDouble(bool& load, LPCTSTR column, double* member) { BindReal(&load, column, member); }
  void ExchangeText(bool& load, LPCTSTR column, CString* member) { BindString(&load, column, member); }
  void ExchangeMemo(bool& load, LPCTSTR column, CString* member) { BindString(&load, column, member); }
  void ExchangeDate(bool& load, LPCTSTR column, COleDateTime* member) { BindDateTime(&load, column, member); }

  // "Name<number>" and "[Name<number>]": the columns of an array member.
  static std::u16string NumberedName(const char16_t* name, int number);
  static CString NumberedColumn(const char16_t* name, int number);

  bool m_bSkipKeyOnStore;
};

// Members, column table and column visitor of a record class.
#define AURELON_REC_MEMBER_C(kind, name, initial) rec::kind name = rec::Initial<rec::kind>(initial);
#define AURELON_REC_MEMBER_Q(kind, table, name) rec::kind table##_##name = rec::kind();
#define AURELON_REC_MEMBER_A(kind, name, count) rec::kind name[count] = {};

#define AURELON_REC_VISIT_C(kind, name, initial) visit(rec::Kind::kind, u"" #name, name);
#define AURELON_REC_VISIT_Q(kind, table, name) visit(rec::Kind::kind, u"" #table "." #name, table##_##name);
#define AURELON_REC_VISIT_A(kind, name, count) \
  for (int i = 0; i < count; ++i) visit(rec::Kind::kind, NumberedName(u"" #name, i + 1).c_str(), name[i]);

#define AURELON_RECORD_DECLARE(COLUMNS)                                     \
  COLUMNS(AURELON_REC_MEMBER_C, AURELON_REC_MEMBER_Q, AURELON_REC_MEMBER_A) \
  static const char16_t* const kTableName;                                  \
  static std::span<const rec::Column> Columns();                            \
  CString GetTableName() override;                                          \
  void DoFieldExchange(bool& load) override;                                \
  /* Calls visit(kind, column name, member) for every column, in order. */  \
  template <class Visit>                                                    \
  void VisitColumns(Visit&& visit) {                                        \
    COLUMNS(AURELON_REC_VISIT_C, AURELON_REC_VISIT_Q, AURELON_REC_VISIT_A)  \
  }

// Definitions, in the source file of the class's database.
#define AURELON_REC_ENTRY_C(kind, name, initial) {rec::Kind::kind, u"" #name, static_cast<double>(initial)},
#define AURELON_REC_ENTRY_Q(kind, table, name) {rec::Kind::kind, u"" #name, 0, 1, u"" #table},
// A text array's columns are channel descriptions, 50 wide as the screen
// upgrade makes them.
#define AURELON_REC_ENTRY_A(kind, name, count) \
  {rec::Kind::kind, u"" #name, rec::Kind::kind == rec::Kind::Text ? 50.0 : 0.0, count},

#define AURELON_REC_BIND_C(kind, name, initial) Exchange##kind(load, u"[" #name "]", &name);
#define AURELON_REC_BIND_Q(kind, table, name) Exchange##kind(load, u"[" #table "." #name "]", &table##_##name);
#define AURELON_REC_BIND_A(kind, name, count) \
  for (int i = 0; i < count; ++i) Exchange##kind(load, NumberedColumn(u"" #name, i + 1), &name[i]);

#define AURELON_RECORD_DEFINE(CLASS, TABLE, COLUMNS)                                                 \
  const char16_t* const CLASS::kTableName = u"" TABLE;                                              \
  std::span<const rec::Column> CLASS::Columns() {                                                   \
    static const rec::Column columns[] = {                                                          \
        COLUMNS(AURELON_REC_ENTRY_C, AURELON_REC_ENTRY_Q, AURELON_REC_ENTRY_A)};                    \
    return columns;                                                                                 \
  }                                                                                                 \
  CString CLASS::GetTableName() { return CString(u"[" TABLE "]"); }                                 \
  void CLASS::DoFieldExchange(bool& load) { COLUMNS(AURELON_REC_BIND_C, AURELON_REC_BIND_Q, AURELON_REC_BIND_A) }
