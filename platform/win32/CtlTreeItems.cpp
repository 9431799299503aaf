#include <algorithm>

#include "win32/CtlTreeView.h"

namespace win32 {

TreeNode* TreeItems::Find(HTREEITEM handle, bool rootOk) {
  if (!handle || handle == TVI_ROOT) return rootOk ? &root_ : nullptr;
  auto* node = reinterpret_cast<TreeNode*>(handle);
  return nodes_.count(node) ? node : nullptr;
}

TreeNode* TreeItems::Insert(TreeNode* parent, HTREEITEM after, std::unique_ptr<TreeNode> node) {
  auto& siblings = parent->children;
  auto where = siblings.end();
  if (after == TVI_FIRST) {
    where = siblings.begin();
  } else if (after == TVI_SORT) {
    where = std::find_if(siblings.begin(), siblings.end(), [&](const TreeNode* sibling) {
      return CompareIgnoringCase(node->text, sibling->text) < 0;
    });
  } else if (after != TVI_LAST && after) {
    auto found = std::find(siblings.begin(), siblings.end(), reinterpret_cast<TreeNode*>(after));
    if (found != siblings.end()) where = found + 1;
  }
  TreeNode* raw = node.get();
  raw->parent = parent;
  siblings.insert(where, raw);
  nodes_.emplace(raw, std::move(node));
  return raw;
}

int TreeItems::Depth(const TreeNode* node) {
  int depth = -1;
  for (const TreeNode* up = node->parent; up; up = up->parent) ++depth;
  return depth;
}

std::vector<TreeNode*> TreeItems::Visible() {
  std::vector<TreeNode*> rows;
  for (TreeNode* child : root_.children) AddVisible(child, rows);
  return rows;
}

void TreeItems::AddVisible(TreeNode* node, std::vector<TreeNode*>& rows) {
  rows.push_back(node);
  if (!node->Expanded()) return;
  for (TreeNode* child : node->children) AddVisible(child, rows);
}

TreeNode* TreeItems::NextSibling(TreeNode* node) {
  auto& siblings = node->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), node);
  return at + 1 == siblings.end() ? nullptr : *(at + 1);
}

TreeNode* TreeItems::PreviousSibling(TreeNode* node) {
  auto& siblings = node->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), node);
  return at == siblings.begin() ? nullptr : *(at - 1);
}

}  // namespace win32
