#include "mfc/TimeFormat.h"

#include <cstdio>

namespace mfc {
namespace {

constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

void Append(std::u16string& out, std::string_view text) { out.append(text.begin(), text.end()); }

void AppendNumber(std::u16string& out, long value, int width, bool dropZeros, char pad = '0') {
  char buffer[32];
  if (dropZeros) {
    std::snprintf(buffer, sizeof buffer, "%ld", value);
  } else if (pad == ' ') {
    std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
  }
  Append(out, buffer);
}

int Hour12(const std::tm& t) { return t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12; }

// Week of the year with weeks starting on `firstDay` (0 Sunday, 1 Monday);
// days before the first such day are in week 0.
int WeekOfYear(const std::tm& t, int firstDay) {
  const int weekday = (t.tm_wday + 7 - firstDay) % 7;
  return (t.tm_yday + 7 - weekday) / 7;
}

void AppendZone(std::u16string& out, const std::tm& t, bool name) {
  if (name) {
    if (t.tm_zone != nullptr) Append(out, t.tm_zone);
    return;
  }
  const long offset = t.tm_gmtoff;
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%c%02ld%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  Append(out, buffer);
}

void AppendUnknown(std::u16string& out, char16_t code, bool alternate) {
  out += u'%';
  if (alternate) out += u'#';
  out += code;
}

// Copies the format, handing each "%code" or "%#code" to `expand`.
template <class Expand>
std::u16string ExpandCodes(std::u16string_view format, Expand expand) {
  std::u16string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    const bool alternate = format[i + 1] == u'#';
    if (alternate) ++i;
    if (i + 1 >= format.size()) break;
    expand(out, format[++i], alternate);
  }
  return out;
}

void AppendCode(std::u16string& out, char16_t code, bool alternate, const std::tm& t) {
  const std::string_view day = kDays[(t.tm_wday % 7 + 7) % 7];
  const std::string_view month = kMonths[(t.tm_mon % 12 + 12) % 12];
  switch (code) {
    case u'a': Append(out, day.substr(0, 3)); break;
    case u'A': Append(out, day); break;
    case u'b': case u'h': Append(out, month.substr(0, 3)); break;
    case u'B': Append(out, month); break;
    case u'c':
      out += FormatTime(alternate ? u"%A, %B %#d, %Y, %H:%M:%S" : u"%m/%d/%y %H:%M:%S", t);
      break;
    case u'C': AppendNumber(out, (t.tm_year + 1900) / 100, 2, alternate); break;
    case u'd': AppendNumber(out, t.tm_mday, 2, alternate); break;
    case u'D': out += FormatTime(u"%m/%d/%y", t); break;
    case u'e': AppendNumber(out, t.tm_mday, 2, alternate, ' '); break;
    case u'F': out += FormatTime(u"%Y-%m-%d", t); break;
    case u'H': AppendNumber(out, t.tm_hour, 2, alternate); break;
    case u'I': AppendNumber(out, Hour12(t), 2, alternate); break;
    case u'j': AppendNumber(out, t.tm_yday + 1, 3, alternate); break;
    case u'm': AppendNumber(out, t.tm_mon + 1, 2, alternate); break;
    case u'M': AppendNumber(out, t.tm_min, 2, alternate); break;
    case u'n': out += u'\n'; break;
    case u'p': Append(out, t.tm_hour < 12 ? "AM" : "PM"); break;
    case u'r': out += FormatTime(u"%I:%M:%S %p", t); break;
    case u'R': out += FormatTime(u"%H:%M", t); break;
    case u'S': AppendNumber(out, t.tm_sec, 2, alternate); break;
    case u't': out += u'\t'; break;
    case u'T': case u'X': out += FormatTime(u"%H:%M:%S", t); break;
    case u'u': AppendNumber(out, t.tm_wday == 0 ? 7 : t.tm_wday, 1, alternate); break;
    case u'U': AppendNumber(out, WeekOfYear(t, 0), 2, alternate); break;
    case u'w': AppendNumber(out, t.tm_wday, 1, alternate); break;
    case u'W': AppendNumber(out, WeekOfYear(t, 1), 2, alternate); break;
    case u'x': out += FormatTime(alternate ? u"%A, %B %#d, %Y" : u"%m/%d/%y", t); break;
    case u'y': AppendNumber(out, (t.tm_year + 1900) % 100, 2, alternate); break;
    case u'Y': AppendNumber(out, t.tm_year + 1900, 4, alternate); break;
    case u'z': AppendZone(out, t, false); break;
    case u'Z': AppendZone(out, t, true); break;
    case u'%': out += u'%'; break;
    default: AppendUnknown(out, code, alternate);
  }
}

}  // namespace

std::u16string FormatTime(std::u16string_view format, const std::tm& time) {
  return ExpandCodes(format, [&](std::u16string& out, char16_t code, bool alternate) {
    AppendCode(out, code, alternate, time);
  });
}

std::u16string FormatSpan(std::u16string_view format, LONGLONG days, LONG hours, LONG minutes, LONG seconds) {
  return ExpandCodes(format, [&](std::u16string& out, char16_t code, bool alternate) {
    switch (code) {
      case u'D': AppendNumber(out, static_cast<long>(days), 1, true); break;
      case u'H': AppendNumber(out, hours, 2, alternate); break;
      case u'M': AppendNumber(out, minutes, 2, alternate); break;
      case u'S': AppendNumber(out, seconds, 2, alternate); break;
      case u'%': out += u'%'; break;
      default: AppendUnknown(out, code, alternate);
    }
  });
}

}  // namespace mfc

size_t _tcsftime(LPTSTR buffer, size_t size, LPCTSTR format, const struct tm* time) {
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = 0;
  if (format == nullptr || time == nullptr) return 0;
  const std::u16string text = mfc::FormatTime(format, *time);
  if (text.size() + 1 > size) return 0;
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return text.size();
}
