// The suite's C++ sources read as tokens, with what a reader of the code
// looks things up by: the named numbers (constants, enumerators, number
// macros), the tables written out in braces, the structs and their fields,
// the function bodies, the loops and each file's includes.
//
// Nothing is compiled: comments and literals are dropped, preprocessor
// lines kept apart, and brackets matched. It is exact enough for code in
// the suite's own style and fast enough to read the whole tree in a test.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace source {

enum class TokenKind : uint8_t { Identifier, Number, Text, Symbol };

struct Token {
  TokenKind kind;
  std::string text;
  int line;
};

// A number as the code writes it (decimal or hexadecimal, digit separators
// and suffixes allowed); none for anything else, floats included.
std::optional<int64_t> NumberValue(const std::string& text);

// One source file, tokenised; `match` pairs each bracket with its partner
// (-1 for an unpaired one).
struct File {
  std::string path;  // relative to the tree's root, with '/'
  std::vector<Token> tokens;
  std::vector<int> match;
  std::vector<std::string> includes;  // the quoted ones, as written
  std::map<std::string, int64_t> defines;

  const std::string& At(int i) const { return tokens[i].text; }
  bool Is(int i, const char* text) const { return i >= 0 && i < Size() && tokens[i].text == text; }
  bool IsIdentifier(int i) const { return i >= 0 && i < Size() && tokens[i].kind == TokenKind::Identifier; }
  int Size() const { return static_cast<int>(tokens.size()); }
  int Line(int i) const { return i >= 0 && i < Size() ? tokens[i].line : 0; }
  // The partner of the bracket at i, or -1.
  int Partner(int i) const { return i >= 0 && i < Size() ? match[i] : -1; }
};

// Reads a file's text as the tokeniser sees it (for tests of it).
File Tokenise(const std::string& path, const std::string& text);

// A struct's or class's data members in order: name, whether it holds a
// whole number, and its default when one is written.
struct Field {
  std::string name;
  bool integral;
  std::optional<int64_t> initial;
};

struct StructDef {
  const File* file;
  int position;
  std::string name;
  std::vector<Field> fields;
  int FieldIndex(const std::string& field) const;
};

// A declared type: its tokens, or an unnamed struct written in place.
struct TypeRef {
  std::vector<std::string> words;
  const StructDef* inlineStruct = nullptr;
};

// "name[] = {...}", "name = {...}" or "Type name{...}": a table, or one
// struct written out; [lo, hi) is inside its braces.
struct TableDef {
  const File* file;
  int position;
  TypeRef type;
  int lo, hi;
  bool array;  // declared with brackets
};

struct ConstantDef {
  const File* file;
  int position;  // -1 for a macro
  int64_t value;
  std::string scope;  // the enumeration it belongs to, if any
};

struct Parameter {
  std::string name;  // empty when unnamed
  bool integral;
  std::vector<std::string> type;
};

// A function, constructor or named lambda with a body.
struct Function {
  const File* file;
  std::string name;
  std::string owner;  // the class of "Owner::name", else empty
  std::vector<Parameter> parameters;
  int lo, hi;       // from its parameter list to its body's closing brace
  int body;         // its body's opening brace
  int namePosition;
};

// "for (decl : range) body": the names it binds, whether they are bound
// together ("[a, b]"), the declared type of a plain binding.
struct RangeLoop {
  std::vector<std::string> names;
  bool structured;
  std::vector<std::string> type;
  int rangeLo, rangeHi;
  int bodyLo, bodyHi;
};

// "for (int v = a; v < b; ...) body".
struct CountingLoop {
  int lo, hi;  // inside its parentheses
  int bodyLo, bodyHi;
};

class Tree {
 public:
  // Every .h and .cpp under the folders of the root (tests folders left
  // out).
  Tree(const std::filesystem::path& root, const std::vector<std::string>& folders);
  // A tree of files given as texts (for tests).
  explicit Tree(const std::vector<std::pair<std::string, std::string>>& files);

  const std::deque<File>& Files() const { return files_; }
  const File* Find(const std::string& path) const;
  // The file and every file it includes, directly or not.
  const std::set<std::string>& Closure(const File& file) const;

  const std::vector<ConstantDef>* Constants(const std::string& name) const;
  const std::vector<TableDef>* Tables(const std::string& name) const;
  const std::map<std::string, std::vector<TableDef>>& AllTables() const { return tables_; }
  const std::vector<const StructDef*>* Structs(const std::string& name) const;
  const std::vector<Function>& Functions(const File& file) const { return functions_.at(file.path); }
  const std::vector<const Function*>* FunctionsNamed(const std::string& name) const;
  const std::vector<RangeLoop>& RangeLoops(const File& file) const { return rangeLoops_.at(file.path); }
  const std::vector<CountingLoop>& CountingLoops(const File& file) const { return countingLoops_.at(file.path); }
  // The header that defines a class, or empty.
  std::string ClassHeader(const std::string& name) const;
  // The innermost function whose range holds the position, or null.
  const Function* EnclosingFunction(const File& file, int position) const;

 private:
  void Index();
  void IndexFile(const File& file);
  void IndexEnumeration(const File& file, int keyword, std::vector<std::pair<int, std::string>>& scopes);
  void IndexStruct(const File& file, int keyword);
  void IndexTable(const File& file, int name);
  TypeRef DeclaredType(const File& file, int name);
  std::vector<Field> ParseFields(const File& file, int open);
  std::string ResolveInclude(const File& file, const std::string& include) const;

  std::deque<File> files_;
  std::map<std::string, const File*> byPath_;
  std::map<std::string, std::vector<ConstantDef>> constants_;
  std::map<std::string, std::vector<TableDef>> tables_;
  std::deque<StructDef> structStore_;
  std::map<std::string, std::vector<const StructDef*>> structs_;
  std::map<std::string, std::string> classHeaders_;
  std::map<std::string, std::vector<Function>> functions_;
  std::map<std::string, std::vector<const Function*>> functionsByName_;
  std::map<std::string, std::vector<RangeLoop>> rangeLoops_;
  std::map<std::string, std::vector<CountingLoop>> countingLoops_;
  mutable std::map<std::string, std::set<std::string>> closures_;
};

// The top-level items of [lo, hi), split at commas: index ranges.
std::vector<std::pair<int, int>> SplitTop(const File& file, int lo, int hi);

}  // namespace source
