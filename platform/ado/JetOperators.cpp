#include "ado/JetOperators.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "ado/Coerce.h"

namespace ado {
namespace {

// Jet's precedence of the operators that matter here.
constexpr int kOr = 1;
constexpr int kAnd = 2;
constexpr int kNot = 3;
constexpr int kComparison = 4;
constexpr int kConcatenation = 5;
constexpr int kAddition = 6;

struct Item {
  enum Kind { Operand, Operator, Boundary, Blank } kind;
  std::vector<Token> tokens;
  int precedence = 0;
  bool callable = false;  // a bare word that a parenthesised group may follow
  bool value = false;     // in a select list, a VALUES list or after SET's "="
  // A comparison written with words: LIKE, IN, IS, BETWEEN and the AND that
  // ends BETWEEN's lower bound.
  enum Word { NoWord, Keyword, Between, BetweenAnd } word = NoWord;
};

bool IsKeyword(const Token& t) {
  static const char16_t* const keywords[] = {
      u"SELECT", u"FROM",  u"WHERE",  u"AND",    u"OR",     u"NOT",   u"AS",     u"ON",       u"JOIN",
      u"INNER",  u"LEFT",  u"RIGHT",  u"OUTER",  u"CROSS",  u"BY",    u"ORDER",  u"GROUP",    u"HAVING",
      u"UNION",  u"ALL",   u"DISTINCT", u"DISTINCTROW", u"TOP", u"PERCENT", u"LIKE", u"IS", u"IN",
      u"BETWEEN", u"EXISTS", u"VALUES", u"SET", u"INTO", u"INSERT", u"UPDATE", u"DELETE", u"CASE", u"WHEN",
      u"THEN",   u"ELSE",  u"END",    u"ASC",    u"DESC",   u"LIMIT", u"ESCAPE", u"COLLATE",  u"WITH"};
  for (const char16_t* k : keywords)
    if (IsWord(t, k)) return true;
  return false;
}

int PrecedenceOf(const Token& t) {
  if (IsWord(t, u"MOD")) return 7;
  if (t.kind != TokenKind::Punct) return 0;
  static const std::pair<const char16_t*, int> ops[] = {
      {u"^", 10}, {u"*", 9}, {u"/", 9}, {u"\\", 8}, {u"+", kAddition}, {u"-", kAddition}, {u"&", kConcatenation},
      {u"=", kComparison}, {u"<", kComparison}, {u">", kComparison}, {u"<=", kComparison}, {u">=", kComparison},
      {u"<>", kComparison}, {u"!=", kComparison}};
  for (const auto& [text, precedence] : ops)
    if (t.text == text) return precedence;
  return 0;
}

// The comparisons written with words, each with NOT before it where Jet
// allows one ("x NOT LIKE y", "x IS NOT NULL").
bool IsComparisonWord(const Token& t) {
  return IsWord(t, u"LIKE") || IsWord(t, u"IN") || IsWord(t, u"BETWEEN") || IsWord(t, u"IS");
}

// AND, OR and NOT are operators only among values; elsewhere SQLite's own
// logic is right and they stay keywords.
int LogicalPrecedenceOf(const Token& t) {
  if (IsWord(t, u"OR")) return kOr;
  if (IsWord(t, u"AND")) return kAnd;
  if (IsWord(t, u"NOT")) return kNot;
  return 0;
}

bool IsSign(const Item& item) {
  return item.kind == Item::Operator && item.tokens.size() == 1 &&
         (IsPunct(item.tokens[0], u"+") || IsPunct(item.tokens[0], u"-"));
}

Token Punct(const char16_t* text) { return Token{TokenKind::Punct, text, u""}; }

// Splits a statement into items level by level: a parenthesised group is
// rewritten on its own and becomes one operand (with the function name
// before it, if any).
class Reader {
 public:
  explicit Reader(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::vector<Token> Run() {
    std::vector<Token> out;
    while (i_ < t_.size()) {
      for (Item& item : Rewrite(Level(false))) Append(out, item.tokens);
      if (i_ < t_.size()) out.push_back(t_[i_++]);  // a stray ")"
    }
    return out;
  }

 private:
  static void Append(std::vector<Token>& to, const std::vector<Token>& from) {
    to.insert(to.end(), from.begin(), from.end());
  }

  // The next non-blank token from position i.
  const Token* NextSignificant(size_t i) const {
    while (i < t_.size() && t_[i].kind == TokenKind::Blank) ++i;
    return i < t_.size() ? &t_[i] : nullptr;
  }

  // A word comparison starting at the token just read (NOT, LIKE, IN, IS or
  // BETWEEN), with the words that belong to it.
  std::optional<Item> ComparisonWord(const Token& t) {
    const Token* next = NextSignificant(i_);
    const bool notBefore = IsWord(t, u"NOT") && next && IsComparisonWord(*next) && !IsWord(*next, u"IS");
    if (!notBefore && !IsComparisonWord(t)) return std::nullopt;
    Item item{Item::Operator, {t}, kComparison, false, true};
    auto take = [&] {
      while (t_[i_].kind == TokenKind::Blank) item.tokens.push_back(t_[i_++]);
      item.tokens.push_back(t_[i_++]);
    };
    if (notBefore) take();
    if (IsWord(t, u"IS") && next && IsWord(*next, u"NOT")) take();
    item.word = IsWord(item.tokens.back(), u"BETWEEN") ? Item::Between : Item::Keyword;
    return item;
  }

  std::vector<Item> Level(bool valueContext) {
    std::vector<Item> items;
    bool value = valueContext, valuesNext = false, betweenOpen = false;
    bool inSet = false, assignmentNext = false;  // SET's "=" assigns, it compares nothing
    while (i_ < t_.size() && !IsPunct(t_[i_], u")")) {
      const Token& t = t_[i_];
      if (IsPunct(t, u"(")) {
        ++i_;
        const bool inner = value || valuesNext;
        valuesNext = false;
        std::vector<Token> group{Punct(u"(")};
        for (Item& item : Rewrite(Level(inner))) Append(group, item.tokens);
        if (i_ < t_.size()) group.push_back(t_[i_++]);
        if (!items.empty() && items.back().callable) {
          Append(items.back().tokens, group);
          items.back().callable = false;
        } else {
          items.push_back(Item{Item::Operand, std::move(group), 0, false, value});
        }
        continue;
      }
      ++i_;
      if (t.kind == TokenKind::Blank) {
        items.push_back(Item{Item::Blank, {t}});
      } else if (std::optional<Item> comparison = value ? ComparisonWord(t) : std::nullopt) {
        betweenOpen = comparison->word == Item::Between;
        items.push_back(std::move(*comparison));
      } else if (betweenOpen && IsWord(t, u"AND")) {
        betweenOpen = false;
        items.push_back(Item{Item::Operator, {t}, kComparison, false, true, Item::BetweenAnd});
      } else if (const int logical = value ? LogicalPrecedenceOf(t) : 0) {
        items.push_back(Item{Item::Operator, {t}, logical, false, value});
      } else if (t.kind == TokenKind::Word && IsKeyword(t)) {
        if (IsWord(t, u"SELECT")) value = true;
        else if (!IsWord(t, u"DISTINCT") && !IsWord(t, u"DISTINCTROW") && !IsWord(t, u"TOP") && !IsWord(t, u"ALL") &&
                 !IsWord(t, u"AS"))
          value = false;
        valuesNext = IsWord(t, u"VALUES");
        if (IsWord(t, u"SET")) inSet = assignmentNext = true;
        else if (IsWord(t, u"WHERE")) inSet = false;
        items.push_back(Item{Item::Boundary, {t}});
      } else if (assignmentNext && IsPunct(t, u"=")) {
        assignmentNext = false;
        value = true;
        items.push_back(Item{Item::Boundary, {t}});
      } else if (const int precedence = PrecedenceOf(t)) {
        items.push_back(Item{Item::Operator, {t}, precedence, false, value});
      } else if (IsPunct(t, u".") && !items.empty() && items.back().kind == Item::Operand && i_ < t_.size() &&
                 (IsName(t_[i_]) || IsPunct(t_[i_], u"*"))) {
        items.back().tokens.push_back(t);
        items.back().tokens.push_back(t_[i_++]);
      } else if (t.kind == TokenKind::Punct) {
        if (inSet && IsPunct(t, u",")) {
          assignmentNext = true;
          value = false;
        }
        items.push_back(Item{Item::Boundary, {t}});
      } else {
        items.push_back(Item{Item::Operand, {t}, 0, t.kind == TokenKind::Word, value});
      }
    }
    return items;
  }

  static std::optional<size_t> Previous(const std::vector<Item>& items, size_t i) {
    while (i > 0)
      if (items[--i].kind != Item::Blank) return i;
    return std::nullopt;
  }

  static std::optional<size_t> Following(const std::vector<Item>& items, size_t i) {
    while (++i < items.size())
      if (items[i].kind != Item::Blank) return i;
    return std::nullopt;
  }

  static bool IsOperandAt(const std::vector<Item>& items, std::optional<size_t> i) {
    return i && items[*i].kind == Item::Operand;
  }

  // The first item of the left operand of the operator at op, or nullopt
  // when the operator is not binary there.
  static std::optional<size_t> LeftStart(const std::vector<Item>& items, size_t op, int precedence) {
    std::optional<size_t> start = Previous(items, op);
    if (!IsOperandAt(items, start)) return std::nullopt;
    for (;;) {
      const std::optional<size_t> k = Previous(items, *start);
      if (!k || items[*k].kind != Item::Operator) return start;
      const std::optional<size_t> before = Previous(items, *k);
      if (IsOperandAt(items, before)) {
        if (items[*k].precedence < precedence) return start;
        start = before;
      } else if (IsSign(items[*k])) {
        start = k;
      } else {
        return start;
      }
    }
  }

  // The last item of the right operand, which takes only what binds tighter.
  static std::optional<size_t> RightEnd(const std::vector<Item>& items, size_t op, int precedence) {
    auto operandFrom = [&](size_t k) -> std::optional<size_t> {
      std::optional<size_t> j = Following(items, k);
      while (j && IsSign(items[*j])) j = Following(items, *j);
      return IsOperandAt(items, j) ? j : std::nullopt;
    };
    std::optional<size_t> end = operandFrom(op);
    while (end) {
      const std::optional<size_t> k = Following(items, *end);
      if (!k || items[*k].kind != Item::Operator || items[*k].precedence <= precedence) break;
      const std::optional<size_t> next = operandFrom(*k);
      if (!next) break;
      end = next;
    }
    return end;
  }

  static std::vector<Token> Span(const std::vector<Item>& items, size_t from, size_t to) {
    std::vector<Token> tokens;
    for (size_t i = from; i <= to; ++i) Append(tokens, items[i].tokens);
    return tokens;
  }

  static std::vector<Token> Call(const char16_t* function, std::vector<Token> left, std::vector<Token> right) {
    std::vector<Token> call{Token{TokenKind::Word, function, function}, Punct(u"(")};
    Append(call, left);
    call.push_back(Punct(u","));
    Append(call, right);
    call.push_back(Punct(u")"));
    return call;
  }

  // Replaces every binary operator of one precedence, left to right.
  static void RewriteBinary(std::vector<Item>& items, int precedence) {
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& op = items[i];
      if (op.kind != Item::Operator || op.precedence != precedence) continue;
      if (precedence == kComparison && (!op.value || op.word == Item::BetweenAnd)) continue;
      if (precedence == kAddition && !IsPunct(op.tokens[0], u"+")) continue;
      const std::optional<size_t> start = LeftStart(items, i, precedence);
      std::optional<size_t> end = start ? RightEnd(items, i, precedence) : std::nullopt;
      if (end && op.word == Item::Between) {
        // "x BETWEEN low AND high": the comparison ends after the upper bound.
        const std::optional<size_t> and_ = Following(items, *end);
        end = and_ && items[*and_].word == Item::BetweenAnd ? RightEnd(items, *and_, precedence) : std::nullopt;
      }
      if (!end) continue;
      std::vector<Token> left = Span(items, *start, *Previous(items, i));
      std::vector<Token> right = Span(items, *Following(items, i), *end);
      std::vector<Token> result;
      if (precedence == kAddition) {
        result = Call(u"jet_add", std::move(left), std::move(right));
      } else if (precedence == kConcatenation) {
        result = Call(u"jet_concat", std::move(left), std::move(right));
      } else if (precedence == kComparison) {
        result = JetTruth(Span(items, *start, *end));
      } else {
        if (!StandsAlone(items, *start, *end)) continue;
        result = Call(precedence == kAnd ? u"jet_and" : u"jet_or", std::move(left), std::move(right));
      }
      Replace(items, *start, *end, std::move(result));
      i = *start;
    }
  }

