/*
 * Parses a recordset's filter and sort texts once, then applies them to rows of cells. A filter
 * becomes a tree of nodes that Matches evaluates for a row, and a sort text becomes a list of keys
 * that Before walks. Both turn field names into positions in the field list, so the rows passed
 * later must have their cells in that same order. CompareCells supplies the ordering for both,
 * with a collation only when sorting.
 */
#include "ado/Filter.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>

#include "ado/Coerce.h"
#include "ado/Error.h"
#include "ado/OleDate.h"
#include "ado/TextCompare.h"
#include "ado/TokenCursor.h"
#include "com/ComUtil.h"

namespace ado {
namespace {

[[noreturn]] void BadFilter() {
  RaiseError(kErrInvalidArgument,
             u"Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.",
             kRecordsetSource);
}

size_t FindField(const std::vector<FieldInfo>& fields, std::u16string_view name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (EqualNoCase(fields[i].name, name)) return i;
  BadFilter();
}

// Reads a whole cell as a number or gives none: "12 " is 12, while "12a" and an empty text are not
// numbers.
std::optional<double> FilterNumberOf(const Cell& c) {
  if (c.IsNumber()) return c.Number();
  if (!c.IsText()) return std::nullopt;
  const std::string text(c.Text().begin(), c.Text().end());
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end) return std::nullopt;
  return value;
}

// "a*" and "a%" alike; '?' and '_' one character.
std::u16string LikePattern(std::u16string_view pattern) {
  std::u16string out(pattern);
  for (char16_t& c : out) {
    if (c == u'*') c = u'%';
    if (c == u'?') c = u'_';
  }
  return out;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3". A cell that is neither
// text nor number becomes an empty text.
std::u16string FilterTextOf(const Cell& c) {
  if (c.IsText()) return c.Text();
  if (c.IsInteger()) {
    const std::string s = std::to_string(c.Integer());
    return {s.begin(), s.end()};
  }
  if (c.IsReal()) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", c.Real());
    return {buffer, buffer + std::char_traits<char>::length(buffer)};
  }
  return u"";
}

}  // namespace

// Orders any two cells: nulls are equal to each other and come before every value. A number and a
// text compare as numbers if the text reads as one, so 7 equals "07"; otherwise both compare as
// text.
int CompareCells(const Cell& a, const Cell& b, const TextCollation* collation) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
  if (a.IsNumber() && b.IsNumber()) return a.Number() < b.Number() ? -1 : (a.Number() > b.Number() ? 1 : 0);
  if (a.IsNumber() != b.IsNumber()) {
    const auto x = FilterNumberOf(a), y = FilterNumberOf(b);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
  }
  return collation ? collation->Compare(FilterTextOf(a), FilterTextOf(b)) : CompareNoCase(FilterTextOf(a), FilterTextOf(b));
}

struct Filter::Node {
  enum Kind { And, Or, Not, Compare } kind = Compare;
  // The comparison, named once when the text is read, not on every row.
  enum Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like } op = Equal;
  // And and Or use both children, Not only the left one, and a comparison neither.
  std::unique_ptr<Node> left, right;
  size_t field = 0;
  Cell value;
  bool typeIsText = false;

  // Logic here is two-valued: a comparison with a null cell is plain false, so NOT around it is
  // true.
  bool Eval(std::span<const Cell> row) const {
    switch (kind) {
      case And: return left->Eval(row) && right->Eval(row);
      case Or: return left->Eval(row) || right->Eval(row);
      case Not: return !left->Eval(row);
      default: return Test(row[field]);
    }
  }

  bool Test(const Cell& cell) const {
    // Only Equal and NotEqual reach this with a null value, as Clause rejects the rest. Equal then
    // matches null cells and NotEqual the others.
    if (value.IsNull()) return (op == Equal) == cell.IsNull();
    if (cell.IsNull()) return false;
    if (op == Like) return LikeNoCase(LikePattern(FilterTextOf(value)), FilterTextOf(cell));
    // The column's type decides, not the literal's: in a text column "07" does not equal 7, though
    // it would by number.
    if (typeIsText) return Holds(CompareCells(Cell(FilterTextOf(cell)), Cell(FilterTextOf(value))));
    if (value.IsNumber()) return Holds(CompareCells(cell, value));
    // A text literal against a column that is not text must read as a number; if it doesn't, no
    // row matches, not even with <>.
    const auto n = FilterNumberOf(value);
    return n && Holds(CompareCells(cell, Cell(*n)));
  }

  // Like never gets here, since Test answers it earlier, so the default stands for GreaterOrEqual.
  bool Holds(int c) const {
    switch (op) {
      case Equal: return c == 0;
      case NotEqual: return c != 0;
      case Less: return c < 0;
      case Greater: return c > 0;
      case LessOrEqual: return c <= 0;
      default: return c >= 0;
    }
  }
};

