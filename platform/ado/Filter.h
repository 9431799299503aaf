// The Filter and Sort texts of a recordset, evaluated on its materialised
// rows: "ControlID = 5", "ClientID = 3 AND SessionID = 2", "Name LIKE 'a*'",
// "Review = TRUE", "DateTime > #2020-01-01#", comparisons with NULL, groups
// in parentheses. Text compares without regard to case, as in Jet.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Cell.h"
#include "ado/FieldInfo.h"
#include "ado/TextCollation.h"

namespace ado {

class Filter {
 public:
  // Raises adErrInvalidArgument for a text it cannot read or an unknown field.
  Filter(std::u16string_view text, const std::vector<FieldInfo>& fields);
  ~Filter();
  Filter(Filter&&) noexcept;
  Filter& operator=(Filter&&) noexcept;

  bool Matches(std::span<const Cell> row) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};

// "Col1 [ASC|DESC], Col2 ..." as a comparison of two rows (true: a first).
class SortOrder {
 public:
  SortOrder(std::u16string_view text, const std::vector<FieldInfo>& fields);
  bool Empty() const { return keys_.empty(); }
  bool Before(std::span<const Cell> a, std::span<const Cell> b) const;

 private:
  struct Key {
    size_t field;
    bool descending;
  };
  std::vector<Key> keys_;
  std::shared_ptr<const TextCollation> collation_ = TextCollation::ForUserLocale();
};

// Order of two cells as Jet orders values: NULL first, numbers by value,
// text without case (in the locale's order when a collation is given).
int CompareCells(const Cell& a, const Cell& b, const TextCollation* collation = nullptr);

}  // namespace ado
