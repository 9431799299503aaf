#include "win32/CtlStringList.h"

#include <algorithm>

#include "win32/Locale.h"

namespace win32 {

int CtlStringList::Add(std::u16string text, bool sorted) {
  auto where = items_.end();
  if (sorted)
    // Sorted boxes order their entries as the user's locale does, case ignored.
    where = std::upper_bound(items_.begin(), items_.end(), text, [](const std::u16string& value, const Item& item) {
      return CompareString(LOCALE_USER_DEFAULT, SORT_STRINGSORT | NORM_IGNORECASE, value.c_str(),
                           static_cast<int>(value.size()), item.text.c_str(),
                           static_cast<int>(item.text.size())) == CSTR_LESS_THAN;
    });
  where = items_.insert(where, Item{std::move(text)});
  return static_cast<int>(where - items_.begin());
}

int CtlStringList::Insert(int index, std::u16string text) {
  if (index < 0) index = Count();
  if (index > Count()) return -1;
  items_.insert(items_.begin() + index, Item{std::move(text)});
  return index;
}

std::vector<ULONG_PTR> CtlStringList::Data() const {
  std::vector<ULONG_PTR> data;
  data.reserve(items_.size());
  for (const auto& item : items_) data.push_back(item.data);
  return data;
}

bool CtlStringList::Remove(WPARAM index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + static_cast<ptrdiff_t>(index));
  return true;
}

int CtlStringList::OffsetOf(int top, int index, Rows rows) const {
  if (!rows.variable) return (index - top) * rows.fixed;
  int offset = 0;
  for (int i = top; i < index; ++i) offset += HeightOf(i, rows);
  for (int i = index; i < top; ++i) offset -= HeightOf(i, rows);
  return offset;
}

int CtlStringList::ItemAt(int top, int offset, Rows rows) const {
  if (offset < 0) return -1;
  if (!rows.variable) {
    const int index = top + offset / std::max(rows.fixed, 1);
    return index < Count() ? index : -1;
  }
  for (int i = std::max(top, 0); i < Count(); ++i) {
    offset -= HeightOf(i, rows);
    if (offset < 0) return i;
  }
  return -1;
}

int CtlStringList::Find(int start, const std::u16string& text, bool exact) const {
  const int count = Count();
  if (start < -1 || start >= count) start = -1;
  for (int step = 1; step <= count; ++step) {
    const int index = (start + step) % count;
    const auto& candidate = items_[index].text;
    if (exact ? EqualsIgnoringCase(candidate, text) : StartsIgnoringCase(candidate, text)) return index;
  }
  return -1;
}

LRESULT CtlStringList::GetText(WPARAM index, LPARAM buffer) const {
  if (!Valid(index)) return -1;
  const auto& text = items_[index].text;
  auto* out = reinterpret_cast<LPTSTR>(buffer);
  if (!out) return -1;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return static_cast<LRESULT>(text.size());
}

}  // namespace win32