namespace {

// Recursive descent with one method per precedence level: Or calls And, And calls Factor, Factor
// calls Clause. "a = 1 OR b = 2 AND c = 3" thus becomes Or(a, And(b, c)). The parser keeps a
// reference to the field list, which must outlive it.
class FilterParser {
 public:
  FilterParser(std::u16string_view text, const std::vector<FieldInfo>& fields) : c_(text), fields_(fields) {}

  std::unique_ptr<Filter::Node> Parse() {
    auto node = Or();
    // Or stops at the first token it can't use, so in "a = 1 b = 2" the second clause is caught
    // here.
    if (!c_.AtEnd()) BadFilter();
    return node;
  }

 private:
  using NodePtr = std::unique_ptr<Filter::Node>;

  NodePtr Join(Filter::Node::Kind kind, NodePtr left, NodePtr right) {
    auto n = std::make_unique<Filter::Node>();
    n->kind = kind;
    n->left = std::move(left);
    n->right = std::move(right);
    return n;
  }

  NodePtr Or() {
    NodePtr node = And();
    while (c_.Accept(u"OR")) node = Join(Filter::Node::Or, std::move(node), And());
    return node;
  }

  NodePtr And() {
    NodePtr node = Factor();
    while (c_.Accept(u"AND")) node = Join(Filter::Node::And, std::move(node), Factor());
    return node;
  }

  NodePtr Factor() {
    if (c_.AcceptPunct(u"(")) {
      NodePtr node = Or();
      if (!c_.AcceptPunct(u")")) BadFilter();
      return node;
    }
    // NOT takes a single factor: "NOT a = 1 AND b = 2" negates only the first comparison.
    if (c_.Accept(u"NOT")) return Join(Filter::Node::Not, Factor(), nullptr);
    return Clause();
  }

  std::u16string FieldName() {
    const Token& t = c_.Peek();
    if (!IsName(t)) BadFilter();
    std::u16string name = c_.Next().value;
    // Looking one token past the dot keeps a dot without a following name unread. The joined form
    // "Table.Column" is looked up as one field name.
    while (IsPunct(c_.Peek(), u".") && IsName(c_.Peek(1))) {
      c_.Next();
      name += u"." + c_.Next().value;
    }
    return name;
  }

