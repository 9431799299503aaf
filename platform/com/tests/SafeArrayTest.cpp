/*
 * Checks safe arrays: their bounds, memory layout, locking, and who owns the elements. Arrays of
 * numbers show how indices map to memory, while arrays of strings and variants show that elements
 * are copied on the way in and out. Arrays inside a VARIANT must be copied in full as well. A
 * lock, taken by SafeArrayAccessData or SafeArrayLock, has to be undone before an array can be
 * destroyed or its variant cleared.
 */
#include <gtest/gtest.h>

#include "com/Bstr.h"
#include "com/SafeArray.h"
#include "com/Variant.h"

namespace {

TEST(SafeArrayTest, BoundsOfEachDimension) {
  SAFEARRAYBOUND bounds[] = {{3, -1}, {4, 10}};  // first index -1..1, second 10..13
  SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(array), 4u);
  LONG lower = 0, upper = 0;
  ASSERT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, -1);
  EXPECT_EQ(upper, 1);
  ASSERT_EQ(SafeArrayGetLBound(array, 2, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
  EXPECT_EQ(lower, 10);
  EXPECT_EQ(upper, 13);
  // Dimensions are numbered from 1, so for a two-dimensional array both 0 and 3 are out of range.
  EXPECT_EQ(SafeArrayGetLBound(array, 0, &lower), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(array, 3, &upper), DISP_E_BADINDEX);
  // The descriptor keeps its bounds last dimension first.
  EXPECT_EQ(array->rgsabound[0].lLbound, 10);
  EXPECT_EQ(array->rgsabound[1].lLbound, -1);
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
  EXPECT_EQ(vt, VT_I4);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);

  SAFEARRAY* empty = SafeArrayCreateVector(VT_R4, 0, 0);
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
  // The upper bound is lower bound plus count minus one: 0 + 0 - 1 = -1. A loop from lower to
  // upper therefore runs zero times.
  EXPECT_EQ(upper, -1) << "an empty vector ends before it starts";
  EXPECT_EQ(SafeArrayDestroy(empty), S_OK);
  // Creation reports failure by a null pointer and not by an HRESULT, here for a type that cannot
  // be an element and for zero dimensions.
  EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, bounds), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, bounds), nullptr);
}

TEST(SafeArrayTest, ElementsByIndexLieFirstIndexFastest) {
  // The first index runs over 1..2 and the second over 0..2, six elements in all.
  SAFEARRAYBOUND bounds[] = {{2, 1}, {3, 0}};
  SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
  for (LONG second = 0; second < 3; ++second) {
    for (LONG first = 1; first <= 2; ++first) {
      LONG indices[] = {first, second};
      // The value spells out its own indices: first 2 and second 1 give 21.
      LONG value = first * 10 + second;
      ASSERT_EQ(SafeArrayPutElement(array, indices, &value), S_OK);
    }
  }
  LONG* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
  // An element lies at (first - 1) + 2 * second. Offset 2 is thus first 1, second 1, value 11, and
  // offset 5 is first 2, second 2, value 22.
  EXPECT_EQ(data[0], 10);
  EXPECT_EQ(data[1], 20);
  EXPECT_EQ(data[2], 11);
  EXPECT_EQ(data[5], 22);
  // SafeArrayAccessData holds a lock, so the destroy is refused and the array stays usable.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);

  // The first index ends at 2, so 3 is too high; the 0 used further down is too low, because that
  // dimension starts at 1.
  LONG outside[] = {3, 0};
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(array, outside, &value), DISP_E_BADINDEX);
  LONG below[] = {0, 0};
  EXPECT_EQ(SafeArrayPutElement(array, below, &value), DISP_E_BADINDEX);
  LONG inside[] = {2, 1};
  ASSERT_EQ(SafeArrayGetElement(array, inside, &value), S_OK);
  EXPECT_EQ(value, 21);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArrayTest, TextElementsAreCopiedInAndOut) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  BSTR text = SysAllocString(u"alpha");
  LONG index = 1;
  // A BSTR is passed as the pointer itself, unlike the LONG above, which is passed by address.
  // Reading an element does take the address of a BSTR, and the caller frees the string it gets.
  ASSERT_EQ(SafeArrayPutElement(array, &index, text), S_OK);
  SysFreeString(text);  // the array keeps its own copy
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"alpha");
  SysFreeString(out);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  // The source goes first, so the read below succeeds only if the copy has strings of its own.
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  ASSERT_EQ(SafeArrayGetElement(copy, &index, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"alpha");
  SysFreeString(out);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArrayTest, VariantCopyOfADoubleArrayIsDeep) {
  VARIANT original;
  VariantInit(&original);
  original.vt = VT_ARRAY | VT_R8;
  original.parray = SafeArrayCreateVector(VT_R8, 0, 3);
  double* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(original.parray, reinterpret_cast<void**>(&data)), S_OK);
  data[0] = 1.5;
  data[2] = -2.25;
  ASSERT_EQ(SafeArrayUnaccessData(original.parray), S_OK);

  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
  EXPECT_EQ(copy.vt, VT_ARRAY | VT_R8);
  // Equal pointers would mean two variants owning one array, which would then be destroyed twice.
  ASSERT_NE(copy.parray, original.parray);
  LONG index = 2;
  data[2] = 99;  // a change to the original after the copy
  double value = 0;
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &value), S_OK);
  // The original now holds 99 at this index; the copy must keep the value from the time of
  // copying.
  EXPECT_EQ(value, -2.25);
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(copy.parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, 2);

  // A locked array cannot be cleared away.
  ASSERT_EQ(SafeArrayLock(original.parray), S_OK);
  // The refused clear leaves the variant holding its array, so the same call can succeed after the
  // unlock.
  EXPECT_EQ(VariantClear(&original), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnlock(original.parray), S_OK);
  EXPECT_EQ(VariantClear(&original), S_OK);
  EXPECT_EQ(original.vt, VT_EMPTY);

  VARIANT byReference;
  VariantInit(&byReference);
  byReference.vt = VT_BYREF | VT_ARRAY | VT_R8;
  // This refers to the pointer inside copy without owning the array, so byReference is not cleared
  // and copy must outlive its use.
  byReference.pparray = &copy.parray;
  VARIANT value2;
  VariantInit(&value2);
  // Copying through the reference drops VT_BYREF and gives value2 an array of its own, which needs
  // its own clear.
  ASSERT_EQ(VariantCopyInd(&value2, &byReference), S_OK);
  EXPECT_EQ(value2.vt, VT_ARRAY | VT_R8);
  EXPECT_NE(value2.parray, copy.parray);
  EXPECT_EQ(VariantClear(&value2), S_OK);
  EXPECT_EQ(VariantClear(&copy), S_OK);
}

TEST(SafeArrayTest, VariantElementsAreCopied) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"inside");
  LONG index = 0;
  ASSERT_EQ(SafeArrayPutElement(array, &index, &text), S_OK);
  // Frees the caller's string before the element is read, so the array must hold a separate one.
  VariantClear(&text);
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  ASSERT_EQ(out.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(out.bstrVal), u"inside");
  VariantClear(&out);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

}  // namespace
