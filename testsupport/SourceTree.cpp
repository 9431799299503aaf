/*
 * Turns C++ text into tokens and an index of its functions, loops, constants, tables and structs,
 * by matching token patterns instead of parsing the language. Tokenise strips comments and
 * literals, cuts the rest into tokens and pairs the brackets; the patterns then work on token
 * positions. Both Tree constructors load all their files first and call Index last, because the
 * index holds pointers to the files. The lookups read the finished maps, except Closure, which
 * fills a cache as it is asked. Positions and pointers in the results are meaningful only together
 * with the Tree they came from.
 */
#include "SourceTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

namespace source {

namespace {

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 are where char
// is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Words that can stand before a parenthesis or a brace without naming anything. FindFunctions
// would otherwise take "if (x) {" for the definition of a function called if.
const std::set<std::string>& Keywords() {
  static const std::set<std::string> words = {
      "if",       "for",         "while",       "switch",          "return",     "sizeof",   "catch",
      "decltype", "alignof",     "static_assert", "new",           "delete",     "throw",    "case",
      "do",       "else",        "noexcept",    "typeid",          "static_cast", "reinterpret_cast",
      "const_cast", "dynamic_cast", "co_return"};
  return words;
}

const std::set<std::string>& IntegralWords() {
  static const std::set<std::string> words = {"int",     "UINT",     "unsigned", "long",     "short",   "WORD",
                                               "DWORD",   "int32_t",  "uint32_t", "int16_t",  "uint16_t", "size_t",
                                               "LONG",    "BYTE",     "uint8_t",  "int64_t",  "UINT_PTR", "INT"};
  return words;
}

// Judged by spelling alone, so an alias that is not in IntegralWords does not count. {const, UINT}
// is integral, {int, *} is not, since a pointer is no number whatever it points to.
bool IsIntegralType(const std::vector<std::string>& words) {
  bool integral = false;
  for (const std::string& w : words) {
    if (w == "*") return false;
    integral = integral || IntegralWords().count(w) > 0;
  }
  return integral;
}

// Only the first character is looked at, which is enough for whole tokens. Keywords such as const
// pass too, so callers that mind must sort them out.
bool IsName(const std::string& text) { return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'); }

// The multi-character symbols, longest first.
const char* const kSymbols[] = {"<<=", ">>=", "...", "::", "->", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=",
                                "*=",  "/=",  "%=",  "&=", "|=", "^=", "++", "--"};

// Text with comments and literals out: a literal becomes a marker the
// tokeniser turns into one Text token; preprocessor lines are blanked and
// their includes and number macros kept.
struct Stripped {
  std::string code;
  std::vector<std::string> includes;
  std::map<std::string, int64_t> defines;
};

// Where a raw string starting at i (at its 'R') ends, or npos.
size_t RawStringEnd(const std::string& text, size_t i) {
  const size_t open = text.find('(', i + 2);
  if (open == std::string::npos || open - (i + 2) > 16) return std::string::npos;
  // The delimiter between the quote and the parenthesis must come back at the end. For R"x(a)b)x"
  // the closing text is )x", so the parenthesis after a does not end the string. The result is the
  // position just past the last quote.
  const std::string close = ")" + text.substr(i + 2, open - (i + 2)) + "\"";
  const size_t end = text.find(close, open);
  return end == std::string::npos ? std::string::npos : end + close.size();
}

// Only quoted includes are kept, as one in angle brackets has no quote to find. A macro is kept
// when its value is a single word that NumberValue can read: LIMIT 5 and LIMIT (5) both give 5,
// while LIMIT 5 + 1 has further words and is dropped.
void KeepPreprocessorLine(const std::string& line, Stripped& out) {
  std::istringstream words(line.substr(line.find('#') + 1));
  std::string directive;
  words >> directive;
  if (directive == "include") {
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos) out.includes.push_back(line.substr(open + 1, close - open - 1));
  } else if (directive == "define") {
    std::string name, value, rest;
    words >> name >> value;
    if (!(words >> rest) && !value.empty()) {
      if (value.front() == '(' && value.back() == ')') value = value.substr(1, value.size() - 2);
      if (const auto number = NumberValue(value)) out.defines[name] = *number;
    }
  }
}

// Each pass of the loop handles one construct at i and moves past it. The order of the checks
// counts: directives come before quotes and comments, and raw strings before ordinary ones, whose
// rule would end them at the first inner quote.
Stripped Strip(const std::string& text) {
  Stripped out;
  out.code.reserve(text.size());
  const size_t n = text.size();
  bool lineStart = true;
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (lineStart && (c == ' ' || c == '\t')) {
      out.code.push_back(c);
      ++i;
      continue;
    }
    if (lineStart && c == '#') {
      // The directive with its continued lines, blanked but for the breaks.
      std::string line;
      while (i < n) {
        const size_t end = std::min(text.find('\n', i), n);
        line += text.substr(i, end - i);
        const bool continued = end > i && text[end - 1] == '\\';
        out.code.append(end - i, ' ');
        i = end;
        if (i < n) {
          out.code.push_back('\n');
          ++i;
        }
        if (!continued) break;
      }
      KeepPreprocessorLine(line, out);
      // The loop took the line break along with the directive, so lineStart is still true and a
      // directive on the very next line is recognised.
      continue;
    }
    lineStart = false;
    if (c == '\n') {
      lineStart = true;
      out.code.push_back(c);
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      // Stops on the line break without taking it, so the next pass copies it and marks a new
      // line.
      i = std::min(text.find('\n', i), n);
      continue;
    }
    if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? n : end + 2;
      // Keep the line breaks so that lines still count.
      for (size_t k = i; k < stop; ++k)
        if (text[k] == '\n') out.code.push_back('\n');
      out.code.push_back(' ');
      i = stop;
      continue;
    }
    // The character before the R tells a prefix from the end of a longer word: in u8R"(x)" it is
    // the 8, whereas a name that ends in OR is no raw string. If no proper end is found, the R is
    // copied and the quote is treated as an ordinary one on the next pass.
    const bool rawString = c == 'R' && i + 1 < n && text[i + 1] == '"' &&
                           (i == 0 || !IsWordChar(text[i - 1]) || text[i - 1] == '8' || text[i - 1] == 'u' ||
                            text[i - 1] == 'U' || text[i - 1] == 'L');
    if (rawString) {
      const size_t end = RawStringEnd(text, i);
      if (end != std::string::npos) {
        for (size_t k = i; k < end; ++k)
          if (text[k] == '\n') out.code.push_back('\n');
        out.code += " \"\" ";
        i = end;
        continue;
      }
    }
    // A quote after a word character is a digit separator, unless the word
    // is a literal's prefix (u'x', L'x', u8'x').
    bool quote = c == '"';
    if (c == '\'') {
      size_t start = i;
      while (start > 0 && IsWordChar(text[start - 1])) --start;
      const std::string word = text.substr(start, i - start);
      // In 1'000 the word before the quote is 1, so the quote is copied and stays part of the
      // number. In u'x' the word is u, so a literal starts here.
      quote = word.empty() || word == "u" || word == "U" || word == "L" || word == "u8";
    }
    if (quote) {
      size_t j = i + 1;
      while (j < n && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      // The content goes, so a bracket, comma or semicolon inside a literal cannot upset the later
      // matching. A string becomes an empty pair of quotes, but a character becomes the number 0
      // and so reaches the tokens as a Number, not as Text.
      out.code += c == '"' ? " \"\" " : " 0 ";
      i = std::min(j + 1, n);
      continue;
    }
    out.code.push_back(c);
    ++i;
  }
  return out;
}

// Drops the prefix of a literal ("u" of u"x") that stands before it.
void DropLiteralPrefix(std::vector<Token>& tokens) {
  // Strip has copied the prefix by the time it meets the quote, so it arrives here as an
  // identifier of its own. Left in place, it would look like a name in front of the text.
  if (tokens.empty() || tokens.back().kind != TokenKind::Identifier) return;
  const std::string& w = tokens.back().text;
  if (w == "u" || w == "U" || w == "L" || w == "u8" || w == "R" || w == "uR" || w == "u8R" || w == "LR") tokens.pop_back();
}

// Lines are counted from 1 by the breaks in the stripped code, which is why Strip carries them
// over from directives, block comments and raw strings.
std::vector<Token> Scan(const std::string& code) {
  std::vector<Token> tokens;
  int line = 1;
  const size_t n = code.size();
  for (size_t i = 0; i < n;) {
    const char c = code[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < n && IsWordChar(code[j])) ++j;
      tokens.push_back({TokenKind::Identifier, code.substr(i, j - i), line});
      i = j;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      // A sign belongs to the number only after an exponent: 1e-5 is one token, but 0x1E+2 is
      // three, because E is a digit there.
      while (j < n && (IsWordChar(code[j]) || code[j] == '\'' || code[j] == '.' ||
                       ((code[j] == '+' || code[j] == '-') && (code[j - 1] == 'e' || code[j - 1] == 'E') &&
                        code.compare(i, 2, "0x") != 0)))
        ++j;
      tokens.push_back({TokenKind::Number, code.substr(i, j - i), line});
      i = j;
      continue;
    }
    if (c == '"' && i + 1 < n && code[i + 1] == '"') {
      DropLiteralPrefix(tokens);
      tokens.push_back({TokenKind::Text, "\"\"", line});
      i += 2;
      continue;
    }
    size_t length = 1;
    // The first match wins, so "<<=" has to be tried before "<=" and the like. ">>" is not among
    // the symbols on purpose of the pairing below: the end of vector<vector<int>> gives two ">"
    // tokens, and the depth counts in DeclaredType and ParseFields need both.
    for (const char* symbol : kSymbols) {
      const size_t size = std::char_traits<char>::length(symbol);
      if (code.compare(i, size, symbol) == 0) {
        length = size;
        break;
      }
    }
    tokens.push_back({TokenKind::Symbol, code.substr(i, length), line});
    i += length;
  }
  return tokens;
}

