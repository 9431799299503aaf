#include "designer/TemplateTable.h"

#include <algorithm>
#include <clocale>
#include <cmath>

#include "mfc/TCharHelpers.h"

std::vector<std::pair<CString, CString>> TemplateTable::Texts() const {
  std::vector<std::pair<CString, CString>> texts;
  texts.reserve(rows_.size());
  for (const TemplateRow& row : rows_) texts.emplace_back(row.time, row.value);
  return texts;
}

void TemplateTable::Fill(const std::vector<TemplatePoint>& points) {
  rows_.clear();
  for (const TemplatePoint& p : points) rows_.push_back({Text(p.time), Text(p.value), KeyOf(p.time)});
}

void TemplateTable::Add(double time, double value) {
  rows_.push_back({Text(time), Text(value), KeyOf(time)});
  Sort();
}

void TemplateTable::Edit(size_t row, double time, double value) {
  if (row >= rows_.size()) return;
  rows_[row].time = Text(time);
  rows_[row].value = Text(value);
}

void TemplateTable::Delete(const std::vector<size_t>& rows) {
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*it));
}

int TemplateTable::RefusalOf(const std::vector<size_t>& rows) {
  if (rows.empty()) return kSelectToRepeatText;
  for (size_t k = 1; k < rows.size(); ++k)
    if (rows[k] != rows[k - 1] + 1) return kConsecutiveOnlyText;
  return 0;
}

void TemplateTable::Repeat(const std::vector<size_t>& rows, double value, bool relative) {
  if (rows.empty()) return;
  const double base = relative ? 0.0 : NumberOf(rows_.at(rows.front()).time);
  for (const size_t row : rows) {
    const double time = NumberOf(rows_.at(row).time) + (value - base);
    rows_.push_back({Text(time), rows_[row].value, KeyOf(time)});
  }
  Sort();
}

void TemplateTable::Shift(const std::vector<size_t>& rows, double value, bool abscissas) {
  for (const size_t row : rows) {
    TemplateRow& r = rows_.at(row);
    if (abscissas) {
      const double time = NumberOf(r.time) + value;
      r.time = Text(time);
      r.key = KeyOf(time);
    } else {
      r.value = Text(NumberOf(r.value) + value);
    }
  }
  Sort();
}

int64_t TemplateTable::KeyOf(double time) { return static_cast<int64_t>(std::trunc(time * 1000.0)); }

CString TemplateTable::Text(double number) {
  CString text;
  text.Format(u"%.3f", number);
  return text;
}

// Text writes the C library's numeric point, which the program takes from
// the user: a comma in many languages, where _tstof would stop at it and a
// point drawn at 2.5 would be shifted or saved as 2.
double TemplateTable::NumberOf(const CString& text) {
  const char* point = std::localeconv()->decimal_point;
  if (point[0] == '.' || point[0] == 0 || point[1] != 0) return _tstof(text);
  CString pointed = text;
  pointed.Replace(static_cast<TCHAR>(point[0]), u'.');
  return _tstof(pointed);
}

// Rows of one key keep the order they had, as the editor's list sorts.
void TemplateTable::Sort() {
  std::stable_sort(rows_.begin(), rows_.end(), [](const TemplateRow& a, const TemplateRow& b) { return a.key < b.key; });
}
