// A stored value copied, moved and assigned between every kind it can hold.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ado/Cell.h"

namespace ado {
namespace {

// One cell of each kind, texts and bytes both within and beyond a string's
// own small room.
std::vector<Cell> CellsOfEveryKind() {
  return {Cell(),
          Cell(int64_t{-7}),
          Cell(2.5),
          Cell(std::u16string(u"short")),
          Cell(std::u16string(u"a text long enough to need memory of its own")),
          Cell(Blob{1, 2, 3}),
          Cell(Blob(100, 9))};
}

TEST(Cell, CopiesMovesAndAssignmentsBetweenKindsKeepTheValue) {
  const std::vector<Cell> originals = CellsOfEveryKind();
  for (const Cell& from : originals) {
    Cell copied(from);
    EXPECT_EQ(copied, from);
    Cell moved(std::move(copied));
    EXPECT_EQ(moved, from);
    for (const Cell& before : originals) {
      Cell copyAssigned = before;
      copyAssigned = from;
      EXPECT_EQ(copyAssigned, from);
      Cell moveAssigned = before;
      Cell source = from;
      moveAssigned = std::move(source);
      EXPECT_EQ(moveAssigned, from);
      EXPECT_EQ(before == from, &before == &from || (before.IsNull() && from.IsNull()));
    }
    Cell self = from;
    const Cell& alias = self;
    self = alias;
    self = std::move(self);
    EXPECT_EQ(self, from);
  }
}

TEST(Cell, ReadingAnotherKindThrows) {
  const Cell text(std::u16string(u"text"));
  EXPECT_THROW(text.Integer(), std::bad_variant_access);
  EXPECT_THROW(Cell().Real(), std::bad_variant_access);
  EXPECT_THROW(Cell(int64_t{1}).Text(), std::bad_variant_access);
  EXPECT_THROW(text.Bytes(), std::bad_variant_access);
  EXPECT_EQ(Cell(int64_t{3}).Number(), 3.0);
}

}  // namespace
}  // namespace ado
