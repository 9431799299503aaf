/*
 * Exercises the array, list and map collections and their typed pointer forms, mostly with strings
 * as elements. List contents are flattened into vectors by walking positions, so a single
 * comparison covers order and length, and doing so from both ends also checks the links in both
 * directions. Positions are the thread through the list and map cases: a walk moves its position
 * on before the element it just handed out is removed.
 */
#include "mfc/Collections.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// GetNext returns the element at pos and moves pos on, to null after the tail, so an empty list
// yields an empty vector.
template <class LIST>
std::vector<CString> Forward(const LIST& list) {
  std::vector<CString> out;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(list.GetNext(pos));
  return out;
}

template <class LIST>
std::vector<CString> Backward(const LIST& list) {
  std::vector<CString> out;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) out.push_back(list.GetPrev(pos));
  return out;
}

using Strings = std::vector<CString>;

// Whether f throws CInvalidArgException*, which is freed as MFC code would.
template <class F>
bool ThrowsInvalidArg(F f) {
  // An exception of another type is not caught here and fails the calling test.
  try {
    f();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(CArrayTest, EditsKeepOrderAndCheckBounds) {
  CStringArray names;
  EXPECT_EQ(names.Add(u"b"), 0);
  EXPECT_EQ(names.Add(u"d"), 1);
  names.InsertAt(1, u"c");
  names.InsertAt(0, u"a");
  EXPECT_EQ(names.GetSize(), 4);
  EXPECT_EQ(names.GetUpperBound(), 3);
  EXPECT_EQ(names[2], u"c");

  CStringArray more;
  more.Add(u"e");
  // Append returns the index of the first element it added. RemoveAt(1, 2) then drops b and c from
  // a, b, c, d, e.
  EXPECT_EQ(names.Append(more), 4);
  names.RemoveAt(1, 2);
  EXPECT_EQ(Strings(names.begin(), names.end()), (Strings{u"a", u"d", u"e"}));

  // Growing from 3 elements to reach index 5 leaves 3 and 4 as empty strings.
  names.SetAtGrow(5, u"z");
  EXPECT_EQ(names.GetSize(), 6);
  EXPECT_TRUE(names[4].IsEmpty());

  // -1 and 6 are the nearest indexes outside a six-element array.
  for (INT_PTR bad : {INT_PTR{-1}, INT_PTR{6}}) {
    EXPECT_TRUE(ThrowsInvalidArg([&] { names.GetAt(bad); })) << bad;
  }
  // Index 5 exists, but two elements from there would end at 7, past the size of 6.
  EXPECT_TRUE(ThrowsInvalidArg([&] { names.RemoveAt(5, 2); }));
}

TEST(CArrayTest, SetSizeAndCopy) {
  CDWordArray values;
  values.SetSize(3);
  values[0] = 7;
  values.ElementAt(2) = 9;
  EXPECT_EQ(values.GetData()[2], 9u);
  CDWordArray copy;
  copy.Copy(values);
  values.RemoveAll();
  EXPECT_TRUE(values.IsEmpty());
  EXPECT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy[0], 7u);
  // The source is the array being shifted, so its three elements must survive the move; the 7 from
  // index 0 appears again at index 1.
  copy.InsertAt(1, &copy);
  EXPECT_EQ(copy.GetSize(), 6);
  EXPECT_EQ(copy[1], 7u);
}

TEST(CListTest, WalksBothWaysAndInsertsAroundPositions) {
  CStringList list;
  list.AddTail(u"b");
  // The position stays usable while neighbours are added around it, and it is the reference for
  // both inserts and the searches below.
  const POSITION d = list.AddTail(u"d");
  list.AddHead(u"a");
  list.InsertBefore(d, u"c");
  list.InsertAfter(d, u"e");
  EXPECT_EQ(Forward(list), (Strings{u"a", u"b", u"c", u"d", u"e"}));
  EXPECT_EQ(Backward(list), (Strings{u"e", u"d", u"c", u"b", u"a"}));
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetHead(), u"a");
  EXPECT_EQ(list.GetTail(), u"e");
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), u"c");
  EXPECT_EQ(list.FindIndex(5), nullptr);
  EXPECT_EQ(list.Find(u"d"), d);
  // The search begins after the given position, so d does not find itself.
  EXPECT_EQ(list.Find(u"d", d), nullptr);
  EXPECT_EQ(list.Find(u"zz"), nullptr);

  // Appending a list to itself must stop at the old tail; following the growing tail would never
  // end.
  list.AddTail(&list);
  EXPECT_EQ(list.GetCount(), 10);
  EXPECT_EQ(list.GetTail(), u"e");
}