  // Replaces every NOT by its operand's negation, the innermost first.
  static void RewriteNot(std::vector<Item>& items) {
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i].kind != Item::Operator || items[i].precedence != kNot) continue;
      const std::optional<size_t> end = RightEnd(items, i, kNot);
      if (!end || !StandsAlone(items, i, *end)) continue;
      std::vector<Token> call{Token{TokenKind::Word, u"jet_not", u"jet_not"}, Punct(u"(")};
      Append(call, Span(items, *Following(items, i), *end));
      call.push_back(Punct(u")"));
      Replace(items, i, *end, std::move(call));
    }
  }

  // Whether the items from..to are a whole value, not the operand of a
  // keyword operator such as LIKE, IN or BETWEEN that SQLite would then
  // apply to the rewritten part alone.
  static bool StandsAlone(const std::vector<Item>& items, size_t from, size_t to) {
    // (A boundary "=" is SET's assignment: comparisons are operators.)
    auto bounds = [&](std::optional<size_t> k) {
      if (!k || items[*k].kind == Item::Operator || items[*k].kind == Item::Operand) return true;
      const Token& t = items[*k].tokens[0];
      return IsPunct(t, u",") || IsPunct(t, u"=") || IsWord(t, u"SELECT") || IsWord(t, u"DISTINCT") || IsWord(t, u"DISTINCTROW") ||
             IsWord(t, u"ALL") || IsWord(t, u"FROM") || IsWord(t, u"AS") || IsWord(t, u"INTO") ||
             IsWord(t, u"WHERE");
    };
    return bounds(Previous(items, from)) && bounds(Following(items, to));
  }

  // A truth as a value: Jet's True is -1, False 0 (NULL stays NULL).
  static std::vector<Token> JetTruth(std::vector<Token> truth) {
    std::vector<Token> result{Punct(u"("), Punct(u"-"), Punct(u"(")};
    Append(result, truth);
    result.push_back(Punct(u")"));
    result.push_back(Punct(u")"));
    return result;
  }

  static void Replace(std::vector<Item>& items, size_t start, size_t end, std::vector<Token> tokens) {
    const bool value = items[start].value;
    items.erase(items.begin() + static_cast<ptrdiff_t>(start), items.begin() + static_cast<ptrdiff_t>(end) + 1);
    items.insert(items.begin() + static_cast<ptrdiff_t>(start), Item{Item::Operand, std::move(tokens), 0, false, value});
  }

  static std::vector<Item> Rewrite(std::vector<Item> items) {
    for (int precedence : {kAddition, kConcatenation, kComparison}) RewriteBinary(items, precedence);
    RewriteNot(items);
    for (int precedence : {kAnd, kOr}) RewriteBinary(items, precedence);
    return items;
  }

  std::vector<Token> t_;
  size_t i_ = 0;
};

