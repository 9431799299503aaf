// The tree view's items (internal): a hidden root holds the top-level
// items; an HTREEITEM is the address of its node.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win32/CtlInternal.h"

namespace win32 {

struct TreeNode {
  TreeNode* parent = nullptr;
  std::vector<TreeNode*> children;
  std::u16string text;
  bool textCallback = false;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  int childrenHint = 0;  // cChildren as given: 1 shows a button before children exist
  LPARAM param = 0;
  HTREEITEM Handle() { return reinterpret_cast<HTREEITEM>(this); }
  bool Expanded() const { return (state & TVIS_EXPANDED) != 0; }
  bool HasChildren() const { return !children.empty() || childrenHint != 0; }
};

constexpr int kTreeIndent = 19;
constexpr int kTreeItemHeight = 16;
constexpr int kTreeCharWidth = 7;

class TreeItems {
 public:
  TreeNode* Root() { return &root_; }
  // The node of a handle (TVI_ROOT and null are the root when rootOk), or
  // null for a handle that names no item.
  TreeNode* Find(HTREEITEM handle, bool rootOk = false);
  TreeNode* Insert(TreeNode* parent, HTREEITEM after, std::unique_ptr<TreeNode> node);
  // Removes the node and its subtree; `each` runs for every node first,
  // children before their parent.
  template <class Each>
  void Remove(TreeNode* node, Each each) {
    while (!node->children.empty()) Remove(node->children.back(), each);
    if (node == &root_) return;
    each(node);
    auto& siblings = node->parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    nodes_.erase(node);
  }
  int Count() const { return static_cast<int>(nodes_.size()); }
  static int Depth(const TreeNode* node);

  // The rows shown: every item whose ancestors are all expanded.
  std::vector<TreeNode*> Visible();
  static TreeNode* NextSibling(TreeNode* node);
  static TreeNode* PreviousSibling(TreeNode* node);

 private:
  void AddVisible(TreeNode* node, std::vector<TreeNode*>& rows);
  TreeNode root_;
  std::unordered_map<TreeNode*, std::unique_ptr<TreeNode>> nodes_;
};

}  // namespace win32
