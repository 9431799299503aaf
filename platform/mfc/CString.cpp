/*
 * Implements the string on top of one std::u16string. Pointer arguments mostly pass through View,
 * which turns null into empty text, and the slicing and editing methods clamp their indexes before
 * touching the storage. Searches translate npos into -1. Resource strings come from a single
 * process-wide hook behind a mutex, while formatting and narrow-text decoding are delegated to
 * helpers in the mfc namespace.
 */
#include "mfc/CString.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <ostream>

#include "com/Bstr.h"
#include "mfc/Exceptions.h"
#include "win32/Utf.h"

namespace {

// The view borrows the caller's characters, so it must not outlive them.
std::u16string_view View(LPCTSTR text) { return text == nullptr ? std::u16string_view() : std::u16string_view(text); }

// Takes the length on trust and looks for no terminator, so embedded nulls are kept.
std::u16string_view View(LPCTSTR text, int length) {
  if (text == nullptr || length <= 0) return {};
  return std::u16string_view(text, length);
}

// Has to be asked before View, which would read from the address. Null is excluded and so remains
// an empty string.
bool IsResourceId(LPCTSTR text) { return text != nullptr && reinterpret_cast<uintptr_t>(text) < 0x10000; }

int Sign(int value) { return (value > 0) - (value < 0); }

struct LoadStringHook {
  std::mutex mutex;
  std::function<bool(UINT, CString&)> hook;
};

// A function-local static is built on first use, so a hook can be installed even while other
// statics are being initialized.
LoadStringHook& Hook() {
  static LoadStringHook instance;
  return instance;
}

}  // namespace

CString::CString(LPCTSTR text) {
  if (IsResourceId(text)) {
    // The result is ignored: an id that cannot be loaded leaves the new string empty.
    LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(text)));
    return;
  }
  Assign(View(text));
}

CString::CString(LPCTSTR text, int length) : str_(View(text, length)) {}

CString::CString(LPCSTR text) : str_(text == nullptr ? std::u16string() : mfc::AnsiToText(text)) {}

CString::CString(LPCSTR text, int length)
    : str_(text == nullptr || length <= 0 ? std::u16string() : mfc::AnsiToText(std::string_view(text, length))) {}

// The lower bound matters because a negative repeat would turn into a huge unsigned count.
CString::CString(TCHAR ch, int repeat) : str_(std::max(repeat, 0), ch) {}

CString& CString::operator=(LPCTSTR text) {
  Assign(View(text));
  return *this;
}

CString& CString::operator=(LPCSTR text) { return *this = CString(text); }

CString& CString::operator=(TCHAR ch) {
  str_.assign(1, ch);
  return *this;
}

CString& CString::operator=(std::u16string_view text) {
  Assign(text);
  return *this;
}

TCHAR CString::GetAt(int index) const {
  // An index equal to the length is allowed and reads the terminating null; SetAt excludes it,
  // since the terminator must not be overwritten.
  assert(index >= 0 && index <= GetLength());
  return str_.c_str()[index];
}

void CString::SetAt(int index, TCHAR ch) {
  assert(index >= 0 && index < GetLength());
  str_[index] = ch;
}

CString& CString::operator+=(const CString& text) {
  str_ += text.str_;
  return *this;
}

CString& CString::operator+=(LPCTSTR text) {
  Append(text);
  return *this;
}

CString& CString::operator+=(LPCSTR text) { return *this += CString(text); }

CString& CString::operator+=(TCHAR ch) {
  str_ += ch;
  return *this;
}

void CString::Append(LPCTSTR text) { str_ += View(text); }
void CString::Append(LPCTSTR text, int length) { str_ += View(text, length); }
void CString::SetString(LPCTSTR text) { Assign(View(text)); }
void CString::SetString(LPCTSTR text, int length) { Assign(View(text, length)); }

// Orders by UTF-16 unit value, with null equal to empty text. Sign cuts the result down to the
// promised -1, 0 or 1.
int CString::Compare(LPCTSTR text) const { return Sign(std::u16string_view(str_).compare(View(text))); }

