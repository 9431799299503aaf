// MFC's hash map, walked with GetStartPosition/GetNextAssoc, and its named
// instances (CMapStringToPtr, CMapStringToString, CMapPtrToPtr ...).
//
// The walk order is the bucket order, stable while the map is not changed;
// removing the key just returned by GetNextAssoc is safe, as in MFC.
// Keys are hashed by HashKey<ARG_KEY>, which a key type may specialise.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/Exceptions.h"
#include "win32/WinTypes.h"

template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  using K = std::remove_cvref_t<ARG_KEY>;
  if constexpr (std::is_same_v<K, CString> || std::is_same_v<K, LPCTSTR> || std::is_same_v<K, LPTSTR>) {
    // Strings hash by content so that a CString key and an LPCTSTR probe meet.
    UINT hash = 0;
    for (LPCTSTR p = static_cast<LPCTSTR>(key); p != nullptr && *p != 0; ++p) hash = (hash << 5) + hash + *p;
    return hash;
  } else if constexpr (std::is_pointer_v<K>) {
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
  } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
    const auto bits = static_cast<uint64_t>(key);
    return static_cast<UINT>(bits ^ (bits >> 32));
  } else {
    return static_cast<UINT>(std::hash<K>()(key));
  }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
  struct Assoc {
    Assoc* next;
    UINT hash;
    KEY key;
    VALUE value;
  };

 public:
  using BASE_KEY = KEY;
  using BASE_ARG_KEY = ARG_KEY;
  using BASE_VALUE = VALUE;
  using BASE_ARG_VALUE = ARG_VALUE;

  // The block size tunes MFC's allocator; entries are allocated one by one here.
  explicit CMap(INT_PTR blockSize = 10) {}
  CMap(const CMap& other) { CopyFrom(other); }
  CMap& operator=(const CMap& other) {
    if (this != &other) {
      RemoveAll();
      CopyFrom(other);
    }
    return *this;
  }
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    const Assoc* assoc = Find(key);
    if (assoc == nullptr) return FALSE;
    value = assoc->value;
    return TRUE;
  }
  // The value for key, added (default-constructed) when missing.
  VALUE& operator[](ARG_KEY key) {
    if (Assoc* assoc = Find(key)) return assoc->value;
    return Insert(key)->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

  BOOL RemoveKey(ARG_KEY key) {
    if (buckets_.empty()) return FALSE;
    const UINT hash = HashKey<ARG_KEY>(key);
    for (Assoc** link = &buckets_[hash % buckets_.size()]; *link != nullptr; link = &(*link)->next) {
      Assoc* assoc = *link;
      if (assoc->hash != hash || !(assoc->key == key)) continue;
      *link = assoc->next;
      delete assoc;
      --count_;
      return TRUE;
    }
    return FALSE;
  }
  void RemoveAll() {
    for (Assoc*& head : buckets_) {
      while (head != nullptr) delete std::exchange(head, head->next);
    }
    count_ = 0;
  }

  // nullptr for an empty map.
  POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }
  // Returns the entry at pos and moves pos on (nullptr after the last).
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    if (pos == nullptr) AfxThrowInvalidArgException();
    const Assoc* assoc = reinterpret_cast<const Assoc*>(pos);
    key = assoc->key;
    value = assoc->value;
    pos = ToPosition(assoc->next != nullptr ? assoc->next : FirstFrom(assoc->hash % buckets_.size() + 1));
  }

  // Sizes the table when it is still empty; MFC code calls this with a prime
  // close to the expected count.
  void InitHashTable(UINT hashSize, BOOL allocNow = TRUE) {
    if (count_ == 0 && hashSize > 0) buckets_.assign(hashSize, nullptr);
  }
  UINT GetHashTableSize() const { return static_cast<UINT>(buckets_.size()); }

 private:
  static constexpr UINT kDefaultBuckets = 17;

  static POSITION ToPosition(const Assoc* assoc) { return reinterpret_cast<POSITION>(const_cast<Assoc*>(assoc)); }

  Assoc* FirstFrom(size_t bucket) const {
    for (; bucket < buckets_.size(); ++bucket) {
      if (buckets_[bucket] != nullptr) return buckets_[bucket];
    }
    return nullptr;
  }

  Assoc* Find(ARG_KEY key) const {
    if (buckets_.empty()) return nullptr;
    const UINT hash = HashKey<ARG_KEY>(key);
    for (Assoc* assoc = buckets_[hash % buckets_.size()]; assoc != nullptr; assoc = assoc->next) {
      if (assoc->hash == hash && assoc->key == key) return assoc;
    }
    return nullptr;
  }

  Assoc* Insert(ARG_KEY key) {
    if (buckets_.empty()) buckets_.assign(kDefaultBuckets, nullptr);
    if (static_cast<size_t>(count_) >= 2 * buckets_.size()) Rehash(buckets_.size() * 4 + 1);
    const UINT hash = HashKey<ARG_KEY>(key);
    Assoc*& head = buckets_[hash % buckets_.size()];
    head = new Assoc{head, hash, KEY(key), VALUE()};
    ++count_;
    return head;
  }

  // Adding during a walk is not allowed in MFC either, so growing the table
  // here never disturbs a walk in progress.
  void Rehash(size_t size) {
    std::vector<Assoc*> buckets(size, nullptr);
    for (Assoc* head : buckets_) {
      while (head != nullptr) {
        Assoc* assoc = std::exchange(head, head->next);
        assoc->next = std::exchange(buckets[assoc->hash % size], assoc);
      }
    }
    buckets_ = std::move(buckets);
  }

  void CopyFrom(const CMap& other) {
    for (const Assoc* head : other.buckets_) {
      for (const Assoc* assoc = head; assoc != nullptr; assoc = assoc->next) (*this)[assoc->key] = assoc->value;
    }
  }

  std::vector<Assoc*> buckets_;
  INT_PTR count_ = 0;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {};
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {};