// Whether anything in the statement needs the rewrite: "+", "&", or a
// comparison, AND, OR or NOT before the first FROM (a select list), after
// VALUES or in what SET assigns (each assignment's own "=" aside).
bool NeedsRewrite(const std::vector<Token>& tokens) {
  bool valueList = true, inSet = false, assignmentNext = false;
  int depth = 0;
  for (const Token& t : tokens) {
    if (IsPunct(t, u"+") || IsPunct(t, u"&")) return true;
    if (IsPunct(t, u"(")) ++depth;
    if (IsPunct(t, u")")) --depth;
    if (IsWord(t, u"FROM") || IsWord(t, u"WHERE")) valueList = false;
    if (IsWord(t, u"WHERE") && depth == 0) inSet = false;
    if (IsWord(t, u"VALUES") || IsWord(t, u"SELECT")) valueList = true;
    if (IsWord(t, u"SET")) valueList = inSet = assignmentNext = true;
    if (inSet && depth == 0 && IsPunct(t, u",")) valueList = assignmentNext = true;
    if (assignmentNext && depth == 0 && IsPunct(t, u"=")) {
      assignmentNext = false;
      continue;
    }
    if (valueList && (PrecedenceOf(t) == kComparison || LogicalPrecedenceOf(t) || IsComparisonWord(t))) return true;
  }
  return false;
}

