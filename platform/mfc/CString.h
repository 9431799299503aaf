// The MFC string: UTF-16 text with value semantics, counting UTF-16 units.
//
// Index arguments are clamped the way MFC clamps them (Mid/Left/Right past
// the end give what is there, never an error). Comparisons without case use
// the simple Unicode case mapping of TCharHelpers.h.
#pragma once

#include <compare>
#include <concepts>
#include <cstdarg>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "mfc/TCharHelpers.h"
#include "win32/WinTypes.h"

// As in com/ComTypes.h, repeated here so that strings need not pull in COM.
using BSTR = OLECHAR*;

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A pointer whose value fits in 16 bits is a string resource id
  // (MAKEINTRESOURCE), loaded through LoadString as MFC does.
  CString(LPCTSTR text);
  CString(LPCTSTR text, int length);
  // Narrow text is in the ANSI code page (Windows-1252).
  CString(LPCSTR text);
  CString(LPCSTR text, int length);
  explicit CString(TCHAR ch, int repeat = 1);
  CString(std::u16string_view text) : str_(text) {}

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCTSTR text);
  CString& operator=(LPCSTR text);
  CString& operator=(TCHAR ch);
  CString& operator=(std::u16string_view text);

  operator LPCTSTR() const { return str_.c_str(); }
  LPCTSTR GetString() const { return str_.c_str(); }
  int GetLength() const { return static_cast<int>(str_.size()); }
  BOOL IsEmpty() const { return str_.empty(); }
  void Empty() { str_.clear(); }

  TCHAR GetAt(int index) const;
  void SetAt(int index, TCHAR ch);
  // A template so that any integer index is an exact match and never
  // competes with the built-in subscript of operator LPCTSTR.
  template <std::integral I>
  TCHAR operator[](I index) const {
    return GetAt(static_cast<int>(index));
  }

  CString& operator+=(const CString& text);
  CString& operator+=(LPCTSTR text);
  CString& operator+=(LPCSTR text);
  CString& operator+=(TCHAR ch);
  void Append(LPCTSTR text);
  void Append(LPCTSTR text, int length);
  void AppendChar(TCHAR ch) { str_ += ch; }
  void SetString(LPCTSTR text);
  void SetString(LPCTSTR text, int length);

  // Ordinal comparisons, -1, 0 or 1. Collate is ordinal too: the suite never
  // relies on locale-specific ordering.
  int Compare(LPCTSTR text) const;
  int CompareNoCase(LPCTSTR text) const;
  int Collate(LPCTSTR text) const { return Compare(text); }
  int CollateNoCase(LPCTSTR text) const { return CompareNoCase(text); }

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCTSTR charSet) const;
  CString SpanExcluding(LPCTSTR charSet) const;

  int Find(TCHAR ch, int start = 0) const;
  int Find(LPCTSTR sub, int start = 0) const;
  int ReverseFind(TCHAR ch) const;
  int FindOneOf(LPCTSTR charSet) const;

  // Each returns the number of replacements or removals.
  int Replace(TCHAR oldCh, TCHAR newCh);
  int Replace(LPCTSTR oldText, LPCTSTR newText);
  int Remove(TCHAR ch);
  // Each returns the new length.
  int Insert(int index, TCHAR ch);
  int Insert(int index, LPCTSTR text);
  int Delete(int index, int count = 1);

  CString& Trim();
  CString& Trim(TCHAR ch);
  CString& Trim(LPCTSTR charSet);
  CString& TrimLeft();
  CString& TrimLeft(TCHAR ch);
  CString& TrimLeft(LPCTSTR charSet);
  CString& TrimRight();
  CString& TrimRight(TCHAR ch);
  CString& TrimRight(LPCTSTR charSet);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // The next token after start, skipping leading delimiters; start moves
  // past the token, or becomes -1 (with an empty result) at the end.
  CString Tokenize(LPCTSTR delimiters, int& start) const;

  template <class... Args>
  void Format(LPCTSTR format, const Args&... args) {
    str_ = mfc::FormatText(format, args...);
  }
  template <class... Args>
  void Format(UINT formatId, const Args&... args) {
    CString format;
    if (format.LoadString(formatId)) Format(format.GetString(), args...);
  }
  template <class... Args>
  void AppendFormat(LPCTSTR format, const Args&... args) {
    str_ += mfc::FormatText(format, args...);
  }
  void FormatV(LPCTSTR format, va_list args);
  void AppendFormatV(LPCTSTR format, va_list args);

  // The buffer stays valid until the next change of the string; the length
  // it holds is settled by ReleaseBuffer (-1: up to the first null).
  LPTSTR GetBuffer();
  LPTSTR GetBuffer(int minLength);
  LPTSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
  LPTSTR LockBuffer() { return GetBuffer(); }
  void UnlockBuffer() {}
  void Preallocate(int length) { str_.reserve(length < 0 ? 0 : length); }
  void FreeExtra() { str_.shrink_to_fit(); }
  int GetAllocLength() const { return static_cast<int>(str_.capacity()); }

  // A new BSTR with the text, for the caller to free with SysFreeString.
  BSTR AllocSysString() const;
  // Replaces *bstr (freeing the old one) with the text.
  BSTR SetSysString(BSTR* bstr) const;

  // Loads a string resource through the hook set by AfxSetLoadStringHook;
  // FALSE (and the string unchanged) when no hook is set or it has no such id.
  BOOL LoadString(UINT id);

  friend bool operator==(const CString& a, const CString& b) { return a.str_ == b.str_; }
  friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.str_ <=> b.str_; }
  friend std::strong_ordering operator<=>(const CString& a, LPCTSTR b) { return a.Compare(b) <=> 0; }

 private:
  void Assign(std::u16string_view text) { str_.assign(text); }
  CString& TrimLeftWhere(const std::function<bool(TCHAR)>& trim);
  CString& TrimRightWhere(const std::function<bool(TCHAR)>& trim);
  int ClampedIndex(int index) const;

  std::u16string str_;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCTSTR b);
CString operator+(LPCTSTR a, const CString& b);
CString operator+(const CString& a, TCHAR b);
CString operator+(TCHAR a, const CString& b);

using CStringW = CString;

// Installs the loader behind CString::LoadString (the suite plugs in its
// language library here); an empty function removes it.
void AfxSetLoadStringHook(std::function<bool(UINT, CString&)> hook);

// Writes the text as UTF-8, for logs and test failure messages.
std::ostream& operator<<(std::ostream& out, const CString& text);

template <>
struct std::hash<CString> {
  size_t operator()(const CString& text) const noexcept {
    return std::hash<std::u16string_view>()(std::u16string_view(text.GetString(), text.GetLength()));
  }
};
