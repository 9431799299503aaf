#include "ado/OleDate.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace ado {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kOleEpoch = DaysFromCivil(1899, 12, 30);

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

bool Valid(const DateParts& p) {
  return p.year >= 100 && p.year <= 9999 && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
         p.day <= DaysInMonth(p.year, p.month) && p.hour >= 0 && p.hour < 24 && p.minute >= 0 &&
         p.minute < 60 && p.second >= 0 && p.second < 60;
}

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
    while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9' && pos_ - start < 9)
      value = value * 10 + (text_[pos_++] - u'0');
    if (pos_ == start) return std::nullopt;
    return value;
  }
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

bool ParseTime(Scanner& s, DateParts& p) {
  auto h = s.Number();
  if (!h || !s.Take(u':')) return false;
  auto mi = s.Number();
  if (!mi) return false;
  std::optional<int> sec = 0;
  if (s.Take(u':')) sec = s.Number();
  if (!sec) return false;
  p.hour = *h;
  p.minute = *mi;
  p.second = *sec;
  switch (s.Meridiem()) {
    case 1: if (p.hour == 12) p.hour = 0; break;
    case 2: if (p.hour < 12) p.hour += 12; break;
    default: break;
  }
  return true;
}

bool ParseDate(Scanner& s, DateParts& p) {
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
  p.month = *a, p.day = *d, p.year = *y < 100 ? (*y < 30 ? 2000 + *y : 1900 + *y) : *y;
  return true;
}

}  // namespace

double OleDateFromParts(const DateParts& p) {
  const double days = static_cast<double>(DaysFromCivil(p.year, p.month, p.day) - kOleEpoch);
  const double time = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
  return days >= 0 ? days + time : days - time;
}

std::optional<DateParts> PartsFromOleDate(double date) {
  if (!std::isfinite(date) || date < -657435.0 || date >= 2958466.0) return std::nullopt;
  double dayPart = std::trunc(date);
  double fraction = std::fabs(date - dayPart);
  int64_t seconds = std::llround(fraction * 86400.0);
  if (seconds >= 86400) {  // rounding reached the next day
    seconds -= 86400;
    dayPart += date >= 0 ? 1 : -1;
  }
  DateParts p;
  CivilFromDays(static_cast<int64_t>(dayPart) + kOleEpoch, p.year, p.month, p.day);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  return p;
}

std::optional<double> ParseDateText(std::u16string_view text) {
  Scanner s(text);
  DateParts p;
  const size_t start = s.Position();
  if (ParseDate(s, p)) {
    if (!s.AtEnd() && !ParseTime(s, p)) return std::nullopt;
  } else {
    s.Rewind(start);
    if (!ParseTime(s, p)) return std::nullopt;
  }
  if (!s.AtEnd() || !Valid(p)) return std::nullopt;
  return OleDateFromParts(p);
}

}  // namespace ado
