// Type-safe views over the pointer collections: CTypedPtrArray<CPtrArray,
// CFoo*> stores void* in its base but takes and hands out CFoo*.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CList.h"
#include "mfc/CMap.h"

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
  // The base stores the pointer itself, so a reference to it can be viewed
  // as a reference to the typed pointer.
  TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(index)); }
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
  const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }

  void SetAt(INT_PTR index, TYPE element) { BASE_CLASS::SetAt(index, element); }
  void SetAtGrow(INT_PTR index, TYPE element) { BASE_CLASS::SetAtGrow(index, element); }
  INT_PTR Add(TYPE element) { return BASE_CLASS::Add(element); }
  INT_PTR Append(const CTypedPtrArray& other) { return BASE_CLASS::Append(other); }
  void Copy(const CTypedPtrArray& other) { BASE_CLASS::Copy(other); }
  void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, element, count); }
  void InsertAt(INT_PTR start, const CTypedPtrArray* other) { BASE_CLASS::InsertAt(start, other); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
  TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
  TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }

  POSITION AddHead(TYPE element) { return BASE_CLASS::AddHead(element); }
  POSITION AddTail(TYPE element) { return BASE_CLASS::AddTail(element); }
  void AddHead(const CTypedPtrList* other) { BASE_CLASS::AddHead(other); }
  void AddTail(const CTypedPtrList* other) { BASE_CLASS::AddTail(other); }

  TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(pos)); }
  TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
  TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(pos)); }
  TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
  TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(pos)); }
  TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
  void SetAt(POSITION pos, TYPE element) { BASE_CLASS::SetAt(pos, element); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
  using BaseArgKey = typename BASE_CLASS::BASE_ARG_KEY;

 public:
  BOOL Lookup(BaseArgKey key, VALUE& value) const {
    typename BASE_CLASS::BASE_VALUE stored;
    if (!BASE_CLASS::Lookup(key, stored)) return FALSE;
    value = static_cast<VALUE>(stored);
    return TRUE;
  }
  VALUE& operator[](BaseArgKey key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
  void SetAt(KEY key, VALUE value) { BASE_CLASS::SetAt(key, value); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }

  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    typename BASE_CLASS::BASE_KEY storedKey;
    typename BASE_CLASS::BASE_VALUE storedValue;
    BASE_CLASS::GetNextAssoc(pos, storedKey, storedValue);
    key = static_cast<KEY>(storedKey);
    value = static_cast<VALUE>(storedValue);
  }
};
