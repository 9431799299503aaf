/*
 * Cuts a statement into tokens in one pass from left to right, and offers the small tests and
 * builders that work on them. The first character of a token picks its kind, and a scan then finds
 * where it ends. Each character lands in the text of exactly one token, so joining an unchanged
 * list gives the statement back. The value holds what callers compare, without brackets or quotes,
 * and stays empty for blanks and punctuation.
 */
#include "ado/SqlLexer.h"

#include "ado/Error.h"
#include "ado/TextCompare.h"

namespace ado {
namespace {

bool IsWordStart(char16_t c) {
  // Everything from 0x80 up counts as a letter, so accented names need no brackets and the two
  // halves of a surrogate pair stay in one word.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

bool IsWordChar(char16_t c) { return IsWordStart(c) || (c >= u'0' && c <= u'9') || c == u'$'; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

[[noreturn]] void Unterminated(std::u16string_view sql) {
  RaiseError(kErrSyntax, u"Syntax error in query expression '" + std::u16string(sql) + u"'.");
}

// A quoted run ending at `close`; a doubled close character stands for one.
size_t ScanQuoted(std::u16string_view sql, size_t pos, char16_t close, bool doubling, std::u16string& value) {
  // Starts after the opening character and returns the position just past the close. With
  // doubling, 'it''s' gives it's; without it, the first close character ends the run.
  for (size_t i = pos + 1; i < sql.size(); ++i) {
    if (sql[i] != close) {
      value += sql[i];
      continue;
    }
    if (doubling && i + 1 < sql.size() && sql[i + 1] == close) {
      value += close;
      ++i;
      continue;
    }
    return i + 1;
  }
  Unterminated(sql);
}

size_t ScanNumber(std::u16string_view sql, size_t pos) {
  size_t i = pos;
  while (i < sql.size() && IsDigit(sql[i])) ++i;
  if (i < sql.size() && sql[i] == u'.') {
    ++i;
    while (i < sql.size() && IsDigit(sql[i])) ++i;
  }
  if (i < sql.size() && (sql[i] == u'e' || sql[i] == u'E')) {
    // The exponent is taken only when a digit follows: 1e-5 is one number, while 1e stops after
    // the 1 and leaves the e to become a word.
    size_t j = i + 1;
    if (j < sql.size() && (sql[j] == u'+' || sql[j] == u'-')) ++j;
    if (j < sql.size() && IsDigit(sql[j])) {
      i = j;
      while (i < sql.size() && IsDigit(sql[i])) ++i;
    }
  }
  return i;
}

}  // namespace

std::vector<Token> Tokenize(std::u16string_view sql) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < sql.size()) {
    const char16_t c = sql[i];
    const size_t start = i;
    Token token{TokenKind::Punct, {}, {}};
    if (IsBlank(c)) {
      while (i < sql.size() && IsBlank(sql[i])) ++i;
      token.kind = TokenKind::Blank;
    } else if (IsWordStart(c)) {
      while (i < sql.size() && IsWordChar(sql[i])) ++i;
      token.kind = TokenKind::Word;
      token.value = sql.substr(start, i - start);
    } else if (IsDigit(c) || (c == u'.' && i + 1 < sql.size() && IsDigit(sql[i + 1]))) {
      i = ScanNumber(sql, i);
      token.kind = TokenKind::Number;
      token.value = sql.substr(start, i - start);
    } else if (c == u'[') {
      i = ScanQuoted(sql, i, u']', false, token.value);
      token.kind = TokenKind::Bracketed;
    } else if (c == u'`') {
      i = ScanQuoted(sql, i, u'`', false, token.value);
      token.kind = TokenKind::Bracketed;
    } else if (c == u'\'') {
      i = ScanQuoted(sql, i, u'\'', true, token.value);
      token.kind = TokenKind::String;
    } else if (c == u'"') {
      i = ScanQuoted(sql, i, u'"', true, token.value);
      token.kind = TokenKind::DoubleString;
    } else if (c == u'#') {
      i = ScanQuoted(sql, i, u'#', false, token.value);
      token.kind = TokenKind::Date;
    } else {
      static const std::u16string_view pairs[] = {u"<>", u"<=", u">=", u"!=", u"||", u"=="};
      // One character unless a pair matches. At the end of the text substr gives a single
      // character, which equals no pair.
      i += 1;
      for (std::u16string_view p : pairs)
        if (sql.substr(start, 2) == p) i = start + 2;
    }
    token.text = sql.substr(start, i - start);
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// A bracketed name does not match, so a column written [Null] is not taken for the keyword.
bool IsWord(const Token& token, std::u16string_view word) {
  return token.kind == TokenKind::Word && EqualNoCase(token.value, word);
}

bool IsName(const Token& token) { return token.kind == TokenKind::Word || token.kind == TokenKind::Bracketed; }

bool IsPunct(const Token& token, std::u16string_view punct) {
  return token.kind == TokenKind::Punct && token.text == punct;
}

std::vector<size_t> Significant(const std::vector<Token>& tokens) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].kind != TokenKind::Blank) positions.push_back(i);
  return positions;
}

std::u16string Join(const std::vector<Token>& tokens) {
  std::u16string out;
  for (const Token& t : tokens) out += t.text;
  return out;
}

std::u16string Bracket(std::u16string_view name) { return u"[" + std::u16string(name) + u"]"; }

std::u16string Quote(std::u16string_view text) {
  std::u16string out = u"'";
  // Doubles each apostrophe, which ScanQuoted undoes: it's becomes 'it''s' and reads back the
  // same.
  for (char16_t c : text) {
    out += c;
    if (c == u'\'') out += c;
  }
  return out + u"'";
}

}  // namespace ado
