// A cursor over the significant tokens of a statement, for the small
// recursive-descent parsers of DDL and filter texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ado/SqlLexer.h"

namespace ado {

class TokenCursor {
 public:
  explicit TokenCursor(std::u16string_view text);
  explicit TokenCursor(std::vector<Token> tokens);

  bool AtEnd() const { return pos_ >= tokens_.size(); }
  const Token& Peek(size_t ahead = 0) const;
  const Token& Next();
  // Consumes the word / punctuation when it comes next.
  bool Accept(std::u16string_view word);
  bool AcceptPunct(std::u16string_view punct);
  // Consumes it or raises a syntax error.
  void Expect(std::u16string_view word);
  void ExpectPunct(std::u16string_view punct);
  std::u16string ExpectName();
  int ExpectInteger();
  // The text of the tokens from a position up to the current one, blanks kept.
  std::u16string TextFrom(size_t position) const;
  // The text from the cursor to the end, blanks kept.
  std::u16string Rest() const;
  // The text of a balanced parenthesised group starting at the cursor.
  std::u16string TakeGroup();
  size_t Position() const { return pos_; }
  [[noreturn]] void Fail() const;

 private:
  std::vector<Token> all_;
  std::vector<Token> tokens_;      // significant ones
  std::vector<size_t> positions_;  // their index in all_
  size_t pos_ = 0;
  std::u16string source_;
};

}  // namespace ado
