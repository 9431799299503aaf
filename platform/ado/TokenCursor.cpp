/*
 * Walks a statement's tokens for a parser while keeping the blanks between them, so that any
 * stretch can be given back as written. Parsing looks at the significant tokens alone, and
 * positions_ links each of them to its place in the full list. Accept methods move on only after a
 * match, so callers can try alternatives; the Expect methods raise a syntax error instead.
 */
#include "ado/TokenCursor.h"

#include <charconv>
#include <string>
#include <system_error>

#include "ado/Error.h"

namespace ado {
namespace {
// Stands in for any token past the end, so callers can peek without checking bounds.
const Token kEnd{TokenKind::Blank, u"", u""};
}

TokenCursor::TokenCursor(std::u16string_view text) : TokenCursor(Tokenize(text)) {}

TokenCursor::TokenCursor(std::vector<Token> tokens) : all_(std::move(tokens)) {
  positions_ = Significant(all_);
  for (size_t p : positions_) tokens_.push_back(all_[p]);
  source_ = Join(all_);
}

const Token& TokenCursor::Peek(size_t ahead) const {
  return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : kEnd;
}

const Token& TokenCursor::Next() {
  // The read below relies on Fail not returning.
  if (AtEnd()) Fail();
  return tokens_[pos_++];
}

bool TokenCursor::Accept(std::u16string_view word) {
  if (!IsWord(Peek(), word)) return false;
  ++pos_;
  return true;
}

bool TokenCursor::AcceptPunct(std::u16string_view punct) {
  if (!IsPunct(Peek(), punct)) return false;
  ++pos_;
  return true;
}

void TokenCursor::Expect(std::u16string_view word) {
  if (!Accept(word)) Fail();
}

void TokenCursor::ExpectPunct(std::u16string_view punct) {
  if (!AcceptPunct(punct)) Fail();
}

std::u16string TokenCursor::ExpectName() {
  const Token& t = Peek();
  if (!IsName(t) && t.kind != TokenKind::DoubleString) Fail();
  ++pos_;
  return t.value;
}

int TokenCursor::ExpectInteger() {
  // The minus sign is a token of its own: '-' and '5' give -5.
  const bool negative = AcceptPunct(u"-");
  const Token& t = Peek();
  if (t.kind != TokenKind::Number) Fail();
  ++pos_;
  // A number no int holds is a syntax error like any other bad statement
  // (a stored definition comes with the file, from anywhere).
  const std::string digits(t.value.begin(), t.value.end());
  int value = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) Fail();
  return negative ? -value : value;
}

std::u16string TokenCursor::TextFrom(size_t position) const {
  // Position counts significant tokens. This test also keeps pos_ - 1 from wrapping when nothing
  // has been taken.
  if (position >= pos_) return {};
  const size_t first = positions_[position];
  const size_t last = positions_[pos_ - 1];
  std::u16string out;
  // For "( a )" with all three tokens taken, the blanks inside are kept, but any after the last
  // token are not.
  for (size_t i = first; i <= last; ++i) out += all_[i].text;
  return out;
}

std::u16string TokenCursor::Rest() const {
  if (AtEnd()) return {};
  std::u16string out;
  for (size_t i = positions_[pos_]; i < all_.size(); ++i) out += all_[i].text;
  return out;
}

std::u16string TokenCursor::TakeGroup() {
  const size_t start = pos_;
  ExpectPunct(u"(");
  // "(a(b))" takes depth through 1, 2, 1, 0. An unclosed group runs into the end, where Next
  // raises the error.
  for (int depth = 1; depth > 0;) {
    const Token& t = Next();
    if (IsPunct(t, u"(")) ++depth;
    if (IsPunct(t, u")")) --depth;
  }
  return TextFrom(start);
}

void TokenCursor::Fail() const {
  RaiseError(kErrSyntax, u"Syntax error in statement '" + source_ + u"'.");
}

}  // namespace ado
