// The tree view: items under items, expanded and collapsed, one selected.
// Selection changes go through TVN_SELCHANGING (which the parent may
// refuse) and TVN_SELCHANGED; expanding through TVN_ITEMEXPANDING and
// TVN_ITEMEXPANDED (for TVM_EXPAND only until the item was expanded once,
// as on Windows; for the user every time).
#include <algorithm>
#include <cstring>

#include "win32/CtlTreeView.h"

namespace win32 {
namespace {


struct TreeViewState {
  TreeItems items;
  TreeNode* selected = nullptr;
  TreeNode* dropTarget = nullptr;
  int firstVisible = 0;
  int indent = kTreeIndent;
  int itemHeight = kTreeItemHeight;
  HIMAGELIST images[3] = {};
  ControlFont font;
};

TVITEM DescribeTreeNode(TreeNode* node) {
  TVITEM item{};
  if (!node) return item;
  item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  item.hItem = node->Handle();
  item.state = node->state;
  item.lParam = node->param;
  return item;
}

bool HasCheckBoxes(HWND hwnd) { return (StyleOf(hwnd) & TVS_CHECKBOXES) != 0; }

bool SelectCaret(HWND hwnd, TreeViewState& state, TreeNode* node, UINT action);

// Collapsing hides the selection: it moves up to the collapsed item.
void PullSelectionOut(HWND hwnd, TreeViewState& state, TreeNode* collapsed) {
  for (TreeNode* up = state.selected ? state.selected->parent : nullptr; up; up = up->parent)
    if (up == collapsed) {
      SelectCaret(hwnd, state, collapsed, TVC_UNKNOWN);
      return;
    }
}

UINT ActionFor(const TreeNode* node, UINT code) {
  const UINT action = code & 0x3;
  if (action == TVE_TOGGLE) return node->Expanded() ? TVE_COLLAPSE : TVE_EXPAND;
  return action;
}

LRESULT Expand(HWND hwnd, TreeViewState& state, TreeNode* node, UINT code, bool byUser) {
  if (!node) return FALSE;
  const UINT action = ActionFor(node, code);
  const bool expand = action == TVE_EXPAND;
  if (expand && !node->HasChildren()) return FALSE;
  if (expand == node->Expanded() && !(code & TVE_COLLAPSERESET)) return FALSE;
  const bool notify = byUser || !(node->state & TVIS_EXPANDEDONCE);
  NMTREEVIEW notice{};
  notice.action = action;
  notice.itemNew = DescribeTreeNode(node);
  if (notify && NotifyParent(hwnd, TVN_ITEMEXPANDING, &notice.hdr)) return FALSE;
  if (expand) {
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    node->state &= ~TVIS_EXPANDED;
    PullSelectionOut(hwnd, state, node);
    if (code & TVE_COLLAPSERESET) {
      node->state &= ~TVIS_EXPANDEDONCE;
      while (!node->children.empty())
        state.items.Remove(node->children.back(), [&](TreeNode* gone) {
          NMTREEVIEW deleted{};
          deleted.itemOld = DescribeTreeNode(gone);
          NotifyParent(hwnd, TVN_DELETEITEM, &deleted.hdr);
        });
    }
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  notice.itemNew = DescribeTreeNode(node);
  if (notify) NotifyParent(hwnd, TVN_ITEMEXPANDED, &notice.hdr);
  return TRUE;
}

void EnsureVisible(HWND hwnd, TreeViewState& state, TreeNode* node) {
  std::vector<TreeNode*> ancestors;
  for (TreeNode* up = node->parent; up && up != state.items.Root(); up = up->parent) ancestors.push_back(up);
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    if (!(*it)->Expanded()) Expand(hwnd, state, *it, TVE_EXPAND, false);
}

bool SelectCaret(HWND hwnd, TreeViewState& state, TreeNode* node, UINT action) {
  if (node == state.selected) return true;
  NMTREEVIEW notice{};
  notice.action = action;
  notice.itemOld = DescribeTreeNode(state.selected);
  notice.itemNew = DescribeTreeNode(node);
  if (NotifyParent(hwnd, TVN_SELCHANGING, &notice.hdr)) return false;
  TreeNode* old = state.selected;
  if (old) old->state &= ~TVIS_SELECTED;
  state.selected = node;
  if (node) {
    node->state |= TVIS_SELECTED;
    EnsureVisible(hwnd, state, node);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  notice.itemOld = DescribeTreeNode(old);
  notice.itemNew = DescribeTreeNode(node);
  NotifyParent(hwnd, TVN_SELCHANGED, &notice.hdr);
  return true;
}

LRESULT SelectItem(HWND hwnd, TreeViewState& state, WPARAM code, HTREEITEM handle) {
  TreeNode* node = state.items.Find(handle);
  if (handle && !node) return FALSE;
  switch (code & 0xFF) {
    case TVGN_CARET: return SelectCaret(hwnd, state, node, TVC_UNKNOWN);
    case TVGN_DROPHILITE:
      if (state.dropTarget) state.dropTarget->state &= ~TVIS_DROPHILITED;
      state.dropTarget = node;
      if (node) node->state |= TVIS_DROPHILITED;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case TVGN_FIRSTVISIBLE: {
      if (!node) return FALSE;
      EnsureVisible(hwnd, state, node);
      const auto rows = state.items.Visible();
      state.firstVisible = static_cast<int>(std::find(rows.begin(), rows.end(), node) - rows.begin());
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    default: return FALSE;
  }
}

void ApplyItem(HWND hwnd, TreeNode& node, const TVITEM& item) {
  if (item.mask & TVIF_TEXT) {
    node.textCallback = item.pszText == LPSTR_TEXTCALLBACK;
    node.text = node.textCallback ? std::u16string() : TextOf(item.pszText);
  }
  if (item.mask & TVIF_IMAGE) node.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node.selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) node.param = item.lParam;
  if (item.mask & TVIF_CHILDREN) node.childrenHint = item.cChildren;
  if (item.mask & TVIF_STATE) {
    // Selection goes through TVM_SELECTITEM.
    const UINT mask = item.stateMask & ~TVIS_SELECTED;
    node.state = (node.state & ~mask) | (item.state & mask);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT InsertTreeViewItem(HWND hwnd, TreeViewState& state, const TVINSERTSTRUCT* request) {
  if (!request) return 0;
  TreeNode* parent = state.items.Find(request->hParent, true);
  if (!parent) return 0;
  auto node = std::make_unique<TreeNode>();
  TVITEM item = request->item;
  item.mask &= ~TVIF_HANDLE;
  ApplyItem(hwnd, *node, item);
  if (HasCheckBoxes(hwnd) && !(node->state & TVIS_STATEIMAGEMASK)) node->state |= kUncheckedStateImage;
  node->state &= ~TVIS_SELECTED;
  TreeNode* added = state.items.Insert(parent, request->hInsertAfter, std::move(node));
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(added->Handle());
}

// The item that takes the selection when the selected one goes away.
TreeNode* Heir(TreeItems& items, TreeNode* gone) {
  if (TreeNode* next = TreeItems::NextSibling(gone)) return next;
  if (TreeNode* previous = TreeItems::PreviousSibling(gone)) return previous;
  return gone->parent == items.Root() ? nullptr : gone->parent;
}

bool IsAncestorOf(TreeNode* ancestor, TreeNode* node) {
  for (TreeNode* up = node; up; up = up->parent)
    if (up == ancestor) return true;
  return false;
}

LRESULT DeleteTreeViewItem(HWND hwnd, TreeViewState& state, HTREEITEM handle) {
  TreeNode* node = state.items.Find(handle, true);
  if (!node) return FALSE;
  if (state.selected && IsAncestorOf(node, state.selected)) {
    TreeNode* heir = node == state.items.Root() ? nullptr : Heir(state.items, node);
    SelectCaret(hwnd, state, heir, TVC_UNKNOWN);
    if (state.selected && IsAncestorOf(node, state.selected)) {  // the parent refused
      state.selected->state &= ~TVIS_SELECTED;
      state.selected = nullptr;
    }
  }
  if (state.dropTarget && IsAncestorOf(node, state.dropTarget)) state.dropTarget = nullptr;
  state.items.Remove(node, [&](TreeNode* gone) {
    NMTREEVIEW notice{};
    notice.itemOld = DescribeTreeNode(gone);
    NotifyParent(hwnd, TVN_DELETEITEM, &notice.hdr);
  });
  state.firstVisible = std::min(state.firstVisible, std::max(0, static_cast<int>(state.items.Visible().size()) - 1));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT GetTreeViewItem(HWND hwnd, TreeViewState& state, TVITEM* item) {
  if (!item) return FALSE;
  TreeNode* node = state.items.Find(item->hItem);
  if (!node) return FALSE;
  if (item->mask & TVIF_TEXT) {
    if (node->textCallback) {
      NMTVDISPINFO info{};
      info.item = DescribeTreeNode(node);
      info.item.mask = TVIF_TEXT;
      info.item.pszText = item->pszText;
      info.item.cchTextMax = item->cchTextMax;
      if (item->pszText && item->cchTextMax > 0) item->pszText[0] = 0;
      NotifyParent(hwnd, TVN_GETDISPINFO, &info.hdr);
      if (info.item.pszText != item->pszText) CopyText(TextOf(info.item.pszText), item->pszText, item->cchTextMax);
    } else {
      CopyText(node->text, item->pszText, item->cchTextMax);
    }
  }
  if (item->mask & TVIF_IMAGE) item->iImage = node->image;
  if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
  if (item->mask & TVIF_PARAM) item->lParam = node->param;
  if (item->mask & TVIF_STATE) item->state = node->state & item->stateMask;
  if (item->mask & TVIF_CHILDREN) item->cChildren = node->childrenHint ? node->childrenHint : !node->children.empty();
  return TRUE;
}

TreeNode* VisibleNeighbour(TreeViewState& state, TreeNode* node, int step) {
  const auto rows = state.items.Visible();
  auto at = std::find(rows.begin(), rows.end(), node);
  if (at == rows.end()) return nullptr;
  const auto index = (at - rows.begin()) + step;
  return index >= 0 && index < static_cast<ptrdiff_t>(rows.size()) ? rows[index] : nullptr;
}

TreeNode* NextItem(TreeViewState& state, WPARAM relation, HTREEITEM handle) {
  const auto rows = state.items.Visible();
  switch (relation) {
    case TVGN_ROOT: return state.items.Root()->children.empty() ? nullptr : state.items.Root()->children.front();
    case TVGN_CARET: return state.selected;
    case TVGN_DROPHILITE: return state.dropTarget;
    case TVGN_FIRSTVISIBLE:
      return state.firstVisible < static_cast<int>(rows.size()) ? rows[state.firstVisible] : nullptr;
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : rows.back();
  }
  TreeNode* node = state.items.Find(handle, relation == TVGN_CHILD);
  if (!node) return nullptr;
  switch (relation) {
    case TVGN_NEXT: return TreeItems::NextSibling(node);
    case TVGN_PREVIOUS: return TreeItems::PreviousSibling(node);
    case TVGN_PARENT: return node->parent == state.items.Root() ? nullptr : node->parent;
    case TVGN_CHILD: return node->children.empty() ? nullptr : node->children.front();
    case TVGN_NEXTVISIBLE: return VisibleNeighbour(state, node, 1);
    case TVGN_PREVIOUSVISIBLE: return VisibleNeighbour(state, node, -1);
    default: return nullptr;
  }
}

// Layout: one row per visible item; the item's expand button sits in the
// indent column left of its label (and its check box, with TVS_CHECKBOXES).
int LabelLeft(HWND hwnd, const TreeViewState& state, const TreeNode* node) {
  return (TreeItems::Depth(node) + 1) * state.indent + (HasCheckBoxes(hwnd) ? kTreeItemHeight : 0);
}

bool TreeViewItemRect(HWND hwnd, TreeViewState& state, TreeNode* node, bool labelOnly, RECT* rect) {
  const auto rows = state.items.Visible();
  auto at = std::find(rows.begin(), rows.end(), node);
  if (at == rows.end()) return false;
  const int top = (static_cast<int>(at - rows.begin()) - state.firstVisible) * state.itemHeight;
  RECT client;
  GetClientRect(hwnd, &client);
  if (!labelOnly) {
    SetRect(rect, 0, top, client.right, top + state.itemHeight);
    return true;
  }
  const int left = LabelLeft(hwnd, state, node);
  SetRect(rect, left, top, left + static_cast<int>(node->text.size()) * kTreeCharWidth + 4, top + state.itemHeight);
  return true;
}

TreeNode* TreeViewHitTest(HWND hwnd, TreeViewState& state, TVHITTESTINFO* hit) {
  hit->hItem = nullptr;
  hit->flags = TVHT_NOWHERE;
  const auto rows = state.items.Visible();
  if (hit->pt.y < 0) return nullptr;
  const int row = state.firstVisible + hit->pt.y / state.itemHeight;
  if (row >= static_cast<int>(rows.size())) return nullptr;
  TreeNode* node = rows[row];
  hit->hItem = node->Handle();
  const int depth = TreeItems::Depth(node);
  const int labelLeft = LabelLeft(hwnd, state, node);
  RECT label;
  TreeViewItemRect(hwnd, state, node, true, &label);
  const int x = hit->pt.x;
  if (x < depth * state.indent) hit->flags = TVHT_ONITEMINDENT;
  else if (x < (depth + 1) * state.indent) hit->flags = node->HasChildren() ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  else if (x < labelLeft) hit->flags = TVHT_ONITEMSTATEICON;
  else if (x < label.right) hit->flags = TVHT_ONITEMLABEL;
  else hit->flags = TVHT_ONITEMRIGHT;
  return node;
}

void ToggleTreeViewCheck(HWND hwnd, TreeNode* node) {
  const UINT image = node->state & TVIS_STATEIMAGEMASK;
  node->state = (node->state & ~TVIS_STATEIMAGEMASK) | (image == kCheckedStateImage ? kUncheckedStateImage : kCheckedStateImage);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void OnTreeViewButtonDown(HWND hwnd, TreeViewState& state, LPARAM lParam, bool doubleClick) {
  SetFocus(hwnd);
  TVHITTESTINFO hit{};
  hit.pt = PointOf(lParam);
  TreeNode* node = TreeViewHitTest(hwnd, state, &hit);
  if (node && hit.flags == TVHT_ONITEMBUTTON && (StyleOf(hwnd) & TVS_HASBUTTONS)) {
    Expand(hwnd, state, node, TVE_TOGGLE, true);
  } else if (node && hit.flags == TVHT_ONITEMSTATEICON && HasCheckBoxes(hwnd)) {
    ToggleTreeViewCheck(hwnd, node);
  } else if (node && (hit.flags == TVHT_ONITEMLABEL || (StyleOf(hwnd) & TVS_FULLROWSELECT))) {
    SelectCaret(hwnd, state, node, TVC_BYMOUSE);
  }
  // A double click that the parent leaves alone expands or collapses.
  if (!NotifyParent(hwnd, doubleClick ? NM_DBLCLK : NM_CLICK) && doubleClick && node && hit.flags == TVHT_ONITEMLABEL)
    Expand(hwnd, state, node, TVE_TOGGLE, true);
}

void OnTreeViewKey(HWND hwnd, TreeViewState& state, WPARAM key) {
  NMTVKEYDOWN notice{};
  notice.wVKey = static_cast<WORD>(key);
  NotifyParent(hwnd, TVN_KEYDOWN, &notice.hdr);
  TreeNode* node = state.selected;
  const auto rows = state.items.Visible();
  auto go = [&](TreeNode* target) {
    if (target) SelectCaret(hwnd, state, target, TVC_BYKEYBOARD);
  };
  switch (key) {
    case VK_HOME: go(rows.empty() ? nullptr : rows.front()); return;
    case VK_END: go(rows.empty() ? nullptr : rows.back()); return;
    case VK_RETURN: NotifyParent(hwnd, NM_RETURN); return;
  }
  if (!node) {
    if (key == VK_DOWN && !rows.empty()) go(rows.front());
    return;
  }
  switch (key) {
    case VK_UP: go(VisibleNeighbour(state, node, -1)); return;
    case VK_DOWN: go(VisibleNeighbour(state, node, 1)); return;
    case VK_ADD: Expand(hwnd, state, node, TVE_EXPAND, true); return;
    case VK_SUBTRACT: Expand(hwnd, state, node, TVE_COLLAPSE, true); return;
    case VK_SPACE: if (HasCheckBoxes(hwnd)) ToggleTreeViewCheck(hwnd, node); return;
    case VK_RIGHT:
      if (!node->Expanded()) Expand(hwnd, state, node, TVE_EXPAND, true);
      else if (!node->children.empty()) go(node->children.front());
      return;
    case VK_LEFT:
      if (node->Expanded()) Expand(hwnd, state, node, TVE_COLLAPSE, true);
      else if (node->parent != state.items.Root()) go(node->parent);
      return;
  }
}

template <class Compare>
void SortChildren(TreeNode* parent, bool recurse, Compare compare) {
  std::stable_sort(parent->children.begin(), parent->children.end(),
                   [&](TreeNode* a, TreeNode* b) { return compare(a, b) < 0; });
  if (!recurse) return;
  for (TreeNode* child : parent->children) SortChildren(child, true, compare);
}

std::optional<LRESULT> TreeViewItemMessage(HWND hwnd, TreeViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* handle = reinterpret_cast<HTREEITEM>(lParam);
  switch (message) {
    case TVM_INSERTITEM: return InsertTreeViewItem(hwnd, state, reinterpret_cast<const TVINSERTSTRUCT*>(lParam));
    case TVM_DELETEITEM: return DeleteTreeViewItem(hwnd, state, handle);
    case TVM_EXPAND: return Expand(hwnd, state, state.items.Find(handle), static_cast<UINT>(wParam), false);
    case TVM_GETITEM: return GetTreeViewItem(hwnd, state, reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: {
      auto* item = reinterpret_cast<TVITEM*>(lParam);
      TreeNode* node = item ? state.items.Find(item->hItem) : nullptr;
      if (!node) return FALSE;
      ApplyItem(hwnd, *node, *item);
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      TreeNode* node = state.items.Find(reinterpret_cast<HTREEITEM>(wParam));
      return node ? node->state & static_cast<UINT>(lParam) : 0;
    }
    case TVM_GETCOUNT: return state.items.Count();
    case TVM_GETNEXTITEM: {
      TreeNode* node = NextItem(state, wParam, handle);
      return reinterpret_cast<LRESULT>(node ? node->Handle() : nullptr);
    }
    case TVM_SELECTITEM: return SelectItem(hwnd, state, wParam, handle);
    case TVM_SORTCHILDREN: {
      TreeNode* parent = state.items.Find(handle, true);
      if (!parent) return FALSE;
      SortChildren(parent, wParam != 0, [](TreeNode* a, TreeNode* b) { return CompareIgnoringCase(a->text, b->text); });
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
      TreeNode* parent = sort ? state.items.Find(sort->hParent, true) : nullptr;
      if (!parent || !sort->lpfnCompare) return FALSE;
      SortChildren(parent, wParam != 0,
                   [&](TreeNode* a, TreeNode* b) { return sort->lpfnCompare(a->param, b->param, sort->lParam); });
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    default: return std::nullopt;
  }
}

std::optional<LRESULT> TreeViewMessage(HWND hwnd, TreeViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      HTREEITEM handle;
      std::memcpy(&handle, rect, sizeof handle);
      TreeNode* node = state.items.Find(handle);
      return node && TreeViewItemRect(hwnd, state, node, wParam != 0, rect);
    }
    case TVM_HITTEST: {
      auto* hit = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!hit) return 0;
      TreeNode* node = TreeViewHitTest(hwnd, state, hit);
      return reinterpret_cast<LRESULT>(node ? node->Handle() : nullptr);
    }
    case TVM_ENSUREVISIBLE: {
      TreeNode* node = state.items.Find(reinterpret_cast<HTREEITEM>(lParam));
      if (!node) return FALSE;
      EnsureVisible(hwnd, state, node);
      return TRUE;
    }
    case TVM_GETVISIBLECOUNT: {
      RECT client;
      GetClientRect(hwnd, &client);
      return client.bottom / state.itemHeight;
    }
    case TVM_GETINDENT: return state.indent;
    case TVM_SETINDENT: state.indent = std::max(static_cast<int>(wParam), 1); return 0;
    case TVM_GETITEMHEIGHT: return state.itemHeight;
    case TVM_SETITEMHEIGHT: {
      const int old = state.itemHeight;
      if (static_cast<int>(wParam) > 0) state.itemHeight = static_cast<int>(wParam);
      return old;
    }
    case TVM_GETIMAGELIST: return wParam < 3 ? reinterpret_cast<LRESULT>(state.images[wParam]) : 0;
    case TVM_SETIMAGELIST: {
      if (wParam >= 3) return 0;
      HIMAGELIST old = state.images[wParam];
      state.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT TreeViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<TreeViewState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (auto result = state->font.Handle(hwnd, message, wParam, lParam)) return *result;
  if (auto result = TreeViewItemMessage(hwnd, *state, message, wParam, lParam)) return *result;
  if (auto result = TreeViewMessage(hwnd, *state, message, wParam, lParam)) return *result;
  switch (message) {
    case WM_LBUTTONDOWN: OnTreeViewButtonDown(hwnd, *state, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: OnTreeViewButtonDown(hwnd, *state, lParam, true); return 0;
    case WM_RBUTTONDOWN: NotifyParent(hwnd, NM_RCLICK); return 0;
    case WM_KEYDOWN: OnTreeViewKey(hwnd, *state, wParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: NotifyParent(hwnd, NM_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, NM_KILLFOCUS); return 0;
    case WM_DESTROY:
      // The items go with TVN_DELETEITEM each, but no selection moves.
      state->selected = nullptr;
      DeleteTreeViewItem(hwnd, *state, TVI_ROOT);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32
