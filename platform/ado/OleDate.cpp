/*
 * Reads a date, a time or both from text into an OLE date. ParseDateText tries a date first, then
 * a time, with both parsers moving one shared Scanner and filling one DateFields. They check only
 * the shape of the text; the numbers go to com::DateFromFields as read, and its refusal gives
 * nullopt.
 */
#include "ado/OleDate.h"

#include <string>

#include "com/OleDate.h"

namespace ado {
namespace {

// A tiny scanner over the date text.
class Scanner {
 public:
  explicit Scanner(std::u16string_view text) : text_(text) {}
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  std::optional<int> Number() {
    SkipBlanks();
    int value = 0;
    size_t start = pos_;
    // Nine digits at most, so the value fits an int; a tenth is left unread.
    while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9' && pos_ - start < 9)
      value = value * 10 + (text_[pos_++] - u'0');
    if (pos_ == start) return std::nullopt;
    return value;
  }
  // Skips no blanks, unlike Number: "10: 30" is read, "10 :30" is not.
  bool Take(char16_t c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // "AM" / "PM" in any case; 0 none, 1 am, 2 pm.
  int Meridiem() {
    SkipBlanks();
    if (text_.size() - pos_ < 2) return 0;
    const char16_t a = text_[pos_] | 0x20, m = text_[pos_ + 1] | 0x20;
    if (m != u'm' || (a != u'a' && a != u'p')) return 0;
    pos_ += 2;
    return a == u'a' ? 1 : 2;
  }
  size_t Position() const { return pos_; }
  void Rewind(size_t pos) { pos_ = pos; }

 private:
  std::u16string_view text_;
  size_t pos_ = 0;
};

bool ParseTime(Scanner& s, com::DateFields& p) {
  auto h = s.Number();
  if (!h || !s.Take(u':')) return false;
  auto mi = s.Number();
  if (!mi) return false;
  // Missing seconds count as 0, but "10:30:" replaces this with none and fails.
  std::optional<int> sec = 0;
  if (s.Take(u':')) sec = s.Number();
  if (!sec) return false;
  p.hour = *h;
  p.minute = *mi;
  p.second = *sec;
  switch (s.Meridiem()) {
    case 1: if (p.hour == 12) p.hour = 0; break;
    // 1 PM becomes 13, while 12 PM stays 12.
    case 2: if (p.hour < 12) p.hour += 12; break;
    default: break;
  }
  return true;
}

bool ParseDate(Scanner& s, com::DateFields& p) {
  auto a = s.Number();
  if (!a) return false;
  if (s.Take(u'-')) {  // yyyy-mm-dd
    auto m = s.Number();
    if (!m || !s.Take(u'-')) return false;
    auto d = s.Number();
    if (!d) return false;
    p.year = *a, p.month = *m, p.day = *d;
    return true;
  }
  if (!s.Take(u'/')) return false;  // m/d/yyyy
  auto d = s.Number();
  if (!d || !s.Take(u'/')) return false;
  auto y = s.Number();
  if (!y) return false;
  // Two-digit years split at 30: 29 gives 2029, 30 gives 1930.
  p.month = *a, p.day = *d, p.year = *y < 100 ? (*y < 30 ? 2000 + *y : 1900 + *y) : *y;
  return true;
}

}  // namespace

std::optional<double> ParseDateText(std::u16string_view text) {
  Scanner s(text);
  com::DateFields p;
  const size_t start = s.Position();
  if (ParseDate(s, p)) {
    if (!s.AtEnd() && !ParseTime(s, p)) return std::nullopt;
  } else {
    // The date attempt on "10:30" has already consumed the 10.
    s.Rewind(start);
    if (!ParseTime(s, p)) return std::nullopt;
  }
  DATE date = 0;
  if (!s.AtEnd() || !com::DateFromFields(p, date)) return std::nullopt;
  return date;
}

}  // namespace ado
