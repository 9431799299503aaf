/*
 * Finds the text numbers a program passes to its text loaders by evaluating argument expressions
 * over the tokens of its source tree, without compiling it. Scan first runs Discover, which grows
 * the table of loaders until a pass adds none, then Collect, which evaluates the loader arguments
 * in the program's folders and notes where a number was used. Both go through Eval for a single
 * number and RangeValues for a list or table; the two call each other as names lead to loops,
 * locals, tables, class members and function results. A Result carries known numbers next to
 * parameters of the enclosing function, and those parameters are what turns a function into a
 * further loader. Whatever cannot be worked out comes back empty instead of as a guess, and
 * active_, depth_ and fieldCache_ cut off code that refers back to itself.
 */
#include "TextNumberScan.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <tuple>

namespace textscan {

namespace {

using source::File;
using source::Function;
using source::StructDef;
using source::TableDef;
using source::Tree;
using source::TypeRef;

// Which part of an argument holds the number: the argument itself, each
// element of a list, one position of each element, or a named field of
// each element (or of the one struct the argument is).
struct Selector {
  enum Kind { kValue, kElement, kIndex, kField } kind = kValue;
  int index = 0;
  std::string field;
  auto operator<=>(const Selector&) const = default;
  bool operator==(const Selector&) const = default;
  static Selector Value() { return {}; }
  static Selector Element() { return {kElement, 0, {}}; }
  static Selector Index(int k) { return {kIndex, k, {}}; }
  static Selector Field(std::string name) { return {kField, 0, std::move(name)}; }
  // kValue and kElement take an element whole, so Select can evaluate it at once. The other two
  // need its braces split first.
  bool IsPart() const { return kind == kIndex || kind == kField; }
};

// A parameter of the function being read that an argument depends on.
struct ParamRef {
  int index;
  Selector selector;
  // The words of the parameter's declared type. Collect needs them later to find a field's
  // position in a braced list that names no type itself.
  std::vector<std::string> type;
  auto operator<=>(const ParamRef&) const = default;
};

// What an expression can come to. Both sets can be filled: "flag ? 5 : number", with number an
// integral parameter, gives the value 5 and a reference to that parameter. Both empty means that
// nothing is known.
struct Result {
  std::set<int> values;
  std::set<ParamRef> params;
  void Add(const Result& other) {
    values.insert(other.values.begin(), other.values.end());
    params.insert(other.params.begin(), other.params.end());
  }
  // Keeps what lies strictly between -2^31 and 2^31 and drops the rest, so the cast to int cannot
  // change a number.
  void Value(int64_t v) {
    if (v > -(int64_t{1} << 31) && v < (int64_t{1} << 31)) values.insert(static_cast<int>(v));
  }
};

// A loader: the argument that holds the number and the part of it; visible
// from the files that include `header` (everywhere when empty).
struct Entry {
  int argument;
  Selector selector;
  std::string header;
  auto operator<=>(const Entry&) const = default;
};

// The tokens [lo, hi) of one list element. A braced element includes its own braces, which Select
// looks for.
struct Element {
  const File* file;
  int lo, hi;
};

// What a type names: a struct, a pair, or nothing known.
struct Shape {
  // def and pair are never both set by ShapeOf. container can accompany either, as for a vector of
  // pairs.
  const StructDef* def = nullptr;
  bool pair = false;
  bool container = false;
};

struct Context {
  const File* file;
  int position;
  const Function* function;
};

bool IsOpen(const std::string& t) { return t == "(" || t == "[" || t == "{"; }
bool IsClose(const std::string& t) { return t == ")" || t == "]" || t == "}"; }

// Type names that EvalExpression looks through when they are written as a cast. The number passes
// unchanged; the width of the type is not applied.
const std::set<std::string>& Casts() {
  static const std::set<std::string> words = {"int",   "UINT",    "short",    "WORD",     "DWORD",
                                               "long",  "BYTE",    "int32_t",  "uint32_t", "uint16_t", "int16_t"};
  return words;
}

const std::set<std::string>& Comparisons() {
  static const std::set<std::string> words = {"==", "!=", "<=", ">=", "&&", "||", "!", "<", ">"};
  return words;
}

// Words that can stand right before a name without being its type. Without them "return number"
// would look like a declaration of number.
const std::set<std::string>& Keywords() {
  static const std::set<std::string> words = {"if",     "for",   "while", "switch", "return", "sizeof",
                                               "catch",  "new",   "delete", "throw", "case",   "do",
                                               "else",   "typeid", "co_return"};
  return words;
}

bool HasWord(const std::vector<std::string>& words, const char* word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

class Scan {
 public:
  Scan(const Tree& tree, const Program& program) : tree_(tree), program_(program) {
    // The loaders given from outside take the number as their first argument and are visible
    // everywhere, hence the empty header.
    for (const std::string& loader : program.loaders) loaders_[loader].insert({0, Selector::Value(), ""});
  }

  std::map<int, Use> Run() {
    // Has to come first: Collect looks up calls in loaders_ and list types in parameterTypes_, and
    // Discover fills both.
    Discover();
    return Collect();
  }

 private:
  // ---- where things are visible ----
  std::string Header(const Function& fn) const {
    // The file another file must include to see the function: the header it is in, else its
    // class's header, else the header beside its source file. "a/Foo.cpp" gives "a/Foo.h", which
    // counts only when it mentions the function's name. Otherwise the function's own path is
    // returned, so that a helper private to one source file does not become a loader for the whole
    // tree.
    const std::string& path = fn.file->path;
    if (path.ends_with(".h")) return path;
    if (!fn.owner.empty()) {
      const std::string header = tree_.ClassHeader(fn.owner);
      if (!header.empty()) return header;
    }
    const std::string twin = path.substr(0, path.size() - 4) + ".h";
    if (const File* h = tree_.Find(twin)) {
      for (const auto& token : h->tokens)
        if (token.text == fn.name) return twin;
    }
    return path;
  }

  bool Visible(const File& f, const std::string& header) const {
    return header.empty() || tree_.Closure(f).count(header) > 0;
  }

  // The definitions a use at (f, pos) sees: its own file's last one before
  // it (or its own file's), else those of the files it includes.
  template <class Def>
  std::vector<const Def*> VisibleDefs(const std::vector<Def>& defs, const File& f, int pos) const {
    // With definitions at 10 and 50 in the file itself, a use at 60 sees the one at 50 and a use
    // at 5 sees both. Taking before.back() relies on the definitions of a file standing in the
    // order of their positions.
    std::vector<const Def*> own, before, included;
    const auto& closure = tree_.Closure(f);
    for (const Def& d : defs) {
      if (d.file == &f) {
        own.push_back(&d);
        if (d.position <= pos) before.push_back(&d);
      } else if (closure.count(d.file->path)) {
        included.push_back(&d);
      }
    }
    if (!before.empty()) return {before.back()};
    if (!own.empty()) return own;
    return included;
  }

  // A named number as seen from pos; `scope` is the qualifier it is written
  // with ("Kind::kFirst"), which picks among enumerations that share a name.
  std::optional<std::set<int64_t>> Constant(const File& f, int pos, const std::string& name, const std::string& scope) const {
    // A qualifier that matches no definition is ignored. A name that no visible file defines still
    // counts when its definitions agree: 7 in two files gives 7, while 7 and 9 give nullopt. On
    // nullopt EvalName goes on to look for a class member of that name.
    const auto* all = tree_.Constants(name);
    if (!all) return std::nullopt;
    std::vector<source::ConstantDef> scoped;
    for (const auto& d : *all)
      if (d.scope == scope) scoped.push_back(d);
    const auto* defs = scope.empty() || scoped.empty() ? all : &scoped;
    std::set<int64_t> values;
    for (const auto* d : VisibleDefs(*defs, f, pos)) values.insert(d->value);
    if (!values.empty()) return values;
    // Seen from nowhere in particular: only a name with one value counts.
    for (const auto& d : *defs) values.insert(d.value);
    if (values.size() == 1) return values;
    return std::nullopt;
  }

  std::vector<const TableDef*> Tables(const File& f, int pos, const std::string& name) const {
    const auto* defs = tree_.Tables(name);
    return defs ? VisibleDefs(*defs, f, pos) : std::vector<const TableDef*>{};
  }

  // Chooses among structs that share a name, nearest first: the owner's header, the last one
  // before pos in the same file, a later one there, the header beside the source file, an included
  // file. When none of these fits, the first variant is taken, so null comes back only for a name
  // with no struct at all.
  const StructDef* PickStruct(const std::string& name, const std::string& owner, const File& f, int pos) const {
    const auto* variants = tree_.Structs(name);
    if (!variants || variants->empty()) return nullptr;
    if (variants->size() == 1) return variants->front();
    if (!owner.empty()) {
      const std::string home = tree_.ClassHeader(owner);
      for (const StructDef* v : *variants)
        if (v->file->path == home || v->file->path.ends_with("/" + owner + ".h")) return v;
    }
    const StructDef* ownBefore = nullptr;
    const StructDef* ownAny = nullptr;
    for (const StructDef* v : *variants) {
      if (v->file != &f) continue;
      ownAny = v;
      if (v->position <= pos) ownBefore = v;
    }
    if (ownBefore || ownAny) return ownBefore ? ownBefore : ownAny;
    const std::string twin = f.path.ends_with(".cpp") ? f.path.substr(0, f.path.size() - 4) + ".h" : f.path;
    for (const StructDef* v : *variants)
      if (v->file->path == twin) return v;
    const auto& closure = tree_.Closure(f);
    for (const StructDef* v : *variants)
      if (closure.count(v->file->path)) return v;
    return variants->front();
  }

  Shape ShapeOf(const TypeRef& type, const File& f, int pos) const {
    Shape shape;
    if (type.inlineStruct) {
      shape.def = type.inlineStruct;
      return shape;
    }
    const auto& w = type.words;
    for (const char* c : {"vector", "array", "initializer_list", "span", "list", "deque"}) shape.container |= HasWord(w, c);
    if (HasWord(w, "pair")) {
      shape.pair = true;
      return shape;
    }
    // Read from the back because the row type stands last. In "vector < Page :: Row >" Row is met
    // first, and Page two words before it becomes the owner that PickStruct uses.
    for (int k = static_cast<int>(w.size()) - 1; k >= 0; --k) {
      if (!tree_.Structs(w[k])) continue;
      const std::string owner = k >= 2 && w[k - 1] == "::" ? w[k - 2] : "";
      shape.def = PickStruct(w[k], owner, f, pos);
      return shape;
    }
    return shape;
  }

  // ---- lists ----
  std::vector<Element> Elements(const File& f, int lo, int hi) const {
    auto items = source::SplitTop(f, lo, hi);
    // std::array's extra braces: {{ {..}, {..} }}.
    if (items.size() == 1) {
      // The extra pair of braces goes only when it holds several items that are all braced. "{1,
      // 2}, {3, 4}" inside one more pair becomes two rows, while a lone row "{5, 6}" stays one
      // element instead of falling apart into 5 and 6.
      auto [a, b] = items[0];
      if (f.Is(a, "{") && f.Partner(a) == b - 1) {
        auto inner = source::SplitTop(f, a + 1, b - 1);
        const bool rows = inner.size() > 1 && std::all_of(inner.begin(), inner.end(), [&](auto r) { return f.Is(r.first, "{"); });
        if (rows) items = inner;
      }
    }
    std::vector<Element> elements;
    for (auto [a, b] : items) elements.push_back({&f, a, b});
    return elements;
  }

  // A table's rows, or itself when it is one struct.
  std::pair<std::vector<Element>, Shape> Rows(const TableDef& d) const {
    Shape shape = ShapeOf(d.type, *d.file, d.position);
    // A single struct is its own only row. The range is widened by one token on each side to take
    // in the braces around the initialiser, which Select needs to split the fields.
    if (!d.array && !shape.container && shape.def) return {{{d.file, d.lo - 1, d.hi + 1}}, shape};
    return {Elements(*d.file, d.lo, d.hi), shape};
  }

  Result TableRows(const TableDef& d, const Selector& sel) {
    Result r;
    auto [rows, shape] = Rows(d);
    for (const Element& e : rows) r.Add(Select(e, sel, shape));
    return r;
  }

  // The selected part of one element.
  Result Select(Element e, const Selector& sel, Shape shape) {
    const File& f = *e.file;
    if (!sel.IsPart()) return Eval(f, e.lo, e.hi, ContextAt(f, e.lo));
    Result r;
    // "Type{...}": a struct of that type.
    if (e.hi - e.lo >= 3 && f.IsIdentifier(e.lo) && f.Is(e.lo + 1, "{") && f.Partner(e.lo + 1) == e.hi - 1 &&
        tree_.Structs(f.At(e.lo))) {
      // The type written in front of the braces replaces the shape passed in, and stepping over it
      // leaves the element starting at its brace, as the code below expects.
      shape = Shape{PickStruct(f.At(e.lo), "", f, e.lo)};
      ++e.lo;
    }
    // An element that is not a braced list, such as a name or a call, is followed to where its
    // contents are written.
    if (!f.Is(e.lo, "{") || f.Partner(e.lo) != e.hi - 1) return RangeValues(f, e.lo, e.hi, sel, ContextAt(f, e.lo), {});
    const auto parts = source::SplitTop(f, e.lo + 1, e.hi - 1);
    int k = -1;
    if (sel.kind == Selector::kField) {
      // A field named in the list, ".text = 120", is looked for before positions are counted. The
      // value starts three tokens in, after the dot, the name and the equals sign.
      for (auto [x, y] : parts)
        if (f.Is(x, ".") && x + 2 < y && f.At(x + 1) == sel.field && f.Is(x + 2, "="))
          return Eval(f, x + 3, y, ContextAt(f, x));
      if (shape.pair) k = sel.field == "first" ? 0 : sel.field == "second" ? 1 : -1;
      else if (shape.def) k = shape.def->FieldIndex(sel.field);
    } else {
      k = sel.index;
    }
    // The field is unknown or the element's type is, so no position can be trusted to hold the
    // number.
    if (k < 0) return r;
    if (k < static_cast<int>(parts.size())) return Eval(f, parts[k].first, parts[k].second, ContextAt(f, parts[k].first));
    // Left out: the member's default.
    if (shape.def && sel.kind == Selector::kField && shape.def->fields[k].initial) r.Value(*shape.def->fields[k].initial);
    return r;
  }

  // The selected part of every element of a range: a list written out, a
  // named table, a parameter, a local, a function's result.
  Result RangeValues(const File& f, int lo, int hi, const Selector& sel, const Context& ctx,
                     const std::optional<TypeRef>& elementType) {
    Result r;
    if (lo >= hi) return r;
    while (f.Is(lo, "(") && f.Partner(lo) == hi - 1) ++lo, --hi;
    if (lo >= hi) return r;
    if (f.Is(lo, "{") && f.Partner(lo) == hi - 1) {
      const Shape shape = elementType ? ShapeOf(*elementType, f, lo) : Shape{};
      const auto items = source::SplitTop(f, lo + 1, hi - 1);
      // Tells one struct from a list of them when a part is wanted. For position 1, "{3, 120}" is
      // one struct and gives 120, while "{{3, 120}, {4, 121}}" is two rows and gives 120 and 121.
      // An empty list counts as one struct, so the field's default can still apply.
      const bool oneStruct = sel.IsPart() && std::none_of(items.begin(), items.end(), [&](auto i) { return f.Is(i.first, "{"); });
      if (oneStruct) return Select({&f, lo, hi}, sel, shape);
      for (const Element& e : Elements(f, lo + 1, hi - 1)) r.Add(Select(e, sel, shape));
      return r;
    }
    if (f.IsIdentifier(lo) && f.Is(lo + 1, "{") && f.Partner(lo + 1) == hi - 1) {
      if (tree_.Structs(f.At(lo))) return Select({&f, lo, hi}, sel, {});
      // A braced list after a name that is no known struct is read as a container's contents, by
      // dropping the name.
      return RangeValues(f, lo + 1, hi, sel, ctx, elementType);
    }
    // A call: what the function returns.
    if (f.Is(hi - 1, ")") && f.Partner(hi - 1) > lo && f.IsIdentifier(f.Partner(hi - 1) - 1))
      return CallResults(f, f.Partner(hi - 1) - 1, sel);
    // From here on the range has to come down to a single name once a leading star, "this->" and
    // qualifiers are dropped. Anything longer gives nothing.
    int i = lo;
    if (f.Is(i, "*")) ++i;
    if (f.Is(i, "this") && f.Is(i + 1, "->")) i += 2;
    while (i + 2 < hi && f.IsIdentifier(i) && f.Is(i + 1, "::")) i += 2;
    if (i + 1 != hi || !f.IsIdentifier(i)) return r;
    const std::string& name = f.At(i);
    // Names are looked up from the inside out: loop variable, parameter, local, then table and
    // member. Changing the order would let a table win over a local that hides it.
    if (const Function* fn = ctx.function) {
      if (const auto* loop = LoopBinding(f, i, name); loop && !loop->structured && sel.kind != Selector::kElement)
        return RangeValues(f, loop->rangeLo, loop->rangeHi, sel, ContextAt(f, loop->rangeLo), {});
      for (size_t k = 0; k < fn->parameters.size(); ++k)
        if (fn->parameters[k].name == name) {
          // The contents are unknown inside this function. Noting the parameter lets Discover
          // treat the function as a loader and read the lists its callers pass.
          r.params.insert({static_cast<int>(k), sel, fn->parameters[k].type});
          return r;
        }
      if (const auto local = LocalDeclaration(f, i, name, fn)) {
        // An array declared inside the function is recorded as a table too. The equal position
        // shows that it is the same one, and TableRows then reads it with its declared type.
        if (const auto* defs = tree_.Tables(name))
          for (const TableDef& d : *defs)
            if (d.file == &f && d.position == local->position) return TableRows(d, sel);
        if (local->initLo >= 0)
          return RangeValues(f, local->initLo, local->initHi, sel, ContextAt(f, local->initLo), local->type);
        // A local without a readable initialiser ends the search. Going on would pick up an
        // unrelated table or member of the same name.
        return r;
      }
    }
    const auto defs = Tables(f, lo, name);
    if (defs.empty()) return MemberValues(f, name, sel);
    for (const TableDef* d : defs) r.Add(TableRows(*d, sel));
    return r;
  }

  // ---- what functions return ----
  Result CallResults(const File& f, int i, const Selector& sel) {
    Result r;
    const std::string& name = f.At(i);
    // Marks the function as being read for this selector. When it returns a call of itself,
    // directly or through others, the inner round gives nothing and the outer one still collects
    // the remaining returns.
    const auto key = std::make_tuple(std::string("call"), name, sel);
    const auto* candidates = tree_.FunctionsNamed(name);
    if (!candidates || active_.count(key)) return r;
    active_.insert(key);
    for (const Function* fn : *candidates) {
      if (!Visible(f, Header(*fn))) continue;
      const File& g = *fn->file;
      for (int k = fn->body; k < fn->hi; ++k) {
        // A return that belongs to another function nested in the same token range is not a result
        // of this one.
        if (!g.Is(k, "return") || tree_.EnclosingFunction(g, k) != fn) continue;
        const int end = Top(g, k + 1, fn->hi, {";"});
        if (end < 0) continue;
        const Context c = ContextAt(g, k);
        Result sub = sel.kind == Selector::kValue ? Eval(g, k + 1, end, c) : RangeValues(g, k + 1, end, sel, c, {});
        // These parameters belong to the called function. Left in, their indexes would be taken
        // for parameters of the caller and turn the wrong function into a loader.
        sub.params.clear();
        r.Add(sub);
      }
    }
    active_.erase(key);
    return r;
  }

  // ---- class members ----
  // A member given its value elsewhere: "name = expr", "name(expr)" in a
  // constructor's list. A constructor's parameter that reaches it makes
  // the constructor a loader.
  Result MemberValues(const File& f, const std::string& name, const Selector& sel) {
    Result r;
    const auto key = std::make_tuple(std::string("member"), name, sel);
    if (active_.count(key)) return r;
    active_.insert(key);
    // A header's members are usually given their values in the source file beside it, which the
    // header does not include, so "a/Foo.cpp" is added for "a/Foo.h".
    std::vector<std::string> paths(tree_.Closure(f).begin(), tree_.Closure(f).end());
    if (f.path.ends_with(".h")) paths.push_back(f.path.substr(0, f.path.size() - 2) + ".cpp");
    for (const std::string& path : paths) {
      const File* g = tree_.Find(path);
      if (!g) continue;
      for (int k = 1; k + 2 < g->Size(); ++k) {
        // After a dot or a qualifier the name belongs to some other object or scope.
        if (g->At(k) != name || g->Is(k - 1, ".") || g->Is(k - 1, "::")) continue;
        int lo = -1, hi = -1;
        if (g->Is(k + 1, "=") && !g->Is(k + 2, "=")) {
          lo = k + 2;
          hi = Top(*g, lo, g->Size(), {";", ","});
        } else if ((g->Is(k + 1, "(") || g->Is(k + 1, "{")) && g->Partner(k + 1) > k && (g->Is(k - 1, ":") || g->Is(k - 1, ","))) {
          lo = k + 2;
          hi = g->Partner(k + 1);
        }
        if (lo < 0 || hi < 0) continue;
        const Context c = ContextAt(*g, k);
        Result sub = sel.kind == Selector::kValue ? Eval(*g, lo, hi, c) : RangeValues(*g, lo, hi, sel, c, {});
        // A setter counts as well as a constructor: with "m_text = number" in SetText(int number),
        // SetText becomes a loader of its argument 0 once a loader is seen reading m_text. The
        // entry waits in pending_ until Discover merges it after the pass.
        if (c.function)
          for (const ParamRef& p : sub.params) pending_.insert({c.function->name, {p.index, p.selector, Header(*c.function)}, p.type});
        sub.params.clear();
        r.Add(sub);
      }
    }
    active_.erase(key);
    return r;
  }

  // ---- expressions ----
  int Top(const File& f, int lo, int hi, std::initializer_list<const char*> wanted) const {
    // Looks outside of nested brackets only. It returns -1 when nothing matches and also when a
    // bracket closes that was opened before lo, so a search for the end of an initialiser cannot
    // run out of its enclosing list.
    int depth = 0;
    for (int i = lo; i < hi; ++i) {
      const std::string& t = f.At(i);
      if (IsOpen(t)) ++depth;
      else if (IsClose(t)) {
        if (--depth < 0) return -1;
      } else if (depth == 0) {
        for (const char* w : wanted)
          if (t == w) return i;
      }
    }
    return -1;
  }

  int TopComparison(const File& f, int lo, int hi) const {
    int depth = 0;
    for (int i = lo; i < hi; ++i) {
      const std::string& t = f.At(i);
      // A cast's angle brackets compare nothing.
      if (t.ends_with("_cast") && f.Is(i + 1, "<")) {
        while (i < hi && !f.Is(i, "(")) ++i;
        // Steps back one token so that the loop's own increment lands on the parenthesis and the
        // depth count takes it in.
        --i;
        continue;
      }
      if (IsOpen(t)) ++depth;
      else if (IsClose(t)) --depth;
      else if (depth == 0 && Comparisons().count(t)) return i;
    }
    return -1;
  }

  Context ContextAt(const File& f, int pos) const { return {&f, pos, tree_.EnclosingFunction(f, pos)}; }

  Result Eval(const File& f, int lo, int hi, const Context& ctx) {
    // Names can lead to one another in a circle, such as two locals each initialised from the
    // other's name. Past 30 nested evaluations the answer is "unknown", and depth_ is put back on
    // both ways out.
    if (++depth_ > 30) {
      --depth_;
      return {};
    }
    Result r = EvalExpression(f, lo, hi, ctx);
    --depth_;
    return r;
  }

  // Takes an expression apart from the outside in, and the order matters. A choice is split before
  // comparisons are looked for, since "a > b ? 5 : 6" has a comparison in its condition and would
  // otherwise give nothing. Sums follow, and what is left is a number, a name, a call, a subscript
  // or a member access.
  Result EvalExpression(const File& f, int lo, int hi, const Context& ctx) {
    Result r;
    while (lo < hi && f.Is(lo, "(") && f.Partner(lo) == hi - 1) ++lo, --hi;
    if (lo >= hi) return r;
    // Casts.
    if (f.Is(lo, "static_cast") && f.Is(lo + 1, "<")) {
      int j = lo + 1;
      while (j < hi && !f.Is(j, "(")) ++j;
      if (j < hi && f.Partner(j) == hi - 1) return Eval(f, j + 1, hi - 1, ctx);
    }
    if (Casts().count(f.At(lo)) && (f.Is(lo + 1, "(") || f.Is(lo + 1, "{")) && f.Partner(lo + 1) == hi - 1)
      return Eval(f, lo + 2, hi - 1, ctx);
    if (f.Is(lo, "(") && lo + 2 < hi && Casts().count(f.At(lo + 1)) && f.Is(lo + 2, ")")) return Eval(f, lo + 3, hi, ctx);
    // A choice: both arms.
    if (const int q = Top(f, lo, hi, {"?"}); q >= 0) {
      // Finds the colon that belongs to the first question mark. In "a ? b ? 1 : 2 : 3" the inner
      // question mark raises nest to 1, the first colon lowers it again and the second one splits
      // the arms, which gives 1, 2 and 3.
      int depth = 0, nest = 0, colon = -1;
      for (int i = q + 1; i < hi && colon < 0; ++i) {
        const std::string& t = f.At(i);
        if (IsOpen(t)) ++depth;
        else if (IsClose(t)) --depth;
        else if (depth == 0 && t == "?") ++nest;
        else if (depth == 0 && t == ":") {
          if (nest == 0) colon = i;
          else --nest;
        }
      }
      if (colon >= 0) {
        r.Add(Eval(f, q + 1, colon, ctx));
        r.Add(Eval(f, colon + 1, hi, ctx));
        return r;
      }
    }
    // A comparison is a yes or no, not a text.
    if (TopComparison(f, lo, hi) >= 0) return r;
    // A sum: every combination of known terms; unknown ones leave it out.
    std::vector<std::pair<int, int>> terms;
    // Cuts at each plus and minus outside brackets. The test i > start keeps a leading sign from
    // producing an empty term. A term with a product in it comes back unknown, unless GuardRange
    // finds bounds for it.
    int start = lo, depth = 0;
    for (int i = lo; i < hi; ++i) {
      const std::string& t = f.At(i);
      if (IsOpen(t)) ++depth;
      else if (IsClose(t)) --depth;
      else if (depth == 0 && (t == "+" || t == "-") && i > start) {
        terms.emplace_back(start, i);
        start = i + 1;
      }
    }
    terms.emplace_back(start, hi);
    if (terms.size() > 1) {
      // Starts from 0 so that the first term is added like the others. "100 + (flag ? 1 : 2)" goes
      // from {0} to {100} to {101, 102}.
      std::set<int64_t> totals = {0};
      for (auto [a, b] : terms) {
        Result part = Eval(f, a, b, ctx);
        // An offset the code keeps within bounds before it adds it: the
        // bounds hold, whatever else the term can be.
        if (f.tokens[a].kind != source::TokenKind::Number)
          if (const auto range = GuardRange(f, a, b, ctx)) {
            // For "n >= 0 && n <= 2 ? 200 + n : 0" the term n becomes 0, 1 and 2, so the arm gives
            // 200 to 202. Values already known for the term are cut down to the range. kept
            // carries no parameters, which lets a bounded parameter take part in the sum.
            Result kept;
            for (int64_t v = range->first; v <= range->second; ++v)
              if (part.values.empty() || part.values.count(static_cast<int>(v))) kept.Value(v);
            part = kept;
          }
        // One unknown term gives up the whole sum, as a partial total would be a number the code
        // never uses. A parameter counts as unknown here: an Entry has no place for an offset to
        // add to it.
        if (part.values.empty() || !part.params.empty()) return r;
        const int64_t sign = a > lo && f.Is(a - 1, "-") ? -1 : 1;
        std::set<int64_t> next;
        for (int64_t t : totals)
          for (int v : part.values) next.insert(t + sign * v);
        // Each term multiplies the combinations, so the sum is given up once there are more than
        // 2000 totals.
        if (next.size() > 2000) return r;
        totals = std::move(next);
      }
      for (int64_t t : totals) r.Value(t);
      return r;
    }
    if (hi - lo == 1 && f.tokens[lo].kind == source::TokenKind::Number) {
      if (const auto v = source::NumberValue(f.At(lo))) r.Value(*v);
      return r;
    }
    int i = lo;
    if (f.Is(i, "this") && f.Is(i + 1, "->")) i += 2;
    while (i + 2 < hi && f.IsIdentifier(i) && f.Is(i + 1, "::")) i += 2;
    if (!f.IsIdentifier(i)) return r;
    const std::string& name = f.At(i);
    const int j = i + 1;
    if (j == hi) return EvalName(f, i, name, f.Is(i - 1, "::") ? f.At(i - 2) : "", ctx);
    if (f.Is(j, "(") && f.Partner(j) > j) {
      const int k = f.Partner(j) + 1;
      if (k == hi) return CallResults(f, i, Selector::Value());
      if ((f.Is(k, ".") || f.Is(k, "->")) && k + 2 == hi) return CallResults(f, i, Selector::Field(f.At(k + 1)));
      return r;
    }
    if (f.Is(j, "[") && f.Partner(j) > j) {
      int k = f.Partner(j) + 1;
      // The subscript's own value is not read: "rows[i]" can be whichever element, so all of them
      // count. A number as second subscript, "rows[i][1]", narrows that to position 1 of each row,
      // and "rows[i].text" to the field text.
      Selector sel = Selector::Element();
      if (f.Is(k, "[") && f.Partner(k) > k) {
        if (f.Partner(k) == k + 2 && f.tokens[k + 1].kind == source::TokenKind::Number)
          sel = Selector::Index(static_cast<int>(source::NumberValue(f.At(k + 1)).value_or(0)));
        k = f.Partner(k) + 1;
      }
      if (k == hi) return RangeValues(f, i, i + 1, sel, ctx, {});
      if ((f.Is(k, ".") || f.Is(k, "->")) && k + 2 == hi) return RangeValues(f, i, i + 1, Selector::Field(f.At(k + 1)), ctx, {});
      return r;
    }
    if ((f.Is(j, ".") || f.Is(j, "->")) && j + 2 == hi && f.IsIdentifier(j + 1)) return EvalMember(f, i, name, f.At(j + 1), ctx);
    return r;
  }

  // The bounds "term >= a && term <= b" (or > and <) that a condition
  // guarding the position puts on the term [lo, hi): the condition of an
  // if whose statement holds it, or of a choice in the same statement.
  std::optional<std::pair<int64_t, int64_t>> GuardRange(const File& f, int lo, int hi, const Context& ctx) {
    const Function* fn = ctx.function;
    if (!fn) return std::nullopt;
    const int length = hi - lo;
    // The term can be several tokens long, such as "item.offset", and has to be spelled the same
    // way in the condition.
    const auto sameTerm = [&](int at) {
      if (at < fn->body || at + length > f.Size()) return false;
      for (int k = 0; k < length; ++k)
        if (f.At(at + k) != f.At(lo + k)) return false;
      return true;
    };
    // A bound has to be one known number. A parameter or a choice of values as bound leaves the
    // condition unusable.
    const auto bound = [&](int a, int b) -> std::optional<int64_t> {
      const Result v = Eval(f, a, b, ContextAt(f, a));
      if (v.values.size() != 1 || !v.params.empty()) return std::nullopt;
      return *v.values.begin();
    };
    // Searches backwards, so the nearest condition that guards the term is the one used.
    for (int k = lo - 1; k > fn->body; --k) {
      // term >=|> a && term <=|< b
      if (!sameTerm(k)) continue;
      const int op1 = k + length;
      if (!(f.Is(op1, ">=") || f.Is(op1, ">"))) continue;
      const int and1 = OperandEnd(f, op1 + 1);
      if (and1 < 0 || !f.Is(and1, "&&") || !sameTerm(and1 + 1)) continue;
      const int op2 = and1 + 1 + length;
      if (!(f.Is(op2, "<=") || f.Is(op2, "<"))) continue;
      const int end = OperandEnd(f, op2 + 1);
      const auto low = bound(op1 + 1, and1);
      const auto high = bound(op2 + 1, end);
      if (!low || !high) continue;
      if (!Guards(f, k, end, lo)) continue;
      // Turns strict bounds into inclusive ones: "n > 0 && n < 4" gives 1 to 3. An empty range, or
      // one whose ends are more than 500 apart, ends the search without a result.
      const int64_t first = *low + (f.Is(op1, ">") ? 1 : 0);
      const int64_t last = *high - (f.Is(op2, "<") ? 1 : 0);
      if (last < first || last - first > 500) return std::nullopt;
      return std::make_pair(first, last);
    }
    return std::nullopt;
  }

  // Where an operand of a condition ends: at the next && || ? ; , or the
  // bracket that closes around it.
  static int OperandEnd(const File& f, int from) {
    int depth = 0;
    for (int k = from; k < f.Size(); ++k) {
      const std::string& t = f.At(k);
      if (IsOpen(t)) ++depth;
      else if (IsClose(t) && --depth < 0) return k;
      else if (depth == 0 && (t == "&&" || t == "||" || t == "?" || t == ";" || t == ",")) return k;
    }
    return f.Size();
  }

  // Whether the condition ending at `end` decides that `pos` runs: it heads
  // an if whose statement holds pos, or it is the condition of a choice
  // whose first arm holds pos.
  bool Guards(const File& f, int start, int end, int pos) const {
    if (f.Is(end, "?")) {
      // A semicolon or colon on the way means that pos lies beyond the first arm, where the
      // condition does not hold.
      for (int k = end; k < pos; ++k)
        if (f.Is(k, ";") || f.Is(k, ":")) return false;
      return true;
    }
    // The if's parenthesis that holds the condition.
    int open = start - 1;
    while (open > 0 && !(f.Is(open, "(") && f.Partner(open) >= end)) --open;
    if (open <= 0 || !f.Is(open - 1, "if")) return false;
    const int close = f.Partner(open);
    // The guarded statement reaches to its closing brace or, without braces, to the next
    // semicolon. An else branch comes after that and is not guarded.
    int statementEnd = close + 1;
    if (f.Is(statementEnd, "{")) {
      statementEnd = f.Partner(statementEnd);
    } else {
      const int semicolon = Top(f, statementEnd, f.Size(), {";"});
      statementEnd = semicolon < 0 ? f.Size() : semicolon;
    }
    return close < pos && pos <= statementEnd;
  }

  const source::RangeLoop* LoopBinding(const File& f, int pos, const std::string& name) const {
    // Of nested loops that bind the same name, the one whose body starts last is the innermost,
    // and it hides the others.
    const source::RangeLoop* best = nullptr;
    for (const auto& loop : tree_.RangeLoops(f))
      if (loop.bodyLo <= pos && pos <= loop.bodyHi && HasWord(loop.names, name.c_str()) && (!best || loop.bodyLo > best->bodyLo))
        best = &loop;
    return best;
  }

  // The counter of a loop with fixed bounds: for (int v = a; v < b (or <=
  // b); ...).
  std::optional<Result> CountingLoop(const File& f, int pos, const std::string& name) {
    for (const auto& loop : tree_.CountingLoops(f)) {
      if (pos < loop.bodyLo || pos > loop.bodyHi) continue;
      std::vector<int> semicolons;
      for (int k = loop.lo; k < loop.hi; ++k)
        if (f.Is(k, ";")) semicolons.push_back(k);
      // Expects a one-word type, so that the counter's name is the second token: "int v = 3; v <
      // 6; ++v" passes and gives 3, 4 and 5. A loop with another counter is passed over, so an
      // outer loop can still match.
      if (semicolons.size() != 2 || f.At(loop.lo + 1) != name || !f.Is(loop.lo + 2, "=")) continue;
      const int s = semicolons[0];
      if (f.At(s + 1) != name || !(f.Is(s + 2, "<") || f.Is(s + 2, "<="))) return std::nullopt;
      const Result first = Eval(f, loop.lo + 3, s, ContextAt(f, loop.lo));
      const Result last = Eval(f, s + 3, semicolons[1], ContextAt(f, loop.lo));
      if (first.values.size() != 1 || last.values.size() != 1) return std::nullopt;
      const int a = *first.values.begin();
      const int b = *last.values.begin() - (f.Is(s + 2, "<") ? 1 : 0);
      // A long loop is given up rather than reported as hundreds of numbers. When the end lies
      // before the start, the result is there but empty.
      if (b - a > 500) return std::nullopt;
      Result r;
      for (int v = a; v <= b; ++v) r.Value(v);
      return r;
    }
    return std::nullopt;
  }

  struct Local {
    int position;
    TypeRef type;
    // Stays -1 when no initialiser was read, as for "Type name;" or "Type name(...)". Callers test
    // initLo before using the range.
    int initLo = -1, initHi = -1;
  };

  // The last declaration of a name before pos in the function.
  std::optional<Local> LocalDeclaration(const File& f, int pos, const std::string& name, const Function* fn) const {
    const int lo = fn ? fn->lo : 0;
    // Walks back from the use, so that a later declaration hides an earlier one of the same name.
    for (int k = pos - 1; k > lo; --k) {
      if (f.At(k) != name || f.Is(k - 1, ".") || f.Is(k - 1, "->") || f.Is(k - 1, "::")) continue;
      const bool typed = (f.IsIdentifier(k - 1) && !Keywords().count(f.At(k - 1))) || f.Is(k - 1, "&") || f.Is(k - 1, "*") ||
                         f.Is(k - 1, ">");
      if (!typed) continue;
      int j = k + 1;
      while (f.Is(j, "[") && f.Partner(j) > j) j = f.Partner(j) + 1;
      if (!(f.Is(j, "=") || f.Is(j, ";") || f.Is(j, "{") || f.Is(j, "(") || f.Is(j, ",") || f.Is(j, ")") || f.Is(j, ":")))
        continue;
      // Goes back to the previous statement, bracket or comma; the words in between are the type.
      // A single colon, as after a case label, also stops it, while the colons of a qualified type
      // do not.
      int b = k - 1;
      while (b > lo) {
        const std::string& t = f.At(b);
        const bool single = t == ":" && !f.Is(b - 1, ":") && !f.Is(b + 1, ":");
        if (t == ";" || t == "{" || t == "}" || t == "(" || t == "," || t == ")" || single) break;
        --b;
      }
      Local local;
      local.position = k;
      for (int m = b + 1; m < k; ++m) local.type.words.push_back(f.At(m));
      if (f.Is(j, "=")) {
        const int end = Top(f, j + 1, f.Size(), {";", ","});
        if (end >= 0) local.initLo = j + 1, local.initHi = end;
      } else if (f.Is(j, "{") && f.Partner(j) > j) {
        // The braces stay in the range because RangeValues needs them to recognise a list.
        // EvalName takes them off again for a plain "int n{5}".
        local.initLo = j;
        local.initHi = f.Partner(j) + 1;
      }
      return local;
    }
    return std::nullopt;
  }

  Result EvalName(const File& f, int i, const std::string& name, const std::string& scope, const Context& ctx) {
    Result r;
    if (const auto* loop = LoopBinding(f, i, name)) {
      // In "for (const auto& [id, text] : rows)" text is the second name and so stands for
      // position 1 of each row.
      const Selector sel = loop->structured
                               ? Selector::Index(static_cast<int>(std::find(loop->names.begin(), loop->names.end(), name) - loop->names.begin()))
                               : Selector::Element();
      return RangeValues(f, loop->rangeLo, loop->rangeHi, sel, ContextAt(f, loop->rangeLo), {});
    }
    if (auto counted = CountingLoop(f, i, name)) return *counted;
    if (const Function* fn = ctx.function) {
      for (size_t k = 0; k < fn->parameters.size(); ++k)
        if (fn->parameters[k].name == name) {
          // A parameter that is not integral cannot be a number itself. The empty result still
          // ends the search, since the parameter hides outer names.
          if (fn->parameters[k].integral) r.params.insert({static_cast<int>(k), Selector::Value(), fn->parameters[k].type});
          return r;
        }
      if (const auto local = LocalDeclaration(f, i, name, fn)) {
        if (local->initLo < 0) return r;
        int a = local->initLo, b = local->initHi;
        if (f.Is(a, "{") && f.Partner(a) == b - 1) ++a, --b;
        return Eval(f, a, b, ContextAt(f, a));
      }
    }
    if (const auto values = Constant(f, i, name, scope)) {
      for (int64_t v : *values) r.Value(v);
      return r;
    }
    return MemberValues(f, name, Selector::Value());
  }

  Result EvalMember(const File& f, int i, const std::string& base, const std::string& field, const Context& ctx) {
    Result r;
    const Selector sel = Selector::Field(field);
    if (const auto* loop = LoopBinding(f, i, base); loop && !loop->structured) {
      // A loop variable declared with auto says nothing about the struct. Only a type that is
      // written out is passed on to find the field's position.
      bool typed = false;
      for (const std::string& w : loop->type) typed = typed || (w != "const" && w != "auto" && w != "&" && w != "*" && w != "&&");
      return RangeValues(f, loop->rangeLo, loop->rangeHi, sel, ContextAt(f, loop->rangeLo),
                         typed ? std::optional<TypeRef>(TypeRef{loop->type}) : std::nullopt);
    }
    if (const Function* fn = ctx.function) {
      for (size_t k = 0; k < fn->parameters.size(); ++k)
        if (fn->parameters[k].name == base) {
          r.params.insert({static_cast<int>(k), sel, fn->parameters[k].type});
          return r;
        }
      if (const auto local = LocalDeclaration(f, i, base, fn)) {
        if (local->initLo >= 0) {
          Result sub = RangeValues(f, local->initLo, local->initHi, sel, ContextAt(f, local->initLo), local->type);
          // When the initialiser leads nowhere, the search widens to the values the tree gives
          // this field in the struct's tables and written-out instances. That can report more
          // numbers than this one variable takes.
          if (!sub.values.empty() || !sub.params.empty()) return sub;
        }
        if (const Shape shape = ShapeOf(local->type, f, i); shape.def) return FieldValues(*shape.def, field);
        return r;
      }
    }
    if (!Tables(f, i, base).empty()) return RangeValues(f, i, i + 1, sel, ctx, {});
    return MemberValues(f, base, sel);
  }

  // Every value the tree gives a struct's field: in the tables of that
  // struct, in structs written out as "Type{...}", and its default.
  Result FieldValues(const StructDef& def, const std::string& field) {
    const auto key = std::make_pair(&def, field);
    if (const auto found = fieldCache_.find(key); found != fieldCache_.end()) return found->second;
    // An empty entry goes in before the search, so a row whose value reads the same field again
    // finds it and stops. It also remains as the answer for an unknown field or an unnamed struct.
    fieldCache_[key] = {};
    Result r;
    const int k = def.FieldIndex(field);
    if (k < 0 || def.name.empty()) return r;
    if (def.fields[k].initial) r.Value(*def.fields[k].initial);
    const Selector sel = Selector::Field(field);
    for (const auto& [name, defs] : tree_.AllTables())
      for (const TableDef& d : defs) {
        if (!HasWord(d.type.words, def.name.c_str())) continue;
        auto [rows, shape] = Rows(d);
        if (shape.def != &def) continue;
        for (const Element& e : rows) r.Add(Select(e, sel, shape));
      }
    for (const File& g : tree_.Files())
      for (int j = 0; j + 1 < g.Size(); ++j) {
        if (g.At(j) != def.name || !g.Is(j + 1, "{") || g.Partner(j + 1) < 0) continue;
        // A word in front, as in "struct Row {", makes this a definition and not a value. Keywords
        // are let through so that "return Row{...}" is still read.
        if (g.IsIdentifier(j - 1) && !Keywords().count(g.At(j - 1))) continue;
        if (PickStruct(def.name, "", g, j) == &def) r.Add(Select({&g, j + 1, g.Partner(j + 1) + 1}, sel, Shape{&def}));
      }
    // They come from many different functions, so their indexes mean nothing to whoever asked for
    // the field.
    r.params.clear();
    fieldCache_[key] = r;
    return r;
  }

  // ---- calls ----
  struct Call {
    int position;
    std::string name;
    std::vector<std::pair<int, int>> arguments;
  };

  // The calls of loaders in [lo, hi): "name(...)", "name{...}" and a
  // constructor's "Type variable(...)".
  std::vector<Call> CallsIn(const File& f, int lo, int hi) const {
    std::vector<Call> calls;
    for (int i = lo; i < std::min(hi, f.Size() - 1); ++i) {
      if (!f.IsIdentifier(i) || !loaders_.count(f.At(i))) continue;
      // Leaves out destructors, base classes in a class head, and declarations of the class
      // itself, where the name is followed by a bracket but nothing is loaded.
      if (f.Is(i - 1, "~") || f.Is(i - 1, "public") || f.Is(i - 1, "protected") || f.Is(i - 1, "private") ||
          f.Is(i - 1, "virtual") || f.Is(i - 1, "class") || f.Is(i - 1, "struct") || f.Is(i - 1, "friend"))
        continue;
      int j = i + 1;
      if (f.IsIdentifier(j) && (f.Is(j + 1, "(") || f.Is(j + 1, "{"))) ++j;
      if (!(f.Is(j, "(") || f.Is(j, "{")) || f.Partner(j) < j) continue;
      auto arguments = source::SplitTop(f, j + 1, f.Partner(j));
      if (IsDeclaration(f, arguments)) continue;
      calls.push_back({i, f.At(i), std::move(arguments)});
    }
    return calls;
  }

  // A declaration's parameter list ("int number", "const CString& text"),
  // not a call's arguments.
  static bool IsDeclaration(const File& f, const std::vector<std::pair<int, int>>& arguments) {
    // A number among the arguments settles that it is a call. Otherwise one argument shaped like a
    // type and a name is enough for a declaration: "(int number)" is one, "(number)" is not.
    bool declared = false;
    for (auto [a, b] : arguments) {
      for (int x = a; x < b; ++x)
        if (f.tokens[x].kind == source::TokenKind::Number) return false;
      if (b - a < 2 || !f.IsIdentifier(b - 1)) continue;
      declared = declared || f.IsIdentifier(b - 2) || f.Is(b - 2, "&") || f.Is(b - 2, "*") || f.Is(b - 2, ">");
    }
    return declared;
  }

  std::vector<Entry> EntriesFor(const File& f, const std::string& name) const {
    std::vector<Entry> entries;
    // The name has to be in loaders_, or at() throws. CallsIn returns only such names.
    for (const Entry& e : loaders_.at(name))
      if (Visible(f, e.header)) entries.push_back(e);
    return entries;
  }

  // Functions that hand a parameter on to a loader are loaders as well:
  // until no new one turns up.
  void Discover() {
    // With Show(int id) calling a loader and Warn(int n) calling Show, the first pass adds Show,
    // the second Warn, and the third adds nothing and ends the loop. Entries are only ever added,
    // so a pass without a new one is final.
    for (bool changed = true; changed;) {
      changed = false;
      for (const File& f : tree_.Files()) {
        for (const Function& fn : tree_.Functions(f)) {
          for (const Call& call : CallsIn(f, fn.lo, fn.hi)) {
            if (call.position == fn.namePosition || tree_.EnclosingFunction(f, call.position) != &fn) continue;
            for (const Entry& e : EntriesFor(f, call.name)) {
              // The call leaves this argument to its default, so there is nothing to read here.
              if (e.argument >= static_cast<int>(call.arguments.size())) continue;
              auto [a, b] = call.arguments[e.argument];
              const Context ctx = ContextAt(f, call.position);
              const Result r = e.selector.kind == Selector::kValue ? Eval(f, a, b, ctx) : RangeValues(f, a, b, e.selector, ctx, {});
              for (const ParamRef& p : r.params) {
                // A Selector holds one step, so a part of a part cannot be expressed. Otherwise
                // the parameter's own selector wins: "for (const auto& row : rows) Load(row.text)"
                // makes the function a loader of the field text of its parameter rows.
                if (p.selector.kind != Selector::kValue && e.selector.IsPart()) continue;
                const Selector sel = p.selector.kind != Selector::kValue ? p.selector : e.selector;
                pending_.insert({fn.name, {p.index, sel, Header(fn)}, p.type});
              }
            }
          }
        }
      }
      // pending_ is not emptied between passes. Whether the insertion into loaders_ was new
      // decides if another pass is needed.
      for (const auto& [name, entry, type] : pending_) {
        if (loaders_[name].insert(entry).second) {
          changed = true;
          parameterTypes_[{name, entry.argument}] = type;
        }
      }
    }
  }

  bool InProgram(const File& f) const {
    // The slash keeps a folder named "app" from matching "app2/Main.cpp".
    return std::any_of(program_.folders.begin(), program_.folders.end(),
                       [&](const std::string& folder) { return f.path.rfind(folder + "/", 0) == 0; });
  }

  std::map<int, Use> Collect() {
    // Each number keeps the first use met, in the order of the tree's files and then of positions,
    // because emplace does not overwrite.
    std::map<int, Use> found;
    for (const File& f : tree_.Files()) {
      if (!InProgram(f)) continue;
      std::set<int> definitions;
      for (const Function& fn : tree_.Functions(f)) definitions.insert(fn.namePosition);
      for (const Call& call : CallsIn(f, 0, f.Size())) {
        // The name in a function's own definition looks like a call but loads nothing.
        if (definitions.count(call.position)) continue;
        for (const Entry& e : EntriesFor(f, call.name)) {
          if (e.argument >= static_cast<int>(call.arguments.size())) continue;
          auto [a, b] = call.arguments[e.argument];
          const Context ctx = ContextAt(f, call.position);
          std::optional<TypeRef> type;
          if (const auto t = parameterTypes_.find({call.name, e.argument}); t != parameterTypes_.end()) type = TypeRef{t->second};
          const Result r = e.selector.kind == Selector::kValue ? Eval(f, a, b, ctx) : RangeValues(f, a, b, e.selector, ctx, type);
          // 0 is "no text" wherever the code passes it.
          for (int v : r.values)
            if (v > 0) found.emplace(v, Use{f.path, f.Line(call.position), call.name});
        }
      }
    }
    return found;
  }

  struct Pending {
    std::string name;
    Entry entry;
    std::vector<std::string> type;
    auto operator<=>(const Pending&) const = default;
  };

  // Held by reference, so the tree and the program must outlive the scan. The tree must also stay
  // unchanged, since fieldCache_ is keyed by the addresses of its structs.
  const Tree& tree_;
  const Program& program_;
  std::map<std::string, std::set<Entry>> loaders_;
  std::set<Pending> pending_;
  std::map<std::pair<std::string, int>, std::vector<std::string>> parameterTypes_;
  // The function and member lookups in progress. A key is removed when its lookup ends, so the
  // same name can be read again from another place.
  std::set<std::tuple<std::string, std::string, Selector>> active_;
  std::map<std::pair<const StructDef*, std::string>, Result> fieldCache_;
  int depth_ = 0;
};

}  // namespace

std::map<int, Use> TextNumbers(const source::Tree& tree, const Program& program) { return Scan(tree, program).Run(); }

std::set<int> TableNumbers(const std::filesystem::path& table) {
  std::ifstream in(table);
  std::set<int> numbers;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The number is the text before the first tab, or the whole line when there is none: "120", a
    // tab and "Start" give 120. std::stoi throws on a line that does not begin with a number,
    // while a file that cannot be opened gives an empty set.
    numbers.insert(std::stoi(line.substr(0, line.find('\t'))));
  }
  return numbers;
}

}  // namespace textscan