TEST(CListTest, RemovingTheCurrentElementDuringAWalk) {
  CStringList list;
  for (const char16_t* s : {u"keep1", u"drop1", u"drop2", u"keep2", u"drop3"}) list.AddTail(s);
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const POSITION current = pos;
    // GetNext has already moved pos past the element when RemoveAt frees it. Removing first would
    // leave pos on a dead node.
    if (list.GetNext(pos).Left(4) == u"drop") list.RemoveAt(current);
  }
  EXPECT_EQ(Forward(list), (Strings{u"keep1", u"keep2"}));
  EXPECT_EQ(Backward(list), (Strings{u"keep2", u"keep1"}));

  EXPECT_EQ(list.RemoveHead(), u"keep1");
  EXPECT_EQ(list.RemoveTail(), u"keep2");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetHead(); }));
}

TEST(CMapTest, LookupOverwriteAndRemoveDuringAWalk) {
  CMapStringToString map;
  // Seven buckets for 200 keys means that keys share buckets unless the table grows, so chains get
  // tested as well.
  map.InitHashTable(7);
  for (int i = 0; i < 200; ++i) {
    CString key, value;
    key.Format(u"key%d", i);
    value.Format(u"v%d", i);
    map.SetAt(key, value);
  }
  // The key exists already, so its value is replaced and the count stays at 200.
  map[u"key5"] = u"five";
  EXPECT_EQ(map.GetCount(), 200);

  CString value;
  EXPECT_TRUE(map.Lookup(u"key5", value));
  EXPECT_EQ(value, u"five");
  EXPECT_FALSE(map.Lookup(u"nope", value));

  // Drop every odd key while walking; every key must still be visited once.
  std::map<CString, CString> seen;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(seen.emplace(key, value).second) << key;
    // Mid(3) skips the letters of the key to reach its number. The 100 odd numbers from 0 to 199
    // go, which leaves 100 entries.
    if (_ttoi(key.Mid(3)) % 2 == 1) {
      EXPECT_TRUE(map.RemoveKey(key));
    }
  }
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(map.GetCount(), 100);
  EXPECT_FALSE(map.RemoveKey(u"key1"));
  EXPECT_TRUE(map.Lookup(u"key198", value));

  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapTest, IntegerAndPointerKeys) {
  CMap<int, int, CString, LPCTSTR> byId;
  byId[-3] = u"minus three";
  byId.SetAt(40, u"forty");
  CString name;
  EXPECT_TRUE(byId.Lookup(-3, name));
  EXPECT_EQ(name, u"minus three");

  int a = 0;
  int b = 0;
  CMapPtrToPtr links;
  links[&a] = &b;
  void* found = nullptr;
  EXPECT_TRUE(links.Lookup(&a, found));
  EXPECT_EQ(found, &b);
  EXPECT_FALSE(links.Lookup(&b, found));
}

// Derives from CObject because CObArray stores CObject pointers.
struct Item : CObject {
  explicit Item(int v) : value(v) {}
  int value;
};

TEST(TypedPtrCollections, HandOutTheElementType) {
  // The collections hold just pointers, so the items are declared first and outlive them.
  Item one(1), two(2);
  CTypedPtrArray<CObArray, Item*> items;
  items.Add(&one);
  items.Add(&two);
  EXPECT_EQ(items[1]->value, 2);
  // ElementAt gives a reference of the element type, which can be assigned without a cast.
  items.ElementAt(0) = &two;
  EXPECT_EQ(items.GetAt(0), &two);

  CTypedPtrList<CPtrList, Item*> list;
  list.AddTail(&one);
  list.AddHead(&two);
  POSITION pos = list.GetHeadPosition();
  EXPECT_EQ(list.GetNext(pos)->value, 2);
  EXPECT_EQ(list.GetNext(pos)->value, 1);

  CTypedPtrMap<CMapStringToPtr, CString, Item*> byName;
  byName.SetAt(u"one", &one);
  byName[u"two"] = &two;
  Item* found = nullptr;
  EXPECT_TRUE(byName.Lookup(u"two", found));
  EXPECT_EQ(found->value, 2);
  int total = 0;
  // A hash map promises no order, so the walk is checked by its sum, 1 + 2.
  for (POSITION p = byName.GetStartPosition(); p != nullptr;) {
    CString key;
    byName.GetNextAssoc(p, key, found);
    total += found->value;
  }
  EXPECT_EQ(total, 3);
}

}  // namespace