// Folds to lower case, which also decides the order against characters between "Z" and "a": "A"
// compares as 0x61 and so comes after "_" (0x5F). If the common part is equal, the shorter text
// comes first.
int CString::CompareNoCase(LPCTSTR text) const {
  const std::u16string_view other = View(text);
  const size_t common = std::min(str_.size(), other.size());
  for (size_t i = 0; i < common; ++i) {
    const TCHAR a = _totlower(str_[i]);
    const TCHAR b = _totlower(other[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return Sign(static_cast<int>(str_.size()) - static_cast<int>(other.size()));
}

// The length itself is a valid result, standing for the position after the last character.
int CString::ClampedIndex(int index) const { return std::clamp(index, 0, GetLength()); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = ClampedIndex(first);
  // Relies on first being clamped already, so the upper bound cannot be negative. Mid(3, 10) on
  // "hello" cuts count to 2 and gives "lo".
  count = std::clamp(count, 0, GetLength() - first);
  return CString(std::u16string_view(str_).substr(first, count));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  count = ClampedIndex(count);
  return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR charSet) const {
  // With an empty set the first character already stops the span, so the result is empty;
  // SpanExcluding then returns the whole string.
  const size_t end = str_.find_first_not_of(View(charSet));
  return Left(end == std::u16string::npos ? GetLength() : static_cast<int>(end));
}

CString CString::SpanExcluding(LPCTSTR charSet) const {
  const size_t end = str_.find_first_of(View(charSet));
  return Left(end == std::u16string::npos ? GetLength() : static_cast<int>(end));
}

int CString::Find(TCHAR ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = str_.find(ch, start);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR sub, int start) const {
  // Unlike the search for one character, start may equal the length, where an empty sub is still
  // found.
  if (sub == nullptr || start < 0 || start > GetLength()) return -1;
  const size_t at = str_.find(View(sub), start);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(TCHAR ch) const {
  const size_t at = str_.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCTSTR charSet) const {
  const std::u16string_view set = View(charSet);
  if (set.empty()) return -1;
  const size_t at = str_.find_first_of(set);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(TCHAR oldCh, TCHAR newCh) {
  int count = 0;
  for (TCHAR& ch : str_) {
    if (ch != oldCh) continue;
    ch = newCh;
    ++count;
  }
  return count;
}

// Builds the result separately and goes on searching behind each match in the old text, so
// inserted text is never matched again: "a" to "aa" turns "aba" into "aabaa" and returns 2. As
// str_ changes only at the end, both arguments may point into it.
int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
  const std::u16string_view from = View(oldText);
  const std::u16string_view to = View(newText);
  // An empty pattern would match without moving done, and the loop would never end.
  if (from.empty()) return 0;
  std::u16string result;
  int count = 0;
  size_t done = 0;
  for (size_t at = str_.find(from); at != std::u16string::npos; at = str_.find(from, done)) {
    result.append(str_, done, at - done);
    result += to;
    done = at + from.size();
    ++count;
  }
  if (count == 0) return 0;
  result.append(str_, done);
  str_ = std::move(result);
  return count;
}

int CString::Remove(TCHAR ch) {
  const size_t before = str_.size();
  std::erase(str_, ch);
  return static_cast<int>(before - str_.size());
}

// Through the clamp, a negative index inserts at the front and one past the end appends.
int CString::Insert(int index, TCHAR ch) {
  str_.insert(ClampedIndex(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
  str_.insert(ClampedIndex(index), View(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = ClampedIndex(index);
  // Delete(3, 9) on "hello" removes just the last two characters and returns 3.
  count = std::clamp(count, 0, GetLength() - index);
  str_.erase(index, count);
  return GetLength();
}

CString& CString::TrimLeftWhere(const std::function<bool(TCHAR)>& trim) {
  const auto first = std::find_if_not(str_.begin(), str_.end(), trim);
  str_.erase(str_.begin(), first);
  return *this;
}

CString& CString::TrimRightWhere(const std::function<bool(TCHAR)>& trim) {
  const auto last = std::find_if_not(str_.rbegin(), str_.rend(), trim);
  // base() of the reverse iterator is the position just after the last kept character: for "ab"
  // and two spaces it is 2, so the range from 2 to 4 goes.
  str_.erase(last.base(), str_.end());
  return *this;
}

namespace {

std::function<bool(TCHAR)> IsSpace() {
  return [](TCHAR c) { return _istspace(c) != 0; };
}

std::function<bool(TCHAR)> Is(TCHAR ch) {
  return [ch](TCHAR c) { return c == ch; };
}

std::function<bool(TCHAR)> IsIn(LPCTSTR charSet) {
  // Holds a view, not a copy, so the predicate may be used only while charSet lives; the trim
  // calls below use it up at once. A null set trims nothing.
  return [set = View(charSet)](TCHAR c) { return set.find(c) != std::u16string_view::npos; };
}

}  // namespace

// Trimming the right end first leaves fewer characters to move when the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(TCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(LPCTSTR charSet) { return TrimRight(charSet).TrimLeft(charSet); }
CString& CString::TrimLeft() { return TrimLeftWhere(IsSpace()); }
CString& CString::TrimLeft(TCHAR ch) { return TrimLeftWhere(Is(ch)); }
CString& CString::TrimLeft(LPCTSTR charSet) { return TrimLeftWhere(IsIn(charSet)); }
CString& CString::TrimRight() { return TrimRightWhere(IsSpace()); }
CString& CString::TrimRight(TCHAR ch) { return TrimRightWhere(Is(ch)); }
CString& CString::TrimRight(LPCTSTR charSet) { return TrimRightWhere(IsIn(charSet)); }

// Maps unit by unit in place, so the length never changes.
CString& CString::MakeUpper() {
  std::transform(str_.begin(), str_.end(), str_.begin(), _totupper);
  return *this;
}

CString& CString::MakeLower() {
  std::transform(str_.begin(), str_.end(), str_.begin(), _totlower);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(str_.begin(), str_.end());
  return *this;
}

// Callers begin with start at 0 and pass it back until it is -1. On "a,,b" with ",", the first
// call returns "a" and sets start to 2, the second skips the comma and returns "b" with start 5,
// and the third finds 5 beyond the length and ends.
CString CString::Tokenize(LPCTSTR delimiters, int& start) const {
  const std::u16string_view set = View(delimiters);
  if (start >= 0 && start < GetLength()) {
    // MFC hands back the rest of the string, without moving start, when
    // there are no delimiters.
    if (set.empty()) return Mid(start);
    const size_t first = str_.find_first_not_of(set, start);
    if (first != std::u16string::npos) {
      size_t end = str_.find_first_of(set, first);
      if (end == std::u16string::npos) end = str_.size();
      start = static_cast<int>(end) + 1;
      return Mid(static_cast<int>(first), static_cast<int>(end - first));
    }
  }
  start = -1;
  return CString();
}

// The text is complete before str_ is replaced, so args may refer to this string's own characters.
void CString::FormatV(LPCTSTR format, va_list args) { str_ = mfc::FormatVa(format, args); }

void CString::AppendFormatV(LPCTSTR format, va_list args) { str_ += mfc::FormatVa(format, args); }

LPTSTR CString::GetBuffer() { return str_.data(); }

LPTSTR CString::GetBuffer(int minLength) {
  // Growing changes the length too: "abc" with minLength 10 reports 10, padded with nulls, until
  // ReleaseBuffer settles it. A smaller minLength never shortens the string.
  if (minLength > GetLength()) str_.resize(minLength);
  return str_.data();
}

LPTSTR CString::GetBufferSetLength(int length) {
  str_.resize(std::max(length, 0));
  return str_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // Any negative value means "up to the first null"; the terminator behind the text guarantees
  // that one is found.
  if (newLength < 0) newLength = static_cast<int>(std::char_traits<char16_t>::length(str_.c_str()));
  // The length can only stay or shrink here, so no characters appear that the buffer did not hold.
  str_.resize(std::min(newLength, GetLength()));
}

BSTR CString::AllocSysString() const {
  // Passing the length keeps embedded nulls in the copy.
  const BSTR text = SysAllocStringLen(str_.data(), static_cast<UINT>(str_.size()));
  if (text == nullptr) AfxThrowMemoryException();
  return text;
}

BSTR CString::SetSysString(BSTR* bstr) const {
  if (!SysReAllocStringLen(bstr, str_.data(), static_cast<UINT>(str_.size()))) AfxThrowMemoryException();
  return *bstr;
}

BOOL CString::LoadString(UINT id) {
  std::function<bool(UINT, CString&)> hook;
  {
    std::lock_guard lock(Hook().mutex);
    // The hook is copied under the lock but called after its release, so it may itself load
    // strings or replace the hook without deadlocking.
    hook = Hook().hook;
  }
  if (!hook) return FALSE;
  // A separate target, so anything a failing hook wrote is thrown away.
  CString loaded;
  if (!hook(id, loaded)) return FALSE;
  *this = std::move(loaded);
  return TRUE;
}

// A LoadString that has already copied the old hook may still run it after this returns.
void AfxSetLoadStringHook(std::function<bool(UINT, CString&)> hook) {
  std::lock_guard lock(Hook().mutex);
  Hook().hook = std::move(hook);
}

CString operator+(const CString& a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, LPCTSTR b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(LPCTSTR a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, TCHAR b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(TCHAR a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

std::ostream& operator<<(std::ostream& out, const CString& text) {
  // The explicit length lets text after an embedded null reach the stream.
  return out << win32::ToUtf8(std::u16string_view(text.GetString(), text.GetLength()));
}