// --- The functions ---------------------------------------------------------

std::u16string ArgumentAsText(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_FLOAT) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", sqlite3_value_double(v));
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
  }
  const void* text = sqlite3_value_text16(v);
  if (!text) return u"";
  return std::u16string(static_cast<const char16_t*>(text), sqlite3_value_bytes16(v) / sizeof(char16_t));
}

void ResultText(sqlite3_context* context, const std::u16string& text) {
  sqlite3_result_text16(context, text.data(), static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

void Concat(sqlite3_context* context, int, sqlite3_value** argv) {
  const bool nullLeft = sqlite3_value_type(argv[0]) == SQLITE_NULL;
  const bool nullRight = sqlite3_value_type(argv[1]) == SQLITE_NULL;
  if (nullLeft && nullRight) {
    sqlite3_result_null(context);
    return;
  }
  ResultText(context, (nullLeft ? u"" : ArgumentAsText(argv[0])) + (nullRight ? u"" : ArgumentAsText(argv[1])));
}

void ResultNumber(sqlite3_context* context, double value) {
  const bool whole = value == static_cast<double>(static_cast<int64_t>(value)) &&
                     value >= static_cast<double>(std::numeric_limits<int64_t>::min()) &&
                     value <= static_cast<double>(std::numeric_limits<int64_t>::max());
  if (whole)
    sqlite3_result_int64(context, static_cast<int64_t>(value));
  else
    sqlite3_result_double(context, value);
}

void Add(sqlite3_context* context, int, sqlite3_value** argv) {
  const int left = sqlite3_value_type(argv[0]), right = sqlite3_value_type(argv[1]);
  if (left == SQLITE_NULL || right == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  if (left == SQLITE_TEXT && right == SQLITE_TEXT) {
    ResultText(context, ArgumentAsText(argv[0]) + ArgumentAsText(argv[1]));
    return;
  }
  if (left == SQLITE_INTEGER && right == SQLITE_INTEGER) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &sum)) {
      sqlite3_result_int64(context, sum);
      return;
    }
  }
  auto number = [](sqlite3_value* v, int type) -> std::optional<double> {
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(v);
    if (type == SQLITE_TEXT) return ParseNumber(ArgumentAsText(v));
    return std::nullopt;
  };
  const std::optional<double> a = number(argv[0], left), b = number(argv[1], right);
  if (!a || !b) {
    sqlite3_result_error(context, "Data type mismatch in criteria expression.", -1);
    return;
  }
  const bool bothIntegers = left != SQLITE_FLOAT && right != SQLITE_FLOAT;
  if (bothIntegers)
    ResultNumber(context, *a + *b);
  else
    sqlite3_result_double(context, *a + *b);
}

