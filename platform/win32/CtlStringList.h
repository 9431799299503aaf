// The items of a list box or of a combo box's list: texts with item data,
// kept in order or sorted as the control's style asks (internal).
#pragma once

#include <string>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {

class CtlStringList {
 public:
  struct Item {
    std::u16string text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0;  // measured by the parent, for variable-height rows
    // An extended combo box's images of its image list (-1: none) and
    // indent in steps of 10 pixels.
    int image = -1;
    int selectedImage = -1;
    int indent = 0;
  };

  // Rows: each item keeps its own height (variable) or all have `fixed`.
  struct Rows {
    int fixed;
    bool variable;
  };
  int HeightOf(int index, Rows rows) const { return rows.variable ? items_[index].height : rows.fixed; }
  // The offset of an item's top from the top of item `top`.
  int OffsetOf(int top, int index, Rows rows) const;
  // The item at `offset` below the top of item `top`, or -1 past the end.
  int ItemAt(int top, int offset, Rows rows) const;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(WPARAM index) const { return static_cast<size_t>(index) < items_.size(); }
  Item& At(WPARAM index) { return items_[index]; }
  const Item& At(WPARAM index) const { return items_[index]; }
  std::vector<Item>& Items() { return items_; }
  const std::vector<Item>& Items() const { return items_; }

  // Adds at the sorted place (sorted) or at the end; answers the index.
  int Add(std::u16string text, bool sorted);
  // index -1 appends; answers the index or -1 for an index past the end.
  int Insert(int index, std::u16string text);
  bool Remove(WPARAM index);
  // The item data of every item, in order.
  std::vector<ULONG_PTR> Data() const;
  void Clear() { items_.clear(); }

  // The next item after `start` (-1: from the first) whose text begins with
  // (or equals) `text`, wrapping round; -1 when none.
  int Find(int start, const std::u16string& text, bool exact) const;

  LRESULT GetText(WPARAM index, LPARAM buffer) const;

 private:
  std::vector<Item> items_;
};

}  // namespace win32