// The result works both ways: each bracket of a pair holds the other's index, and -1 marks an
// unpaired bracket or another token. Angle brackets are left out, since a token alone does not
// tell a template from a comparison.
std::vector<int> MatchBrackets(const std::vector<Token>& tokens) {
  std::vector<int> match(tokens.size(), -1);
  std::vector<int> stack;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const std::string& t = tokens[i].text;
    if (tokens[i].kind != TokenKind::Symbol || t.size() != 1) continue;
    if (t == "(" || t == "[" || t == "{") {
      stack.push_back(i);
      continue;
    }
    const char open = t == ")" ? '(' : t == "]" ? '[' : t == "}" ? '{' : 0;
    if (!open) continue;
    // An unpaired opener inside is given up, so the rest still pairs.
    auto at = std::find_if(stack.rbegin(), stack.rend(), [&](int k) { return tokens[k].text[0] == open; });
    if (at == stack.rend()) continue;
    const int k = *at;
    // Removes the opener and everything stacked above it; next(at).base() is the forward iterator
    // to the opener itself. For "( [ )" the parentheses pair as 0 and 2, and the square bracket at
    // 1 keeps -1.
    stack.erase(std::next(at).base(), stack.end());
    match[k] = i;
    match[i] = k;
  }
  return match;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, with
