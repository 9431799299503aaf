// The definition of one table: what CREATE TABLE in Jet SQL says, and what
// the stored SQLite schema says (written in a form this parser reads back).
// ALTER TABLE statements that SQLite cannot run are carried out by changing
// this definition and rebuilding the table from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/JetType.h"
#include "ado/TokenCursor.h"

namespace ado {

struct ColumnDef {
  std::u16string name;
  ColumnType type;
  bool notNull = false;
  std::optional<std::u16string> defaultSql;  // SQLite expression text
  std::u16string keyName;  // an identity column's primary key constraint name
};

struct ConstraintDef {
  enum Kind { PrimaryKey, Unique, ForeignKey, Check };
  Kind kind = PrimaryKey;
  std::u16string name;
  std::vector<std::u16string> columns;
  std::u16string tail;  // "REFERENCES ..." or the CHECK group, as written
};

struct TableDef {
  std::u16string name;
  std::vector<ColumnDef> columns;
  std::vector<ConstraintDef> constraints;
  std::optional<int64_t> identitySeed;  // IDENTITY(seed, increment) in the statement
  int64_t identityIncrement = 1;

  ColumnDef* FindColumn(std::u16string_view column);
  const ColumnDef* FindColumn(std::u16string_view column) const;
  const ColumnDef* Identity() const;
  // Folds a primary key on the identity column into that column, the only
  // form SQLite gives an auto-number to.
  void Normalize();
  std::u16string CreateSql() const;
  std::u16string CreateSql(std::u16string_view tableName) const;
  // The triggers that make the table store Yes/No values as Jet does, and
  // the prefix of their names.
  std::vector<std::u16string> RulesSql() const;
  std::u16string RuleName() const;
};

std::u16string IdentityIncrementText(const TableDef& table);

// The entry of the engine's sequence table that keeps the lowest number an
// auto-number counting down has given, so that it never gives a number
// twice, even when the rows with the lowest numbers are deleted. A table
// name cannot hold '!', so no table has this entry's name.
std::u16string LowestIdentityEntry(std::u16string_view table);

// The name of the check that holds a text column to its defined size.
inline constexpr char16_t kSizeConstraint[] = u"FieldSize";
// The name of the check that carries an auto-number's increment.
inline constexpr char16_t kIncrementConstraint[] = u"Increment";

// CREATE TABLE name (...) in Jet SQL or as stored.
TableDef ParseCreateTable(std::u16string_view sql);
// One column definition ("[X] VARCHAR(50) NOT NULL DEFAULT 'a'").
ColumnDef ParseColumnDef(TokenCursor& cursor);
// A table constraint after its CONSTRAINT name or without one.
ConstraintDef ParseConstraint(TokenCursor& cursor, std::u16string name);
bool StartsConstraint(const TokenCursor& cursor);

// Literal forms of Jet SQL that SQLite reads otherwise: TRUE/FALSE (stored as
// -1 and 0, as Jet does), "double-quoted" strings, #dates#, '&' joins.
std::vector<Token> TranslateLiterals(std::vector<Token> tokens);
std::u16string TranslateLiterals(std::u16string_view sql);

}  // namespace ado