  NodePtr Clause() {
    auto n = std::make_unique<Filter::Node>();
    n->field = FindField(fields_, FieldName());
    n->typeIsText = fields_[n->field].type.IsText();
    const Token& op = c_.Peek();
    using Op = Filter::Node::Op;
    static const std::pair<const char16_t*, Op> ops[] = {
        {u"=", Op::Equal},   {u"<>", Op::NotEqual},    {u"!=", Op::NotEqual},      {u"<", Op::Less},
        {u">", Op::Greater}, {u"<=", Op::LessOrEqual}, {u">=", Op::GreaterOrEqual}};
    const auto known = std::find_if(std::begin(ops), std::end(ops), [&](const auto& o) { return IsPunct(op, o.first); });
    if (known != std::end(ops)) {
      c_.Next();
      n->op = known->second;
    } else if (c_.Accept(u"LIKE")) {
      n->op = Op::Like;
    } else if (c_.Accept(u"IS")) {
      n->op = c_.Accept(u"NOT") ? Op::NotEqual : Op::Equal;
      c_.Expect(u"NULL");
      return n;  // value stays NULL
    } else {
      BadFilter();
    }
    n->value = Value();
    // A literal NULL works with = and <> just as IS NULL and IS NOT NULL do, but has no order or
    // pattern.
    if (n->value.IsNull() && n->op != Op::Equal && n->op != Op::NotEqual) BadFilter();
    return n;
  }

  Cell Value() {
    // The minus sign is taken as a token of its own, so each literal other than a number has to
    // refuse it.
    const bool negative = c_.AcceptPunct(u"-");
    if (c_.AtEnd()) BadFilter();
    const Token t = c_.Next();
    switch (t.kind) {
      case TokenKind::Number: {
        // Under a decimal comma strtod would read "Gain > 0.5" as 0.
        const std::string s(t.value.begin(), t.value.end());
        const double v = PointNumber(s.c_str());
        return Cell(negative ? -v : v);
      }
      case TokenKind::String:
      case TokenKind::DoubleString:
        if (negative) BadFilter();
        return Cell(t.value);
      case TokenKind::Date: {
        const auto date = ParseDateText(t.value);
        if (!date || negative) BadFilter();
        return Cell(*date);
      }
      default:
        break;
    }
    if (negative) BadFilter();
    // True is -1, the value Jet uses for booleans, so comparing with TRUE matches cells holding -1
    // and not 1.
    if (IsWord(t, u"TRUE")) return Cell(int64_t{-1});
    if (IsWord(t, u"FALSE")) return Cell(int64_t{0});
    if (IsWord(t, u"NULL")) return Cell();
    BadFilter();
  }

  TokenCursor c_;
  const std::vector<FieldInfo>& fields_;
};

}  // namespace

Filter::Filter(std::u16string_view text, const std::vector<FieldInfo>& fields) {
  try {
    // BadFilter raises a _com_error too, so parser and lexer failures leave here as the same
    // error. As the constructor throws, no Filter exists without a tree.
    root_ = FilterParser(text, fields).Parse();
  } catch (const _com_error&) {
    BadFilter();  // a lexer error is a rejected filter too
  }
}

// These are defaulted here because destroying the tree needs the full definition of Node. A
// moved-from Filter has no tree left, so Matches must not be called on it.
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

bool Filter::Matches(std::span<const Cell> row) const { return root_->Eval(row); }

SortOrder::SortOrder(std::u16string_view text, const std::vector<FieldInfo>& fields) {
  TokenCursor c(text);
  // An empty text gives no keys, and Before then treats all rows as equal.
  while (!c.AtEnd()) {
    const Token& t = c.Peek();
    if (!IsName(t)) BadFilter();
    Key key{FindField(fields, c.Next().value), false};
    if (c.Accept(u"DESC")) key.descending = true;
    else c.Accept(u"ASC");
    keys_.push_back(key);
    if (!c.AcceptPunct(u",") && !c.AtEnd()) BadFilter();
  }
}

// Later keys count only when earlier ones tie: with "A, B DESC", row (1, 5) comes before (1, 3).
// Equal rows give false both ways, as a sort's comparison must. Nulls come first ascending and
// last descending.
bool SortOrder::Before(std::span<const Cell> a, std::span<const Cell> b) const {
  for (const Key& k : keys_) {
    const int c = CompareCells(a[k.field], b[k.field], collation_.get());
    if (c != 0) return k.descending ? c > 0 : c < 0;
  }
  return false;
}

}  // namespace ado