// no error raised.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The end of a loop's body after its head's closing parenthesis: a block,
// or one statement to its semicolon.
std::pair<int, int> LoopBody(const File& f, int afterHead) {
  if (f.Is(afterHead, "{") && f.Partner(afterHead) > 0) return {afterHead, f.Partner(afterHead)};
  // The depth keeps the semicolons in the head of a nested for, or in a lambda's body, from ending
  // the statement. Without a final semicolon the body runs to the end of the file.
  int depth = 0;
  int j = afterHead;
  for (; j < f.Size(); ++j) {
    const std::string& t = f.At(j);
    if (t == "(" || t == "[" || t == "{") ++depth;
    else if (t == ")" || t == "]" || t == "}") --depth;
    else if (t == ";" && depth == 0) break;
  }
  return {afterHead, j};
}

// A parameter has a name when at least two names are present and the last word is one of them:
// UINT id = 0 gives the name id and the type UINT, with the default cut off. In const UINT only
// UINT counts, so the parameter stays unnamed and all its words are the type.
std::vector<Parameter> ParseParameters(const File& f, int lo, int hi) {
  std::vector<Parameter> parameters;
  for (auto [a, b] : SplitTop(f, lo, hi)) {
    std::vector<std::string> words;
    for (int k = a; k < b; ++k) {
      if (f.At(k) == "=") break;
      words.push_back(f.At(k));
    }
    std::vector<std::string> names;
    for (const std::string& w : words)
      if (IsName(w) && w != "const" && w != "unsigned" && w != "signed") names.push_back(w);
    Parameter p;
    if (names.size() >= 2 && words.back() == names.back()) {
      p.name = names.back();
      p.type.assign(words.begin(), words.end() - 1);
    } else {
      p.type = words;
    }
    p.integral = IsIntegralType(p.type);
    parameters.push_back(std::move(p));
  }
  return parameters;
}

