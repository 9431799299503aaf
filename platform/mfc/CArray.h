// MFC's growable array and its named instances (CStringArray, CPtrArray,
// CDWordArray ...). Indexes are 0-based; an index out of range throws
// CInvalidArgException*, as release-build MFC does, instead of corrupting
// memory.
//
// The named arrays are classes rather than aliases so that headers can
// forward-declare them (`class CStringArray;`), as MFC code does.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/Exceptions.h"
#include "win32/WinTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
  // std::vector<bool> packs its elements and could not hand out GetData().
  static_assert(!std::is_same_v<TYPE, bool>, "use BOOL or BYTE elements");

 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return items_.empty(); }

  // growBy is a hint for the allocator in MFC; std::vector grows on its own.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    if (newSize < 0) AfxThrowInvalidArgException();
    items_.resize(newSize);
  }
  void FreeExtra() { items_.shrink_to_fit(); }
  void RemoveAll() { items_.clear(); }

  const TYPE& GetAt(INT_PTR index) const { return items_[Checked(index)]; }
  TYPE& GetAt(INT_PTR index) { return items_[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { items_[Checked(index)] = element; }
  TYPE& ElementAt(INT_PTR index) { return items_[Checked(index)]; }
  const TYPE& ElementAt(INT_PTR index) const { return items_[Checked(index)]; }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return GetAt(index); }
  const TYPE* GetData() const { return items_.data(); }
  TYPE* GetData() { return items_.data(); }

  // Grows the array (with default elements) when index is past the end.
  void SetAtGrow(INT_PTR index, ARG_TYPE element) {
    if (index < 0) AfxThrowInvalidArgException();
    TYPE value(element);  // element may refer into the array that is about to move
    if (index >= GetSize()) items_.resize(index + 1);
    items_[index] = std::move(value);
  }
  // Returns the index of the new element.
  INT_PTR Add(ARG_TYPE element) {
    items_.push_back(element);
    return GetUpperBound();
  }
  // Returns the index of the first appended element.
  INT_PTR Append(const CArray& other) {
    const INT_PTR first = GetSize();
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    return first;
  }
  void Copy(const CArray& other) {
    if (&other != this) items_ = other.items_;
  }

  // An index past the end grows the array first, as MFC does.
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count < 0) AfxThrowInvalidArgException();
    if (index > GetSize()) items_.resize(index);
    items_.insert(items_.begin() + index, count, element);
  }
  void InsertAt(INT_PTR start, const CArray* other) {
    if (start < 0 || other == nullptr) AfxThrowInvalidArgException();
    if (start > GetSize()) items_.resize(start);
    // Built aside because other may be this array.
    std::vector<TYPE> merged(items_.begin(), items_.begin() + start);
    merged.insert(merged.end(), other->items_.begin(), other->items_.end());
    merged.insert(merged.end(), items_.begin() + start, items_.end());
    items_ = std::move(merged);
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (index < 0 || count < 0 || index + count > GetSize()) AfxThrowInvalidArgException();
    items_.erase(items_.begin() + index, items_.begin() + index + count);
  }

  // Range-for over the elements, for our own code.
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  size_t Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(index);
  }

  std::vector<TYPE> items_;
};

class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
class CStringArray : public CArray<CString, const CString&> {};
