// Splits Jet SQL (and recordset filter texts) into tokens, keeping the
// original spelling so a statement can be rewritten piece by piece.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ado {

enum class TokenKind {
  Blank,         // white space
  Word,          // bare identifier or keyword
  Bracketed,     // [name] or `name`
  String,        // 'text' ('' inside stands for ')
  DoubleString,  // "text": a string in Jet, an identifier to SQLite
  Number,
  Date,          // #...#
  Punct,         // operators and punctuation, "<>", "<=", ">=", "!=", "||" as one
};

struct Token {
  TokenKind kind;
  std::u16string text;   // as written
  std::u16string value;  // name without brackets, string without quotes
};

// Raises a syntax error for an unterminated string, name or date.
std::vector<Token> Tokenize(std::u16string_view sql);

// Token helpers used by the translator.
bool IsWord(const Token& token, std::u16string_view word);  // case ignored
bool IsName(const Token& token);  // Word or Bracketed
bool IsPunct(const Token& token, std::u16string_view punct);

// The non-blank tokens with their positions in the full list.
std::vector<size_t> Significant(const std::vector<Token>& tokens);

std::u16string Join(const std::vector<Token>& tokens);
// A name in brackets, the form every generated statement uses.
std::u16string Bracket(std::u16string_view name);
// A text as an SQL string literal.
std::u16string Quote(std::u16string_view text);

}  // namespace ado