// A definition is a name, a paired parenthesis, optional trailing words and then a brace; a call
// or a declaration ends in something else. The scan goes on inside bodies, one token at a time, so
// named lambdas within a function are recorded next to it. EnclosingFunction relies on these
// ranges nesting.
void FindFunctions(const File& f, std::vector<Function>& out) {
  const int n = f.Size();
  for (int i = 0; i + 1 < n; ++i) {
    // A named lambda: "name = [..](..) ... {".
    if (f.Is(i, "[") && f.Partner(i) > i) {
      int j = f.Partner(i) + 1;
      if (!f.Is(j, "(") || f.Partner(j) < j) continue;
      const int params = j;
      int q = f.Partner(j) + 1;
      while (f.Is(q, "mutable") || f.Is(q, "constexpr") || f.Is(q, "noexcept")) ++q;
      if (f.Is(q, "->"))
        while (q < n && !f.Is(q, "{")) ++q;
      if (!f.Is(q, "{") || f.Partner(q) < q) continue;
      // A lambda without a name, such as one passed straight to a call, gets no entry, so code
      // inside it belongs to the function around it.
      if (i >= 2 && f.Is(i - 1, "=") && f.IsIdentifier(i - 2))
        out.push_back({&f, f.At(i - 2), "", ParseParameters(f, params + 1, f.Partner(params)), params, f.Partner(q), q,
                       i - 2});
      continue;
    }
    if (!f.IsIdentifier(i) || Keywords().count(f.At(i)) || !f.Is(i + 1, "(") || f.Partner(i + 1) < 0) continue;
    if (f.Is(i - 1, ".") || f.Is(i - 1, "->")) continue;
    // A base or member initialiser of a constructor, not a definition.
    if ((f.Is(i - 1, ":") || f.Is(i - 1, ",")) && !(f.Is(i - 2, "public") || f.Is(i - 2, "private") || f.Is(i - 2, "protected")))
      continue;
    const int params = i + 1;
    int q = f.Partner(params) + 1;
    while (f.Is(q, "const") || f.Is(q, "noexcept") || f.Is(q, "override") || f.Is(q, "final") || f.Is(q, "&") ||
           f.Is(q, "volatile"))
      ++q;
    if (f.Is(q, "->"))
      while (q < n && !f.Is(q, "{") && !f.Is(q, ";")) ++q;
    if (f.Is(q, ":")) {
      // A constructor's initialiser list: "name(..), name{..} {".
      ++q;
      // Each initialiser must be a name followed by a paired bracket, and a comma leads to the
      // next. In ": a_(x), b_{y} {" the brace after b_ is an initialiser and only the last one
      // opens the body. In "c ? f(x) : y;" no bracket follows y, so f is not taken for a
      // constructor.
      bool body = false;
      while (q < n) {
        while (q < n && (f.IsIdentifier(q) || f.Is(q, "::") || f.Is(q, "<") || f.Is(q, ">") || f.Is(q, ",")))
          ++q;
        if ((f.Is(q, "(") || f.Is(q, "{")) && f.Partner(q) > q) {
          q = f.Partner(q) + 1;
          if (f.Is(q, ",")) {
            ++q;
            continue;
          }
          body = f.Is(q, "{");
        }
        break;
      }
      if (!body) continue;
    }
    if (!f.Is(q, "{") || f.Partner(q) < q) continue;
    // The owner is known only for a definition written as Owner::Name; one inside its class body
    // gets an empty owner.
    const std::string owner = i >= 2 && f.Is(i - 1, "::") ? f.At(i - 2) : "";
    out.push_back({&f, f.At(i), owner, ParseParameters(f, params + 1, f.Partner(params)), params, f.Partner(q), q, i});
  }
}

// A colon outside nested brackets marks a range loop, while a semicolon met first means a classic
// one. The scope operator is a token of its own and cannot be mistaken for the colon.
void FindLoops(const File& f, std::vector<RangeLoop>& ranges, std::vector<CountingLoop>& counting) {
  for (int i = 0; i + 1 < f.Size(); ++i) {
    if (!f.Is(i, "for") || !f.Is(i + 1, "(") || f.Partner(i + 1) < 0) continue;
    const int lo = i + 2, hi = f.Partner(i + 1);
    int colon = -1, depth = 0;
    for (int j = lo; j < hi; ++j) {
      const std::string& t = f.At(j);
      if (t == "(" || t == "[" || t == "{") ++depth;
      else if (t == ")" || t == "]" || t == "}") --depth;
      else if (depth == 0 && t == ":") {
        colon = j;
        break;
      } else if (depth == 0 && t == ";") {
        break;
      }
    }
    const auto [bodyLo, bodyHi] = LoopBody(f, hi + 1);
    if (colon < 0) {
      // Only the first word of the head is tested, so a loop that starts with a type not in
      // IntegralWords, or with no declaration at all, is left out.
      if (IntegralWords().count(f.At(lo))) counting.push_back({lo, hi, bodyLo, bodyHi});
      continue;
    }
    RangeLoop loop;
    loop.rangeLo = colon + 1;
    loop.rangeHi = hi;
    loop.bodyLo = bodyLo;
    loop.bodyHi = bodyHi;
    int open = -1;
    for (int j = lo; j < colon; ++j)
      if (f.Is(j, "[")) open = j;
    // For "const auto& [name, value] : saved" the names are name and value and no type is
    // recorded. For "const Item& item : items" the name is the word before the colon and the type
    // is const Item &.
    loop.structured = open >= 0;
    if (loop.structured) {
      for (int j = open + 1; j < colon && !f.Is(j, "]"); ++j)
        if (f.IsIdentifier(j)) loop.names.push_back(f.At(j));
    } else {
      loop.names.push_back(f.At(colon - 1));
      for (int j = lo; j < colon - 1; ++j) loop.type.push_back(f.At(j));
    }
    ranges.push_back(std::move(loop));
  }
}

}  // namespace

