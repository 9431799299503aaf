/*
 * Turns a DATE into text and text into a DATE by the rules of a locale. Formatting splits the date
 * into fields and walks the locale's date and time pictures, one run of equal letters at a time.
 * Parsing works in stages: the text becomes tokens, the time is taken out of them, and the
 * remaining numbers and month name are arranged into possible dates, tried in the order the locale
 * prefers. The time has to go first, because its numbers would otherwise be counted as day, month
 * or year.
 */
#include "com/VarDateText.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "com/Bstr.h"
#include "com/OleDate.h"
#include "com/VarLocale.h"
#include "com/Variant.h"
#include "win32/Time.h"

namespace com {
namespace {

// --- Formatting with a Windows date/time picture ---------------------------

void AppendNumber(std::u16string& out, int value, int minDigits) {
  // The loop runs at least once, so 0 gives one digit. minDigits only pads: 7 with 2 gives 07,
  // while 12 with 1 stays 12.
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), u'0');
  out += digits;
}

// Writes one picture field, where count is how often its letter is repeated. For day and month,
// one or two letters give the number, three the abbreviated name and four or more the full name.
// The name arrays start at 0 with Sunday and January, hence month - 1.
void AppendField(std::u16string& out, char16_t code, int count, const DateFields& f, const DateLocale& loc) {
  switch (code) {
    case u'd':
      if (count <= 2) AppendNumber(out, f.day, count);
      else out += count == 3 ? loc.Names().dayAbbreviations[f.dayOfWeek] : loc.Names().days[f.dayOfWeek];
      break;
    case u'M':
      if (count <= 2) AppendNumber(out, f.month, count);
      else out += count == 3 ? loc.Names().monthAbbreviations[f.month - 1] : loc.Names().months[f.month - 1];
      break;
    case u'y':
      if (count <= 2) AppendNumber(out, f.year % 100, count);
      else AppendNumber(out, f.year, 4);
      break;
    // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
    case u'h': AppendNumber(out, f.hour % 12 == 0 ? 12 : f.hour % 12, std::min(count, 2)); break;
    case u'H': AppendNumber(out, f.hour, std::min(count, 2)); break;
    case u'm': AppendNumber(out, f.minute, std::min(count, 2)); break;
    case u's': AppendNumber(out, f.second, std::min(count, 2)); break;
    case u't': {
      const std::u16string& designator = f.hour < 12 ? loc.Names().am : loc.Names().pm;
      out += count == 1 ? designator.substr(0, 1) : designator;
      break;
    }
    case u'g': break;  // era: the Gregorian calendar has a single one
    default: out.append(count, code);
  }
}

std::u16string FormatPicture(std::u16string_view picture, const DateFields& f, const DateLocale& loc) {
  std::u16string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char16_t c = picture[i];
    if (c == u'\'') {
      // Quoted literal; '' stands for one quote.
      size_t j = i + 1;
      while (j < picture.size()) {
        if (picture[j] == u'\'') {
          if (j + 1 < picture.size() && picture[j + 1] == u'\'') {
            out += u'\'';
            j += 2;
            continue;
          }
          break;
        }
        out += picture[j++];
      }
      // Steps over the closing quote. When it is missing, the literal ran to the end of the
      // picture and the outer loop stops.
      i = j + 1;
      continue;
    }
    size_t j = i;
    while (j < picture.size() && picture[j] == c) ++j;
    AppendField(out, c, static_cast<int>(j - i), f, loc);
    i = j;
  }
  return out;
}

// --- Parsing ---------------------------------------------------------------

enum class DateOrder { DMY, MDY, YMD };

// The first place of each letter decides: d/M/yyyy gives DMY, M/d/yyyy MDY and yyyy-MM-dd YMD. An
// absent letter gives npos and so sorts last.
DateOrder OrderOf(std::u16string_view picture) {
  const auto d = picture.find(u'd');
  const auto m = picture.find(u'M');
  const auto y = picture.find(u'y');
  if (y < m && y < d) return DateOrder::YMD;
  if (d < m) return DateOrder::DMY;
  return DateOrder::MDY;
}

