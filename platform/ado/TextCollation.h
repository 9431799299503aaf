// The order of texts for the user's locale: ICU's collation of that locale
// at secondary strength, so case is ignored as the layer's equality ignores
// it while accents still count ("Álvarez" sorts with the a's, "ñ" after
// "n" for a Spanish user). Texts the collator finds equal are ordered by
// their case-folded form, so the order only calls equal what EqualNoCase
// calls equal. One per thread and locale: a connection belongs to a thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace ado {

class TextCollation {
 public:
  // The collation of the user's current locale (see win32::CollationLocaleName).
  static std::shared_ptr<const TextCollation> ForUserLocale();

  explicit TextCollation(const std::string& locale);
  ~TextCollation();
  TextCollation(const TextCollation&) = delete;
  TextCollation& operator=(const TextCollation&) = delete;

  int Compare(std::u16string_view a, std::u16string_view b) const;
  int CompareUtf8(std::string_view a, std::string_view b) const;

 private:
  UCollator* collator_ = nullptr;
  // Whether the locale leaves ASCII letters, digits and spaces in their
  // plain order, so texts made only of those compare without ICU.
  bool plainAscii_ = false;
};

}  // namespace ado