std::optional<int64_t> NumberValue(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != '\'') digits.push_back(c);
  size_t end = 0;
  int64_t value = 0;
  try {
    // Base 0 lets the prefix choose: 0x10 is 16, 010 is 8 and 10 is 10. Text without digits and
    // values beyond 64 bits throw, which the catch turns into no value. For 1.5 the reading stops
    // at the dot, which is no integer suffix, so it is refused below.
    value = std::stoll(digits, &end, 0);
  } catch (...) {
    return std::nullopt;
  }
  for (size_t k = end; k < digits.size(); ++k)
    if (!std::strchr("uUlL", digits[k])) return std::nullopt;
  // A leading zero is octal to the compiler and to stoll alike.
  return value;
}

// Splits the tokens from lo up to but not including hi at commas outside brackets: "a, f(b, c), d"
// gives three items. An empty range gives none, and neither does the place after a trailing comma.
std::vector<std::pair<int, int>> SplitTop(const File& f, int lo, int hi) {
  std::vector<std::pair<int, int>> items;
  int depth = 0, start = lo;
  for (int i = lo; i < hi; ++i) {
    const std::string& t = f.At(i);
    if (t == "(" || t == "[" || t == "{") ++depth;
    else if (t == ")" || t == "]" || t == "}") --depth;
    else if (t == "," && depth == 0) {
      items.emplace_back(start, i);
      start = i + 1;
    }
  }
  if (hi > start) items.emplace_back(start, hi);
  return items;
}

// The partners in match are indexes into tokens, so any change to the token list afterwards would
// call for matching again. The path is stored as given and serves as the file's key in the Tree.
File Tokenise(const std::string& path, const std::string& text) {
  Stripped stripped = Strip(text);
  File file;
  file.path = path;
  file.tokens = Scan(stripped.code);
  file.match = MatchBrackets(file.tokens);
  file.includes = std::move(stripped.includes);
  file.defines = std::move(stripped.defines);
  return file;
}

int StructDef::FieldIndex(const std::string& field) const {
  for (size_t k = 0; k < fields.size(); ++k)
    if (fields[k].name == field) return static_cast<int>(k);
  return -1;
}

// A folder that does not exist is passed over, so an index may come out empty without an error.
// Paths are stored relative to root with forward slashes, the same form ResolveInclude builds.
Tree::Tree(const std::filesystem::path& root, const std::vector<std::string>& folders) {
  std::vector<std::filesystem::path> paths;
  for (const std::string& folder : folders) {
    const auto top = root / folder;
    if (!std::filesystem::is_directory(top)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(top); it != std::filesystem::recursive_directory_iterator();
         ++it) {
      if (it->is_directory() && it->path().filename() == "tests") {
        // Must be called before the iterator moves on, or the walk would go down into the folder.
        it.disable_recursion_pending();
        continue;
      }
      const auto ext = it->path().extension();
      if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) paths.push_back(it->path());
    }
  }
  // The order in which a directory is walked is unspecified. Sorting fixes the order of
  // definitions in the lists and which header ClassHeader names when several define a class.
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths)
    files_.push_back(Tokenise(path.lexically_relative(root).generic_string(), ReadFile(path)));
  Index();
}

Tree::Tree(const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [path, text] : files) files_.push_back(Tokenise(path, text));
  Index();
}

void Tree::Index() {
  for (const File& f : files_) byPath_[f.path] = &f;
  for (const File& f : files_) {
    std::vector<Function>& functions = functions_[f.path];
    FindFunctions(f, functions);
    FindLoops(f, rangeLoops_[f.path], countingLoops_[f.path]);
    IndexFile(f);
  }
  // A second pass, because functionsByName_ points into the lists per file: a pointer taken while
  // a list still grew could be left dangling.
  for (auto& [path, functions] : functions_)
    for (const Function& fn : functions) functionsByName_[fn.name].push_back(&fn);
}

const File* Tree::Find(const std::string& path) const {
  const auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : it->second;
}

// The including file's own folder comes first, then the root, then the two fixed folders. The
// normal form folds "..": ../a.h included from x/y/b.cpp is looked up as x/a.h. An include that is
// not in the tree, such as a library's, gives an empty string.
std::string Tree::ResolveInclude(const File& file, const std::string& include) const {
  const std::filesystem::path own = std::filesystem::path(file.path).parent_path();
  for (const std::filesystem::path& base : {own, std::filesystem::path(), std::filesystem::path("platform"),
                                             std::filesystem::path("Common")}) {
    const std::string path = (base / include).lexically_normal().generic_string();
    if (byPath_.count(path)) return path;
  }
  return {};
}

