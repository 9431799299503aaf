// MFC's doubly linked list, walked with POSITION values, and its named
// instances (CStringList, CPtrList, CObList).
//
// A POSITION stays valid until its own element is removed, so the MFC idiom
// of removing the element just returned by GetNext is safe:
//
//   for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
//     POSITION current = pos;
//     if (ShouldGo(list.GetNext(pos))) list.RemoveAt(current);
//   }
//
// Using an empty list's head or tail throws CInvalidArgException*.
#pragma once

#include <utility>

#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/Exceptions.h"
#include "win32/WinTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct Node {
    Node* next;
    Node* prev;
    TYPE data;
  };

 public:
  CList() = default;
  // The block size tunes MFC's node allocator; nodes are allocated one by one here.
  explicit CList(INT_PTR blockSize) {}
  CList(const CList& other) { AddTail(&other); }
  CList& operator=(const CList& other) {
    if (this != &other) {
      RemoveAll();
      AddTail(&other);
    }
    return *this;
  }
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  TYPE& GetHead() { return NonEmpty(head_)->data; }
  const TYPE& GetHead() const { return NonEmpty(head_)->data; }
  TYPE& GetTail() { return NonEmpty(tail_)->data; }
  const TYPE& GetTail() const { return NonEmpty(tail_)->data; }

  TYPE RemoveHead() { return Unlink(NonEmpty(head_)); }
  TYPE RemoveTail() { return Unlink(NonEmpty(tail_)); }

  POSITION AddHead(ARG_TYPE element) { return Link(new Node{head_, nullptr, TYPE(element)}); }
  POSITION AddTail(ARG_TYPE element) { return Link(new Node{nullptr, tail_, TYPE(element)}); }
  // Walks only the other list's elements as they were, so adding a list to
  // itself doubles it.
  void AddHead(const CList* other) {
    Node* node = other->tail_;
    for (INT_PTR n = other->count_; n > 0; --n, node = node->prev) AddHead(node->data);
  }
  void AddTail(const CList* other) {
    Node* node = other->head_;
    for (INT_PTR n = other->count_; n > 0; --n, node = node->next) AddTail(node->data);
  }

  void RemoveAll() {
    while (head_ != nullptr) Unlink(head_);
  }

  POSITION GetHeadPosition() const { return ToPosition(head_); }
  POSITION GetTailPosition() const { return ToPosition(tail_); }

  // Each returns the element at pos and moves pos on (nullptr past the end).
  TYPE& GetNext(POSITION& pos) { return Step(pos, &Node::next); }
  const TYPE& GetNext(POSITION& pos) const { return Step(pos, &Node::next); }
  TYPE& GetPrev(POSITION& pos) { return Step(pos, &Node::prev); }
  const TYPE& GetPrev(POSITION& pos) const { return Step(pos, &Node::prev); }

  TYPE& GetAt(POSITION pos) { return FromPosition(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return FromPosition(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE element) { FromPosition(pos)->data = element; }
  void RemoveAt(POSITION pos) { Unlink(FromPosition(pos)); }

  // A null pos means the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
    if (pos == nullptr) return AddHead(element);
    Node* at = FromPosition(pos);
    return Link(new Node{at, at->prev, TYPE(element)});
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
    if (pos == nullptr) return AddTail(element);
    Node* at = FromPosition(pos);
    return Link(new Node{at->next, at, TYPE(element)});
  }

  // The first element equal to value after startAfter (from the head when
  // null); nullptr when there is none.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    Node* node = startAfter == nullptr ? head_ : FromPosition(startAfter)->next;
    for (; node != nullptr; node = node->next) {
      if (node->data == value) return ToPosition(node);
    }
    return nullptr;
  }
  // The position of the 0-based index; nullptr when out of range.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* node = head_;
    while (index-- > 0) node = node->next;
    return ToPosition(node);
  }

 private:
  static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* FromPosition(POSITION pos) {
    if (pos == nullptr) AfxThrowInvalidArgException();
    return reinterpret_cast<Node*>(pos);
  }
  static Node* NonEmpty(Node* end) {
    if (end == nullptr) AfxThrowInvalidArgException();
    return end;
  }

  TYPE& Step(POSITION& pos, Node* Node::*link) const {
    Node* node = FromPosition(pos);
    pos = ToPosition(node->*link);
    return node->data;
  }

  // Splices a node whose next/prev are already set into the chain.
  POSITION Link(Node* node) {
    (node->prev != nullptr ? node->prev->next : head_) = node;
    (node->next != nullptr ? node->next->prev : tail_) = node;
    ++count_;
    return ToPosition(node);
  }

  TYPE Unlink(Node* node) {
    (node->prev != nullptr ? node->prev->next : head_) = node->next;
    (node->next != nullptr ? node->next->prev : tail_) = node->prev;
    --count_;
    TYPE data = std::move(node->data);
    delete node;
    return data;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  INT_PTR count_ = 0;
};

class CPtrList : public CList<void*, void*> {
 public:
  using CList::CList;
};
class CObList : public CList<CObject*, CObject*> {
 public:
  using CList::CList;
};
class CStringList : public CList<CString, const CString&> {
 public:
  using CList::CList;
};
