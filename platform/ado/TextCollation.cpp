/*
 * Orders two texts by the user's locale through an ICU collator, and settles pairs of plain ASCII
 * text without calling ICU. The constructor opens the collator and finds out whether that shortcut
 * holds for the locale; the comparisons then only read this state. A tie in ICU goes on to
 * CompareNoCase.
 */
#include "ado/TextCollation.h"

#include <unicode/ucol.h>
#include <unicode/uset.h>

#include <map>

#include "ado/TextCompare.h"
#include "win32/Locale.h"
#include "win32/Utf.h"

namespace ado {
namespace {

// Space, digits, then letters with case ignored is both the ASCII order and ICU's root order.
// Punctuation stays out, since ICU sorts it differently from its codes.
bool IsPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// <0, 0, >0 for two texts of plain characters; nullopt-like 2 when either
// holds anything else.
constexpr int kNotPlain = 2;
int ComparePlain(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  int order = 0;
  for (size_t i = 0; i < n; ++i) {
    // The scan runs on past the first difference, because one other character anywhere hands the
    // whole pair to ICU. "Ab" and "abc" reach the end with order 0, and the lengths give -1.
    if (!IsPlain(a[i]) || !IsPlain(b[i])) return kNotPlain;
    const char x = Lower(a[i]), y = Lower(b[i]);
    if (order == 0 && x != y) order = x < y ? -1 : 1;
  }
  for (size_t i = n; i < a.size(); ++i)
    if (!IsPlain(a[i])) return kNotPlain;
  for (size_t i = n; i < b.size(); ++i)
    if (!IsPlain(b[i])) return kNotPlain;
  if (order != 0) return order;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A tailoring that touches a plain character (Czech "ch", Danish "aa", ...)
// rules the shortcut out.
bool TailoringLeavesPlainAlone(const UCollator* collator) {
  UErrorCode status = U_ZERO_ERROR;
  USet* tailored = ucol_getTailoredSet(collator, &status);
  if (U_FAILURE(status)) return false;
  bool plain = true;
  const int32_t items = uset_getItemCount(tailored);
  for (int32_t i = 0; i < items && plain; ++i) {
    UChar32 start = 0, end = 0;
    UChar text[16];
    status = U_ZERO_ERROR;
    const int32_t length = uset_getItem(tailored, i, &start, &end, text, 16, &status);
    if (length == 0) {
      // The 0x80 test comes first, so the cast never cuts a larger code point down to an ASCII
      // letter.
      for (UChar32 c = start; c <= end && plain; ++c) plain = c >= 0x80 || !IsPlain(static_cast<char>(c));
    } else {
      // A tailored string such as "ch" is judged by its first character.
      plain = text[0] >= 0x80 || !IsPlain(static_cast<char>(text[0]));
    }
  }
  uset_close(tailored);
  return plain;
}

}  // namespace

std::shared_ptr<const TextCollation> TextCollation::ForUserLocale() {
  thread_local std::map<std::string, std::shared_ptr<const TextCollation>> collations;
  const std::string locale = win32::CollationLocaleName();
  // A locale seen for the first time gets a null entry here, filled below. Earlier collations stay
  // valid for their holders when the locale changes.
  auto& collation = collations[locale];
  if (!collation) collation = std::make_shared<const TextCollation>(locale);
  return collation;
}

TextCollation::TextCollation(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    collator_ = ucol_open("", &status);  // the root order serves any language
  }
  ucol_setStrength(collator_, UCOL_SECONDARY);
  plainAscii_ = TailoringLeavesPlainAlone(collator_);
}

TextCollation::~TextCollation() { ucol_close(collator_); }

int TextCollation::Compare(std::u16string_view a, std::u16string_view b) const {
  const UCollationResult r = ucol_strcoll(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size()));
  if (r != UCOL_EQUAL) return r;
  // Fullwidth and ordinary "A" differ only at tertiary strength, so ICU calls them equal here and
  // the folded forms must decide.
  return CompareNoCase(a, b);
}

int TextCollation::CompareUtf8(std::string_view a, std::string_view b) const {
  if (plainAscii_) {
    const int plain = ComparePlain(a, b);
    if (plain != kNotPlain) return plain;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                              static_cast<int32_t>(b.size()), &status);
  if (r != UCOL_EQUAL) return r;
  return CompareNoCase(win32::FromUtf8(a), win32::FromUtf8(b));
}

}  // namespace ado