// The set holds the file itself and whatever it reaches through includes. A path is queued only
// when it is newly inserted, so headers that include each other do not loop. The method is const
// but stores its result in closures_, and later calls return that same set.
const std::set<std::string>& Tree::Closure(const File& file) const {
  const auto found = closures_.find(file.path);
  if (found != closures_.end()) return found->second;
  std::set<std::string> seen = {file.path};
  std::vector<const File*> todo = {&file};
  while (!todo.empty()) {
    const File* f = todo.back();
    todo.pop_back();
    for (const std::string& include : f->includes) {
      const std::string path = ResolveInclude(*f, include);
      if (!path.empty() && seen.insert(path).second) todo.push_back(byPath_.at(path));
    }
  }
  return closures_[file.path] = std::move(seen);
}

// A name can be defined in several files or scopes, so the whole list is returned and the caller
// chooses. No definition gives null, never an empty list; Tables, Structs and FunctionsNamed
// answer the same way.
const std::vector<ConstantDef>* Tree::Constants(const std::string& name) const {
  const auto it = constants_.find(name);
  return it == constants_.end() ? nullptr : &it->second;
}

const std::vector<TableDef>* Tree::Tables(const std::string& name) const {
  const auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : &it->second;
}

const std::vector<const StructDef*>* Tree::Structs(const std::string& name) const {
  const auto it = structs_.find(name);
  return it == structs_.end() ? nullptr : &it->second;
}

const std::vector<const Function*>* Tree::FunctionsNamed(const std::string& name) const {
  const auto it = functionsByName_.find(name);
  return it == functionsByName_.end() ? nullptr : &it->second;
}

std::string Tree::ClassHeader(const std::string& name) const {
  const auto it = classHeaders_.find(name);
  return it == classHeaders_.end() ? std::string() : it->second;
}

const Function* Tree::EnclosingFunction(const File& file, int position) const {
  const Function* best = nullptr;
  // Of the ranges that hold the position, the one that starts last is the innermost: with a
  // function from 10 to 90 and a lambda from 40 to 60, position 50 gives the lambda. A file
  // outside the tree makes at() throw.
  for (const Function& fn : functions_.at(file.path))
    if (fn.lo <= position && position <= fn.hi && (!best || fn.lo > best->lo)) best = &fn;
  return best;
}

void Tree::IndexFile(const File& f) {
  // Position -1 marks a macro, which has no token since Strip blanked its line.
  for (const auto& [name, value] : f.defines) constants_[name].push_back({&f, -1, value, ""});
  const int n = f.Size();
  // The enumerations' bodies, by their opening brace, with their names.
  std::vector<std::pair<int, std::string>> scopes;
  // The enumerations go first, so that scopes is complete when the loop below asks which one a
  // named number stands in.
  for (int i = 0; i + 2 < n; ++i)
    if (f.Is(i, "enum")) IndexEnumeration(f, i, scopes);
  const auto scopeOf = [&](int i) {
    for (const auto& [open, name] : scopes)
      if (open < i && i < f.Partner(open)) return name;
    return std::string();
  };
  for (int i = 0; i + 2 < n; ++i) {
    if (!f.IsIdentifier(i)) continue;
    const std::string& t = f.At(i);
    // Named numbers: "name = 5" before , ; } and "Type name{5};".
    if (f.Is(i + 1, "=") && f.tokens[i + 2].kind == TokenKind::Number && i + 3 < n &&
        (f.Is(i + 3, ",") || f.Is(i + 3, ";") || f.Is(i + 3, "}")) && !f.Is(i - 1, ".") && !f.Is(i - 1, "->")) {
      // The token after the number is checked because the value must be the whole expression: "a =
      // 5 + n" is not kept, nor is a negative number, whose sign is a token of its own.
      if (const auto value = NumberValue(f.At(i + 2))) constants_[t].push_back({&f, i, *value, scopeOf(i)});
    } else if (f.Is(i + 1, "{") && f.tokens[i + 2].kind == TokenKind::Number && i + 3 < n && f.Is(i + 3, "}") &&
               f.IsIdentifier(i - 1) && !Keywords().count(f.At(i - 1))) {
      if (const auto value = NumberValue(f.At(i + 2))) constants_[t].push_back({&f, i, *value, ""});
    }
    if ((t == "struct" || t == "class") && f.IsIdentifier(i + 1)) IndexStruct(f, i);
    IndexTable(f, i);
  }
}

