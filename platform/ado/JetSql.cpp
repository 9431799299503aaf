#include "ado/JetSql.h"

#include <optional>
#include <vector>

#include "ado/JetOperators.h"
#include "ado/TableDef.h"
#include "ado/TextCompare.h"

namespace ado {
namespace {

// Whether a name stands alone somewhere in the statement (a table or alias
// in its FROM clause), not only as the left part of a dotted name.
bool NamedAlone(const std::vector<Token>& t, const std::vector<size_t>& sig, std::u16string_view name) {
  for (size_t k = 0; k < sig.size(); ++k) {
    const Token& tok = t[sig[k]];
    if (!IsName(tok) || !EqualNoCase(tok.value, name)) continue;
    const bool dottedLeft = k + 1 < sig.size() && IsPunct(t[sig[k + 1]], u".");
    const bool dottedRight = k > 0 && IsPunct(t[sig[k - 1]], u".");
    if (!dottedLeft && !dottedRight) return true;
  }
  return false;
}

void QualifyViewColumns(std::vector<Token>& tokens, const Schema& schema) {
  if (schema.Views().empty()) return;
  std::vector<size_t> sig = Significant(tokens);
  for (size_t k = 0; k + 2 < sig.size(); ++k) {
    Token& left = tokens[sig[k]];
    const Token& dot = tokens[sig[k + 1]];
    const Token& right = tokens[sig[k + 2]];
    if (!IsName(left) || !IsPunct(dot, u".") || !IsName(right)) continue;
    if (sig[k + 2] != sig[k] + 2) continue;  // "a . b" with blanks is not a name
    const std::u16string qualified = left.value + u"." + right.value;
    if (!schema.IsViewColumn(qualified) || NamedAlone(tokens, sig, left.value)) continue;
    left = Token{TokenKind::Bracketed, Bracket(qualified), qualified};
    tokens[sig[k + 1]].text.clear();
    tokens[sig[k + 2]].text.clear();
    k += 2;
  }
}

// "INSERT INTO t (columns) VALUES (...)" or "... SELECT ..." into a table
// whose auto-number counts by an increment other than 1: the engine only
// counts by 1, so each row is given its number explicitly.
void NumberInsertedRows(std::vector<Token>& tokens, const Schema& schema) {
  const std::vector<size_t> sig = Significant(tokens);
  auto at = [&](size_t k) -> Token& { return tokens[sig[k]]; };
  if (sig.size() < 4 || !IsWord(at(0), u"INSERT") || !IsWord(at(1), u"INTO") || !IsName(at(2))) return;
  const TableDef* table = schema.FindTable(at(2).value);
  const ColumnDef* identity = table ? table->Identity() : nullptr;
  if (!identity || table->identityIncrement == 1) return;
  const std::u16string next = u"jet_next_identity(" + Quote(table->name) + u", " +
                              IdentityIncrementText(*table) + u")";
  if (IsWord(at(3), u"DEFAULT")) {
    for (size_t k = 3; k < sig.size(); ++k) at(k).text.clear();
    at(3).text = u"(" + Bracket(identity->name) + u") VALUES (" + next + u")";
    return;
  }
  if (!IsPunct(at(3), u"(")) return;  // every column given in order
  size_t close = 4;
  while (close < sig.size() && !IsPunct(at(close), u")")) {
    if (IsName(at(close)) && EqualNoCase(at(close).value, identity->name)) return;  // the number is given
    ++close;
  }
  if (close + 1 >= sig.size()) return;
  at(close).text = u", " + Bracket(identity->name) + u") SELECT *, " + next + u" FROM (" + at(close + 1).text;
  at(close + 1).text.clear();
  tokens.push_back(Token{TokenKind::Punct, u")", u""});
}

struct Top {
  std::u16string count;
  bool percent = false;
  bool distinct = false;  // the rows counted are the distinct ones
};

// "SELECT [DISTINCT] TOP n [PERCENT]": the words are taken out of the
// statement; nullopt (and nothing taken) elsewhere.
std::optional<Top> TakeTop(std::vector<Token>& tokens, const std::vector<size_t>& sig, size_t k) {
  auto at = [&](size_t i) -> Token& { return tokens[sig[i]]; };
  const bool afterSelect = k == 1 || (k == 2 && (IsWord(at(1), u"DISTINCT") || IsWord(at(1), u"DISTINCTROW") ||
                                                 IsWord(at(1), u"ALL")));
  if (!afterSelect || !IsWord(at(0), u"SELECT") || k + 1 >= sig.size() || at(k + 1).kind != TokenKind::Number)
    return std::nullopt;
  Top top{at(k + 1).text, k + 2 < sig.size() && IsWord(at(k + 2), u"PERCENT"),
          k == 2 && !IsWord(at(1), u"ALL")};
  at(k).text.clear();
  at(k + 1).text.clear();
  if (top.percent) at(k + 2).text.clear();
  return top;
}

// Jet's TOP keeps the rows tied with the last one on the ORDER BY keys, and
// TOP n PERCENT counts n percent of the rows, rounded up. The limit is the
// number of rows ranked within the first n.
std::u16string LimitedToTop(const std::vector<Token>& tokens, const Top& top) {
  size_t from = tokens.size(), order = tokens.size();
  int depth = 0;
  const std::vector<size_t> sig = Significant(tokens);
  for (size_t k = 0; k < sig.size(); ++k) {
    const Token& t = tokens[sig[k]];
    depth += IsPunct(t, u"(") ? 1 : IsPunct(t, u")") ? -1 : 0;
    if (depth != 0) continue;
    if (IsWord(t, u"FROM") && from == tokens.size()) from = sig[k];
    if (IsWord(t, u"ORDER") && k + 1 < sig.size() && IsWord(tokens[sig[k + 1]], u"BY")) order = sig[k];
  }
  auto text = [&](size_t begin, size_t end) {
    return Join(std::vector<Token>(tokens.begin() + static_cast<ptrdiff_t>(begin),
                                   tokens.begin() + static_cast<ptrdiff_t>(end)));
  };
  // With DISTINCT the rows to count and rank are those of the statement
  // itself; else those of its FROM and WHERE, where the ORDER BY keys may
  // name columns the select list leaves out.
  const std::u16string statement = Join(tokens),
                       rows = top.distinct ? u"FROM (" + text(0, order) + u")" : text(from, order);
  std::u16string count = top.count;
  if (top.percent)
    count = u"(SELECT CAST((count(*) * " + top.count + u" + 99) / 100 AS INTEGER) FROM (SELECT 1 " + rows + u"))";
  if (order == tokens.size()) return statement + u" LIMIT " + count;
  const std::u16string keys = text(order, tokens.size());
  return statement + u" LIMIT (SELECT count(*) FROM (SELECT rank() OVER (" + keys + u") AS [$rank] " + rows +
         u") WHERE [$rank] <= " + count + u")";
}

}  // namespace

std::u16string LeadingKeyword(std::u16string_view sql) {
  for (const Token& t : Tokenize(sql))
    if (t.kind != TokenKind::Blank) return t.kind == TokenKind::Word ? FoldCase(t.value) : u"";
  return u"";
}

std::u16string TranslateQuery(std::u16string_view sql, const Schema& schema) {
  return TranslateQuery(Tokenize(sql), schema);
}

std::u16string TranslateQuery(std::vector<Token> source, const Schema& schema) {
  std::vector<Token> tokens = TranslateLiterals(RewriteOperators(std::move(source)));
  const std::vector<size_t> sig = Significant(tokens);
  std::optional<Top> top;
  for (size_t k = 0; k < sig.size(); ++k) {
    Token& t = tokens[sig[k]];
    const bool first = k == 0;
    if (first && IsWord(t, u"DELETE") && k + 1 < sig.size() && IsPunct(tokens[sig[k + 1]], u"*")) {
      tokens[sig[k + 1]].text.clear();  // Jet's "DELETE * FROM t"
    } else if (IsWord(t, u"DISTINCTROW")) {
      t.text = u"DISTINCT";
    } else if (!top && IsWord(t, u"TOP")) {
      top = TakeTop(tokens, sig, k);
    } else if (IsPunct(t, u"@") && k + 2 < sig.size() && IsPunct(tokens[sig[k + 1]], u"@") &&
               IsWord(tokens[sig[k + 2]], u"IDENTITY")) {
      t.text = u"jet_identity()";
      tokens[sig[k + 1]].text.clear();
      tokens[sig[k + 2]].text.clear();
    }
  }
  NumberInsertedRows(tokens, schema);
  QualifyViewColumns(tokens, schema);
  return top ? LimitedToTop(tokens, *top) : Join(tokens);
}

std::u16string UpdatableTable(const std::vector<Token>& tokens, const Schema& schema) {
  const std::vector<size_t> sig = Significant(tokens);
  auto at = [&](size_t k) -> const Token& { return tokens[sig[k]]; };
  if (sig.size() < 4 || !IsWord(at(0), u"SELECT") || !IsPunct(at(1), u"*") || !IsWord(at(2), u"FROM") ||
      !IsName(at(3)))
    return u"";
  const std::u16string table = at(3).value;
  if (!schema.FindTable(table)) return u"";  // a view or nothing
  if (sig.size() == 4) return table;
  if (!IsWord(at(4), u"WHERE") && !IsWord(at(4), u"ORDER")) return u"";
  static const char16_t* const blocking[] = {u"UNION", u"JOIN", u"GROUP", u"HAVING", u"FROM", u"SELECT",
                                             u"DISTINCT", u"INTERSECT", u"EXCEPT", u"LIMIT"};
  for (size_t k = 4; k < sig.size(); ++k)
    for (const char16_t* word : blocking)
      if (IsWord(at(k), word)) return u"";
  return table;
}

}  // namespace ado