// AND, OR and NOT work bit by bit on whole numbers, as Jet's do: on its
// truths (-1 and 0) that is logic, on other numbers "5 AND 3" is 1. A NULL
// is an unknown number: the answer is NULL unless the other operand
// settles it (0 for AND, -1 for OR).
enum class Logic { And, Or };

// The whole number an operand stands for; nullopt for NULL. False when the
// operand is not a number (a type mismatch).
bool LogicOperand(sqlite3_value* v, std::optional<int64_t>& out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      out.reset();
      return true;
    case SQLITE_INTEGER:
      out = sqlite3_value_int64(v);
      return true;
    case SQLITE_FLOAT:
      out = static_cast<int64_t>(std::nearbyint(sqlite3_value_double(v)));
      return true;
    case SQLITE_TEXT:
      if (const std::optional<double> n = ParseNumber(ArgumentAsText(v))) {
        out = static_cast<int64_t>(std::nearbyint(*n));
        return true;
      }
      return false;
    default:
      return false;
  }
}

void LogicMismatch(sqlite3_context* context) {
  sqlite3_result_error(context, "Data type mismatch in criteria expression.", -1);
}

template <Logic logic>
void Bitwise(sqlite3_context* context, int, sqlite3_value** argv) {
  std::optional<int64_t> a, b;
  if (!LogicOperand(argv[0], a) || !LogicOperand(argv[1], b)) return LogicMismatch(context);
  const int64_t settles = logic == Logic::And ? 0 : -1;
  if (a && b)
    sqlite3_result_int64(context, logic == Logic::And ? (*a & *b) : (*a | *b));
  else if ((a && *a == settles) || (b && *b == settles))
    sqlite3_result_int64(context, settles);
  else
    sqlite3_result_null(context);
}

void BitwiseNot(sqlite3_context* context, int, sqlite3_value** argv) {
  std::optional<int64_t> a;
  if (!LogicOperand(argv[0], a)) return LogicMismatch(context);
  if (a)
    sqlite3_result_int64(context, ~*a);
  else
    sqlite3_result_null(context);
}

}  // namespace

std::vector<Token> RewriteOperators(std::vector<Token> tokens) {
  if (!NeedsRewrite(tokens)) return tokens;
  return Reader(std::move(tokens)).Run();
}

void RegisterOperatorFunctions(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function(db, "jet_concat", 2, flags, nullptr, Concat, nullptr, nullptr);
  sqlite3_create_function(db, "jet_add", 2, flags, nullptr, Add, nullptr, nullptr);
  sqlite3_create_function(db, "jet_and", 2, flags, nullptr, Bitwise<Logic::And>, nullptr, nullptr);
  sqlite3_create_function(db, "jet_or", 2, flags, nullptr, Bitwise<Logic::Or>, nullptr, nullptr);
  sqlite3_create_function(db, "jet_not", 1, flags, nullptr, BitwiseNot, nullptr, nullptr);
}

}  // namespace ado
