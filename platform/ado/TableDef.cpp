/*
 * Turns a CREATE TABLE text into a TableDef and writes a definition back as SQL for SQLite.
 * ParseCreateTable walks the text with one TokenCursor, hands each entry to the column or the
 * constraint parser, and normalizes last, when the identity column and the keys are both known.
 * CreateSql puts text sizes and identity increments into named checks; ParseColumn reads the
 * increment back and passes over the size check, which is made anew from the column's type.
 * RulesSql gives the triggers that bring Yes/No values to 0 or -1.
 */
#include "ado/TableDef.h"

#include <charconv>
#include <cmath>

#include "ado/Error.h"
#include "ado/OleDate.h"
#include "ado/TextCompare.h"

namespace ado {
namespace {

// "%.17g" with the point SQL reads: the program runs with the user's numeric
// locale, whose comma would split a date and time into two values.
std::u16string NumberText(double value) {
  // The longest result, a sign, 17 digits, a point and an exponent, fits well within 40
  // characters. A whole number comes out without a point, so a size of 50 is written as 50.
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  return std::u16string(buffer, written.ptr);
}

bool EndsColumnClause(const TokenCursor& c) {
  const Token& t = c.Peek();
  if (c.AtEnd() || IsPunct(t, u",") || IsPunct(t, u")")) return true;
  // Only bare words end a clause; the same word in brackets is a name and does not.
  static const char16_t* const keywords[] = {u"NOT", u"NULL", u"PRIMARY", u"UNIQUE", u"CONSTRAINT",
                                             u"REFERENCES", u"WITH", u"COLLATE", u"IDENTITY",
                                             u"AUTOINCREMENT", u"CHECK"};
  for (const char16_t* k : keywords)
    if (IsWord(t, k)) return true;
  return false;
}

// The text after DEFAULT up to the next clause; empty when nothing follows
// (ADO callers write "DEFAULT " with an empty default text).
std::optional<std::u16string> ParseDefault(TokenCursor& c) {
  // Inside parentheses commas and keywords belong to the default, so the clause can end only at
  // depth 0. A blank is put between tokens, which makes n tokens a list of 2n - 1: Now() is
  // counted below as five, with its parentheses at positions 2 and 4.
  std::vector<Token> tokens;
  int depth = 0;
  while (!c.AtEnd() && (depth > 0 || !EndsColumnClause(c))) {
    const Token& t = c.Next();
    if (IsPunct(t, u"(")) ++depth;
    if (IsPunct(t, u")")) --depth;
    if (!tokens.empty()) tokens.push_back(Token{TokenKind::Blank, u" ", u""});
    tokens.push_back(t);
  }
  if (tokens.empty()) return std::nullopt;
  if (tokens.size() == 1 && IsWord(tokens[0], u"NULL")) return std::nullopt;
  // Jet's date functions as OLE dates (julian day 2415018.5 is day 0).
  if (tokens.size() == 5 && IsPunct(tokens[2], u"(") && IsPunct(tokens[4], u")")) {
    if (IsWord(tokens[0], u"Now")) return u"(julianday('now','localtime') - 2415018.5)";
    if (IsWord(tokens[0], u"Date")) return u"(julianday('now','localtime','start of day') - 2415018.5)";
  }
  tokens = TranslateLiterals(std::move(tokens));
  const std::u16string text = Join(tokens);
  // SQLite takes a bare literal or a signed number after DEFAULT, but any other expression must be
  // in parentheses. TRUE has become the single number token -1 by now, so it counts as a literal.
  const bool literal = tokens.size() == 1 && tokens[0].kind != TokenKind::Word;
  const bool signedNumber = tokens.size() == 3 && tokens[2].kind == TokenKind::Number &&
                            (IsPunct(tokens[0], u"-") || IsPunct(tokens[0], u"+"));
  return literal || signedNumber ? text : u"(" + text + u")";
}

std::vector<std::u16string> ParseColumnList(TokenCursor& c) {
  std::vector<std::u16string> columns;
  c.ExpectPunct(u"(");
  do {
    columns.push_back(c.ExpectName());
    // The direction is read and dropped; the definition keeps only the names.
    c.Accept(u"ASC") || c.Accept(u"DESC");
  } while (c.AcceptPunct(u","));
  c.ExpectPunct(u")");
  return columns;
}

// The rest of a REFERENCES clause, kept as written.
std::u16string ParseReferences(TokenCursor& c) {
  const size_t start = c.Position();
  c.Expect(u"REFERENCES");
  c.ExpectName();
  if (IsPunct(c.Peek(), u"(")) c.TakeGroup();
  while (c.Accept(u"ON")) {
    c.Next();
    c.Next();
    // Two tokens cover ON DELETE CASCADE. SET NULL, SET DEFAULT and NO ACTION have one word more,
    // which must be taken here or the column parser would read that NULL or DEFAULT as a clause of
    // its own.
    if (IsWord(c.Peek(), u"NULL") || IsWord(c.Peek(), u"DEFAULT") || IsWord(c.Peek(), u"ACTION")) c.Next();
  }
  return c.TextFrom(start);
}

ColumnType ParseType(TokenCursor& c) {
  std::u16string name = c.ExpectName();
  // The one type name of two words; the second is taken here so that it is not left over as an
  // unknown clause.
  if (EqualNoCase(name, u"CHARACTER") && c.Accept(u"VARYING")) name = u"CHARACTER VARYING";
  std::optional<int> size, scale;
  if (c.AcceptPunct(u"(")) {
    size = c.ExpectInteger();
    if (c.AcceptPunct(u",")) scale = c.ExpectInteger();
    c.ExpectPunct(u")");
  }
  auto type = ParseJetType(name, size, scale);
  if (!type) c.Fail();
  return *type;
}

// "(seed, increment)" after COUNTER, AUTOINCREMENT or IDENTITY.
void ParseIdentityArguments(TokenCursor& c, TableDef* table) {
  // Without parentheses nothing is read and the table keeps the seed and increment it has.
  if (!IsPunct(c.Peek(), u"(")) return;
  c.ExpectPunct(u"(");
  const int seed = c.ExpectInteger();
  int increment = 1;
  if (c.AcceptPunct(u",")) increment = c.ExpectInteger();
  c.ExpectPunct(u")");
  // New numbers step away from the seed: upward, or downward for a negative increment.
  if (increment == 0) c.Fail();
  // A column parsed on its own has no table to hold the numbers, but they are still read and
  // checked.
  if (!table) return;
  table->identitySeed = seed;
  table->identityIncrement = increment;
}

// The stored form of an increment other than 1: a check that always holds,
// named so that the definition reads back with its increment.
std::u16string IncrementCheck(const TableDef& table) {
  // The comparison follows the sign so that the check is true for each row: 5 gives CHECK (5 > 0)
  // and -2 gives CHECK (-2 < 0).
  const char16_t* holds = table.identityIncrement > 0 ? u" > 0)" : u" < 0)";
  return u"CONSTRAINT [" + std::u16string(kIncrementConstraint) + u"] CHECK (" + IdentityIncrementText(table) + holds;
}

std::optional<int64_t> IncrementOf(std::u16string_view check) {
  const std::vector<Token> tokens = Tokenize(check);
  const std::vector<size_t> sig = Significant(tokens);
  // Position 0 is the opening parenthesis. In (-2 < 0) the minus is a token of its own, so the
  // number is found at position 2 and negated; a check with no number there gives nullopt.
  size_t at = 1;
  const bool negative = at < sig.size() && IsPunct(tokens[sig[at]], u"-");
  if (negative) ++at;
  if (at >= sig.size() || tokens[sig[at]].kind != TokenKind::Number) return std::nullopt;
  // A number token holds only ASCII characters, so narrowing it loses nothing.
  const int64_t magnitude = std::stoll(std::string(tokens[sig[at]].value.begin(), tokens[sig[at]].value.end()));
  return negative ? -magnitude : magnitude;
}

// Reads one column with its clauses in whatever order they come. Keys, unique and foreign key
// clauses go to the table's constraints; with a null table they are read and dropped, except that
// a primary key on an identity column is kept in the column itself.
ColumnDef ParseColumn(TokenCursor& c, TableDef* table) {
  ColumnDef col;
  col.name = c.ExpectName();
  const bool counter = IsWord(c.Peek(), u"COUNTER") || IsWord(c.Peek(), u"AUTOINCREMENT") ||
                       IsWord(c.Peek(), u"IDENTITY");
  if (counter) {
    // The result is used directly, so ParseJetType has to know all three names tested above.
    col.type = *ParseJetType(c.ExpectName());
    ParseIdentityArguments(c, table);  // "COUNTER(seed, increment)", not a size
  } else {
    col.type = ParseType(c);
  }
  bool primaryKey = false;
  std::u16string keyName;
  for (;;) {
    // Fresh for each turn: a constraint name belongs only to the clause right after it.
    std::u16string constraintName;
    if (c.Accept(u"CONSTRAINT")) constraintName = c.ExpectName();
    if (c.Accept(u"NOT")) {
      c.Expect(u"NULL");
      col.notNull = true;
    } else if (c.Accept(u"NULL")) {
      col.notNull = false;
    } else if (c.Accept(u"DEFAULT")) {
      col.defaultSql = ParseDefault(c);
    } else if (c.Accept(u"PRIMARY")) {
      c.Expect(u"KEY");
      c.Accept(u"ASC") || c.Accept(u"DESC");
      primaryKey = true;
      keyName = constraintName;
    } else if (c.Accept(u"UNIQUE")) {
      if (table) table->constraints.push_back({ConstraintDef::Unique, constraintName, {col.name}, {}});
    } else if (c.Accept(u"IDENTITY") || c.Accept(u"AUTOINCREMENT")) {
      // Also the way back for a stored identity column: CreateSql writes INTEGER PRIMARY KEY
      // AUTOINCREMENT, and this word is what tells it from a plain integer key.
      col.type.identity = true;
      col.type.type = adInteger;
      ParseIdentityArguments(c, table);
    } else if (IsWord(c.Peek(), u"REFERENCES")) {
      const std::u16string tail = ParseReferences(c);
      if (table) table->constraints.push_back({ConstraintDef::ForeignKey, constraintName, {col.name}, tail});
    } else if (c.Accept(u"WITH")) {
      c.Accept(u"COMPRESSION") || c.Accept(u"COMP");
    } else if (c.Accept(u"COLLATE")) {
      // The collation is not kept, because CreateSql gives text columns NOCASE.
      c.ExpectName();
    } else if (IsWord(c.Peek(), u"CHECK")) {
      c.Next();
      // Only the increment check carries something to read back. The size check is passed over,
      // since CreateSql derives it again from the type.
      const std::u16string check = c.TakeGroup();
      if (table && EqualNoCase(constraintName, kIncrementConstraint))
        table->identityIncrement = IncrementOf(check).value_or(1);
    } else {
      // A name with no known clause after it is an error. Without a name the column simply ends
      // here, and the caller looks for the comma or the closing parenthesis.
      if (!constraintName.empty()) c.Fail();
      break;
    }
  }
  // Decided after the loop because AUTOINCREMENT may follow PRIMARY KEY and make the column an
  // identity only then.
  if (primaryKey && col.type.identity) {
    col.keyName = keyName.empty() ? u"PrimaryKey" : keyName;
  } else if (primaryKey && table) {
    table->constraints.push_back({ConstraintDef::PrimaryKey, keyName.empty() ? u"PrimaryKey" : keyName,
                                  {col.name}, {}});
  }
  return col;
}

// A sized text column refuses a longer text whatever writes it, as Jet's
// own columns do; the engine's error is turned into Jet's "field too small".
// Jet counts UTF-16 units: a character outside the Basic Multilingual Plane
// counts two. The check holds texts of at most the size in characters and
// either at most the size in bytes (a byte or more per unit) or without
// more characters beyond the plane than the size leaves room for, found by
// a GLOB pattern repeating the range that many times plus one. Plain SQL,
// so that every SQLite still writes the file.
std::u16string SizeCheck(const ColumnDef& col) {
  // With size 4, two characters beyond the plane have length 2 and 8 bytes; the pattern asks for 4
  // - 2 + 1 = 3 such characters, does not match, and the text passes with 4 units. Three of them
  // have length 3, the pattern asks for 2, matches, and the text is refused. A NULL makes the
  // check NULL, which SQLite accepts.
  if (col.type.type != adVarWChar && col.type.type != adWChar) return u"";
  const std::u16string column = Bracket(col.name), size = NumberText(col.type.size);
  return u"CONSTRAINT [" + std::u16string(kSizeConstraint) + u"] CHECK (length(" + column + u") <= " + size +
         u" AND (length(CAST(" + column + u" AS BLOB)) <= " + size + u" OR NOT " + column +
         u" GLOB replace(printf('%.*c', " + size + u" - length(" + column +
         u") + 1, 'x'), 'x', '*[\U00010000-\U0010FFFF]') || '*'))";
}

// True when at least one flag holds something other than 0 or -1. NULL NOT IN (0, -1) is NULL, so
// an empty flag alone does not start the trigger.
std::u16string YesNoCondition(const std::vector<const ColumnDef*>& flags) {
  std::u16string when;
  for (const ColumnDef* col : flags)
    when += (when.empty() ? u"" : u" OR ") + (u"NEW." + Bracket(col->name)) + u" NOT IN (0, -1)";
  return when;
}

}  // namespace

// Replaces each token by exactly one other, so the count and positions of the list stay valid for
// the caller. Bracketed names are left alone, [True] among them.
std::vector<Token> TranslateLiterals(std::vector<Token> tokens) {
  for (Token& t : tokens) {
    if (IsWord(t, u"TRUE")) {
      t = Token{TokenKind::Number, u"-1", u"-1"};
    } else if (IsWord(t, u"FALSE")) {
      t = Token{TokenKind::Number, u"0", u"0"};
    } else if (t.kind == TokenKind::DoubleString) {
      // SQLite reads double quotes as an identifier first, so the text is written again in single
      // quotes.
      t = Token{TokenKind::String, Quote(t.value), t.value};
    } else if (t.kind == TokenKind::Date) {
      const auto date = ParseDateText(t.value);
      if (!date) RaiseError(kErrSyntax, u"Syntax error in date in query expression '" + t.text + u"'.");
      t = Token{TokenKind::Number, NumberText(*date), NumberText(*date)};
    } else if (IsPunct(t, u"&")) {
      // In Jet & joins texts; in SQLite it is the bitwise AND, and || does the joining.
      t = Token{TokenKind::Punct, u"||", u""};
    }
  }
  return tokens;
}

std::u16string TranslateLiterals(std::u16string_view sql) { return Join(TranslateLiterals(Tokenize(sql))); }

// Tells a table constraint from a column at the start of an entry. A column named by one of these
// words must therefore be in brackets.
bool StartsConstraint(const TokenCursor& c) {
  const Token& t = c.Peek();
  return IsWord(t, u"CONSTRAINT") || IsWord(t, u"PRIMARY") || IsWord(t, u"UNIQUE") || IsWord(t, u"FOREIGN") ||
         IsWord(t, u"CHECK");
}

// The caller has already read CONSTRAINT and the name, which may be empty; the cursor must stand
// on the word for the kind.
ConstraintDef ParseConstraint(TokenCursor& c, std::u16string name) {
  ConstraintDef def;
  def.name = std::move(name);
  if (c.Accept(u"PRIMARY")) {
    c.Expect(u"KEY");
    def.kind = ConstraintDef::PrimaryKey;
    def.columns = ParseColumnList(c);
  } else if (c.Accept(u"UNIQUE")) {
    def.kind = ConstraintDef::Unique;
    def.columns = ParseColumnList(c);
  } else if (c.Accept(u"FOREIGN")) {
    c.Expect(u"KEY");
    def.kind = ConstraintDef::ForeignKey;
    def.columns = ParseColumnList(c);
    def.tail = ParseReferences(c);
  } else if (c.Accept(u"CHECK")) {
    def.kind = ConstraintDef::Check;
    // Keeps the word CHECK in the tail, as CreateSql writes the tail of a check with nothing in
    // front but its name.
    def.tail = u"CHECK " + c.TakeGroup();
  } else {
    c.Fail();
  }
  return def;
}

ColumnDef ParseColumnDef(TokenCursor& cursor) { return ParseColumn(cursor, nullptr); }

TableDef ParseCreateTable(std::u16string_view sql) {
  TokenCursor c(sql);
  c.Expect(u"CREATE");
  c.Accept(u"TEMPORARY") || c.Accept(u"TEMP");
  c.Expect(u"TABLE");
  TableDef table;
  table.name = c.ExpectName();
  c.ExpectPunct(u"(");
  do {
    if (StartsConstraint(c)) {
      std::u16string name;
      if (c.Accept(u"CONSTRAINT")) name = c.ExpectName();
      table.constraints.push_back(ParseConstraint(c, std::move(name)));
    } else {
      table.columns.push_back(ParseColumn(c, &table));
    }
  } while (c.AcceptPunct(u","));
  c.ExpectPunct(u")");
  // Anything after the closing parenthesis, such as WITHOUT ROWID, is refused. Schema::Parse
  // catches the error and builds the definition from the engine's column list instead.
  if (!c.AtEnd()) c.Fail();
  table.Normalize();
  return table;
}

ColumnDef* TableDef::FindColumn(std::u16string_view column) {
  // The pointer leads into the columns vector and does not outlive a change to its length.
  for (ColumnDef& c : columns)
    if (EqualNoCase(c.name, column)) return &c;
  return nullptr;
}

const ColumnDef* TableDef::FindColumn(std::u16string_view column) const {
  // The other overload only searches, so casting the const away changes nothing.
  return const_cast<TableDef*>(this)->FindColumn(column);
}

const ColumnDef* TableDef::Identity() const {
  for (const ColumnDef& c : columns)
    if (c.type.identity) return &c;
  return nullptr;
}

void TableDef::Normalize() {
  // One identity column at most: it becomes the row id.
  bool seen = false;
  for (ColumnDef& c : columns) {
    // The first identity column wins; a later one keeps its type but becomes an ordinary column.
    if (c.type.identity && seen) c.type.identity = false;
    seen = seen || c.type.identity;
  }
  ColumnDef* identity = nullptr;
  for (ColumnDef& c : columns)
    if (c.type.identity) identity = &c;
  // With no identity column the primary key stays an ordinary constraint.
  if (!identity) return;
  for (auto it = constraints.begin(); it != constraints.end(); ++it) {
    if (it->kind != ConstraintDef::PrimaryKey) continue;
    // A key over the identity column alone moves into the column: PRIMARY KEY (Id) leaves the
    // constraints and its name becomes the column's keyName. SQLite allows one primary key and
    // AUTOINCREMENT needs it on the column, so a key over (Id, Line) becomes UNIQUE instead.
    if (it->columns.size() == 1 && EqualNoCase(it->columns[0], identity->name)) {
      identity->keyName = it->name;
      constraints.erase(it);
    } else {
      // The row id takes the key; a key over other columns stays unique.
      it->kind = ConstraintDef::Unique;
    }
    // Has to leave the loop at once, because the erase above made the iterator invalid.
    return;
  }
}

std::u16string TableDef::CreateSql() const { return CreateSql(name); }

std::u16string TableDef::CreateSql(std::u16string_view tableName) const {
  // SQLite lets NULL into the columns of a primary key that is not the row id, so CreateSql writes
  // NOT NULL for them explicitly.
  auto inPrimaryKey = [&](const ColumnDef& col) {
    for (const ConstraintDef& k : constraints)
      if (k.kind == ConstraintDef::PrimaryKey)
        for (const auto& name : k.columns)
          if (EqualNoCase(name, col.name)) return true;
    return false;
  };
  std::u16string sql = u"CREATE TABLE " + Bracket(tableName) + u" (";
  bool first = true;
  for (const ColumnDef& col : columns) {
    sql += first ? u"" : u", ";
    first = false;
    sql += Bracket(col.name) + u" ";
    if (col.type.identity) {
      // The type must be exactly INTEGER for SQLite to make the column the row id and to accept
      // AUTOINCREMENT.
      sql += u"INTEGER";
      if (!col.keyName.empty()) sql += u" CONSTRAINT " + Bracket(col.keyName);
      sql += u" PRIMARY KEY AUTOINCREMENT";
      if (identityIncrement != 1) sql += u" " + IncrementCheck(*this);
      // The clauses below, NOT NULL and DEFAULT among them, are not written for an identity
      // column, as the row id is never NULL and numbers itself.
      continue;
    }
    sql += DeclaredType(col.type);
    if (col.notNull || inPrimaryKey(col)) sql += u" NOT NULL";
    if (col.defaultSql) sql += u" DEFAULT " + *col.defaultSql;
    // Makes comparisons, and with them unique keys, ignore the case of ASCII letters.
    if (col.type.IsText()) sql += u" COLLATE NOCASE";
    if (const std::u16string limit = SizeCheck(col); !limit.empty()) sql += u" " + limit;
  }
  for (const ConstraintDef& k : constraints) {
    sql += u", ";
    if (!k.name.empty()) sql += u"CONSTRAINT " + Bracket(k.name) + u" ";
    if (k.kind == ConstraintDef::Check) {
      sql += k.tail;
      continue;
    }
    // Indexed by the kind, so the texts must stay in the order of the enum's values; Check has no
    // entry and has to be dealt with before.
    static const char16_t* const kinds[] = {u"PRIMARY KEY (", u"UNIQUE (", u"FOREIGN KEY ("};
    sql += kinds[k.kind];
    for (size_t i = 0; i < k.columns.size(); ++i) sql += (i ? u", " : u"") + Bracket(k.columns[i]);
    sql += u")";
    if (k.kind == ConstraintDef::ForeignKey) sql += u" " + k.tail;
  }
  return sql + u")";
}

std::u16string TableDef::RuleName() const { return name + u"$YesNo"; }

std::vector<std::u16string> TableDef::RulesSql() const {
  // A table without Yes/No columns needs no triggers and gives an empty list.
  std::vector<const ColumnDef*> flags;
  for (const ColumnDef& col : columns)
    if (col.type.type == adBoolean) flags.push_back(&col);
  if (flags.empty()) return {};
  // Jet stores every true Yes/No as -1; a statement may write any non-zero.
  std::u16string set, names;
  for (const ColumnDef* col : flags) {
    const std::u16string column = Bracket(col->name);
    // A 5 becomes -1 and 0 stays 0. For NULL the comparison is not true, so ELSE writes the NULL
    // back.
    set += (set.empty() ? u"" : u", ") + column + u" = CASE WHEN " + column + u" <> 0 THEN -1 ELSE " + column +
           u" END";
    names += (names.empty() ? u"" : u", ") + column;
  }
  // The update touches only the row just written. Afterwards its flags are 0, -1 or NULL, so the
  // WHEN condition is false and the trigger does not set itself off again.
  const std::u16string body = u" WHEN " + YesNoCondition(flags) + u" BEGIN UPDATE " + Bracket(name) + u" SET " +
                              set + u" WHERE _ROWID_ = NEW._ROWID_; END";
  // Both triggers share one body. The second runs only for statements that set a Yes/No column,
  // which spares other updates the test.
  return {u"CREATE TRIGGER " + Bracket(RuleName() + u"Insert") + u" AFTER INSERT ON " + Bracket(name) + body,
          u"CREATE TRIGGER " + Bracket(RuleName() + u"Update") + u" AFTER UPDATE OF " + names + u" ON " +
              Bracket(name) + body};
}

std::u16string LowestIdentityEntry(std::u16string_view table) { return std::u16string(table) + u"!Lowest"; }

std::u16string IdentityIncrementText(const TableDef& table) {
  // A whole number is written without a point or exponent, 5 as 5, which is the form IncrementOf
  // reads back.
  return NumberText(static_cast<double>(table.identityIncrement));
}

}  // namespace ado