// Lowers ASCII, Latin-1, Greek and Cyrillic capitals by their fixed distance in Unicode: 80 for
// U+0400 to U+040F, 32 for the others. U+00D7, the multiplication sign, sits among the Latin-1
// capitals and has no small form. Other characters come back unchanged.
char16_t Fold(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') ||
      (c >= u'\u0391' && c <= u'\u03A9') || (c >= u'\u0410' && c <= u'\u042F')) {
    return static_cast<char16_t>(c + 32);
  }
  if (c >= u'\u0400' && c <= u'\u040F') return static_cast<char16_t>(c + 80);
  return c;
}

// Names compare without case and without a trailing abbreviation dot.
bool SameName(std::u16string_view a, std::u16string_view b) {
  if (!a.empty() && a.back() == u'.') a.remove_suffix(1);
  if (!b.empty() && b.back() == u'.') b.remove_suffix(1);
  if (a.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// Everything from U+00C0 up counts as a letter, so names in other scripts stay whole. The no-break
// space U+00A0 lies below that and remains a separator.
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= u'\u00C0'; }
bool IsDateDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// digits keeps the written length, leading zeros included, because 05 and 005 have the same value
// but only the second reads as a year.
struct Number {
  int value = 0;
  int digits = 0;
};

struct Token {
  enum Kind { kNumber, kMonth, kAmPm } kind;
  Number number;
  int month = 0;       // 1..12
  bool pm = false;
  bool colonAfter = false;  // the number is followed by ':' (part of a time)
};

int MonthFromName(std::u16string_view word, const DateNames& loc) {
  for (int m = 0; m < 12; ++m) {
    if (SameName(word, loc.months[m]) || SameName(word, loc.monthAbbreviations[m])) return m + 1;
  }
  return 0;
}

bool IsDayName(std::u16string_view word, const DateNames& loc) {
  return std::any_of(std::begin(loc.days), std::end(loc.days), [&](auto& n) { return SameName(word, n); }) ||
         std::any_of(std::begin(loc.dayAbbreviations), std::end(loc.dayAbbreviations),
                     [&](auto& n) { return SameName(word, n); });
}

// Classifies a word; false for a word that has no place in a date.
bool AddWord(std::u16string_view word, const DateLocale& loc, std::vector<Token>& tokens) {
  for (const DateNames* names : {&loc.Names(), &EnglishDateNames()}) {
    if (const int month = MonthFromName(word, *names)) {
      tokens.push_back({Token::kMonth, {}, month});
      return true;
    }
    // A weekday is accepted and dropped without a token; it is not compared with the date.
    if (IsDayName(word, *names)) return true;
    const bool am = SameName(word, names->am) || SameName(word, names->am.substr(0, 1));
    const bool pm = SameName(word, names->pm) || SameName(word, names->pm.substr(0, 1));
    if (am || pm) {
      tokens.push_back({Token::kAmPm, {}, 0, pm});
      return true;
    }
  }
  return false;
}

bool Tokenize(std::u16string_view text, const DateLocale& loc, std::vector<Token>& tokens) {
  static constexpr std::u16string_view kSeparators = u" \t,/-.:\u00A0";
  size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (IsDateDigit(c)) {
      Number number;
      while (i < text.size() && IsDateDigit(text[i])) {
        // The cap keeps a long run of digits from overflowing int, and is still far above any day,
        // month or four-digit year.
        number.value = std::min(number.value * 10 + (text[i++] - u'0'), 100000);
        ++number.digits;
      }
      tokens.push_back({Token::kNumber, number});
      tokens.back().colonAfter = i < text.size() && text[i] == u':';
    } else if (IsLetter(c)) {
      size_t j = i;
      while (j < text.size() && IsLetter(text[j])) ++j;
      if (j < text.size() && text[j] == u'.') ++j;
      if (!AddWord(text.substr(i, j - i), loc, tokens)) return false;
      i = j;
    } else if (kSeparators.find(c) != std::u16string_view::npos) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

// Takes the time (numbers joined by ':', or one number before AM/PM) out of
// the tokens; false when the time is malformed.
bool ExtractTime(std::vector<Token>& tokens, TimeOfDay& time) {
  // In 5/3/2024 10:30:15 PM the range from first to last covers 10, 30 and 15. The final number
  // has no colon after it, so the loop stops there and one more step takes it in.
  auto first = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.colonAfter; });
  auto last = first;
  if (first != tokens.end()) {
    while (last != tokens.end() && last->kind == Token::kNumber && last->colonAfter) ++last;
    if (last == tokens.end() || last->kind != Token::kNumber) return false;
    ++last;
  } else {
    auto ampm = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::kAmPm; });
    if (ampm == tokens.end()) return true;
    if (ampm == tokens.begin() || (ampm - 1)->kind != Token::kNumber) return false;
    first = ampm - 1;
    last = ampm;
  }
  const long count = last - first;
  if (count > 3) return false;
  int parts[3] = {0, 0, 0};
  for (long k = 0; k < count; ++k) parts[k] = first[k].number.value;
  std::optional<bool> pm;
  if (last != tokens.end() && last->kind == Token::kAmPm) {
    pm = last->pm;
    ++last;
  }
  // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. An hour above 12 is left as written, so
  // 15:30 PM is 15:30.
  if (pm && parts[0] <= 12) parts[0] = *pm ? (parts[0] % 12) + 12 : parts[0] % 12;
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  time = {parts[0], parts[1], parts[2]};
  tokens.erase(first, last);
  // A second time, or an AM/PM away from the time, is no date.
  return std::none_of(tokens.begin(), tokens.end(),
                      [](const Token& t) { return t.colonAfter || t.kind == Token::kAmPm; });
}