// "enum [class] [Name] [: type] { a, b = 5, c }": the enumerators that
// count on from the one before them (those written "= number" are named
// numbers already).
void Tree::IndexEnumeration(const File& f, int keyword, std::vector<std::pair<int, std::string>>& scopes) {
  int j = keyword + 1;
  if (f.Is(j, "class") || f.Is(j, "struct")) ++j;
  std::string name;
  if (f.IsIdentifier(j)) name = f.At(j++);
  if (f.Is(j, ":"))
    while (j < f.Size() && !f.Is(j, "{") && !f.Is(j, ";")) ++j;
  if (!f.Is(j, "{") || f.Partner(j) < j) return;
  scopes.emplace_back(j, name);
  // For "A, B = 5, C, D = A | C, E, F = 2, G" this records A as 0, C as 6 and G as 3. B and F are
  // left to IndexFile, which would otherwise record them twice. After D the count is unknown, so E
  // is left out until F sets it again.
  std::optional<int64_t> next = 0;
  for (auto [a, b] : SplitTop(f, j + 1, f.Partner(j))) {
    if (!f.IsIdentifier(a)) {
      next.reset();
      continue;
    }
    if (b == a + 1) {
      if (next) constants_[f.At(a)].push_back({&f, a, *next, name});
    } else if (f.Is(a + 1, "=") && b == a + 3) {
      next = NumberValue(f.At(a + 2));
    } else {
      next.reset();
    }
    if (next) ++*next;
  }
}

void Tree::IndexStruct(const File& f, int keyword) {
  int j = keyword + 2;
  // Looks past a base clause for the opening brace. Meeting one of the other symbols first means a
  // forward declaration, a template parameter or a function's parameter, none of which has a body
  // to read.
  while (j < f.Size() && !f.Is(j, "{") && !f.Is(j, ";") && !f.Is(j, "(") && !f.Is(j, ")") && !f.Is(j, ">") &&
         !f.Is(j, ","))
    ++j;
  if (!f.Is(j, "{") || f.Partner(j) < j) return;
  const std::string& name = f.At(keyword + 1);
  structStore_.push_back({&f, keyword, name, ParseFields(f, j)});
  // Pointers to stored elements are kept here and in table types, so structStore_ has to be a
  // container that leaves its elements in place when it grows at the end.
  structs_[name].push_back(&structStore_.back());
  // emplace does not replace an entry, so the first header in file order wins. A class defined
  // only in a .cpp file has no header.
  if (f.path.size() > 2 && f.path.compare(f.path.size() - 2, 2, ".h") == 0) classHeaders_.emplace(name, f.path);
}

void Tree::IndexTable(const File& f, int i) {
  const int n = f.Size();
  int j = i + 1;
  const bool bracket = f.Is(j, "[");
  while (f.Is(j, "[") && f.Partner(j) > j) j = f.Partner(j) + 1;
  // Brackets without an initialiser after them are a subscript or a plain array, not a table.
  if (bracket && !f.Is(j, "=") && !f.Is(j, "{")) return;
  const bool assigned = f.Is(j, "=");
  if (assigned) ++j;
  if (j >= n || !f.Is(j, "{") || f.Partner(j) < j) return;
  // Leaves out assignments to members of an object, and words after a closing parenthesis, such as
  // the const in "Size() const {", whose brace opens a function's body.
  if (f.Is(i - 1, ".") || f.Is(i - 1, "->") || f.Is(i - 1, ")")) return;
  if (f.Is(i - 1, "struct") || f.Is(i - 1, "class") || f.Is(i - 1, "enum") || f.Is(i - 1, "namespace") ||
      f.Is(i - 1, "union"))
    return;
  // "Type name{...}" needs a type before it; "name = {" and "name[] {" do not.
  const bool typed = f.IsIdentifier(i - 1) || f.Is(i - 1, ">") || f.Is(i - 1, "&") || f.Is(i - 1, "*") ||
                     f.Is(i - 1, "::") || f.Is(i - 1, "}");
  if (!bracket && !assigned && (!typed || Keywords().count(f.At(i - 1)))) return;
  if (f.IsIdentifier(i - 1) && Keywords().count(f.At(i - 1))) return;
  // The recorded range is what stands between the braces, ready for SplitTop: for "Item kItems[] =
  // {{1}, {2}}" it covers the two rows, and the last flag tells that the name had brackets.
  tables_[f.At(i)].push_back({&f, i, DeclaredType(f, i), j + 1, f.Partner(j), bracket});
}

// Walks back from the name to the edge of the declaration. In "const std::map<int, Item>
// Tree::kMap" the "Tree ::" is stepped over first, and the comma inside the angle brackets does
// not stop the walk because the depth is 1 there. Specifiers such as static or const stay among
// the words.
TypeRef Tree::DeclaredType(const File& f, int name) {
  int j = name - 1;
  while (j >= 1 && f.Is(j, "::") && f.IsIdentifier(j - 1)) j -= 2;
  // An unnamed struct: "struct { ... } name".
  if (f.Is(j, "}") && f.Partner(j) >= 0) {
    const int open = f.Partner(j);
    if (f.Is(open - 1, "struct") || (f.IsIdentifier(open - 1) && f.Is(open - 2, "struct"))) {
      // A struct defined on the spot cannot be found by a type name, so its fields are stored here
      // and the type points at them directly.
      structStore_.push_back({&f, open, "", ParseFields(f, open)});
      return {{}, &structStore_.back()};
    }
  }
  int k = j, depth = 0;
  for (; k >= 0; --k) {
    const std::string& t = f.At(k);
    if (t == ">") ++depth;
    else if (t == "<") --depth;
    else if (depth == 0 && (t == ";" || t == "{" || t == "}" || t == "(" || t == ")" || t == "," || t == ":"))
      break;
  }
  TypeRef type;
  for (int m = k + 1; m <= j; ++m) type.words.push_back(f.At(m));
  return type;
}