bool IsYearLike(const Number& n) { return n.digits >= 3 || n.value > 31; }

// Two-digit years fall in 1930..2029.
int YearOf(const Number& n) {
  if (n.digits > 2) return n.value;
  return n.value < 30 ? 2000 + n.value : 1900 + n.value;
}

int CurrentYear() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wYear;
}

struct YMD {
  int year, month, day;
};

// Lists the possible readings of the numbers, the preferred one first; whether a reading is a real
// date is left to the caller. An empty list, as for a month name alone or for four numbers, means
// that the text is no date.
std::vector<YMD> Candidates(const std::vector<Number>& n, int monthName, DateOrder order) {
  if (monthName != 0) {
    if (n.size() == 1) {
      return IsYearLike(n[0]) ? std::vector<YMD>{{YearOf(n[0]), monthName, 1}}
                              : std::vector<YMD>{{CurrentYear(), monthName, n[0].value}};
    }
    if (n.size() == 2) {
      return IsYearLike(n[0]) ? std::vector<YMD>{{YearOf(n[0]), monthName, n[1].value}}
                              : std::vector<YMD>{{YearOf(n[1]), monthName, n[0].value}};
    }
    return {};
  }
  if (n.size() == 3) {
    const YMD ymd{YearOf(n[0]), n[1].value, n[2].value};
    const YMD dmy{YearOf(n[2]), n[1].value, n[0].value};
    const YMD mdy{YearOf(n[2]), n[0].value, n[1].value};
    if (IsYearLike(n[0])) return {ymd};
    if (order == DateOrder::DMY) return {dmy, mdy};
    if (order == DateOrder::MDY) return {mdy, dmy};
    return {ymd, mdy, dmy};
  }
  if (n.size() == 2) {
    const int year = CurrentYear();
    const YMD dm{year, n[1].value, n[0].value};
    const YMD md{year, n[0].value, n[1].value};
    // 3/2024 is read as month and year, giving 1 March 2024.
    if (IsYearLike(n[1])) return {{YearOf(n[1]), n[0].value, 1}};
    return order == DateOrder::DMY ? std::vector<YMD>{dm, md} : std::vector<YMD>{md, dm};
  }
  return {};
}

}  // namespace