// Collects the fields in the order they are declared, which is the order FieldIndex counts in. The
// loop at the end cuts the body into declarations, and addDeclaration takes each one apart.
std::vector<Field> Tree::ParseFields(const File& f, int open) {
  std::vector<Field> fields;
  const int close = f.Partner(open);
  int start = open + 1;
  auto addDeclaration = [&](int lo, int hi) {
    std::vector<std::string> words;
    for (int k = lo; k < hi; ++k) words.push_back(f.At(k));
    if (words.empty()) return;
    static const std::set<std::string> skipped = {"static", "using", "typedef", "friend", "enum", "template",
                                                  "constexpr", "virtual", "explicit", "inline", "operator"};
    if (skipped.count(words[0])) return;
    // A parenthesis before any "=" or "{" is a parameter list. In "int a = f(1);" it comes after
    // the "=", so a is kept as a field.
    const auto paren = std::find(words.begin(), words.end(), "(");
    if (paren != words.end() && std::find(words.begin(), paren, "=") == paren &&
        std::find(words.begin(), paren, "{") == paren)
      return;  // a member function
    // "int a, b = 2, c;": the declarators at the top level.
    std::vector<std::vector<std::string>> parts(1);
    int depth = 0;
    for (const std::string& w : words) {
      // Angle brackets nest here too, so the comma in "std::map<int, int> m;" does not split the
      // declaration.
      if (w == "(" || w == "[" || w == "{" || w == "<") ++depth;
      else if (w == ")" || w == "]" || w == "}" || w == ">") --depth;
      if (w == "," && depth == 0) {
        parts.emplace_back();
        continue;
      }
      parts.back().push_back(w);
    }
    const std::vector<std::string>& first = parts[0];
    size_t cut = first.size();
    for (size_t k = 0; k < first.size(); ++k)
      if (first[k] == "=" || first[k] == "{" || first[k] == "[" || first[k] == ":") {
        cut = k;
        break;
      }
    int names = 0;
    for (size_t k = 0; k < cut; ++k) names += IsName(first[k]);
    if (names < 2 || cut == 0) return;
    const std::vector<std::string> type(first.begin(), first.begin() + (cut - 1));
    const bool integral = IsIntegralType(type);
    // The last word before the cut is the first field's name and the words before it are the type
    // all declarators share. "int a, b = 2, c" is left as the parts a, b = 2 and c, which give
    // three integral fields, of which only b has an initial value.
    parts[0].erase(parts[0].begin(), parts[0].begin() + (cut - 1));
    for (const auto& d : parts) {
      if (d.empty() || !IsName(d[0])) continue;
      std::optional<int64_t> initial;
      // Only a number directly after the "=" or "{" is read; a default such as -1 or a named
      // constant leaves the initial value unset.
      if (d.size() > 2 && (d[1] == "=" || d[1] == "{")) initial = NumberValue(d[2]);
      fields.push_back({d[0], integral && std::find(d.begin(), d.end(), "*") == d.end(), initial});
    }
  };
  for (int i = open + 1; i < close;) {
    const std::string& t = f.At(i);
    if ((t == "{" || t == "(" || t == "[") && f.Partner(i) > i) {
      if (t == "{") {
        bool function = false;
        for (int k = start; k < i; ++k) function = function || f.Is(k, "(");
        const bool nested = f.Is(start, "struct") || f.Is(start, "class") || f.Is(start, "enum") || f.Is(start, "union");
        // A method's body need not be followed by a semicolon, so the next declaration has to
        // start right after its brace, or the following field would be joined to the method. A
        // brace initialiser such as "int a{5};" is instead jumped over as part of its declaration.
        if (function || nested) {
          i = f.Partner(i) + 1;
          if (f.Is(i, ";")) ++i;
          start = i;
          continue;
        }
      }
      i = f.Partner(i) + 1;
      continue;
    }
    if (t == ":" && (f.Is(i - 1, "public") || f.Is(i - 1, "private") || f.Is(i - 1, "protected"))) {
      // The label has no semicolon of its own; without the new start, public would become the
      // first word of the next field's type. The colon of a bit-field has no such word before it
      // and is passed over.
      start = ++i;
      continue;
    }
    if (t == ";") {
      addDeclaration(start, i);
      start = i + 1;
    }
    ++i;
  }
  return fields;
}

}  // namespace source