HRESULT FormatDate(DATE date, LCID lcid, ULONG flags, std::u16string& text) {
  DateFields f;
  if (!SplitDate(date, DateRounding::Second, f)) return E_INVALIDARG;
  const DateLocale loc(lcid);
  const bool dayZero = f.year == 1899 && f.month == 12 && f.day == 30;
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0;
  // 30 December 1899 is the zero day of DATE, so a value on it is shown as a bare time: 0.5 gives
  // 12:00:00 PM with the picture h:mm:ss tt. On other days a time of midnight is left out.
  bool withDate = !dayZero || (flags & VAR_DATEVALUEONLY) != 0;
  bool withTime = !midnight || dayZero;
  if ((flags & VAR_DATEVALUEONLY) != 0) withTime = false;
  // Tested last, so it wins when both flags are set, and it shows the time even at midnight.
  if ((flags & VAR_TIMEVALUEONLY) != 0) {
    withDate = false;
    withTime = true;
  }
  text.clear();
  if (withDate) text = FormatPicture(loc.ShortDate(), f, loc);
  if (withDate && withTime) text += u' ';
  if (withTime) text += FormatPicture(loc.TimeFormat(), f, loc);
  return S_OK;
}

HRESULT ParseDate(std::u16string_view text, LCID lcid, ULONG flags, DATE& date) {
  const DateLocale loc(lcid);
  std::vector<Token> tokens;
  TimeOfDay time;
  if (!Tokenize(text, loc, tokens) || tokens.empty() || !ExtractTime(tokens, time)) return DISP_E_TYPEMISMATCH;

  std::vector<Number> numbers;
  int monthName = 0;
  for (const Token& t : tokens) {
    if (t.kind == Token::kNumber) {
      numbers.push_back(t.number);
    } else if (monthName != 0) {
      // ExtractTime has left no AM/PM token, so anything but a number is a month name, and a
      // second one is refused.
      return DISP_E_TYPEMISMATCH;
    } else {
      monthName = t.month;
    }
  }

  DateFields f;
  // With VAR_DATEVALUEONLY the time is dropped here, after ExtractTime has already refused a
  // malformed one.
  if ((flags & VAR_DATEVALUEONLY) == 0) {
    f.hour = time.hour;
    f.minute = time.minute;
    f.second = time.second;
  }
  const bool hasDate = !numbers.empty() || monthName != 0;
  if (!hasDate || (flags & VAR_TIMEVALUEONLY) != 0) {
    return DateFromFields(f, date) ? S_OK : DISP_E_TYPEMISMATCH;
  }
  // For 13/5/2024 under M/d/yyyy the first candidate has month 13; once that is refused, the next
  // one, 13 May 2024, is tried.
  for (const YMD& c : Candidates(numbers, monthName, OrderOf(loc.ShortDate()))) {
    f.year = c.year;
    f.month = c.month;
    f.day = c.day;
    if (DateFromFields(f, date)) return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace com

HRESULT VarBstrFromDate(DATE date, LCID lcid, ULONG flags, BSTR* text) {
  if (text == nullptr) return E_INVALIDARG;
  std::u16string formatted;
  const HRESULT hr = com::FormatDate(date, lcid, flags, formatted);
  // A failed format leaves the caller's pointer as it was. On success the caller owns the BSTR and
  // frees it with SysFreeString.
  if (FAILED(hr)) return hr;
  *text = SysAllocStringLen(formatted.data(), static_cast<UINT>(formatted.size()));
  return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT VarDateFromStr(LPCOLESTR text, LCID lcid, ULONG flags, DATE* date) {
  if (text == nullptr || date == nullptr) return E_INVALIDARG;
  return com::ParseDate(text, lcid, flags, *date);
}
